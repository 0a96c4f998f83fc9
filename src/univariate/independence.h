// Independence of successive observations: autocorrelations of lags 1 to 5
// against Bartlett's large-sample standard deviations.
#pragma once

#include <array>
#include <span>

#include "core/registry.h"

namespace ketu {

inline constexpr int AUTOCORRELATION_LAGS = 5;
// Two-sided 5 % point of the standard normal, fixed: no level to choose.
inline constexpr double INDEPENDENCE_CRITICAL = 1.96;

// r[k] and sd[k] for k = 1..5 (index 0 unused), NO_VALUE where a lag was
// not computed (k >= n, or all values equal). tk is the largest |r[k]/sd[k]|:
// NO_VALUE for n <= 1, 0 when all values are equal.
struct Autocorrelation {
  std::array<double, AUTOCORRELATION_LAGS + 1> r{};
  std::array<double, AUTOCORRELATION_LAGS + 1> sd{};
  double tk = NO_VALUE;
  bool decided = false;
  bool independent = false;
};

// `values` in their recorded order, `mean` the mean they are centred on.
Autocorrelation AutocorrelationTest(std::span<const double> values, double mean);

}  // namespace ketu
