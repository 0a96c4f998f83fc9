// Maximum likelihood for the gamma distribution of y_i = g (1 + delta_i),
// delta_i >= 0: the 2-parameter fit is g = x_(1) (threshold 0), a point of
// the 3-parameter profile is g = x_(1) - threshold.
#pragma once

#include <optional>
#include <span>

namespace ketu::fits {

struct GammaFit {
  double shape = 0, scale = 0;
  double logLikelihood = 0;
  // d l / d ln g: the slope of the threshold profile (for a threshold
  // moving away from x_(1)).
  double profileSlope = 0;
};

// `logOnePlusDelta` holds ln(1 + delta_i). Nothing when the values have no
// spread that the arithmetic can see.
std::optional<GammaFit> FitGamma(double g, std::span<const double> delta, std::span<const double> logOnePlusDelta);

// ln a - psi(a) and its derivative, exact also for the huge shapes of
// values with a small relative spread (a = 1e10 for 250.000 +- 0.002),
// where the two terms agree in all but their last digits.
double LogMinusDigamma(double a);
double LogMinusDigammaDerivative(double a);
// a ln a - a - ln Gamma(a), exact for huge a for the same reason.
double GammaShapeTerm(double a);

}  // namespace ketu::fits
