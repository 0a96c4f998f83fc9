// Sample quantiles of sorted values by interpolation between order
// statistics (Hyndman & Fan 1996), x_(k) + (h - k)(x_(k+1) - x_(k)) with
// k = floor(h); they differ in where the quantile q sits, h.
#pragma once

#include <optional>
#include <span>

namespace ketu {

// Hazen's rule (Hyndman & Fan type 5), h = n q + 1/2, the rule the Johnson
// fit of Slifker & Shapiro is built on; beyond the data it takes the
// extreme value: x_(1) for h < 1, x_(n) for h > n. `sorted` not empty.
double HazenQuantile(std::span<const double> sorted, double q);

// Hyndman & Fan type 6 (the mean rank k / (n + 1) of x_(k); the NIST
// handbook's percentile), h = (n + 1) q;
// nothing outside 1 <= h <= n, where it would have to extrapolate.
std::optional<double> MeanRankQuantile(std::span<const double> sorted, double q);

// The same of values in any order, found by selection rather than a full
// sort; it reorders `values`.
std::optional<double> SelectMeanRankQuantile(std::span<double> values, double q);

}  // namespace ketu
