// Which distribution fits: the fourteen families fitted by maximum
// likelihood, judged by the Anderson-Darling statistic (with a p-value
// where one is known) and, for the 3-parameter families, by a likelihood-
// ratio test against their 2-parameter form; each with its capability from
// percentiles.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "capability/fits/families.h"
#include "capability/limits.h"
#include "capability/percentile_capability.h"

namespace ketu {

struct DistributionFit {
  DistributionFamily family = DistributionFamily::Normal;
  // Nothing when the family cannot be fitted; then every number is null.
  std::optional<FittedDistribution> distribution;
  std::optional<double> logLikelihood;
  std::optional<double> ad;    // A^2
  std::optional<double> p;     // of A^2: normal, lognormal and exponential only
  std::optional<double> lrtP;  // 3-parameter against 2-parameter
  std::optional<CapabilityIndices> capability;  // from the percentiles: Cp is Pp, ...
};

struct DistributionIdentification {
  // Every family in the list's order, none fitted.
  DistributionIdentification();

  // Ascending A^2; equal and missing A^2 in the order of the list, missing last.
  std::array<DistributionFit, DISTRIBUTION_FAMILY_COUNT> table;

  const DistributionFit& Of(DistributionFamily family) const;
  // The first row with an A^2: the best fit; nothing when no family fits.
  std::optional<DistributionFamily> BestByAndersonDarling() const;
};

// The family the report shows: the user's choice when it could be fitted,
// else the recommended one when it names a fitted family, else the lowest
// A^2; nothing when no family fits.
std::optional<DistributionFamily> ShownDistribution(const DistributionIdentification& identification,
                                                    std::optional<DistributionFamily> chosen,
                                                    std::optional<DistributionFamily> recommended);

// The values as stored, in any order.
DistributionIdentification IdentifyDistributions(std::span<const double> values, const ToleranceLimits& limits);

// A^2 = -n - (1/n) sum (2i - 1)[ln F(x_(i)) + ln(1 - F(x_(n+1-i)))] of
// ascending values; infinite when a value lies outside the support.
double AndersonDarling(const FittedDistribution& distribution, std::span<const double> sorted);

// The p-value of A^2 (D'Agostino & Stephens) for the families that have one:
// normal and lognormal with A* = A^2 (1 + 0.75/n + 2.25/n^2), exponential
// with A* = A^2 (1 + 0.6/n); nothing for the others.
std::optional<double> AndersonDarlingPValue(DistributionFamily family, double ad, int n);

}  // namespace ketu
