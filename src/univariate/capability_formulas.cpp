#include "univariate/capability_formulas.h"

#include <cmath>

#include "stats/distributions.h"

namespace ketu {

namespace {

bool Known(double v) { return v != NO_VALUE; }

// A non-positive spread towards the limit means no observed value lies on
// that side: the index is unbounded there.
double RatioOrUnbounded(double numerator, double denominator) {
  return denominator > 0.0 ? numerator / denominator : INFINITE_LIMIT;
}

}  // namespace

double NonconformingFraction(double lowerIndex, double upperIndex) {
  if (!Known(lowerIndex) || !Known(upperIndex)) return NO_VALUE;
  // Phi(-3 Cpl) is the fraction below LSL, Phi(-3 Cpu) the fraction above USL.
  return NormalCdf(-3.0 * lowerIndex) + NormalCdf(-3.0 * upperIndex);
}

double Robustness(double cpk) {
  if (!Known(cpk)) return NO_VALUE;
  return cpk > 1.0 ? (cpk - 1.0) * 3.0 : 0.0;
}

// A NO_VALUE mean or extreme (no data, or an extreme cleared in Statistics
// mode) must not enter a ratio as the number -12345: that would give a small
// finite index for a side nothing is known about.
RangeIndices RangeIndicesUpperIsTarget(double mean, double target, double lsl, double xmin) {
  RangeIndices r;
  if (!Known(xmin)) return r;
  if (Known(mean) && mean - xmin > 0.0) r.Cpp = (mean - lsl) / (mean - xmin);
  if (target - xmin > 0.0) r.CpT = (target - lsl) / (target - xmin);
  return r;
}

RangeIndices RangeIndicesLowerIsTarget(double mean, double target, double usl, double xmax) {
  RangeIndices r;
  if (!Known(xmax)) return r;
  if (Known(mean) && xmax - mean > 0.0) r.Cpp = (usl - mean) / (xmax - mean);
  if (xmax - target > 0.0) r.CpT = (usl - target) / (xmax - target);
  return r;
}

TwoSidedRangeIndices RangeIndicesTwoSided(double mean, double target, double lsl, double usl, double xmin,
                                          double xmax) {
  TwoSidedRangeIndices r;
  if (Known(mean) && Known(xmin)) r.ML = RatioOrUnbounded(mean - lsl, mean - xmin);
  if (Known(xmin)) r.TL = RatioOrUnbounded(target - lsl, target - xmin);
  if (Known(mean) && Known(xmax)) r.MU = RatioOrUnbounded(usl - mean, xmax - mean);
  if (Known(xmax)) r.TU = RatioOrUnbounded(usl - target, xmax - target);
  if (Known(r.ML) && Known(r.MU)) r.Cpp = r.ML < r.MU ? r.ML : r.MU;
  if (Known(r.TL) && Known(r.TU)) r.CpT = r.TL < r.TU ? r.TL : r.TU;
  return r;
}

double IndexCs(double usl, double s, double mean) {
  if (!Known(s) || !Known(mean)) return NO_VALUE;
  // The distance of the process from the common limit and target 0.
  const double spread2 = s * s + mean * mean;
  if (!(spread2 > 0.0)) return NO_VALUE;
  return usl / (1.46 * std::sqrt(spread2));
}

}  // namespace ketu
