#include "multivariate/multivariate_estimators.h"

#include <cmath>

#include "multivariate/double_pair.h"
#include "multivariate/fixed_column_count.h"
#include "stats/distributions.h"

namespace ketu {

CountRange CountRangeOf(const DataMatrix& data, int k) {
  CountRange range;
  range.min = range.max = data.count[1];
  for (int j = 2; j <= k; ++j) {
    const int count = data.count[j];
    if (count <= range.min) {
      range.min = count;
      range.minColumn = j;
    }
    if (count > range.max) {
      range.max = count;
      range.maxColumn = j;
    }
  }
  return range;
}

namespace {

struct SumsAndProducts {
  Vector10 sums{};
  Matrix10 products{};  // upper triangle
};

// All sums in one pass over the observations: each sum still runs over t in
// ascending order from zero, so only independent sums are interleaved. With
// k fixed at compile time the sums stay in registers through the pass.
template <int K>
SumsAndProducts SumsOfValuesAndProducts(const DataMatrix& data, int n) {
  double sums[K] = {};
  double products[K][K] = {};
  for (int t = 1; t <= n; ++t) {
    double x[K];
    for (int i = 0; i < K; ++i) x[i] = data.values[i + 1][t];
    for (int i = 0; i < K; ++i) {
      sums[i] += x[i];
      for (int j = i; j < K; ++j) products[i][j] += x[i] * x[j];
    }
  }
  SumsAndProducts result;
  for (int i = 0; i < K; ++i) {
    result.sums[i + 1] = sums[i];
    for (int j = i; j < K; ++j) result.products[i + 1][j + 1] = products[i][j];
  }
  return result;
}

}  // namespace

MeanAndCovarianceResult MeanAndCovariance(const DataMatrix& data, int k, int n) {
  MeanAndCovarianceResult result;
  const double count = n;
  const SumsAndProducts s =
      WithFixedColumnCount(k, [&]<int K>() { return SumsOfValuesAndProducts<K>(data, n); });
  const Vector10& sums = s.sums;
  const Matrix10& products = s.products;
  for (int i = 1; i <= k; ++i) result.mean[i] = sums[i] / count;
  for (int i = 1; i <= k; ++i) {
    for (int j = i; j <= k; ++j) {
      const double s = (products[i][j] - count * result.mean[i] * result.mean[j]) / (count - 1.0);
      result.cov[i][j] = s;
      result.cov[j][i] = s;
    }
  }
  return result;
}

namespace {

// The successive-difference sums with k fixed at compile time, so that the
// sums stay in registers through the one pass over the observations.
template <int K>
Matrix10 SuccessiveDifferenceSums(const DataMatrix& data, int n) {
  double sums[K][K] = {};
  double previous[K];
  for (int i = 0; i < K; ++i) previous[i] = data.values[i + 1][1];
  for (int t = 2; t <= n; ++t) {
    double step[K];
    for (int i = 0; i < K; ++i) {
      const double x = data.values[i + 1][t];
      step[i] = x - previous[i];
      previous[i] = x;
    }
    for (int i = 0; i < K; ++i)
      for (int j = i; j < K; ++j) sums[i][j] += step[i] * step[j];
  }
  Matrix10 result{};
  for (int i = 0; i < K; ++i)
    for (int j = i; j < K; ++j) result[i + 1][j + 1] = sums[i][j];
  return result;
}

}  // namespace

Matrix10 SuccessiveDifferenceCovariance(const DataMatrix& data, int k, int n) {
  const Matrix10 sums = WithFixedColumnCount(k, [&]<int K>() { return SuccessiveDifferenceSums<K>(data, n); });
  Matrix10 d{};
  const double divisor = 2.0 * (n - 1);
  for (int i = 1; i <= k; ++i) {
    for (int j = i; j <= k; ++j) {
      d[i][j] = sums[i][j] / divisor;
      d[j][i] = d[i][j];
    }
  }
  return d;
}

double Determinant(const Matrix10& a, int p) {
  Matrix10 lower{};
  Matrix10 upper{};
  for (int j = 1; j <= p; ++j) {
    for (int i = 1; i <= j; ++i) {
      double sum = 0.0;
      for (int r = 1; r < i; ++r) sum += lower[i][r] * upper[r][j];
      upper[i][j] = a[i][j] - sum;
    }
    if (upper[j][j] == 0.0) return 0.0;
    for (int i = j + 1; i <= p; ++i) {
      double sum = 0.0;
      for (int r = 1; r < j; ++r) sum += lower[i][r] * upper[r][j];
      lower[i][j] = (a[i][j] - sum) / upper[j][j];
    }
  }
  double det = 1.0;
  for (int j = 1; j <= p; ++j) det *= upper[j][j];
  return det;
}

double TargetDistance(const DataMatrix& data, int t, int k, const Matrix10& m) {
  Vector10 d{};
  for (int i = 1; i <= k; ++i) d[i] = data.values[i][t] - data.T[i];
  return QuadraticForm(m, d, k);
}

namespace {

// The sum of TargetDistance over t = 1..n with the quadratic form written
// out in its own order (sum over i of d_i times the row sum over j of
// M_ij d_j), so that it unrolls, and for two observations at a time: their
// forms are independent, only the final sum is serial. The same numbers,
// several times faster.
template <int K>
double TargetDistanceSumOf(const DataMatrix& data, int n, const Matrix10& m) {
  double form[K][K];
  double target[K];
  for (int i = 0; i < K; ++i) {
    target[i] = data.T[i + 1];
    for (int j = 0; j < K; ++j) form[i][j] = m[i + 1][j + 1];
  }
  double sum = 0.0;
  int t = 1;
#if KETU_DOUBLE_PAIR
  for (; t + 1 <= n; t += 2) {
    DoublePair d[K];
    for (int i = 0; i < K; ++i) d[i] = LoadPair(&data.values[i + 1][t]) - target[i];
    DoublePair total = {0.0, 0.0};
    for (int i = 0; i < K; ++i) {
      DoublePair row = {0.0, 0.0};
      for (int j = 0; j < K; ++j) row += form[i][j] * d[j];
      total += d[i] * row;
    }
    sum += total[0];
    sum += total[1];
  }
#endif
  for (; t <= n; ++t) {
    double d[K];
    for (int i = 0; i < K; ++i) d[i] = data.values[i + 1][t] - target[i];
    double total = 0.0;
    for (int i = 0; i < K; ++i) {
      double row = 0.0;
      for (int j = 0; j < K; ++j) row += form[i][j] * d[j];
      total += d[i] * row;
    }
    sum += total;
  }
  return sum;
}

}  // namespace

double TargetDistanceSum(const DataMatrix& data, int k, int n, const Matrix10& m) {
  if (k >= 1 && k <= MAX_COLUMNS) {
    return WithFixedColumnCount(k, [&]<int K>() { return TargetDistanceSumOf<K>(data, n, m); });
  }
  double sum = 0.0;
  for (int t = 1; t <= n; ++t) sum += TargetDistance(data, t, k, m);
  return sum;
}

double RegionQuantile(int k) { return ChiSquareQuantile(k, 1.0 - std::pow(0.9973, k)); }

namespace {

// x with x^2 q = K by bisection on [0, 1e10]: the last mid once the bracket
// is narrower than 1e-6. Kept for q <= 0 (the ellipsoid is unbounded along
// that direction; the result is then the end of the bracket, 1e10) and for a
// q that is not a number.
double RegionScaleByBisection(double q, double regionK) {
  const auto g = [&](double x) { return x * x * q - regionK; };
  double lo = 0.0;
  double hi = 1.0;
  for (int widenings = 0; widenings < 10 && g(hi) <= 0.0; ++widenings) hi = 10.0 * hi;
  double mid = 0.0;
  while (true) {
    const double previousLo = lo;
    const double previousHi = hi;
    mid = (lo + hi) / 2.0;
    if (g(lo) * g(mid) > 0.0) {
      lo = mid;
    } else {
      hi = mid;
    }
    if (std::fabs(hi - lo) < 1e-6) break;
    // Beyond about 8e9 adjacent doubles lie more than 1e-6 apart (a huge
    // scale, or q <= 0 pushing the root to the end of the bracket): once the
    // bracket stops changing it would repeat forever, and the last mid is as
    // close as it gets.
    if (lo == previousLo && hi == previousHi) break;
  }
  return mid;
}

}  // namespace

double RegionScale(double q, double regionK) {
  // The closed form is exact at every scale, where the bisection's absolute
  // 1e-6 would swamp a process spread of the order of 1e-6.
  if (q > 0.0) return std::sqrt(regionK / q);
  return RegionScaleByBisection(q, regionK);
}

ProcessRegionResult ProcessRegion(const Matrix10& sinv, const Vector10& mean, int k) {
  ProcessRegionResult region;
  region.regionK = RegionQuantile(k);
  for (int c = 1; c <= k; ++c) {
    Matrix10 m = sinv;
    for (int j = 1; j <= k; ++j) m[c][j] = (j == c) ? 1.0 : 0.0;
    Vector10 unit{};
    unit[c] = 1.0;
    const Vector10 beta = SolveNormalEquations(m, unit, k);
    const double q = QuadraticForm(sinv, beta, k);
    const double halfWidth = RegionScale(q, region.regionK);
    region.upper[c] = mean[c] + halfWidth;
    region.lower[c] = mean[c] - halfWidth;
  }
  return region;
}

IndicesResult MultivariateIndices(const DataMatrix& data, int k, int n, bool countsEqual, double alfa) {
  IndicesResult r;
  if (n <= 2 || !countsEqual) return r;
  const int observations = n * k;  // scalar observations in the sample
  r.mcpmMin = std::sqrt(static_cast<double>(observations) / ChiSquareQuantile(observations, alfa));

  const MeanAndCovarianceResult estimate = MeanAndCovariance(data, k, n);
  const Inversion inversion = InvertSymmetricMatrix(estimate.cov, k);
  r.meanComputed = true;
  r.mean = estimate.mean;
  r.inverseCov = inversion.inverse;
  if (!inversion.ok) return r;
  r.ok = true;
  r.cond = inversion.cond;

  const double distanceSum = TargetDistanceSum(data, k, n, r.inverseCov);
  r.targetDistanceSum = distanceSum;
  if (distanceSum > 0.0) r.mcpm = std::sqrt(static_cast<double>(observations) / distanceSum);

  r.region = ProcessRegion(r.inverseCov, r.mean, k);
  r.regionComputed = true;
  // Volume ratio of the tolerance box to the process rectangle, without a
  // k-th root: MCp falls with the number of variables.
  double tolerance = 1.0;
  double process = 1.0;
  for (int j = 1; j <= k; ++j) {
    tolerance = tolerance * (data.USL[j] - data.LSL[j]);
    process = process * (r.region.upper[j] - r.region.lower[j]);
  }
  r.toleranceVolume = tolerance;
  r.regionVolume = process;
  if (process > 0.0) r.mcp = tolerance / process;
  return r;
}

}  // namespace ketu
