// The four shapes have log-concave densities, so in the natural parameters
// a = location / scale, b = 1 / scale (z = b x - a) the log-likelihood
//   l(a, b) = sum phi(b x_i - a) + n ln b,   phi = ln f of the standard shape,
// is concave with one maximum: Newton's method with step halving cannot miss
// it. The values are first standardised by their mean and standard
// deviation, which keeps the Newton system well scaled whatever the units.
#include "capability/fits/location_scale_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ketu::fits {

namespace {

constexpr double kLogRootTwoPi = 0.91893853320467274178;  // ln sqrt(2 pi)
constexpr double kEulerGamma = 0.57721566490153286061;
constexpr double kRootSixOverPi = 0.77969780123682262289;    // sd of the standard extreme value
constexpr double kRootThreeOverPi = 0.55132889542179204315;  // sd of the standard logistic

// phi, phi' and phi'' at z. The logistic's phi has a term -2 ln(1 + e)
// left out here: the pass sums those logarithms as the logarithm of
// products, one logarithm per block of values instead of one per value.
struct Terms {
  double phi, first, second;
  double onePlusE = 1;
};

template <LocationScaleShape S>
Terms TermsAt(double z) {
  if constexpr (S == LocationScaleShape::Logistic) {
    // phi = -z - 2 ln(1 + e^-z), symmetric in z; phi' = -tanh(z/2).
    const double e = std::exp(-std::fabs(z));
    const double q = 1 / (1 + e);
    const double t = (1 - e) * q;
    return {-std::fabs(z), z >= 0 ? -t : t, -2 * e * q * q, 1 + e};
  } else if constexpr (S == LocationScaleShape::SmallestExtreme) {
    const double e = std::exp(z);
    return {z - e, 1 - e, -e};
  } else {
    const double e = std::exp(-z);
    return {-z - e, e - 1, -e};
  }
}

// The log-likelihood in standard units with its gradient and Hessian in
// (a, b), and the weighted score.
struct Pass {
  double logLikelihood = 0;
  double ga = 0, gb = 0, haa = 0, hab = 0, hbb = 0;
  double weightedScore = 0;
};

struct Standardised {
  double mean = 0, sd = 0, inverseSd = 0;
};

// A product of 64 factors in [1, 2] stays below 2^64, and its rounding
// (64 ulps at most) is far below what the fits resolve.
constexpr std::size_t kProductBlock = 64;

// The values are standardised on the fly, u = (x - mean) / sd.
template <LocationScaleShape S>
Pass Evaluate(std::span<const double> values, const Standardised& units, std::span<const double> weights, double a,
              double b) {
  double phi = 0, first = 0, firstU = 0, second = 0, secondU = 0, secondUU = 0, weighted = 0;
  double logOfProducts = 0, product = 1;
  const std::size_t n = values.size();
  for (std::size_t i = 0; i < n; ++i) {
    const double u = (values[i] - units.mean) * units.inverseSd;
    const Terms t = TermsAt<S>(b * u - a);
    phi += t.phi;
    first += t.first;
    firstU += t.first * u;
    second += t.second;
    secondU += t.second * u;
    secondUU += t.second * u * u;
    if (!weights.empty()) weighted += t.first * weights[i];
    if constexpr (S == LocationScaleShape::Logistic) {
      product *= t.onePlusE;
      if ((i + 1) % kProductBlock == 0) {
        logOfProducts += std::log(product);
        product = 1;
      }
    }
  }
  if constexpr (S == LocationScaleShape::Logistic) phi -= 2 * (logOfProducts + std::log(product));
  const double count = static_cast<double>(n);
  Pass p;
  p.logLikelihood = phi + count * std::log(b);
  p.ga = -first;
  p.gb = firstU + count / b;
  p.haa = second;
  p.hab = -secondU;
  p.hbb = secondUU - count / (b * b);
  p.weightedScore = weighted;
  return p;
}

LocationScaleFit Finished(const Pass& pass, double a, double b, const Standardised& units, std::size_t n) {
  LocationScaleFit fit;
  fit.standardLocation = a / b;
  fit.standardScale = 1 / b;
  fit.location = units.mean + units.sd * fit.standardLocation;
  fit.scale = units.sd * fit.standardScale;
  fit.logLikelihood = pass.logLikelihood - static_cast<double>(n) * std::log(units.sd);
  fit.weightedScore = pass.weightedScore;
  return fit;
}

template <LocationScaleShape S>
std::optional<LocationScaleFit> NewtonFit(std::span<const double> values, std::span<const double> weights,
                                          const Standardised& units, const LocationScaleFit* start,
                                          double finalStep) {
  double a, b;
  if (start != nullptr && start->standardScale > 0) {
    b = 1 / start->standardScale;
    a = start->standardLocation * b;
  } else {
    // Moments: the standard shape's sd made 1 and its mean 0.
    const double scale = S == LocationScaleShape::Logistic ? kRootThreeOverPi : kRootSixOverPi;
    const double location = S == LocationScaleShape::Logistic          ? 0.0
                            : S == LocationScaleShape::SmallestExtreme ? kEulerGamma * scale
                                                                       : -kEulerGamma * scale;
    b = 1 / scale;
    a = location * b;
  }
  Pass current = Evaluate<S>(values, units, weights, a, b);
  if (!std::isfinite(current.logLikelihood)) return std::nullopt;
  const double equalWithin = std::max(1e-13, 1e-16 * static_cast<double>(values.size()));
  constexpr int kMaxIterations = 100;
  for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
    const double det = current.haa * current.hbb - current.hab * current.hab;
    if (!(det > 0) || !std::isfinite(det)) return std::nullopt;
    const double stepA = (-current.ga * current.hbb + current.hab * current.gb) / det;
    const double stepB = (-current.haa * current.gb + current.ga * current.hab) / det;
    // Newton converges quadratically: from a point `finalStep` off, the next
    // one is off by about its square.
    const double stepSize = std::max(std::fabs(stepA) / (1 + std::fabs(a)), std::fabs(stepB) / b);
    if (stepSize <= 1e-12) return Finished(current, a, b, units, values.size());
    const bool lastStep = stepSize <= finalStep;
    double t = 1;
    Pass next;
    bool accepted = false;
    for (int halving = 0; halving < 60; ++halving, t /= 2) {
      const double nextB = b + t * stepB;
      if (!(nextB > 0)) continue;
      next = Evaluate<S>(values, units, weights, a + t * stepA, nextB);
      // Equal within rounding counts as no worse: at the maximum a step of
      // 1e-12 cannot show as a gain. The rounding of the log-likelihood, a
      // sum of n terms, grows with n (about 1e-10 of it at a million values):
      // a step that only rounding makes look worse must not be halved
      // again and again.
      if (next.logLikelihood >= current.logLikelihood - equalWithin * (1 + std::fabs(current.logLikelihood))) {
        a += t * stepA;
        b = nextB;
        accepted = true;
        break;
      }
    }
    if (!accepted) return std::nullopt;
    current = next;
    if (lastStep) return Finished(current, a, b, units, values.size());
  }
  return std::nullopt;
}

}  // namespace

Moments MomentsOf(std::span<const double> values) {
  const double count = static_cast<double>(values.size());
  double sum = 0;
  for (double v : values) sum += v;
  Moments m;
  m.mean = sum / count;
  double squares = 0;
  for (double v : values) squares += (v - m.mean) * (v - m.mean);
  m.sd = std::sqrt(squares / count);
  return m;
}

std::optional<LocationScaleFit> FitLocationScale(LocationScaleShape shape, std::span<const double> values,
                                                 const Moments& moments, std::span<const double> weights,
                                                 const LocationScaleFit* start, double finalStep) {
  const std::size_t n = values.size();
  if (n < 2 || !(moments.sd > 0) || !std::isfinite(moments.sd)) return std::nullopt;
  const double count = static_cast<double>(n);
  const Standardised units{moments.mean, moments.sd, 1 / moments.sd};

  if (shape == LocationScaleShape::Normal) {
    LocationScaleFit fit;
    fit.location = units.mean;
    fit.scale = units.sd;
    fit.logLikelihood = -count * std::log(units.sd) - count * kLogRootTwoPi - count / 2;
    if (!weights.empty()) {
      double weighted = 0;  // phi'(z) = -z
      for (std::size_t i = 0; i < n; ++i) weighted -= (values[i] - units.mean) / units.sd * weights[i];
      fit.weightedScore = weighted;
    }
    return fit;
  }

  switch (shape) {
    case LocationScaleShape::Logistic: return NewtonFit<LocationScaleShape::Logistic>(values, weights, units, start, finalStep);
    case LocationScaleShape::SmallestExtreme:
      return NewtonFit<LocationScaleShape::SmallestExtreme>(values, weights, units, start, finalStep);
    case LocationScaleShape::LargestExtreme:
      return NewtonFit<LocationScaleShape::LargestExtreme>(values, weights, units, start, finalStep);
    case LocationScaleShape::Normal: break;
  }
  return std::nullopt;
}

}  // namespace ketu::fits
