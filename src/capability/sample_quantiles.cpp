/*
 * Computes sample quantiles by interpolating between order statistics; Hazen's and the mean-rank
 * rule each choose the position h, share one interpolation over sorted values, and a selection
 * variant repeats the mean-rank rule on unsorted values.
 */
#include "capability/sample_quantiles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ketu {

namespace {

// 1 <= h <= n.
double Interpolated(std::span<const double> sorted, double h) {
  const std::size_t k = static_cast<std::size_t>(std::floor(h));
  // At h = n there is no x_(n+1), so the largest value is taken; k - 1 below needs the caller's h
  // >= 1.
  if (k >= sorted.size()) return sorted.back();
  const double low = sorted[k - 1];
  return low + (h - static_cast<double>(k)) * (sorted[k] - low);
}

double MeanRankPosition(std::size_t n, double q) { return static_cast<double>(n + 1) * q; }

}  // namespace

double HazenQuantile(std::span<const double> sorted, double q) {
  // Example: n = 10, q = 0.5 gives h = 5.5, halfway between x_(5) and x_(6).
  const double h = static_cast<double>(sorted.size()) * q + 0.5;
  // The negated test also sends a NaN h to the smallest value.
  if (!(h >= 1)) return sorted.front();
  return Interpolated(sorted, h);
}

std::optional<double> MeanRankQuantile(std::span<const double> sorted, double q) {
  const double h = MeanRankPosition(sorted.size(), q);
  if (!(h >= 1) || !(h <= static_cast<double>(sorted.size()))) return std::nullopt;
  return Interpolated(sorted, h);
}

std::optional<double> SelectMeanRankQuantile(std::span<double> values, double q) {
  const double h = MeanRankPosition(values.size(), q);
  if (!(h >= 1) || !(h <= static_cast<double>(values.size()))) return std::nullopt;
  const std::size_t k = static_cast<std::size_t>(std::floor(h));
  const auto kth = values.begin() + static_cast<std::ptrdiff_t>(k - 1);
  std::nth_element(values.begin(), kth, values.end());
  const double low = *kth;
  // k = n means h = n exactly, where no next value is needed.
  if (k == values.size()) return low;
  // x_(k+1) is the smallest of those after x_(k).
  const double next = *std::min_element(kth + 1, values.end());
  return low + (h - static_cast<double>(k)) * (next - low);
}

}  // namespace ketu
