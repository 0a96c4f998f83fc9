// Capability straight from the values' percentiles (no model), and the
// percentile indices (ISO 22514-2) that it shares with the fitted
// distributions: the 0.135 %, 50 % and 99.865 % points take the place of
// mean -+ 3 sigma.
#pragma once

#include <optional>
#include <span>

#include "capability/capability_indices.h"
#include "capability/limits.h"

namespace ketu {

// X_0.00135, X_0.5, X_0.99865.
struct PercentilePoints {
  double low = 0, median = 0, high = 0;
};

// Overall performance in the fields of CapabilityIndices (Cp is Pp, CPL is
// PPL, ...; no ppm, no Z.bench): Pp = (USL - LSL) / (X_0.99865 - X_0.00135),
// PPU = (USL - X_0.5) / (X_0.99865 - X_0.5), PPL = (X_0.5 - LSL) / (X_0.5 - X_0.00135).
// A zero width makes its side infinite by the sign of the numerator (0/0
// undefined); Ppk is the smaller side present, taken with the infinities.
// An infinite or undefined index is absent, and an undefined side leaves
// Ppk absent too.
CapabilityIndices IndicesFromPercentiles(const PercentilePoints& points, const ToleranceLimits& limits);

// The percentiles of the values themselves by the mean-rank quantile: no
// tail is extrapolated, so it needs n >= 740.
struct EmpiricalPercentileCapability {
  PercentilePoints points;
  CapabilityIndices capability;  // no expected ppm: the observed ones below
  Ppm observed;
};

// Nothing when a tail percentile lies beyond the data (n < 740) or a value
// is not a finite number.
std::optional<EmpiricalPercentileCapability> EmpiricalPercentiles(std::span<const double> values,
                                                                  const ToleranceLimits& limits);

}  // namespace ketu
