// Outlier test of one column by the maximum normed residual: each extreme's
// distance from the mean in standard deviations against one critical value.
#pragma once


#include "core/registry.h"

namespace ketu {

// Largest sample the critical-value table covers; up to it the level is
// snapped to one of the table's columns.
inline constexpr int OUTLIER_TABLE_MAX_N = 20;

// The table level alfa falls into: (0.09, 1] -> 0.1, (0.06, 0.09] -> 0.075,
// (0.04, 0.06] -> 0.05, (0, 0.04] -> 0.025; anything else unchanged.
double SnapToGrubbsLevel(double alfa);

// U[1] = (x - X[1])/s, U[n] = (X[n] - x)/s and the critical value t. The
// statistics need s > 0, t also n >= 3; each extreme is an outlier when
// its statistic exceeds t.
struct OutlierResult {
  double u1 = NO_VALUE;
  double un = NO_VALUE;
  double t = NO_VALUE;
  bool decided = false;
  bool minIsOutlier = false;
  bool maxIsOutlier = false;
};
OutlierResult OutlierStatistics(int n, double mean, double s, double xMin, double xMax, double alfa);

// The outlier graph's two critical limits x -/+ s t: values outside them
// are outliers. Only meaningful when s > 0 and t is not NO_VALUE.
struct OutlierLimits {
  double lo = 0.0;
  double hi = 0.0;
};
OutlierLimits OutlierCriticalLimits(double mean, double s, double t);

}  // namespace ketu
