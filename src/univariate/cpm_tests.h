// Tests of the index C^pm and of the centring of the process: pure
// functions returning every intermediate value the views show.
#pragma once

#include "core/registry.h"

namespace ketu {

// Wilson-Hilferty point of the noncentral chi-square distribution with n
// degrees of freedom and noncentrality lambda, at the standard normal
// quantile z: with A = n + lambda and B = lambda / A the cube root of
// chi2 / A is nearly normal with mean m and deviation v.
struct WilsonHilferty {
  double A = 0.0;
  double B = 0.0;
  double m = 0.0;
  double v = 0.0;
  double q = 0.0;  // the point itself
};
WilsonHilferty WilsonHilfertyPoint(double n, double lambda, double z);

// Outcome shared by the three index tests: the critical value of the
// index and, once decided, whether the index reaches it.
struct IndexTest {
  double lambda = NO_VALUE;    // noncentrality n((x - T)/s)^2
  double chiQ = NO_VALUE;      // chi-square point the critical value uses
  double critical = NO_VALUE;  // C^pm(min) or Cpm*(min)
  bool decided = false;
  bool capable = false;
};

// Mean on target: C^pm reaches C when it exceeds C / sqrt(q / n), q the
// lower (1 - p) point of chi-square(n). Needs n > 0.
IndexTest CpmTestMeanIsTarget(int n, double p, double C, double cpm);

// Mean off target: the same through the noncentral chi-square point.
// Needs n > 2 and s > 0.
IndexTest CpmTestMeanNotTarget(int n, double mean, double s, double T, double p, double C, double cpm);

// Modified index: critical value for a required CpmR at level alfa.
// Needs n > 2 and s > 0.
IndexTest CpmStarTest(int n, double mean, double s, double T, double alfa, double cpmR, double cpmStar);

// Two-sided t test of the mean against T. Decided when both values exist;
// `centred` is true when the difference is not significant.
struct CentringTest {
  double tk = NO_VALUE;
  double t = NO_VALUE;
  bool decided = false;
  bool centred = false;
};
CentringTest MeanIsTargetTest(int n, double mean, double s, double T, double alfa);

}  // namespace ketu
