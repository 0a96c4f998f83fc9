// Capability indices for one sigma, expected and observed nonconforming
// parts per million, their confidence intervals and the sample size that a
// required lower bound on Cpk needs.
#pragma once

#include <optional>
#include <span>

#include "capability/limits.h"
#include "capability/report_settings.h"

namespace ketu {

struct Ppm {
  std::optional<double> below, above, total;
};

// With the within sigma these are Cp, CPL, CPU, Cpk; with the overall sigma
// Pp, PPL, PPU, Ppk.
struct CapabilityIndices {
  std::optional<double> Cp, CPL, CPU, Cpk;
  Ppm ppm;
  std::optional<double> zBench;
};

// Every member is absent without a mean or with a zero or absent sigma; an
// absent limit makes its side's index absent and its side's ppm 0.
CapabilityIndices IndicesFor(std::optional<double> mean, std::optional<double> sigma, const ToleranceLimits& limits);

// Values strictly beyond each limit, per million; absent without values.
Ppm ObservedPpm(std::span<const double> values, const ToleranceLimits& limits);

struct Interval {
  double low = 0, high = 0;
};

struct IndexIntervals {
  std::optional<Interval> Cp, Cpk;
  std::optional<double> CpLower, CpkLower;  // one-sided at the same level
};

// Chi-square intervals for Cp and Bissell's for Cpk; `count` is N, `df` the
// degrees of freedom of the sigma.
IndexIntervals IntervalsFor(const CapabilityIndices& indices, int count, std::optional<int> df, double confidence);

// The smallest n >= 2 whose lower bound for the planned Cpk reaches the
// required one; absent when the planned Cpk does not exceed it.
std::optional<long long> SampleSizeFor(const SampleSizePlan& plan, double confidence);

}  // namespace ketu
