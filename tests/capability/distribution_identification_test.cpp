// The identification table's rules: which families cannot be fitted (support,
// too few values, all equal), the p-value branches and their clamp, the
// order of the rows, and the invariances a correct fit must keep: values in
// any order, and new units (x' = a x + b) moving every parameter the way the
// family says while A^2, the indices and ppm stay. The numbers themselves
// are held against the independent reference in fit_reference_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "capability/distribution_fits.h"
#include "test_support.h"

namespace ketu {
namespace {

using test::RelativelyNear;
using Family = DistributionFamily;

struct PValueCase {
  std::string name;
  Family family;
  double ad;
  int n;
  double p;  // mpmath from the formulas, tools/fits_reference/reference.py ad_p
};

const PValueCase kPValueCases[] = {
    {"normal_first_branch", Family::Normal, 0.1, 20, 0.99510852668093693},       // A* = 0.104
    {"normal_second_branch", Family::Normal, 0.3, 20, 0.54853066743804233},      // A* = 0.313
    {"normal_third_branch", Family::Normal, 0.5, 20, 0.18461848866615857},       // A* = 0.522
    {"normal_last_branch", Family::Normal, 1.0, 20, 0.0096455193901458601},      // A* = 1.04
    {"normal_past_vertex", Family::Normal, 150, 20, 2.0364300798538217e-190},    // A* = 156.5 > 153.5
    {"normal_far_past_vertex", Family::Normal, 200, 20, 2.0364300798538217e-190},
    {"lognormal_as_normal", Family::Lognormal, 0.25, 8, 0.63723628243867924},
    {"exponential_first_branch", Family::Exponential, 0.2, 10, 0.94366364414862012},  // A* = 0.212
    {"exponential_second_branch", Family::Exponential, 0.4, 10, 0.59965455336944604},
    {"exponential_third_branch", Family::Exponential, 0.8, 10, 0.18146131291151869},
    {"exponential_last_branch", Family::Exponential, 3.0, 10, 0.00066165915911576546},
    {"exponential_before_vertex", Family::Exponential, 9.0, 10, 6.0193281551507416e-7},  // A* = 9.54 < 10.03
    {"exponential_past_vertex", Family::Exponential, 20, 10, 5.806399381511891e-7},
};

class AndersonDarlingPValues : public ::testing::TestWithParam<PValueCase> {};

// 1e-13: a polynomial and an exponential in doubles.
TEST_P(AndersonDarlingPValues, FollowTheBranchesAndTheClamp) {
  const PValueCase& c = GetParam();
  const auto p = AndersonDarlingPValue(c.family, c.ad, c.n);
  ASSERT_TRUE(p.has_value());
  EXPECT_TRUE(RelativelyNear(c.p, *p, 1e-13));
}

INSTANTIATE_TEST_SUITE_P(Formulas, AndersonDarlingPValues, ::testing::ValuesIn(kPValueCases), test::CaseName{});

TEST(AndersonDarlingPValue, OnlyForTheFamiliesWithAFormula) {
  for (Family f : ALL_DISTRIBUTION_FAMILIES) {
    const bool hasFormula = f == Family::Normal || f == Family::Lognormal || f == Family::Exponential;
    EXPECT_EQ(AndersonDarlingPValue(f, 0.5, 20).has_value(), hasFormula) << DistributionName(f);
  }
}

std::vector<Family> FittedFamilies(const DistributionIdentification& id) {
  std::vector<Family> fitted;
  for (Family f : ALL_DISTRIBUTION_FAMILIES)
    if (id.Of(f).distribution) fitted.push_back(f);
  return fitted;
}

// A family that cannot be fitted has every number null.
void ExpectAllNull(const DistributionFit& row) {
  const std::string name(DistributionName(row.family));
  EXPECT_FALSE(row.distribution) << name;
  EXPECT_FALSE(row.logLikelihood) << name;
  EXPECT_FALSE(row.ad) << name;
  EXPECT_FALSE(row.p) << name;
  EXPECT_FALSE(row.lrtP) << name;
  EXPECT_FALSE(row.capability) << name;
}

const std::vector<Family> kPositiveOnly = {Family::Lognormal, Family::Exponential, Family::Weibull, Family::Gamma,
                                           Family::Loglogistic};

TEST(DistributionIdentification, NothingFitsNoValues) {
  const auto id = IdentifyDistributions({}, {});
  for (const auto& row : id.table) ExpectAllNull(row);
  EXPECT_FALSE(id.BestByAndersonDarling());
}

// One value, or all equal: only the exponential, beta = the mean, fits.
// Expected from the definitions: l = -n ln beta - n; with n = 1 every value
// sits at F = 1 - e^-1, so A^2 = -ln(1 - e^-1), and the exponential p-value
// of A* = 1.6 A^2 (mpmath).
TEST(DistributionIdentification, OneValueOrAllEqualLeaveTheExponentialOnly) {
  const auto one = IdentifyDistributions(std::vector<double>{5.0}, {});
  EXPECT_EQ(FittedFamilies(one), std::vector<Family>{Family::Exponential});
  const auto& e = one.Of(Family::Exponential);
  EXPECT_TRUE(RelativelyNear(5.0, e.distribution->Parameters().scale, 1e-15));
  EXPECT_TRUE(RelativelyNear(-2.6094379124341004, *e.logLikelihood, 1e-15));
  EXPECT_TRUE(RelativelyNear(0.45867514538708189, *e.ad, 1e-14));
  EXPECT_TRUE(RelativelyNear(0.25202515847799094, *e.p, 1e-13));
  EXPECT_EQ(one.table.front().family, Family::Exponential);

  const std::vector<double> equal(7, 0.1);  // their sum is not 7 x 0.1 in doubles
  const auto same = IdentifyDistributions(equal, {});
  EXPECT_EQ(FittedFamilies(same), std::vector<Family>{Family::Exponential});
  for (Family f : ALL_DISTRIBUTION_FAMILIES)
    if (f != Family::Exponential) ExpectAllNull(same.Of(f));

  for (const auto& values : {std::vector<double>{-5.0}, std::vector<double>{0.0, 0.0}}) {
    const auto none = IdentifyDistributions(values, {});
    EXPECT_TRUE(FittedFamilies(none).empty());
  }
}

TEST(DistributionIdentification, ValuesOutsideTheSupportNullThePositiveFamiliesOnly) {
  const std::vector<std::vector<double>> samples = {
      {0.0, 1.2, 2.5, 0.7, 3.1, 1.9, 0.4, 2.2},    // a zero: flatness, runout
      {-0.3, 1.2, 2.5, 0.7, 3.1, 1.9, 0.4, 2.2},   // a negative value
  };
  for (const auto& values : samples) {
    const auto id = IdentifyDistributions(values, {});
    for (Family f : kPositiveOnly) ExpectAllNull(id.Of(f));
    for (Family f : {Family::Normal, Family::Sev, Family::Lev, Family::Logistic, Family::Exponential2})
      EXPECT_TRUE(id.Of(f).distribution) << DistributionName(f);
  }
}

TEST(DistributionIdentification, TwoValuesAndTiesFitTheTwoParameterFamilies) {
  // Expected from the closed forms: mean 4.65, sd 0.45 (n in the
  // denominator); beta = 2 (4.65 - 4.2) = 0.9, threshold 4.2 - 0.45.
  const auto two = IdentifyDistributions(std::vector<double>{5.1, 4.2}, {});
  for (Family f : {Family::Normal, Family::Lognormal, Family::Exponential, Family::Exponential2, Family::Weibull,
                   Family::Gamma, Family::Sev, Family::Lev, Family::Logistic, Family::Loglogistic})
    EXPECT_TRUE(two.Of(f).distribution) << DistributionName(f);
  EXPECT_TRUE(RelativelyNear(4.65, two.Of(Family::Normal).distribution->Parameters().location, 1e-15));
  EXPECT_TRUE(RelativelyNear(0.45, two.Of(Family::Normal).distribution->Parameters().scale, 1e-14));
  EXPECT_TRUE(RelativelyNear(0.9, two.Of(Family::Exponential2).distribution->Parameters().scale, 1e-14));
  EXPECT_TRUE(RelativelyNear(3.75, two.Of(Family::Exponential2).distribution->Parameters().threshold, 1e-15));

  const std::vector<double> ties = {2.0, 2.0, 2.0, 2.5, 2.5, 3.0, 3.5, 2.0, 2.5, 4.0};
  const auto tied = IdentifyDistributions(ties, {});
  for (Family f : ALL_DISTRIBUTION_FAMILIES) {
    const auto& row = tied.Of(f);
    if (!row.distribution) continue;
    EXPECT_TRUE(std::isfinite(*row.logLikelihood)) << DistributionName(f);
    EXPECT_TRUE(row.ad && std::isfinite(*row.ad)) << DistributionName(f);
  }
}

TEST(DistributionIdentification, AValueThatIsNotANumberFitsNothing) {
  const auto id = IdentifyDistributions(std::vector<double>{1.0, 2.0, std::numeric_limits<double>::infinity()}, {});
  EXPECT_TRUE(FittedFamilies(id).empty());
}

// The profile of the gamma3 threshold rises all the way to x_(1) for these
// exponential-like values (the gamma shape falls below 1 as the threshold
// approaches): no interior maximum, no fit (checked with mpmath by
// tools/fits_reference/reference.py). For values skewed to the left every
// log family's profile rises towards the normal as the threshold goes to
// minus infinity: again none.
TEST(DistributionIdentification, ThreeParameterFitsNeedAnInteriorMaximum) {
  const std::vector<double> exponentialLike = {0.925359432375853,  16.12631061782438,  1.0992813386994957,
                                               0.346086117320411,  5.3993912569673626, 1.495917293563347,
                                               1.6542641304711219, 0.08914032588682762, 2.2921995897649476,
                                               3.1243752430425147, 0.6918059740476984, 5.031643981547946};
  const auto rising = IdentifyDistributions(exponentialLike, {});
  ExpectAllNull(rising.Of(Family::Gamma3));
  EXPECT_TRUE(rising.Of(Family::Gamma).distribution);

  std::vector<double> leftSkewed;
  for (double x : exponentialLike) leftSkewed.push_back(20 - x);
  const auto limitward = IdentifyDistributions(leftSkewed, {});
  for (Family f : {Family::Lognormal3, Family::Gamma3, Family::Loglogistic3}) ExpectAllNull(limitward.Of(f));
  EXPECT_FALSE(limitward.Of(Family::Lognormal3).lrtP);
}

TEST(DistributionIdentification, RowsByAndersonDarlingWithTheUnfittedLastInListOrder) {
  const std::vector<double> values = {-0.3, 1.2, 2.5, 0.7, 3.1, 1.9, 0.4, 2.2, 1.1, 1.6};
  const auto id = IdentifyDistributions(values, {});
  std::size_t firstNull = id.table.size();
  for (std::size_t k = 0; k < id.table.size(); ++k)
    if (!id.table[k].ad) {
      firstNull = k;
      break;
    }
  ASSERT_LT(firstNull, id.table.size());
  for (std::size_t k = 1; k < firstNull; ++k) EXPECT_LE(*id.table[k - 1].ad, *id.table[k].ad) << k;
  for (std::size_t k = firstNull; k < id.table.size(); ++k) {
    EXPECT_FALSE(id.table[k].ad);
    if (k > firstNull) {
      EXPECT_LT(static_cast<int>(id.table[k - 1].family), static_cast<int>(id.table[k].family));
    }
  }
  EXPECT_EQ(id.BestByAndersonDarling(), id.table.front().family);
}

// With two values several families reach the same A^2 (mpmath: normal and
// lognormal 0.25048, logistic and loglogistic 0.31794, Weibull, sev and lev
// 0.36528), which doubles round apart; equal A^2 keep the list's order.
TEST(DistributionIdentification, EqualAndersonDarlingKeepsTheListOrder) {
  const auto id = IdentifyDistributions(std::vector<double>{4.2, 5.1}, {});
  std::vector<std::string> order;
  for (const auto& row : id.table) order.emplace_back(DistributionName(row.family));
  const std::vector<std::string> expected = {"normal", "lognormal", "logistic", "loglogistic", "exponential2", "gamma",
                                             "weibull", "sev", "lev", "exponential", "lognormal3", "weibull3",
                                             "gamma3", "loglogistic3"};
  EXPECT_EQ(expected, order);
}

TEST(DistributionIdentification, TheOrderOfTheValuesDoesNotMatter) {
  std::vector<double> values = {3.1, 4.7, 2.2, 8.9, 3.3, 5.0, 2.8, 6.1, 3.9, 4.4, 12.5, 3.0};
  const ToleranceLimits limits{1.0, std::nullopt, 12.0};
  const auto first = IdentifyDistributions(values, limits);
  std::reverse(values.begin(), values.end());
  std::rotate(values.begin(), values.begin() + 5, values.end());
  const auto second = IdentifyDistributions(values, limits);
  for (std::size_t k = 0; k < first.table.size(); ++k) {
    EXPECT_EQ(first.table[k].family, second.table[k].family);
    EXPECT_EQ(first.table[k].logLikelihood, second.table[k].logLikelihood);
    EXPECT_EQ(first.table[k].ad, second.table[k].ad);
  }
}

// x' = a x + b with the limits alike. The threshold search works in units
// of the values' range, so a correct search finds the same maximum: the
// parameters move with the units, l drops by n ln a, and A^2, the p-values,
// the indices and the fraction nonconforming stay. 1e-8: the fits converge
// to 1e-12 in their own units, the 3-parameter ones to 1e-11 on ln(gap).
TEST(DistributionIdentification, NewUnitsMoveTheParametersAndKeepTheVerdicts) {
  const std::vector<double> values = {-0.41, 0.62, 1.9,  0.05, 2.8,  1.15, 0.33, -0.12, 3.9, 0.86,
                                      1.42,  0.21, 5.3,  0.71, -0.3, 2.2,  1.01, 0.49,  1.7, 0.95};
  const ToleranceLimits limits{-1.0, std::nullopt, 6.0};
  const double a = 1000, b = -250;
  std::vector<double> moved;
  for (double x : values) moved.push_back(a * x + b);
  const ToleranceLimits movedLimits{a * *limits.LSL + b, std::nullopt, a * *limits.USL + b};
  const auto before = IdentifyDistributions(values, limits);
  const auto after = IdentifyDistributions(moved, movedLimits);
  const double n = static_cast<double>(values.size());
  int threeParameterFits = 0;
  for (Family f : {Family::Normal, Family::Lognormal3, Family::Exponential2, Family::Weibull3, Family::Gamma3,
                   Family::Sev, Family::Lev, Family::Logistic, Family::Loglogistic3}) {
    const auto& x = before.Of(f);
    const auto& y = after.Of(f);
    const std::string name(DistributionName(f));
    ASSERT_EQ(x.distribution.has_value(), y.distribution.has_value()) << name;
    if (!x.distribution) continue;
    if (HasThreshold(f)) ++threeParameterFits;
    const auto& p = x.distribution->Parameters();
    const auto& q = y.distribution->Parameters();
    const bool logScale = f == Family::Lognormal3 || f == Family::Loglogistic3;
    if (logScale) {
      EXPECT_TRUE(RelativelyNear(p.location + std::log(a), q.location, 1e-8)) << name;
      EXPECT_TRUE(RelativelyNear(p.scale, q.scale, 1e-8)) << name;
    } else {
      EXPECT_TRUE(RelativelyNear(p.shape, q.shape, 1e-8)) << name;
      EXPECT_TRUE(RelativelyNear(a * p.scale, q.scale, 1e-8)) << name;
      if (!HasThreshold(f)) {
        EXPECT_TRUE(RelativelyNear(a * p.location + b, q.location, 1e-8)) << name;
      }
    }
    if (HasThreshold(f)) {
      EXPECT_TRUE(RelativelyNear(a * p.threshold + b, q.threshold, 1e-8)) << name;
    }
    EXPECT_TRUE(RelativelyNear(*x.logLikelihood - n * std::log(a), *y.logLikelihood, 1e-8)) << name;
    EXPECT_TRUE(RelativelyNear(*x.ad, *y.ad, 1e-8)) << name;
    EXPECT_TRUE(RelativelyNear(*x.capability->CPL, *y.capability->CPL, 1e-8)) << name;
    EXPECT_TRUE(RelativelyNear(*x.capability->CPU, *y.capability->CPU, 1e-8)) << name;
    EXPECT_TRUE(RelativelyNear(*x.capability->ppm.total, *y.capability->ppm.total, 1e-8)) << name;
  }
  EXPECT_GE(threeParameterFits, 2) << "the case should exercise the threshold search";
}

}  // namespace
}  // namespace ketu
