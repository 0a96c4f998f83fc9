// Where the indices, fractions and intervals are absent or zero, and the
// sample-size search. Their values on real data are checked against the
// independent reference in capability_report_test.cpp.
#include "capability/capability_indices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "capability/report_test_support.h"

namespace ketu {
namespace {

using test::OptionalNear;

void ExpectAllAbsent(const CapabilityIndices& c) {
  EXPECT_FALSE(c.Cp || c.CPL || c.CPU || c.Cpk || c.zBench);
  EXPECT_FALSE(c.ppm.below || c.ppm.above || c.ppm.total);
}

TEST(IndicesFor, NothingWithoutAMeanOrAPositiveSigma) {
  const ToleranceLimits limits{9.0, 10.0, 11.0};
  ExpectAllAbsent(IndicesFor(std::nullopt, 1.0, limits));
  ExpectAllAbsent(IndicesFor(10.0, std::nullopt, limits));
  ExpectAllAbsent(IndicesFor(10.0, 0.0, limits));
}

// One limit: the two-sided Cp is absent, Cpk is the one side, the other
// side's ppm is 0. No limit at all: no index, 0 ppm and therefore no
// Z.bench. Mean 10.5, sigma 0.5, limits 9 and 11: CPL = 1, CPU = 1/3,
// below = 1e6 Phi(-3) = 1349.898031630094..., above = 1e6 Phi(-1)
// = 158655.2539314570... (mpmath).
TEST(IndicesFor, AbsentLimits) {
  const CapabilityIndices lower = IndicesFor(10.5, 0.5, {9.0, std::nullopt, std::nullopt});
  EXPECT_FALSE(lower.Cp);
  EXPECT_FALSE(lower.CPU);
  EXPECT_TRUE(OptionalNear(1.0, lower.Cpk, 1e-15));
  EXPECT_TRUE(OptionalNear(1349.898031630094526651, lower.ppm.below, 1e-14));
  EXPECT_EQ(0.0, *lower.ppm.above);
  const CapabilityIndices upper = IndicesFor(10.5, 0.5, {std::nullopt, std::nullopt, 11.0});
  EXPECT_TRUE(OptionalNear(1.0 / 3, upper.Cpk, 1e-15));
  EXPECT_TRUE(OptionalNear(158655.2539314570514, upper.ppm.total, 1e-14));
  EXPECT_EQ(0.0, *upper.ppm.below);
  const CapabilityIndices none = IndicesFor(10.5, 0.5, {});
  EXPECT_FALSE(none.Cpk);
  EXPECT_EQ(0.0, *none.ppm.total);
  EXPECT_FALSE(none.zBench);
}

// Far in the tail the fractions keep their relative accuracy: z = -10
// gives 1e6 Phi(-10) = 7.619853024160526e-18 (mpmath), and Z.bench = 10.
TEST(IndicesFor, FarTailKeepsItsDigits) {
  const CapabilityIndices c = IndicesFor(0.0, 1.0, {std::nullopt, std::nullopt, 10.0});
  EXPECT_TRUE(OptionalNear(7.6198530241605260659733e-18, c.ppm.above, 1e-13));
  EXPECT_TRUE(OptionalNear(10.0, c.zBench, 1e-13));
}

TEST(ObservedPpm, StrictlyBeyondEachLimit) {
  const std::vector<double> v{8.9, 9.0, 10.0, 11.0, 11.5};
  const Ppm ppm = ObservedPpm(v, {9.0, 10.0, 11.0});
  EXPECT_EQ(200000.0, *ppm.below);  // 9.0 and 11.0 lie on the limits
  EXPECT_EQ(200000.0, *ppm.above);
  EXPECT_EQ(400000.0, *ppm.total);
  EXPECT_EQ(0.0, *ObservedPpm(v, {}).total);
  EXPECT_FALSE(ObservedPpm({}, {9.0, 10.0, 11.0}).total);
}

TEST(IntervalsFor, NeedDegreesOfFreedom) {
  const CapabilityIndices c = IndicesFor(10.0, 0.5, {9.0, 10.0, 11.0});
  for (std::optional<int> df : {std::optional<int>(), std::optional<int>(0)}) {
    const IndexIntervals ci = IntervalsFor(c, 10, df, 0.95);
    EXPECT_FALSE(ci.Cp || ci.Cpk || ci.CpLower || ci.CpkLower);
  }
  // An absent index has no interval while the other keeps its own.
  const CapabilityIndices oneSided = IndicesFor(10.0, 0.5, {9.0, std::nullopt, std::nullopt});
  const IndexIntervals ci = IntervalsFor(oneSided, 10, 9, 0.95);
  EXPECT_FALSE(ci.Cp || ci.CpLower);
  EXPECT_TRUE(ci.Cpk && ci.CpkLower);
}

// Planned 1.33, required 1.0 at 95 %: the bound 1.33 - 1.6448536 sqrt(1/(9n)
// + 1.33^2/(2(n-1))) first reaches 1.0 at n = 26 (the reference script
// counts up from 2 in mpmath: 25 gives 0.99574..., 26 gives 1.00247...).
TEST(SampleSizeFor, SmallestSizeThatReachesTheBound) {
  EXPECT_EQ(26, SampleSizeFor({1.33, 1.0}, 0.95));
  EXPECT_FALSE(SampleSizeFor({1.0, 1.0}, 0.95));
  EXPECT_FALSE(SampleSizeFor({0.9, 1.0}, 0.95));
  // The least sample, when the plan is generous and the level low:
  // 2 - 0.2533 sqrt(1/18 + 2) = 1.637 at 60 %.
  EXPECT_EQ(2, SampleSizeFor({2.0, 1.0}, 0.6));
  // A plan a hair above the bound needs very many; the answer is still the
  // first size that reaches it.
  const SampleSizePlan tight{1.33, 1.3299};
  const long long n = *SampleSizeFor(tight, 0.95);
  const auto bound = [&](long long k) {
    const double z = 1.6448536269514722;
    const double kd = static_cast<double>(k);
    return 1.33 - z * std::sqrt(1.0 / (9.0 * kd) + 1.33 * 1.33 / (2.0 * (kd - 1)));
  };
  EXPECT_GT(n, 100000000);
  EXPECT_GE(bound(n), 1.3299);
  EXPECT_LT(bound(n - 1), 1.3299);
}

}  // namespace
}  // namespace ketu
