// Typed parameters and edited data values: the acceptance rules, clamps,
// propagation and messages.
#include <gtest/gtest.h>

#include <cmath>

#include "core/app.h"
#include "support/recording_ui.h"
#include "test_support.h"

namespace ketu {
namespace {

using testing::RecordingUi;

// A view of one input row that leaves every value as the rules left it.
void OneInputRow(App& app, int entry) {
  // The empty callable goes into app.current before the view is built, so refreshing the main
  // window below runs nothing that could change the values the editing rules just set.
  app.current = [](App&) {};
  // Sixteen grid rows, all P::Empty except row 0, which holds the edited entry, so selecting row 0
  // can only reach that entry.
  std::array<int, 16> rows{};
  rows.fill(P::Empty);
  rows[0] = entry;
  app.SetResultView(rows);
  // Only the edited entry is marked as an input; the rest of the view has nothing to mark.
  app.MarkInputs({entry});
  app.RefreshMainWindow();
  // Row 0 is selected last, after the refresh has built the grid, so the parameter editor works on
  // the entry in that row.
  app.SelectGridRow(0);
}

// The text is set and confirmed only after the one-row view exists and its row is selected;
// confirming earlier would target whatever row the grid had before.
void Type(App& app, int entry, const std::string& text) {
  OneInputRow(app, entry);
  app.SetParameterEditorText(text);
  app.ConfirmParameterEdit();
}

// Each test starts with P::T at 170 between P::LSL at 110 and P::USL at 240, the ordered state
// that the tolerance cases begin from.
struct EditingTest : ::testing::Test {
  EditingTest() {
    app.V(P::T) = 170;
    app.V(P::LSL) = 110;
    app.V(P::USL) = 240;
  }
  RecordingUi ui;
  // Declared after ui, so ui is already constructed when app is built from it, since members are
  // initialised in declaration order.
  App app{ui, 1};
};

struct LimitCase {
  const char* name;
  int entry;
  const char* text;
  double T, LSL, USL;  // before
  // The three values expected after confirming; a rejected text is seen as expectations equal to
  // the values before.
  double expectT, expectLSL, expectUSL;
};

class ToleranceRules : public EditingTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ToleranceRules, KeepTargetAndLimitsOrdered) {
  const LimitCase& c = GetParam();
  app.V(P::T) = c.T;
  app.V(P::LSL) = c.LSL;
  app.V(P::USL) = c.USL;
  Type(app, c.entry, c.text);
  EXPECT_EQ(app.V(P::T), c.expectT);
  EXPECT_EQ(app.V(P::LSL), c.expectLSL);
  EXPECT_EQ(app.V(P::USL), c.expectUSL);
  // Every case, accepted or not, must leave no error message: a rejected value is dropped without
  // a word.
  EXPECT_TRUE(ui.errors.empty());
}

// For example, 250 into P::T with P::USL at 240 raises P::USL to 250, and 150 into P::USL pulls
// P::T down to 150. With P::LSL at -1e37, 1e37 into P::USL leaves it at 170. Typed 1e37 into
// P::LSL is stored as -1e37, but with P::USL at 1e37 it ends at 170. "120,5" is read as 120.5.
INSTANTIATE_TEST_SUITE_P(
    Editing, ToleranceRules,
    ::testing::Values(
        LimitCase{"TargetAboveUpper", P::T, "250", 170, 110, 240, 250, 110, 250},
        LimitCase{"TargetBelowLower", P::T, "100", 170, 110, 240, 100, 100, 240},
        LimitCase{"NegativeTargetRejected", P::T, "-5", 170, 110, 240, 170, 110, 240},
        LimitCase{"UpperBelowTarget", P::USL, "150", 170, 110, 240, 150, 110, 150},
        LimitCase{"ZeroUpperRejected", P::USL, "0", 170, 110, 240, 170, 110, 240},
        LimitCase{"BothInfiniteUpperFallsToTarget", P::USL, "1e37", 170, -1e37, 240, 170, -1e37, 170},
        LimitCase{"InfiniteLowerWithFiniteUpper", P::LSL, "1e37", 170, 110, 240, 170, -1e37, 240},
        LimitCase{"NegativeInfiniteLower", P::LSL, "-1e37", 170, 110, 240, 170, -1e37, 240},
        LimitCase{"InfiniteLowerWithInfiniteUpper", P::LSL, "-1e37", 170, 110, 1e37, 170, 170, 1e37},
        LimitCase{"LowerAboveTargetRejected", P::LSL, "200", 170, 110, 240, 170, 110, 240},
        LimitCase{"LowerAccepted", P::LSL, "120,5", 170, 110, 240, 170, 120.5, 240}),
    test::CaseName());

struct ClampCase {
  const char* name;
  int entry;
  double before;
  const char* text;
  double expected;
};

class ClampRules : public EditingTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ClampRules, ClampOrDropTheTypedValue) {
  const ClampCase& c = GetParam();
  // P::n is set to 25 first because the P::kObs cases use it as their upper bound: 40 typed ends
  // at 25.
  app.V(P::n) = 25;
  app.V(c.entry) = c.before;
  Type(app, c.entry, c.text);
  EXPECT_DOUBLE_EQ(app.V(c.entry), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Editing, ClampRules,
                         ::testing::Values(ClampCase{"AlfaHigh", P::alfa, 0.05, "0.5", 0.1},
                                           ClampCase{"AlfaLow", P::alfa, 0.05, "0.0001", 0.002},
                                           ClampCase{"AlfaRejectedStillClamped", P::alfa, 0.5, "-1", 0.1},
                                           ClampCase{"PLow", P::p, 0.9, "0.5", 0.9},
                                           ClampCase{"PHigh", P::p, 0.9, "1", 0.995},
                                           ClampCase{"KHigh", P::K, 1, "3", 2},
                                           ClampCase{"CLow", P::C, 1.5, "0.2", 1},
                                           ClampCase{"DegreeHigh", P::kDegree, 1, "7", 5},
                                           ClampCase{"NonconformingClamped", P::NC, 0.5, "-2", 0},
                                           ClampCase{"ObservationsAtLeast10", P::kObs, 10, "5", 10},
                                           ClampCase{"ObservationsAtMostN", P::kObs, 10, "40", 25},
                                           ClampCase{"KurtosisFloor", P::Ku, 1, "-4", 1},
                                           ClampCase{"NegativeLossRejected", P::A, 16, "-1", 16},
                                           ClampCase{"OtherEntryTakesAnything", P::CpmA, 0, "-7.5", -7.5}),
                         test::CaseName());

TEST_F(EditingTest, DeviationsStayConsistent) {
  // With five values, 2 typed into P::sgm gives P::s = 2·√(5/4) ≈ 2.236, P::s2 = 4·5/4 = 5 and
  // P::sgm2 = 2² = 4.
  app.col.n = 5;
  Type(app, P::sgm, "2");
  EXPECT_DOUBLE_EQ(app.V(P::s), 2 * std::sqrt(1.25));
  EXPECT_DOUBLE_EQ(app.V(P::s2), 5);
  EXPECT_DOUBLE_EQ(app.V(P::sgm2), 4);

  app.col.n = 1;
  // After the rejection P::sgm holds NO_VALUE, not the 2 typed before.
  Type(app, P::s, "3");  // rejected: no sample deviation of one value
  EXPECT_EQ(app.V(P::sgm), NO_VALUE);
}

TEST_F(EditingTest, TypedCountIsTruncatedAndBounded) {
  // 12.9 is cut to 12, not rounded, in both col.n and col.typedN; 70000 is refused and 12 stays.
  Type(app, P::n, "12.9");
  EXPECT_EQ(app.col.n, 12);
  EXPECT_EQ(app.col.typedN, 12);
  Type(app, P::n, "70000");
  EXPECT_EQ(app.col.n, 12);
}

TEST_F(EditingTest, VariableRowsChangeColumns) {
  // 2 moves the active column while the loaded column stays 1; 4 and 0.3 are refused and column 2
  // stays active.
  Type(app, P::i, "2");
  EXPECT_EQ(app.data.activeColumn, 2);
  EXPECT_EQ(app.data.loadedColumn, 1);
  Type(app, P::i, "4");  // only three columns
  EXPECT_EQ(app.data.activeColumn, 2);
  Type(app, P::i, "0.3");
  EXPECT_EQ(app.data.activeColumn, 2);

  Type(app, P::iy, "2.5");  // halves go to the even neighbour
  EXPECT_EQ(app.data.secondColumn, 2);

  // With column 3 active, cutting P::kVars to 2 also pulls the active column back to 2.
  app.data.activeColumn = 3;
  Type(app, P::kVars, "2");
  EXPECT_EQ(app.data.columnCount, 2);
  EXPECT_EQ(app.data.activeColumn, 2);
}

TEST_F(EditingTest, EmptyAndNonNumericTextsAreAnsweredWithMessages) {
  app.V(P::USL) = 240;
  // An empty text gets the longer message and the editor text edit2 is rewritten with the kept
  // value as "240.000000"; a non-numeric text gets the shorter message.
  Type(app, P::USL, "");
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(ui.errors[0], "Nebylo zadáno číslo - zůstává původní hodnota");
  EXPECT_EQ(app.view.edit2, "240.000000");

  Type(app, P::USL, "abc");
  ASSERT_EQ(ui.errors.size(), 2u);
  EXPECT_EQ(ui.errors[1], "Nebylo zadáno číslo");
  EXPECT_EQ(app.V(P::USL), 240);

  // nan, inf, a hex float and an overflowing 1e309 are all refused; only the value is checked
  // here, not the messages.
  for (const char* notANumber : {"nan", "inf", "0x1p3", "1e309"}) {
    Type(app, P::USL, notANumber);
    EXPECT_EQ(app.V(P::USL), 240) << notANumber;
  }
  // After the language switch, a text of one blank gets the English form of the empty-text
  // message.
  app.SwitchLanguage();
  Type(app, P::USL, " ");
  EXPECT_EQ(ui.errors.back(), "No number inserted");
}

TEST_F(EditingTest, TypedNumbersWithCommasAndBlanks) {
  // Blanks are dropped and the comma becomes a point before reading: " 1 234,5" is 1234.5.
  Type(app, P::USL, " 1 234,5");
  EXPECT_EQ(app.V(P::USL), 1234.5);
}

// ----- the value list -----

struct ValueListTest : ::testing::Test {
  RecordingUi ui;
  App app{ui, 1};

  // The mode must be set before storing, because it decides whether the text is inserted or
  // replaces the selected value.
  void Store(EditMode mode, const std::string& text) {
    app.SetEditMode(mode);
    app.SetValueEditorText(text);
    app.StoreEditedValue();
  }
  // The column is 1-based: ++count fills X[1], X[2], … and X[0] is left as it was; n is set only
  // after the loop and Activate comes last, once the values are in.
  void KeepOnly(std::initializer_list<double> values) {
    app.col.count = app.col.n = 0;
    for (double v : values) app.col.X[++app.col.count] = v;
    app.col.n = app.col.count;
    app.Activate();
  }
};

TEST_F(ValueListTest, AddUnderAndAddAroundTheSelection) {
  KeepOnly({1, 2, 3});
  app.SelectListLine(2);
  Store(EditMode::AddUnder, "9");
  EXPECT_EQ(app.col.count, 4);
  EXPECT_EQ(app.col.X[2], 9);
  EXPECT_EQ(app.col.X[3], 2);
  EXPECT_EQ(app.view.listSelection, 3);
  EXPECT_EQ(app.view.edit3, "          9.000");

  KeepOnly({1, 2, 3});
  app.SelectListLine(2);
  Store(EditMode::Add, "9");
  EXPECT_EQ(app.col.X[3], 9);
  EXPECT_EQ(app.col.X[4], 3);
  EXPECT_EQ(app.view.listSelection, 3);
  EXPECT_EQ(app.view.listLines[2], "    3           9.000");
  EXPECT_EQ(app.view.listLines[3], "    4           3.000");
}

// On an empty column every mode, Change included, stores the value as the first of one.
TEST_F(ValueListTest, EveryModeFillsAnEmptyColumn) {
  for (EditMode mode : {EditMode::Add, EditMode::AddUnder, EditMode::Change}) {
    KeepOnly({});
    Store(mode, "1,5");
    EXPECT_EQ(app.col.n, 1);
    EXPECT_EQ(app.col.X[1], 1.5);
    EXPECT_EQ(app.view.listLines.size(), 1u);
  }
}

TEST_F(ValueListTest, ChangeReplacesTheSelectedValue) {
  KeepOnly({1, 2, 3});
  app.SelectListLine(1);
  // "1 234" is read as 1234 with the blank removed; the count stays 3 because Change replaces and
  // does not insert.
  Store(EditMode::Change, "1 234");
  EXPECT_EQ(app.col.X[1], 1234);
  EXPECT_EQ(app.col.count, 3);
  EXPECT_EQ(app.view.listLines[0], "    1     1234.000");
}

TEST_F(ValueListTest, DeletingMovesTheSelection) {
  KeepOnly({1, 2, 3, 4, 5});
  app.SelectListLine(5);
  app.DeleteSelectedValue();
  EXPECT_EQ(app.view.listSelection, 4);
  EXPECT_EQ(app.view.edit3, "          4.000");
  app.SelectListLine(2);
  app.DeleteSelectedValue();
  EXPECT_EQ(app.view.listSelection, 2);
  EXPECT_EQ(app.col.X[2], 3);
  EXPECT_EQ(app.view.listLines[1], "    2           3.000");

  // Deleting the only value leaves n at 0, no selection and an empty edit3; a further delete does
  // nothing.
  KeepOnly({7});
  app.SelectListLine(1);
  app.DeleteSelectedValue();
  EXPECT_EQ(app.col.n, 0);
  EXPECT_EQ(app.view.listSelection, 0);
  EXPECT_EQ(app.view.edit3, "");
  app.DeleteSelectedValue();  // nothing left: nothing happens
  EXPECT_EQ(app.col.n, 0);
}

TEST_F(ValueListTest, AFullColumnRefusesAdditionsButNotChanges) {
  KeepOnly({});
  // All MAX_VALUES slots from X[1] up are filled, so Add is refused with the too-much-data message
  // and n stays put, while Change still replaces X[MAX_VALUES] with no new message.
  for (int i = 1; i <= MAX_VALUES; ++i) app.col.X[i] = i;
  app.col.count = app.col.n = MAX_VALUES;
  app.Activate();
  Store(EditMode::Add, "5");
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(ui.errors[0], "Příliš mnoho dat");
  EXPECT_EQ(app.col.n, MAX_VALUES);
  Store(EditMode::Change, "5");
  EXPECT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(app.col.X[MAX_VALUES], 5);
  EXPECT_EQ(app.view.listLines.back().substr(0, 5), "1000 ");
}

TEST_F(ValueListTest, NonNumericValueLeavesTheColumnAlone) {
  Store(EditMode::Add, "x1");
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(ui.errors[0], "Nebylo zadáno číslo");
  // The app starts with 25 values; a rejected text, whether "x1" or an empty one sent through
  // ValueEditorEnter, leaves all 25.
  EXPECT_EQ(app.col.count, 25);
  app.SetValueEditorText("");
  app.ValueEditorEnter();
  EXPECT_EQ(ui.errors.back(), "Nebylo zadáno číslo - zůstává původní hodnota");
  EXPECT_EQ(app.col.count, 25);
}

}  // namespace
}  // namespace ketu
