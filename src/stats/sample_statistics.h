// The sample statistics and classic indices that most univariate
// Computations run first; both write registry records.
#pragma once

#include <span>

#include "core/registry.h"

namespace ketu {

// Sample mode: statistics of `values` (X[1..n]) into `n`, `x`, `s`, `sgm`,
// `tau`, their squares, `x+3s`, `x-3s`, `Sk`, `Ku`. Statistics mode: only
// `tau` from the typed `x`, `s`, `T` and `typedN`.
void SampleStatistics(bool sampleMode, std::span<const double> values, int typedN, ParameterRegistry& reg);

// `C^p`, `C^pk`, `C^pm`, `C^pmk`, `C^pm*`, `CpmL`, `CpmU` and the hidden
// one-sided records #18, #19 from `USL`, `LSL`, `T`, `x`, `s`, `tau`.
void ClassicIndices(ParameterRegistry& reg);

}  // namespace ketu
