// Distribution functions and critical values.
//
// Unless a row says otherwise, reference values were computed with mpmath at
// 40 significant digits from the exact double arguments: ncdf for the normal
// distribution, sqrt(2)*erfinv(2p-1) for its quantile, the regularized
// incomplete gamma and beta functions (solved by bisection) for the
// chi-square, Student and F distributions.
#include "stats/distributions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/registry.h"
#include "test_support.h"

namespace ketu {
namespace {

using test::AbsolutelyNear;
using test::RelativelyNear;

constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------- NormalCdf

TEST(StatsNormalCdf, ExactValuesAndClamps) {
  EXPECT_EQ(NormalCdf(0.0), 0.5);
  EXPECT_EQ(NormalCdf(-0.0), 0.5);
  EXPECT_EQ(NormalCdf(8.0), 1.0);
  EXPECT_EQ(NormalCdf(1e300), 1.0);
  EXPECT_EQ(NormalCdf(HUGE_VAL), 1.0);
  EXPECT_EQ(NormalCdf(-14.0), 0.0);
  EXPECT_EQ(NormalCdf(-HUGE_VAL), 0.0);
  // Just inside the clamps the tails are still resolved, not rounded to 0 or 1.
  EXPECT_GT(NormalCdf(-13.9), 0.0);
  EXPECT_LT(NormalCdf(7.99), 1.0);
}

struct CdfCase {
  double x;
  double expected;
  double relTol;
};

// Tolerances: the continued fraction (x < -3.5) and the series for x > 0 run
// in extended precision and are rounded once, so 2 ulps (4.5e-16) relative.
// For -3.5 <= x < 0 the series returns 0.5 - sum: the rounded constant
// 0.398942280401432700 for 1/sqrt(2 pi) is 5.6e-17 too large, and the
// cancellation magnifies that by (0.5 - Phi)/Phi (2150 at x = -3.5), hence the
// wider bounds there. Above 2.32 the result 1 - Q is a double near 1: one ulp.
TEST(StatsNormalCdf, MatchesReferenceInBothBranchesAndTails) {
  const std::vector<CdfCase> cases = {
      {-13.9, 3.1670682681307790801e-44, 4.5e-16},  // far lower tail, continued fraction
      {-10.0, 7.619853024160526066e-24, 4.5e-16},
      {-5.0, 2.8665157187919391167e-7, 4.5e-16},
      {-3.6, 0.00015910859015753382532, 4.5e-16},
      {-3.5, 0.00023262907903552503635, 2e-13},  // series, worst cancellation
      {-3.0, 0.0013498980316300945267, 3e-14},
      {-2.0, 0.0227501319481792072, 2e-15},
      {-1.0, 0.15865525393145705141, 4.5e-16},
      {-0.5, 0.30853753872598689636, 4.5e-16},
      {0.1, 0.53982783727702898367, 4.5e-16},
      {1.0, 0.84134474606854294859, 4.5e-16},
      {2.0, 0.9772498680518207928, 4.5e-16},
      {2.32, 0.98982956133128031843, 4.5e-16},  // last point of the series
      {2.33, 0.99009692444083574979, 2.3e-16},  // continued fraction, upper side
      {3.0, 0.99865010196836990547, 2.3e-16},
      {5.0, 0.99999971334842812081, 2.3e-16},
      {7.9, 0.99999999999999860548, 2.3e-16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_TRUE(RelativelyNear(c.expected, NormalCdf(c.x), c.relTol));
  }
}

// Walks across both branch limits (-3.5 and 2.32) and checks that the two
// tails fit together: Phi(x) + Phi(-x) = 1 and no step goes backwards.
TEST(StatsNormalCdf, SymmetricAndMonotoneAcrossBranches) {
  double previous = 0.0;
  for (int i = -14000; i <= 8000; ++i) {
    const double x = i / 1000.0;
    const double value = NormalCdf(x);
    ASSERT_GE(value, previous) << "x = " << x;
    previous = value;
    if (std::fabs(x) < 8.0) {
      ASSERT_TRUE(AbsolutelyNear(1.0, value + NormalCdf(-x), 3.4e-16)) << "x = " << x;
    }
  }
}

// ----------------------------------------------------------- NormalQuantile

TEST(StatsNormalQuantile, ClampsAreAsymmetric) {
  EXPECT_EQ(NormalQuantile(1e-28), -11.0);
  EXPECT_EQ(NormalQuantile(0.0), -11.0);
  EXPECT_EQ(NormalQuantile(-1.0), -11.0);
  EXPECT_EQ(NormalQuantile(0.99999999999), 6.7);
  EXPECT_EQ(NormalQuantile(1.0), 6.7);
  EXPECT_EQ(NormalQuantile(2.0), 6.7);
  // Just inside the lower clamp the formula runs (and is about 0.05 off).
  EXPECT_NE(NormalQuantile(2e-28), -11.0);
  EXPECT_GT(NormalQuantile(2e-28), -11.0);
}

TEST(StatsNormalQuantile, KnownPoints) {
  // 1.959963984540054: the textbook 97.5 % point; the method is good to 3e-10.
  EXPECT_TRUE(AbsolutelyNear(1.9599639845400538556, NormalQuantile(0.975), 3e-10));
  // At p = 0.5 the starting value is not exactly 0 and one correction step
  // leaves about -1.4e-10: a symmetric shortcut would give 0.
  const double centre = NormalQuantile(0.5);
  EXPECT_LT(centre, 0.0);
  EXPECT_TRUE(AbsolutelyNear(-1.4e-10, centre, 1e-11));
}

struct QuantileCase {
  double p;
  double expected;
  double absTol;
};

// 3e-10 is the accuracy of one high-order correction from the rational
// starting value. Further out 1 - NormalCdf(z0) is a double near 1, whose
// rounding (up to 5.6e-17) divided by the density gives the error: about
// 3e-10 at 1e-8, 6e-8 at 1e-10 and 6e-7 at 1e-12.
TEST(StatsNormalQuantile, MatchesReferenceAcrossTheRange) {
  const std::vector<QuantileCase> cases = {
      {1e-12, -7.0344838253011319326, 1e-6},
      {1e-10, -6.3613409024040561991, 1e-7},
      {1e-8, -5.6120012441747887279, 3e-10},
      {1e-6, -4.7534243088228989573, 3e-10},
      {1e-4, -3.7190164854556805523, 3e-10},
      {0.001, -3.0902323061678135354, 3e-10},
      {0.01, -2.3263478740408410931, 3e-10},
      {0.025, -1.9599639845400542118, 3e-10},
      {0.05, -1.644853626951472688, 3e-10},
      {0.1, -1.2815515655446004353, 3e-10},
      {0.3, -0.52440051270804081597, 3e-10},
      {0.7, 0.52440051270804065631, 3e-10},
      {0.9, 1.2815515655446005935, 3e-10},
      {0.95, 1.6448536269514722843, 3e-10},
      {0.99, 2.3263478740408407676, 3e-10},
      {0.999, 3.0902323061678132778, 3e-10},
      {1 - 1e-4, 3.7190164854557083867, 3e-10},
      {1 - 1e-6, 4.7534243088170877657, 3e-10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p);
    EXPECT_TRUE(AbsolutelyNear(c.expected, NormalQuantile(c.p), c.absTol));
  }
}

// Quantile of the distribution function gives the point back, within the
// quantile's 3e-10 (p from about 1e-6 to 1 - 1e-6 here).
TEST(StatsNormalQuantile, InvertsNormalCdf) {
  for (int i = -19; i <= 19; ++i) {
    const double z = i / 4.0;
    SCOPED_TRACE(z);
    EXPECT_TRUE(AbsolutelyNear(z, NormalQuantile(NormalCdf(z)), 3e-10));
  }
}

// -------------------------------------------------------- ChiSquareQuantile

TEST(StatsChiSquareQuantile, ClosedFormsForOneAndTwoDegrees) {
  // df = 2: -2 ln p exactly (the chi-square(2) tail is exp(-q/2)).
  EXPECT_TRUE(RelativelyNear(5.9914645471079819869, ChiSquareQuantile(2, 0.05), 2.3e-16));
  EXPECT_TRUE(RelativelyNear(9.2103403719761827361, ChiSquareQuantile(2, 0.01), 2.3e-16));
  // df = 1: the square of the normal point; its 3e-10 error doubles by 2z.
  EXPECT_TRUE(AbsolutelyNear(3.8414588206941258653, ChiSquareQuantile(1, 0.05), 1.2e-9));
  EXPECT_TRUE(AbsolutelyNear(6.6348966010212151014, ChiSquareQuantile(1, 0.01), 1.6e-9));
}

// The approximation's own values, not the exact quantiles: they pin the
// coefficients of both expansions (df = 3 at 0.05 takes the small-df one,
// df = 10 the other). Expected values as published with the method's
// description; the exact quantiles are 7.8147279 and 18.307038.
TEST(StatsChiSquareQuantile, ApproximationValues) {
  EXPECT_TRUE(RelativelyNear(7.8152377, ChiSquareQuantile(3, 0.05), 1e-8));
  EXPECT_TRUE(RelativelyNear(18.306932, ChiSquareQuantile(10, 0.05), 3e-8));
}

struct ChiCase {
  int df;
  double p;
  double exact;
  double relTol;
};

// Relative accuracy of the approximation over 0.01 <= p <= 0.99: about 1e-3
// at df = 3, 1e-4 at 5, 3e-5 at 10 and 1e-7 from 50 on (it is best near
// p = 0.05 and worst in the lower tail, p = 0.95).
TEST(StatsChiSquareQuantile, ApproximationAccuracy) {
  const std::vector<ChiCase> cases = {
      {3, 0.01, 11.344866730144371886, 1e-3},  {3, 0.05, 7.8147279032511798314, 1e-3},
      {3, 0.5, 2.3659738843753382661, 1e-3},   {3, 0.95, 0.35184631774927161979, 1e-3},
      {5, 0.01, 15.086272469388990062, 1e-4},  {5, 0.1, 9.2363568997811183008, 1e-4},
      {5, 0.95, 1.1454762260617697329, 1e-4},  {10, 0.01, 23.209251158954359618, 3e-5},
      {10, 0.5, 9.3418177655919674406, 3e-5},  {10, 0.99, 2.5582121601872066298, 3e-5},
      {50, 0.05, 67.504806549541199641, 1e-7}, {50, 0.95, 34.7642516835017498, 1e-7},
      {100, 0.01, 135.80672317102678037, 1e-7}, {100, 0.99, 70.064894925399803038, 1e-7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "df " << c.df << " p " << c.p);
    EXPECT_TRUE(RelativelyNear(c.exact, ChiSquareQuantile(c.df, c.p), c.relTol));
  }
}

// ---------------------------------------------------------- StudentQuantile

TEST(StatsStudentQuantile, OutsideTheDomainIsNoValue) {
  EXPECT_EQ(StudentQuantile(0, 0.05), NO_VALUE);
  EXPECT_EQ(StudentQuantile(-3, 0.05), NO_VALUE);
  EXPECT_EQ(StudentQuantile(5, 0.0), NO_VALUE);
  EXPECT_EQ(StudentQuantile(5, -0.1), NO_VALUE);
  EXPECT_EQ(StudentQuantile(5, 1.0), NO_VALUE);
  EXPECT_EQ(StudentQuantile(5, 1.5), NO_VALUE);
}

TEST(StatsStudentQuantile, ClosedFormsForOneAndTwoDegrees) {
  // n = 1 is Cauchy: cot(p pi / 2); n = 2: sqrt(2/(p(2-p)) - 2). A few ulps.
  EXPECT_TRUE(RelativelyNear(12.706204736174704646, StudentQuantile(1, 0.05), 1e-15));
  EXPECT_TRUE(RelativelyNear(63.656741162871570, StudentQuantile(1, 0.01), 1e-14));
  EXPECT_TRUE(RelativelyNear(4.3026527297494638523, StudentQuantile(2, 0.05), 1e-15));
}

struct StudentCase {
  int n;
  double p;
  double exact;
};

// Hill's method is good to 2e-5 absolute for n >= 3 and 0.001 <= p <= 0.5;
// the rows reach both its tail expansion (small p, few degrees of freedom)
// and its normal expansion, and the n < 5 correction.
TEST(StatsStudentQuantile, HillAccuracy) {
  const std::vector<StudentCase> cases = {
      {3, 0.001, 12.923978636687482975}, {3, 0.05, 3.1824463052837095204},  {3, 0.5, 0.76489232840434528066},
      {4, 0.01, 4.6040948713499931977},  {4, 0.2, 1.5332062740589438638},   {5, 0.001, 6.8688266258811102162},
      {5, 0.05, 2.570581835636315469},   {10, 0.001, 4.586893858702635886}, {10, 0.05, 2.2281388519862747157},
      {10, 0.5, 0.69981206131243162734}, {30, 0.01, 2.7499956535672253238}, {30, 0.1, 1.6972608865939578196},
      {100, 0.001, 3.3904913111642299131}, {100, 0.2, 1.2900747613465159371},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "n " << c.n << " p " << c.p);
    EXPECT_TRUE(AbsolutelyNear(c.exact, StudentQuantile(c.n, c.p), 2e-5));
  }
  EXPECT_TRUE(AbsolutelyNear(2.228139, StudentQuantile(10, 0.05), 5e-7));
}

// ---------------------------------------------------------------- FisherCdf

TEST(StatsFisherCdf, OneAndOneDegreesIsTheArctangentLaw) {
  // F(1, 1) is the square of a Cauchy variable: P(F <= x) = (2/pi) atan(sqrt x).
  for (double x : {0.01, 0.5, 1.0, 3.0, 4052.0, 1e6}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(RelativelyNear(2 / kPi * std::atan(std::sqrt(x)), FisherCdf(1, 1, x), 1e-15));
  }
  // Equal degrees of freedom: the median is 1.
  EXPECT_TRUE(AbsolutelyNear(0.5, FisherCdf(5, 5, 1.0), 2.3e-16));
}

struct FisherCdfCase {
  int m;
  int n;
  double x;
  double expected;
  double absTol;
};

// The finite series are exact up to rounding (1e-14 allows some tens of
// roundings); the normal approximation for m + n > 500 is good to a few
// units in the third decimal, and much worse when one side has a single
// degree of freedom.
TEST(StatsFisherCdf, MatchesTheIncompleteBetaFunctionInEveryBranch) {
  const std::vector<FisherCdfCase> cases = {
      {2, 10, 4.1, 0.94992245151891614293, 1e-14},    // m even
      {4, 7, 0.5, 0.26231350936734882078, 1e-14},     // m even, series in m
      {3, 6, 2.0, 0.78444658537882615988, 1e-14},     // n even
      {7, 12, 1.3, 0.67124066271995479586, 1e-14},    // n even, series in n
      {3, 5, 1.7, 0.71847845084025664353, 1e-14},     // both odd
      {7, 9, 0.8, 0.39296896517029166015, 1e-14},     // both odd, both series
      {1, 9, 3.0, 0.88269319698576183981, 1e-14},     // both odd, m = 1
      {11, 1, 2.0, 0.49420788490246018548, 1e-14},    // both odd, n = 1
      {600, 600, 1.05, 0.72483860360526722273, 5e-3},  // large samples
      {10, 600, 2.0, 0.96884280741687733755, 5e-3},
      {499, 1, 3.0, 0.56396325502983285294, 1e-14},   // both odd, m + n = 500
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "F(" << c.m << ", " << c.n << ") at " << c.x);
    EXPECT_TRUE(AbsolutelyNear(c.expected, FisherCdf(c.m, c.n, c.x), c.absTol));
  }
}

TEST(StatsFisherCdf, ZeroAtAndBelowZeroInEveryBranch) {
  for (auto [m, n] : {std::pair{2, 5}, {3, 4}, {3, 5}, {600, 601}, {501, 1}}) {
    SCOPED_TRACE(::testing::Message() << m << ", " << n);
    EXPECT_EQ(FisherCdf(m, n, 0.0), 0.0);
    EXPECT_EQ(FisherCdf(m, n, -1.0), 0.0);
  }
}

TEST(StatsFisherCdf, NeverAboveOne) {
  for (auto [m, n] : {std::pair{2, 5}, {4, 4}, {3, 4}, {3, 5}, {1, 1}, {9, 7}}) {
    for (double x : {1e3, 1e8, 1e15, 1e300}) {
      const double value = FisherCdf(m, n, x);
      EXPECT_LE(value, 1.0) << m << ", " << n << " at " << x;
      EXPECT_GT(value, 0.97) << m << ", " << n << " at " << x;
    }
  }
}

TEST(StatsFisherCdf, NegativeDegreesOfFreedomAreReportedOnStandardOutput) {
  ::testing::internal::CaptureStdout();
  FisherCdf(-1, 5, 1.0);
  FisherCdf(3, -2, 1.0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Fisher !!!\nFisher !!!\n");

  ::testing::internal::CaptureStdout();
  FisherCdf(3, 5, 1.0);
  FisherCdf(0, 0, 1.0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// ----------------------------------------------------------- FisherQuantile

// Bisection of [0, 400] stops once the bracket is 1e-4 wide and returns the
// last midpoint, so the result is a multiple of 400 / 2^22 within 1e-4 of the
// quantile. The exact values were found by running the same bisection in
// mpmath with the exact distribution function.
TEST(StatsFisherQuantile, BisectionOnTheFirstInterval) {
  EXPECT_EQ(FisherQuantile(2, 10, 0.05), 4.102802276611328125);
  EXPECT_EQ(FisherQuantile(3, 20, 0.01), 4.938220977783203125);
}

struct FisherQuantileCase {
  int m;
  int n;
  double alpha;
  double exact;
};

// The first four lie inside [0, 400]; the rest lie above it and need the
// widened interval (the fixed [0, 400] gave 399.9999 for all of them).
TEST(StatsFisherQuantile, WithinTheBisectionWidthOfTheQuantile) {
  const std::vector<FisherQuantileCase> cases = {
      {5, 50, 0.1, 1.9659988560290816922},     {10, 5, 0.05, 4.7350630696934208406},
      {4, 4, 0.2, 2.4826129193225873953},      {2, 3, 0.002, 92.994078742115486046},
      {1, 1, 0.01, 4052.1806954768289531},     {1, 2, 0.001, 998.50025012506251045},
      {10, 1, 0.01, 6055.8467073958313288},    {1, 1, 0.001, 405284.06790284889571},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "F(" << c.m << ", " << c.n << ") alpha " << c.alpha);
    const double quantile = FisherQuantile(c.m, c.n, c.alpha);
    EXPECT_TRUE(AbsolutelyNear(c.exact, quantile, 1e-4));
  }
}

// 22 bisection steps, each evaluating the distribution at mid and afresh at
// lo: one diagnostic line per evaluation, nothing else.
TEST(StatsFisherQuantile, NegativeDegreesOfFreedomReportEveryEvaluation) {
  ::testing::internal::CaptureStdout();
  FisherQuantile(3, -2, 0.05);
  const std::string output = ::testing::internal::GetCapturedStdout();
  std::string expected;
  for (int i = 0; i < 44; ++i) expected += "Fisher !!!\n";
  EXPECT_EQ(output, expected);
}

// ------------------------------------------------------ GrubbsCriticalValue

TEST(StatsGrubbsCriticalValue, OutsideTheDomainIsNoValue) {
  EXPECT_EQ(GrubbsCriticalValue(2, true, 0.05), NO_VALUE);
  EXPECT_EQ(GrubbsCriticalValue(2, false, 0.05), NO_VALUE);
  EXPECT_EQ(GrubbsCriticalValue(10, true, 0.0), NO_VALUE);
  EXPECT_EQ(GrubbsCriticalValue(10, true, 1.0), NO_VALUE);
  EXPECT_EQ(GrubbsCriticalValue(10, false, -0.5), NO_VALUE);
}

struct GrubbsCase {
  int n;
  double alpha;
  double expected;
};

// Table entries are returned as stored: no interpolation, alpha falls to the
// column of the nearest tabulated level at or below it (0.025 below 0.05).
TEST(StatsGrubbsCriticalValue, TableColumnsAndRows) {
  const std::vector<GrubbsCase> cases = {
      {10, 0.2, 2.03},  {10, 0.1, 2.03},   {10, 0.099, 2.10}, {10, 0.08, 2.10},   {10, 0.075, 2.10},
      {10, 0.074, 2.18}, {10, 0.05, 2.18}, {10, 0.0499, 2.29}, {10, 0.01, 2.29}, {3, 0.05, 1.15},
      {4, 0.025, 1.48}, {15, 0.075, 2.32}, {20, 0.1, 2.38},   {20, 0.01, 2.71},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "n " << c.n << " alpha " << c.alpha);
    EXPECT_EQ(GrubbsCriticalValue(c.n, true, c.alpha), c.expected);
  }
}

// Beyond the table (or without it): the normal point of (1 - alpha)^(1/n),
// the Bonferroni-type bound. References: mpmath's normal quantile of that
// probability; the tolerance is the normal quantile's 3e-10.
TEST(StatsGrubbsCriticalValue, NormalApproximationOutsideTheTable) {
  EXPECT_TRUE(AbsolutelyNear(2.8704209472173138088, GrubbsCriticalValue(25, true, 0.05), 3e-10));
  EXPECT_TRUE(AbsolutelyNear(3.3028880491957496597, GrubbsCriticalValue(21, true, 0.01), 3e-10));
  EXPECT_TRUE(AbsolutelyNear(2.5678753685925714591, GrubbsCriticalValue(10, false, 0.05), 3e-10));
  EXPECT_TRUE(AbsolutelyNear(3.0748477129907338094, GrubbsCriticalValue(100, false, 0.1), 3e-10));
}

}  // namespace
}  // namespace ketu
