// Sample statistics and the classic capability indices, read back from the
// registry records they write.
#include "core/sample_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "core/registry.h"
#include "test_support.h"

namespace ketu {
namespace {

using test::RelativelyNear;

constexpr int kStatisticsEntries[] = {P::x,   P::s,    P::sgm,     P::tau,      P::s2, P::sgm2,
                                      P::tau2, P::xPlus3s, P::xMinus3s, P::Sk, P::Ku};
constexpr int kIndexEntries[] = {P::Cp,   P::Cpk,  P::Cpm,           P::Cpmk,         P::CpmStar,
                                 P::CpmL, P::CpmU, P::OneSidedUpper, P::OneSidedLower};

class StatsSampleStatistics : public ::testing::Test {
 protected:
  // Stale numbers everywhere, so a record the routines forget to reset shows.
  void SetUp() override {
    for (int entry = 1; entry <= REGISTRY_SIZE; ++entry) reg.v(entry) = 777.0;
  }
  void Run(const std::vector<double>& values, double target) {
    reg.v(P::T) = target;
    SampleStatistics(true, values, 0, reg);
  }
  ParameterRegistry reg;
};

// 1..5 around T = 3: every moment is a small exact number. The results come
// from square roots and products of them, so a few ulps.
TEST_F(StatsSampleStatistics, OneToFiveAroundTheirMean) {
  Run({1, 2, 3, 4, 5}, 3.0);
  EXPECT_EQ(reg.v(P::n), 5.0);
  EXPECT_EQ(reg.v(P::x), 3.0);
  EXPECT_EQ(reg.v(P::sgm2), 2.0);
  EXPECT_EQ(reg.v(P::s2), 2.5);
  EXPECT_EQ(reg.v(P::sgm), std::sqrt(2.0));
  EXPECT_EQ(reg.v(P::s), std::sqrt(2.5));
  EXPECT_EQ(reg.v(P::Sk), 0.0);  // the third central sum is exactly 0
  EXPECT_TRUE(RelativelyNear(-1.3, reg.v(P::Ku), 1e-15));  // 34 / (4 * 5) - 3
  EXPECT_TRUE(RelativelyNear(2.5, reg.v(P::tau2), 4.5e-16));
  EXPECT_TRUE(RelativelyNear(std::sqrt(2.5), reg.v(P::tau), 4.5e-16));
  EXPECT_TRUE(RelativelyNear(3.0 + 3.0 * std::sqrt(2.5), reg.v(P::xPlus3s), 4.5e-16));
  EXPECT_TRUE(RelativelyNear(3.0 - 3.0 * std::sqrt(2.5), reg.v(P::xMinus3s), 4.5e-16));
}

// Ten values with T off the mean. References: mpmath at 40 digits from the
// exact doubles (moment skewness m3 / m2^1.5, excess kurtosis m4 / m2^2 - 3).
// Sums of ten values: 1e-14 covers their rounding, the cancellation in
// x - 3s included.
TEST_F(StatsSampleStatistics, MomentsOfTenValues) {
  Run({2.1, 3.7, 1.4, 5.9, 4.4, 3.3, 2.8, 6.5, 3.0, 4.1}, 4.0);
  EXPECT_EQ(reg.v(P::n), 10.0);
  EXPECT_TRUE(RelativelyNear(3.7200000000000000178, reg.v(P::x), 1e-15));
  EXPECT_TRUE(RelativelyNear(2.2636000000000002355, reg.v(P::sgm2), 1e-14));
  EXPECT_TRUE(RelativelyNear(1.5045265035884214145, reg.v(P::sgm), 1e-14));
  EXPECT_TRUE(RelativelyNear(2.5151111111111113728, reg.v(P::s2), 1e-14));
  EXPECT_TRUE(RelativelyNear(1.5859101838096353472, reg.v(P::s), 1e-14));
  EXPECT_TRUE(RelativelyNear(0.4184157481508746415, reg.v(P::Sk), 1e-14));
  EXPECT_TRUE(RelativelyNear(-0.66930576833247261747, reg.v(P::Ku), 1e-14));
  EXPECT_TRUE(RelativelyNear(2.5935111111111113629, reg.v(P::tau2), 1e-14));
  EXPECT_TRUE(RelativelyNear(1.6104381736381907322, reg.v(P::tau), 1e-14));
  EXPECT_TRUE(RelativelyNear(8.4777305514289060593, reg.v(P::xPlus3s), 1e-14));
  EXPECT_TRUE(RelativelyNear(-1.0377305514289060237, reg.v(P::xMinus3s), 1e-14));
}

TEST_F(StatsSampleStatistics, NoValuesLeavesEverythingUncomputed) {
  Run({}, 3.0);
  EXPECT_EQ(reg.v(P::n), 0.0);
  for (int entry : kStatisticsEntries) EXPECT_EQ(reg.v(entry), NO_VALUE) << "entry " << entry;
  reg.v(P::LSL) = 1.0;
  reg.v(P::USL) = 5.0;
  ClassicIndices(reg);
  for (int entry : kIndexEntries) EXPECT_EQ(reg.v(entry), NO_VALUE) << "entry " << entry;
}

TEST_F(StatsSampleStatistics, OneValueHasAMeanButNoSampleDeviation) {
  Run({4.25}, 3.0);
  EXPECT_EQ(reg.v(P::n), 1.0);
  EXPECT_EQ(reg.v(P::x), 4.25);
  EXPECT_EQ(reg.v(P::sgm), 0.0);
  EXPECT_EQ(reg.v(P::sgm2), 0.0);
  for (int entry : {P::s, P::s2, P::xPlus3s, P::xMinus3s, P::tau, P::tau2, P::Sk, P::Ku}) {
    EXPECT_EQ(reg.v(entry), NO_VALUE) << "entry " << entry;
  }
}

// Zero spread: no shape statistics, no index that divides by s, but tau is
// the distance of the mean from the target and the Taguchi indices exist.
TEST_F(StatsSampleStatistics, AllValuesEqual) {
  Run({2.5, 2.5, 2.5, 2.5}, 3.0);
  EXPECT_EQ(reg.v(P::s), 0.0);
  EXPECT_EQ(reg.v(P::sgm), 0.0);
  EXPECT_EQ(reg.v(P::Sk), NO_VALUE);
  EXPECT_EQ(reg.v(P::Ku), NO_VALUE);
  EXPECT_EQ(reg.v(P::tau), 0.5);
  EXPECT_EQ(reg.v(P::tau2), 0.25);

  reg.v(P::LSL) = 1.0;
  reg.v(P::USL) = 5.0;
  ClassicIndices(reg);
  EXPECT_EQ(reg.v(P::Cp), NO_VALUE);
  EXPECT_EQ(reg.v(P::Cpk), NO_VALUE);
  EXPECT_EQ(reg.v(P::OneSidedUpper), NO_VALUE);
  EXPECT_EQ(reg.v(P::OneSidedLower), NO_VALUE);
  EXPECT_TRUE(RelativelyNear(4.0 / 3.0, reg.v(P::Cpm), 2.3e-16));   // (4/6) / 0.5
  EXPECT_TRUE(RelativelyNear(4.0 / 3.0, reg.v(P::CpmL), 2.3e-16));  // (2/3) / 0.5
  EXPECT_TRUE(RelativelyNear(4.0 / 3.0, reg.v(P::CpmU), 2.3e-16));
  EXPECT_TRUE(RelativelyNear(4.0 / 3.0, reg.v(P::CpmStar), 2.3e-16));
  EXPECT_EQ(reg.v(P::Cpmk), 1.0);  // min((2.5 - 1) / 1.5, (5 - 2.5) / 1.5)
}

// Values spread by less than 1e-9 count as equal for skewness and kurtosis.
TEST_F(StatsSampleStatistics, NearlyEqualValuesHaveNoShape) {
  Run({1.0, 1.0 + 1e-12, 1.0 - 1e-12}, 1.0);
  EXPECT_GT(reg.v(P::s), 0.0);
  EXPECT_EQ(reg.v(P::Sk), NO_VALUE);
  EXPECT_EQ(reg.v(P::Ku), NO_VALUE);
}

// Shuffling changes only the order of the roundings in the sums.
TEST_F(StatsSampleStatistics, IndependentOfTheOrderOfValues) {
  std::vector<double> values = {2.1, 3.7, 1.4, 5.9, 4.4, 3.3, 2.8, 6.5, 3.0, 4.1};
  Run(values, 4.0);
  const ParameterRegistry first = reg;
  std::reverse(values.begin(), values.end());
  std::rotate(values.begin(), values.begin() + 3, values.end());
  Run(values, 4.0);
  for (int entry : kStatisticsEntries) {
    EXPECT_TRUE(RelativelyNear(first.v(entry), reg.v(entry), 1e-14)) << "entry " << entry;
  }
}

// In Statistics mode the user typed x, s and n: only tau is derived, and only
// when the typed values are usable; the values array is not looked at.
// The extremes come out of the summing pass, as a first-to-last scan finds
// them: the first of equal extremes, which shows only as the sign of a zero.
TEST_F(StatsSampleStatistics, ReturnsTheExtremesOfAFirstToLastScan) {
  struct Case {
    std::vector<double> values;
    double min, max;
  };
  const Case cases[] = {{{3, 9, -2, 9, 4, -2, 7}, -2, 9}, {{5}, 5, 5},       {{1, 2, 3}, 1, 3},
                        {{3, 2, 1}, 1, 3},                {{0.0, -0.0}, 0.0, 0.0}, {{-0.0, 0.0}, -0.0, -0.0},
                        {{-0.0, 1, 0.0, -1}, -1, 1},      {{1e300, -1e300}, -1e300, 1e300}};
  for (const Case& c : cases) {
    const Extremes e = SampleStatistics(true, c.values, 0, reg);
    EXPECT_EQ(e.min, c.min);
    EXPECT_EQ(e.max, c.max);
    EXPECT_EQ(std::signbit(e.min), std::signbit(c.min));
    EXPECT_EQ(std::signbit(e.max), std::signbit(c.max));
  }
  const Extremes none = SampleStatistics(true, std::vector<double>{}, 0, reg);
  EXPECT_EQ(none.min, NO_VALUE);
  EXPECT_EQ(none.max, NO_VALUE);
  EXPECT_EQ(SampleStatistics(false, std::vector<double>{1, 2}, 2, reg).min, NO_VALUE);
}

TEST_F(StatsSampleStatistics, StatisticsModeDerivesOnlyTau) {
  reg.v(P::x) = 10.2;
  reg.v(P::s) = 0.5;
  reg.v(P::T) = 10.0;
  reg.v(P::n) = 25.0;
  SampleStatistics(false, std::vector<double>{1.0, 2.0}, 25, reg);
  EXPECT_TRUE(RelativelyNear(std::hypot(0.5, 10.2 - 10.0), reg.v(P::tau), 4.5e-16));
  EXPECT_EQ(reg.v(P::n), 25.0);
  EXPECT_EQ(reg.v(P::x), 10.2);
  EXPECT_EQ(reg.v(P::s), 0.5);
  for (int entry : {P::tau2, P::sgm, P::sgm2, P::s2, P::Sk, P::Ku, P::xPlus3s, P::xMinus3s}) {
    EXPECT_EQ(reg.v(entry), 777.0) << "entry " << entry;
  }
}

TEST_F(StatsSampleStatistics, StatisticsModeKeepsTauWhenInputsAreUnusable) {
  reg.v(P::x) = 10.2;
  reg.v(P::s) = 0.5;
  reg.v(P::T) = 10.0;
  SampleStatistics(false, {}, 1, reg);  // n = 1: no deviation
  EXPECT_EQ(reg.v(P::tau), 777.0);
  SampleStatistics(false, {}, 0, reg);
  EXPECT_EQ(reg.v(P::tau), 777.0);
  reg.v(P::s) = NO_VALUE;
  SampleStatistics(false, {}, 25, reg);
  EXPECT_EQ(reg.v(P::tau), 777.0);
  reg.v(P::s) = 0.5;
  reg.v(P::x) = NO_VALUE;
  SampleStatistics(false, {}, 25, reg);
  EXPECT_EQ(reg.v(P::tau), 777.0);
}

// ----------------------------------------------------------- ClassicIndices

class StatsClassicIndices : public ::testing::Test {
 protected:
  void Set(double mean, double s, double target, double lsl, double usl) {
    for (int entry : kIndexEntries) reg.v(entry) = 777.0;
    reg.v(P::x) = mean;
    reg.v(P::s) = s;
    reg.v(P::tau) = std::sqrt(s * s + (mean - target) * (mean - target));
    reg.v(P::T) = target;
    reg.v(P::LSL) = lsl;
    reg.v(P::USL) = usl;
    ClassicIndices(reg);
  }
  ParameterRegistry reg;
};

// Checked against the textbook definitions written out independently:
// Cp = (USL - LSL) / 6s, Cpk = min(USL - x, x - LSL) / 3s,
// Cpm = (USL - LSL) / 6 tau, Cpmk = min(USL - x, x - LSL) / 3 tau,
// Cpm* = min(USL - T, T - LSL) / 3 tau. Few-ulp tolerance: the order of the
// divisions differs.
TEST_F(StatsClassicIndices, MatchTheirDefinitionsWithAnAsymmetricTolerance) {
  const double mean = 10.2, s = 0.5, target = 10.0, lsl = 8.5, usl = 12.0;
  Set(mean, s, target, lsl, usl);
  const double tau = std::hypot(s, mean - target);
  EXPECT_TRUE(RelativelyNear((usl - lsl) / (6 * s), reg.v(P::Cp), 1e-15));
  EXPECT_TRUE(RelativelyNear((usl - lsl) / (6 * tau), reg.v(P::Cpm), 1e-15));
  EXPECT_TRUE(RelativelyNear((usl - mean) / (3 * s), reg.v(P::OneSidedUpper), 1e-15));
  EXPECT_TRUE(RelativelyNear((mean - lsl) / (3 * s), reg.v(P::OneSidedLower), 1e-15));
  EXPECT_TRUE(RelativelyNear((mean - lsl) / (3 * s), reg.v(P::Cpk), 1e-15));  // lower side nearer
  EXPECT_TRUE(RelativelyNear((mean - lsl) / (3 * tau), reg.v(P::Cpmk), 1e-15));
  EXPECT_TRUE(RelativelyNear((usl - target) / (3 * tau), reg.v(P::CpmU), 1e-15));
  EXPECT_TRUE(RelativelyNear((target - lsl) / (3 * tau), reg.v(P::CpmL), 1e-15));
  EXPECT_TRUE(RelativelyNear((target - lsl) / (3 * tau), reg.v(P::CpmStar), 1e-15));
}

// The indices are ratios of lengths: shifting and scaling the data, target
// and limits together leaves them unchanged (up to rounding).
TEST_F(StatsClassicIndices, UnchangedUnderShiftAndScale) {
  Set(10.2, 0.5, 10.0, 8.5, 12.0);
  const ParameterRegistry first = reg;
  const double shift = -3.25, scale = 7.5;
  Set(10.2 * scale + shift, 0.5 * scale, 10.0 * scale + shift, 8.5 * scale + shift, 12.0 * scale + shift);
  for (int entry : kIndexEntries) {
    EXPECT_TRUE(RelativelyNear(first.v(entry), reg.v(entry), 1e-14)) << "entry " << entry;
  }
}

TEST_F(StatsClassicIndices, MeanOutsideTheToleranceClampsAtZero) {
  Set(12.6, 0.5, 10.0, 8.5, 12.0);
  EXPECT_LT(reg.v(P::OneSidedUpper), 0.0);  // the one-sided value keeps its sign
  EXPECT_EQ(reg.v(P::Cpk), 0.0);
  EXPECT_EQ(reg.v(P::Cpmk), 0.0);
  EXPECT_GT(reg.v(P::CpmStar), 0.0);  // depends on T, not on the mean
}

TEST_F(StatsClassicIndices, TargetOutsideTheLimits) {
  // Above USL: no two-sided index, and the upper side is skipped too.
  Set(10.2, 0.5, 12.5, 8.5, 12.0);
  for (int entry : {P::Cp, P::Cpm, P::OneSidedUpper, P::CpmU, P::Cpk, P::Cpmk, P::CpmStar}) {
    EXPECT_EQ(reg.v(entry), NO_VALUE) << "entry " << entry;
  }
  EXPECT_NE(reg.v(P::OneSidedLower), NO_VALUE);
  EXPECT_NE(reg.v(P::CpmL), NO_VALUE);

  // Below LSL: the mirror image.
  Set(10.2, 0.5, 8.0, 8.5, 12.0);
  for (int entry : {P::Cp, P::Cpm, P::OneSidedLower, P::CpmL, P::Cpk, P::Cpmk, P::CpmStar}) {
    EXPECT_EQ(reg.v(entry), NO_VALUE) << "entry " << entry;
  }
  EXPECT_NE(reg.v(P::OneSidedUpper), NO_VALUE);
  EXPECT_NE(reg.v(P::CpmU), NO_VALUE);
}

// A limit stored as +-1e37 passes the usability test and gives huge finite
// indices on its side, so every minimum picks the finite side. Beyond 1e37
// the side is unusable.
TEST_F(StatsClassicIndices, InfiniteLimits) {
  Set(10.2, 0.5, 10.0, 8.5, INFINITE_LIMIT);
  EXPECT_GT(reg.v(P::Cp), 1e35);
  EXPECT_GT(reg.v(P::Cpm), 1e35);
  EXPECT_GT(reg.v(P::OneSidedUpper), 1e35);
  EXPECT_GT(reg.v(P::CpmU), 1e35);
  EXPECT_EQ(reg.v(P::Cpk), reg.v(P::OneSidedLower));
  EXPECT_EQ(reg.v(P::CpmStar), reg.v(P::CpmL));
  EXPECT_LT(reg.v(P::Cpmk), 10.0);

  Set(10.2, 0.5, 10.0, -INFINITE_LIMIT, 12.0);
  EXPECT_GT(reg.v(P::Cp), 1e35);
  EXPECT_GT(reg.v(P::OneSidedLower), 1e35);
  EXPECT_EQ(reg.v(P::Cpk), reg.v(P::OneSidedUpper));
  EXPECT_EQ(reg.v(P::CpmStar), reg.v(P::CpmU));

  Set(10.2, 0.5, 10.0, 8.5, 1e38);
  for (int entry : {P::Cp, P::Cpm, P::OneSidedUpper, P::CpmU, P::Cpk, P::Cpmk, P::CpmStar}) {
    EXPECT_EQ(reg.v(entry), NO_VALUE) << "entry " << entry;
  }
  EXPECT_NE(reg.v(P::OneSidedLower), NO_VALUE);
}

TEST_F(StatsClassicIndices, ZeroDeviationsDivideByNothing) {
  Set(10.0, 0.0, 10.0, 8.5, 12.0);  // s = 0 and tau = 0
  for (int entry : kIndexEntries) EXPECT_EQ(reg.v(entry), NO_VALUE) << "entry " << entry;
}

}  // namespace
}  // namespace ketu
