// The tests behind the multivariate indices: stability (Box's M for the
// ordinary against the successive-difference covariance), normality
// (Mardia's skewness and kurtosis) and centring (Hotelling's T2 of the mean
// vector against the targets). Pure functions on columns 1..k of the matrix.
#pragma once

#include "core/data.h"
#include "core/registry.h"
#include "stats/matrix.h"

namespace ketu {

struct StabilityResult {
  double critical = NO_VALUE;  // t: chi-square point, k(k+1)/2 degrees of freedom
  bool meanComputed = false;   // the means below are from this run
  Vector10 mean{};
  double det1 = NO_VALUE;  // det S (ordinary covariance)
  double det2 = NO_VALUE;  // det D (successive differences)
  double det3 = NO_VALUE;  // det (S + D)/2 (pooled)
  double correction = NO_VALUE;  // Box's c
  double boxM = NO_VALUE;        // M
  double statistic = NO_VALUE;   // TK = c M
  bool verdictReached = false;
  bool stable = false;
};
StabilityResult MultivariateStabilityTest(const DataMatrix& data, int k, int n, bool countsEqual, double alfa);

struct NormalityResult {
  bool inverted = false;      // the sums below were computed
  double cond = NO_VALUE;     // condition number of n S
  double skewness = NO_VALUE; // g^1m, Mardia's b1
  double kurtosis = NO_VALUE; // g^2m, Mardia's b2
  double skewStatistic = NO_VALUE;  // U1 = n b1 / 6
  double kurtStatistic = NO_VALUE;  // U2
  double skewCritical = NO_VALUE;   // chi-square point, k(k+1)(k+2)/6 degrees of freedom
  double kurtCritical = NO_VALUE;   // upper alfa point of the normal distribution
  bool skewNormal = false;
  bool kurtNormal = false;
};
NormalityResult MultivariateNormalityTest(const DataMatrix& data, int k, int n, bool countsEqual, double alfa);

// sum over t, u of d_tu^3 and sum over t of d_tt^2, where
// d_tu = (x_t - m)' W (x_u - m) is formed exactly as the bilinear form
// sum_i a_i (sum_j W_ij b_j), a = x_t - m, b = x_u - m.
struct MardiaSums {
  double cubes = 0.0;
  double squares = 0.0;
};
MardiaSums MardiaPairSums(const DataMatrix& data, int k, int n, const Vector10& mean, const Matrix10& w);

struct CentringResult {
  double critical = NO_VALUE;  // F: T2 critical value, k(n-1)/(n-k) F(k, n-k)
  bool inverted = false;
  double cond = NO_VALUE;
  Vector10 mean{};
  double statistic = NO_VALUE;  // W2 = n (m - T)' S^-1 (m - T)
  bool verdictReached = false;
  bool centred = false;
};
CentringResult MultivariateCentringTest(const DataMatrix& data, int k, int n, bool countsEqual, double alfa);

}  // namespace ketu
