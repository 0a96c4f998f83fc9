#include "capability/empirical_percentile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "capability/sample_quantiles.h"

namespace ketu {

namespace {

constexpr double kLowTail = 0.00135, kHighTail = 0.99865;

// numerator / width, the width never negative: a zero width gives an
// infinity by the numerator's sign, 0/0 (and a width the quantiles failed
// to give) NaN.
double Ratio(double numerator, double width) {
  if (width == 0) {
    if (numerator == 0) return std::numeric_limits<double>::quiet_NaN();
    return numerator > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
  }
  return numerator / width;
}

std::optional<double> Reported(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

CapabilityIndices IndicesFromPercentiles(const PercentilePoints& points, const ToleranceLimits& limits) {
  std::optional<double> lower, upper;  // PPL and PPU, infinities kept
  if (limits.LSL) lower = Ratio(points.median - *limits.LSL, points.median - points.low);
  if (limits.USL) upper = Ratio(*limits.USL - points.median, points.high - points.median);
  CapabilityIndices indices;
  if (limits.LSL && limits.USL) indices.Cp = Reported(Ratio(*limits.USL - *limits.LSL, points.high - points.low));
  if (lower) indices.CPL = Reported(*lower);
  if (upper) indices.CPU = Reported(*upper);
  if (lower || upper) {
    // std::min would pass a NaN on the right; an undefined side leaves Ppk undefined.
    const double a = lower ? *lower : std::numeric_limits<double>::infinity();
    const double b = upper ? *upper : std::numeric_limits<double>::infinity();
    if (!std::isnan(a) && !std::isnan(b)) indices.Cpk = Reported(std::min(a, b));
  }
  return indices;
}

std::optional<EmpiricalPercentileCapability> EmpiricalPercentiles(std::span<const double> values,
                                                                  const ToleranceLimits& limits) {
  // A NaN would break the selection's ordering, not just the result.
  if (!std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); })) return std::nullopt;
  std::vector<double> scratch(values.begin(), values.end());
  const auto low = SelectMeanRankQuantile(scratch, kLowTail);
  const auto median = SelectMeanRankQuantile(scratch, 0.5);
  const auto high = SelectMeanRankQuantile(scratch, kHighTail);
  if (!low || !median || !high) return std::nullopt;
  EmpiricalPercentileCapability result;
  result.points = {*low, *median, *high};
  result.capability = IndicesFromPercentiles(result.points, limits);
  result.observed = ObservedPpm(values, limits);
  return result;
}

}  // namespace ketu
