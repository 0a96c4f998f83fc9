// Indices for piece production (job shop) and for attributes, where the
// ordinary estimates are out of reach.
#pragma once

#include <span>

#include "core/registry.h"

namespace ketu {

// Q: no tolerance on the side of the value.
inline constexpr double Q_UNDEFINED = 1e38;

// Q(x): the position of x relative to T in percent of the half tolerance on
// its side (negative below T); Q_UNDEFINED when that side has no tolerance.
double RelativePosition(double x, double T, double LSL, double USL);

enum class JobShopView {
  Index,           // CpT and the Q values
  NonConforming,   // a value outside the limits
  NoValues,        // n = 0
  SingleAtTarget,  // one value, equal to T
  AllAtTarget,     // every value equal to T
};

struct JobShopResult {
  double Qmin = NO_VALUE, Qmean = NO_VALUE, Qmax = NO_VALUE;
  double CpT = NO_VALUE;
  bool nonconforming = false;
  JobShopView view = JobShopView::NoValues;
};

// How many times the worst relative deviation fits into the half tolerance.
JobShopResult JobShopIndex(std::span<const double> values, double T, double LSL, double USL);

struct AttributesResult {
  bool perfect = false;  // no nonconforming items: no index
  double Z = NO_VALUE, Cpk = NO_VALUE;
};

// The one-sided index equivalent to a nonconforming fraction NC in 0..1.
AttributesResult AttributesIndex(double NC);

}  // namespace ketu
