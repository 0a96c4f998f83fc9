// Maximum-likelihood fits of the fourteen families to one sample.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "capability/fits/families.h"

namespace ketu::fits {

struct FamilyFit {
  DistributionParameters parameters;
  // Of the density of the values themselves: the log families include
  // -sum ln(x_i - threshold).
  double logLikelihood = 0;
};

using FamilyFits = std::array<std::optional<FamilyFit>, DISTRIBUTION_FAMILY_COUNT>;

// `sorted`: finite values in ascending order. A family is nothing where it
// cannot be fitted: a value outside its support, fewer than two values or
// all equal (the exponential excepted), no interior maximum over the
// threshold.
FamilyFits FitAllFamilies(std::span<const double> sorted);

}  // namespace ketu::fits
