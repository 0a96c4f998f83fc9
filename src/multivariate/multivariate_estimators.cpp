#include "multivariate/multivariate_estimators.h"

#include <cmath>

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

MeanAndCovarianceResult MeanAndCovariance(const DataMatrix& data, int k, int n) {
  MeanAndCovarianceResult result;
  const double count = n;
  for (int i = 1; i <= k; ++i) {
    const auto& x = data.values[i];
    double sum = 0.0;
    for (int t = 1; t <= n; ++t) sum += x[t];
    result.mean[i] = sum / count;
  }
  // All product sums in one pass over the observations: each sum still runs
  // over t in ascending order from zero, only the sums are interleaved.
  Matrix10 products{};
  for (int t = 1; t <= n; ++t) {
    for (int i = 1; i <= k; ++i) {
      const double xi = data.values[i][t];
      for (int j = i; j <= k; ++j) products[i][j] += xi * data.values[j][t];
    }
  }
  for (int i = 1; i <= k; ++i) {
    for (int j = i; j <= k; ++j) {
      const double s = (products[i][j] - count * result.mean[i] * result.mean[j]) / (count - 1.0);
      result.cov[i][j] = s;
      result.cov[j][i] = s;
    }
  }
  return result;
}

Matrix10 SuccessiveDifferenceCovariance(const DataMatrix& data, int k, int n) {
  Matrix10 d{};
  const double divisor = 2.0 * (n - 1);
  for (int i = 1; i <= k; ++i) {
    const auto& xi = data.values[i];
    for (int j = i; j <= k; ++j) {
      const auto& xj = data.values[j];
      double sum = 0.0;
      for (int t = 2; t <= n; ++t) sum += (xi[t] - xi[t - 1]) * (xj[t] - xj[t - 1]);
      d[i][j] = sum / divisor;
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

  double distanceSum = 0.0;
  for (int t = 1; t <= n; ++t) distanceSum += TargetDistance(data, t, k, r.inverseCov);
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
