// The capability report window's binding to the model: the menu command
// opens it, its fields reach the model's operations, a bad entry shows the
// model's message and is taken back, and an edit in the main window
// refreshes it, and the distribution chosen is the one the graphs show. The
// numbers themselves are tested on the model. With KETU_SCREENSHOT_DIR set,
// the window is saved there in both languages.
#include "ui/report_window.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "core/app.h"
#include "core/computations.h"
#include "graphs/recording_canvas.h"
#include "ui/main_window.h"

using namespace ketu;

namespace {

template <typename T>
T* Find(QWidget& window, const char* name) {
  T* widget = window.findChild<T*>(QString::fromUtf8(name));
  if (widget == nullptr) qFatal("no control %s", name);
  return widget;
}

// The text of the results table at the row whose label starts with `label`.
QString Cell(QWidget& window, const QString& label, int column) {
  auto* table = Find<QTableWidget>(window, "Results");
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

// Accepts the next message box and keeps its text.
void AcceptNextBox(QString& shown) {
  QTimer::singleShot(0, [&shown] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->text();
      box->accept();
    }
  });
}

// Whether the graph draws a text, as it would paint it now.
bool GraphShows(QWidget& window, const char* graph, const std::string& text) {
  testing::RecordingCanvas canvas(600, 400);
  Find<ReportGraphView>(window, graph)->DrawOn(canvas, {0, 0, 600, 400});
  return canvas.HasText(text);
}

void Choose(QComboBox* combo, const QString& data) {
  const int index = combo->findData(data);
  QVERIFY(index >= 0);
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

void SaveShot(QWidget& widget, const QString& name) {
  const QString dir = qEnvironmentVariable("KETU_SCREENSHOT_DIR");
  if (!dir.isEmpty()) widget.grab().save(QDir(dir).filePath(name + ".png"));
}

}  // namespace

class ReportWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    main_ = std::make_unique<MainWindow>(42, QDir::tempPath().toStdString());
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    QAction* command = main_->MenuAction("ReportCapability");
    QVERIFY(command != nullptr);
    QCOMPARE(command->text(), QString("Zpráva o &způsobilosti  ..."));
    QCOMPARE(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    command->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(&main_->Report()));
  }
  void cleanup() { main_.reset(); }

  void opensWithTheActiveColumnsReport() {
    ReportWindow& report = main_->Report();
    QCOMPARE(report.windowTitle(), QString("Ketu: Zpráva o způsobilosti"));
    // The built-in column: single values, the mean moving range.
    QCOMPARE(Find<QSpinBox>(report, "SubgroupSize")->value(), 1);
    QCOMPARE(Find<QLineEdit>(report, "LSL")->text(), QString("110"));
    QCOMPARE(Find<QLineEdit>(report, "USL")->text(), QString("240"));
    QCOMPARE(Cell(report, "Stupně volnosti", 1), QString("24"));
    QCOMPARE(Cell(report, "Cpk / Ppk", 2), QString("1.13862"));
    // The main window stays usable beside it.
    QVERIFY(main_->isEnabled());
    SaveShot(report, "report_window_cs");
  }

  void subgroupsAndMethodReachTheModel() {
    ReportWindow& report = main_->Report();
    Find<QSpinBox>(report, "SubgroupSize")->setValue(5);
    QCOMPARE(main_->Model().report.subgroupSize, 5);
    QCOMPARE(main_->Model().report.method, WithinMethod::Pooled);
    auto* method = Find<QComboBox>(report, "WithinMethod");
    QCOMPARE(method->count(), 3);  // pooled, rbar, sbar
    const int rbar = method->findData(QString("rbar"));
    method->setCurrentIndex(rbar);
    emit method->activated(rbar);
    QCOMPARE(main_->Model().report.method, WithinMethod::RBar);
    QCOMPARE(Cell(report, "Stupně volnosti", 1), QString("20"));
    QCOMPARE(report.Shown().charts.spread.kind, ChartKind::Range);
  }

  void limitsConfidenceAndPlanAsTyped() {
    ReportWindow& report = main_->Report();
    TypeInto(Find<QLineEdit>(report, "LSL"), "120");
    QCOMPARE(*main_->Model().ReportLimits().LSL, 120.0);
    TypeInto(Find<QLineEdit>(report, "T"), "");  // no target
    QVERIFY(!main_->Model().ReportLimits().T);
    TypeInto(Find<QLineEdit>(report, "Confidence"), "0,9");
    QCOMPARE(main_->Model().report.confidence, 0.9);
    QVERIFY(Cell(report, "90 % interval Cpk", 0).size() > 0);
    // One number of a plan waits for the other.
    TypeInto(Find<QLineEdit>(report, "PlannedCpk"), "1.33");
    QVERIFY(!main_->Model().report.plan);
    TypeInto(Find<QLineEdit>(report, "RequiredBound"), "1");
    QVERIFY(main_->Model().report.plan.has_value());
  }

  void badLimitsShowTheMessageAndAreTakenBack() {
    ReportWindow& report = main_->Report();
    QString shown;
    AcceptNextBox(shown);
    TypeInto(Find<QLineEdit>(report, "LSL"), "250");
    QCOMPARE(shown, QString("Dolní mez LSL musí být menší než horní mez USL."));
    QCOMPARE(Find<QLineEdit>(report, "LSL")->text(), QString("110"));
    QCOMPARE(*main_->Model().ReportLimits().LSL, 110.0);
  }

  void anEditInTheMainWindowRefreshesTheReport() {
    ReportWindow& report = main_->Report();
    auto* edit3 = Find<QLineEdit>(*main_, "Edit3");
    edit3->setText("300");
    QTest::keyClick(edit3, Qt::Key_Return);
    QCOMPARE(report.Shown().n, 26);
    QCOMPARE(Find<QSpinBox>(report, "SubgroupSize")->maximum(), 26);
  }

  // The built-in column (n = 25, all positive): the 3-parameter lognormal,
  // gamma and loglogistic have no interior maximum, the other eleven fit;
  // Weibull has the lowest A², every assumption holds and the report
  // recommends the normal (ketu-cli's report of the same column).
  void theDistributionShownFollowsTheChoice() {
    ReportWindow& report = main_->Report();
    Find<QTabWidget>(report, "ReportTabs")->setCurrentIndex(1);
    auto* fits = Find<QTableWidget>(report, "Distributions");
    QCOMPARE(fits->rowCount(), 15);  // the fourteen families, then the Johnson transformation
    QCOMPARE(fits->item(0, 0)->text(), QString("Weibullovo"));
    QCOMPARE(fits->item(13, 1)->text(), QString("nelze proložit"));
    QVERIFY(fits->item(14, 0)->text().startsWith("Johnsonova transformace S"));
    QVERIFY(report.ShownAssessment().johnson);
    const std::string family(JohnsonFamilyName(report.ShownAssessment().johnson->transformation.family));
    QVERIFY(GraphShows(report, "JohnsonPlot", "Pravděpodobnostní graf Johnsonovy transformace " + family));
    const auto expectBold = [fits](const QString& name) {
      for (int r = 0; r < fits->rowCount(); ++r)
        QCOMPARE(fits->item(r, 0)->font().bold(), fits->item(r, 0)->text() == name);
    };
    expectBold("normální");
    auto* shown = Find<QComboBox>(report, "ShownDistribution");
    QCOMPARE(shown->count(), 12);  // automatic and the eleven fitted
    QCOMPARE(shown->currentText(), QString("automaticky (doporučené: normální)"));
    QVERIFY(GraphShows(report, "ProbabilityPlot", "Pravděpodobnostní graf: normální"));
    QVERIFY(GraphShows(report, "FittedHistogram", "normální"));
    SaveShot(report, "report_distributions_cs");

    Choose(shown, "lev");
    QCOMPARE(main_->Model().report.distribution, DistributionFamily::Lev);
    QCOMPARE(shown->currentData().toString(), QString("lev"));
    QVERIFY(GraphShows(report, "ProbabilityPlot", "Pravděpodobnostní graf: největší extrémní hodnoty"));
    QVERIFY(GraphShows(report, "FittedHistogram", "největší extrémní hodnoty"));
    QVERIFY(!GraphShows(report, "FittedHistogram", "normální"));
    expectBold("největší extrémní hodnoty");

    Choose(shown, "auto");
    QVERIFY(!main_->Model().report.distribution);
    QVERIFY(GraphShows(report, "ProbabilityPlot", "Pravděpodobnostní graf: normální"));
  }

  // The card and the comparison show the model's assessment: every test a
  // row with its verdict in the verdict's colour, the bootstrap on two rows.
  void cardAndComparisonShowTheAssessment() {
    ReportWindow& report = main_->Report();
    Find<QTabWidget>(report, "ReportTabs")->setCurrentIndex(2);
    auto* card = Find<QTableWidget>(report, "Card");
    QCOMPARE(card->rowCount(), ASSUMPTION_TEST_COUNT);
    QCOMPARE(card->item(0, 0)->text(), QString("Stabilita (von Neumann)"));
    for (int r = 0; r < card->rowCount(); ++r) {
      const TestVerdict verdict = report.ShownAssessment().card.rows[static_cast<std::size_t>(r)].verdict;
      const QColor expected = verdict == TestVerdict::Pass   ? QColor(0, 128, 0)
                              : verdict == TestVerdict::Fail ? QColor(255, 0, 0)
                                                             : QColor(128, 128, 128);
      QCOMPARE(card->item(r, 3)->foreground().color(), expected);
    }
    auto* methods = Find<QTableWidget>(report, "Methods");
    QCOMPARE(methods->rowCount(), COMPARED_METHOD_COUNT + 1);
    QCOMPARE(methods->item(1, 2)->text(), QString("1.13862"));  // Ppk overall, as the results table
    QVERIFY(Find<QLabel>(report, "Recommendation")->text().startsWith("Doporučená metoda: "));
    SaveShot(report, "report_assessment_cs");
  }

  // A click on a card row runs the classic view of its test in the main
  // window; the control chart's row has none and changes nothing.
  void aCardRowOpensItsClassicView() {
    ReportWindow& report = main_->Report();
    Find<QTabWidget>(report, "ReportTabs")->setCurrentIndex(2);
    auto* card = Find<QTableWidget>(report, "Card");
    const struct {
      AssumptionTest test;
      Computation view;
    } rows[] = {{AssumptionTest::Stability, ProcessStability},
                {AssumptionTest::NormalityShapiroWilk, NormalityShapiroWilk},
                {AssumptionTest::Outliers, OutlierTest},
                {AssumptionTest::Independence, Independence},
                {AssumptionTest::ControlChart, Independence}};
    for (const auto& row : rows) {
      const int r = static_cast<int>(row.test);
      QTest::mouseClick(card->viewport(), Qt::LeftButton, {}, card->visualItemRect(card->item(r, 0)).center());
      QVERIFY(main_->Model().current == row.view);
    }
  }

  // The header fields belong to the session; Save writes the page, a folder
  // that cannot be written gives a message and no file; Print exists.
  void headerFieldsSaveAndPrint() {
    ReportWindow& report = main_->Report();
    // Typed as a whole text: QTest types only Latin-1 keys.
    auto* part = Find<QLineEdit>(report, "Header_part");
    part->setText("Hřídel 12");
    emit part->editingFinished();
    QCOMPARE(main_->Model().reportHeader.Of(HeaderField::Part), std::string("Hřídel 12"));
    QTemporaryDir dir;
    QVERIFY(report.SavePage(dir.filePath("zpráva.svg").toStdString()));
    QFile svg(dir.filePath("zpráva.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QVERIFY(svg.readAll().contains("Hřídel 12"));
    QString shown;
    AcceptNextBox(shown);
    QVERIFY(!report.SavePage(dir.filePath("missing/report.pdf").toStdString()));
    QVERIFY(shown.startsWith("Stránku nelze uložit do"));
    QVERIFY(!QFile::exists(dir.filePath("missing/report.pdf")));
    // What Print sends to the printer the dialog chose: here a PDF file.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    report.PrintPage(printer);
    QVERIFY(QFileInfo(dir.filePath("printed.pdf")).size() > 0);
    QVERIFY(Find<QPushButton>(report, "PrintPage")->isEnabled());
    QVERIFY(Find<QPushButton>(report, "SavePage")->isEnabled());
  }

  void followsTheLanguage() {
    main_->MenuAction("Jazyk1")->trigger();
    ReportWindow& report = main_->Report();
    QCOMPARE(report.windowTitle(), QString("Ketu: Capability report"));
    QCOMPARE(main_->MenuAction("ReportCapability")->text(), QString("&Capability report  ..."));
    QVERIFY(Cell(report, "Degrees of freedom", 1) == "24");
    Find<QSpinBox>(report, "SubgroupSize")->setValue(5);
    SaveShot(report, "report_window_en");
    Find<QTabWidget>(report, "ReportTabs")->setCurrentIndex(1);
    QCOMPARE(Find<QComboBox>(report, "ShownDistribution")->currentText(), QString("automatic (recommended: normal)"));
    QVERIFY(Find<QLabel>(report, "BoxCox")->text().startsWith("Box-Cox transformation: λ = 1.73661 (rounded 2)"));
    SaveShot(report, "report_distributions_en");
    Find<QTabWidget>(report, "ReportTabs")->setCurrentIndex(2);
    QCOMPARE(Find<QTableWidget>(report, "Card")->item(0, 3)->text().isEmpty(), false);
    SaveShot(report, "report_assessment_en");
  }

 private:
  std::unique_ptr<MainWindow> main_;
};

QTEST_MAIN(ReportWindowTest)
#include "report_window_test.moc"
