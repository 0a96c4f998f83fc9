// The control-chart constants of a sample of size j from a normal
// distribution: c4 (mean of s over sigma), d2 and d3 (mean and standard
// deviation of the range over sigma). Computed from their definitions, not
// copied from a rounded table, once per size on first use; accurate to
// about 1e-15 relative.
#pragma once

namespace ketu {

// j >= 2; NaN otherwise.
double C4(int j);
double D2(int j);
double D3(int j);

}  // namespace ketu
