#include "msa/msa_common.h"

namespace ketu::msa {

std::optional<double> ToleranceOf(const GaugeLimits& limits) {
  if (!limits.LSL || !limits.USL || !(*limits.USL > *limits.LSL)) return std::nullopt;
  return *limits.USL - *limits.LSL;
}

double MeanDeviation(std::span<const double> values, double origin) {
  if (values.empty()) return 0;
  const double n = static_cast<double>(values.size());
  double sum = 0;
  for (const double x : values) sum += x - origin;
  const double first = sum / n;
  double residual = 0;
  for (const double x : values) residual += (x - origin) - first;
  return first + residual / n;
}

double CorrectedMean(std::span<const double> values) {
  if (values.empty()) return 0;
  // From the first value: equal values give exactly that value, and values
  // far from zero keep their differing digits.
  return values.front() + MeanDeviation(values, values.front());
}

}  // namespace ketu::msa
