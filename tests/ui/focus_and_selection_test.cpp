// Keyboard and mouse paths through the real widgets end in the state the
// model chose: Enter in an editor and the editor's button store the same
// values in the same order and leave the same line or row selected. A
// widget that fed its own stale selection back into the model once stored
// every series typed with Enter in reverse.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

#include "core/app.h"
#include "ui/main_window.h"
#include "ui/matrix_view.h"
#include "support/widget_lookup.h"

using namespace ketu;
using ketu::testing::Find;
using ketu::testing::ShownMainWindow;
using ketu::testing::RowOfSymbol;

namespace {

void ClickLine(QListWidget* list, int line) {
  QListWidgetItem* item = list->item(line - 1);
  list->scrollToItem(item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void ClickRow(QTableWidget* grid, int row) {
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 0)).center());
}

// What the value list and its editor show, and what the model holds.
struct ValueState {
  std::vector<double> column;
  int modelSelection, widgetSelection;
  QString editor;
  bool operator==(const ValueState&) const = default;
};

ValueState StateOf(MainWindow& window) {
  const App& app = window.Model();
  return {std::vector<double>(app.col.X.begin() + 1, app.col.X.begin() + 1 + app.col.count),
          app.view.listSelection, Find<QListWidget>(window, "ListBox1")->currentRow() + 1,
          Find<QLineEdit>(window, "Edit3")->text()};
}

char* Describe(const ValueState& s) {
  QString text = QStringLiteral("selection %1 (widget %2), editor '%3', values")
                     .arg(s.modelSelection)
                     .arg(s.widgetSelection)
                     .arg(s.editor);
  for (double v : s.column) text += ' ' + QString::number(v);
  return qstrdup(text.toUtf8().constData());
}

}  // namespace

namespace QTest {
template <>
char* toString(const ValueState& state) { return Describe(state); }
}  // namespace QTest

class FocusAndSelectionTest : public QObject {
  Q_OBJECT

 private slots:
  // Types a series into the value editor, as a user does with the keyboard:
  // Enter stores and returns to the list, Enter in the list goes back to the
  // editor. The same series confirmed with the Edit button must end alike.
  void valueSeriesWithEnterMatchesTheButton_data() {
    QTest::addColumn<int>("mode");         // radio item: 0 Add under, 1 Change, 2 Add
    QTest::addColumn<int>("clickedLine");  // 0: the start selection (line 25)
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("from");              // first line of `expected`
    QTest::addColumn<QList<double>>("expected");  // the column from there on
    QTest::addColumn<int>("selected");

    // Built-in column 1 ends ..., 179, 194, 181 (lines 23 to 25).
    QTest::newRow("add at the start") << 2 << 0 << QStringList{"1", "2", "3"} << 24
                                      << QList<double>{194, 181, 1, 2, 3} << 28;
    QTest::newRow("add under at the start") << 0 << 0 << QStringList{"1", "2", "3"} << 24
                                            << QList<double>{194, 1, 2, 3, 181} << 28;
    QTest::newRow("change at the start") << 1 << 0 << QStringList{"1", "2", "3"} << 24
                                         << QList<double>{194, 3} << 25;
    QTest::newRow("add after a click") << 2 << 2 << QStringList{"1", "2", "3"} << 1
                                       << QList<double>{143, 200, 1, 2, 3, 160} << 5;
    QTest::newRow("add under after a click") << 0 << 1 << QStringList{"1", "2"} << 1
                                             << QList<double>{1, 2, 143, 200} << 3;
    QTest::newRow("change after a click") << 1 << 3 << QStringList{"1", "2,5"} << 2
                                          << QList<double>{200, 2.5, 181} << 3;
  }

  void valueSeriesWithEnterMatchesTheButton() {
    QFETCH(int, mode);
    QFETCH(int, clickedLine);
    QFETCH(QStringList, typed);
    QFETCH(int, from);
    QFETCH(QList<double>, expected);
    QFETCH(int, selected);

    ValueState ends[2];
    for (bool withEnter : {true, false}) {
      auto window = ShownMainWindow();
      auto* list = Find<QListWidget>(*window, "ListBox1");
      auto* edit3 = Find<QLineEdit>(*window, "Edit3");
      QTest::mouseClick(Find<QRadioButton>(*window, qPrintable(QStringLiteral("RadioGroupEdit.%1").arg(mode))),
                        Qt::LeftButton);
      if (clickedLine > 0) ClickLine(list, clickedLine);
      QTest::mouseClick(edit3, Qt::LeftButton);
      for (const QString& text : typed) {
        if (withEnter && QApplication::focusWidget() == list) QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), edit3);
        edit3->selectAll();
        QTest::keyClicks(edit3, text);
        if (withEnter) {
          QTest::keyClick(edit3, Qt::Key_Return);
          QCOMPARE(QApplication::focusWidget(), list);
        } else {
          QTest::mouseClick(Find<QPushButton>(*window, "ButtonEdit"), Qt::LeftButton);
          QTest::mouseClick(edit3, Qt::LeftButton);
        }
      }
      const ValueState state = StateOf(*window);
      QCOMPARE(QList<double>(state.column.begin(), state.column.end()).mid(from - 1, expected.size()), expected);
      QCOMPARE(state.modelSelection, selected);
      QCOMPARE(state.widgetSelection, selected);
      ends[withEnter ? 0 : 1] = state;
    }
    QCOMPARE(ends[0], ends[1]);
  }

  // Entering the list by a click or Tab shows the value of the line the
  // model has selected, never a line the widget remembered from before.
  void enteringTheListShowsTheModelsLine() {
    auto window = ShownMainWindow();
    auto* list = Find<QListWidget>(*window, "ListBox1");
    auto* edit3 = Find<QLineEdit>(*window, "Edit3");
    ClickLine(list, 4);
    QCOMPARE(edit3->text().trimmed(), QString("181.000"));
    QTest::mouseClick(edit3, Qt::LeftButton);
    edit3->selectAll();
    QTest::keyClicks(edit3, "7");
    QTest::keyClick(edit3, Qt::Key_Return);  // "Add": line 5 holds 7 now
    QTest::mouseClick(edit3, Qt::LeftButton);
    edit3->selectAll();
    QTest::keyClicks(edit3, "garbage typed but not stored");
    QTest::keyClick(edit3, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), list);
    QCOMPARE(window->Model().view.listSelection, 5);
    QCOMPARE(list->currentRow(), 4);
    QCOMPARE(edit3->text().trimmed(), QString("7.000"));
    // Arrow keys move the model's selection with the widget's.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(window->Model().view.listSelection, 6);
    QCOMPARE(edit3->text().trimmed(), QString("148.000"));
  }

  // A value stored into an empty column with "Change" leaves no line
  // selected; returning to the list must not select one behind the model.
  void changeIntoAnEmptyColumnKeepsNoSelection() {
    for (bool withEnter : {true, false}) {
      auto window = ShownMainWindow();
      window->Model().col.count = window->Model().col.n = 0;
      window->Model().Activate();
      window->Render();
      auto* edit3 = Find<QLineEdit>(*window, "Edit3");
      QTest::mouseClick(Find<QRadioButton>(*window, "RadioGroupEdit.1"), Qt::LeftButton);
      QTest::mouseClick(edit3, Qt::LeftButton);
      edit3->selectAll();
      QTest::keyClicks(edit3, "5");
      if (withEnter)
        QTest::keyClick(edit3, Qt::Key_Return);
      else
        QTest::mouseClick(Find<QPushButton>(*window, "ButtonEdit"), Qt::LeftButton);
      QCOMPARE(window->Model().col.count, 1);
      QCOMPARE(window->Model().view.listSelection, 0);
      QCOMPARE(Find<QListWidget>(*window, "ListBox1")->currentRow(), -1);
    }
  }

  // The parameter editor: Enter and the Confirm button change the row the
  // model selected, and the grid keeps that row current for the next edit.
  void parameterEnterMatchesTheButton_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::newRow("USL") << "TolSym" << "USL" << "250" << 250.0;
    QTest::newRow("T") << "TolSym" << "T" << "175,5" << 175.5;
    QTest::newRow("LSL") << "TolNeSym" << "LSL" << "100" << 100.0;
    QTest::newRow("alfa") << "MultiMCpm" << "alfa" << "0.01" << 0.01;
    QTest::newRow("column i") << "MultiMCpm" << "i" << "2" << 2.0;
  }

  void parameterEnterMatchesTheButton() {
    QFETCH(QString, menu);
    QFETCH(QString, symbol);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    struct End {
      int modelRow, widgetRow;
      QString editor;
      double value;
    } ends[2];
    for (bool withEnter : {true, false}) {
      auto window = ShownMainWindow();
      auto* grid = Find<QTableWidget>(*window, "StringGrid1");
      auto* edit2 = Find<QLineEdit>(*window, "Edit2");
      window->MenuAction(menu.toStdString())->trigger();
      const int row = RowOfSymbol(grid, symbol);
      QVERIFY(row >= 0);
      ClickRow(grid, row);
      QTest::keyClick(grid, Qt::Key_Return);
      QCOMPARE(QApplication::focusWidget(), edit2);
      edit2->selectAll();
      QTest::keyClicks(edit2, typed);
      if (withEnter)
        QTest::keyClick(edit2, Qt::Key_Return);
      else
        QTest::mouseClick(Find<QPushButton>(*window, "ButtonEdit2"), Qt::LeftButton);
      const int entry = EntryAtRow(window->Model(), row);
      QCOMPARE(window->Model().V(entry), stored);
      QCOMPARE(window->Model().view.gridCurrentRow, row);
      QCOMPARE(grid->currentRow(), row);
      ends[withEnter ? 0 : 1] = {window->Model().view.gridCurrentRow, grid->currentRow(), edit2->text(),
                                 window->Model().V(entry)};
      if (!withEnter) continue;
      // A second edit by keyboard alone goes to the same row.
      QCOMPARE(QApplication::focusWidget(), grid);
      QTest::keyClick(grid, Qt::Key_Return);
      edit2->selectAll();
      QTest::keyClicks(edit2, typed);
      QTest::keyClick(edit2, Qt::Key_Return);
      QCOMPARE(window->Model().view.gridCurrentRow, row);
      QCOMPARE(window->Model().V(entry), stored);
    }
    QCOMPARE(ends[0].modelRow, ends[1].modelRow);
    QCOMPARE(ends[0].widgetRow, ends[1].widgetRow);
    QCOMPARE(ends[0].editor, ends[1].editor);
    QCOMPARE(ends[0].value, ends[1].value);
  }

  // A view with fewer rows than the current row's number: the model clamps
  // the row, and the grid follows it rather than choosing one of its own.
  void gridFollowsTheModelsRowAcrossViews() {
    auto window = ShownMainWindow();
    auto* grid = Find<QTableWidget>(*window, "StringGrid1");
    ClickRow(grid, grid->rowCount() - 1);
    const int lastRow = grid->rowCount() - 1;
    QCOMPARE(window->Model().view.gridCurrentRow, lastRow);
    window->MenuAction("TestCentrovaniProcesu")->trigger();
    QCOMPARE(grid->currentRow(), window->Model().view.gridCurrentRow);
    window->MenuAction("TolSym")->trigger();
    QCOMPARE(grid->currentRow(), window->Model().view.gridCurrentRow);
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(window->Model().view.gridCurrentRow, grid->currentRow());
  }

  // The matrix view's scroll bar, clicked, picks the column the
  // main window shows after closing; reopened, it stands on that column.
  void matrixViewFollowsTheActiveColumn() {
    auto window = ShownMainWindow();
    Find<QPushButton>(*window, "ButtonMatice")->click();
    MatrixView& matrix = window->Matrix();
    auto* scroll = matrix.findChild<QScrollBar*>("ScrollBar1");
    QVERIFY(QTest::qWaitForWindowActive(&matrix));
    QCOMPARE(scroll->value(), 0);
    const QPoint rightArrow(scroll->width() - 4, scroll->height() / 2);
    for (int click = 0; click < 3; ++click)  // the third goes beyond the last column
      QTest::mouseClick(scroll, Qt::LeftButton, {}, rightArrow);
    QCOMPARE(window->Model().data.activeColumn, 3);
    QCOMPARE(matrix.findChild<QLabel*>("Label1")->text(), QString("Sloupec: 3"));
    matrix.close();
    QCOMPARE(Find<QLabel>(*window, "Label9")->text(), QString("3"));
    auto* list = Find<QListWidget>(*window, "ListBox1");
    QCOMPARE(list->currentRow() + 1, window->Model().view.listSelection);
    QCOMPARE(Find<QLineEdit>(*window, "Edit3")->text().trimmed(), QString("17.100"));
    Find<QPushButton>(*window, "ButtonMatice")->click();
    QCOMPARE(scroll->value(), 2);
    matrix.close();
    QCOMPARE(window->Model().data.activeColumn, 3);
  }
};

QTEST_MAIN(FocusAndSelectionTest)
#include "focus_and_selection_test.moc"
