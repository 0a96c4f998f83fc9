// A user who does anything in any order, through the real widgets: seeded
// random walks of mouse clicks, typed numbers and garbage with Enter,
// buttons, menus, both switches, the auxiliary windows and undo/redo. After
// every action the program must still answer, and every control must show
// what the model's view state says. A failure names its seed and the last
// actions; replay it with KETU_WALK_SEED=<seed> (KETU_WALK_ACTIONS sets the
// length of each walk).
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <deque>
#include <random>

#include "core/app.h"
#include "support/modal_answers.h"
#include "ui/digits_dialog.h"
#include "ui/graph_form.h"
#include "ui/help_viewer.h"
#include "ui/main_window.h"
#include "ui/matrix_view.h"
#include "ui/print_preview.h"
#include "support/widget_lookup.h"

using namespace ketu;
using ketu::testing::Find;
using ketu::testing::ModalAnswers;

namespace {

// Turns the model's std::string view texts into QString, so they can be compared with what the
// widgets show.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Every main-menu item but the ones that open a window of their own (those
// are actions of the walk) and Exit (closing is one too).
const char* const kMenuItems[] = {
    "NewXi", "NewAll", "Open", "Save", "SaveAs", "TestStabilityProcesu", "TestNormalitySouboruSK",
    "TestNormalitySouboruAD", "TestNormalitySouboruSW", "TestOdlehlychHodnot", "TestCentrovaniProcesu",
    "TestNezavislostiDat", "TestCpmMiJeT1", "TestMiNeT", "TestCpmMiJeT2", "TestCpmH", "TolSym", "TolNeSym",
    "TolUSL_inf", "TolLSL_inf", "TolUSL_T", "TolLSL_T", "TolLSL_T_0", "ClementsovaMetoda1",
    "CastagliolovaMetoda1", "IntervalovyOdhadCpk1", "KusovaVyroba1", "CppCpt", "Atributy", "ZtrFunN_tolS",
    "ZtrFunN_tolN", "ZtrFunS_tol", "ZtrFunL_tol", "CiselneCharakteristiky", "TestStabilityProcesu2",
    "TestMultiNormality", "TestCentrovaniProcesuMulti", "MultiMCpm", "MultiOdlehleHodnoty", "VektoryCpmCpk",
    "Jazyk1", "Zpet1", "Znovu1"};

// Texts as users type them, numbers and mistakes alike.
const char* const kTyped[] = {"1",     "0",      "-3",   "171",  "1,5",  "1 234", "2.5e3", "1e37",   "-1e37",
                              "1e300", "0.002",  "10",   "3",    "2",    "65536", "",      " ",      "abc",
                              "nan",   "inf",    "1..2", ",",    "-",    "1e",    "0x10",  "1e-400", "999999"};

// One seeded walk. Every choice comes from rng_: the action, its target, the typed text, and even
// the answers to message boxes and file dialogs. That makes a seed replay the same run. Run
// repeats three steps: Act, then Answers, then Mismatch.
class Walk {
 public:
  // The seed seeds both rng_ and the MainWindow, and files are saved under folder. answers_ is set
  // up before Show, so any box that pops up once the window is visible already gets an answer.
  Walk(std::uint64_t seed, const QString& folder)
      : seed_(seed), rng_(seed), folder_(folder), window_(std::make_unique<MainWindow>(seed, folder.toStdString())) {
    // Picks one of the box's own buttons uniformly. For example, a Yes/No/Cancel box draws
    // Below(3), and 2 gives Cancel.
    answers_.defaultButton = [this](const QMessageBox& box) {
      const QList<QAbstractButton*> buttons = box.buttons();
      return box.standardButton(buttons[static_cast<int>(Below(buttons.size()))]);
    };
    // Files saved before are opened again; saving takes a new name.
    answers_.defaultFile = [this](const QFileDialog& dialog) -> ModalAnswers::FileAnswer {
      // One file dialog in three is cancelled.
      if (Below(3) == 0) return std::nullopt;
      // Each save dialog gets the next unused name, walk0.ktd, walk1.ktd, and so on. saved_ counts
      // the names handed out.
      if (dialog.acceptMode() == QFileDialog::AcceptSave) return folder_ + QStringLiteral("/walk%1.ktd").arg(saved_++);
      // An open dialog before any name has been handed out is cancelled. This also keeps Below
      // away from zero.
      if (saved_ == 0) return std::nullopt;
      // An open dialog gets one of the names handed out so far, e.g. walk0 or walk1 when saved_ is
      // 2.
      return folder_ + QStringLiteral("/walk%1.ktd").arg(Below(saved_));
    };
    Show();
  }

  // Runs `actions` actions; false (with the reason in Failure()) at the first fault.
  bool Run(int actions) {
    // step_ is a member and counts from 1, so Log and Fail number the actions the same way.
    for (step_ = 1; step_ <= actions; ++step_) {
      Act();
      // The view is checked only after the event loop has run and no modal box is left open.
      if (!Answers()) return Fail("the program no longer answers");
      if (const QString fault = Mismatch(); !fault.isEmpty()) return Fail(fault);
    }
    return true;
  }
  const QString& Failure() const { return failure_; }

 private:
  // Gives a value from 0 to n-1, e.g. Below(3) gives 0, 1 or 2. n must be positive.
  std::uint32_t Below(qsizetype n) { return static_cast<std::uint32_t>(rng_() % static_cast<std::uint64_t>(n)); }
  App& Model() { return window_->Model(); }
  QWidget& W() { return *window_; }

  // Keeps only the last 15 actions, each prefixed with its step number.
  void Log(const QString& action) {
    trail_.push_back(QStringLiteral("%1: %2").arg(step_).arg(action));
    if (trail_.size() > 15) trail_.pop_front();
  }

  // %1 appears twice, so the seed shows both in front and in the replay hint, e.g. "seed 2, action
  // 37: the title differs (replay: KETU_WALK_SEED=2)". It returns false so Run can return it
  // directly.
  bool Fail(const QString& why) {
    failure_ = QStringLiteral("seed %1, action %2: %3 (replay: KETU_WALK_SEED=%1)\nlast actions:\n  %4")
                   .arg(seed_)
                   .arg(step_)
                   .arg(why)
                   .arg(QStringList(trail_.begin(), trail_.end()).join("\n  "));
    return false;
  }

  // Waits for activation so that key clicks reach the window. If it never becomes active, only a
  // warning is logged.
  void Show() {
    window_->show();
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_.get())) qWarning("the main window did not become active");
  }

  // A window hidden by Close is shown again, and activation lost to an auxiliary window is
  // restored.
  void Act() {
    if (!window_->isVisible()) Show();
    if (!window_->isActiveWindow()) window_->activateWindow();
    // The rolls are weighted out of 100: menu 14, grid 12, list 12, value 14, parameter 12, Enter
    // 4, Delete 4, radio 4, undo/redo 8, graph 3, matrix 3, digits 3, preview 2, help 2, close 3.
    const std::uint32_t roll = Below(100);
    if (roll < 14) return Menu();
    if (roll < 26) return ClickGrid();
    if (roll < 38) return ClickList();
    if (roll < 52) return TypeValue();
    if (roll < 64) return TypeParameter();
    if (roll < 68) return EnterKeys();
    if (roll < 72) return ClickButton("ButtonDelete");
    if (roll < 76) return ClickRadio();
    if (roll < 84) return UndoRedoKeys();
    if (roll < 87) return GraphWindow();
    if (roll < 90) return MatrixView();
    if (roll < 93) return DigitsDialog();
    if (roll < 95) return PrintPreview();
    if (roll < 97) return HelpButton();
    return Close();
  }

  void Menu() {
    const char* item = kMenuItems[Below(std::size(kMenuItems))];
    Log(QStringLiteral("menu %1").arg(item));
    QAction* action = window_->MenuAction(item);
    // A disabled item stays in the trail but does nothing.
    if (action->isEnabled()) action->trigger();
  }

  void ClickGrid() {
    auto* grid = Find<QTableWidget>(W(), "StringGrid1");
    const int row = static_cast<int>(Below(grid->rowCount()));
    Log(QStringLiteral("click grid row %1").arg(row));
    // Clicks the middle of the row's first cell.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 0)).center());
  }

  void ClickList() {
    auto* list = Find<QListWidget>(W(), "ListBox1");
    // An empty or disabled list turns the step into a grid click, so each roll still acts.
    if (list->count() == 0 || !list->isEnabled()) return ClickGrid();
    const int row = static_cast<int>(Below(list->count()));
    Log(QStringLiteral("click list line %1").arg(row + 1));
    // Scrolling first puts the item's rectangle inside the viewport, so the click lands on it.
    list->scrollToItem(list->item(row));
    const QPoint at = list->visualItemRect(list->item(row)).center();
    // One click in four is a double click.
    if (Below(4) == 0)
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    else
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  }

  QString Typed() {
    // One text in five is a number with two decimals from 0 to 999.99. For example, 17125 gives
    // "171.25".
    if (Below(5) == 0) return QString::number(static_cast<double>(Below(100000)) / 100.0);
    return QString::fromUtf8(kTyped[Below(std::size(kTyped))]);
  }

  void TypeInto(const char* editName, const char* buttonName) {
    auto* edit = Find<QLineEdit>(W(), editName);
    // A hidden or disabled editor turns the step into a grid click.
    if (!edit->isVisible() || !edit->isEnabled()) return ClickGrid();
    const QString text = Typed();
    const bool enter = Below(2) == 0;
    Log(QStringLiteral("type \"%1\" into %2 and %3").arg(text, editName, enter ? "Enter" : buttonName));
    QTest::mouseClick(edit, Qt::LeftButton);
    // The click gives the editor focus, and selecting all makes the typed text replace what was
    // there.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Half the time Enter confirms the text, otherwise the editor's own button does.
    if (enter)
      QTest::keyClick(edit, Qt::Key_Return);
    else
      QTest::mouseClick(Find<QPushButton>(W(), buttonName), Qt::LeftButton);
  }

  void TypeValue() { TypeInto("Edit3", "ButtonEdit"); }
  void TypeParameter() { TypeInto("Edit2", "ButtonEdit2"); }

  void EnterKeys() {
    const char* name = Below(2) == 0 ? "StringGrid1" : "ListBox1";
    Log(QStringLiteral("Enter in %1").arg(name));
    QWidget* widget = Find<QWidget>(W(), name);
    if (!widget->isEnabled()) return;
    widget->setFocus();
    // One key in three is Down instead of Return.
    QTest::keyClick(widget, Below(3) == 0 ? Qt::Key_Down : Qt::Key_Return);
  }

  void ClickButton(const char* name) {
    auto* button = Find<QPushButton>(W(), name);
    Log(QStringLiteral("click %1").arg(name));
    QTest::mouseClick(button, Qt::LeftButton);
  }

  void ClickRadio() {
    static const char* const kRadios[] = {"RadioGroup2.0", "RadioGroup2.1", "RadioGroupEdit.0", "RadioGroupEdit.1",
                                          "RadioGroupEdit.2"};
    const char* name = kRadios[Below(std::size(kRadios))];
    Log(QStringLiteral("click %1").arg(name));
    // The radio button is clicked at a fixed point inside it rather than at its center.
    QTest::mouseClick(Find<QRadioButton>(W(), name), Qt::LeftButton, {}, QPoint(5, 8));
  }

  void UndoRedoKeys() {
    // Two presses in three are undo.
    const bool undo = Below(3) != 0;
    Log(undo ? "Ctrl+Z" : "Ctrl+Y");
    auto* grid = Find<QTableWidget>(W(), "StringGrid1");
    grid->setFocus();
    QTest::keyClick(grid, undo ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
  }

  // The auxiliary windows: opened, used a little, closed.
  void GraphWindow() {
    // With the button disabled, the click is still made and logged, and no window is closed, since
    // none should open.
    if (!Find<QPushButton>(W(), "ButtonGraf")->isEnabled()) return ClickButton("ButtonGraf");
    Log("graph window");
    ClickButton("ButtonGraf");
    window_->Graph().close();
  }

  void MatrixView() {
    if (!Find<QPushButton>(W(), "ButtonMatice")->isEnabled()) return ClickButton("ButtonMatice");
    Log("matrix view");
    ClickButton("ButtonMatice");
    // Clicks the scroll bar zero to three times, each at its right or left end.
    auto* scroll = window_->Matrix().findChild<QScrollBar*>("ScrollBar1");
    for (std::uint32_t i = Below(4); i > 0; --i)
      QTest::mouseClick(scroll, Qt::LeftButton, {}, Below(2) ? QPoint(scroll->width() - 4, 8) : QPoint(4, 8));
    window_->Matrix().close();
  }

  void DigitsDialog() {
    Log("digits dialog");
    window_->MenuAction("PocetCifer")->trigger();
    for (const char* name : {"ComboBox1", "ComboBox2"}) {
      auto* combo = window_->Digits().findChild<QComboBox*>(name);
      // Each combo box moves one entry down or up.
      QTest::keyClick(combo, Below(2) ? Qt::Key_Down : Qt::Key_Up);
    }
    window_->Digits().close();
  }

  void PrintPreview() {
    Log("print preview");
    window_->MenuAction("Print1")->trigger();
    // The preview is left through its own action.
    window_->Preview().findChild<QAction*>("ZruseniTisku1")->trigger();
  }

  void HelpButton() {
    Log("help button");
    QTest::mouseClick(Find<QToolButton>(W(), "Button1"), Qt::LeftButton);
    window_->Help().close();
  }

  // Closed (unchanged data, or No to the question) it is shown again: the
  // model lives on with the window object.
  void Close() {
    Log("close the main window");
    // close returns false when the save question keeps the window open. The window then stays
    // shown, and the walk carries on.
    if (window_->close()) Show();
  }

  // A zero-time timer fires: the event loop runs, no box is left open.
  bool Answers() {
    bool fired = false;
    // The timer can fire only if the event loop is still running events.
    QTimer::singleShot(0, [&fired] { fired = true; });
    QTest::qWait(0);
    QCoreApplication::processEvents();
    // A modal widget still open means some box had no answer.
    return fired && QApplication::activeModalWidget() == nullptr;
  }

  // The first control that shows something else than the model's view state.
  QString Mismatch() {
    // Compares in a fixed order and reports only the first difference.
    const MainView& view = Model().view;
    if (!window_->isEnabled()) return "the main window stayed disabled";
    if (Find<QLineEdit>(W(), "Edit1")->text() != Q(view.titleText)) return "the title differs";
    auto* grid = Find<QTableWidget>(W(), "StringGrid1");
    if (grid->rowCount() != static_cast<int>(view.grid.size())) return "the grid has another number of rows";
    for (int r = 0; r < grid->rowCount(); ++r) {
      const GridRow& row = view.grid[static_cast<std::size_t>(r)];
      // Grid columns 0 to 4 are, in order, name, symbol, equals, value and input.
      const std::string* cells[5] = {&row.name, &row.symbol, &row.equals, &row.value, &row.input};
      for (int c = 0; c < 5; ++c)
        if (grid->item(r, c)->text() != Q(*cells[c])) return QStringLiteral("grid cell %1,%2 differs").arg(r).arg(c);
    }
    if (grid->currentRow() != view.gridCurrentRow) return "the grid's current row differs";
    auto* list = Find<QListWidget>(W(), "ListBox1");
    if (list->count() != static_cast<int>(view.listLines.size())) return "the list has another number of lines";
    // This checks the model itself: it needs one list line per value of the column.
    if (static_cast<int>(view.listLines.size()) != Model().col.count) return "the model's list and column differ";
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text() != Q(view.listLines[static_cast<std::size_t>(i)]))
        return QStringLiteral("list line %1 differs").arg(i + 1);
    // listSelection counts from 1, with 0 meaning nothing selected, which matches currentRow -1
    // plus 1.
    if (list->currentRow() + 1 != view.listSelection) return "the list's selected line differs";
    if (Find<QLineEdit>(W(), "Edit3")->text() != Q(view.edit3)) return "the value editor differs";
    auto* edit2 = Find<QLineEdit>(W(), "Edit2");
    if (edit2->isVisible() != view.edit2Visible) return "the parameter editor's visibility differs";
    // The parameter text is compared only while the editor is shown.
    if (view.edit2Visible && edit2->text() != Q(view.edit2)) return "the parameter editor differs";
    if (Find<QLabel>(W(), "Label8")->text() != Q(view.label8)) return "the column count differs";
    if (Find<QLabel>(W(), "Label9")->text() != Q(view.label9)) return "the active column differs";
    if (Find<QPushButton>(W(), "ButtonGraf")->isEnabled() != view.graphEnabled) return "the Graph button differs";
    if (list->isEnabled() != view.dataEditingEnabled) return "the list's enabling differs";
    if (window_->MenuAction("Zpet1")->isEnabled() != view.undoEnabled) return "Undo's enabling differs";
    if (window_->MenuAction("Znovu1")->isEnabled() != view.redoEnabled) return "Redo's enabling differs";
    return {};
  }

  std::uint64_t seed_;
  // Declared after seed_, so it is seeded from an already set value.
  std::mt19937_64 rng_;
  QString folder_;
  // Declared before window_, so the answers are destroyed after the window and outlive any box it
  // shows.
  ModalAnswers answers_;
  std::unique_ptr<MainWindow> window_;
  int step_ = 0;
  int saved_ = 0;  // files walk0.ktd ... the save dialogs were given
  // Holds at most 15 entries; Log drops the oldest.
  std::deque<QString> trail_;
  QString failure_;
};

}  // namespace

class WidgetWalkTest : public QObject {
  Q_OBJECT

 private slots:
  void walk_data() {
    QTest::addColumn<quint64>("seed");
    // A set KETU_WALK_SEED gives a single row named by its text. toULongLong gives 0 for text that
    // is not a number.
    const QByteArray replay = qgetenv("KETU_WALK_SEED");
    if (!replay.isEmpty()) {
      QTest::newRow(replay.constData()) << replay.toULongLong();
      return;
    }
    // Without a replay seed, seeds 1, 2 and 3 each run as a row of their own.
    for (quint64 seed : {1, 2, 3}) QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
  }

  void walk() {
    QFETCH(quint64, seed);
    // Defaults to 2000 actions. A KETU_WALK_ACTIONS value that is not a number reads as 0, so no
    // actions run.
    const int actions = qEnvironmentVariableIsSet("KETU_WALK_ACTIONS") ? qEnvironmentVariableIntValue("KETU_WALK_ACTIONS") : 2000;
    QTemporaryDir folder;
    // walk is declared after folder, so the window is gone before the temporary directory and its
    // walk files are removed.
    Walk walk(seed, folder.path());
    if (!walk.Run(actions)) QFAIL(qPrintable(walk.Failure()));
  }
};

QTEST_MAIN(WidgetWalkTest)
#include "widget_walk_test.moc"
