// The sample statistics and classic indices that most univariate
// Computations run first; both write registry records.
#pragma once

#include <span>

#include "core/registry.h"

namespace ketu {

// Smallest and largest value in a first-to-last scan (the first of equal
// extremes, which only shows for -0 and +0); NO_VALUE when there are none.
struct Extremes {
  double min = NO_VALUE;
  double max = NO_VALUE;
};

// Sample mode: statistics of `values` (X[1..n]) into `n`, `x`, `s`, `sgm`,
// `tau`, their squares, `x+3s`, `x-3s`, `Sk`, `Ku`. Statistics mode: only
// `tau` from the typed `x`, `s`, `T` and `typedN`.
// Returns the extremes of `values` in Sample mode (NO_VALUE otherwise): the
// summing pass finds them at no cost, a scan of their own would not be free.
Extremes SampleStatistics(bool sampleMode, std::span<const double> values, int typedN, ParameterRegistry& reg);

// `C^p`, `C^pk`, `C^pm`, `C^pmk`, `C^pm*`, `CpmL`, `CpmU` and the hidden
// one-sided records #18, #19 from `USL`, `LSL`, `T`, `x`, `s`, `tau`.
void ClassicIndices(ParameterRegistry& reg);

}  // namespace ketu
