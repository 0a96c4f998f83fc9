// With beta = mean(y) / a the gamma log-likelihood profiles to
//   l(a) = n [a ln a - a - ln Gamma(a) - a s] - sum ln y_i,
//   s = ln mean(y) - mean(ln y) > 0,
// maximal where ln a - psi(a) = s. Since 1/(2a) < ln a - psi(a) < 1/a, the
// root lies in [1/(2s), 1/s]: a bracket Boost's TOMS 748 closes without a
// starting guess. Everything is written in delta_i = y_i / g - 1 so that
// values far from zero with a small spread keep their digits.
#include "capability/fits/gamma_fit.h"

#include <boost/math/special_functions/digamma.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/special_functions/trigamma.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>

#include "capability/fits/boost_policy.h"

namespace ketu::fits {

namespace {

// Above it the asymptotic series below are exact to the last digit.
constexpr double kSeriesFrom = 10;
constexpr double kLogRootTwoPi = 0.91893853320467274178;

}  // namespace

// psi(a) = ln a - 1/(2a) - sum B_2k / (2k a^2k) (Abramowitz & Stegun 6.3.18);
// the first omitted term is 2e-14 at a = 10 (4e-13 of the sum) and falls
// as a^-12.
double LogMinusDigamma(double a) {
  if (a < kSeriesFrom) return std::log(a) - boost::math::digamma(a, DoublePolicy());
  const double r = 1 / (a * a);
  return 1 / (2 * a) + r * (1.0 / 12 - r * (1.0 / 120 - r * (1.0 / 252 - r * (1.0 / 240 - r * (1.0 / 132)))));
}

// d/da (ln a - psi(a)) = 1/a - psi'(a), psi'(a) = 1/a + 1/(2a^2) + sum B_2k / a^(2k+1) (6.4.12).
double LogMinusDigammaDerivative(double a) {
  if (a < kSeriesFrom) return 1 / a - boost::math::trigamma(a, DoublePolicy());
  const double r = 1 / (a * a);
  return -r * (0.5 + (1 / a) * (1.0 / 6 - r * (1.0 / 30 - r * (1.0 / 42 - r * (1.0 / 30)))));
}

// a ln a - a - ln Gamma(a) = ln sqrt(a / 2 pi) - (Stirling's remainder), the
// remainder 1/(12a) - 1/(360a^3) + 1/(1260a^5) - 1/(1680a^7) + 1/(1188a^9)
// (6.1.41) exact to 2e-12 of itself at a = 10 and better beyond.
double GammaShapeTerm(double a) {
  if (a < kSeriesFrom) return a * std::log(a) - a - boost::math::lgamma(a, DoublePolicy());
  const double r = 1 / (a * a);
  const double remainder =
      (1 / a) * (1.0 / 12 - r * (1.0 / 360 - r * (1.0 / 1260 - r * (1.0 / 1680 - r * (1.0 / 1188)))));
  return std::log(a) / 2 - kLogRootTwoPi - remainder;
}

std::optional<GammaFit> FitGamma(double g, std::span<const double> delta, std::span<const double> logOnePlusDelta) {
  const std::size_t n = delta.size();
  if (n < 2 || !(g > 0)) return std::nullopt;
  const double count = static_cast<double>(n);
  double deltaSum = 0, logSum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    deltaSum += delta[i];
    logSum += logOnePlusDelta[i];
  }
  const double deltaMean = deltaSum / count;
  // ln mean(y) - mean(ln y), both less ln g.
  const double s = std::log1p(deltaMean) - logSum / count;
  if (!(s > 0) || !std::isfinite(s)) return std::nullopt;

  auto equation = [s](double a) { return LogMinusDigamma(a) - s; };
  boost::uintmax_t iterations = 200;
  const auto bracket = boost::math::tools::toms748_solve(equation, 1 / (2 * s), 1 / s,
                                                         boost::math::tools::eps_tolerance<double>(52), iterations,
                                                         DoublePolicy());
  const double shape = (bracket.first + bracket.second) / 2;
  if (!(shape > 0) || !std::isfinite(shape)) return std::nullopt;

  GammaFit fit;
  fit.shape = shape;
  fit.scale = g * (1 + deltaMean) / shape;
  fit.logLikelihood = count * (GammaShapeTerm(shape) - shape * s) - count * std::log(g) - logSum;
  // d l / d ln g = a sum (1/(1 + delta_i) - 1/(1 + mean delta)) - sum 1/(1 + delta_i);
  // the first sum rewritten as sum (delta_i - mean)^2 / ((1 + delta_i)(1 + mean)^2),
  // free of the cancellation between two sums of nearly equal terms.
  double spread = 0, inverseSum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double v = 1 / (1 + delta[i]);
    const double d = delta[i] - deltaMean;
    spread += d * d * v;
    inverseSum += v;
  }
  fit.profileSlope = shape * spread / ((1 + deltaMean) * (1 + deltaMean)) - inverseSum;
  return fit;
}

}  // namespace ketu::fits
