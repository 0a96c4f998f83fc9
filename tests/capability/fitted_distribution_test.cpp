// A fitted member of each family: ln F and ln(1 - F) in both tails and far
// out in them, the density, the quantiles the percentile indices use, round
// trips, and what lies outside the support. Expected values from
// tools/fits_reference/generate_distribution_values.py (mpmath at 40 digits
// from the textbook formulas).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "capability/fits/families.h"
#include "test_support.h"

namespace ketu {
namespace {

using test::RelativelyNear;
using Family = DistributionFamily;

// Sets location, scale and threshold and leaves shape as DistributionParameters gives it by
// default; the threshold defaults to 0, so Location(10, 2) gives a two-parameter member, while
// Location(0.5, 0.8, 1) shifts a lognormal3 to start at 1.
DistributionParameters Location(double location, double scale, double threshold = 0) {
  DistributionParameters p;
  p.location = location;
  p.scale = scale;
  p.threshold = threshold;
  return p;
}

// Sets shape, scale and threshold, leaving location at its default; Exponential2 is built as
// Shape(0, 2, 1), shape 0, scale 2, threshold 1, and Weibull and Gamma keep threshold 0.
DistributionParameters Shape(double shape, double scale, double threshold = 0) {
  DistributionParameters p;
  p.shape = shape;
  p.scale = scale;
  p.threshold = threshold;
  return p;
}

// One point x of a member with its expected ln F, ln(1 - F) and density; the tolerance is a
// trailing default member, so a row with nine initializers overrides it, as the huge-shape gamma
// rows do with 1e-10.
struct TailCase {
  std::string name;
  Family family;
  DistributionParameters parameters;
  double x, logCdf, logSurvival, density;
  // 1e-12: a few roundings of Boost's erf and incomplete gamma (exact to
  // a few ulps) and of our logarithms. The gamma of shape 1e9 reads x/scale
  // rounded to 1e-16 where ln F moves by 2e-4 per unit: 1e-10 there.
  double tolerance = 1e-12;
};

// Some rows can be traced by hand: every centre of a symmetric member has ln F = ln(1 - F) = -ln
// 2; weibull_at_scale has (3/3)^1.7 = 1, so ln(1 - F) = -1; exponential2_centre has (3 - 1)/2 = 1,
// also -1; normal_lower is x = 4, three standard deviations below 10.
const TailCase kTailCases[] = {
    {"normal_centre", Family::Normal, Location(10, 2), 10, -0.69314718055994531, -0.69314718055994531,
     0.19947114020071634},
    {"normal_lower", Family::Normal, Location(10, 2), 4, -6.6077262215103495, -0.0013508099647481938,
     0.0022159242059690036},
    {"normal_far_upper", Family::Normal, Location(10, 2), 25, -3.1908916729109471e-14, -31.075890902890001,
     1.2171602665145049e-13},
    // erfc below the normal doubles: ln F from the extended-precision erfc;
    // ln(1 - F) is -5e-316, which a double holds as 0 or a subnormal.
    {"normal_beyond_double_tail", Family::Normal, Location(10, 2), -66, -726.55721601882013, 0,
     5.4861052600379648e-315},
    {"lognormal3_near_threshold", Family::Lognormal3, Location(0.5, 0.8, 1), 1.5, -2.6893688381440455,
     -0.070340704500545559, 0.32796924072707283},
    {"lognormal3_centre", Family::Lognormal3, Location(0.5, 0.8, 1), 3, -0.51853760365348601,
     -0.90483314314667781, 0.24217677488483339},
    {"lognormal3_upper", Family::Lognormal3, Location(0.5, 0.8, 1), 60, -3.8759962616125296e-6,
     -12.460709766429976, 3.8409545278538112e-7},
    {"exponential2_near_threshold", Family::Exponential2, Shape(0, 2, 1), 1.001, -7.6011524491255258,
     -0.00049999999999994493, 0.49975006248958466},
    {"exponential2_centre", Family::Exponential2, Shape(0, 2, 1), 3, -0.45867514538708189, -1.0,
     0.18393972058572116},
    {"exponential2_far_upper", Family::Exponential2, Shape(0, 2, 1), 80, -7.0043520261686452e-18, -39.5,
     3.5021760130843226e-18},
    {"weibull_near_zero", Family::Weibull, Shape(1.7, 3), 0.001, -13.610825478575009, -1.2271393058186612e-6,
     0.0020861342599128057},
    {"weibull_at_scale", Family::Weibull, Shape(1.7, 3), 3, -0.45867514538708189, -1.0, 0.20846501666381731},
    {"weibull_upper", Family::Weibull, Shape(1.7, 3), 15, -1.9982048107752737e-7, -15.42584656800024,
     3.4933864108536351e-7},
    {"gamma_near_zero", Family::Gamma, Shape(2.5, 1.2), 0.01, -13.175653764869025, -1.8962111074012448e-6,
     0.00047292422896228083},
    {"gamma_centre", Family::Gamma, Shape(2.5, 1.2), 3, -0.53764915794192454, -0.87735807223433292,
     0.20340253558231232},
    {"gamma_far_upper", Family::Gamma, Shape(2.5, 1.2), 40, -5.0534955112949245e-13, -28.313526024627541,
     4.0273367213447055e-13},
    // Shape 1e9: the values 100 +- 0.003, through Temme's expansion.
    {"gamma_huge_shape_lower", Family::Gamma, Shape(1e9, 1e-7), 99.98, -22.789642759995201,
     -1.2664379171204668e-10, 2.5938747583486665e-7, 1e-10},
    {"gamma_huge_shape_below_centre", Family::Gamma, Shape(1e9, 1e-7), 99.997, -1.7638070613494443,
     -0.18800703696034173, 80.442705608017695, 1e-10},
    {"gamma_huge_shape_centre", Family::Gamma, Shape(1e9, 1e-7), 100.0, -0.69313877015243101,
     -0.69315559103819516, 126.15662609049495, 1e-10},
    {"gamma_huge_shape_above_centre", Family::Gamma, Shape(1e9, 1e-7), 100.004, -0.10864673048778969,
     -2.2734852404973669, 56.684768001076821, 1e-10},
    {"gamma_huge_shape_upper", Family::Gamma, Shape(1e9, 1e-7), 100.03, -1.2015593828926753e-21,
     -48.170666753937956, 3.6428046512695264e-18, 1e-10},
    // Shape 400: Temme's expansion near the centre, Boost's own series and
    // fractions beyond sigma = 0.4.
    {"gamma3_far_lower", Family::Gamma3, Shape(400, 0.05, -10), 1, -62.257814901547823, -9.1574495113125999e-28,
     1.5084795904966715e-26},
    {"gamma3_centre", Family::Gamma3, Shape(400, 0.05, -10), 10, -0.67993656656899517, -0.70653465390004665,
     0.39885917610066099},
    {"gamma3_upper", Family::Gamma3, Shape(400, 0.05, -10), 20, -1.4863170579166976e-18, -41.050230387020377,
     1.005392336151986e-17},
    // ln F = ln(1 - Q) = -Q to all digits, Q = exp(ln(1 - F)).
    {"gamma3_far_upper", Family::Gamma3, Shape(400, 0.05, -10), 60, -std::exp(-503.72737899125087),
     -503.72737899125087, 2.4518132083246902e-218},
    {"sev_far_lower", Family::Sev, Location(5, 1.5), -10, -10.000022699879, -4.5399929762484852e-5,
     3.0265245770433213e-5},
    {"sev_centre", Family::Sev, Location(5, 1.5), 5, -0.45867514538708189, -1.0, 0.24525296078096155},
    {"sev_upper", Family::Sev, Location(5, 1.5), 9, -5.6191467962454396e-7, -14.391916095149894,
     5.3913510997865088e-6},
    {"lev_lower", Family::Lev, Location(5, 1.5), 0, -28.031624894526134, -6.6991544329606343e-13,
     1.2519212278346102e-11},
    {"lev_centre", Family::Lev, Location(5, 1.5), 5, -1.0, -0.45867514538708189, 0.24525296078096155},
    {"lev_far_upper", Family::Lev, Location(5, 1.5), 20, -4.5399929762484852e-5, -10.000022699879,
     3.0265245770433213e-5},
    {"logistic_far_lower", Family::Logistic, Location(0, 2), -80, -40.0, -4.248354255291589e-18,
     2.1241771276457945e-18},
    {"logistic_centre", Family::Logistic, Location(0, 2), 0, -0.69314718055994531, -0.69314718055994531, 0.125},
    {"logistic_far_upper", Family::Logistic, Location(0, 2), 80, -4.248354255291589e-18, -40.0,
     2.1241771276457945e-18},
    {"loglogistic3_near_threshold", Family::Loglogistic3, Location(1, 0.3, 2), 2.05, -13.319109221313406,
     -1.6428000902727404e-6, 0.00010951973613931426},
    {"loglogistic3_centre", Family::Loglogistic3, Location(1, 0.3, 2), 4.7, -0.7044574722198375,
     -0.68196338225411569, 0.30860293661910012},
    {"loglogistic3_far_upper", Family::Loglogistic3, Location(1, 0.3, 2), 300, -1.5858448335127467e-7,
     -15.656978446935832, 1.7738752307351431e-9},
};

// Parameterized over kTailCases; each case builds its own member, so no state passes between
// cases.
class FittedDistributionTails : public ::testing::TestWithParam<TailCase> {};

// Checks the logarithmic tails first, then F and 1 - F against the exponentials of the same
// expected values, so each probability is held to its own relative accuracy rather than being
// derived from the other.
TEST_P(FittedDistributionTails, LogTailsProbabilitiesAndDensity) {
  const TailCase& c = GetParam();
  // Constructed straight from a family and fixed parameters, with no fitting, so only the formulas
  // of that family are tested here.
  const FittedDistribution d(c.family, c.parameters);
  const auto tails = d.LogTailsAt(c.x);
  EXPECT_TRUE(RelativelyNear(c.logCdf, tails.logCdf, c.tolerance)) << "ln F";
  EXPECT_TRUE(RelativelyNear(c.logSurvival, tails.logSurvival, c.tolerance)) << "ln(1 - F)";
  // F and 1 - F each from their own formula: exact far in either tail.
  EXPECT_TRUE(RelativelyNear(std::exp(c.logCdf), d.Cdf(c.x), c.tolerance)) << "F";
  EXPECT_TRUE(RelativelyNear(std::exp(c.logSurvival), d.Survival(c.x), c.tolerance)) << "1 - F";
  // A subnormal density has only the digits its exponent leaves.
  const double densityTolerance = c.density < std::numeric_limits<double>::min() ? 1e-8 : c.tolerance;
  // Only normal_beyond_double_tail has a density (5.5e-315) below the smallest normal double,
  // about 2.2e-308, and so takes the looser 1e-8.
  EXPECT_TRUE(RelativelyNear(c.density, d.Density(c.x), densityTolerance)) << "density";
}

// One test instance per row of kTailCases.
INSTANTIATE_TEST_SUITE_P(Members, FittedDistributionTails, ::testing::ValuesIn(kTailCases), test::CaseName{});

struct QuantileCase {
  std::string name;
  Family family;
  DistributionParameters parameters;
  double low, median, high;  // X_0.00135, X_0.5, X_0.99865
};

// Several rows check by hand: the lognormal3 median is 1 + e^0.5 = 2.6487, the exponential2 median
// 1 + 2 ln 2 = 2.3863, the loglogistic3 median 2 + e = 4.7183; sev and lev mirror about 5, so sev
// low -4.9105 and lev high 14.9105 sum to 10, and the logistic's low is the negative of its high.
const QuantileCase kQuantileCases[] = {
    {"normal", Family::Normal, Location(10, 2), 4.0000460145932137, 10.0, 15.999953985406786},
    {"lognormal3", Family::Lognormal3, Location(0.5, 0.8, 1), 1.1495713721836387, 2.6487212707001281,
     19.173810862159043},
    {"exponential2", Family::Exponential2, Shape(0, 2, 1), 1.0027018241419125, 2.3862943611198906,
     14.215301373063598},
    {"weibull", Family::Weibull, Shape(1.7, 3), 0.061553794819199653, 2.4181830515577626, 9.1096541169468945},
    {"gamma", Family::Gamma, Shape(2.5, 1.2), 0.1427751320757838, 2.6108761146573163, 11.892763891256754},
    {"gamma_huge_shape", Family::Gamma, Shape(1e9, 1e-7), 99.990513506436489, 99.999999966666662,
     100.00948702688763},
    {"gamma3", Family::Gamma3, Shape(400, 0.05, -10), 7.1328913724982186, 9.9833358047232207, 13.133681134841705},
    {"sev", Family::Sev, Location(5, 1.5), -4.9104629598046935, 4.4502306191275035, 7.8323422589206455},
    {"lev", Family::Lev, Location(5, 1.5), 2.1676577410793545, 5.5497693808724965, 14.910462959804693},
    {"logistic", Family::Logistic, Location(0, 2), -13.212599548921685, 0.0, 13.212599548921685},
    {"loglogistic3", Family::Loglogistic3, Location(1, 0.3, 2), 2.3746024561231094, 4.7182818284590452,
     21.725060469177247},
};

// Parameterized over kQuantileCases, with the same per-case construction as the tail fixture.
class FittedDistributionQuantiles : public ::testing::TestWithParam<QuantileCase> {};

// 1e-12: Boost's quantiles are exact to a few ulps; the median of the
// logistic is 0, compared absolutely.
TEST_P(FittedDistributionQuantiles, PercentilePointsAndRoundTrips) {
  const QuantileCase& c = GetParam();
  const FittedDistribution d(c.family, c.parameters);
  // Relative comparisons at 1e-12 for each of the three tabulated points; the logistic's median of
  // 0 depends on how test::RelativelyNear treats a zero expectation.
  EXPECT_TRUE(RelativelyNear(c.low, d.Quantile(0.00135), 1e-12));
  EXPECT_TRUE(RelativelyNear(c.median, d.Quantile(0.5), 1e-12));
  EXPECT_TRUE(RelativelyNear(c.high, d.Quantile(0.99865), 1e-12));
  // 1e-9: X_p carries the rounding of threshold + (X_p - threshold).
  for (double p : {0.00135, 0.3, 0.5, 0.9, 0.99865}) {
    // The round trip F(X_p) = p is checked at two extra interior points, 0.3 and 0.9, as well as
    // the three tabulated ones, with a tolerance loose enough for the threshold shift.
    const double x = d.Quantile(p);
    EXPECT_TRUE(RelativelyNear(p, d.Cdf(x), 1e-9)) << "F(X_p) at p = " << p;
  }
}

INSTANTIATE_TEST_SUITE_P(Members, FittedDistributionQuantiles, ::testing::ValuesIn(kQuantileCases),
                         test::CaseName{});

// Thresholds are 1 for this lognormal3, -1 for the gamma3 and 0 for the two-parameter Weibull;
// each is checked exactly at its threshold and once below it.
TEST(FittedDistribution, BelowTheThresholdNothingLies) {
  const FittedDistribution lognormal3(Family::Lognormal3, Location(0.5, 0.8, 1));
  const FittedDistribution gamma3(Family::Gamma3, Shape(2, 1, -1));
  const FittedDistribution weibull(Family::Weibull, Shape(2, 1));
  // Each pair holds a member's address and a point; the first point of each member is its
  // threshold, the second lies below it, so the boundary itself is held to the same exact values.
  for (const auto& [d, x] : {std::pair{&lognormal3, 1.0}, std::pair{&lognormal3, -5.0}, std::pair{&gamma3, -1.0},
                             std::pair{&gamma3, -3.0}, std::pair{&weibull, 0.0}, std::pair{&weibull, -2.0}}) {
    // Exact equality, not a tolerance: outside the support the values must be the limits
    // themselves, F = 0, 1 - F = 1 and density 0.
    EXPECT_EQ(d->Cdf(x), 0) << x;
    EXPECT_EQ(d->Survival(x), 1) << x;
    EXPECT_EQ(d->Density(x), 0) << x;
    const auto tails = d->LogTailsAt(x);
    // ln 0 must be minus infinity exactly, and ln(1 - F) exactly 0, so nothing downstream sees a
    // finite but huge log-probability.
    EXPECT_EQ(tails.logCdf, -INFINITY) << x;
    EXPECT_EQ(tails.logSurvival, 0) << x;
  }
}

// Joins each family's parameter names in ParameterKeys order with a trailing space, so both the
// order and the count of keys show in one string.
TEST(FittedDistribution, ParameterKeysFollowTheReportNames) {
  const auto names = [](Family f) {
    std::string s;
    for (ParameterKey k : ParameterKeys(f)) s += std::string(ParameterName(k)) + " ";
    return s;
  };
  // Normal reports mean and sd even though its parameters are built with Location, which sets the
  // location and scale fields.
  EXPECT_EQ(names(Family::Normal), "mean sd ");
  EXPECT_EQ(names(Family::Lognormal3), "location scale threshold ");
  // Exponential has one key and Exponential2 adds the threshold, so the key count follows the
  // family, not the struct, which always has all four fields.
  EXPECT_EQ(names(Family::Exponential), "scale ");
  EXPECT_EQ(names(Family::Exponential2), "scale threshold ");
  EXPECT_EQ(names(Family::Weibull3), "shape scale threshold ");
  EXPECT_EQ(names(Family::Gamma), "shape scale ");
  EXPECT_EQ(names(Family::Sev), "location scale ");
  EXPECT_EQ(names(Family::Loglogistic), "location scale ");
  // DistributionName gives the report's family name; the suffixed families keep their digit, as in
  // loglogistic3 and exponential2.
  EXPECT_EQ(DistributionName(Family::Loglogistic3), "loglogistic3");
  EXPECT_EQ(DistributionName(Family::Exponential2), "exponential2");
}

}  // namespace
}  // namespace ketu
