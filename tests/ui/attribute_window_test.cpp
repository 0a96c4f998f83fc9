// The attribute capability window's binding to the model: the Report
// menu's two items open it on the matrix's columns, the constant size
// reaches the computation, a refusal shows the model's message (and, after
// an action in the main window, stays in the table without a box), the
// chart and the running rate draw the result, it follows the language,
// and its page prints and saves. The numbers are tested on the model. With
// KETU_SCREENSHOT_DIR set, the window and its page are saved there in both
// languages.
#include "ui/attribute_window.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "core/app.h"
#include "graphs/recording_canvas.h"
#include "ui/main_window.h"
#include "ui/report_window.h"

using namespace ketu;

namespace {

template <typename T>
T* Find(QWidget& window, const char* name) {
  T* widget = window.findChild<T*>(QString::fromUtf8(name));
  if (widget == nullptr) qFatal("no control %s", name);
  return widget;
}

// The value (column 1) or interval (column 2) at the row whose label starts with `label`.
QString Cell(QWidget& window, const QString& label, int column) {
  auto* table = Find<QTableWidget>(window, "AttributeResults");
  for (int r = 0; r < table->rowCount(); ++r)
    if (table->item(r, 0)->text().startsWith(label)) return table->item(r, column)->text();
  return "(no row " + label + ")";
}

void TypeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
}

void AcceptNextBox(QString& shown) {
  QTimer::singleShot(0, [&shown] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->text();
      box->accept();
    }
  });
}

bool GraphShows(QWidget& window, const char* graph, const std::string& text) {
  testing::RecordingCanvas canvas(800, 400);
  Find<ReportGraphView>(window, graph)->DrawOn(canvas, {0, 0, 800, 400});
  return canvas.HasText(text);
}

void SaveShot(QWidget& widget, const QString& name) {
  const QString dir = qEnvironmentVariable("KETU_SCREENSHOT_DIR");
  if (!dir.isEmpty()) widget.grab().save(QDir(dir).filePath(name + ".png"));
}

}  // namespace

class AttributeWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    main_ = std::make_unique<MainWindow>(42, QDir::tempPath().toStdString());
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    // Defectives in samples of 50, the third far above its limit.
    QVERIFY(main_->Model().PasteIntoMatrix("2\t50\n1\t50\n14\t50\n0\t50\n3\t50\n", 1));
    main_->Render();
  }
  void cleanup() { main_.reset(); }

  void binomialOpensFromTheReportMenu() {
    QAction* command = main_->MenuAction("BinomialCapability");
    QVERIFY(command != nullptr);
    QCOMPARE(command->text(), QString("&Binomická způsobilost ..."));
    command->trigger();
    AttributeWindow& window = main_->Attribute();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QString("Ketu: Binomická způsobilost"));
    QCOMPARE(Cell(window, "Neshodné jednotky", 1), QString("20"));
    QCOMPARE(Cell(window, "Kontrolované jednotky", 1), QString("250"));
    QCOMPARE(Cell(window, "Podíl neshodných", 1), QString("0.08"));
    QCOMPARE(Cell(window, "Body mimo", 1), QString("3"));
    QVERIFY(GraphShows(window, "AttributeChart", "p̄=0.08"));
    QVERIFY(GraphShows(window, "CumulativeRate", "Kumulativní p̄"));
    QVERIFY(main_->isEnabled());
    SaveShot(window, "binomial_window_cs");
  }

  void constantSizeReachesTheModel() {
    main_->MenuAction("BinomialCapability")->trigger();
    AttributeWindow& window = main_->Attribute();
    TypeInto(Find<QLineEdit>(window, "ConstantSize"), "100");
    QVERIFY(window.Binomial());
    QCOMPARE(window.Binomial()->inspected, 500.0);
    QCOMPARE(Cell(window, "Kontrolované jednotky", 1), QString("500"));
  }

  // The model's message in a box; nothing shown, nothing to print.
  void refusalShowsTheModelsMessage() {
    main_->MenuAction("BinomialCapability")->trigger();
    AttributeWindow& window = main_->Attribute();
    QString shown;
    AcceptNextBox(shown);
    TypeInto(Find<QLineEdit>(window, "ConstantSize"), "2,5");
    QCOMPARE(shown, QString("Stálá velikost výběru N musí být celé číslo. Nic nebylo spočteno."));
    QVERIFY(!window.HasResult());
    QVERIFY(!Find<QPushButton>(window, "PrintPage")->isEnabled());
    // An action in the main window computes again, without a box: the
    // reason stays in the table.
    main_->MenuAction("Atributy")->trigger();
    QCOMPARE(Cell(window, "Stálá velikost", 0),
             QString("Stálá velikost výběru N musí být celé číslo. Nic nebylo spočteno."));
  }

  void refreshesAfterAnEditInTheMainWindow() {
    main_->MenuAction("PoissonCapability")->trigger();
    AttributeWindow& window = main_->Attribute();
    QVERIFY(window.Poisson());
    QCOMPARE(window.Poisson()->defects, 20.0);
    QVERIFY(main_->Model().PasteIntoMatrix("1\t2.5\n3\t1.5\n", 1));
    main_->Render();  // as after the paste in the matrix view
    QVERIFY(window.Poisson());
    QCOMPARE(window.Poisson()->units, 4.0);
    QCOMPARE(Cell(window, "Jednotky", 1), QString("4"));
  }

  void followsTheLanguageAndSavesItsPage() {
    main_->MenuAction("Jazyk1")->trigger();
    QCOMPARE(main_->MenuAction("PoissonCapability")->text(), QString("P&oisson capability ..."));
    main_->MenuAction("PoissonCapability")->trigger();
    AttributeWindow& window = main_->Attribute();
    QCOMPARE(window.windowTitle(), QString("Ketu: Poisson capability"));
    QCOMPARE(Cell(window, "Defects per unit", 1), QString("0.08"));
    QVERIFY(GraphShows(window, "AttributeChart", "U chart"));
    SaveShot(window, "poisson_window_en");
    QTemporaryDir dir;
    QVERIFY(window.SavePage(dir.filePath("poisson.pdf").toStdString()));
    QVERIFY(QFileInfo(dir.filePath("poisson.pdf")).size() > 0);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    QVERIFY(window.PrintPage(printer));
    QVERIFY(QFileInfo(dir.filePath("printed.pdf")).size() > 0);
    const QString shots = qEnvironmentVariable("KETU_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
      QVERIFY(window.SavePage(QDir(shots).filePath("poisson_page_en.pdf").toStdString()));
      main_->MenuAction("Jazyk1")->trigger();
      main_->MenuAction("BinomialCapability")->trigger();
      QVERIFY(window.SavePage(QDir(shots).filePath("binomial_page_cs.pdf").toStdString()));
    }
  }

 private:
  std::unique_ptr<MainWindow> main_;
};

QTEST_MAIN(AttributeWindowTest)
#include "attribute_window_test.moc"
