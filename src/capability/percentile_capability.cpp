/*
 * Turns a fitted distribution into capability indices: three of its quantiles go to
 * IndicesFromPercentiles, and its tails beyond each present limit give the expected ppm.
 */
#include "capability/percentile_capability.h"

#include "capability/empirical_percentile.h"

namespace ketu {

namespace {

constexpr double kLowTail = 0.00135, kHighTail = 0.99865;

}  // namespace

CapabilityIndices CapabilityFromPercentiles(const FittedDistribution& distribution, const ToleranceLimits& limits) {
  CapabilityIndices indices = IndicesFromPercentiles(
      {distribution.Quantile(kLowTail), distribution.Quantile(0.5), distribution.Quantile(kHighTail)}, limits);
  // An absent limit adds 0 ppm on its side, so below, above and the total are always set.
  indices.ppm.below = limits.LSL ? 1e6 * distribution.Cdf(*limits.LSL) : 0.0;
  indices.ppm.above = limits.USL ? 1e6 * distribution.Survival(*limits.USL) : 0.0;
  indices.ppm.total = *indices.ppm.below + *indices.ppm.above;
  return indices;
}

}  // namespace ketu
