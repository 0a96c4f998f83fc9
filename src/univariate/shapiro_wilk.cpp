// Shapiro-Wilk W with Royston's approximations (Applied Statistics
// algorithm AS 181): coefficients from normal scores with an approximated
// extreme coefficient, and polynomials in ln n for the normalising
// transformation of W.
#include "univariate/shapiro_wilk.h"

#include <array>
#include <cmath>

#include "stats/distributions.h"
#include "univariate/normality.h"

namespace ketu {

namespace {

// Row 2k - 1: polynomial k for n <= 20, row 2k: for n > 20; c_0 first.
// Unused places hold NO_VALUE and are skipped.
constexpr double X_ = NO_VALUE;
constexpr std::array<std::array<double, 7>, 6> kPolynomials{{
    {0.118898, 0.133414, 0.327907, X_, X_, X_, X_},                                 // lambda, n <= 20
    {0.480385, 0.318828, 0.0, -0.0241665, 0.00879701, 0.002989646, X_},             // lambda, n > 20
    {-0.37542, -0.492145, -1.124332, -0.199422, X_, X_, X_},                         // ln mu, n <= 20
    {-1.91487, -1.37888, -0.0418321, 0.1066339, -0.03513666, -0.01504614, X_},      // ln mu, n > 20
    {-3.15805, 0.729399, 3.01855, 1.558776, X_, X_, X_},                             // ln sigma, n <= 20
    {-3.73538, -1.015807, -0.331885, 0.1773538, -0.01638782, -0.03215018, 0.003852}, // ln sigma, n > 20
}};

// Powers of u by repeated multiplication, summed from c_0 up.
double Polynomial(const std::array<double, 7>& c, double u) {
  double sum = 0.0;
  double power = 1.0;
  for (std::size_t k = 0; k < c.size(); ++k) {
    if (k > 0) power *= u;
    if (c[k] != NO_VALUE) sum += c[k] * power;
  }
  return sum;
}

std::vector<double> ComputeCoefficients(int n) {
  const double ln = std::log(static_cast<double>(n));
  // Plotting constant of the normal scores, fitted in ln n.
  const double c = 0.327511 + 0.058212 * ln - 0.007909 * (ln * ln);
  std::vector<double> M(static_cast<std::size_t>(n) + 1, 0.0);  // M[1..n]
  double S = 0.0;
  for (int i = 2; i <= n - 1; ++i) {
    M[i] = 2.0 * NormalQuantile((i - c) / (n - 2.0 * c + 1.0));
  }
  for (int i = 2; i <= n - 1; ++i) S += M[i] * M[i];
  // A approximates a(n)^2, the square of the extreme coefficient: then
  // M[n]^2 = A/(1 - 2A) S makes M[n]^2 / sum M^2 = A exactly.
  const double m = n <= 20 ? n - 1.0 : static_cast<double>(n);
  const double A = ((6.0 * m + 7.0) / (6.0 * m + 13.0)) *
                   std::sqrt(std::exp(1.0) / (m + 2.0) * std::pow((m + 1.0) / (m + 2.0), m - 2.0));
  M[n] = std::sqrt(A / (1.0 - 2.0 * A) * S);
  M[1] = -M[n];
  double sumSquares = 0.0;
  for (int j = 1; j <= n; ++j) sumSquares += M[j] * M[j];
  const double norm = std::sqrt(sumSquares);
  std::vector<double> a(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) a[i - 1] = M[i] / norm;
  return a;
}

}  // namespace

const std::vector<double>& ShapiroWilkCoefficients(int n) {
  // A refresh re-runs the test on the same n again and again; one entry
  // is enough to make those runs cheap. Single-threaded by design.
  static int cachedN = 0;
  static std::vector<double> cached;
  if (n != cachedN) {
    cached = ComputeCoefficients(n);
    cachedN = n;
  }
  return cached;
}

ShapiroWilkTransform ShapiroWilkNormalising(int n) {
  ShapiroWilkTransform tr;
  const bool small = n <= 20;
  tr.u = std::log(static_cast<double>(n)) - (small ? 3.0 : 5.0);
  const std::size_t row = small ? 0 : 1;
  tr.lambda = Polynomial(kPolynomials[row], tr.u);
  tr.mu = std::exp(Polynomial(kPolynomials[2 + row], tr.u));
  tr.sigma = std::exp(Polynomial(kPolynomials[4 + row], tr.u));
  return tr;
}

ShapiroWilkResult ShapiroWilkTest(std::span<const double> values, double sgm2, double alfa) {
  ShapiroWilkResult r;
  const int n = static_cast<int>(values.size());
  if (n < SHAPIRO_WILK_MIN_N) return r;
  const std::vector<double>& a = ShapiroWilkCoefficients(n);
  const std::vector<double> x = SortedCopy(values);
  double B = 0.0;
  for (int i = 0; i < n; ++i) B += a[i] * x[i];
  // Equal values leave W undefined: their variance may come out as a tiny
  // rounding residue instead of 0, so they are caught by the order statistics.
  if (!(sgm2 > 0.0) || x.front() == x.back()) return r;
  r.w = B * B / (n * sgm2);
  if (r.w >= 1.0) return r;
  const ShapiroWilkTransform tr = ShapiroWilkNormalising(n);
  r.z = (std::exp(tr.lambda * std::log(1.0 - r.w)) - tr.mu) / tr.sigma;
  r.t = NormalQuantile(1.0 - alfa);
  r.decided = true;
  r.normal = r.t >= r.z;
  return r;
}

}  // namespace ketu
