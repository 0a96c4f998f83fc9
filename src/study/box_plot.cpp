/*
 * Puts each characteristic's values on the tolerance-normalized scale, sorts them and condenses
 * them into quartiles, whiskers and the values beyond the whiskers. BoxPlotOrder picks the
 * characteristics to draw and orders them by the Ppk of their rows. Both rely on BothLimits, so a
 * characteristic missing either limit gets no box and is left out of the order.
 */
#include "study/box_plot.h"

#include <algorithm>
#include <cmath>

namespace ketu::study {

namespace {

// Q6(q) of ascending values: h = (n + 1) q, x_(k) + (h - k)(x_(k+1) - x_(k))
// with k = floor(h); nothing outside 1 <= h <= n (no extrapolation).
std::optional<double> QuantileType6(std::span<const double> sorted, double q) {
  const double n = static_cast<double>(sorted.size());
  const double h = (n + 1) * q;
  // With n = 2, q = 0.25 gives h = 0.75 and q = 0.75 gives h = 2.25, so two values yield no
  // quartile. An empty span gives h = q < 1 and also returns nothing.
  if (h < 1 || h > n) return std::nullopt;
  const double k = std::floor(h);
  const std::size_t below = static_cast<std::size_t>(k) - 1;
  // When h equals n (n = 3, q = 0.75 gives h = 3) there is no next value to interpolate towards,
  // so the largest value is returned.
  if (k == n) return sorted[below];
  return sorted[below] + (h - k) * (sorted[below + 1] - sorted[below]);
}

bool BothLimits(const ToleranceLimits& limits) { return limits.LSL && limits.USL; }

}  // namespace

std::optional<NormalizedBox> NormalizedBoxOf(std::span<const double> values, const ToleranceLimits& limits) {
  if (!BothLimits(limits)) return std::nullopt;
  const double middle = (*limits.LSL + *limits.USL) / 2;
  const double width = *limits.USL - *limits.LSL;
  std::vector<double> z(values.size());
  std::transform(values.begin(), values.end(), z.begin(), [&](double x) { return (x - middle) / width; });
  std::sort(z.begin(), z.end());

  NormalizedBox result;
  const std::optional<double> q1 = QuantileType6(z, 0.25), median = QuantileType6(z, 0.5),
                              q3 = QuantileType6(z, 0.75);
  if (!q1 || !median || !q3) {
    result.points = std::move(z);
    return result;
  }
  const double reach = 1.5 * (*q3 - *q1);
  // Both iterators stay usable. z.back() is at least q3, so lower_bound cannot return the end.
  // z.front() is at most q1, so upper_bound cannot return the beginning.
  const auto firstInside = std::lower_bound(z.begin(), z.end(), *q1 - reach);
  const auto pastInside = std::upper_bound(z.begin(), z.end(), *q3 + reach);
  result.box = BoxStats{*q1, *median, *q3, *firstInside, *(pastInside - 1)};
  result.points.assign(z.begin(), firstInside);
  result.points.insert(result.points.end(), pastInside, z.end());
  return result;
}

std::vector<std::size_t> BoxPlotOrder(const Study& study, std::span<const StudyRow> rows) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < study.characteristics.size() && i < rows.size(); ++i)
    if (BothLimits(study.characteristics[i].limits)) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const std::optional<double>& pa = rows[a].verdictPpk;
    const std::optional<double>& pb = rows[b].verdictPpk;
    // A row with a Ppk sorts before one without. Two rows without one compare equal, and
    // stable_sort keeps their study order.
    if (!pa || !pb) return pa.has_value() && !pb.has_value();
    return *pa < *pb;
  });
  return order;
}

}  // namespace ketu::study
