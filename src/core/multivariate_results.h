// Results of the latest multivariate run that the outlier graph draws. The
// multivariate Computations write them; nothing else does.
#pragma once

#include "stats/matrix.h"

namespace ketu {

struct MultivariateResults {
  // ----- written by every multivariate Computation's setup -----
  int p = 0;                  // k, the number of variables (columns 1..k)
  int n = 0;                  // observations per variable used by the estimators
  int a = 1;                  // the active variable `i`: horizontal axis of the graph
  int b = 1;                  // the second variable `iy`: vertical axis (differs from a when k > 1)
  bool countsEqual = false;   // all k columns hold the same count (n[min] = n[max])
  double regionK = 0.0;       // K: (x - m)' S^-1 (x - m) <= K holds probability 0.9973^k

  // ----- written by the capability, outlier and stability runs -----
  // MeanVector: means of columns 1..k from the latest run that estimated
  // them (the indices whenever n > 2 and the counts agree; the stability
  // test whenever n > 1 and the counts agree). Kept otherwise.
  Vector10 mean{};

  // ----- written by the indices routine (capability and outliers) -----
  // The latest indices run inverted the covariance matrix: inverseCov and
  // the rectangle below belong to the current data.
  bool valid = false;
  // MCp was computed in the latest indices run (the graph's "process region
  // available"): draw the process rectangle, the mean lines and the ellipse.
  bool regionAvailable = false;
  Matrix10 inverseCov{};      // InverseCovariance S^-1 (S itself after a failed inversion)
  Vector10 rectangleLow{};    // ProcessRectangle: LPR_j, j = 1..p
  Vector10 rectangleHigh{};   // ProcessRectangle: UPR_j, j = 1..p
  double conditionNumber = 0.0;  // of S, as judged by the warning row (> 1000: ill-conditioned)
};

}  // namespace ketu
