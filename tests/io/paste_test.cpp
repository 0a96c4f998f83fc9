// Paste into the value list and the matrix view, and the copy of the
// result grid, on the model. The start data's column 1 begins 143, 200,
// 160 and holds 25 values; column 2 begins 34.2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app.h"
#include "support/recording_ui.h"

namespace ketu {
namespace {

using testing::RecordingUi;

// ui is declared before app, so it is constructed first and is already alive when App receives it.
// Each test gets a fresh pair.
struct PasteSession : ::testing::Test {
  RecordingUi ui;
  App app{ui, 1};

  // Returns lines first to last inclusive from the 1-based working column. Column(23, 26) yields 4
  // values.
  std::vector<double> Column(int first, int last) const {
    return std::vector<double>(app.col.X.begin() + first, app.col.X.begin() + last + 1);
  }
};

struct ListCase {
  const char* name;
  EditMode mode;
  int selected;
  std::vector<double> expectedStart;  // lines 1.. after the paste
  int expectedCount;
  int expectedSelection;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class PasteIntoList : public PasteSession, public ::testing::WithParamInterface<ListCase> {};

// Checks count and n together, and also data.count[1], which shows that the paste reaches the
// matrix without a separate store.
TEST_P(PasteIntoList, FollowsTheEditModesRule) {
  const ListCase& c = GetParam();
  app.SetEditMode(c.mode);
  app.SelectListLine(c.selected);
  ASSERT_TRUE(app.PasteIntoValueList("1\r\n2\r\n3\r\n"));
  EXPECT_TRUE(ui.errors.empty());
  EXPECT_EQ(app.col.count, c.expectedCount);
  EXPECT_EQ(app.col.n, c.expectedCount);
  EXPECT_EQ(Column(1, static_cast<int>(c.expectedStart.size())), c.expectedStart);
  EXPECT_EQ(app.view.listLines.size(), static_cast<std::size_t>(c.expectedCount));
  EXPECT_EQ(app.view.listSelection, c.expectedSelection);
  EXPECT_EQ(app.data.count[1], c.expectedCount);  // stored in the matrix at once
}

const ListCase kListCases[] = {
    // As typing 1, 2, 3 one after another with the same mode would place them.
    {"add_after_the_selected_line", EditMode::Add, 2, {143, 200, 1, 2, 3, 160}, 28, 5},
    {"add_under_before_the_selected_line", EditMode::AddUnder, 2, {143, 1, 2, 3, 200, 160}, 28, 5},
    {"change_over_the_selected_lines", EditMode::Change, 2, {143, 1, 2, 3, 148}, 25, 4},
    {"change_grows_past_the_end", EditMode::Change, 24, {143, 200}, 26, 26},
};

INSTANTIATE_TEST_SUITE_P(Modes, PasteIntoList, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PasteSession, ChangeAtTheEndWritesTheLastLinesAndAppends) {
  app.SetEditMode(EditMode::Change);
  app.SelectListLine(24);
  ASSERT_TRUE(app.PasteIntoValueList("1\n2\n3\n"));
  EXPECT_EQ(Column(23, 26), (std::vector<double>{179, 1, 2, 3}));
}

TEST_F(PasteSession, EmptyListTakesTheBlockFromLineOne) {
  ui.answers = {Answer::Yes, Answer::No};
  // With the queued answers, NewXi empties the working column, so the paste has no selected line
  // to follow.
  app.NewXi();
  ASSERT_EQ(app.col.count, 0);
  ASSERT_TRUE(app.PasteIntoValueList("12,35\n12,4\n"));
  EXPECT_EQ(Column(1, 2), (std::vector<double>{12.35, 12.4}));
  EXPECT_EQ(app.col.count, 2);
  EXPECT_EQ(ui.infos.size(), 1u);  // a single column of decimal commas is read by the documented rule
}

TEST_F(PasteSession, HeaderNamesTheColumnAndLimitsRowsSetItsLimits) {
  ASSERT_TRUE(app.PasteIntoValueList(";Průměr\nLSL;100\nT;170\nUSL;240\n;150\n"));
  EXPECT_EQ(app.data.names[1], "Průměr");
  EXPECT_EQ(app.V(P::LSL), 100);
  EXPECT_EQ(app.V(P::T), 170);
  EXPECT_EQ(app.V(P::USL), 240);
  // The header and the three limits rows carry no values, so only the single 150 is added, taking
  // 25 to 26.
  EXPECT_EQ(app.col.count, 26);
}

struct ListRefusal {
  const char* name;
  std::string text;
  std::string message;
};

void PrintTo(const ListRefusal& c, std::ostream* os) { *os << c.name; }

class PasteIntoListRefuses : public PasteSession, public ::testing::WithParamInterface<ListRefusal> {};

TEST_P(PasteIntoListRefuses, ChangesNothing) {
  const ListRefusal& c = GetParam();
  app.SwitchLanguage();
  app.SelectListLine(3);
  const ColumnValues before = app.col.X;
  const std::vector<std::string> lines = app.view.listLines;
  const DataMatrix data = app.data;
  EXPECT_FALSE(app.PasteIntoValueList(c.text));
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_NE(ui.errors.front().find(c.message), std::string::npos) << ui.errors.front();
  EXPECT_EQ(app.col.X, before);
  EXPECT_EQ(app.col.count, 25);
  EXPECT_EQ(app.view.listLines, lines);
  EXPECT_EQ(app.data.values, data.values);
  EXPECT_EQ(app.data.count, data.count);
}

std::string Lines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "1.5\n";
  return text;
}

const ListRefusal kListRefusals[] = {
    {"two_columns", "1\t2\n3\t4\n", "The value list takes one column"},
    {"word", "1\n2\nabc\n", "Row 3, column 1 (A): \"abc\" is not a number."},
    {"over_a_thousand", Lines(976), "After the paste the column would hold 1001 values; at most 1000 fit."},
    {"nothing", "\n\n", "The table holds no values."},
};

INSTANTIATE_TEST_SUITE_P(Cases, PasteIntoListRefuses, ::testing::ValuesIn(kListRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PasteSession, ChangeUpToExactlyAThousandFits) {
  app.SetEditMode(EditMode::Change);
  app.SelectListLine(25);
  ASSERT_TRUE(app.PasteIntoValueList(Lines(976)));
  EXPECT_EQ(app.col.count, 1000);
}

TEST_F(PasteSession, StatisticsModeTakesNoPaste) {
  app.ModeSwitchClicked(CalcMode::Statistics);
  EXPECT_FALSE(app.PasteIntoValueList("1\n"));
  EXPECT_FALSE(app.PasteIntoMatrix("1\n", 1));
  EXPECT_EQ(app.col.count, 25);
}

// ----- the matrix view -----

TEST_F(PasteSession, MatrixBlockReplacesColumnsFromTheFirstOneOn) {
  app.MatrixViewOpened();
  // The block starts at column 2. Its header names columns 2 and 3, and the empty cell after 39,95
  // leaves column 3 with one value.
  ASSERT_TRUE(app.PasteIntoMatrix("Délka\tHmotnost\n40,1\t7\n39,95\t\n", 2));
  app.MatrixViewClosed();
  EXPECT_TRUE(ui.errors.empty());
  EXPECT_EQ(app.data.columnCount, 3);
  EXPECT_EQ(app.data.count[2], 2);
  EXPECT_EQ(app.data.values[2][1], 40.1);
  EXPECT_EQ(app.data.values[2][2], 39.95);
  EXPECT_EQ(app.data.count[3], 1);
  EXPECT_EQ(app.data.values[3][1], 7);
  EXPECT_EQ(app.data.names[2], "Délka");
  EXPECT_EQ(app.data.names[3], "Hmotnost");
  EXPECT_EQ(app.data.LSL[2], 20);  // no limits rows: the column keeps its limits
  EXPECT_EQ(app.data.count[1], 25);
  EXPECT_EQ(app.col.count, 25);  // column 1 stays the active one
}

TEST_F(PasteSession, MatrixBlockMayAddColumns) {
  // A two-column block pasted at column 3 fills columns 3 and 4, which raises columnCount to 4.
  ASSERT_TRUE(app.PasteIntoMatrix("1\t2\n", 3));
  EXPECT_EQ(app.data.columnCount, 4);
  EXPECT_EQ(app.data.values[4][1], 2);
}

TEST_F(PasteSession, MatrixPasteKeepsAnEditNotYetStored) {
  // A typed value lives in the working copy until the column is stored.
  app.SetEditMode(EditMode::Change);
  app.SelectListLine(1);
  app.SetValueEditorText("999");
  app.StoreEditedValue();
  ASSERT_TRUE(app.PasteIntoMatrix("5\n6\n", 2));
  EXPECT_EQ(app.col.X[1], 999);
  EXPECT_EQ(app.data.values[1][1], 999);
}

TEST_F(PasteSession, MatrixBlockOverTheLoadedColumnReachesTheList) {
  // Pasting over column 1, the loaded column, replaces the working copy as well, so the list
  // shrinks from 25 lines to 2.
  ASSERT_TRUE(app.PasteIntoMatrix("7\n8\n", 1));
  EXPECT_EQ(app.col.count, 2);
  EXPECT_EQ(app.view.listLines.size(), 2u);
}

TEST_F(PasteSession, MatrixBlockBeyondColumnFiveIsRefused) {
  app.SwitchLanguage();
  const DataMatrix before = app.data;
  // A block of 2 columns starting at column 5 would need a column 6, so nothing is written.
  EXPECT_FALSE(app.PasteIntoMatrix("1\t2\n", 5));
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_NE(ui.errors.front().find("The pasted block of 2 columns from column 5 would go beyond column 5."),
            std::string::npos);
  EXPECT_EQ(app.data.values, before.values);
  EXPECT_EQ(app.data.columnCount, before.columnCount);
}

// ----- copy of the grid -----

TEST_F(PasteSession, GridTextHasOneLinePerRowWithTheShownCells) {
  const std::string text = app.GridText();
  const MainView& view = app.view;
  std::size_t lines = 0;
  // Counts the line ends, which must equal the number of grid rows.
  for (char c : text) lines += c == '\n';
  EXPECT_EQ(lines, view.grid.size());
  // The count row of the start computation: "Počet | n     | = |   25 |".
  EXPECT_NE(text.find("\tn\t=\t25\t\n"), std::string::npos) << text;
  // The user's upper limit, an input: the number as the grid shows it.
  EXPECT_NE(text.find("\tUSL\t=\t240.000000\t*\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace ketu
