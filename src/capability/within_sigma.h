// Subgroups of consecutive values and the estimators of the sigma within
// them (pooled, R-bar, S-bar, mean and median moving range).
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "capability/report_settings.h"

namespace ketu {

struct Subgroup {
  int size = 0;
  double mean = 0;
  double range = 0;          // largest minus smallest
  double sumSquares = 0;     // sum of squared deviations from the subgroup's mean
  std::optional<double> sd;  // n - 1 denominator; absent for a single value
};

// Consecutive blocks of `size` values (size >= 1); a last block with fewer
// values is a smaller subgroup.
std::vector<Subgroup> FormSubgroups(std::span<const double> values, int size);

struct WithinSigma {
  std::optional<double> sigma;
  std::optional<int> df;  // degrees of freedom the intervals use
};

// Subgroups of one value take no part in the three subgroup methods; the
// moving-range methods use the values in their recorded order.
WithinSigma EstimateWithinSigma(std::span<const double> values, std::span<const Subgroup> subgroups,
                                WithinMethod method);

// |x_i - x_(i-1)| for i = 2..n.
std::vector<double> MovingRanges(std::span<const double> values);

}  // namespace ketu
