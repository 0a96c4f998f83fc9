// Printing: the PDF export the command-line program uses, the graph window's
// print layout and the printers of the graph window and the print preview
// (a PDF printer stands in for a real one).
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "core/app.h"
#include "print/page_painter_qt.h"
#include "print/print_export.h"
#include "ui/graph_form.h"
#include "ui/main_window.h"
#include "ui/print_preview.h"

using namespace ketu;

namespace {

// A file counts as a PDF only if it is larger than 500 bytes and starts with "%PDF-". A file that
// is missing or cannot be read counts as no PDF.
bool IsPdf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return file.size() > 500 && file.read(5) == "%PDF-";
}

}  // namespace

class PrintingTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // A new window for each test, writing into dir_, so every output file lands in the temporary
    // directory.
    window_ = std::make_unique<MainWindow>(3, dir_.path().toStdString());
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanup() { window_.reset(); }

  void tableAndGraphExportToPdf() {
    const QString table = dir_.filePath("table.pdf");
    const QString graph = dir_.filePath("graph.pdf");
    // The export works from the model alone, without opening any window.
    QVERIFY(PrintTableToPdf(window_->Model(), table.toStdString()));
    QVERIFY(PrintGraphToPdf(window_->Model(), graph.toStdString()));
    QVERIFY(IsPdf(table));
    QVERIFY(IsPdf(graph));
  }

  void exportToAnUnwritablePlaceFails() {
    // The subdirectories do not exist and are not created, so both exports must report failure.
    QVERIFY(!PrintTableToPdf(window_->Model(), dir_.filePath("missing/dir/table.pdf").toStdString()));
    QVERIFY(!PrintGraphToPdf(window_->Model(), dir_.filePath("missing/dir/graph.pdf").toStdString()));
  }

  void printLayoutMovesEverythingOnceAndCloseRestoresIt() {
    window_->findChild<QPushButton*>("ButtonGraf")->click();
    GraphWindow& graph = window_->Graph();
    QWidget* client = graph.centralWidget();
    auto* image = graph.findChild<QLabel*>("Image1");
    auto* title = graph.findChild<QLabel*>("Label6");
    const QSize normalSize = client->size();
    const QPoint titleAt = title->pos();
    QCOMPARE(normalSize, QSize(592, 360));
    // The print layout grows the client area by 80 × 200 and moves every control by the same
    // offset: the image goes from (20, 36) to (100, 236). The background turns white.
    graph.SetPrintLayout(true);
    QCOMPARE(client->size(), normalSize + QSize(80, 200));
    QCOMPARE(image->pos(), QPoint(100, 236));
    QCOMPARE(title->pos(), titleAt + QPoint(80, 200));
    QCOMPARE(client->palette().color(QPalette::Window), QColor(Qt::white));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir_.filePath("graph_printer.pdf"));
    // A PDF printer stands in for a real one, at HighResolution.
    graph.PrintTo(printer);
    QVERIFY(IsPdf(printer.outputFileName()));

    // Closing must undo the print layout in full: size, positions and background colour.
    graph.close();
    QVERIFY(window_->isEnabled());
    QVERIFY(!graph.InPrintLayout());
    QCOMPARE(client->size(), normalSize);
    QCOMPARE(image->pos(), QPoint(20, 36));
    QCOMPARE(title->pos(), titleAt);
    QVERIFY(client->palette().color(QPalette::Window) != QColor(Qt::white));
  }

  // With KETU_SCREENSHOT_DIR set, the printed pages are also painted into
  // A4-shaped images there, for a look at what the printer gets.
  void printedPagesAsImages() {
    const QString dir = qEnvironmentVariable("KETU_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("KETU_SCREENSHOT_DIR not set");
    window_->findChild<QPushButton*>("ButtonGraf")->click();
    GraphWindow& graph = window_->Graph();
    graph.SetPrintLayout(true);
    // 827 × 1169 has the A4 proportion (8.27 × 11.69 inches at 100 pixels per inch). A 40 px
    // margin on each side leaves the 747 × 1089 target rectangle.
    QImage page(827, 1169, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
      QPainter painter(&page);
      // The page layout is built from the graph window's labels, then shifted for print.
      // PaintScaledToPage scales its width and height into the target rectangle.
      const GraphPage layout = ShiftedGraphPage(NormalGraphPage(graph.Labels()), true);
      PaintScaledToPage(painter, QRect(40, 40, 747, 1089), QSize(layout.width, layout.height),
                        [&](QPainter& p) { PaintGraphPage(p, graph.Image(), layout); });
    }
    QVERIFY(page.save(QDir(dir).filePath("print_graph.png")));
    graph.close();
    page.fill(Qt::white);
    {
      QPainter painter(&page);
      // The table page is built from the model's view, and the preview client area size is scaled
      // onto the same rectangle.
      const TablePage table = BuildTablePage(window_->Model().view);
      PaintScaledToPage(painter, QRect(40, 40, 747, 1089), QSize(PREVIEW_CLIENT_WIDTH, PREVIEW_CLIENT_HEIGHT),
                        [&](QPainter& p) { PaintPreviewClientArea(p, table); });
    }
    QVERIFY(page.save(QDir(dir).filePath("print_table.png")));
  }

  void previewPrintsItsPage() {
    window_->MenuAction("Print1")->trigger();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir_.filePath("preview_printer.pdf"));
    // Prints the page the preview shows. Closing the preview must then enable the main window
    // again.
    window_->Preview().PrintTo(printer);
    QVERIFY(IsPdf(printer.outputFileName()));
    window_->Preview().close();
    QVERIFY(window_->isEnabled());
  }

 private:
  // Declared before window_, so it is destroyed after the window, and the window never outlives
  // its output directory.
  QTemporaryDir dir_;
  std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(PrintingTest)
#include "printing_test.moc"
