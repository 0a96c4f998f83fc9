// The application model: start state, registry modes, the menu protocol,
// the language switch and the result view.
#include <gtest/gtest.h>

#include "core/app.h"
#include "core/computations.h"
#include "support/recording_ui.h"

namespace ketu {
namespace {

using testing::RecordingUi;

// Builds a 16-row view whose first row is entry and whose other rows are P::Empty. The tests then
// place further entries at chosen rows.
constexpr std::array<int, 16> Row(int entry) {
  std::array<int, 16> rows{};
  rows.fill(P::Empty);
  rows[0] = entry;
  return rows;
}

// ui is declared before app so that it is constructed first and is still alive when App is built
// from it. Tests read what the app sent to the interface from ui, as helpTopic below shows.
struct AppTest : ::testing::Test {
  RecordingUi ui;
  App app{ui, 1};
};

TEST_F(AppTest, StartsWithTheBuiltInDataAndTheSymmetricComputation) {
  EXPECT_EQ(app.data.columnCount, 3);
  EXPECT_EQ(app.col.count, 25);
  EXPECT_EQ(app.col.n, 25);
  EXPECT_EQ(app.col.typedN, 25);
  EXPECT_EQ(app.view.listLines.size(), 25u);
  EXPECT_EQ(app.view.listSelection, 25);
  EXPECT_EQ(app.view.edit3, "      181.000");  // leading blanks doubled
  EXPECT_EQ(app.title, "Univariate PCI, N-rozdělení: Symetrická tolerance");
  EXPECT_EQ(app.helpTopic, "pci_1");
  // Derived from column 1's tolerances (T 170, LSL 110, USL 240).
  EXPECT_EQ(app.V(P::d1), 60);
  EXPECT_EQ(app.V(P::d2), 70);
  EXPECT_EQ(app.V(P::d), 70);
  EXPECT_EQ(app.V(P::X), 205);
  EXPECT_EQ(app.V(P::Xmin), 110);
  EXPECT_EQ(app.V(P::Xmax), 240);
  // The symmetric view mirrors LSL around T.
  EXPECT_EQ(app.V(P::LSL), 100);
  EXPECT_EQ(app.view.label8, "3");
  EXPECT_EQ(app.view.label9, "1");
  EXPECT_TRUE(app.view.graphEnabled);
  // 49 characters is past the 44 at which TitleIsBoldUpTo44Characters stops bolding.
  EXPECT_FALSE(app.view.titleBold);  // 49 characters
}

TEST_F(AppTest, RegistryNamesFollowTheLanguage) {
  EXPECT_EQ(app.reg[P::n].name, "Počet");
  EXPECT_EQ(app.reg[P::Verdict].symbol, " --- ");
  EXPECT_EQ(app.reg[P::LpPrime].symbol, "L`p  ");
  app.SwitchLanguage();
  EXPECT_EQ(app.reg[P::n].name, "Number of observationes");
  EXPECT_EQ(app.reg[P::Sk].name, "Skewness");  // "#": the Czech name serves
  EXPECT_EQ(app.reg[P::xMinus3s].name, "");    // an empty English name stays empty
  EXPECT_EQ(app.reg[P::MCpmMin].name, "MCpm(min)");
  EXPECT_EQ(app.YesWord(), " Yes ");
  EXPECT_EQ(app.NoWord(), " No  ");
  EXPECT_FALSE(app.view.hintsVisible);
  EXPECT_EQ(app.title, "Univariate PCI, N-distribution: Symmetric tolerance");
}

// beta is never set here but is still expected to be back at 0.05. Verdict is cleared to NO_VALUE,
// while T and p, which were typed in, survive the switch.
TEST_F(AppTest, LanguageSwitchResetsTheLevelsButKeepsInputs) {
  app.current = [](App&) {};  // keep the values as they are
  app.V(P::alfa) = 0.01;
  app.V(P::kDegree) = 3;
  app.V(P::T) = 171;
  app.V(P::p) = 0.95;
  app.SwitchLanguage();
  EXPECT_EQ(app.V(P::alfa), 0.05);
  EXPECT_EQ(app.V(P::beta), 0.05);
  EXPECT_EQ(app.V(P::kDegree), 1);
  EXPECT_EQ(app.V(P::T), 171);
  EXPECT_EQ(app.V(P::p), 0.95);
  EXPECT_EQ(app.V(P::Verdict), NO_VALUE);
}

// Switching back to Czech does not bring back the leading blanks of TolNeSym's first caption,
// while TolUSL_T keeps its blanks.
TEST_F(AppTest, LanguageSwitchRelabelsCaptions) {
  EXPECT_EQ(app.captions["TolNeSym"], "                  &nesymetrická");
  app.SwitchLanguage();
  EXPECT_EQ(app.captions["TolNeSym"], "Tolerance: &unsymmetric");
  EXPECT_EQ(app.captions["Jazyk1"], "English --> Česky");
  EXPECT_EQ(app.captions["TForm3"], "Ketu: Number of decimal digits");
  app.SwitchLanguage();
  EXPECT_EQ(app.captions["TolNeSym"], "Tolerance: &nesymetrická");
  EXPECT_EQ(app.captions["TForm3.Label1"], "- parametrů");
  EXPECT_EQ(app.captions["TolUSL_T"], "                  &USL=T");
}

// rowCount runs up to the last entry that is not Empty, and gaps count. An entry at index 12 gives
// 13 rows; one at index 5 gives 6.
TEST_F(AppTest, ResultViewCountsRowsUpToTheLastRealEntry) {
  std::array<int, 16> rows = Row(P::n);
  rows[12] = P::Ku;
  app.SetResultView(rows);
  EXPECT_EQ(app.resultView.rowCount, 13);
  rows = Row(P::n);
  rows[5] = P::x;
  app.SetResultView(rows);
  EXPECT_EQ(app.resultView.rowCount, 6);
}

// The grid gets one line for each counted row, so 13 here. Only entries passed to MarkInputs get
// "*". Empty rows show no name and no value.
TEST_F(AppTest, GridShowsTheViewWithHeightAndMarks) {
  app.current = [](App& a) {
    std::array<int, 16> rows = Row(P::T);
    rows[12] = P::USL;
    a.SetResultView(rows);
    a.MarkInputs({P::USL});
  };
  app.RefreshMainWindow();
  ASSERT_EQ(app.view.grid.size(), 13u);
  EXPECT_EQ(app.view.gridHeight, 213);
  EXPECT_EQ(app.view.grid[0].name, "Cílová hodnota");
  EXPECT_EQ(app.view.grid[0].equals, "=");
  EXPECT_EQ(app.view.grid[0].input, "");
  EXPECT_EQ(app.view.grid[12].input, "*");
  EXPECT_EQ(app.view.grid[1].name, "");
  EXPECT_EQ(app.view.grid[1].value, "");  // EmptyParameter holds NO_VALUE
}

// Titles of up to 44 characters are bold. Longer titles are not, and are cut to 56 characters,
// shown after five blanks.
TEST_F(AppTest, TitleIsBoldUpTo44Characters) {
  app.current = [](App& a) {
    a.SetTitle(std::string(44, 'x'));
    a.SetResultView(Row(P::n));
  };
  app.RefreshMainWindow();
  EXPECT_TRUE(app.view.titleBold);
  app.current = [](App& a) {
    a.SetTitle(std::string(45, 'x'));
    a.SetResultView(Row(P::n));
  };
  app.RefreshMainWindow();
  EXPECT_FALSE(app.view.titleBold);
  app.current = [](App& a) {
    a.SetTitle(std::string(70, 'x'));
    a.SetResultView(Row(P::n));
  };
  app.RefreshMainWindow();
  EXPECT_EQ(app.title.size(), 56u);
  EXPECT_EQ(app.view.titleText, "     " + std::string(56, 'x'));
}

// HasMenuItem knows only the items in the app's menu table, and Open is not one of them.
TEST_F(AppTest, UnknownMenuItemIsRefused) {
  EXPECT_FALSE(app.MenuCommand("NoSuchItem"));
  EXPECT_FALSE(app.HasMenuItem("Open"));
  EXPECT_TRUE(app.HasMenuItem("TolLSL_T_0"));
  EXPECT_TRUE(app.HasMenuItem("Jazyk1"));
}

TEST_F(AppTest, HelpTopicsFollowTheMenuTable) {
  const struct {
    const char* item;
    const char* topic;
  } cases[] = {
      {"TolSym", "pci_1"},          {"TestMiNeT", "test"},           {"TestCpmH", "test"},
      {"ZtrFunS_tol", "test"},      {"CppCpt", "test"},              {"TestNezavislostiDat", "test"},
      {"TestStabilityProcesu", "test_stability"},                    {"MultiMCpm", "multi_cp_cpm"},
      {"TestCpmMiJeT1", "test"},    {"TestNormalitySouboruAD", "test_normality"},
  };
  // Help sends the topic of the last menu command to the interface, and ui.helpTopic records it.
  for (const auto& c : cases) {
    app.MenuCommand(c.item);
    app.Help();
    EXPECT_EQ(ui.helpTopic, c.topic) << c.item;
  }
}

// DOUBLE_EQ allows for rounding, because the level is derived rather than typed.
TEST_F(AppTest, CentringTestSetsItsLevelFromTheNumberOfVariables) {
  app.MenuCommand("TestCentrovaniProcesuMulti");
  EXPECT_DOUBLE_EQ(app.V(P::alfa), 0.0081);
}

// n = 12 is typed in Statistics mode. The forced command switches to Sample, where n goes back to
// the 25 values and the mode switch is locked. A second forced command must still remember
// Statistics, so that TolSym later brings back Statistics with n = 12.
TEST_F(AppTest, ForcedCommandsRestoreTheUsersStatisticsMode) {
  app.ModeSwitchClicked(CalcMode::Statistics);
  app.current = [](App& a) {
    a.SetResultView(Row(P::n));
    a.MarkInputs({P::n});
  };
  app.RefreshMainWindow();
  app.SetParameterEditorText("12");
  app.ConfirmParameterEdit();
  EXPECT_EQ(app.col.n, 12);
  EXPECT_FALSE(app.view.dataEditingEnabled);

  app.MenuCommand("CiselneCharakteristiky");
  EXPECT_TRUE(app.Sample());
  EXPECT_EQ(app.col.n, 25);
  EXPECT_FALSE(app.view.modeSwitchEnabled);
  EXPECT_TRUE(app.view.dataEditingEnabled);
  // A second forced command must not take the forced mode for the user's.
  app.MenuCommand("TestStabilityProcesu");

  app.MenuCommand("TolSym");
  EXPECT_FALSE(app.Sample());
  EXPECT_EQ(app.col.n, 12);
  EXPECT_TRUE(app.view.modeSwitchEnabled);
  EXPECT_FALSE(app.view.modeShownSample);
  EXPECT_FALSE(app.view.graphEnabled);  // no graph in Statistics mode
}

// Ordinary commands leave whichever mode the user clicked.
TEST_F(AppTest, MenuCommandsKeepTheModeTheUserClicked) {
  app.ModeSwitchClicked(CalcMode::Statistics);
  app.MenuCommand("TolNeSym");
  EXPECT_FALSE(app.Sample());
  app.MenuCommand("ZtrFunN_tolS");
  EXPECT_FALSE(app.Sample());
  app.ModeSwitchClicked(CalcMode::Sample);
  app.MenuCommand("TolSym");
  EXPECT_TRUE(app.Sample());
}

// Entering Statistics loads typedN, which starts at 25, into n. Leaving stores n, here 7, back
// into typedN and restores the sample's count.
TEST_F(AppTest, ModeSwitchExchangesTheCount) {
  app.ModeSwitchClicked(CalcMode::Statistics);
  EXPECT_EQ(app.col.n, 25);  // TypedN starts as the count
  EXPECT_FALSE(app.view.dataEditingEnabled);
  app.col.n = 7;
  app.ModeSwitchClicked(CalcMode::Sample);
  EXPECT_EQ(app.col.typedN, 7);
  EXPECT_EQ(app.col.n, 25);
  EXPECT_TRUE(app.view.dataEditingEnabled);
}

// The user's limits survive the tolerance computations, whatever re-runs
// happen while one of them is current.
TEST_F(AppTest, MenuCommandRestoresTheUsersTolerances) {
  app.MenuCommand("TolNeSym");  // shows the user's own limits
  EXPECT_EQ(app.V(P::LSL), 110);
  app.MenuCommand("TolSym");
  EXPECT_EQ(app.V(P::LSL), 100);  // mirrored for display
  app.Activate();                 // a message box or the graph window closed
  app.SwitchLanguage();
  app.RefreshMainWindow();
  app.MenuCommand("TolNeSym");
  EXPECT_EQ(app.V(P::LSL), 110);
  EXPECT_EQ(app.V(P::USL), 240);
  EXPECT_EQ(app.V(P::T), 170);
}

// Row 5 is USL. Typing 250 mirrors LSL to 170 - (250 - 170) = 90, yet TolNeSym then shows USL 250
// with the user's LSL of 110.
TEST_F(AppTest, TolerancesTypedDuringASymmetricRunAreKept) {
  app.MenuCommand("TolSym");
  app.SelectGridRow(5);  // USL
  ASSERT_EQ(app.view.grid[5].entry, P::USL);
  app.SetParameterEditorText("250");
  app.ConfirmParameterEdit();
  EXPECT_EQ(app.V(P::LSL), 90);
  app.MenuCommand("TolNeSym");
  EXPECT_EQ(app.V(P::USL), 250);
  EXPECT_EQ(app.V(P::LSL), 110);
}

// Scrolling picks column 2 but loads nothing; its values arrive only after the view closes and the
// app is activated. data.LSL is indexed by column number, so LSL[1] is column 1.
TEST_F(AppTest, MatrixViewLoadsTheChosenColumnOnClose) {
  app.MatrixViewOpened();
  app.MatrixViewScrolled(2);
  EXPECT_EQ(app.col.count, 25);
  EXPECT_EQ(app.V(P::USL), 240);  // nothing loaded before closing
  app.MatrixViewClosed();
  app.Activate();
  EXPECT_EQ(app.data.activeColumn, 2);
  EXPECT_EQ(app.V(P::T), 50);
  EXPECT_EQ(app.col.X[1], 34.2);
  EXPECT_EQ(app.view.label9, "2");
  EXPECT_EQ(app.view.edit3, "        55.600");
  // The mirrored LSL of the symmetric view never reached column 1.
  EXPECT_EQ(app.data.LSL[1], 110);
  app.MenuCommand("TolNeSym");
  EXPECT_EQ(app.V(P::LSL), 20);  // column 2's own limit, not column 1's
}

}  // namespace
}  // namespace ketu

namespace ketu {
namespace {

// The Shapiro-Wilk view is run twice, the second time through RefreshMainWindow, and then another
// test. TK, W2 and t must keep their own symbols afterwards. Only the start of each is compared,
// since symbols are padded, as "n    " is.
TEST(AppSymbols, ShapiroWilkSymbolsStayInItsView) {
  testing::RecordingUi ui;
  App app(ui, 1);
  app.MenuCommand("TestNormalitySouboruSW");
  app.RefreshMainWindow();  // an edit re-runs the view
  app.MenuCommand("TestStabilityProcesu2");
  EXPECT_EQ(app.reg[P::TK].symbol.substr(0, 2), "TK");
  EXPECT_EQ(app.reg[P::W2].symbol.substr(0, 2), "W2");
  EXPECT_EQ(app.reg[P::t].symbol.substr(0, 1), "t");
}

}  // namespace
}  // namespace ketu
