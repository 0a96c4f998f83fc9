/*
 * Derives capability indices, expected and observed ppm beyond the limits, confidence intervals
 * for Cp and Cpk, and the sample size a planned Cpk needs. IndicesFor takes a mean and sigma and
 * fills only the indices its limits allow, turning non-finite results into absent ones through
 * Finite. IntervalsFor works from those indices with a count and degrees of freedom; SampleSizeFor
 * uses the same Bissell spread with n - 1 degrees of freedom.
 */
#include "capability/capability_indices.h"

#include <algorithm>
#include <cmath>

#include "capability/report_math.h"

namespace ketu {

namespace {

std::optional<double> Finite(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// Called only with sigma > 0; an absent limit adds 0 ppm.
Ppm ExpectedPpm(double mean, double sigma, const ToleranceLimits& limits) {
  Ppm ppm;
  ppm.below = limits.LSL ? 1e6 * StandardNormalCdf((*limits.LSL - mean) / sigma) : 0.0;
  // The upper tail from the lower one, which keeps its digits far out.
  ppm.above = limits.USL ? 1e6 * StandardNormalCdf((mean - *limits.USL) / sigma) : 0.0;
  ppm.total = *ppm.below + *ppm.above;
  return ppm;
}

// Bissell's normal approximation to the spread of an estimated Cpk.
double BissellSpread(double cpk, int count, int df) {
  return std::sqrt(1.0 / (9.0 * count) + cpk * cpk / (2.0 * df));
}

}  // namespace

CapabilityIndices IndicesFor(std::optional<double> mean, std::optional<double> sigma, const ToleranceLimits& limits) {
  CapabilityIndices c;
  if (!mean || !sigma || !(*sigma > 0)) return c;
  const double x = *mean, s = *sigma;
  // Example: LSL 4, USL 10, s 1 gives Cp 1; with mean 8, CPL 4/3 and CPU 2/3, so Cpk 0.667.
  if (limits.LSL && limits.USL) c.Cp = Finite((*limits.USL - *limits.LSL) / (6 * s));
  if (limits.LSL) c.CPL = Finite((x - *limits.LSL) / (3 * s));
  if (limits.USL) c.CPU = Finite((*limits.USL - x) / (3 * s));
  // With one limit Cpk is that side's index; with none it stays absent.
  if (c.CPL && c.CPU)
    c.Cpk = std::min(*c.CPL, *c.CPU);
  else
    c.Cpk = c.CPL ? c.CPL : c.CPU;
  c.ppm = ExpectedPpm(x, s, limits);
  // A total of 0 would give an infinite quantile, so zBench is left absent; 1350 ppm gives about
  // 3.
  if (*c.ppm.total > 0) c.zBench = Finite(-StandardNormalQuantile(*c.ppm.total / 1e6));
  return c;
}

Ppm ObservedPpm(std::span<const double> values, const ToleranceLimits& limits) {
  Ppm ppm;
  if (values.empty()) return ppm;
  const double n = static_cast<double>(values.size());
  // A value exactly on a limit is not counted as beyond it.
  const auto fraction = [&](const std::optional<double>& limit, auto beyond) {
    if (!limit) return 0.0;
    const auto count = std::count_if(values.begin(), values.end(), [&](double x) { return beyond(x, *limit); });
    return 1e6 * static_cast<double>(count) / n;
  };
  ppm.below = fraction(limits.LSL, [](double x, double limit) { return x < limit; });
  ppm.above = fraction(limits.USL, [](double x, double limit) { return x > limit; });
  ppm.total = *ppm.below + *ppm.above;
  return ppm;
}

IndexIntervals IntervalsFor(const CapabilityIndices& indices, int count, std::optional<int> df, double confidence) {
  IndexIntervals ci;
  // Without at least one degree of freedom and one value, both intervals stay empty.
  if (!df || *df < 1 || count < 1) return ci;
  const double alpha = 1 - confidence;
  const double nu = *df;
  if (indices.Cp) {
    const double cp = *indices.Cp;
    ci.Cp = Interval{cp * std::sqrt(ChiSquareLowerQuantile(nu, alpha / 2) / nu),
                     cp * std::sqrt(ChiSquareLowerQuantile(nu, 1 - alpha / 2) / nu)};
    ci.CpLower = cp * std::sqrt(ChiSquareLowerQuantile(nu, alpha) / nu);
  }
  if (indices.Cpk) {
    const double cpk = *indices.Cpk;
    const double spread = BissellSpread(cpk, count, *df);
    // Example: Cpk 1.33, n 50, df 49 gives spread sqrt(0.00222 + 0.01805) = 0.142, so at 95% the
    // interval is Cpk ± 0.279.
    const double twoSided = StandardNormalQuantile(1 - alpha / 2) * spread;
    ci.Cpk = Interval{cpk - twoSided, cpk + twoSided};
    ci.CpkLower = cpk - StandardNormalQuantile(1 - alpha) * spread;
  }
  return ci;
}

std::optional<long long> SampleSizeFor(const SampleSizePlan& plan, double confidence) {
  const double planned = plan.plannedCpk, required = plan.lowerBound;
  // A plan at or below the required bound is never reached, whatever the size.
  if (!(planned > required)) return std::nullopt;
  const double alpha = 1 - confidence;
  const double z = StandardNormalQuantile(1 - alpha);
  // The lower bound grows with n towards the planned Cpk.
  const auto reaches = [&](long long n) {
    const double nd = static_cast<double>(n);
    return planned - z * std::sqrt(1.0 / (9.0 * nd) + planned * planned / (2.0 * (nd - 1))) >= required;
  };
  // 2 is the smallest size, the first with one degree of freedom.
  if (reaches(2)) return 2;
  // Doubling finds a size that reaches the bound (a plan a hair above the
  // bound needs astronomically many; past 2^60 there is no useful answer),
  // then halving the gap finds the smallest.
  long long fails = 2, reaching = 4;
  while (!reaches(reaching)) {
    if (reaching >= (1LL << 60)) return std::nullopt;
    fails = reaching;
    reaching *= 2;
  }
  // Invariant: `fails` does not reach the bound and `reaching` does; the gap is halved until they
  // are adjacent, leaving the smallest reaching size.
  while (reaching - fails > 1) {
    const long long middle = fails + (reaching - fails) / 2;
    (reaches(middle) ? reaching : fails) = middle;
  }
  return reaching;
}

}  // namespace ketu
