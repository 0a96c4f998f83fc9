// The multivariate stability, normality and centring tests as pure functions.
// "exact" references: an exact rational computation (Python fractions) on the
// doubles of the data with centred sums and a pivoted inverse, independent of
// the one-pass formulas used here; logarithms and square roots in double.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "multi_session.h"
#include "multivariate/multivariate_estimators.h"
#include "multivariate/multivariate_tests.h"
#include "stats/distributions.h"

namespace ketu {
namespace {

using multitest::BuiltInColumns;
using multitest::Column;
using multitest::Matrix;
using multitest::Near;

// Three drifting variables (n = 30): successive differences see only the
// noise, the ordinary covariance also the drift.
std::vector<Column> TrendColumns() {
  return {
      {{0.5,  1.5,  5.5,  4.5,  6.5,  8.5,  12.5, 12.5, 15.5, 16.5, 18.5, 23.5, 25.5, 24.5, 27.5,
        28.5, 33.5, 32.5, 34.5, 37.5, 38.5, 43.5, 42.5, 45.5, 46.5, 49.5, 52.5, 55.5, 55.5, 56.5},
       30, 0, 60},
      {{51.0, 49.3, 47.6, 47.9, 48.2, 45.5, 44.8, 44.1, 44.4, 45.7, 45.0, 43.3, 43.6, 42.9, 41.2,
        40.5, 38.8, 38.1, 37.4, 35.7, 37.0, 37.3, 35.6, 35.900000000000006, 34.2, 31.5, 30.8, 33.1,
        30.400000000000002, 30.700000000000003},
       40, 20, 60},
      {{10.0,  10.6,  10.7,  10.05, 10.15, 10.75, 10.85, 10.95, 11.3,  11.4,  10.75, 10.85, 11.45, 11.8, 11.15,
        11.25, 11.85, 12.2,  12.05, 12.4,  12.25, 11.85, 12.7,  12.55, 12.4,  12.25, 13.1,  12.45, 12.8, 13.15},
       11, 9, 14},
  };
}

std::vector<Column> FirstColumns(std::vector<Column> columns, std::size_t k) {
  columns.resize(k);
  return columns;
}

struct ReferenceCase {
  const char* name;
  std::vector<Column> columns;
  double tk, w2, g1m, g2m, u1, u2;  // exact
};

class MultiTestStatistics : public ::testing::TestWithParam<ReferenceCase> {};

// Sums of up to 900 cubes of mixed sign and the one-pass covariance leave
// about 1e-12 of relative error; 1e-10 still catches any slip in a formula.
constexpr double kStatisticTolerance = 1e-10;

TEST_P(MultiTestStatistics, MatchExactComputation) {
  const ReferenceCase& c = GetParam();
  const DataMatrix data = Matrix(c.columns);
  const int k = static_cast<int>(c.columns.size());
  const int n = static_cast<int>(c.columns[0].values.size());

  const StabilityResult stability = MultivariateStabilityTest(data, k, n, true, 0.05);
  ASSERT_TRUE(stability.verdictReached);
  EXPECT_TRUE(Near(c.tk, stability.statistic, kStatisticTolerance));
  EXPECT_EQ(stability.critical, ChiSquareQuantile(k * (k + 1) / 2, 0.05));

  const CentringResult centring = MultivariateCentringTest(data, k, n, true, 0.05);
  ASSERT_TRUE(centring.inverted);
  EXPECT_TRUE(Near(c.w2, centring.statistic, kStatisticTolerance));
  EXPECT_TRUE(Near(FisherQuantile(k, n - k, 0.05) * (k * (n - 1)) / (n - k), centring.critical, 1e-15));

  const NormalityResult normality = MultivariateNormalityTest(data, k, n, true, 0.05);
  ASSERT_TRUE(normality.inverted);
  EXPECT_TRUE(Near(c.g1m, normality.skewness, kStatisticTolerance));
  EXPECT_TRUE(Near(c.g2m, normality.kurtosis, kStatisticTolerance));
  EXPECT_TRUE(Near(c.u1, normality.skewStatistic, kStatisticTolerance));
  EXPECT_TRUE(Near(c.u2, normality.kurtStatistic, kStatisticTolerance));
  // Degrees of freedom k(k+1)(k+2)/6: 4 for two variables.
  EXPECT_EQ(normality.skewCritical, ChiSquareQuantile(k * (k + 1) * (k + 2) / 6, 0.05));
  EXPECT_EQ(normality.kurtCritical, NormalQuantile(0.95));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MultiTestStatistics,
    ::testing::Values(
        ReferenceCase{"BuiltIn3", BuiltInColumns(), 5.0531592310360098, 6.7099464977369623, 2.5171247902087273,
                      15.910788818838785, 10.488019959203031, 0.41571631766790751},
        ReferenceCase{"BuiltIn2", FirstColumns(BuiltInColumns(), 2), 3.0973394964237779, 4.3148768056844871,
                      1.9147565223544774, 9.989085284397877, 7.9781521764769892, 1.2431783027486731},
        // U2 from its second branch (g2m below k(k+2)(n-1)/(n+1)).
        ReferenceCase{"BuiltIn1", FirstColumns(BuiltInColumns(), 1), 0.1712045995424199, 3.834319526627219,
                      0.039676560284859004, 2.5101213542943173, 0.16531900118691253, -0.030411610237736791},
        ReferenceCase{"Trend", TrendColumns(), 89.458500358718155, 151.14916812198467, 0.34046136013122091,
                      10.69097838819501, 1.7023068006561044, -0.10694793246299761}),
    test::CaseName());

TEST(MultiTests, VerdictsOnTheBuiltInData) {
  const DataMatrix data = Matrix(BuiltInColumns());
  EXPECT_TRUE(MultivariateStabilityTest(data, 3, 25, true, 0.05).stable);  // 5.05 <= 12.59
  const NormalityResult normality = MultivariateNormalityTest(data, 3, 25, true, 0.05);
  EXPECT_TRUE(normality.skewNormal);  // 10.49 <= chi2(10) point 18.31
  EXPECT_TRUE(normality.kurtNormal);  // 0.42 <= 1.64
  const CentringResult centring = MultivariateCentringTest(data, 3, 25, true, 0.0081);
  ASSERT_TRUE(centring.verdictReached);
  EXPECT_TRUE(centring.centred);  // 6.71 <= 16.58
}

TEST(MultiTests, TrendMakesTheProcessUnstable) {
  const StabilityResult r = MultivariateStabilityTest(Matrix(TrendColumns()), 3, 30, true, 0.05);
  ASSERT_TRUE(r.verdictReached);
  // exact determinants: the drift inflates det S, not det D.
  EXPECT_TRUE(Near(36.799991334891423, r.det1, 1e-11));
  EXPECT_TRUE(Near(0.23584366927713324, r.det2, 1e-11));
  EXPECT_TRUE(Near(15.095564530991606, r.det3, 1e-11));
  EXPECT_FALSE(r.stable);
  EXPECT_TRUE(Near(177.2, MultivariateStabilityTest(Matrix(BuiltInColumns()), 3, 25, true, 0.05).mean[1], 1e-15));
}

TEST(MultiTests, NegativeKurtosisStatisticIsNormalBelowHalf) {
  // U2 < 0 here, and the upper alfa point is positive for every alfa < 0.5.
  const DataMatrix data = Matrix(TrendColumns());
  for (double alfa : {0.002, 0.05, 0.1, 0.45}) {
    const NormalityResult r = MultivariateNormalityTest(data, 3, 30, true, alfa);
    EXPECT_LT(r.kurtStatistic, 0.0);
    EXPECT_TRUE(r.kurtNormal) << alfa;
  }
}

TEST(MultiTests, MeanOnTargetIsCentred) {
  // Targets equal to the computed means, so the offsets are exactly 0.
  DataMatrix onTarget = Matrix(BuiltInColumns());
  const MeanAndCovarianceResult estimate = MeanAndCovariance(onTarget, 3, 25);
  for (int j = 1; j <= 3; ++j) onTarget.T[j] = estimate.mean[j];
  const CentringResult r = MultivariateCentringTest(onTarget, 3, 25, true, 0.0081);
  EXPECT_EQ(r.statistic, 0.0);
  ASSERT_TRUE(r.verdictReached);
  EXPECT_TRUE(r.centred);
}

TEST(MultiTests, CentringWithoutDegreesOfFreedomGivesNoVerdict) {
  // n = k: the F distribution has n - k = 0 degrees of freedom.
  const DataMatrix data = Matrix({{{1, 2, 4}, 2, 0, 5}, {{3, 1, 2}, 2, 0, 5}, {{0, 5, 1}, 2, 0, 5}});
  const CentringResult r = MultivariateCentringTest(data, 3, 3, true, 0.05);
  EXPECT_EQ(r.critical, NO_VALUE);
  EXPECT_FALSE(r.verdictReached);
}

TEST(MultiTests, DegenerateDataStopTheTests) {
  const DataMatrix data = Matrix(BuiltInColumns());
  // Unequal counts or too few observations: only the critical value of the
  // stability test is there.
  for (const auto& [n, equal] : {std::pair{25, false}, std::pair{1, true}}) {
    const StabilityResult s = MultivariateStabilityTest(data, 3, n, equal, 0.05);
    EXPECT_NE(s.critical, NO_VALUE);
    EXPECT_EQ(s.statistic, NO_VALUE);
    EXPECT_FALSE(s.verdictReached);
    EXPECT_FALSE(MultivariateNormalityTest(data, 3, n, equal, 0.05).inverted);
    const CentringResult c = MultivariateCentringTest(data, 3, n, equal, 0.05);
    EXPECT_EQ(c.critical, NO_VALUE);
    EXPECT_EQ(c.statistic, NO_VALUE);
  }
  // n = 2 is enough for the stability test only.
  EXPECT_FALSE(MultivariateNormalityTest(data, 1, 2, true, 0.05).inverted);
  EXPECT_FALSE(MultivariateCentringTest(data, 1, 2, true, 0.05).inverted);

  // A constant variable: det S = 0 stops the stability test.
  std::vector<Column> constant = BuiltInColumns();
  constant[2].values.assign(25, 17.0);
  const StabilityResult s = MultivariateStabilityTest(Matrix(constant), 3, 25, true, 0.05);
  EXPECT_EQ(s.det1, 0.0);
  EXPECT_FALSE(s.verdictReached);
}

// Values or targets beyond what a square can hold: a statistic is either a
// finite number or NO_VALUE, and a verdict stands only on a number.
TEST(MultiTests, OverflowingDataLeaveNoValueInsteadOfNaN) {
  auto with = [](std::vector<Column> columns, std::size_t j, double extra) {
    for (std::size_t i = 0; i < columns.size(); ++i) columns[i].values.push_back(i == j ? extra : columns[i].values[0]);
    return columns;
  };
  auto target = [](std::vector<Column> columns, double T) {
    for (Column& c : columns) c.T = T;
    return columns;
  };
  const double largest = 1.7976931348623157e308;
  struct Case {
    const char* name;
    std::vector<Column> columns;
    bool stability, normality, centring;  // which reach a statistic
  };
  const std::vector<Column> two = FirstColumns(BuiltInColumns(), 2);
  const Case cases[] = {
      {"outlier 1e300", with(two, 0, 1e300), false, false, false},
      {"outlier -1e300", with(two, 1, -1e300), false, false, false},
      {"largest double", with(with(two, 0, largest), 0, -largest), false, false, false},
      {"target far outside", target(two, 1e300), true, true, false},
      {"three, one with 1e300", with(BuiltInColumns(), 0, 1e300), false, false, false},
      {"ordinary", two, true, true, true},
  };
  auto sound = [](double x) { return std::isfinite(x); };
  for (const Case& c : cases) {
    const DataMatrix data = Matrix(c.columns);
    const int k = static_cast<int>(c.columns.size());
    const int n = static_cast<int>(c.columns[0].values.size());
    const StabilityResult s = MultivariateStabilityTest(data, k, n, true, 0.05);
    for (double x : {s.correction, s.boxM, s.statistic}) EXPECT_TRUE(sound(x)) << c.name;
    EXPECT_EQ(s.verdictReached, c.stability) << c.name;
    EXPECT_EQ(s.statistic != NO_VALUE, c.stability) << c.name;

    const NormalityResult m = MultivariateNormalityTest(data, k, n, true, 0.05);
    for (double x : {m.cond, m.skewness, m.kurtosis, m.skewStatistic, m.kurtStatistic}) EXPECT_TRUE(sound(x)) << c.name;
    EXPECT_EQ(m.inverted, c.normality) << c.name;

    const CentringResult w = MultivariateCentringTest(data, k, n, true, 0.05);
    EXPECT_TRUE(sound(w.cond)) << c.name;
    EXPECT_TRUE(sound(w.statistic)) << c.name;
    EXPECT_EQ(w.statistic != NO_VALUE, c.centring) << c.name;
    EXPECT_EQ(w.verdictReached, c.centring) << c.name;
  }
}

// The pair sums of the normality test, written as the plain double loop over
// all pairs with a full bilinear form each: the precomputed W (x_u - m) must
// give the same bits.
TEST(MultiTests, PairSumsEqualTheBilinearFormLoop) {
  std::mt19937_64 generator(42);
  std::normal_distribution<double> normal(0.0, 1.0);
  for (int k = 1; k <= 5; ++k) {
    std::vector<Column> columns(static_cast<std::size_t>(k));
    for (auto& c : columns)
      for (int t = 0; t < 120; ++t) c.values.push_back(100.0 + 3.0 * normal(generator) + 0.5 * (t % 7));
    const DataMatrix data = Matrix(columns);
    const int n = 120;
    MeanAndCovarianceResult estimate = MeanAndCovariance(data, k, n);
    for (int i = 1; i <= k; ++i)
      for (int j = 1; j <= k; ++j) estimate.cov[i][j] *= n;
    const Matrix10 w = InvertSymmetricMatrix(estimate.cov, k).inverse;

    double cubes = 0.0;
    double squares = 0.0;
    for (int t = 1; t <= n; ++t) {
      for (int u = 1; u <= n; ++u) {
        double d = 0.0;
        for (int i = 1; i <= k; ++i) {
          double inner = 0.0;
          for (int j = 1; j <= k; ++j) inner += w[i][j] * (data.values[j][u] - estimate.mean[j]);
          d += (data.values[i][t] - estimate.mean[i]) * inner;
        }
        cubes += d * d * d;
        if (u == t) squares += d * d;
      }
    }
    const MardiaSums sums = MardiaPairSums(data, k, n, estimate.mean, w);
    EXPECT_EQ(cubes, sums.cubes) << k;
    EXPECT_EQ(squares, sums.squares) << k;
  }
}

}  // namespace
}  // namespace ketu
