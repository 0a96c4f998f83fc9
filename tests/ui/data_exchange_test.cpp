// Data in and out through the real widgets: Ctrl+V in the value list and the
// matrix view, Ctrl+C in the result grid, a dropped file, the recent files
// and the settings kept between runs, the graph window's Save as. What the
// readers make of a table is tested on the model (tests/io).
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollBar>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include "core/app.h"
#include "ui/graph_form.h"
#include "ui/main_window.h"
#include "ui/matrix_view.h"
#include "support/widget_lookup.h"

using namespace ketu;
using ketu::testing::Find;
using ketu::testing::ShownMainWindow;

namespace {

// Answers the next message box with OK and keeps its text and icon.
struct BoxWatcher {
  // Text and icon of the box that was answered; they keep their defaults (empty, NoIcon) if no
  // modal message box was active when the timer fired.
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // Call before the action that opens the box: the zero-delay timer fires once the box's modal
  // loop runs, so the box is then the active modal widget. The lambda captures this, so the
  // watcher must outlive that action.
  void Arm() {
    QTimer::singleShot(0, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        text = box->text();
        icon = box->icon();
        box->accept();
      }
    });
  }
};

// On a failed open, QVERIFY records the failure and returns only from this helper. The file is
// closed when QFile leaves scope, so the bytes are on disk before the caller drops or imports the
// file.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Sends a drag-enter event and then a drop event, both synchronously, carrying one local file URL.
// The enter must be accepted, otherwise a real drag would never reach the drop.
void Drop(QWidget& target, const QString& path) {
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(path)});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &drop);
}

}  // namespace

class DataExchangeTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = ShownMainWindow();
  }
  void cleanup() { window_.reset(); }

  void pasteInTheValueListInsertsAfterTheSelectedLine() {
    auto* list = Find<QListWidget>(*window_, "ListBox1");
    list->setFocus();
    list->setCurrentRow(1);  // line 2, value 200; the edit mode at start is Add
    QApplication::clipboard()->setText("1\r\n2\r\n3\r\n");
    QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(list->count(), 28);
    QCOMPARE(list->item(2)->text().simplified(), QString("3 1.000"));
    QCOMPARE(list->item(5)->text().simplified(), QString("6 160.000"));
    QCOMPARE(list->currentRow(), 4);  // the last pasted line
    QCOMPARE(window_->Model().col.X[3], 1.0);
    // The grid shows the new count.
    auto* grid = Find<QTableWidget>(*window_, "StringGrid1");
    QCOMPARE(grid->item(0, 3)->text().trimmed(), QString("28"));
  }

  // Two tab-separated columns cannot go into the single value list, so the paste is refused with a
  // critical box and the count stays at 25.
  void refusedPasteShowsWhyAndChangesNothing() {
    auto* list = Find<QListWidget>(*window_, "ListBox1");
    list->setFocus();
    QApplication::clipboard()->setText("1\t2\n3\t4\n");
    BoxWatcher box;
    // Armed before Ctrl+V, because the box opens inside the key click.
    box.Arm();
    QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY2(box.text.startsWith("Do seznamu hodnot lze vložit jen jeden sloupec"), qPrintable(box.text));
    QCOMPARE(list->count(), 25);
    QCOMPARE(window_->Model().col.count, 25);
  }

  // Scroll value 1 selects column 2. The header line becomes the column names, and decimal commas
  // are read as points (40,1 shows as 40.100). Hmotnost goes to the next column, column 3.
  void pasteInTheMatrixViewReplacesColumnsFromTheActiveOne() {
    window_->ShowMatrixView();
    MatrixView& matrix = window_->Matrix();
    QVERIFY(QTest::qWaitForWindowExposed(&matrix));
    Find<QScrollBar>(matrix, "ScrollBar1")->setValue(1);  // column 2
    auto* grid = Find<QTableWidget>(matrix, "StringGrid1");
    grid->setFocus();
    QApplication::clipboard()->setText("Délka\tHmotnost\n40,1\t7\n39,95\t7,5\n");
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QString("Délka"));
    QCOMPARE(grid->horizontalHeaderItem(2)->text(), QString("Hmotnost"));
    QCOMPARE(grid->item(0, 1)->text().trimmed(), QString("40.100"));
    QCOMPARE(grid->item(1, 2)->text().trimmed(), QString("7.500"));
    QVERIFY(grid->item(2, 1) == nullptr);  // column 2 now ends after two values
    QCOMPARE(grid->item(24, 0)->text().trimmed(), QString("181.000"));  // column 1 untouched
    matrix.close();
    // Closing makes column 2 the active one; the list shows the pasted values.
    QCOMPARE(Find<QListWidget>(*window_, "ListBox1")->count(), 2);
  }

  // The clipboard must equal the model's GridText exactly. Each grid row is one line ending in a
  // newline, so the number of newlines equals the row count.
  void copyInTheGridPutsItsRowsOnTheClipboard() {
    auto* grid = Find<QTableWidget>(*window_, "StringGrid1");
    grid->setFocus();
    QApplication::clipboard()->clear();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    const QString text = QApplication::clipboard()->text();
    QCOMPARE(text, QString::fromStdString(window_->Model().GridText()));
    QVERIFY2(text.contains("Toleranční mez horní\tUSL\t=\t240.000000\t*\n"), qPrintable(text));
    QCOMPARE(text.count('\n'), grid->rowCount());
  }

  // A semicolon-separated CSV with decimal commas is imported as two columns, and its names are
  // indexed from 1. The native .ktd file that follows replaces this with one column of three
  // values.
  void droppedTableIsImportedAndDroppedNativeFileOpened() {
    QTemporaryDir dir;
    const QString csv = dir.filePath("gauge.csv");
    WriteFile(csv, "Průměr;Délka\r\n12,35;40,1\r\n12,41;39,95\r\n");
    Drop(*window_, csv);
    QCOMPARE(window_->Model().data.columnCount, 2);
    QCOMPARE(QString::fromStdString(window_->Model().data.names[2]), QString("Délka"));
    QCOMPARE(Find<QListWidget>(*window_, "ListBox1")->count(), 2);

    const QString ktd = dir.filePath("three.ktd");
    WriteFile(ktd, "    1    3\r\n         3\r\n 1\r\n 2\r\n 3\r\n\r\n 0\r\n 2\r\n 4\r\n");
    Drop(*window_, ktd);
    QCOMPARE(window_->Model().data.columnCount, 1);
    QCOMPARE(Find<QListWidget>(*window_, "ListBox1")->count(), 3);
    // The recent-file list puts the newest file first.
    QCOMPARE(window_->RecentFiles(), QStringList({ktd, csv}));
  }

  // The inner block destroys the first QSettings, which writes its values to the ini file before
  // the second window reads them back.
  void recentFilesLanguageAndDecimalsAreKeptBetweenRuns() {
    QTemporaryDir dir;
    const QString ini = dir.filePath("ketu.ini");
    const QString csv = dir.filePath("gauge.csv");
    WriteFile(csv, "x,y\n1.5,2.5\n");
    {
      QSettings settings(ini, QSettings::IniFormat);
      window_->UseSettings(settings);
      window_->ImportDataFile(csv.toStdString());
      window_->MenuAction("Jazyk1")->trigger();
      window_->Model().SetParameterDecimals(3);
      window_->move(QPoint(120, 80));
      window_->close();
    }
    // The window is built like the others, with seed 42 and the temporary folder, but not shown.
    window_ = std::make_unique<MainWindow>(42, QDir::tempPath().toStdString());
    QSettings settings(ini, QSettings::IniFormat);
    window_->UseSettings(settings);
    QCOMPARE(window_->Model().language, Language::English);
    QCOMPARE(window_->Model().format.parameterDecimals, 3);
    QCOMPARE(window_->pos(), QPoint(120, 80));
    QCOMPARE(window_->RecentFiles(), QStringList({csv}));
    QMenu* recent = window_->MenuAction("RecentFiles")->menu();
    QCOMPARE(recent->actions().size(), 1);
    QCOMPARE(window_->MenuAction("RecentFiles")->text(), QString("&Recent files"));
    // Choosing it imports the file again.
    recent->actions().front()->trigger();
    QCOMPARE(window_->Model().data.columnCount, 2);
    QCOMPARE(window_->Model().col.X[1], 1.5);
  }

  // Each format is identified by its leading bytes, and the PNG must have the window's size of 592
  // by 360.
  void graphWindowSavesPngSvgAndPdf() {
    QTemporaryDir dir;
    window_->ShowGraphWindow();
    GraphWindow& graph = window_->Graph();
    QVERIFY(QTest::qWaitForWindowExposed(&graph));
    const std::pair<const char*, QByteArray> files[] = {
        {"graph.png", "\x89PNG"}, {"graph.svg", "<?xml"}, {"graph.pdf", "%PDF"}};
    for (const auto& [name, start] : files) {
      const QString path = dir.filePath(name);
      QVERIFY(graph.SaveTo(path.toStdString()));
      QFile file(path);
      QVERIFY(file.open(QIODevice::ReadOnly));
      QVERIFY2(file.read(start.size()) == start, name);
    }
    // The PNG is the window's content at its size.
    QCOMPARE(QImage(dir.filePath("graph.png")).size(), QSize(592, 360));
    QFile svg(dir.filePath("graph.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray drawing = svg.readAll();
    // The SVG must draw with vector elements rather than only embed a picture.
    QVERIFY(drawing.contains("<polyline") || drawing.contains("<path"));  // lines, not only a picture
    graph.close();
  }

 private:
  std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(DataExchangeTest)
#include "data_exchange_test.moc"
