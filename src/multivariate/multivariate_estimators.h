// Estimators shared by the multivariate Computations. The k variables are the
// first k columns of the data matrix; observation t is row t of all of them,
// so every column must hold at least n values. Pure functions.
#pragma once

#include "core/data.h"
#include "core/registry.h"
#include "stats/matrix.h"

namespace ketu {

// Smallest and largest column count among columns 1..k, with the column each
// belongs to. Ties: the minimum goes to the later column, the maximum stays
// with the earlier one.
struct CountRange {
  int min = 0;
  int minColumn = 1;
  int max = 0;
  int maxColumn = 1;
  bool Equal() const { return min == max; }
};
CountRange CountRangeOf(const DataMatrix& data, int k);

struct MeanAndCovarianceResult {
  Vector10 mean{};  // m_1..m_k
  Matrix10 cov{};   // S, divisor n - 1
};
// Product sums minus n m_i m_j: the textbook one-pass form, kept for its
// rounding. Needs n >= 2.
MeanAndCovarianceResult MeanAndCovariance(const DataMatrix& data, int k, int n);

// Covariance estimated from successive differences, sum / (2 (n - 1)): a
// trend inflates S but hardly D, which is what the stability test detects.
Matrix10 SuccessiveDifferenceCovariance(const DataMatrix& data, int k, int n);

// Doolittle decomposition without pivoting; a zero pivot gives 0.
double Determinant(const Matrix10& a, int p);

// (x_t - T)' M (x_t - T), T the targets of columns 1..k.
double TargetDistance(const DataMatrix& data, int t, int k, const Matrix10& m);
// Sum of TargetDistance over t = 1..n, in that order.
double TargetDistanceSum(const DataMatrix& data, int k, int n, const Matrix10& m);

// K: the ellipsoid (x - m)' S^-1 (x - m) <= K holds probability 0.9973^k,
// the multivariate counterpart of the univariate +-3 sigma.
double RegionQuantile(int k);

// The scale s > 0 with s^2 q = K that takes a direction of quadratic form q
// (under S^-1) onto the surface of the process ellipsoid: sqrt(K / q). For
// q <= 0 there is no such point; the result is then 1e10, the end of the
// search range of the bisection this replaces.
double RegionScale(double q, double regionK);

struct ProcessRegionResult {
  double regionK = 0.0;  // RegionQuantile(k)
  Vector10 upper{};      // UPR_j = m_j + d_j
  Vector10 lower{};      // LPR_j = m_j - d_j
};
// Extent of the ellipsoid along each axis. The direction beta reaching
// furthest along axis c solves (Sinv beta)_i = 0 for i != c with beta_c = 1,
// hence beta = S e_c / S_cc, Q = 1 / S_cc and d_c = sqrt(K S_cc).
ProcessRegionResult ProcessRegion(const Matrix10& sinv, const Vector10& mean, int k);

// Everything the multivariate capability routine computes.
struct IndicesResult {
  bool ok = false;              // the covariance matrix was inverted
  double mcpmMin = NO_VALUE;  // critical value of MCpm
  double mcpm = NO_VALUE;
  double mcp = NO_VALUE;
  double cond = NO_VALUE;  // condition number of S
  bool meanComputed = false;     // mean and inverse below are from this run
  Vector10 mean{};
  Matrix10 inverseCov{};  // S^-1, or S itself when the inversion failed
  bool regionComputed = false;
  ProcessRegionResult region;
  double targetDistanceSum = NO_VALUE;  // sum over t of (x_t - T)' S^-1 (x_t - T)
  double toleranceVolume = NO_VALUE;    // product of USL_j - LSL_j
  double regionVolume = NO_VALUE;       // product of UPR_j - LPR_j
};
// n observations of columns 1..k with the targets and limits stored in the
// matrix; nothing is computed for n <= 2 or unequal counts.
IndicesResult MultivariateIndices(const DataMatrix& data, int k, int n, bool countsEqual, double alfa);

}  // namespace ketu
