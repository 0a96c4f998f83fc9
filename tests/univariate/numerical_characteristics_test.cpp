// The descriptive statistics view and the range-based indices Cpp, CpT.
#include <gtest/gtest.h>

#include <cmath>

#include "core/computations.h"
#include "univariate/capability_formulas.h"
#include "univariate_session.h"

namespace ketu::testing {
namespace {

using namespace P;

// For 1..5: sgm2 = 10 / 5 = 2 with divisor n and s2 = 10 / 4 = 2.5 with divisor n - 1; m4 = 34 / 5
// = 6.8, so Ku = 6.8 / 4 - 3.
TEST(UnivariateNumericalCharacteristics, FiveValues) {
  Session t;
  t.Data({1, 2, 3, 4, 5});
  // T = 3 equals the mean here, and tau comes out equal to s.
  t.Limits(3, 0, 9);
  t.Choose("CiselneCharakteristiky");
  EXPECT_EQ(t.V(n), 5.0);
  EXPECT_EQ(t.V(x), 3.0);
  EXPECT_EQ(t.V(sgm2), 2.0);
  EXPECT_EQ(t.V(s2), 2.5);
  EXPECT_EQ(t.V(Sk), 0.0);
  EXPECT_TRUE(Near(-1.3, t.V(Ku), 1e-15));  // 1.7 - 3
  EXPECT_TRUE(Near(std::sqrt(2.5), t.V(tau), 1e-15));
  // The band x +- 3 s is built from the sample deviation s, not from sgm.
  EXPECT_TRUE(Near(3 + 3 * std::sqrt(2.5), t.V(xPlus3s), 1e-15));
  EXPECT_TRUE(Near(3 - 3 * std::sqrt(2.5), t.V(xMinus3s), 1e-15));
  EXPECT_EQ(t.Rows(), (std::vector<int>{n, T, x, s, sgm, tau, xMinus3s, xPlus3s, sgm2, s2, tau2, Sk, Ku}));
  EXPECT_EQ(t.Inputs(), std::set<int>{T});
  EXPECT_EQ(t.app.graph, GraphKind::Histogram);
  EXPECT_EQ(t.Titles(), TitlePair("Univariate PCI: Číselné charakteristiky",
                                                             "Univariate PCI: Numerical characteristics"));
}

// A single value has zero spread with divisor n, while every quantity needing divisor n - 1 (and
// so Sk and Ku) stays NO_VALUE.
TEST(UnivariateNumericalCharacteristics, OneValue) {
  Session t;
  t.Data({4});
  t.Choose("CiselneCharakteristiky");
  EXPECT_EQ(t.V(x), 4.0);
  EXPECT_EQ(t.V(sgm), 0.0);
  EXPECT_EQ(t.V(sgm2), 0.0);
  for (int entry : {s, s2, tau, tau2, xMinus3s, xPlus3s, Sk, Ku}) EXPECT_EQ(t.V(entry), NO_VALUE) << entry;
}

// A typed count far above the stored one must neither be used nor read data.
TEST(UnivariateNumericalCharacteristics, StatisticsModeIsLeftForTheData) {
  Session t;
  t.Data({1, 2, 3, 4, 5});
  // Typed enters Statistics mode with n = 500; the view must switch back to Sample mode, lock the
  // switch and use the five stored values.
  t.Typed(500, 100, 7);
  t.Choose("CiselneCharakteristiky");
  EXPECT_TRUE(t.app.Sample());
  EXPECT_FALSE(t.app.view.modeSwitchEnabled);
  EXPECT_EQ(t.V(n), 5.0);
  EXPECT_EQ(t.V(x), 3.0);
  // CppCpt accepts Statistics mode again and shows the typed n = 500.
  t.Choose("CppCpt");
  EXPECT_FALSE(t.app.Sample());
  EXPECT_EQ(t.V(n), 500.0);
}

TEST(UnivariateCppCpT, BothSidesOnData) {
  Session t;
  t.Data({2, 4, 6});
  // The arguments are T = 5, LSL = 0 and USL = 10, which give TL = (T - LSL) / (T - Xmin) and TU =
  // (USL - T) / (Xmax - T).
  t.Limits(5, 0, 10);
  t.Choose("CppCpt");
  EXPECT_EQ(t.V(Xmin), 2.0);
  EXPECT_EQ(t.V(Xmax), 6.0);
  EXPECT_EQ(t.V(Cpp), 2.0);                        // min(4/2, 6/2)
  EXPECT_TRUE(Near(5.0 / 3.0, t.V(CpT), 1e-15));  // min(5/3, 5/1)
}

// Each ratio is unbounded when no observed value lies towards its limit.
TEST(UnivariateCppCpT, DegenerateRatiosAreUnbounded) {
  // The arguments are mean, T, LSL, USL, Xmin and Xmax; with Xmin = Xmax = mean = 4, both
  // mean-based denominators are zero.
  const TwoSidedRangeIndices equal = RangeIndicesTwoSided(4, 5, 0, 10, 4, 4);
  EXPECT_EQ(equal.ML, INFINITE_LIMIT);
  EXPECT_EQ(equal.MU, INFINITE_LIMIT);
  EXPECT_EQ(equal.Cpp, INFINITE_LIMIT);
  EXPECT_EQ(equal.TU, INFINITE_LIMIT);      // Xmax - T < 0
  EXPECT_TRUE(Near(5.0, equal.CpT, 1e-15));  // TL = 5 / 1

  const TwoSidedRangeIndices targetAtMax = RangeIndicesTwoSided(4, 6, 0, 10, 2, 6);
  EXPECT_EQ(targetAtMax.TU, INFINITE_LIMIT);
  // Xmax = T makes TU unbounded, so CpT = TL = (6 - 0) / (6 - 2).
  EXPECT_TRUE(Near(6.0 / 4.0, targetAtMax.CpT, 1e-15));
}

TEST(UnivariateCppCpT, StatisticsModeUsesTypedExtremes) {
  Session t;
  t.Limits(5, 0, 10);
  t.Choose("CppCpt");
  // Typed sets n = 3, x = 4 and s = 2; the extremes typed next replace the data's.
  t.Typed(3, 4, 2);
  t.app.V(Xmin) = 1;
  t.app.V(Xmax) = 8;
  t.Rerun();
  EXPECT_EQ(t.V(Xmin), 1.0);
  EXPECT_EQ(t.V(Xmax), 8.0);
  EXPECT_TRUE(Near(4.0 / 3.0, t.V(Cpp), 1e-15));  // min(4/3, 6/4)
  EXPECT_TRUE(Near(5.0 / 4.0, t.V(CpT), 1e-15));  // min(5/4, 5/3)
  EXPECT_EQ(t.Rows(), (std::vector<int>{n, x, T, LSL, USL, Xmin, Xmax, CpT, Cpp}));
  EXPECT_EQ(t.Inputs(), (std::set<int>{T, LSL, USL, n, x, Xmin, Xmax}));
  // Back in Sample mode, the statistics and extremes come from data and only the limits stay
  // editable.
  t.app.ModeSwitchClicked(CalcMode::Sample);
  EXPECT_EQ(t.Inputs(), (std::set<int>{T, LSL, USL}));
  EXPECT_EQ(t.Titles(), TitlePair("Univariate PCI: NoN-rozdělení:  Cpp,  CpT",
                                                             "Univariate PCI: NoN-distribution:  Cpp,  CpT"));
}

// Without data (or with an extreme another view cleared) there is nothing to
// compare a limit with; -12345 must not be taken for a value.
TEST(UnivariateCppCpT, UnknownExtremesGiveNoIndex) {
  Session t;
  t.Data({});
  t.Limits(5, 0, 10);
  t.Choose("CppCpt");
  EXPECT_EQ(t.V(Xmin), NO_VALUE);
  EXPECT_EQ(t.V(Cpp), NO_VALUE);
  EXPECT_EQ(t.V(CpT), NO_VALUE);

  // A missing Xmin blocks Cpp and CpT, yet MU = (10 - 4) / (8 - 4) is still formed from Xmax.
  const TwoSidedRangeIndices noMin = RangeIndicesTwoSided(4, 5, 0, 10, NO_VALUE, 8);
  EXPECT_EQ(noMin.Cpp, NO_VALUE);
  EXPECT_EQ(noMin.CpT, NO_VALUE);
  EXPECT_TRUE(Near(6.0 / 4.0, noMin.MU, 1e-15));
}

}  // namespace
}  // namespace ketu::testing
