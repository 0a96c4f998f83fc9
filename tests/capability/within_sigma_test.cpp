// The rules of the within-sigma estimators that the reference cases do not
// isolate; their values are checked there (capability_report_test.cpp).
#include "capability/within_sigma.h"

#include <gtest/gtest.h>

#include <vector>

#include "capability/normal_constants.h"
#include "test_support.h"

namespace ketu {
namespace {

using test::RelativelyNear;

const std::vector<double> kValues{10.2, 9.8, 10.1, 10.4, 9.9, 10.0, 10.3, 9.7, 10.1, 10.2, 9.6, 10.0};

TEST(FormSubgroups, ConsecutiveBlocksWithASmallerLastOne) {
  const std::vector<Subgroup> g = FormSubgroups(kValues, 5);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0].size, 5);
  EXPECT_EQ(g[2].size, 2);
  EXPECT_TRUE(RelativelyNear(0.4, g[2].range, 1e-14));  // 9.6 and 10.0
  EXPECT_TRUE(RelativelyNear(9.8, g[2].mean, 1e-15));
  EXPECT_EQ(FormSubgroups(kValues, 12)[0].size, 12);
  EXPECT_FALSE(FormSubgroups(std::vector<double>{4.0}, 3)[0].sd);  // one value has no sd
  EXPECT_TRUE(FormSubgroups({}, 3).empty());
}

// A last subgroup of one value carries no information about the spread
// within: adding one changes neither sigma nor its degrees of freedom.
TEST(EstimateWithinSigma, OneValueSubgroupsTakeNoPart) {
  for (WithinMethod method : {WithinMethod::Pooled, WithinMethod::RBar, WithinMethod::SBar}) {
    const std::vector<Subgroup> base = FormSubgroups(kValues, 4);
    std::vector<double> more = kValues;
    more.push_back(25.0);
    const std::vector<Subgroup> extended = FormSubgroups(more, 4);
    ASSERT_EQ(extended.back().size, 1);
    const WithinSigma a = EstimateWithinSigma(kValues, base, method);
    const WithinSigma b = EstimateWithinSigma(more, extended, method);
    EXPECT_EQ(*a.sigma, *b.sigma) << MethodName(method);
    EXPECT_EQ(*a.df, 9);
    EXPECT_EQ(*b.df, 9);
  }
}

// With equal sizes the weighted R-bar estimator is R-bar / d2(m), and the
// weighted S-bar one S-bar / c4(m).
TEST(EstimateWithinSigma, EqualSizesReduceToTheTextbookForms) {
  const std::vector<Subgroup> g = FormSubgroups(kValues, 4);
  double rSum = 0, sSum = 0;
  for (const Subgroup& s : g) {
    rSum += s.range;
    sSum += *s.sd;
  }
  EXPECT_TRUE(RelativelyNear(rSum / 3 / D2(4), *EstimateWithinSigma(kValues, g, WithinMethod::RBar).sigma, 1e-14));
  EXPECT_TRUE(RelativelyNear(sSum / 3 / C4(4), *EstimateWithinSigma(kValues, g, WithinMethod::SBar).sigma, 1e-14));
}

// Moving ranges: mean over d2(2), median over sqrt(2) Phi^-1(0.75), the median of an even count being the mean of the
// middle two. {1, 4, 2, 8, 7}: ranges 3, 2, 6, 1.
TEST(EstimateWithinSigma, MovingRanges) {
  const std::vector<double> v{1, 4, 2, 8, 7};
  const auto sigma = [&](WithinMethod m, std::span<const double> x) { return EstimateWithinSigma(x, {}, m); };
  EXPECT_TRUE(RelativelyNear(3.0 / 1.1283791670955126, *sigma(WithinMethod::MovingRange, v).sigma, 1e-15));
  // sqrt(2) Phi^-1(0.75) = 2 erfinv(1/2) (mpmath, 25 digits)
  constexpr double kMedianScale = 0.9538725524089397467628367;
  EXPECT_TRUE(RelativelyNear(2.5 / kMedianScale, *sigma(WithinMethod::MovingRangeMedian, v).sigma, 1e-15));
  const std::span<const double> odd(v.data(), 4);  // ranges 3, 2, 6
  EXPECT_TRUE(RelativelyNear(3.0 / kMedianScale, *sigma(WithinMethod::MovingRangeMedian, odd).sigma, 1e-15));
  EXPECT_EQ(*sigma(WithinMethod::MovingRange, v).df, 4);
  const WithinSigma none = sigma(WithinMethod::MovingRange, std::span<const double>(v.data(), 1));
  EXPECT_FALSE(none.sigma);
  EXPECT_FALSE(none.df);
}

TEST(EstimateWithinSigma, NoSubgroupOfTwoMeansNoSigma) {
  const std::vector<double> v{1, 2, 3};
  const std::vector<Subgroup> singles = FormSubgroups(v, 1);
  for (WithinMethod method : {WithinMethod::Pooled, WithinMethod::RBar, WithinMethod::SBar}) {
    const WithinSigma w = EstimateWithinSigma(v, singles, method);
    EXPECT_FALSE(w.sigma) << MethodName(method);
    EXPECT_FALSE(w.df) << MethodName(method);
  }
}

}  // namespace
}  // namespace ketu
