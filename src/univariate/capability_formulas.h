// Pure formulas behind the normal-data tolerance views and the range-based
// indices Cpp, CpT and Cs. All return NO_VALUE for what cannot be computed.
#pragma once


#include "core/registry.h"

namespace ketu {

// Expected fraction outside the limits under normality, from the one-sided
// indices (x - LSL)/(3s) and (USL - x)/(3s).
double NonconformingFraction(double lowerIndex, double upperIndex);
// 3 (C^pk - 1), at least 0.
double Robustness(double cpk);

struct RangeIndices {
  double Cpp = NO_VALUE;
  double CpT = NO_VALUE;
};

// The upper limit is the target: compares the distances from the mean and
// from the target to LSL with those to the smallest value.
RangeIndices RangeIndicesUpperIsTarget(double mean, double target, double lsl, double xmin);
// The lower limit is the target: the same on the upper side with the largest value.
RangeIndices RangeIndicesLowerIsTarget(double mean, double target, double usl, double xmax);

// Both sides, each index the smaller of its two ratios; a ratio whose
// denominator is not positive counts as unbounded (INFINITE_LIMIT).
struct TwoSidedRangeIndices {
  double ML = NO_VALUE, TL = NO_VALUE, MU = NO_VALUE, TU = NO_VALUE;
  double Cpp = NO_VALUE, CpT = NO_VALUE;
};
TwoSidedRangeIndices RangeIndicesTwoSided(double mean, double target, double lsl, double usl, double xmin,
                                          double xmax);

// Lower limit and target both 0: USL / (1.46 sqrt(s^2 + x^2)).
double IndexCs(double usl, double s, double mean);

}  // namespace ketu
