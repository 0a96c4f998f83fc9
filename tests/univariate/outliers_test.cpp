// Outlier test by the maximum normed residual.
#include "univariate/outliers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "univariate_session.h"

namespace ketu::testing {
namespace {

using namespace P;

TEST(UniTestsOutliersLevel, SnapsToTheTableColumns) {
  struct Case {
    double alfa, snapped;
  };
  for (const Case& c : {Case{0.1, 0.1}, Case{0.0900001, 0.1}, Case{0.09, 0.075}, Case{0.08, 0.075},
                        Case{0.0600001, 0.075}, Case{0.06, 0.05}, Case{0.05, 0.05}, Case{0.0400001, 0.05},
                        Case{0.04, 0.025}, Case{0.002, 0.025}, Case{1.0, 0.1}, Case{0.0, 0.0}, Case{1.5, 1.5}}) {
    EXPECT_EQ(SnapToGrubbsLevel(c.alfa), c.snapped) << c.alfa;
  }
}

// Values 1..9, 30: x = 7.5, s = 8.3166500, U[1] = 0.7815647, U[n] = 2.7054163
// (computed in Python); t from the table row n = 10.
struct OutlierCase {
  const char* name;
  // The text typed into the editor for alfa.
  const char* typedAlfa;
  // The alfa shown after snapping, and the table's critical value for n = 10 at that level.
  double shownAlfa, t;
  bool maxIsOutlier;
};

class UniTestsOutliers : public ::testing::TestWithParam<OutlierCase> {};

// U1 = (7.5 - 1) / 8.3166 = 0.78 and Un = (30 - 7.5) / 8.3166 = 2.71; every table t from 2.03 to
// 2.29 lies between them, so only X[n] is flagged at each level.
TEST_P(UniTestsOutliers, TenValuesWithOneFarOut) {
  const OutlierCase& c = GetParam();
  Session t;
  t.Data({1, 2, 3, 4, 5, 6, 7, 8, 9, 30});
  t.Choose("TestOdlehlychHodnot");
  t.Type(alfa, c.typedAlfa);
  EXPECT_EQ(t.V(alfa), c.shownAlfa);
  EXPECT_EQ(t.V(P::t), c.t);
  EXPECT_EQ(t.V(X1), 1);
  EXPECT_EQ(t.V(Xn), 30);
  EXPECT_TRUE(Near(0.7815646956547972, t.V(U1), 1e-14));
  EXPECT_TRUE(Near(2.7054162541896827, t.V(Un), 1e-14));
  EXPECT_EQ(t.app.reg[X1Outlier].symbol, " Ne  ");
  EXPECT_EQ(t.app.reg[XnOutlier].symbol, c.maxIsOutlier ? " Ano " : " Ne  ");
}

INSTANTIATE_TEST_SUITE_P(Levels, UniTestsOutliers,
                         ::testing::Values(OutlierCase{"Five", "0.05", 0.05, 2.18, true},
                                           // 0.01: the editor's lower clamp keeps it, the table snaps it
                                           OutlierCase{"One", "0.01", 0.025, 2.29, true},
                                           OutlierCase{"Eight", "0.08", 0.075, 2.10, true},
                                           OutlierCase{"Ten", "0.1", 0.1, 2.03, true}),
                         test::CaseName());

// n = 25 is beyond the table, so alfa 0.08 is kept as typed and t comes from the normal quantile;
// U1 = (14.4 - 1) / 11.754.
TEST(UniTestsOutliersLarge, NormalApproximationAndNoSnapping) {
  // 1..24 and 60: x = 14.4, s = 11.754432, U[n] = 3.8793879;
  // t = NormalQuantile(0.92^(1/25)) = 2.7134124 (exact quantile, Python).
  Session t;
  t.Data({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 60});
  t.Choose("TestOdlehlychHodnot");
  t.Type(alfa, "0.08");
  EXPECT_EQ(t.V(alfa), 0.08);
  EXPECT_TRUE(Near(2.7134124092608736, t.V(P::t), 1e-9));
  EXPECT_TRUE(Near(3.879387861627256, t.V(Un), 1e-14));
  EXPECT_TRUE(Near(1.1399955558290622, t.V(U1), 1e-14));
  EXPECT_EQ(t.app.reg[XnOutlier].symbol, " Ano ");
  EXPECT_EQ(t.app.reg[X1Outlier].symbol, " Ne  ");
}

TEST(UniTestsOutliersStatistics, TypedExtremesStayAroundTheMean) {
  Session t;
  t.Choose("TestOdlehlychHodnot");
  // Statistics values matching the 1..9, 30 sample, so the typed extremes reproduce Un = 2.705.
  t.Typed(10, 7.5, 8.31665);
  t.Rerun();
  ASSERT_FALSE(t.app.Sample());
  t.Type(X1, "1");
  t.Type(Xn, "30");
  EXPECT_TRUE(Near(2.7054162, t.V(Un), 1e-6));
  EXPECT_EQ(t.app.reg[XnOutlier].symbol, " Ano ");
  // A typed minimum above the mean is shown as the mean; so is a stored one
  // (the editor only checks against the mean in force when typing).
  t.Type(x, "40");
  EXPECT_EQ(t.V(X1), 1);
  EXPECT_EQ(t.V(Xn), 40);
  t.app.V(X1) = 50;
  t.Type(x, "45");
  EXPECT_EQ(t.V(X1), 45);
  // A minimum equal to the mean has zero residual, so it cannot be flagged.
  EXPECT_EQ(t.V(U1), 0);
  EXPECT_EQ(t.app.reg[X1Outlier].symbol, " Ne  ");
}

TEST(UniTestsOutliersFailures, NoVerdictWithoutEnoughData) {
  Session t;
  t.Data({4, 6});  // n = 2: U shown, no critical value
  t.Choose("TestOdlehlychHodnot");
  // For 4 and 6, s = sqrt(2), so U1 = (5 - 4) / sqrt(2).
  EXPECT_TRUE(Near(1.0 / std::sqrt(2.0), t.V(U1), 1e-15));
  EXPECT_EQ(t.V(P::t), NO_VALUE);
  EXPECT_EQ(t.app.reg[X1Outlier].symbol, " --  ");
  EXPECT_EQ(t.app.reg[XnOutlier].symbol, " --  ");

  t.Data({5, 5, 5});  // s = 0
  t.Choose("TestOdlehlychHodnot");
  // With s = 0 no residual can be normed, so neither U is formed and there is no critical value.
  for (int entry : {U1, Un, P::t}) EXPECT_EQ(t.V(entry), NO_VALUE) << entry;
  EXPECT_EQ(t.app.reg[X1Outlier].symbol, " --  ");

  t.Data({});
  t.Choose("TestOdlehlychHodnot");
  // With no data there are no extremes to show.
  EXPECT_EQ(t.V(X1), NO_VALUE);
  EXPECT_EQ(t.V(Xn), NO_VALUE);
}

TEST(UniTestsOutliersView, RowsInputsTitlesAndTexts) {
  // The same row order is expected in both calculation modes.
  const std::vector<int> rows{n, x, s, alfa, X1, Xn, P::t, U1, Un, Empty, Conclusion, X1Outlier, XnOutlier};
  Session t;
  t.Choose("TestOdlehlychHodnot");
  EXPECT_EQ(t.Rows(), rows);
  EXPECT_EQ(t.Inputs(), std::set<int>{alfa});
  EXPECT_EQ(t.app.graph, GraphKind::Outliers);
  EXPECT_EQ(t.Titles(), (std::pair<std::string, std::string>("Univariate PCI: Test odlehlých hodnot",
                                                             "Univariate PCI: Test of outliers")));
  EXPECT_EQ(t.app.reg[X1Outlier].name, "  -  X[1] je odlehlá:");
  // Text rows show no value.
  for (int entry : {Conclusion, X1Outlier, XnOutlier}) EXPECT_EQ(t.V(entry), NO_VALUE) << entry;
  t.app.SwitchLanguage();
  EXPECT_EQ(t.app.reg[Conclusion].name, "Conclusion:");
  EXPECT_EQ(t.app.reg[XnOutlier].name, "  -  X[n] is outlier:");
  EXPECT_EQ(t.app.reg[XnOutlier].symbol, " No  ");

  t.app.ModeSwitchClicked(CalcMode::Statistics);
  EXPECT_EQ(t.Rows(), rows);
  // Statistics mode adds n, x, s and both extremes to the editable entries.
  EXPECT_EQ(t.Inputs(), (std::set<int>{alfa, n, x, s, X1, Xn}));
}

}  // namespace
}  // namespace ketu::testing
