#include "capability/normal_constants.h"

#include <array>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>
#include <limits>
#include <mutex>

#include <cstddef>

namespace ketu {

namespace {

namespace policies = boost::math::policies;
using NoPromotion = policies::policy<policies::promote_double<false>>;

constexpr double kSqrtHalf = 0.70710678118654752440;
constexpr double kInvSqrtTwoPi = 0.39894228040143267794;

// Q(x) = 1 - Phi(x), accurate in relative terms in the upper tail.
double UpperTail(double x) {
  return 0.5 * boost::math::erfc(x * kSqrtHalf, NoPromotion());
}
// x with Q(x) = p.
double UpperTailQuantile(double p) {
  return std::sqrt(2.0) * boost::math::erfc_inv(2 * p, NoPromotion());
}
double Density(double x) {
  return kInvSqrtTwoPi * std::exp(-0.5 * x * x);
}

// Adaptive Gauss-Kronrod on panels no wider than 2. The integrands are
// smooth but, for large j, sharply peaked; the panels keep every peak
// resolved. Kronrod's 31 points are far more accurate than the 1e-10 that
// the difference to the embedded Gauss rule is held to: halving that
// tolerance changes d2 and d3 by less than 1e-15 relative.
template <class F>
double Integrate(const F& f, double a, double b) {
  constexpr double kPanel = 2;
  const int panels = std::max(1, static_cast<int>(std::ceil((b - a) / kPanel)));
  const double width = (b - a) / panels;
  double sum = 0;
  for (int i = 0; i < panels; ++i) {
    double error = 0;
    sum += boost::math::quadrature::gauss_kronrod<double, 31>::integrate(f, a + i * width, a + (i + 1) * width, 6,
                                                                         1e-10, &error);
  }
  return sum;
}

double ComputeC4(int j) {
  // Gamma(j/2) / Gamma((j-1)/2) as one ratio: the two gammas overflow
  // separately long before their ratio does.
  return std::sqrt(2.0 / (j - 1)) * boost::math::tgamma_delta_ratio(j / 2.0, -0.5, NoPromotion());
}

// d2 = int (1 - Phi(x)^j - (1 - Phi(x))^j) dx. The integrand is even, and
// for x >= 0 it is 1 - (1 - Q)^j - Q^j with Q = Q(x), whose first part is
// taken as -expm1(j log1p(-Q)) so that it keeps its digits where it is
// small. Beyond 13 it is below j Q(13) < 1e-35.
double ComputeD2(int j) {
  const auto integrand = [j](double x) {
    const double q = UpperTail(x);
    return -std::expm1(j * std::log1p(-q)) - std::pow(q, j);
  };
  return 2 * Integrate(integrand, 0, 13);
}

// Phi(x + u) - Phi(x), u >= 0, from whichever tail keeps its digits.
double Between(double x, double u) {
  if (x >= 0) return UpperTail(x) - UpperTail(x + u);
  if (x + u <= 0) return UpperTail(-x - u) - UpperTail(-x);
  return 1 - UpperTail(x + u) - UpperTail(-x);
}

struct Interval {
  double low, high;
};

// Where the smallest of j values lies, but for a probability of 1e-20 on
// either side: P(min < low) <= j Phi(low) and P(min > high) = Q(high)^j.
Interval SmallestValueSupport(int j) {
  constexpr double kOutside = 1e-20;
  return {-UpperTailQuantile(kOutside / j), UpperTailQuantile(std::pow(kOutside, 1.0 / j))};
}

// The range R of j values has P(R <= u) = j int phi(x) (Phi(x+u) - Phi(x))^(j-1) dx:
// the smallest value at x, the other j - 1 within u above it.
double RangeCdf(int j, double u, Interval support) {
  const auto integrand = [j, u](double x) { return Density(x) * std::pow(Between(x, u), j - 1); };
  return j * Integrate(integrand, support.low, support.high);
}

// P(R > u) directly, since 1 - P(R <= u) would lose its digits in the upper
// tail: j int phi(x) (a^m - b^m) dx with a = Q(x), b = Phi(x+u) - Phi(x),
// m = j - 1 (the first term alone integrates to 1). Where b is close to a
// the difference is b^m expm1(m log1p((a - b)/b)), with a - b = Q(x + u).
double RangeSurvival(int j, double u, Interval support) {
  const int m = j - 1;
  const auto integrand = [m, u](double x) {
    const double a = UpperTail(x);
    const double b = Between(x, u);
    const double difference = b > 0.5 * a ? std::pow(b, m) * std::expm1(m * std::log1p(UpperTail(x + u) / b))
                                          : std::pow(a, m) - std::pow(b, m);
    return Density(x) * difference;
  };
  return j * Integrate(integrand, support.low, support.high);
}

// d3^2 = Var R. The double integral of the definition is E R^2; as
// E R^2 - d2^2 it loses digits when d3 is small beside d2 (large j), so the
// variance is integrated directly from the distribution of R:
//   Var R = int_0^d2 2 (d2 - u) P(R <= u) du + int_d2^oo 2 (u - d2) P(R > u) du,
// both integrands nonnegative. P(R > u) <= 2 j Q(u/2), below 1e-20 past the
// upper end used here.
double ComputeD3(int j) {
  const double d2 = D2(j);
  const Interval support = SmallestValueSupport(j);
  const double upper = 2 * UpperTailQuantile(1e-20 / (2.0 * j));
  const double below = Integrate([&](double u) { return 2 * (d2 - u) * RangeCdf(j, u, support); }, 0, d2);
  const double above = Integrate([&](double u) { return 2 * (u - d2) * RangeSurvival(j, u, support); }, d2, upper);
  return std::sqrt(below + above);
}

// Subgroup sizes up to this are computed once, on their first use; larger
// ones (rare) each time.
constexpr int kCachedSizes = 1000;

template <double (*Compute)(int)>
double Cached(int j) {
  if (j < 2) return std::numeric_limits<double>::quiet_NaN();
  if (j > kCachedSizes) return Compute(j);
  static std::array<std::once_flag, kCachedSizes + 1> done;
  static std::array<double, kCachedSizes + 1> value{};
  std::call_once(done[j], [j] { value[j] = Compute(j); });
  return value[j];
}

}  // namespace

double C4(int j) {
  return Cached<ComputeC4>(j);
}
double D2(int j) {
  return Cached<ComputeD2>(j);
}
double D3(int j) {
  return Cached<ComputeD3>(j);
}

}  // namespace ketu
