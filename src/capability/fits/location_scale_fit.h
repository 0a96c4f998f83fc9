// Maximum likelihood for the location-scale families: normal, logistic and
// the two extreme-value distributions, on the values themselves or (for the
// log families and the Weibull) on logarithms of the values.
#pragma once

#include <optional>
#include <span>

namespace ketu::fits {

enum class LocationScaleShape { Normal, Logistic, SmallestExtreme, LargestExtreme };

struct LocationScaleFit {
  double location = 0, scale = 0;
  double logLikelihood = 0;  // sum of ln f(x_i)
  // Sum of (d ln f / dz)(z_i) w_i at the fit, for weights w the caller
  // gives; the slope of a threshold profile needs it (0 without weights).
  double weightedScore = 0;
  // The fit in units of the values' own mean and standard deviation: a good
  // start for the next fit of similarly shaped values.
  double standardLocation = 0, standardScale = 1;
};

// Mean and standard deviation (n in the denominator) of the values: the
// units the fit works in. The threshold searches compute them once for the
// three families that fit the same logarithms.
struct Moments {
  double mean = 0, sd = 0;
};
Moments MomentsOf(std::span<const double> values);

// Newton's last step is one of at most this size (relative, in standard
// units): the fit is then off by about its square, 1e-12.
inline constexpr double EXACT_FINAL_STEP = 1e-6;

// The values need a spread (their standard deviation > 0); nothing
// otherwise. `start`: a previous fit to start from, or null.
std::optional<LocationScaleFit> FitLocationScale(LocationScaleShape shape, std::span<const double> values,
                                                 const Moments& moments, std::span<const double> weights,
                                                 const LocationScaleFit* start, double finalStep = EXACT_FINAL_STEP);

}  // namespace ketu::fits
