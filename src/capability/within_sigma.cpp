/*
 * Estimates the within-subgroup sigma: FormSubgroups cuts the values into consecutive blocks and
 * summarises each, and EstimateWithinSigma dispatches on the method either to an estimate from
 * those summaries or to one from the moving ranges of the raw values in order. Each estimate is
 * unbiased for normal data through c4 or d2, and comes with its degrees of freedom only when a
 * sigma came out.
 */
#include "capability/within_sigma.h"

#include <algorithm>
#include <cmath>

#include "capability/normal_constants.h"
#include "capability/report_math.h"

namespace ketu {

namespace {

Subgroup Summarise(std::span<const double> block) {
  Subgroup g;
  g.size = static_cast<int>(block.size());
  double sum = 0;
  for (double x : block) sum += x;
  g.mean = sum / g.size;
  const auto [smallest, largest] = std::minmax_element(block.begin(), block.end());
  g.range = *largest - *smallest;
  for (double x : block) g.sumSquares += (x - g.mean) * (x - g.mean);
  // A one-value subgroup adds no squares and is left without an sd.
  if (g.size > 1) g.sd = std::sqrt(g.sumSquares / (g.size - 1));
  return g;
}

// Degrees of freedom of the subgroups with two or more values.
int SubgroupDf(std::span<const Subgroup> subgroups) {
  int df = 0;
  for (const Subgroup& g : subgroups)
    if (g.size > 1) df += g.size - 1;
  return df;
}

std::optional<double> Pooled(std::span<const Subgroup> subgroups) {
  const int df = SubgroupDf(subgroups);
  // With only one-value subgroups (or none) there is nothing to pool.
  if (df == 0) return std::nullopt;
  double sumSquares = 0;
  for (const Subgroup& g : subgroups) sumSquares += g.sumSquares;
  // The pooled s with df degrees of freedom is divided by c4(df + 1) for its bias; three subgroups
  // of 5 give df = 12 and c4(13).
  return std::sqrt(sumSquares / df) / C4(df + 1);
}

// The unbiased estimates R_i / d2(n_i) weighted by f_i = d2^2 / d3^2, the
// inverse of their relative variance.
std::optional<double> RBar(std::span<const Subgroup> subgroups) {
  double weighted = 0, weights = 0;
  for (const Subgroup& g : subgroups) {
    // Skipping one-value subgroups, here and in SBar, keeps D2, D3 and C4 away from size 1, where
    // they give NaN.
    if (g.size < 2) continue;
    const double d2 = D2(g.size), d3 = D3(g.size);
    const double f = d2 * d2 / (d3 * d3);
    weighted += f * g.range / d2;
    weights += f;
  }
  if (weights == 0) return std::nullopt;
  return weighted / weights;
}

// The same with s_i / c4(n_i) and h_i = c4^2 / (1 - c4^2).
std::optional<double> SBar(std::span<const Subgroup> subgroups) {
  double weighted = 0, weights = 0;
  for (const Subgroup& g : subgroups) {
    if (g.size < 2) continue;
    const double c4 = C4(g.size);
    const double h = c4 * c4 / (1 - c4 * c4);
    // g.sd is present here, since Summarise sets it for every size above one.
    weighted += h * *g.sd / c4;
    weights += h;
  }
  if (weights == 0) return std::nullopt;
  return weighted / weights;
}

std::optional<double> MeanMovingRange(std::span<const double> values) {
  if (values.size() < 2) return std::nullopt;
  const double sum = LaneSum(values.size() - 1, [&](std::size_t i) { return std::fabs(values[i + 1] - values[i]); });
  // The mean of the n - 1 successive differences over d2(2); values 1, 3, 2 give (2 + 1) / 2 =
  // 1.5, then 1.5 / d2(2).
  return sum / static_cast<double>(values.size() - 1) / D2(2);
}

// The median moving range of normal data is sqrt(2) Phi^-1(0.75) sigma.
std::optional<double> MedianMovingRange(std::span<const double> values) {
  if (values.size() < 2) return std::nullopt;
  std::vector<double> ranges = MovingRanges(values);
  const std::size_t half = ranges.size() / 2;
  std::nth_element(ranges.begin(), ranges.begin() + static_cast<std::ptrdiff_t>(half), ranges.end());
  double median = ranges[half];
  // With an even count the median is the mean of the two middle ranges; after nth_element the
  // lower one is the largest of the first half.
  if (ranges.size() % 2 == 0) {
    const double below = *std::max_element(ranges.begin(), ranges.begin() + static_cast<std::ptrdiff_t>(half));
    median = (below + median) / 2;
  }
  static const double kMedianOverSigma = std::sqrt(2.0) * StandardNormalQuantile(0.75);
  return median / kMedianOverSigma;
}

}  // namespace

std::vector<Subgroup> FormSubgroups(std::span<const double> values, int size) {
  std::vector<Subgroup> subgroups;
  // Sizes below 1 give no subgroups; a short last block stays its own subgroup, so 7 values in
  // fives give sizes 5 and 2.
  if (size < 1) return subgroups;
  const std::size_t step = static_cast<std::size_t>(size);
  subgroups.reserve((values.size() + step - 1) / step);
  for (std::size_t first = 0; first < values.size(); first += step)
    subgroups.push_back(Summarise(values.subspan(first, std::min(step, values.size() - first))));
  return subgroups;
}

std::vector<double> MovingRanges(std::span<const double> values) {
  if (values.size() < 2) return {};
  // Written by index, not appended: the loop then runs in vector lanes.
  std::vector<double> ranges(values.size() - 1);
  for (std::size_t i = 1; i < values.size(); ++i) ranges[i - 1] = std::fabs(values[i] - values[i - 1]);
  return ranges;
}

WithinSigma EstimateWithinSigma(std::span<const double> values, std::span<const Subgroup> subgroups,
                                WithinMethod method) {
  WithinSigma w;
  switch (method) {
    case WithinMethod::Pooled: w.sigma = Pooled(subgroups); break;
    case WithinMethod::RBar: w.sigma = RBar(subgroups); break;
    case WithinMethod::SBar: w.sigma = SBar(subgroups); break;
    case WithinMethod::MovingRange: w.sigma = MeanMovingRange(values); break;
    case WithinMethod::MovingRangeMedian: w.sigma = MedianMovingRange(values); break;
  }
  if (!w.sigma) return w;
  const bool movingRange = method == WithinMethod::MovingRange || method == WithinMethod::MovingRangeMedian;
  // Moving ranges count n - 1 degrees of freedom; subgroup methods the sum of n_i - 1 over
  // subgroups of two or more.
  w.df = movingRange ? static_cast<int>(values.size()) - 1 : SubgroupDf(subgroups);
  return w;
}

}  // namespace ketu
