/*
 * Fits the distribution families to the values by maximum likelihood, then scores each fit with
 * the Anderson-Darling statistic, a tabulated p-value for the normal, lognormal and exponential
 * families, and a likelihood-ratio p-value for the 3-parameter families against their 2-parameter
 * forms. IdentifyDistributions fills one row per family in list order and then reorders the rows
 * by ascending A^2. BestByAndersonDarling and ShownDistribution rely on that order, while Of finds
 * a row wherever the sort put it.
 */
#include "capability/distribution_fits.h"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/complement.hpp>
#include <cmath>
#include <vector>

#include "capability/fits/boost_policy.h"
#include "capability/fits/maximum_likelihood.h"

namespace ketu {

namespace {

using Family = DistributionFamily;

bool IsThreeParameter(Family family) {
  return family == Family::Lognormal3 || family == Family::Weibull3 || family == Family::Gamma3 ||
         family == Family::Loglogistic3;
}

// The p-value formulas are calibrated for the normal standardised with s,
// not with the maximum-likelihood sigma (n in the denominator).
FittedDistribution ForAndersonDarling(const FittedDistribution& fitted, int n) {
  const Family family = fitted.Family();
  if (family != Family::Normal && family != Family::Lognormal) return fitted;
  DistributionParameters p = fitted.Parameters();
  // Turns the maximum-likelihood scale into the n - 1 one: for n = 10 it grows by sqrt(10/9),
  // about 1.054.
  p.scale *= std::sqrt(static_cast<double>(n) / (n - 1));
  return FittedDistribution(family, p);
}

// 1 - F_chi2(1)(2 (l3 - l2)), 1 when the 3-parameter fit is no better.
double LikelihoodRatioP(double logLikelihood3, double logLikelihood2) {
  // The test is one-sided: no gain gives 1 without calling the chi-square. A gain of 2 in
  // log-likelihood gives a statistic of 4 and p of about 0.046.
  if (logLikelihood3 <= logLikelihood2) return 1;
  const boost::math::chi_squared_distribution<double, fits::DoublePolicy> chi2(1);
  return boost::math::cdf(boost::math::complement(chi2, 2 * (logLikelihood3 - logLikelihood2)));
}

// A^2 values within 1e-9 of each other are one value rounded two ways (two
// values give several families the same A^2): they keep the list's order.
constexpr double kSameAd = 1e-9;

void SortByAndersonDarling(std::array<DistributionFit, DISTRIBUTION_FAMILY_COUNT>& table) {
  std::stable_sort(table.begin(), table.end(), [](const DistributionFit& a, const DistributionFit& b) {
    // A row with an A^2 goes before one without. Two rows without compare equal, so stable_sort
    // keeps them in table order, last.
    if (!a.ad || !b.ad) return a.ad.has_value() && !b.ad.has_value();
    return *a.ad < *b.ad;
  });
  auto listOrder = [](const DistributionFit& a, const DistributionFit& b) { return a.family < b.family; };
  // Walks the rows that have an A^2, taking each run whose values lie within kSameAd (relative) of
  // the run's first value. It re-sorts that run by family value and stops at the first row without
  // an A^2.
  for (auto first = table.begin(); first != table.end() && first->ad;) {
    auto last = first + 1;
    while (last != table.end() && last->ad && *last->ad - *first->ad <= kSameAd * std::fabs(*first->ad)) ++last;
    std::sort(first, last, listOrder);
    first = last;
  }
}

}  // namespace

double AndersonDarling(const FittedDistribution& distribution, std::span<const double> sorted) {
  const std::size_t n = sorted.size();
  // Value j (1-based) enters with ln F at weight 2j - 1 and, as the
  // (n + 1 - j)th from the top, with ln(1 - F) at weight 2n + 1 - 2j.
  double sum = 0;
  // With n = 3, the smallest value (j = 1) weighs ln F by 1 and ln(1 - F) by 5.
  for (std::size_t j = 1; j <= n; ++j) {
    const auto tails = distribution.LogTailsAt(sorted[j - 1]);
    sum += (2.0 * j - 1) * tails.logCdf + (2.0 * n + 1 - 2.0 * j) * tails.logSurvival;
  }
  const double count = static_cast<double>(n);
  return -count - sum / count;
}

std::optional<double> AndersonDarlingPValue(Family family, double ad, int n) {
  // p = 1 - exp(q1(A*)), 1 - exp(q2(A*)), exp(q3(A*)), exp(q4(A*)) by the
  // branch A* falls in; beyond the vertex of q4 p keeps its value there.
  struct Quadratic {
    double c0, c1, c2;
    double At(double a) const { return c0 + c1 * a + c2 * a * a; }
  };
  struct Table {
    double factor1, factor2;  // A* = A^2 (1 + factor1/n + factor2/n^2)
    double bound1, bound2, bound3;
    Quadratic q1, q2, q3, q4;
  };
  static constexpr Table normal{0.75,
                                2.25,
                                0.2,
                                0.34,
                                0.6,
                                {-13.436, 101.14, -223.73},
                                {-8.318, 42.796, -59.938},
                                {0.9177, -4.279, -1.38},
                                {1.2937, -5.709, 0.0186}};
  static constexpr Table exponential{0.6,
                                     0,
                                     0.26,
                                     0.51,
                                     0.95,
                                     {-12.2204, 67.459, -110.3},
                                     {-6.1327, 20.218, -18.663},
                                     {0.9209, -3.353, 0.300},
                                     {0.731, -3.009, 0.15}};
  const Table* table = nullptr;
  if (family == Family::Normal || family == Family::Lognormal) table = &normal;
  if (family == Family::Exponential) table = &exponential;
  // Only the three tabulated families get a p-value, and a non-finite A^2 gets none. For example,
  // normal with n = 20 and A^2 = 0.5 gives A* of about 0.522. That falls in the third branch,
  // where p = exp(q3(A*)) is about 0.185.
  if (table == nullptr || !std::isfinite(ad)) return std::nullopt;
  const double count = static_cast<double>(n);
  const double a = ad * (1 + table->factor1 / count + table->factor2 / (count * count));
  if (a < table->bound1) return 1 - std::exp(table->q1.At(a));
  if (a < table->bound2) return 1 - std::exp(table->q2.At(a));
  if (a < table->bound3) return std::exp(table->q3.At(a));
  // The normal q4 has its vertex near A* = 153.5 and the exponential one near 10.03. Clamping
  // there keeps p from rising again for larger A*.
  const double vertex = -table->q4.c1 / (2 * table->q4.c2);
  return std::exp(table->q4.At(std::min(a, vertex)));
}

DistributionIdentification::DistributionIdentification() {
  for (int k = 0; k < DISTRIBUTION_FAMILY_COUNT; ++k) table[k].family = ALL_DISTRIBUTION_FAMILIES[k];
}

// A linear search, because the sort moves the rows away from list order.
const DistributionFit& DistributionIdentification::Of(Family family) const {
  for (const DistributionFit& row : table)
    if (row.family == family) return row;
  return table.front();
}

std::optional<Family> DistributionIdentification::BestByAndersonDarling() const {
  // After the sort, rows with an A^2 come first, so a front row without one means no family has a
  // finite A^2.
  if (!table.front().ad) return std::nullopt;
  return table.front().family;
}

std::optional<Family> ShownDistribution(const DistributionIdentification& identification, std::optional<Family> chosen,
                                        std::optional<Family> recommended) {
  // Takes the chosen family before the recommended one, accepting only a family whose row holds a
  // fitted distribution.
  for (const auto& family : {chosen, recommended})
    if (family && identification.Of(*family).distribution) return family;
  return identification.BestByAndersonDarling();
}

DistributionIdentification IdentifyDistributions(std::span<const double> values, const ToleranceLimits& limits) {
  std::vector<double> sorted(values.begin(), values.end());
  std::sort(sorted.begin(), sorted.end());
  // A single non-finite value skips every fit, leaving all rows unfitted.
  const bool finite = std::all_of(sorted.begin(), sorted.end(), [](double v) { return std::isfinite(v); });
  const fits::FamilyFits fitted = finite ? fits::FitAllFamilies(sorted) : fits::FamilyFits{};
  const int n = static_cast<int>(sorted.size());

  DistributionIdentification result;
  for (int k = 0; k < DISTRIBUTION_FAMILY_COUNT; ++k) {
    DistributionFit& row = result.table[k];
    if (!fitted[k]) continue;
    const FittedDistribution distribution(row.family, fitted[k]->parameters);
    row.distribution = distribution;
    row.logLikelihood = fitted[k]->logLikelihood;
    // A value outside the support makes A^2 infinite. The row then keeps its distribution and
    // log-likelihood, but ad and p stay absent.
    const double ad = AndersonDarling(ForAndersonDarling(distribution, n), sorted);
    if (std::isfinite(ad)) {
      row.ad = ad;
      row.p = AndersonDarlingPValue(row.family, ad, n);
    }
    if (IsThreeParameter(row.family)) {
      // Looks up the 2-parameter fit by its family's enum value. The likelihood-ratio p needs both
      // fits to exist.
      const auto& twoParameter = fitted[static_cast<int>(WithoutThreshold(row.family))];
      if (twoParameter) row.lrtP = LikelihoodRatioP(fitted[k]->logLikelihood, twoParameter->logLikelihood);
    }
    // Percentile capability is computed for every fitted row, whatever its A^2.
    row.capability = CapabilityFromPercentiles(distribution, limits);
  }
  SortByAndersonDarling(result.table);
  return result;
}

}  // namespace ketu
