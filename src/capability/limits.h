// The tolerance limits as the capability report sees them: a limit the user
// has not set is absent rather than a huge number.
#pragma once

#include <cmath>
#include <optional>

namespace ketu {

struct ToleranceLimits {
  std::optional<double> LSL, T, USL;
};

// The model keeps an infinite limit as a number of magnitude 1e36 or more,
// and a text table without limits leaves all three at zero.
inline ToleranceLimits LimitsFromStored(double LSL, double T, double USL) {
  if (LSL == 0 && T == 0 && USL == 0) return {};
  const auto present = [](double v) -> std::optional<double> {
    if (!std::isfinite(v) || std::fabs(v) >= 1e36) return std::nullopt;
    return v;
  };
  return {present(LSL), present(T), present(USL)};
}

}  // namespace ketu
