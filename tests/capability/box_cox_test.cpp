// Box-Cox: the maximising lambda on data made from a known lambda, the ends
// of [-5, 5], the values it cannot transform, limits at or below zero, and
// the indifference to units. The full results on the reference data sets
// are in fit_reference_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "capability/box_cox.h"
#include "stats/distributions.h"
#include "test_support.h"

namespace ketu {
namespace {

using test::RelativelyNear;

// y_i = mean + sd u_i with u_i the normal scores at (i - 1/2)/n, and
// x_i = (1 + lambda0 y_i)^(1/lambda0) (e^y at 0): the transformation by
// lambda0 makes them exactly symmetric.
std::vector<double> MadeFromLambda(double lambda0, double mean, double sd, int n = 40) {
  std::vector<double> x;
  for (int i = 1; i <= n; ++i) {
    const double y = mean + sd * NormalQuantile((i - 0.5) / n);
    x.push_back(lambda0 == 0 ? std::exp(y) : std::pow(1 + lambda0 * y, 1 / lambda0));
  }
  return x;
}

struct KnownLambdaCase {
  std::string name;
  double lambda0, mean, sd;
  double lambda;  // the maximiser, mpmath at 40 digits on the same data
};

// The maximiser is not lambda0 itself (normal scores are not a normal
// sample) but rounds to it.
const KnownLambdaCase kKnownLambda[] = {
    {"square_root", 0.5, 10, 1, 0.47988034131104413},
    {"reciprocal", -1.0, 0.5, 0.05, -0.95960328995397469},
    {"square", 2.0, 8, 1.5, 1.9168104392937219},
};

class BoxCoxKnownLambda : public ::testing::TestWithParam<KnownLambdaCase> {};

// 1e-9: the values carry the rounding of NormalQuantile and pow, which
// moves the maximiser by far less.
TEST_P(BoxCoxKnownLambda, FindsTheMaximiserAndRoundsToLambda) {
  const KnownLambdaCase& c = GetParam();
  const auto r = FitBoxCox(MadeFromLambda(c.lambda0, c.mean, c.sd), {});
  ASSERT_TRUE(r);
  EXPECT_TRUE(RelativelyNear(c.lambda, r->lambda, 1e-9));
  EXPECT_EQ(c.lambda0, r->lambdaRounded);
}

INSTANTIATE_TEST_SUITE_P(MadeData, BoxCoxKnownLambda, ::testing::ValuesIn(kKnownLambda), test::CaseName{});

// Logarithms exactly symmetric: l'(0) is their third central moment, 0, so
// the maximiser is 0 itself.
TEST(BoxCox, LogNormalScoresGiveLambdaZero) {
  const auto r = FitBoxCox(MadeFromLambda(0, 2, 0.3), {});
  ASSERT_TRUE(r);
  EXPECT_LT(std::fabs(r->lambda), 1e-9);
  EXPECT_EQ(0.0, r->lambdaRounded);
}

// x = exp(c e^u) over normal scores u is symmetrised by lambda = -0.544 / c
// (its log is the lognormal of lambda = 0 transformed once more): with
// c = 0.05 the maximiser lies at -10.9, beyond the range, and 1/x mirrors it.
TEST(BoxCox, StopsAtTheEndsOfTheRange) {
  std::vector<double> rightSkewed, mirrored;
  for (double u : MadeFromLambda(0, 0, 1, 20)) {
    rightSkewed.push_back(std::exp(0.05 * u));
    mirrored.push_back(std::exp(-0.05 * u));
  }
  const auto right = FitBoxCox(rightSkewed, {});
  ASSERT_TRUE(right);
  EXPECT_EQ(-5.0, right->lambda);
  EXPECT_EQ(-2.0, right->lambdaRounded);
  const auto left = FitBoxCox(mirrored, {});
  ASSERT_TRUE(left);
  EXPECT_EQ(5.0, left->lambda);
  EXPECT_EQ(2.0, left->lambdaRounded);
}

TEST(BoxCox, NeedsTwoDifferentPositiveValues) {
  for (const auto& values : {std::vector<double>{}, std::vector<double>{3.0}, std::vector<double>{2.0, 2.0, 2.0},
                             std::vector<double>{0.0, 1.0, 2.0}, std::vector<double>{-1.0, 1.0, 2.0},
                             std::vector<double>{1.0, 2.0, NAN}})
    EXPECT_FALSE(FitBoxCox(values, {})) << values.size();
}

// The transformation of 0 or less does not exist: such a limit is absent,
// its side null and its ppm 0. With the other side present Ppk (Cpk of the
// overall indices) is that side.
TEST(BoxCox, ALimitAtOrBelowZeroIsAbsent) {
  const auto values = MadeFromLambda(0.5, 10, 1);
  for (double lower : {0.0, -3.0}) {
    const auto r = FitBoxCox(values, ToleranceLimits{lower, std::nullopt, 60.0});
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->capability.Cp);
    EXPECT_FALSE(r->capability.CPL);
    EXPECT_EQ(0.0, r->capability.ppm.below);
    ASSERT_TRUE(r->capability.CPU);
    EXPECT_EQ(r->capability.CPU, r->capability.Cpk);
    EXPECT_EQ(r->capability.ppm.above, r->capability.ppm.total);
  }
}

// lambda maximises a likelihood that values times a constant leave alone,
// and the indices compare transformed distances: both stay when the values
// and limits change units. 1e-9: the search's tolerance is 1e-10 in lambda.
TEST(BoxCox, UnitsDoNotMatter) {
  const auto values = MadeFromLambda(0.5, 10, 1);
  std::vector<double> scaled;
  for (double x : values) scaled.push_back(x * 1000);
  const auto r = FitBoxCox(values, ToleranceLimits{20.0, std::nullopt, 55.0});
  const auto s = FitBoxCox(scaled, ToleranceLimits{20000.0, std::nullopt, 55000.0});
  ASSERT_TRUE(r && s);
  EXPECT_TRUE(RelativelyNear(r->lambda, s->lambda, 1e-9));
  EXPECT_TRUE(RelativelyNear(*r->capability.Cp, *s->capability.Cp, 1e-9));
  EXPECT_TRUE(RelativelyNear(*r->capability.Cpk, *s->capability.Cpk, 1e-9));
  EXPECT_TRUE(RelativelyNear(*r->capability.ppm.total, *s->capability.ppm.total, 1e-8));
}

// The Anderson-Darling p-value of the transformed values, for the
// recommendation. Expected: A^2 of the normal with the transformed values'
// mean and s and its p-value, mpmath at 40 digits on the same data
// (reference.py ad_statistic, ad_p). 1e-9: the data carry NormalQuantile's
// and pow's roundings, which move A^2 by far less.
TEST(BoxCox, NormalityOfTheTransformedValues) {
  const auto values = MadeFromLambda(0.5, 10, 1);
  struct Case {
    double lambda, p;
  };
  for (const Case& c : {Case{0.47988034131104413, 0.99998322249287394}, Case{1, 0.99984014201288372},
                        Case{-1, 0.66490389629890382}}) {
    const auto p = BoxCoxNormalityP(values, c.lambda);
    ASSERT_TRUE(p) << c.lambda;
    EXPECT_TRUE(RelativelyNear(c.p, *p, 1e-9)) << c.lambda;
  }
  EXPECT_FALSE(BoxCoxNormalityP(std::vector<double>{1.0, 2.0}, 1));
  EXPECT_FALSE(BoxCoxNormalityP(std::vector<double>{1.0, 2.0, 0.0}, 1));
}

}  // namespace
}  // namespace ketu
