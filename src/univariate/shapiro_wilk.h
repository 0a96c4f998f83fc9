// Shapiro-Wilk test in Royston's normalised form: approximate coefficients
// of the order statistics and a transformation of W to a standard normal z.
#pragma once

#include <span>
#include <vector>

#include "core/registry.h"

namespace ketu {

// Smallest sample the approximation covers.
inline constexpr int SHAPIRO_WILK_MIN_N = 7;

// Coefficients a[0..n-1] of the ordered values x(1..n) for n >= 7 (a[i-1]
// belongs to x(i)); unit sum of squares, a[n-1] = -a[0]. They depend on n
// only: the last n asked for is kept, so repeated runs reuse them.
const std::vector<double>& ShapiroWilkCoefficients(int n);

// lambda, mu and sigma of the normalising transformation
// z = ((1 - W)^lambda - mu) / sigma.
struct ShapiroWilkTransform {
  double u = 0.0;  // ln n - 3 (n <= 20) or ln n - 5
  double lambda = 0.0;
  double mu = 0.0;
  double sigma = 0.0;
};
ShapiroWilkTransform ShapiroWilkNormalising(int n);

struct ShapiroWilkResult {
  double w = NO_VALUE;  // statistic W, shown as `TK`
  double z = NO_VALUE;  // normalised W, shown as `W2`
  double t = NO_VALUE;  // upper-alfa normal quantile, shown as `t`
  bool decided = false;
  bool normal = false;
};

// `sgm2` is the variance with divisor n. W needs n >= 7 and values not all
// equal; z, t and the verdict need W < 1.
ShapiroWilkResult ShapiroWilkTest(std::span<const double> values, double sgm2, double alfa);

}  // namespace ketu
