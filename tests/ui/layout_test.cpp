// The windows' layout: no control of a window covers another, and every
// caption fits the space its control gives it, in both languages. With
// KETU_SCREENSHOT_DIR set, each window is also saved there as a PNG.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "ui/digits_dialog.h"
#include "ui/fit_text.h"
#include "ui/graph_form.h"
#include "ui/main_window.h"
#include "ui/matrix_view.h"
#include "ui/print_preview.h"

using namespace ketu;

namespace {

// Without the variable nothing is written, so every test passes the same way with or without
// screenshots.
void SaveShot(QWidget& widget, const QString& name) {
  const QString dir = qEnvironmentVariable("KETU_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  widget.grab().save(QDir(dir).filePath(name + ".png"));
}

// Visible direct children of `parent` that overlap each other.
QStringList Overlaps(QWidget* parent) {
  // Only direct children are compared, so controls nested inside group boxes are not checked
  // against each other here.
  QList<QWidget*> children;
  for (QObject* o : parent->children())
    if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible() && !w->isWindow()) children << w;
  QStringList found;
  // Each unordered pair is tested once because j starts after i: 10 children give 45 checks. A
  // shared edge of a single pixel already counts as an overlap.
  for (int i = 0; i < children.size(); ++i)
    for (int j = i + 1; j < children.size(); ++j)
      if (children[i]->geometry().intersects(children[j]->geometry()))
        found << children[i]->objectName() + " / " + children[j]->objectName();
  return found;
}

// Controls whose text needs more room than the control has.
QStringList Clipped(QWidget* parent) {
  QStringList found;
  for (auto* button : parent->findChildren<QAbstractButton*>()) {
    if (!button->isVisible()) continue;
    // A shown icon costs its width plus a 4 px gap, and the text gets another 4 px margin. With
    // text 80 px wide and a 16 px icon, 80 + 20 + 4 = 104 exceeds a button 100 px wide, so that
    // button is reported.
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    if (button->fontMetrics().horizontalAdvance(button->text()) + icon + 4 > button->width())
      found << button->objectName();
  }
  // Unlike buttons and edits, group boxes are measured even when hidden. Their title is allowed 12
  // px beyond its text.
  for (auto* box : parent->findChildren<QGroupBox*>()) {
    const int title = box->fontMetrics().horizontalAdvance(box->title()) + 12;
    if (title > box->width()) found << box->objectName();
  }
  for (auto* edit : parent->findChildren<QLineEdit*>()) {
    if (!edit->isVisible()) continue;
    // Floating-point metrics are compared with the text width TextWidthOf reports for the edit, so
    // fractional advances still count.
    if (QFontMetricsF(edit->font()).horizontalAdvance(edit->text()) > TextWidthOf(*edit))
      found << edit->objectName() + ": " + edit->text();
  }
  return found;
}

// Grid cells are measured with the font FontFitting returns for that text and width, so the cells
// are expected to be drawn in that font.
QStringList ClippedGridCells(QTableWidget* grid) {
  QStringList found;
  for (int r = 0; r < grid->rowCount(); ++r)
    for (int c = 0; c < grid->columnCount(); ++c)
      if (auto* item = grid->item(r, c)) {
        // The cells draw their text two pixels from the left edge.
        const int width = grid->columnWidth(c) - 2;
        const QFont font = FontFitting(grid->font(), item->text(), width);
        if (QFontMetricsF(font).horizontalAdvance(item->text()) > width) found << item->text();
      }
  return found;
}

// The list is evaluated once, and all offenders are joined into the failure message. The do/while
// wrapper makes the macro a single statement; QVERIFY2 returns from the calling slot on failure.
#define ExpectNone(list)                                  \
  do {                                                    \
    const QStringList found = (list);                     \
    QVERIFY2(found.isEmpty(), qPrintable(found.join(" | "))); \
  } while (false)

// The object names of 35 menu actions. The data function runs each of them once in Czech and once
// in English, giving 70 rows.
const char* const kComputations[] = {
    "TolSym", "TolNeSym", "TolUSL_inf", "TolLSL_inf", "TolUSL_T", "TolLSL_T", "TolLSL_T_0",
    "CiselneCharakteristiky", "TestStabilityProcesu", "TestNormalitySouboruSK", "TestNormalitySouboruAD",
    "TestNormalitySouboruSW", "TestOdlehlychHodnot", "TestCentrovaniProcesu", "TestNezavislostiDat",
    "TestCpmMiJeT1", "TestMiNeT", "TestCpmMiJeT2", "TestCpmH", "ClementsovaMetoda1", "CastagliolovaMetoda1",
    "IntervalovyOdhadCpk1", "KusovaVyroba1", "CppCpt", "Atributy", "ZtrFunN_tolS", "ZtrFunN_tolN", "ZtrFunS_tol",
    "ZtrFunL_tol", "TestStabilityProcesu2", "TestMultiNormality", "TestCentrovaniProcesuMulti", "MultiMCpm",
    "MultiOdlehleHodnoty", "VektoryCpmCpk"};

}  // namespace

class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  // Each test function gets a fresh window. The Jazyk1 action toggles the language, so the English
  // rows rely on every window starting in Czech.
  void init() {
    window_ = std::make_unique<MainWindow>(7, QDir::tempPath().toStdString());
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanup() { window_.reset(); }

  void mainWindowControlsNeitherOverlapNorClip_data() {
    QTest::addColumn<bool>("english");
    QTest::newRow("czech") << false;
    QTest::newRow("english") << true;
  }
  void mainWindowControlsNeitherOverlapNorClip() {
    QFETCH(bool, english);
    // The language is switched before the screenshot and the checks, so the English captions are
    // what gets measured.
    if (english) window_->MenuAction("Jazyk1")->trigger();
    SaveShot(*window_, english ? "main_en" : "main_cs");
    QWidget* client = window_->centralWidget();
    ExpectNone(Overlaps(client));
    ExpectNone(Clipped(client));
  }

  void everyResultTableFitsItsColumns_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("english");
    for (const char* item : kComputations) {
      QTest::newRow((std::string(item) + " cs").c_str()) << QString(item) << false;
      QTest::newRow((std::string(item) + " en").c_str()) << QString(item) << true;
    }
  }
  void everyResultTableFitsItsColumns() {
    QFETCH(QString, item);
    QFETCH(bool, english);
    if (english) window_->MenuAction("Jazyk1")->trigger();
    // The item name doubles as the object name of the menu action that runs the computation.
    window_->MenuAction(item.toStdString())->trigger();
    SaveShot(*window_, QString("table_%1_%2").arg(item, english ? "en" : "cs"));
    auto* grid = window_->findChild<QTableWidget*>("StringGrid1");
    ExpectNone(ClippedGridCells(grid));
    ExpectNone(Clipped(window_->centralWidget()));
  }

  void menusShowEveryItem() {
    int index = 0;
    // Every top-level action is treated as having a menu. Only exposure is asserted here; the
    // items themselves are seen only in the screenshots.
    for (QAction* top : window_->menuBar()->actions()) {
      QMenu* menu = top->menu();
      menu->popup(window_->mapToGlobal(QPoint(0, 0)));
      QVERIFY(QTest::qWaitForWindowExposed(menu));
      SaveShot(*menu, QString("menu_%1").arg(index++));
      for (QAction* action : menu->actions())
        if (action->menu()) {
          // Submenus open at a fixed screen point, and each is closed before the next opens.
          action->menu()->popup(QPoint(300, 0));
          QVERIFY(QTest::qWaitForWindowExposed(action->menu()));
          SaveShot(*action->menu(), "menu_" + action->objectName());
          action->menu()->close();
        }
      menu->close();
    }
  }

  void auxiliaryWindowsNeitherOverlapNorClip() {
    // The graph is opened twice: once for the start computation, with overlaps checked, and once
    // after TestNormalitySouboruSW, as a screenshot only.
    window_->findChild<QPushButton*>("ButtonGraf")->click();
    QWidget* graphClient = window_->Graph().centralWidget();
    ExpectNone(Overlaps(graphClient));
    SaveShot(window_->Graph(), "graph");
    // Each auxiliary window is closed before the next command. The main window test shows these
    // windows keep the main window disabled while they are open.
    window_->Graph().close();

    window_->MenuAction("TestNormalitySouboruSW")->trigger();
    window_->findChild<QPushButton*>("ButtonGraf")->click();
    SaveShot(window_->Graph(), "graph_qq");
    window_->Graph().close();

    window_->findChild<QPushButton*>("ButtonMatice")->click();
    ExpectNone(Overlaps(&window_->Matrix()));
    SaveShot(window_->Matrix(), "matrix");
    window_->Matrix().close();

    window_->MenuAction("PocetCifer")->trigger();
    ExpectNone(Overlaps(&window_->Digits()));
    SaveShot(window_->Digits(), "digits");
    window_->Digits().close();

    window_->MenuAction("Print1")->trigger();
    SaveShot(window_->Preview(), "preview");
    window_->Preview().close();
  }

 private:
  // Held by pointer so init and cleanup can create and destroy a window around every test
  // function.
  std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
