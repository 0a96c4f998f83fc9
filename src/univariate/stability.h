// Von Neumann's test of process stability on the values in recorded order.
#pragma once

#include <span>

#include "core/registry.h"

namespace ketu {

struct StabilityTest {
  double MSSD = NO_VALUE;  // mean square successive difference, n > 1
  double TK = NO_VALUE;    // standardised ratio, n > 2 and s2 > 0
  // Stable when |TK| <= 3; meaningful only when TK was computed.
  bool stable = false;
};

// `s2` is the sample variance (divisor n - 1) of the same values.
StabilityTest TestStability(std::span<const double> values, double s2);

}  // namespace ketu
