// Von Neumann's test of process stability on the values in recorded order.
#pragma once

#include <span>

#include "core/registry.h"

namespace ketu {

// |TK| beyond this is unstable: TK is about standard normal for a stable
// process, and three of its sigmas leave a false alarm rate of 0.27 %.
inline constexpr double STABILITY_CRITICAL = 3.0;

struct StabilityTest {
  double MSSD = NO_VALUE;  // mean square successive difference, n > 1
  double TK = NO_VALUE;    // standardised ratio, n > 2 and s2 > 0
  // Stable when |TK| <= STABILITY_CRITICAL; meaningful only when TK was computed.
  bool stable = false;
};

// `s2` is the sample variance (divisor n - 1) of the same values.
StabilityTest TestStability(std::span<const double> values, double s2);

}  // namespace ketu
