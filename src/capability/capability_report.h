// The capability report of one column: within-subgroup capability beside
// overall performance, nonconforming parts per million, confidence
// intervals, the sample size a plan needs, and the control charts.
#pragma once

#include <optional>
#include <span>

#include "capability/box_cox.h"
#include "capability/capability_indices.h"
#include "capability/control_charts.h"
#include "capability/distribution_fits.h"
#include "capability/limits.h"
#include "capability/report_settings.h"

namespace ketu {

// One sigma and everything computed from it.
struct SigmaResult {
  std::optional<double> sigma;
  std::optional<int> df;
  CapabilityIndices indices;  // Cp.. for the within sigma, Pp.. for the overall one
  IndexIntervals intervals;
};

struct SampleSizeResult {
  SampleSizePlan plan;
  std::optional<long long> n;
};

struct CapabilityReport {
  int column = 0;  // the caller's column number; the computation does not use it
  int n = 0;
  std::optional<double> mean;
  ToleranceLimits limits;
  ReportSettings settings;
  int subgroupCount = 0;
  SigmaResult within, overall;
  Ppm observed;
  std::optional<double> stabilityRatio;
  std::optional<SampleSizeResult> sampleSize;  // absent without a plan
  ControlCharts charts;
  // Filled by FitReportDistributions: the identification table and Box-Cox.
  DistributionIdentification distributions;
  std::optional<BoxCoxResult> boxCox;
};

// `values` in recorded order; the settings are taken as valid (a subgroup
// size of at least 1 and a confidence level inside (0.5, 1)).
CapabilityReport ComputeReport(std::span<const double> values, const ToleranceLimits& limits,
                               const ReportSettings& settings);

// The fitted distributions and Box-Cox of the same values against the
// report's limits: milliseconds where ComputeReport takes microseconds, so
// a step of its own.
void FitReportDistributions(std::span<const double> values, CapabilityReport& report);

}  // namespace ketu
