// The process stability test (von Neumann's ratio).
#include "univariate/stability.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "univariate_session.h"

namespace ketu::testing {
namespace {

using namespace P;

// Expected TK in closed form from MSSD and s^2 of the series:
// TK = (1 - MSSD / (2 s^2)) / sqrt((n - 2) / ((n - 1)(n + 1))).
struct StabilityCase {
  // Label used by test::CaseName to name each instantiated case.
  const char* name;
  std::vector<double> values;
  // Expected MSSD, the variance handed to TestStability, and the expected TK.
  double mssd, s2, tk;
  bool stable;
};

class UnivariateStability : public ::testing::TestWithParam<StabilityCase> {};

TEST_P(UnivariateStability, Series) {
  const StabilityCase& c = GetParam();
  // The variance comes from the case rather than being computed from the values, so TK depends on
  // the supplied s2.
  const StabilityTest r = TestStability(c.values, c.s2);
  EXPECT_TRUE(Near(c.mssd, r.MSSD, 1e-15));
  EXPECT_TRUE(Near(c.tk, r.TK, 1e-14));
  EXPECT_EQ(c.stable, r.stable);
}

// Rising5: unit steps give MSSD 4/4 = 1; s^2 = 10/4 = 2.5. Alternating: steps of 2 give MSSD 4;
// s^2 = 6/5 = 1.2. A negative TK of -1.97 still counts as stable, while the trend's 3.33 does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnivariateStability,
    ::testing::Values(
        // 0.8 / sqrt(3/24) = 2.2627
        StabilityCase{"Rising5", {1, 2, 3, 4, 5}, 1, 2.5, 0.8 * std::sqrt(8.0), true},
        // s^2 = 55/6; (1 - 6/110) / sqrt(8/99) = 3.3259
        StabilityCase{"Trend10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1, 55.0 / 6.0,
                      (104.0 / 110.0) / std::sqrt(8.0 / 99.0), false},
        // (1 - 4/2.4) / sqrt(4/35) = -1.9720
        StabilityCase{"Alternating", {1, 3, 1, 3, 1, 3}, 4, 1.2, (-2.0 / 3.0) / std::sqrt(4.0 / 35.0), true}),
    test::CaseName());

TEST(UnivariateStabilityView, ConclusionInBothLanguages) {
  Session t;
  t.Data({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  t.Choose("TestStabilityProcesu");
  // The ten-value trend yields the same TK as the Trend10 case.
  EXPECT_TRUE(Near(3.3259, t.V(TK), 1e-4));
  EXPECT_EQ(t.app.reg[Verdict].name, "Stabilita procesu :   ");
  EXPECT_EQ(t.app.reg[Verdict].symbol, " Ne  ");
  // Switching language changes both the row name and the Yes/No symbol of the verdict.
  t.app.SwitchLanguage();
  EXPECT_EQ(t.app.reg[Verdict].name, "Stability of process: ");
  EXPECT_EQ(t.app.reg[Verdict].symbol, " No  ");
  t.Data({1, 2, 3, 4, 5});
  t.Choose("TestStabilityProcesu");
  EXPECT_EQ(t.app.reg[Verdict].symbol, " Yes ");
  EXPECT_EQ(t.Titles(), TitlePair("Univariate PCI: Test stability procesu",
                                                             "Univariate PCI: Test of process stability"));
  // Empty entries are blank separator rows between the groups.
  EXPECT_EQ(t.Rows(), (std::vector<int>{n, Empty, x, s, s2, Empty, MSSD, TK, Empty, Verdict}));
  EXPECT_TRUE(t.Inputs().empty());
  EXPECT_EQ(t.app.graph, GraphKind::None);
}

TEST(UnivariateStabilityView, TooFewOrEqualValuesReachNoVerdict) {
  struct Case {
    std::vector<double> values;
    bool mssd;
  };
  // No values or one value give no MSSD. Two values give an MSSD, but n - 2 = 0 zeroes the TK
  // denominator. Equal values give s^2 = 0, so MSSD / (2 s^2) has no value.
  for (const Case& c : {Case{{}, false}, Case{{4}, false}, Case{{4, 6}, true}, Case{{4, 4, 4}, true}}) {
    Session t;
    // Without a prior verdict, the " --- " check below could pass trivially.
    t.Choose("TestStabilityProcesu");  // a verdict from the built-in data first
    ASSERT_NE(t.app.reg[Verdict].symbol, " --- ");
    t.app.col.count = t.app.col.n = static_cast<int>(c.values.size());
    // The column is filled from index 1, bypassing Data().
    for (std::size_t i = 0; i < c.values.size(); ++i) t.app.col.X[i + 1] = c.values[i];
    t.Rerun();
    EXPECT_EQ(t.V(MSSD) != NO_VALUE, c.mssd) << c.values.size();
    EXPECT_EQ(t.V(TK), NO_VALUE);
    EXPECT_EQ(t.app.reg[Verdict].symbol, " --- ");
  }
}

// Shuffling the values keeps the mean and variance but changes successive differences, and hence
// MSSD and TK.
TEST(UnivariateStabilityView, OrderMattersOnlyToTheTest) {
  Session t;
  t.Data({1, 2, 3, 4, 5, 6});
  t.Choose("TestStabilityProcesu");
  const double mean = t.V(x), deviation = t.V(s), variance = t.V(s2), tk = t.V(TK);
  t.Data({3, 6, 1, 5, 2, 4});
  t.Choose("TestStabilityProcesu");
  EXPECT_EQ(t.V(x), mean);
  EXPECT_EQ(t.V(s), deviation);
  EXPECT_EQ(t.V(s2), variance);
  EXPECT_NE(t.V(TK), tk);
}

TEST(UnivariateStabilityView, RunsOnTheDataInStatisticsMode) {
  Session t;
  t.Data({1, 2, 3, 4, 5});
  // Typed statistics are set first; choosing the test must return to Sample mode and use the five
  // data values, giving the Rising5 TK.
  t.Typed(900, 3, 1);
  t.Choose("TestStabilityProcesu");
  EXPECT_TRUE(t.app.Sample());
  EXPECT_EQ(t.V(n), 5.0);
  EXPECT_TRUE(Near(0.8 * std::sqrt(8.0), t.V(TK), 1e-14));
}

}  // namespace
}  // namespace ketu::testing
