// The fast NormalCdf against the written series and continued fraction
// (NormalCdfReference), which stays in the library for this purpose.
//
// Tolerance 1e-15 relative: the fast form is accurate to about 2.5 units in
// the last place and the reference, rounded once from extended precision, to
// half a unit (it keeps up to 2e-16 of its own just above -3.0, where its
// cancellation begins to show); together they stay below 7e-16, and a wrong
// coefficient or branch would show as errors of 1e-12 or more.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "stats/distributions.h"
#include "stats/random.h"
#include "test_support.h"

namespace ketu {
namespace {

using test::RelativelyNear;

constexpr double kAgreement = 1e-15;

::testing::AssertionResult Agrees(double x) {
  return RelativelyNear(NormalCdfReference(x), NormalCdf(x), kAgreement) << " at x = " << test::Digits17(x);
}

TEST(StatsNormalCdfAgreement, DenseGridOverTheWholeRange) {
  int failures = 0;
  for (int i = -140000; i <= 80000 && failures < 10; ++i) {
    const double x = i / 10000.0;
    const auto result = Agrees(x);
    if (!result) {
      ++failures;
      ADD_FAILURE() << result.message();
    }
  }
}

TEST(StatsNormalCdfAgreement, SeededRandomArguments) {
  Random rng(20240611);
  int failures = 0;
  for (int i = 0; i < 200000 && failures < 10; ++i) {
    const double x = -14.5 + 23.0 * rng.Uniform01();
    const auto result = Agrees(x);
    if (!result) {
      ++failures;
      ADD_FAILURE() << result.message();
    }
  }
}

// Each side of every place where either form changes its way of computing:
// the written branch limits, the clamps, the limit below which the fast form
// uses the series itself, and the ends of the fast form's 56 polynomials.
TEST(StatsNormalCdfAgreement, BothSidesOfEveryBranchLimit) {
  std::vector<double> limits = {-14.0, -3.5, -3.0, 0.0, 2.32, 8.0, 1e-300, -1e-300, 1e-9, -1e-9};
  for (int j = 1; j < 56; ++j) {
    limits.push_back(j / 4.0);
    limits.push_back(-j / 4.0);
  }
  for (double limit : limits) {
    double below = limit, above = limit;
    for (int step = 0; step < 4; ++step) {
      EXPECT_TRUE(Agrees(below));
      EXPECT_TRUE(Agrees(above));
      below = std::nextafter(below, -HUGE_VAL);
      above = std::nextafter(above, HUGE_VAL);
    }
  }
}

TEST(StatsNormalCdfAgreement, SameClampsAndExactValues) {
  for (double x : {-HUGE_VAL, -1e300, -75.0, -14.0, 0.0, -0.0, 8.0, 10.0, 1e300, HUGE_VAL})
    EXPECT_EQ(NormalCdfReference(x), NormalCdf(x)) << "x = " << x;
}

}  // namespace
}  // namespace ketu
