// The multivariate Computations as the user sees them: rows, marks, the
// count rows, verdict rows, and moving between variables with `i`, `iy`, `k`.
#include <gtest/gtest.h>

#include <cmath>

#include "multi_session.h"
#include "multivariate/multivariate_estimators.h"
#include "stats/distributions.h"

namespace ketu {
namespace {

using multitest::BuiltInColumns;
using multitest::Column;
using multitest::Near;
using multitest::Session;

// Shorthand for a blank row, so the expected row lists below line up entry for entry with what the
// view shows.
constexpr int E = P::Empty;

// One menu item and what its view must show: the rows after the three count rows, the set of
// entries the user may type into, the graph kind, and the title suffix in Czech and in English.
struct ViewCase {
  const char* item;
  std::vector<int> rows;  // after the count rows
  std::set<int> inputs;
  GraphKind graph;
  const char* czech;
  const char* english;
};

class MultiViews : public ::testing::TestWithParam<ViewCase> {};

// Each case starts from a fresh session holding the built-in data, so the rows and the marked
// inputs depend only on the chosen item.
TEST_P(MultiViews, RowsMarksAndTitles) {
  const ViewCase& c = GetParam();
  Session s;
  s.Choose(c.item);
  // With equal counts the two slots after nA stay blank; the unequal-count test below shows nMin
  // and nMax taking them.
  std::vector<int> expected = {P::nA, E, E};  // the built-in counts agree
  expected.insert(expected.end(), c.rows.begin(), c.rows.end());
  EXPECT_EQ(s.Rows(), expected);
  EXPECT_EQ(s.Inputs(), c.inputs);
  EXPECT_EQ(s.app.graph, c.graph);
  EXPECT_EQ(s.app.title, std::string("Multivariate PCI:  ") + c.czech);
  // Switching the language changes only the suffix after the common "Multivariate PCI:  " prefix,
  // without choosing the item again.
  s.app.SwitchLanguage();
  EXPECT_EQ(s.app.title, std::string("Multivariate PCI:  ") + c.english);
}

// The item string doubles as the test name, so each item must consist of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(
    Menu, MultiViews,
    ::testing::Values(
        ViewCase{"TestStabilityProcesu2",
                 {P::i, P::kVars, P::alfa, E, P::t, P::TK, P::Verdict},
                 {P::i, P::kVars, P::alfa},
                 GraphKind::None,
                 "Test stability procesu",
                 "Test - Stability of process"},
        ViewCase{"TestMultiNormality",
                 {P::i, P::kVars, P::alfa, P::g1m, P::g2m, P::Umulti1, P::Umulti2, P::IllConditioned, P::Conclusion,
                  P::Verdict},
                 {P::i, P::kVars, P::alfa},
                 GraphKind::None,
                 "Test normality",
                 "Test of normality"},
        ViewCase{"TestCentrovaniProcesuMulti",
                 {P::i, E, P::kVars, P::LSL, P::T, P::USL, P::x, P::s, P::alfa, P::W2, P::F, P::IllConditioned,
                  P::Verdict},
                 {P::i, P::kVars, P::LSL, P::T, P::USL, P::alfa},
                 GraphKind::None,
                 "Test centrování procesu",
                 "Centralization"},
        // The verdict row stands in the first blank row after #100.
        ViewCase{"MultiMCpm",
                 {P::i, P::kVars, P::T, P::alfa, P::x, P::s, P::MCp, P::MCpmMin, P::MCpm, P::IllConditioned,
                  P::Verdict},
                 {P::i, P::kVars, P::T, P::alfa},
                 GraphKind::None,
                 "Indexy MCpm, MCp",
                 "Indexes MCpm, MCp"},
        ViewCase{"MultiOdlehleHodnoty",
                 {P::i, P::iy, P::kVars, P::LSL, P::T, P::USL, P::LPR, P::UPR, P::MCp, P::IllConditioned,
                  P::Conclusion, P::Verdict},
                 {P::i, P::iy, P::kVars, P::LSL, P::T, P::USL},
                 GraphKind::MultiOutliers,
                 "Odlehlé hodnoty",
                 "Outliers"},
        ViewCase{"VektoryCpmCpk",
                 {P::i, E, P::kVars, P::LSL, P::T, P::USL, P::x, P::s, P::Cpm, P::Cpk},
                 {P::i, P::kVars, P::LSL, P::T, P::USL},
                 GraphKind::None,
                 "Vektory Cpm, Cpk",
                 "Vectors Cpm, Cpk"}),
    [](const auto& info) { return std::string(info.param.item); });

// Builds columns of the given lengths from the built-in data, e.g. {20, 20, 19} gives three
// columns of 20, 20 and 19 values. A copy of column 0 is appended first, so up to four counts can
// be given. resize only shortens here; a count above the built-in length would pad the column with
// 0.0.
std::vector<Column> WithCounts(std::initializer_list<int> counts) {
  std::vector<Column> columns = BuiltInColumns();
  columns.push_back(columns[0]);
  columns.resize(counts.size());
  std::size_t j = 0;
  for (int count : counts) columns[j++].values.resize(static_cast<std::size_t>(count));
  return columns;
}

// With counts 20, 20, 19 the first two slots become nMin and nMax, nA shows the active column's
// 20, and every multivariate index and test is withheld.
TEST(MultiCounts, UnequalCountsShowTheRangeAndStopTheIndices) {
  Session s;
  s.Data(WithCounts({20, 20, 19}));
  s.Choose("MultiMCpm");
  const std::vector<int> rows = s.Rows();
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[1], P::nMin);
  EXPECT_EQ(rows[2], P::nMax);
  EXPECT_EQ(s.V(P::nA), 20);
  EXPECT_EQ(s.V(P::nMin), 19);
  // Only the leading "n[j]" of the symbol is checked; it names the column that holds the extreme
  // count.
  EXPECT_EQ(s.Symbol(P::nMin).substr(0, 4), "n[3]");
  EXPECT_EQ(s.V(P::nMax), 20);
  EXPECT_EQ(s.Symbol(P::nMax).substr(0, 4), "n[1]");
  // None of MCp, MCpmMin or MCpm is computed on unequal counts, and the ill-conditioning warning
  // stays unnamed because no covariance is inverted.
  for (int entry : {P::MCp, P::MCpmMin, P::MCpm}) EXPECT_EQ(s.V(entry), NO_VALUE) << entry;
  EXPECT_EQ(s.Symbol(P::Verdict), " -- ");
  EXPECT_EQ(s.Name(P::IllConditioned), "");

  // Every test stops as well.
  s.Choose("TestMultiNormality");
  EXPECT_EQ(s.V(P::g1m), NO_VALUE);
  EXPECT_EQ(s.Symbol(P::Conclusion), " --- ");
  s.Choose("TestStabilityProcesu2");
  EXPECT_EQ(s.V(P::TK), NO_VALUE);
  EXPECT_EQ(s.Symbol(P::Verdict), " -- ");

  // Columns 1 and 3 tie at 19. The later column, 3, is named for the minimum, and the single 20 in
  // column 2 is named for the maximum.
  s.Data(WithCounts({19, 20, 19}));
  s.Choose("MultiMCpm");
  EXPECT_EQ(s.Symbol(P::nMin).substr(0, 4), "n[3]");  // the later of the tied columns
  EXPECT_EQ(s.Symbol(P::nMax).substr(0, 4), "n[2]");
}

// The digit in the nA symbol follows i, so typing i = 3 moves the symbol to n[3] as well as the
// value.
TEST(MultiCounts, ActiveColumnDigitInItsCountSymbol) {
  Session s;
  s.Choose("MultiMCpm");
  EXPECT_EQ(s.Symbol(P::nA).substr(0, 4), "n[1]");
  s.Type(P::i, "3");
  EXPECT_EQ(s.Symbol(P::nA).substr(0, 4), "n[3]");
  EXPECT_EQ(s.V(P::i), 3);
}

// Typing i = 2 makes column 2 the active one, and the limits, mean and value list of that column
// are shown.
TEST(MultiVariables, TypingIMovesToAnotherVariable) {
  Session s;
  s.Choose("VektoryCpmCpk");
  s.Type(P::i, "2");
  EXPECT_EQ(s.app.data.activeColumn, 2);
  EXPECT_EQ(s.V(P::LSL), 20);
  EXPECT_EQ(s.V(P::T), 50);
  EXPECT_EQ(s.V(P::USL), 80);
  EXPECT_TRUE(Near(52.332, s.V(P::x), 1e-15));
  EXPECT_EQ(s.app.col.X[1], 34.2);  // the value list shows column 2
  // Univariate indices of variable 2 from its own s and tau.
  const double sd = std::sqrt(33.5006);
  const double tau = std::sqrt(33.5006 + (52.332 - 50.0) * (52.332 - 50.0));
  EXPECT_TRUE(Near((60.0 / 6.0) / tau, s.V(P::Cpm), 1e-12));
  EXPECT_TRUE(Near(((80.0 - 52.332) / 3.0) / sd, s.V(P::Cpk), 1e-12));

  // In the capability view only T, x and s follow the variable.
  s.Choose("MultiMCpm");
  // MCpm combines all variables, so moving i only changes which variable's T, x and s are
  // displayed. The value must stay the same bit for bit.
  const double mcpm = s.V(P::MCpm);
  s.Type(P::i, "3");
  EXPECT_EQ(s.V(P::T), 17);
  EXPECT_EQ(s.V(P::MCpm), mcpm);
}

// LSL, T and USL are stored per variable. Values typed while i = 2 must not leak into variable 1,
// which still shows 170 and 240. Variable 2 keeps 55 and 90 and its untouched LSL of 20.
TEST(MultiVariables, LimitsTypedForOneVariableStayWithIt) {
  Session s;
  s.Choose("VektoryCpmCpk");
  s.Type(P::i, "2");
  s.Type(P::T, "55");
  s.Type(P::USL, "90");
  s.Type(P::i, "1");
  EXPECT_EQ(s.V(P::T), 170);
  EXPECT_EQ(s.V(P::USL), 240);
  EXPECT_EQ(s.app.data.T[2], 55);
  s.Type(P::i, "2");
  EXPECT_EQ(s.V(P::T), 55);
  EXPECT_EQ(s.V(P::USL), 90);
  EXPECT_EQ(s.V(P::LSL), 20);
  // The multivariate indices use the new target of variable 2.
  s.Choose("MultiMCpm");
  // The stored target of variable 2 survives the change of view and is what the capability
  // computation reads.
  EXPECT_EQ(s.app.data.T[2], 55);
}

// iy must differ from i. Typing iy = i moves iy on to the next variable, and when i reaches k = 3
// while iy is 3, iy wraps round to 1. The results' a and b follow i and iy.
TEST(MultiVariables, SecondVariableIsNeverTheActiveOne) {
  Session s;
  s.Choose("MultiOdlehleHodnoty");
  EXPECT_EQ(s.V(P::iy), 2);
  s.Type(P::iy, "1");  // equal to i = 1: moves on to 2
  EXPECT_EQ(s.V(P::iy), 2);
  s.Type(P::iy, "3");
  EXPECT_EQ(s.V(P::iy), 3);
  s.Type(P::i, "3");  // i = k = 3 and iy = 3: wraps to 1
  EXPECT_EQ(s.V(P::iy), 1);
  EXPECT_EQ(s.app.multi.a, 3);
  EXPECT_EQ(s.app.multi.b, 1);
}

// Dropping k to 2 while i = 3 moves i to the last remaining column and shows its target of 50. The
// 18 typed for variable 3 stays in data.T[3] and shows again once k and i return to 3.
TEST(MultiVariables, FewerVariablesMoveTheActiveColumnAndKeepItsLimits) {
  Session s;
  s.Choose("VektoryCpmCpk");
  s.Type(P::i, "3");
  s.Type(P::T, "18");
  s.Type(P::kVars, "2");
  EXPECT_EQ(s.app.data.columnCount, 2);
  EXPECT_EQ(s.V(P::i), 2);
  EXPECT_EQ(s.V(P::T), 50);
  EXPECT_EQ(s.app.data.T[3], 18);  // stored when column 2 replaced it
  s.Type(P::kVars, "3");
  s.Type(P::i, "3");
  EXPECT_EQ(s.V(P::T), 18);
}

// With one variable MCpm reduces to the univariate form. MCp is checked only to 1e-3 against (240
// - 110) / (6 sqrt(338)), the column-1 tolerance width over six standard deviations.
TEST(MultiVariables, OneVariableReducesToTheUnivariateIndex) {
  Session s;
  s.Choose("MultiMCpm");
  s.Type(P::kVars, "1");
  EXPECT_EQ(s.V(P::kVars), 1);
  // exact: sqrt(n / sum (x_t - T)^2 / s^2) for column 1.
  EXPECT_TRUE(Near(0.94771924571968202, s.V(P::MCpm), 1e-13));
  EXPECT_TRUE(Near(130.0 / (6.0 * std::sqrt(338.0)), s.V(P::MCp), 1e-3));
  s.Choose("MultiOdlehleHodnoty");
  EXPECT_EQ(s.V(P::iy), 1);  // no other variable to pair with
}

// Choosing the menu item sets alfa from the number of variables: 0.0081 for three, 0.0054 for two.
// A typed alfa survives recomputation and a change of k, and is reset only when the item is chosen
// again.
TEST(MultiCentring, MenuSetsTheLevelForTheNumberOfVariables) {
  Session s;
  s.Choose("TestCentrovaniProcesuMulti");
  EXPECT_TRUE(Near(0.0081, s.V(P::alfa), 1e-15));
  // Critical value F(k, n - k) · k(n - 1) / (n - k) with k = 3 and n = 25: the F point with 3 and
  // 22 degrees of freedom times 72 / 22.
  EXPECT_TRUE(Near(FisherQuantile(3, 22, 0.0081) * (3 * 24) / 22, s.V(P::F), 1e-15));
  EXPECT_EQ(s.Symbol(P::Verdict), s.app.YesWord());
  s.Type(P::alfa, "0.05");
  EXPECT_EQ(s.V(P::alfa), 0.05);  // stays on refresh
  s.Type(P::kVars, "2");
  EXPECT_EQ(s.V(P::alfa), 0.05);
  s.Choose("TestCentrovaniProcesuMulti");
  EXPECT_TRUE(Near(0.0054, s.V(P::alfa), 1e-15));
}

// The verdict is " Ano " / " Yes " when MCpm exceeds MCpmMin, and " Ne  " / " No  " otherwise. The
// words are padded to the same width.
TEST(MultiCapability, VerdictComparesMCpmWithItsCriticalValue) {
  Session s;
  s.Choose("MultiMCpm");
  ASSERT_GT(s.V(P::MCpm), s.V(P::MCpmMin));  // 0.976 > 0.883
  EXPECT_EQ(s.Name(P::Verdict), "Způsobilost procesu:  ");
  EXPECT_EQ(s.Symbol(P::Verdict), " Ano ");
  // A target far off moves MCpm below the critical value.
  s.Type(P::T, "200");
  EXPECT_LT(s.V(P::MCpm), s.V(P::MCpmMin));
  EXPECT_EQ(s.Symbol(P::Verdict), " Ne  ");
  s.app.SwitchLanguage();
  EXPECT_EQ(s.Name(P::Verdict), "Process capability:   ");
  EXPECT_EQ(s.Symbol(P::Verdict), " No  ");
}

// Only MCpmMin = sqrt(75 / chi-square point) depends on alfa. MCpm and MCp must keep the same bits
// after the level changes.
TEST(MultiCapability, LevelChangesOnlyTheCriticalValue) {
  Session s;
  s.Choose("MultiMCpm");
  const double mcpm = s.V(P::MCpm);
  const double mcp = s.V(P::MCp);
  s.Type(P::alfa, "0.01");
  EXPECT_TRUE(Near(std::sqrt(75.0 / ChiSquareQuantile(75, 0.01)), s.V(P::MCpmMin), 1e-15));
  EXPECT_EQ(s.V(P::MCpm), mcpm);
  EXPECT_EQ(s.V(P::MCp), mcp);
}

// Two nearly collinear columns: S is invertible, but badly conditioned.
std::vector<Column> NearlyCollinear() {
  std::vector<Column> columns = BuiltInColumns();
  columns.resize(2);
  columns[1] = columns[0];
  columns[1].values[0] += 0.01;
  return columns;
}

// When the matrix is badly conditioned, the warning row shows only a name and no value. MCpm is
// still computed, and the condition number exceeds 1000.
TEST(MultiWarning, IllConditionedCovarianceIsNamedAndSingularIsNot) {
  Session s;
  s.Data(NearlyCollinear());
  s.Choose("MultiMCpm");
  EXPECT_EQ(s.Name(P::IllConditioned), "Špatná podmíněnost         !!!");
  EXPECT_EQ(s.V(P::IllConditioned), NO_VALUE);
  EXPECT_NE(s.V(P::MCpm), NO_VALUE);  // still computed
  EXPECT_GT(s.app.multi.conditionNumber, 1000.0);

  // Identical columns: the inversion fails, and no warning is left from the
  // run before, in any of the views that show the row.
  std::vector<Column> identical = BuiltInColumns();
  identical[1] = identical[0];
  // Each view first gets nearly collinear data so that a warning is set. The singular run after it
  // must then clear that warning, not merely fail to set one.
  for (const char* item : {"MultiMCpm", "TestMultiNormality", "TestCentrovaniProcesuMulti", "MultiOdlehleHodnoty"}) {
    s.Data(NearlyCollinear());
    s.Choose(item);
    EXPECT_EQ(s.Name(P::IllConditioned), "Špatná podmíněnost         !!!") << item;
    s.Data(identical);
    s.Choose(item);
    EXPECT_EQ(s.Name(P::IllConditioned), "") << item;
    EXPECT_EQ(s.V(P::IllConditioned), NO_VALUE) << item;
  }
  // The loop ends in the outliers view, where a failed inversion leaves MCp empty and the
  // conclusion as " --- ".
  EXPECT_EQ(s.V(P::MCp), NO_VALUE);
  EXPECT_EQ(s.Symbol(P::Conclusion), " --- ");

  // Well-conditioned built-in data must not show the warning either.
  s.Data(BuiltInColumns());
  s.Choose("MultiMCpm");
  EXPECT_EQ(s.Name(P::IllConditioned), "");
}

// The outliers view compares each variable's prediction rectangle [LPR, UPR] with its tolerances.
// Conclusion reports the active variable; Verdict needs every variable inside.
TEST(MultiOutliers, RectangleAgainstTheTolerances) {
  Session s;
  s.Choose("MultiOdlehleHodnoty");
  // UPR_1 = 240.36 just above USL_1 = 240.
  EXPECT_GT(s.V(P::UPR), 240.0);
  EXPECT_EQ(s.Name(P::Conclusion), "Složka v toleranci:   ");
  EXPECT_EQ(s.Symbol(P::Conclusion), " Ne  ");
  EXPECT_EQ(s.Symbol(P::Verdict), " Ne  ");
  // Raising USL_1 to 250 puts variable 1 inside, but variable 3 still sticks out, so the Verdict
  // stays " Ne  ".
  s.Type(P::USL, "250");
  EXPECT_EQ(s.Symbol(P::Conclusion), " Ano ");
  // Variable 2 (USL 80, UPR about 72) and 3 (USL 24, UPR about 24.13)
  EXPECT_EQ(s.Symbol(P::Verdict), " Ne  ");
  s.Type(P::i, "3");
  s.Type(P::USL, "25");
  EXPECT_EQ(s.Symbol(P::Conclusion), " Ano ");
  EXPECT_EQ(s.Symbol(P::Verdict), " Ano ");
  s.app.SwitchLanguage();
  EXPECT_EQ(s.Name(P::Verdict), "Vector in tolerance:  ");
  EXPECT_EQ(s.Symbol(P::Verdict), " Yes ");
}

// The graph reads app.multi, so the latest run must fill it with the pair (a, b) = (i, iy), the
// sizes, the means and the rectangle bounds shown in the rows.
TEST(MultiOutliers, GraphResultsBelongToTheLatestRun) {
  Session s;
  s.Choose("MultiOdlehleHodnoty");
  const MultivariateResults& m = s.app.multi;
  EXPECT_TRUE(m.valid);
  EXPECT_TRUE(m.regionAvailable);
  EXPECT_EQ(m.p, 3);
  EXPECT_EQ(m.n, 25);
  EXPECT_EQ(m.a, 1);
  EXPECT_EQ(m.b, 2);
  EXPECT_TRUE(m.countsEqual);
  EXPECT_TRUE(Near(177.2, m.mean[1], 1e-15));
  EXPECT_EQ(m.rectangleHigh[1], s.V(P::UPR));
  EXPECT_EQ(m.rectangleLow[1], s.V(P::LPR));
  EXPECT_EQ(RegionQuantile(3), m.regionK);
  // UPR_1 = mean + sqrt(regionK · s^2), with mean 177.2 and s^2 = 338 for column 1.
  EXPECT_TRUE(Near(177.2 + std::sqrt(m.regionK * 338.0), m.rectangleHigh[1], 1e-13));

  // A run on unequal counts must mark the stored results invalid, so the graph cannot draw the
  // previous rectangle.
  s.Data(WithCounts({20, 20, 19}));
  s.Choose("MultiOdlehleHodnoty");
  EXPECT_FALSE(s.app.multi.valid);
  EXPECT_FALSE(s.app.multi.regionAvailable);
  EXPECT_FALSE(s.app.multi.countsEqual);
}

// A count typed elsewhere (5000) reaches col.n on the mode switch, yet MCpm is unchanged, because
// the multivariate computation takes its count from the data itself.
TEST(MultiStatisticsMode, TypedCountNeverReadsBeyondTheData) {
  Session s;
  s.Choose("MultiMCpm");
  const double mcpm = s.V(P::MCpm);
  s.app.col.typedN = 5000;  // as typed in another view
  s.app.ModeSwitchClicked(CalcMode::Statistics);
  EXPECT_EQ(s.app.col.n, 5000);
  EXPECT_EQ(s.V(P::MCpm), mcpm);
}

}  // namespace
}  // namespace ketu
