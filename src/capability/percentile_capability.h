// Capability from a fitted distribution by its percentiles (ISO 22514-2):
// the 0.135 %, 50 % and 99.865 % points take the place of mean -+ 3 sigma.
#pragma once

#include "capability/capability_indices.h"
#include "capability/fits/families.h"
#include "capability/limits.h"

namespace ketu {

// Overall performance, in the fields of CapabilityIndices (Cp is Pp, CPL
// is PPL, ...; no Z.bench): Pp = (USL - LSL) / (X_0.99865 - X_0.00135),
// PPU = (USL - X_0.5) / (X_0.99865 - X_0.5), PPL = (X_0.5 - LSL) / (X_0.5 - X_0.00135),
// Ppk the smaller of the sides present; ppm below = 1e6 F(LSL), above =
// 1e6 (1 - F(USL)), an absent limit's side 0.
CapabilityIndices CapabilityFromPercentiles(const FittedDistribution& distribution, const ToleranceLimits& limits);

}  // namespace ketu
