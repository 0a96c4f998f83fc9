/*
 * Shows the model's data matrix as a read-only table, one column per data column and as many rows
 * as the longest column. Showing the window calls App::MatrixViewOpened and then ShowData, which
 * sizes the window to the column count, fills the grid and sets the scroll bar to the active
 * column. Moving the scroll bar reports the 1-based column to the model and updates the label. The
 * filling_ flag drops those reports while ShowData sets the bar itself. Ctrl+V in the grid pastes
 * at the active column and refills, and closing tells the model and emits closed().
 */
#include "ui/matrix_view.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>

#include "core/app.h"
#include "core/format.h"
#include "print/page_painter_qt.h"
#include "ui/grid_cell_delegate.h"

namespace ketu {

namespace {

constexpr int kColumnWidth = 69;
constexpr int kIndexWidth = 30;
constexpr int kGridLeft = 20;
constexpr int kGridTop = 32;
constexpr int kGridHeight = 341;
constexpr int kClientHeight = 384;

// These texts are the tooltips that SetHintsVisible switches on and off.
const QString kGridHint = QStringLiteral("Jen k náhledu, výběr sloupce se provádí nahoře");
const QString kScrollHint = QStringLiteral("Pro volbu aktivního sloupce (realizuje se až po uzavření okna) ");

// "  " and the row number right-aligned in three places.
QString RowCaption(int row) { return QStringLiteral("  %1").arg(row, 3); }

// An imported column keeps the name its header gave.
QString ColumnCaption(int column, const std::string& name) {
  // An empty name gives the caption X followed by the 1-based column number and [i].
  if (!name.empty()) return QString::fromStdString(name);
  return QStringLiteral("          X%1[i]").arg(column);
}

}  // namespace

// Every child is parented to the window, except corner_, which sits on the grid so that it can
// cover the header corner.
MatrixView::MatrixView(App& app)
    : app_(app),
      label1_(new QLabel(QStringLiteral("Výběr"), this)),
      grid_(new QTableWidget(this)),
      corner_(new QLabel(QStringLiteral("    i"), grid_)),
      scrollBar_(new QScrollBar(Qt::Horizontal, this)),
      button1_(new QToolButton(this)) {
  setObjectName("TForm4");
  setWindowTitle(QStringLiteral("Ketu:  Matrix"));
  // The size is fixed later by ShowData from the column count, not here.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFont(KetuFont(11));
  label1_->setObjectName("Label1");
  label1_->move(8, 12);

  grid_->setObjectName("StringGrid1");
  grid_->verticalHeader()->setMinimumSectionSize(1);
  // Rows have a fixed height of 14 pixels, so the grid height set in ShowData always shows the
  // same number of rows.
  grid_->verticalHeader()->setDefaultSectionSize(14);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->verticalHeader()->setFixedWidth(kIndexWidth);
  grid_->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  grid_->horizontalHeader()->setFixedHeight(18);
  grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Columns may be dragged into another order for viewing; nothing reads the grid back, so the
  // data order stays unchanged.
  grid_->horizontalHeader()->setSectionsMovable(true);
  grid_->horizontalHeader()->setHighlightSections(false);
  grid_->verticalHeader()->setHighlightSections(false);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  // The cells cannot be edited; the only change the window makes to the data is a paste through
  // eventFilter.
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setWordWrap(false);
  grid_->setItemDelegate(new GridCellDelegate(grid_));
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The filter lets eventFilter catch Ctrl+V before the table handles the key.
  grid_->installEventFilter(this);
  // The fixed row and column are white, like the cells.
  QPalette headerPalette = grid_->horizontalHeader()->palette();
  headerPalette.setColor(QPalette::Button, Qt::white);
  headerPalette.setColor(QPalette::Window, Qt::white);
  grid_->horizontalHeader()->setPalette(headerPalette);
  grid_->verticalHeader()->setPalette(headerPalette);
  corner_->setAutoFillBackground(true);
  corner_->setPalette(headerPalette);

  scrollBar_->setObjectName("ScrollBar1");
  // With a page step of 1 and a range of 0 to k−1, each step is one column, and position p stands
  // for column p+1.
  scrollBar_->setPageStep(1);
  scrollBar_->setTracking(true);
  button1_->setObjectName("Button1");
  button1_->setText("?");
  button1_->setFont(KetuFont(11, true));

  connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int position) {
    // While ShowData sets the bar's range and value, the resulting valueChanged signals are
    // dropped, so they are not reported to the model as a user choice.
    if (filling_) return;
    app_.MatrixViewScrolled(position + 1);
    ShowActiveColumn();
  });
  connect(button1_, &QToolButton::clicked, this, [this] {
    // Focus moves to the scroll bar before the help opens.
    scrollBar_->setFocus();
    app_.OpenHelpAt("test");
  });
  SetHintsVisible(true);
}

void MatrixView::SetHintsVisible(bool visible) {
  grid_->setToolTip(visible ? kGridHint : QString());
  scrollBar_->setToolTip(visible ? kScrollHint : QString());
}

void MatrixView::showEvent(QShowEvent* event) {
  Fill();
  QWidget::showEvent(event);
}

void MatrixView::Fill() {
  // The model is told the view opened only when it is shown; the paste path calls ShowData alone.
  app_.MatrixViewOpened();
  ShowData();
}

void MatrixView::ShowData() {
  filling_ = true;
  const DataMatrix& data = app_.data;
  const int k = data.columnCount;
  int rows = 0;
  // Columns are 1-based; with no columns the loop does not run, and rows stays 0.
  for (int c = 1; c <= k; ++c) rows = std::max(rows, data.count[c]);
  // For example, with k = 3 the grid is 3·70+50 = 260 wide and the window is 300, fixed at 294.
  // The help button sits at x 262, and the scroll bar starts at 34+30 = 64 with a width of 3·69−16
  // = 191.
  const int gridWidth = k * (kColumnWidth + 1) + 50;
  const int windowWidth = gridWidth + 40;
  setFixedSize(windowWidth - 6, kClientHeight);
  move(anchor_);
  button1_->setGeometry(windowWidth - 38, 8, 17, 17);
  grid_->setGeometry(kGridLeft, kGridTop, gridWidth, kGridHeight);
  FillGrid(k, rows);
  // With no columns the range is 0 to 0.
  scrollBar_->setRange(0, std::max(0, k - 1));
  scrollBar_->setGeometry(kColumnWidth / 2 + 30, 10, std::max(16, k * kColumnWidth - 16), 17);
  // This setValue emits valueChanged, which the filling_ guard drops.
  scrollBar_->setValue(data.activeColumn - 1);
  ShowActiveColumn();
  filling_ = false;
}

void MatrixView::FillGrid(int columns, int rows) {
  const DataMatrix& data = app_.data;
  // clear removes the items and the header labels before the new counts are set.
  grid_->clear();
  grid_->setColumnCount(columns);
  grid_->setRowCount(rows);
  QStringList columnCaptions, rowCaptions;
  for (int c = 1; c <= columns; ++c) columnCaptions << ColumnCaption(c, data.names[c]);
  for (int j = 1; j <= rows; ++j) rowCaptions << RowCaption(j);
  grid_->setHorizontalHeaderLabels(columnCaptions);
  grid_->setVerticalHeaderLabels(rowCaptions);
  for (int c = 1; c <= columns; ++c) {
    grid_->setColumnWidth(c - 1, kColumnWidth);
    // A column shorter than the longest one leaves its lower cells without items, so they show
    // empty.
    for (int j = 1; j <= data.count[c] && j <= rows; ++j) {
      auto* item = new QTableWidgetItem(QString::fromStdString(FormatElement(data.values[c][j], app_.format)));
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      grid_->setItem(j - 1, c - 1, item);
    }
  }
  // The corner label is placed inside the frame over the crossing of the two headers and raised so
  // that it stays on top.
  const int frame = grid_->frameWidth();
  corner_->setGeometry(frame, frame, kIndexWidth, 18);
  corner_->raise();
}

void MatrixView::ShowActiveColumn() {
  // The language is read on each call, so the label follows a language switch the next time it is
  // drawn.
  const char* prefix = app_.language == Language::English ? "Column : " : "Sloupec: ";
  label1_->setText(QString::fromUtf8(prefix) + QString::number(app_.data.activeColumn));
  label1_->adjustSize();
}

bool MatrixView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
    const std::string text = QApplication::clipboard()->text().toStdString();
    // The grid is refilled only when PasteIntoMatrix reports a change, but the key is consumed
    // either way.
    if (app_.PasteIntoMatrix(text, app_.data.activeColumn)) ShowData();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void MatrixView::closeEvent(QCloseEvent* event) {
  // Closing is always accepted; the model is told before closed() is emitted.
  app_.MatrixViewClosed();
  event->accept();
  emit closed();
}

}  // namespace ketu
