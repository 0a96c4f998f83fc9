// The Johnson transformation: the closed forms send the four quantiles of
// the chosen z to -3z, -z, z and 3z (Slifker & Shapiro's defining
// property), the choice ignores the units of the values, and the support
// decides what a limit beyond it becomes. Agreement with an independent
// computation is in methods_reference_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "capability/johnson.h"
#include "capability/report_math.h"
#include "capability/report_test_support.h"
#include "capability/sample_quantiles.h"
#include "stats/distributions.h"
#include "test_support.h"

namespace ketu {
namespace {

using test::OptionalNear;
using test::RelativelyNear;

// x_i = F^-1((i - 1/2) / n) of a Johnson distribution with gamma = 0.4,
// eta = 1.3: the transformation that made them, undone.
std::vector<double> Scores(JohnsonFamily family, int n) {
  std::vector<double> x;
  for (int i = 1; i <= n; ++i) {
    const double w = (NormalQuantile((i - 0.5) / n) - 0.4) / 1.3;
    switch (family) {
      case JohnsonFamily::SB: x.push_back(2 + 5 / (1 + std::exp(-w))); break;
      case JohnsonFamily::SL: x.push_back(3 + std::exp(w)); break;
      case JohnsonFamily::SU: x.push_back(10 + 2 * std::sinh(w)); break;
    }
  }
  return x;
}

struct FamilyCase {
  const char* name;
  JohnsonFamily family;
};

const FamilyCase kFamilies[] = {{"SB", JohnsonFamily::SB}, {"SL", JohnsonFamily::SL}, {"SU", JohnsonFamily::SU}};

class JohnsonFamilies : public ::testing::TestWithParam<FamilyCase> {};

// The quantiles the family was chosen from land on -3z, -z, z, 3z (SL:
// the last three; its fit matches three spacings only through their ratio).
// 1e-9 absolute in y: the closed forms lose a few digits in acosh near 1.
TEST_P(JohnsonFamilies, SendsTheChosenQuantilesToMultiplesOfZ) {
  std::vector<double> x = Scores(GetParam().family, 200);
  const auto r = FitJohnson(x, {});
  ASSERT_TRUE(r);
  const double z = r->z;
  const JohnsonTransformation& t = r->transformation;
  const double multiples[] = {-3, -1, 1, 3};
  for (double k : multiples) {
    if (t.family == JohnsonFamily::SL && k == -3) continue;
    const double quantile = HazenQuantile(x, StandardNormalCdf(k * z));
    EXPECT_TRUE(test::AbsolutelyNear(k * z, t(quantile), 1e-9)) << k << " z, " << JohnsonFamilyName(t.family);
  }
  EXPECT_TRUE(r->accepted);
}

INSTANTIATE_TEST_SUITE_P(Scores, JohnsonFamilies, ::testing::ValuesIn(kFamilies), test::CaseName{});

// Millimetres to micrometres and an offset: the same z and family, the
// same p and indices (the limits moved with the values); epsilon and lambda
// move with the units, gamma and eta (SL: eta) do not.
TEST(Johnson, IgnoresTheUnitsOfTheValues) {
  for (const FamilyCase& f : kFamilies) {
    const std::vector<double> x = Scores(f.family, 150);
    std::vector<double> scaled;
    for (double v : x) scaled.push_back(1000 * v - 2500);
    const ToleranceLimits limits{x.front() + 0.1, std::nullopt, x.back() - 0.2};
    const ToleranceLimits scaledLimits{1000 * *limits.LSL - 2500, std::nullopt, 1000 * *limits.USL - 2500};
    const auto a = FitJohnson(x, limits), b = FitJohnson(scaled, scaledLimits);
    ASSERT_TRUE(a && b) << f.name;
    EXPECT_EQ(a->z, b->z) << f.name;
    EXPECT_EQ(a->transformation.family, b->transformation.family) << f.name;
    EXPECT_TRUE(RelativelyNear(a->p, b->p, 1e-9)) << f.name;
    EXPECT_TRUE(RelativelyNear(1000 * a->transformation.epsilon - 2500, b->transformation.epsilon, 1e-9)) << f.name;
    EXPECT_TRUE(OptionalNear(a->capability.Cpk, b->capability.Cpk, 1e-9)) << f.name;
    EXPECT_TRUE(OptionalNear(a->capability.ppm.total, b->capability.ppm.total, 1e-8)) << f.name;
    if (f.family != JohnsonFamily::SL) {
      EXPECT_TRUE(RelativelyNear(a->transformation.gamma, b->transformation.gamma, 1e-9)) << f.name;
      EXPECT_TRUE(OptionalNear(1000 * *a->transformation.lambda, b->transformation.lambda, 1e-9)) << f.name;
    }
    EXPECT_TRUE(RelativelyNear(a->transformation.eta, b->transformation.eta, 1e-9)) << f.name;
  }
}

// Beyond the support: -inf at or below epsilon, +inf at or above an SB's
// upper end; inside it the transformation increases.
TEST(Johnson, TransformsValuesBeyondTheSupportToInfinities) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const JohnsonTransformation sb{JohnsonFamily::SB, 0.5, 1.2, 2.0, 6.0};
  EXPECT_EQ(-kInf, sb(2.0));
  EXPECT_EQ(-kInf, sb(-5.0));
  EXPECT_EQ(kInf, sb(8.0));
  EXPECT_EQ(kInf, sb(100.0));
  EXPECT_EQ(0.5, sb(5.0));  // the middle of the support: ln 1 = 0
  EXPECT_LT(sb(4.0), sb(4.5));
  const JohnsonTransformation sl{JohnsonFamily::SL, -1.0, 2.0, 3.0, std::nullopt};
  EXPECT_EQ(-kInf, sl(3.0));
  EXPECT_EQ(-1.0, sl(4.0));
  const JohnsonTransformation su{JohnsonFamily::SU, 0.3, 1.5, 10.0, 2.0};
  EXPECT_EQ(0.3, su(10.0));
  EXPECT_TRUE(std::isfinite(su(-1e30)));
}

// Nothing to transform: too few values, all equal, or values that are not
// numbers.
TEST(Johnson, IsNullWithoutAValidZ) {
  const std::vector<std::vector<double>> cases = {
      {}, {3.0}, {2.0, 2.0, 2.0, 2.0}, {1.0, std::numeric_limits<double>::quiet_NaN(), 2.0, 3.0}};
  for (const auto& values : cases) EXPECT_FALSE(FitJohnson(values, {})) << values.size() << " values";
}

}  // namespace
}  // namespace ketu
