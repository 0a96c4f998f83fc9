// Capability of non-normal data by Castagliola's method: the distribution
// function is estimated by a logistic polynomial, logit F(x) = c0 + c1 x + ...
// + cd x^d, fitted by least squares to the logits of the empirical
// proportions; the fitted proportions beyond the limits are turned into the
// equivalent normal indices.
//
// The graph draws the same fits. A typical use:
//
//   std::vector<double> sorted = SortedValues(values);          // ascending
//   RegressionPoints points = BuildRegressionPoints(sorted);    // the dots
//   LogisticFit fit = FitLogisticPolynomial(points, degree);    // degree 1..5
//   if (fit.defined) y = fit.Evaluate(x);                      // F(x) in [0, 1]
#pragma once

#include <array>
#include <span>
#include <vector>

namespace ketu {

// The points (U[j], P[j], Y[j]) of the empirical distribution function, one
// per group of equal values except the group of the largest value, whose
// proportion would be 1. Indexed from 0 (point j + 1 of the written method).
struct RegressionPoints {
  std::vector<double> U;  // the distinct value (the last of its group)
  std::vector<double> P;  // proportion of observations <= U: i/n
  std::vector<double> Y;  // logit of P: ln(P / (1 - P))
  // Sum of Y^2 counted once per observation (a group of g equal values adds
  // its Y^2 g times): the total sum of squares the residual is taken from.
  double SSY = 0;
  // Observations below the group of the largest value (the last point's i).
  int belowTop = 0;
  int m() const { return static_cast<int>(U.size()); }
};

// `sorted` must be in ascending order (see SortedValues).
RegressionPoints BuildRegressionPoints(std::span<const double> sorted);

// A copy of `values` in ascending order, sorted as the program sorts.
std::vector<double> SortedValues(std::span<const double> values);

// 1 / (1 + exp(-(c0 + c1 x + ... + cd x^d))), the polynomial by Horner's rule;
// beyond |polynomial| > 80 exactly 0 or 1.
double LogisticPolynomial(int d, const std::array<double, 6>& c, double x);

// The least-squares logistic polynomial of one degree.
//
// The fit is made in the centred and scaled variable t = (x - centre) / scale,
// which maps the regression points onto [-1, 1]: in raw powers of x the
// normal equations of degrees 3 to 5 are so ill-conditioned (condition
// numbers up to 1e23 for data such as mean 10, spread 0.08) that their
// solution is rounding noise. The polynomial in t is mathematically the same
// fitted curve, so the indices and the residual are those of the fit in x.
struct LogisticFit {
  int degree = 1;  // d
  // False when fewer distinct points than coefficients (m < d + 1) leave the
  // fit undetermined; nothing below is meaningful then.
  bool defined = false;
  double centre = 0, scale = 1;
  std::array<double, 6> c{};  // coefficients of the polynomial in t, c[0..d]
  std::array<double, 6> b{};  // right-hand side of the normal equations: sum of Y t^i
  double RSS = 0;             // residual sum of squares, SSY - sum of b[i] c[i]
  // The fitted distribution function at x.
  double Evaluate(double x) const;
};

// What the normal equations of every degree are made of: the sums over the
// points of t^e (e = 0..10) and of Y t^e (e = 0..5), t in [-1, 1]. Fits of
// several degrees to the same points share them.
struct PowerSums {
  double centre = 0, scale = 1;
  std::array<double, 11> t{};
  std::array<double, 6> Yt{};
};

// Needs at least two distinct points; fewer leave the sums at zero.
PowerSums SumPowers(const RegressionPoints& points);

// Fits the degree `degree` (clamped to 1..5) to the points.
LogisticFit FitLogisticPolynomial(const RegressionPoints& points, int degree);
// The same fit from the points' sums.
LogisticFit FitLogisticPolynomial(const RegressionPoints& points, const PowerSums& sums, int degree);

struct CastagliolaResult {
  RegressionPoints points;
  LogisticFit fit;
  double zU, zL;     // normal quantiles of the fitted proportions at USL and LSL
  double deviation;  // RSS per observation below the largest group
  double Cpk, Cp;    // NO_VALUE unless LSL <= fitted median <= USL
};

// `values` in any order (at least 5 of them, else every index is NO_VALUE);
// the degree is k rounded to the nearest integer, halves to even.
CastagliolaResult CastagliolaIndices(std::span<const double> values, double k, double LSL, double USL);

}  // namespace ketu
