// The main window's binding to the model: commands and edits made through the
// real widgets reach the model, and the widgets show the new state. The
// computations themselves are tested on the model.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>

#include "core/app.h"
#include "ui/digits_dialog.h"
#include "ui/graph_form.h"
#include "ui/main_window.h"
#include "ui/matrix_view.h"
#include "ui/print_preview.h"
#include "support/widget_lookup.h"

using namespace ketu;
using ketu::testing::Find;
using ketu::testing::ShownMainWindow;
using ketu::testing::RowOfSymbol;

// Each slot starts from the start state: 25 values, T = 170, USL row present, Czech captions. The
// numbers checked below all assume that state.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // A window newly created and shown for every test, so edits made by one test never reach the
    // next.
    window_ = ShownMainWindow();
  }
  void cleanup() { window_.reset(); }

  void startsInCzechWithTheStartComputation() {
    auto* title = Find<QLineEdit>(*window_, "Edit1");
    // The leading blanks are part of the expected title text.
    QVERIFY(title->text().startsWith("     Univariate PCI, N-rozdělení"));
    auto* grid = Find<QTableWidget>(*window_, "StringGrid1");
    // The grid has one row per entry of the model's view.grid.
    QCOMPARE(grid->rowCount(), static_cast<int>(window_->Model().view.grid.size()));
    QVERIFY(RowOfSymbol(grid, "USL") >= 0);
    QCOMPARE(window_->MenuAction("TolSym")->text(), QString("Tolerance: &symetrická"));
    // The Czech start caption is padded with blanks to line up under "Tolerance: ". After a
    // language round trip it becomes the full caption checked at the end of
    // languageSwitchRelabels.
    QCOMPARE(window_->MenuAction("TolNeSym")->text(), QString("                  &nesymetrická"));
    QCOMPARE(Find<QListWidget>(*window_, "ListBox1")->count(), 25);
    QCOMPARE(Find<QLabel>(*window_, "Label8")->text(), QString("3"));
    QCOMPARE(window_->windowTitle(), QString("Ketu"));
    // The client area size is pinned exactly.
    QCOMPARE(window_->centralWidget()->size(), QSize(536, 375));
  }

  void menuCommandFillsTheGrid() {
    window_->MenuAction("TestStabilityProcesu")->trigger();
    auto* grid = Find<QTableWidget>(*window_, "StringGrid1");
    QCOMPARE(grid->rowCount(), 10);
    // Row height 16 px plus 5: with 10 rows that is 165 px.
    QCOMPARE(grid->height(), 16 * 10 + 5);
    QVERIFY(Find<QLineEdit>(*window_, "Edit1")->text().contains("Test stability procesu"));
    QVERIFY(RowOfSymbol(grid, "MSSD") >= 0);
    // Forced into Sample mode: the mode switch is disabled.
    QVERIFY(!Find<QGroupBox>(*window_, "RadioGroup2")->isEnabled());
  }

  void parameterEditThroughEdit2AndEnter() {
    auto* grid = Find<QTableWidget>(*window_, "StringGrid1");
    const int row = RowOfSymbol(grid, "USL");
    QVERIFY(row >= 0);
    // Selecting a parameter's row is what shows Edit2 and its button for that parameter.
    grid->setCurrentCell(row, 0);
    auto* edit2 = Find<QLineEdit>(*window_, "Edit2");
    QVERIFY(edit2->isVisible());
    QVERIFY(Find<QPushButton>(*window_, "ButtonEdit2")->isVisible());
    edit2->setFocus();
    edit2->selectAll();
    // Typing replaces the selected old text.
    QTest::keyClicks(edit2, "250");
    QTest::keyClick(edit2, Qt::Key_Return);
    QCOMPARE(window_->Model().V(P::USL), 250.0);
    // Column 3 holds the value with six decimals. With T = 170 and USL = 250, LSL becomes 2 × 170
    // − 250 = 90.
    QCOMPARE(grid->item(row, 3)->text().trimmed(), QString("250.000000"));
    // The symmetric tolerance mirrors LSL around T = 170 at once.
    QCOMPARE(grid->item(RowOfSymbol(grid, "LSL"), 3)->text().trimmed(), QString("90.000000"));
  }

  void parameterRowWithoutInputHidesTheEditor() {
    auto* grid = Find<QTableWidget>(*window_, "StringGrid1");
    // The x row has no input, so both editors hide.
    grid->setCurrentCell(RowOfSymbol(grid, "x"), 0);
    QVERIFY(!Find<QLineEdit>(*window_, "Edit2")->isVisible());
    QVERIFY(!Find<QPushButton>(*window_, "ButtonEdit2")->isVisible());
  }

  void enterInTheGridMovesToTheEditor() {
    auto* grid = Find<QTableWidget>(*window_, "StringGrid1");
    grid->setCurrentCell(RowOfSymbol(grid, "T"), 0);
    grid->setFocus();
    // Return in the grid moves focus to Edit2 instead of changing the cell.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>(*window_, "Edit2"));
  }

  void emptyParameterEditorShowsTheMessage() {
    auto* grid = Find<QTableWidget>(*window_, "StringGrid1");
    grid->setCurrentCell(RowOfSymbol(grid, "T"), 0);
    auto* edit2 = Find<QLineEdit>(*window_, "Edit2");
    edit2->clear();
    QString shown;
    // The message box is modal, so keyClick does not return while it is open. The zero timer fires
    // inside the box's own event loop, records its text and accepts it. If no box appears, shown
    // stays empty and the comparison fails. The QCOMPARE inside the lambda only returns from the
    // lambda.
    QTimer::singleShot(0, [&shown] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown = box->text();
        QCOMPARE(box->icon(), QMessageBox::Critical);
        box->accept();
      }
    });
    QTest::keyClick(edit2, Qt::Key_Return);
    QCOMPARE(shown, QString("Nebylo zadáno číslo - zůstává původní hodnota"));
    // The editor gets back the old value, formatted again.
    QCOMPARE(edit2->text(), QString("170.000000"));
    QCOMPARE(window_->Model().V(P::T), 170.0);
  }

  void valueEditThroughEdit3() {
    auto* list = Find<QListWidget>(*window_, "ListBox1");
    // List row 1 is checked against col.X[2] below, so list rows are one lower than the model's
    // indices.
    list->setCurrentRow(1);  // X[2] = 200
    auto* edit3 = Find<QLineEdit>(*window_, "Edit3");
    QCOMPARE(edit3->text().trimmed(), QString("200.000"));
    // Without Change selected, Return would append a value instead: addAndDeleteValues relies on
    // Add being chosen at start.
    Find<QRadioButton>(*window_, "RadioGroupEdit.1")->click();  // Change
    edit3->setFocus();
    edit3->selectAll();
    // A decimal comma is accepted: "199,5" is stored as 199.5 and listed with three decimals.
    QTest::keyClicks(edit3, "199,5");
    QTest::keyClick(edit3, Qt::Key_Return);
    QCOMPARE(window_->Model().col.X[2], 199.5);
    QVERIFY(list->item(1)->text().endsWith("199.500"));
    // A change replaces a value, so the count stays 25.
    QCOMPARE(list->count(), 25);
  }

  void enterMovesBetweenListAndValueEditor() {
    auto* list = Find<QListWidget>(*window_, "ListBox1");
    auto* edit3 = Find<QLineEdit>(*window_, "Edit3");
    list->setFocus();
    // Return hands focus from the list to Edit3. Return in Edit3, with Add still chosen, appends
    // 180 and gives focus back to the list, so n goes from 25 to 26.
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), edit3);
    edit3->selectAll();
    QTest::keyClicks(edit3, "180");
    QTest::keyClick(edit3, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), list);
    QCOMPARE(window_->Model().col.n, 26);
  }

  void opensTheFileNamedOnTheCommandLine() {
    QTemporaryDir dir;
    const QString path = dir.filePath("data.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // CRLF lines with a decimal comma: three lines of two numbers each. Label8 goes from the start
    // value 3 to 2.
    file.write("1,5 2\r\n3 4\r\n5 6\r\n");
    file.close();
    // Called directly, the same way a start with a file argument would open it.
    window_->OpenDataFile(path.toStdString());
    auto* list = Find<QListWidget>(*window_, "ListBox1");
    QCOMPARE(list->count(), 3);
    QVERIFY(list->item(0)->text().endsWith("1.500"));
    QCOMPARE(Find<QLabel>(*window_, "Label8")->text(), QString("2"));
    QCOMPARE(window_->Model().currentFileName, path.toStdString());
  }

  void addAndDeleteValues() {
    auto* list = Find<QListWidget>(*window_, "ListBox1");
    auto* edit3 = Find<QLineEdit>(*window_, "Edit3");
    edit3->setText("171");
    // ButtonEdit appends Edit3's value (25 to 26), and ButtonDelete removes one again (26 to 25).
    // The list and the model must agree at each step.
    Find<QPushButton>(*window_, "ButtonEdit")->click();  // "Add" is chosen at start
    QCOMPARE(list->count(), 26);
    QCOMPARE(window_->Model().col.n, 26);
    Find<QPushButton>(*window_, "ButtonDelete")->click();
    QCOMPARE(list->count(), 25);
    QCOMPARE(window_->Model().col.n, 25);
  }

  void modeSwitchDisablesDataControls() {
    // Statistics mode disables every data-entry control and the graph button. Switching back to
    // RadioGroup2.0 enables them again.
    Find<QRadioButton>(*window_, "RadioGroup2.1")->click();  // Statistics
    QCOMPARE(window_->Model().mode, CalcMode::Statistics);
    for (const char* name : {"ListBox1", "Edit3", "Edit4", "ButtonEdit", "ButtonDelete", "ButtonMatice"})
      QVERIFY2(!Find<QWidget>(*window_, name)->isEnabled(), name);
    QVERIFY(!Find<QGroupBox>(*window_, "RadioGroupEdit")->isEnabled());
    QVERIFY(!Find<QPushButton>(*window_, "ButtonGraf")->isEnabled());
    Find<QRadioButton>(*window_, "RadioGroup2.0")->click();
    QVERIFY(Find<QListWidget>(*window_, "ListBox1")->isEnabled());
    QVERIFY(Find<QPushButton>(*window_, "ButtonGraf")->isEnabled());
  }

  void languageSwitchRelabels() {
    // The caption of Jazyk1 itself changes, to name the switch back.
    window_->MenuAction("Jazyk1")->trigger();
    QCOMPARE(window_->MenuAction("File1")->text(), QString("&File"));
    QCOMPARE(window_->MenuAction("TolSym")->text(), QString("Tolerance: &symmetric"));
    QCOMPARE(window_->MenuAction("Jazyk1")->text(), QString("English --> Česky"));
    QCOMPARE(Find<QGroupBox>(*window_, "RadioGroup2")->title(), QString("Calculation for"));
    QCOMPARE(Find<QRadioButton>(*window_, "RadioGroup2.1")->text(), QString("Statistics"));
    QCOMPARE(Find<QLabel>(*window_, "Label6")->text(), QString("Columns:"));
    QVERIFY(Find<QLineEdit>(*window_, "Edit1")->text().contains("N-distribution"));
    // Hints exist in Czech only.
    QVERIFY(Find<QLineEdit>(*window_, "Edit3")->toolTip().isEmpty());
    // The graph window and the dialog follow the language too.
    QCOMPARE(window_->Graph().findChild<QMenu*>("File1")->menuAction()->text(), QString("&File"));
    // The dialog is relabelled even though it has not been opened yet.
    QCOMPARE(window_->Digits().windowTitle(), QString("Ketu: Number of decimal digits"));
    // Back to Czech: the relabelled caption of the unsymmetric tolerance.
    window_->MenuAction("Jazyk1")->trigger();
    QCOMPARE(window_->MenuAction("TolNeSym")->text(), QString("Tolerance: &nesymetrická"));
    QCOMPARE(Find<QLineEdit>(*window_, "Edit3")->toolTip(), QString("K editaci prvku souboru"));
  }

  void graphWindowDrawsAndReturns() {
    auto* button = Find<QPushButton>(*window_, "ButtonGraf");
    QVERIFY(button->isEnabled());
    // While the graph window is open it stays on top and the main window is disabled. Closing it
    // enables the main window again.
    button->click();
    QWidget& graph = window_->Graph();
    QVERIFY(graph.isVisible());
    QVERIFY(!window_->isEnabled());
    QVERIFY(graph.windowFlags() & Qt::WindowStaysOnTopHint);
    // The graph image is 524 × 300 at (20, 36). printing_test shows the same label moving to (100,
    // 236) in the print layout.
    QCOMPARE(graph.findChild<QLabel*>("Image1")->geometry(), QRect(20, 36, 524, 300));
    const QImage image = graph.findChild<QLabel*>("Image1")->pixmap().toImage();
    QCOMPARE(image.size(), QSize(524, 300));
    // Something besides the white background and the black border was drawn.
    QSet<QRgb> colours;
    // Samples every third pixel and skips a 2 px rim: 174 × 99 samples. More than two distinct
    // colours means something beyond the background and the border was drawn.
    for (int y = 2; y < image.height() - 2; y += 3)
      for (int x = 2; x < image.width() - 2; x += 3) colours.insert(image.pixel(x, y));
    QVERIFY(colours.size() > 2);
    QVERIFY(!graph.findChild<QLabel*>("Label6")->text().isEmpty());
    graph.close();
    QVERIFY(window_->isEnabled());
  }

  void matrixViewExchangesTheColumnOnClose() {
    Find<QPushButton>(*window_, "ButtonMatice")->click();
    QWidget& matrix = window_->Matrix();
    QVERIFY(matrix.isVisible());
    QVERIFY(!window_->isEnabled());
    auto* grid = matrix.findChild<QTableWidget*>("StringGrid1");
    QCOMPARE(grid->columnCount(), 3);
    QCOMPARE(grid->rowCount(), 25);
    auto* scroll = matrix.findChild<QScrollBar*>("ScrollBar1");
    // Scroll value 1 is shown as column 2 (the label counts from 1).
    scroll->setValue(1);
    QCOMPARE(matrix.findChild<QLabel*>("Label1")->text(), QString("Sloupec: 2"));
    // Nothing changes before the view closes.
    QCOMPARE(window_->Model().V(P::T), 170.0);
    matrix.close();
    QVERIFY(window_->isEnabled());
    QCOMPARE(Find<QLabel>(*window_, "Label9")->text(), QString("2"));
    // Only on close does column 2 become active: Label9 shows 2, T becomes 50 and the list starts
    // with 34.200.
    QCOMPARE(window_->Model().V(P::T), 50.0);
    QVERIFY(Find<QListWidget>(*window_, "ListBox1")->item(0)->text().endsWith("34.200"));
  }

  void digitsDialogChangesTheFormatOnClose() {
    window_->MenuAction("PocetCifer")->trigger();
    DigitsDialog& dialog = window_->Digits();
    QVERIFY(dialog.isVisible());
    QVERIFY(!window_->isEnabled());
    auto* parameters = dialog.findChild<QComboBox*>("ComboBox1");
    // ComboBox1 starts at 6 (as in "170.000000") and ComboBox2 at 3 (as in "200.000").
    QCOMPARE(parameters->currentText(), QString("6"));
    QCOMPARE(dialog.findChild<QComboBox*>("ComboBox2")->currentText(), QString("3"));
    parameters->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
    // is emitted by hand. Index 2 gives two decimals: "170.00".
    emit parameters->activated(2);
    dialog.close();
    QVERIFY(window_->isEnabled());
    auto* grid = Find<QTableWidget>(*window_, "StringGrid1");
    QCOMPARE(grid->item(RowOfSymbol(grid, "T"), 3)->text().trimmed(), QString("170.00"));
  }

  void printPreviewShowsThePage() {
    window_->MenuAction("Print1")->trigger();
    QWidget& preview = window_->Preview();
    QVERIFY(preview.isVisible());
    QVERIFY(!window_->isEnabled());
    QCOMPARE(preview.windowTitle(), QString("Ketu: Ukázka tisku"));
    const QImage page = preview.findChild<QLabel*>("Image1")->pixmap().toImage();
    // The corner pixel must be the grey frame 0xC0C0C0, and (100, 60) must fall inside the white
    // table.
    QCOMPARE(QColor(page.pixel(5, 5)), QColor(0xC0, 0xC0, 0xC0));  // the grey frame
    QCOMPARE(QColor(page.pixel(100, 60)).lightness() > 200, true);  // inside the white table
    // ZruseniTisku1 must hide the preview and enable the main window again.
    preview.findChild<QAction*>("ZruseniTisku1")->trigger();
    QVERIFY(!preview.isVisible());
    QVERIFY(window_->isEnabled());
  }

 private:
  std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
