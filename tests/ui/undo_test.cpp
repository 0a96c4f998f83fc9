// Undo and redo through the real window, one row per kind of data change,
// and the "Save changes?" question before closing, opening and New all.
// What a step restores is tested on the model; here: the keys and the Edit
// menu reach it, and the window shows exactly what it showed before.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "core/app.h"
#include "ui/main_window.h"
#include "support/modal_answers.h"
#include "support/widget_lookup.h"

using namespace ketu;
using ketu::testing::Find;
using ketu::testing::ShownMainWindow;
using ketu::testing::ModalAnswers;

namespace {

// Everything the main window shows of the data and the results. The value
// editor is no part of a step: after an undo it shows the selected value.
QStringList Shown(QWidget& window) {
  QStringList shown{Find<QLineEdit>(window, "Edit1")->text(), Find<QLabel>(window, "Label8")->text(),
                    Find<QLabel>(window, "Label9")->text()};
  auto* grid = Find<QTableWidget>(window, "StringGrid1");
  for (int r = 0; r < grid->rowCount(); ++r)
    for (int c = 0; c < grid->columnCount(); ++c) shown << grid->item(r, c)->text();
  auto* list = Find<QListWidget>(window, "ListBox1");
  for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
  shown << QString::number(list->currentRow());
  return shown;
}

void TypeInto(QLineEdit* edit, const QString& text, bool enter) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
  if (enter) QTest::keyClick(edit, Qt::Key_Return);
}

void SetParameter(QWidget& window, const QString& symbol, const QString& text) {
  auto* grid = Find<QTableWidget>(window, "StringGrid1");
  for (int r = 0; r < grid->rowCount(); ++r) {
    if (grid->item(r, 1)->text().trimmed() != symbol) continue;
    grid->setCurrentCell(r, 0);
    TypeInto(Find<QLineEdit>(window, "Edit2"), text, true);
    return;
  }
  QFAIL(qPrintable("no row shows " + symbol));
}

enum class Change { Add, AddUnder, ChangeValue, Delete, Parameter, TypedN, NewXi, NewAll, TypedColumn };

// Brings the window to the view, mode and line a change is made on; none
// of this is a change itself.
void Prepare(MainWindow& window, Change change) {
  auto* list = Find<QListWidget>(window, "ListBox1");
  switch (change) {
    case Change::AddUnder: return Find<QRadioButton>(window, "RadioGroupEdit.0")->click();
    case Change::ChangeValue:
      Find<QRadioButton>(window, "RadioGroupEdit.1")->click();
      return list->setCurrentRow(2);
    case Change::Delete: return list->setCurrentRow(0);
    case Change::TypedN: return Find<QRadioButton>(window, "RadioGroup2.1")->click();
    case Change::TypedColumn: return window.MenuAction("MultiMCpm")->trigger();
    default: return;
  }
}

void Make(MainWindow& window, Change change, ModalAnswers& answers) {
  auto* edit3 = Find<QLineEdit>(window, "Edit3");
  switch (change) {
    case Change::Add: return TypeInto(edit3, "171", true);
    case Change::AddUnder:
      TypeInto(edit3, "172,5", false);
      return Find<QPushButton>(window, "ButtonEdit")->click();
    case Change::ChangeValue: return TypeInto(edit3, "999", true);
    case Change::Delete: return Find<QPushButton>(window, "ButtonDelete")->click();
    case Change::Parameter: return SetParameter(window, "USL", "250");
    case Change::TypedN: return SetParameter(window, "n", "10");
    case Change::NewXi:
      answers.buttons = {QMessageBox::Yes};
      return window.MenuAction("NewXi")->trigger();
    case Change::NewAll:
      answers.buttons = {QMessageBox::Yes};
      return window.MenuAction("NewAll")->trigger();
    case Change::TypedColumn: return SetParameter(window, "i", "3");
  }
}

// Ctrl+key as the user presses it, the focus on the grid (in an editor
// Ctrl+Z undoes typing).
void PressOnGrid(MainWindow& window, Qt::Key key) {
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window)) qFatal("the main window is not active");
  auto* grid = Find<QTableWidget>(window, "StringGrid1");
  grid->setFocus();
  QTest::keyClick(grid, key, Qt::ControlModifier);
}

bool EditorShowsTheSelectedValue(QWidget& window) {
  QListWidgetItem* line = Find<QListWidget>(window, "ListBox1")->currentItem();
  return line == nullptr || line->text().section(' ', -1) == Find<QLineEdit>(window, "Edit3")->text().trimmed();
}

}  // namespace

Q_DECLARE_METATYPE(Change)

class UndoTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = ShownMainWindow();
    answers_ = std::make_unique<ModalAnswers>();
  }
  void cleanup() {
    answers_.reset();
    window_.reset();
  }

  void everyKindOfChangeIsUndoneAndRedone_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("dataChange");  // false: a parameter the file does not hold
    QTest::newRow("add with Enter") << Change::Add << true;
    QTest::newRow("add under with the button") << Change::AddUnder << true;
    QTest::newRow("change a value") << Change::ChangeValue << true;
    QTest::newRow("delete") << Change::Delete << true;
    QTest::newRow("parameter USL") << Change::Parameter << true;
    QTest::newRow("n typed in Statistics mode") << Change::TypedN << false;
    QTest::newRow("New X[i]") << Change::NewXi << true;
    QTest::newRow("New all") << Change::NewAll << true;
    QTest::newRow("column i typed") << Change::TypedColumn << false;
  }

  void everyKindOfChangeIsUndoneAndRedone() {
    QFETCH(Change, change);
    QFETCH(bool, dataChange);
    QAction* undo = window_->MenuAction("Zpet1");
    QAction* redo = window_->MenuAction("Znovu1");
    Prepare(*window_, change);
    const QStringList before = Shown(*window_);
    QVERIFY(!undo->isEnabled());
    Make(*window_, change, *answers_);
    const QStringList after = Shown(*window_);
    QVERIFY(after != before);
    QVERIFY(undo->isEnabled());
    QCOMPARE(window_->Model().DataChanged(), dataChange);

    PressOnGrid(*window_, Qt::Key_Z);
    QCOMPARE(Shown(*window_), before);
    QVERIFY(EditorShowsTheSelectedValue(*window_));
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    QVERIFY(!window_->Model().DataChanged());
    PressOnGrid(*window_, Qt::Key_Y);
    QCOMPARE(Shown(*window_), after);
    QVERIFY(EditorShowsTheSelectedValue(*window_));
    // The menu items do the same as the keys.
    undo->trigger();
    QCOMPARE(Shown(*window_), before);
    redo->trigger();
    QCOMPARE(Shown(*window_), after);
    QVERIFY(!redo->isEnabled());
  }

  void editMenuInBothLanguages() {
    QCOMPARE(window_->MenuAction("Upravy1")->text(), QString("Ú&pravy"));
    QCOMPARE(window_->MenuAction("Zpet1")->text(), QString("&Zpět"));
    QCOMPARE(window_->MenuAction("Znovu1")->text(), QString("Z&novu"));
    QCOMPARE(window_->MenuAction("Zpet1")->shortcut(), QKeySequence("Ctrl+Z"));
    QCOMPARE(window_->MenuAction("Znovu1")->shortcut(), QKeySequence("Ctrl+Y"));
    window_->MenuAction("Jazyk1")->trigger();
    QCOMPARE(window_->MenuAction("Upravy1")->text(), QString("&Edit"));
    QCOMPARE(window_->MenuAction("Zpet1")->text(), QString("&Undo"));
    QCOMPARE(window_->MenuAction("Znovu1")->text(), QString("&Redo"));
    // Switching the language is no data change.
    QVERIFY(!window_->MenuAction("Zpet1")->isEnabled());
  }

  // Closing asks only about changed data; Cancel, or a save that does not
  // happen, keeps the window and the data.
  void closingAsksToSaveChanges_data() {
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");  // QMessageBox button; 0: no question expected
    QTest::addColumn<bool>("nameChosen");
    QTest::addColumn<bool>("closes");
    QTest::newRow("unchanged") << false << 0 << false << true;
    QTest::newRow("undone back to the start") << true << 0 << false << true;
    QTest::newRow("changed, Cancel") << true << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("changed, No") << true << int(QMessageBox::No) << false << true;
    QTest::newRow("changed, Yes, saved") << true << int(QMessageBox::Yes) << true << true;
    QTest::newRow("changed, Yes, no name") << true << int(QMessageBox::Yes) << false << false;
  }

  void closingAsksToSaveChanges() {
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, nameChosen);
    QFETCH(bool, closes);
    QTemporaryDir dir;
    const QString path = dir.filePath("kept.ktd");
    if (changed) Make(*window_, Change::Add, *answers_);
    if (changed && answer == 0) PressOnGrid(*window_, Qt::Key_Z);
    if (answer != 0) answers_->buttons = {QMessageBox::StandardButton(answer)};
    if (nameChosen) answers_->files = {path};
    QCOMPARE(window_->close(), closes);
    QCOMPARE(window_->isVisible(), !closes);
    QCOMPARE(answers_->texts, answer == 0 ? QStringList() : QStringList{"Uložit změny ?"});
    QCOMPARE(QFile::exists(path), nameChosen);
    if (!closes) QCOMPARE(window_->Model().col.count, 26);
  }

  // Open and New all ask the same question before they replace the data;
  // Open then starts a history of its own.
  void openAndNewAllAskBeforeReplacingChangedData() {
    QTemporaryDir dir;
    const QString path = dir.filePath("three.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1 2\r\n3 4\r\n5 6\r\n");
    file.close();
    Make(*window_, Change::Add, *answers_);

    answers_->buttons = {QMessageBox::Cancel};
    window_->OpenDataFile(path.toStdString());
    QCOMPARE(window_->Model().col.count, 26);
    answers_->buttons = {QMessageBox::Yes, QMessageBox::Cancel};  // delete all? save changes?
    window_->MenuAction("NewAll")->trigger();
    QCOMPARE(window_->Model().col.count, 26);
    QCOMPARE(answers_->texts, QStringList({"Uložit změny ?", "Vymazat všechna data ?", "Uložit změny ?"}));

    answers_->buttons = {QMessageBox::No};
    window_->OpenDataFile(path.toStdString());
    QCOMPARE(Find<QListWidget>(*window_, "ListBox1")->count(), 3);
    QVERIFY(!window_->MenuAction("Zpet1")->isEnabled());
    QVERIFY(!window_->Model().DataChanged());
    QCOMPARE(answers_->texts.size(), 4);
  }

 private:
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<ModalAnswers> answers_;
};

QTEST_MAIN(UndoTest)
#include "undo_test.moc"
