#include "capability/percentile_capability.h"

#include <algorithm>
#include <cmath>

namespace ketu {

namespace {

// A ratio whose denominator the quantiles failed to give (it underflowed or
// came out NaN) is null rather than infinite.
std::optional<double> Ratio(double numerator, double denominator) {
  const double value = numerator / denominator;
  if (!(denominator > 0) || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

CapabilityIndices CapabilityFromPercentiles(const FittedDistribution& distribution, const ToleranceLimits& limits) {
  const double low = distribution.Quantile(0.00135);
  const double median = distribution.Quantile(0.5);
  const double high = distribution.Quantile(0.99865);
  CapabilityIndices indices;
  if (limits.LSL && limits.USL) indices.Cp = Ratio(*limits.USL - *limits.LSL, high - low);
  if (limits.LSL) indices.CPL = Ratio(median - *limits.LSL, median - low);
  if (limits.USL) indices.CPU = Ratio(*limits.USL - median, high - median);
  if (indices.CPL && indices.CPU)
    indices.Cpk = std::min(*indices.CPL, *indices.CPU);
  else
    indices.Cpk = indices.CPL ? indices.CPL : indices.CPU;
  indices.ppm.below = limits.LSL ? 1e6 * distribution.Cdf(*limits.LSL) : 0.0;
  indices.ppm.above = limits.USL ? 1e6 * distribution.Survival(*limits.USL) : 0.0;
  indices.ppm.total = *indices.ppm.below + *indices.ppm.above;
  return indices;
}

}  // namespace ketu
