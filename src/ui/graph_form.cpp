/*
 * A fixed-size, always-on-top main window that shows the current graph image with six placed
 * labels, and whose menu offers Print, Save As (PNG, SVG or PDF), Exit and Help. Each showing goes
 * through Activate, which renders the image and labels anew and lays out the page in its normal
 * form. Printing first switches to the print layout: a white background, a client sized to the
 * shifted page, and the image and labels moved by a fixed offset. Closing or the next showing
 * switches back. image_, labels_ and page_ are what the screen, the printer and the PNG export all
 * draw from.
 */
#include "ui/graph_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "core/app.h"
#include "graphs/graph_export.h"
#include "graphs/graph_window.h"
#include "print/print_export.h"
#include "graphs/qpainter_canvas_qt.h"
#include "print/page_painter_qt.h"

namespace ketu {

namespace {

QString CaptionOf(const App& app, const std::string& key) {
  auto it = app.captions.find(key);
  return it == app.captions.end() ? QString() : QString::fromStdString(it->second);
}

}  // namespace

GraphWindow::GraphWindow(App& app)
    : app_(app),
      client_(new QWidget(this)),
      image1_(new QLabel(client_)),
      file1_(menuBar()->addMenu(QString())),
      print1_(file1_->addAction(QString())),
      saveAs_(file1_->addAction(QString())),
      exit1_(nullptr),
      help1_(nullptr) {
  setObjectName("TForm2");
  setWindowTitle(CaptionOf(app_, "TForm2"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
  setFont(KetuFont(11));
  client_->setObjectName("ClientArea");
  client_->setAutoFillBackground(true);
  client_->setFixedSize(GRAPH_CLIENT_WIDTH, GRAPH_CLIENT_HEIGHT);
  setCentralWidget(client_);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  image1_->setObjectName("Image1");
  image1_->setGeometry(GRAPH_IMAGE_LEFT, GRAPH_IMAGE_TOP, GRAPH_IMAGE_WIDTH, GRAPH_IMAGE_HEIGHT);
  // The labels are kept at indices 1 to 6, matching their object names Label1 to Label6. Label 6
  // alone is large and bold.
  for (int i = 1; i <= 6; ++i) {
    label_[i] = new QLabel(client_);
    label_[i]->setObjectName(QStringLiteral("Label%1").arg(i));
    label_[i]->setFont(i == 6 ? KetuFont(16, true) : KetuFont(11));
  }

  menuBar()->setObjectName("MainMenu1");
  menuBar()->setFont(KetuFont(11));
  file1_->setObjectName("File1");
  file1_->menuAction()->setObjectName("File1");
  file1_->setFont(KetuFont(11));
  print1_->setObjectName("Print1");
  saveAs_->setObjectName("SaveAs");
  file1_->addSeparator()->setObjectName("N1");
  // Added after the separator, so Exit is the last item in the File menu.
  exit1_ = file1_->addAction(QString());
  exit1_->setObjectName("Exit1");
  // Help is a plain action on the menu bar, not a menu, and opens the help at its topic.
  help1_ = menuBar()->addAction(QString());
  help1_->setObjectName("Help1");
  connect(print1_, &QAction::triggered, this, [this] { Print(); });
  connect(saveAs_, &QAction::triggered, this, [this] { SaveAs(); });
  connect(exit1_, &QAction::triggered, this, [this] { close(); });
  connect(help1_, &QAction::triggered, this, [this] { app_.OpenHelpAt("tisk_grafu"); });
  Relabel();
}

GraphWindow::~GraphWindow() = default;

void GraphWindow::Relabel() {
  file1_->menuAction()->setText(CaptionOf(app_, "TForm2.File1"));
  print1_->setText(CaptionOf(app_, "TForm2.Print1"));
  saveAs_->setText(CaptionOf(app_, "TForm2.SaveAs"));
  exit1_->setText(CaptionOf(app_, "TForm2.Exit1"));
  help1_->setText(CaptionOf(app_, "TForm2.Help1"));
}

void GraphWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  Activate();
}

void GraphWindow::Activate() {
  // Every showing starts from the normal layout and draws the graph anew.
  if (printLayout_) SetPrintLayout(false);
  client_->setFixedSize(GRAPH_CLIENT_WIDTH, GRAPH_CLIENT_HEIGHT);
  image1_->move(GRAPH_IMAGE_LEFT, GRAPH_IMAGE_TOP);
  // The labels are reset before RenderGraphImage receives them, so nothing carries over from the
  // previous graph.
  labels_ = GraphLabels{};
  image_ = RenderGraphImage(app_, labels_);
  image1_->setPixmap(QPixmap::fromImage(image_));
  page_ = NormalGraphPage(labels_);
  PlaceLabels();
}

void GraphWindow::PlaceLabels() {
  for (int i = 1; i <= 6; ++i) {
    const GraphLabel& label = page_.labels.label[i];
    label_[i]->setText(QString::fromStdString(label.text));
    label_[i]->adjustSize();
    label_[i]->move(label.left, label.top);
    // A label with empty text is hidden.
    label_[i]->setVisible(!label.text.empty());
  }
}

void GraphWindow::MoveContent(int dx, int dy) {
  image1_->move(image1_->pos() + QPoint(dx, dy));
  for (int i = 1; i <= 6; ++i) label_[i]->move(label_[i]->pos() + QPoint(dx, dy));
}

// Not idempotent: a second call with the same value would shift the content twice and overwrite
// the saved background. Every caller therefore checks printLayout_ first.
void GraphWindow::SetPrintLayout(bool on) {
  printLayout_ = on;
  QPalette palette = client_->palette();
  if (on) {
    savedBackground_ = palette.color(QPalette::Window);
    palette.setColor(QPalette::Window, Qt::white);
  } else {
    palette.setColor(QPalette::Window, savedBackground_);
  }
  client_->setPalette(palette);
  // Switching on moves the content by (PRINT_LAYOUT_DX, PRINT_LAYOUT_DY); switching off moves it
  // back by the negatives.
  page_ = ShiftedGraphPage(page_, on);
  client_->setFixedSize(page_.width, page_.height);
  MoveContent(on ? PRINT_LAYOUT_DX : -PRINT_LAYOUT_DX, on ? PRINT_LAYOUT_DY : -PRINT_LAYOUT_DY);
}

void GraphWindow::Print() {
  // The printer is created once and kept, so choices made in page setup persist between prints.
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPageSetupDialog setup(printer_.get(), this);
  // Cancelling page setup leaves the layout unchanged. Once it is accepted, the print layout stays
  // even if the print dialog is cancelled, until the next showing or the close.
  if (setup.exec() != QDialog::Accepted) return;
  if (!printLayout_) SetPrintLayout(true);
  QPrintDialog dialog(printer_.get(), this);
  if (dialog.exec() == QDialog::Accepted) PrintTo(*printer_);
}

void GraphWindow::PrintTo(QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) return;
  const QRect pageRect(0, 0, printer.width(), printer.height());
  // The page, of size page_.width × page_.height, is scaled to the printer's device rectangle.
  PaintScaledToPage(painter, pageRect, QSize(page_.width, page_.height),
                    [this](QPainter& p) { PaintGraphPage(p, image_, page_); });
  painter.end();
}

void GraphWindow::SaveAs() {
  QFileDialog dialog(this);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters({"PNG   (*.png)", "SVG   (*.svg)", "PDF   (*.pdf)"});
  dialog.setDefaultSuffix("png");
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
    // Makes the default suffix follow the chosen filter: "SVG   (*.svg)" gives "svg)" after "*.",
    // and its first 3 characters give "svg".
    dialog.setDefaultSuffix(filter.section("*.", 1).left(3));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const std::string path = dialog.selectedFiles().front().toStdString();
  if (!SaveTo(path)) app_.ui.ShowError(app_.Tr(msg::CannotWriteFile) + path);
}

bool GraphWindow::SaveTo(const std::string& path) {
  // The suffix is compared in lower case. Any suffix other than svg or pdf, or none, is saved as
  // PNG.
  const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
  if (suffix == "svg") return WriteGraphSvg(app_, path);
  if (suffix == "pdf") return PrintGraphToPdf(app_, path);
  // The very image the window shows (a scatter drawn anew could differ).
  QImage window(GRAPH_WINDOW_CLIENT_WIDTH, GRAPH_WINDOW_CLIENT_HEIGHT, QImage::Format_RGB32);
  {
    QPainter painter(&window);
    PaintGraphWindowContent(painter, image_, labels_);
  }
  return window.save(QString::fromStdString(path), "PNG");
}

void GraphWindow::closeEvent(QCloseEvent* event) {
  // The normal layout is restored on close, so a later printout does not start from a shifted
  // page.
  if (printLayout_) SetPrintLayout(false);
  event->accept();
  emit closed();
}

}  // namespace ketu
