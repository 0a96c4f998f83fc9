/*
 * Builds the nine rows of the capability method comparison, one per ComparedMethod, at the array
 * positions of the enum's order. CompareMethods fills the normal rows from the capability report
 * and the Box-Cox and best-fit rows from the given fits. It leaves the Johnson and percentile rows
 * empty; JohnsonMethodRow and PercentileMethodRow fill those. The three classic rows (Clements,
 * Castagliola, bootstrap) are computed only when the stored limits include at least one real
 * limit. ChooseFit and Recommend pick a distribution from the identification table.
 */
#include "report/method_comparison.h"

#include <algorithm>
#include <cmath>

#include "core/registry.h"
#include "nonnormal/castagliola.h"
#include "nonnormal/clements.h"
#include "nonnormal/cpk_interval.h"
#include "core/sample_statistics.h"

namespace ketu {

namespace {

// Both the NO_VALUE marker and an infinite or NaN result become absent, so the row shows no value
// instead of a number.
std::optional<double> Known(double v) {
  if (v == NO_VALUE || !std::isfinite(v)) return std::nullopt;
  return v;
}

bool HasLimits(const ToleranceLimits& present) { return present.LSL || present.USL; }

MethodRow EmptyRow(ComparedMethod method, std::string_view index) {
  MethodRow row;
  row.method = method;
  row.index = index;
  return row;
}

// The ppm comes from the same sigma's indices as the value, so each normal row's ppm matches its
// own sigma.
MethodRow NormalRow(ComparedMethod method, std::string_view index, const SigmaResult& sigma,
                    const std::optional<double>& value, const std::optional<Interval>& interval) {
  MethodRow row = EmptyRow(method, index);
  row.value = value;
  row.interval = interval;
  row.ppm = sigma.indices.ppm.total;
  return row;
}

MethodRow ClementsRow(const ParameterRegistry& stats, const ClassicLimits& limits) {
  MethodRow row = EmptyRow(ComparedMethod::Clements, "Cpk");
  const ClementsResult r = ClementsIndices(
      {stats.v(P::x), stats.v(P::s), stats.v(P::Sk), stats.v(P::Ku), limits.LSL, limits.T, limits.USL});
  row.value = Known(r.Cpk);
  return row;
}

// The logistic polynomial with its sign turned gives 1 - F directly, so
// that a small upper tail keeps its digits.
double UpperTail(const LogisticFit& fit, double x) {
  // Six slots, so the fit's degree must be at most 5.
  std::array<double, 6> negated{};
  for (int i = 0; i <= fit.degree; ++i) negated[i] = -fit.c[i];
  return LogisticPolynomial(fit.degree, negated, (x - fit.centre) / fit.scale);
}

MethodRow CastagliolaRow(std::span<const double> values, const ClassicLimits& limits, const ToleranceLimits& present,
                         double degree) {
  MethodRow row = EmptyRow(ComparedMethod::Castagliola, "Cpk");
  const CastagliolaResult r = CastagliolaIndices(values, degree, limits.LSL, limits.USL);
  row.value = Known(r.Cpk);
  row.degree = r.fit.degree;
  if (!r.fit.defined) return row;
  // Only a present limit adds its tail: F at the LSL for the lower tail, and the negated
  // polynomial at the USL for the upper one. For example, tails of 0.0001 and 0.00002 give 120
  // ppm.
  const double below = present.LSL ? r.fit.Evaluate(limits.LSL) : 0;
  const double above = present.USL ? UpperTail(r.fit, limits.USL) : 0;
  row.ppm = 1e6 * below + 1e6 * above;
  return row;
}

// The bootstrap view's resample size: its `k`, at most n, and all n values
// up to 10 of them.
int BootstrapResampleSize(int n, double k) {
  // With k of 20: n = 50 gives 20, n = 15 gives 15, and n = 8 gives 8. A fractional k is rounded
  // by nearbyint.
  if (n < k) k = n;
  if (n <= 10) k = n;
  return static_cast<int>(std::nearbyint(k));
}

MethodRow BootstrapRow(std::span<const double> values, const ClassicLimits& limits, const ClassicSettings& settings,
                       Random& rng) {
  MethodRow row = EmptyRow(ComparedMethod::Bootstrap, "Cpk");
  const int m = BootstrapResampleSize(static_cast<int>(values.size()), settings.bootstrapSize);
  // Fewer than two values to resample happens when n is 0 or 1, or when k rounds to below 2.
  if (m < 2) {
    row.missing = MissingReason::TooFewValues;
    return row;
  }
  const BootstrapInterval r =
      BootstrapCpkInterval(values, m, limits.LSL, limits.T, limits.USL, settings.alfa, rng);
  // As the view: resampled Cpks beyond the doubles leave no interval.
  const bool finite = std::all_of(r.cpk.begin(), r.cpk.end(), [](double cpk) { return std::isfinite(cpk); }) &&
                      std::isfinite(r.upperA);
  if (!finite) {
    row.missing = MissingReason::NotFinite;
    return row;
  }
  row.value = r.mean;
  // The level is 1 - alfa, so an alfa of 0.05 labels both intervals 0.95.
  row.bootstrap = BootstrapIntervals{1 - settings.alfa, {r.lowerA, r.upperA}, {r.lowerB, r.upperB}};
  return row;
}

MethodRow FittedRow(ComparedMethod method, const std::optional<FittedCapability>& fit) {
  MethodRow row = EmptyRow(method, "Ppk");
  // Without a fit, the row stays empty and has no missing reason.
  if (!fit) return row;
  row.value = fit->Ppk;
  row.ppm = fit->ppmTotal;
  row.distribution = fit->name;
  row.lambda = fit->lambda;
  return row;
}

}  // namespace

MethodComparison CompareMethods(std::span<const double> values, const CapabilityReport& report,
                                const ClassicLimits& limits, const ClassicSettings& settings,
                                const std::optional<FittedCapability>& boxCox,
                                const std::optional<FittedCapability>& bestFit, Random& rng) {
  const SigmaResult& within = report.within;
  const SigmaResult& overall = report.overall;
  MethodComparison rows{
      NormalRow(ComparedMethod::NormalWithin, "Cpk", within, within.indices.Cpk, within.intervals.Cpk),
      NormalRow(ComparedMethod::NormalOverall, "Ppk", overall, overall.indices.Cpk, overall.intervals.Cpk),
      EmptyRow(ComparedMethod::Clements, "Cpk"),
      EmptyRow(ComparedMethod::Castagliola, "Cpk"),
      EmptyRow(ComparedMethod::Bootstrap, "Cpk"),
      FittedRow(ComparedMethod::BoxCox, boxCox),
      EmptyRow(ComparedMethod::Johnson, "Ppk"),
      EmptyRow(ComparedMethod::Percentile, "Ppk"),
      FittedRow(ComparedMethod::BestFit, bestFit),
  };
  // The classic methods would read three zeros (no limits) as limits at 0.
  const ToleranceLimits present = LimitsFromStored(limits.LSL, limits.T, limits.USL);
  // With no limit present, the classic rows (positions 2, 3 and 4) are marked NoLimits only when
  // there are values; an empty column leaves them plainly empty.
  if (!HasLimits(present)) {
    if (!values.empty())
      for (int classic : {2, 3, 4}) rows[classic].missing = MissingReason::NoLimits;
    return rows;
  }
  ParameterRegistry stats;
  // The registry must be filled before ClementsRow, which reads the mean, sd, skewness and
  // kurtosis from it.
  SampleStatistics(true, values, static_cast<int>(values.size()), stats);
  rows[2] = ClementsRow(stats, limits);
  rows[3] = CastagliolaRow(values, limits, present, settings.castagliolaDegree);
  rows[4] = BootstrapRow(values, limits, settings, rng);
  return rows;
}

MethodRow JohnsonMethodRow(const std::optional<JohnsonResult>& johnson) {
  MethodRow row = EmptyRow(ComparedMethod::Johnson, "Ppk");
  if (!johnson) {
    row.missing = MissingReason::NoTransformation;
    return row;
  }
  // A Johnson fit that was not accepted still shows its Cpk and ppm, with NotAccepted as the
  // reason.
  if (!johnson->accepted) row.missing = MissingReason::NotAccepted;
  row.value = johnson->capability.Cpk;
  row.ppm = johnson->capability.ppm.total;
  row.distribution = std::string(JohnsonFamilyName(johnson->transformation.family));
  return row;
}

MethodRow PercentileMethodRow(const std::optional<EmpiricalPercentileCapability>& percentile) {
  MethodRow row = EmptyRow(ComparedMethod::Percentile, "Ppk");
  // An absent result is always reported as fewer than 740 values.
  if (percentile)
    row.value = percentile->capability.Cpk;
  else
    row.missing = MissingReason::FewerThan740;
  return row;
}

std::optional<FitChoice> ChooseFit(std::span<const FitCandidate> table, double alfa) {
  std::optional<FitChoice> lowest;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const FitCandidate& fit = table[i];
    // Rows without an A² are skipped. The first row whose p is absent or at least alfa returns at
    // once; because the table is in ascending A², that is the lowest adequate row. For example,
    // with alfa 0.05, rows (0.3, p 0.01) and (0.5, p 0.2) give row 1 as adequate. If the second p
    // were 0.03 instead, row 0 would be returned as not adequate, since the strict less-than keeps
    // the earlier row on ties.
    if (!fit.ad) continue;
    if (!fit.p || *fit.p >= alfa) return FitChoice{i, true};
    if (!lowest || *fit.ad < *table[lowest->row].ad) lowest = FitChoice{i, false};
  }
  return lowest;
}

std::optional<std::string> Recommend(const AssumptionCard& card, std::span<const FitCandidate> table, double alfa,
                                     std::optional<double> boxCoxP, bool johnsonAccepted) {
  // A fit that is not adequate is the last resort, after Box-Cox and an accepted Johnson
  // transformation.
  if (card.AllPass()) return "normal";
  const std::optional<FitChoice> fit = ChooseFit(table, alfa);
  if (fit && fit->adequate) return table[fit->row].name;
  if (boxCoxP && *boxCoxP >= alfa) return "box-cox";
  if (johnsonAccepted) return "johnson";
  if (fit) return table[fit->row].name;
  return std::nullopt;
}

}  // namespace ketu
