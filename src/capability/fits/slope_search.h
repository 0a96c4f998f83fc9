// The highest local maximum of a smooth function of one variable whose value
// and slope are known at each point asked for: the threshold profiles and
// the Box-Cox log-likelihood. Local maxima are found as roots of the slope,
// not by comparing values, which are flat near a maximum.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace ketu::fits {

struct SlopePoint {
  double x = 0;
  double value = 0;
  double slope = 0;
};

class SlopedCurve {
 public:
  virtual ~SlopedCurve() = default;
  // Nothing where the function cannot be evaluated.
  virtual std::optional<SlopePoint> At(double x) = 0;
};

// The highest local maximum strictly inside the span of `points` (ascending
// x, the curve evaluated there): every cell that rises and then falls, and
// every cell whose Hermite cubic turns although its end slopes agree (halved
// up to three times to find the turn), closed in on the root of the slope
// to `xTolerance`. The maximum returned is a point the curve was evaluated
// at. Nothing when there is none.
std::optional<SlopePoint> HighestInteriorMaximum(SlopedCurve& curve, std::span<const SlopePoint> points,
                                                 double xTolerance);

}  // namespace ketu::fits
