// The shared multivariate estimators and the capability routine.
// Reference numbers marked "exact" come from an exact rational computation
// (Python fractions) on the doubles of the data, with centred sums and
// Gaussian elimination with pivoting: independent of the routines' formulas.
#include <gtest/gtest.h>

#include <cmath>

#include "multi_session.h"
#include "multivariate/multivariate_estimators.h"
#include "stats/distributions.h"

namespace ketu {
namespace {

using multitest::BuiltInColumns;
using multitest::Column;
using multitest::Matrix;
using multitest::Near;

// The one-pass product sums lose about two digits to cancellation on the
// built-in data (sums near 8e5 against covariances near 3e2).
constexpr double kCovarianceTolerance = 1e-12;

struct CountCase {
  const char* name;
  std::vector<int> counts;
  int min, minColumn, max, maxColumn;
};

class MultiCountRange : public ::testing::TestWithParam<CountCase> {};

TEST_P(MultiCountRange, PicksColumnsByTheTieRules) {
  const CountCase& c = GetParam();
  DataMatrix data;
  for (std::size_t j = 0; j < c.counts.size(); ++j) data.count[j + 1] = c.counts[j];
  const CountRange range = CountRangeOf(data, static_cast<int>(c.counts.size()));
  EXPECT_EQ(range.min, c.min);
  EXPECT_EQ(range.minColumn, c.minColumn);
  EXPECT_EQ(range.max, c.max);
  EXPECT_EQ(range.maxColumn, c.maxColumn);
  EXPECT_EQ(range.Equal(), c.min == c.max);
}

// The minimum goes to the later of tied columns, the maximum stays with the
// earlier one.
INSTANTIATE_TEST_SUITE_P(Cases, MultiCountRange,
                         ::testing::Values(CountCase{"LastShort", {20, 20, 19}, 19, 3, 20, 1},
                                           CountCase{"TiedMinimum", {19, 20, 19}, 19, 3, 20, 2},
                                           CountCase{"AllEqual", {25, 25, 25}, 25, 3, 25, 1},
                                           CountCase{"OneColumn", {25}, 25, 1, 25, 1},
                                           CountCase{"TiedMaximum", {5, 7, 7, 3}, 3, 4, 7, 2}),
                         test::CaseName());

TEST(MultiEstimators, MeanAndCovarianceOfTheBuiltInData) {
  const DataMatrix data = Matrix(BuiltInColumns());
  const MeanAndCovarianceResult r = MeanAndCovariance(data, 3, 25);
  // exact
  const double mean[] = {177.2, 52.332, 17.72};
  const double cov[3][3] = {{338.0, 88.62250000000002, 13.466666666666663},
                            {88.62250000000002, 33.5006, 1.8539166666666673},
                            {13.466666666666663, 1.8539166666666673, 3.48}};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(Near(mean[i - 1], r.mean[i], 1e-15)) << i;
    for (int j = 1; j <= 3; ++j) EXPECT_TRUE(Near(cov[i - 1][j - 1], r.cov[i][j], kCovarianceTolerance)) << i << j;
  }
  EXPECT_EQ(r.cov[1][2], r.cov[2][1]);
}

TEST(MultiEstimators, SuccessiveDifferenceCovarianceOfTheBuiltInData) {
  const DataMatrix data = Matrix(BuiltInColumns());
  const Matrix10 d = SuccessiveDifferenceCovariance(data, 3, 25);
  // exact
  const double expected[3][3] = {{400.9583333333333, 107.79166666666667, 8.6375},
                                 {107.79166666666667, 33.97541666666667, 2.268750000000001},
                                 {8.6375, 2.268750000000001, 4.405416666666667}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_TRUE(Near(expected[i - 1][j - 1], d[i][j], 1e-13)) << i << j;
}

Matrix10 Of(std::initializer_list<std::initializer_list<double>> rows) {
  Matrix10 m{};
  int i = 0;
  for (const auto& row : rows) {
    ++i;
    int j = 0;
    for (double v : row) m[i][++j] = v;
  }
  return m;
}

TEST(MultiEstimators, Determinant) {
  EXPECT_EQ(Determinant(Of({{-2.5}}), 1), -2.5);
  EXPECT_TRUE(Near(4.0 * 3.0 - 2.0 * 1.0, Determinant(Of({{4, 2}, {1, 3}}), 2), 1e-15));
  // Lower-triangular entries below the pivots feed L; 3x3 by cofactors:
  // 2(3*4 - 1*1) - 1(1*4 - 1*0) + 0 = 22 - 4 = 18.
  EXPECT_TRUE(Near(18.0, Determinant(Of({{2, 1, 0}, {1, 3, 1}, {0, 1, 4}}), 3), 1e-15));
  // exact: det S of the built-in data.
  const MeanAndCovarianceResult r = MeanAndCovariance(Matrix(BuiltInColumns()), 3, 25);
  EXPECT_TRUE(Near(9261.041476736109, Determinant(r.cov, 3), 1e-11));
  // Only the leading p x p block counts.
  EXPECT_EQ(Determinant(Of({{2, 9}, {9, 9}}), 1), 2.0);
}

TEST(MultiEstimators, DeterminantIsZeroAtAZeroPivot) {
  // There is no pivot search: a zero in the corner ends the decomposition
  // even though the true determinant is -1.
  EXPECT_EQ(Determinant(Of({{0, 1}, {1, 0}}), 2), 0.0);
  // A constant variable: its row and column of the covariance matrix are 0.
  EXPECT_EQ(Determinant(Of({{4, 0, 1}, {0, 0, 0}, {1, 0, 2}}), 3), 0.0);
}

TEST(MultiEstimators, TargetDistanceIsTheQuadraticFormOfTheOffsets) {
  DataMatrix data = Matrix({{{3, 5}, 1, 0, 0}, {{4, -1}, 2, 0, 0}});
  const Matrix10 m = Of({{2, 1}, {1, 3}});
  // t = 2: d = (4, -3); 2*16 + 2*1*4*(-3) + 3*9 = 32 - 24 + 27 = 35.
  EXPECT_EQ(TargetDistance(data, 2, 2, m), 35.0);
}

// The capability sum runs two observations at a time; it must give the bits
// of the plain loop, for every k and for an odd n (one left over).
TEST(MultiEstimators, TargetDistanceSumEqualsTheLoopOfDistances) {
  std::vector<Column> columns = BuiltInColumns();
  columns.push_back(columns[0]);
  columns.push_back(columns[1]);
  for (double& x : columns[3].values) x = std::sqrt(x) * 7.0;
  for (double& x : columns[4].values) x = 1.0 / x;
  const DataMatrix data = Matrix(columns);
  for (int k = 1; k <= 5; ++k) {
    for (int n : {24, 25}) {
      const Inversion inv = InvertSymmetricMatrix(MeanAndCovariance(data, k, n).cov, k);
      double sum = 0.0;
      for (int t = 1; t <= n; ++t) sum += TargetDistance(data, t, k, inv.inverse);
      EXPECT_EQ(sum, TargetDistanceSum(data, k, n, inv.inverse)) << k << " " << n;
    }
  }
}

TEST(MultiEstimators, RegionScaleReachesTheEllipsoid) {
  const double K = 11.8;
  for (double q : {1e-12, 0.0025, 1.0, 7.5e9}) {
    const double s = RegionScale(q, K);
    EXPECT_TRUE(Near(K, s * s * q, 1e-15)) << q;
  }
  // No point of the surface along a direction of q <= 0: the end of the
  // search range (the old bisection never left it).
  EXPECT_TRUE(Near(1e10, RegionScale(0.0, K), 1e-15));
  EXPECT_TRUE(Near(1e10, RegionScale(-2.0, K), 1e-15));
}

TEST(MultiEstimators, ProcessRegionHalfWidthIsSqrtKTimesVariance) {
  // Along axis c the ellipsoid reaches sqrt(K S_cc) from the mean, whatever
  // the correlations.
  const Matrix10 s = Of({{4, 1.5, 0.2}, {1.5, 9, -2}, {0.2, -2, 1}});
  const Inversion inv = InvertSymmetricMatrix(s, 3);
  ASSERT_TRUE(inv.ok);
  Vector10 mean{};
  mean[1] = 10;
  mean[2] = -3;
  mean[3] = 0.5;
  const ProcessRegionResult region = ProcessRegion(inv.inverse, mean, 3);
  EXPECT_TRUE(Near(ChiSquareQuantile(3, 1.0 - std::pow(0.9973, 3)), region.regionK, 1e-15));
  for (int c = 1; c <= 3; ++c) {
    const double d = std::sqrt(region.regionK * s[c][c]);
    EXPECT_TRUE(Near(mean[c] + d, region.upper[c], 1e-12)) << c;
    EXPECT_TRUE(Near(mean[c] - d, region.lower[c], 1e-12)) << c;
  }
}

TEST(MultiEstimators, OneVariableReducesToTheUnivariateIndices) {
  const std::vector<Column> columns = {BuiltInColumns()[0]};
  const IndicesResult r = MultivariateIndices(Matrix(columns), 1, 25, true, 0.05);
  ASSERT_TRUE(r.ok);
  // exact: sqrt(n / sum (x_t - T)^2 / s^2) with s^2 = 338.
  EXPECT_TRUE(Near(0.94771924571968202, r.mcpm, 1e-13));
  EXPECT_TRUE(Near(std::sqrt(25.0 / ChiSquareQuantile(25, 0.05)), r.mcpmMin, 1e-15));
  // MCp = (USL - LSL) / (UPR - LPR) with UPR - LPR = 2 sqrt(K s^2), K about 9.
  const double K = ChiSquareQuantile(1, 1.0 - 0.9973);
  EXPECT_TRUE(Near(130.0 / (2.0 * std::sqrt(K * 338.0)), r.mcp, 1e-12));
  // ... close to the univariate (USL - LSL) / (6 s): K = 3.0000^2 to 4 digits.
  EXPECT_TRUE(Near(130.0 / (6.0 * std::sqrt(338.0)), r.mcp, 1e-3));
  EXPECT_TRUE(Near(1.0 / 338.0, r.inverseCov[1][1], 1e-14));
}

TEST(MultiEstimators, IndicesOfTheBuiltInData) {
  const DataMatrix data = Matrix(BuiltInColumns());
  const IndicesResult r = MultivariateIndices(data, 3, 25, true, 0.05);
  ASSERT_TRUE(r.ok);
  // exact: sum over t of (x_t - T)' S^-1 (x_t - T) = 78.709946497736965.
  EXPECT_TRUE(Near(78.709946497736965, r.targetDistanceSum, 1e-11));
  EXPECT_TRUE(Near(0.97614834680738449, r.mcpm, 1e-11));
  EXPECT_TRUE(Near(std::sqrt(75.0 / ChiSquareQuantile(75, 0.05)), r.mcpmMin, 1e-15));
  // Tolerance box 130 x 60 x 13 over the rectangle of half-widths sqrt(K S_jj).
  const double K = ChiSquareQuantile(3, 1.0 - std::pow(0.9973, 3));
  const double widths = 2 * std::sqrt(K * 338.0) * 2 * std::sqrt(K * 33.5006) * 2 * std::sqrt(K * 3.48);
  EXPECT_TRUE(Near(101400.0 / widths, r.mcp, 1e-11));
  EXPECT_TRUE(Near(177.2 + std::sqrt(K * 338.0), r.region.upper[1], 1e-13));
  EXPECT_TRUE(Near(52.332 - std::sqrt(K * 33.5006), r.region.lower[2], 1e-13));
  EXPECT_GT(r.cond, 1.0);
}

// MCpm and MCp compare the process with targets and limits in units of the
// process itself: shifting and scaling data, targets and limits together
// changes neither.
TEST(MultiEstimators, IndicesAreInvariantUnderShiftAndScale) {
  std::vector<Column> columns = BuiltInColumns();
  const IndicesResult before = MultivariateIndices(Matrix(columns), 3, 25, true, 0.05);
  const double scale[] = {0.001, 250.0, -3.0};
  const double shift[] = {10.0, -7.0, 0.25};
  for (std::size_t j = 0; j < 3; ++j) {
    auto& c = columns[j];
    for (double& x : c.values) x = x * scale[j] + shift[j];
    c.T = c.T * scale[j] + shift[j];
    const double a = c.LSL * scale[j] + shift[j];
    const double b = c.USL * scale[j] + shift[j];
    c.LSL = std::min(a, b);
    c.USL = std::max(a, b);
  }
  const IndicesResult after = MultivariateIndices(Matrix(columns), 3, 25, true, 0.05);
  ASSERT_TRUE(after.ok);
  // The one-pass covariance loses about 6 digits to the shift by 10 at scale 1e-3.
  EXPECT_TRUE(Near(before.mcpm, after.mcpm, 1e-6));
  EXPECT_TRUE(Near(before.mcp, after.mcp, 1e-6));
}

TEST(MultiEstimators, NothingIsComputedWithoutEnoughEqualColumns) {
  const DataMatrix data = Matrix(BuiltInColumns());
  for (const auto& [n, equal] : {std::pair{2, true}, std::pair{25, false}}) {
    const IndicesResult r = MultivariateIndices(data, 3, n, equal, 0.05);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.meanComputed);
    for (double v : {r.mcpmMin, r.mcpm, r.mcp, r.cond}) EXPECT_EQ(v, NO_VALUE) << n;
  }
}

TEST(MultiEstimators, IdenticalColumnsMakeTheCovarianceSingular) {
  std::vector<Column> columns = BuiltInColumns();
  columns[1] = columns[0];
  const IndicesResult r = MultivariateIndices(Matrix(columns), 2, 25, true, 0.05);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.mcpmMin, NO_VALUE);  // needs no covariance
  EXPECT_EQ(r.mcpm, NO_VALUE);
  EXPECT_EQ(r.mcp, NO_VALUE);
  EXPECT_EQ(r.cond, NO_VALUE);
  EXPECT_FALSE(r.regionComputed);
}

}  // namespace
}  // namespace ketu
