#include "capability/capability_report.h"

#include <cmath>

#include "capability/report_math.h"
#include "capability/within_sigma.h"

namespace ketu {

namespace {

// The sum's rounding is corrected by a second pass over the deviations: the
// mean enters every index as x-bar - LSL, which cancels when the limits lie
// close to the mean, and the normal tail magnifies that error further.
std::optional<double> Mean(std::span<const double> values) {
  if (values.empty()) return std::nullopt;
  const double n = static_cast<double>(values.size());
  const double first = LaneSum(values.size(), [&](std::size_t i) { return values[i]; }) / n;
  return first + LaneSum(values.size(), [&](std::size_t i) { return values[i] - first; }) / n;
}

std::optional<double> StandardDeviation(std::span<const double> values, double mean) {
  if (values.size() < 2) return std::nullopt;
  const double sumSquares =
      LaneSum(values.size(), [&](std::size_t i) { return (values[i] - mean) * (values[i] - mean); });
  return std::sqrt(sumSquares / static_cast<double>(values.size() - 1));
}

SigmaResult ResultFor(std::optional<double> sigma, std::optional<int> df, std::optional<double> mean, int n,
                      const ToleranceLimits& limits, double confidence) {
  SigmaResult r;
  r.sigma = sigma;
  r.df = df;
  r.indices = IndicesFor(mean, sigma, limits);
  r.intervals = IntervalsFor(r.indices, n, df, confidence);
  return r;
}

}  // namespace

CapabilityReport ComputeReport(std::span<const double> values, const ToleranceLimits& limits,
                               const ReportSettings& settings) {
  CapabilityReport r;
  r.n = static_cast<int>(values.size());
  r.limits = limits;
  r.settings = settings;
  r.mean = Mean(values);

  // Single values form no subgroup worth summarising: the moving ranges
  // and the I chart read the values themselves.
  const std::vector<Subgroup> subgroups =
      settings.subgroupSize > 1 ? FormSubgroups(values, settings.subgroupSize) : std::vector<Subgroup>{};
  r.subgroupCount = settings.subgroupSize > 1 ? static_cast<int>(subgroups.size()) : r.n;
  const WithinSigma within = EstimateWithinSigma(values, subgroups, settings.method);
  std::optional<double> overallSigma;
  if (r.mean) overallSigma = StandardDeviation(values, *r.mean);
  std::optional<int> overallDf;
  if (overallSigma) overallDf = r.n - 1;

  r.within = ResultFor(within.sigma, within.df, r.mean, r.n, limits, settings.confidence);
  r.overall = ResultFor(overallSigma, overallDf, r.mean, r.n, limits, settings.confidence);
  r.observed = ObservedPpm(values, limits);
  if (overallSigma && within.sigma && *within.sigma > 0) r.stabilityRatio = *overallSigma / *within.sigma;
  if (settings.plan)
    r.sampleSize = SampleSizeResult{*settings.plan, SampleSizeFor(*settings.plan, settings.confidence)};
  r.charts = BuildControlCharts(values, subgroups, settings.subgroupSize, settings.method, r.mean, within.sigma);
  return r;
}

void FitReportDistributions(std::span<const double> values, CapabilityReport& report) {
  report.distributions = IdentifyDistributions(values, report.limits);
  report.boxCox = FitBoxCox(values, report.limits);
}

}  // namespace ketu
