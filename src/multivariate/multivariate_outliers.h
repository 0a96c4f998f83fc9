// Whether the process rectangle (the axis bounds of the 0.9973^k ellipsoid)
// stays inside the tolerances.
#pragma once

#include "core/data.h"
#include "multivariate/multivariate_estimators.h"

namespace ketu {

struct ToleranceCheck {
  bool variableInside = false;  // LSL_a <= LPR_a and UPR_a <= USL_a
  bool vectorInside = false;    // the same for every variable 1..k
};
ToleranceCheck CheckProcessRectangle(const DataMatrix& data, const ProcessRegionResult& region, int k, int a);

}  // namespace ketu
