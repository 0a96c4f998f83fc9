// The capability report: the whole of its numbers (sigmas, indices, ppm,
// intervals, sample size, control charts with their tests) for a full
// column, and the drawing of its graphs at the report window's size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "goals.h"
#include "report/capability_report.h"
#include "stats/random.h"

namespace ketu::bench {

namespace {

// 1000 gauge readings (0.001 resolution) around 10 with spread 0.1, seeded.
std::vector<double> ReportValues() {
  Random rng(20240611);
  std::vector<double> values;
  while (values.size() < 1000) {
    const double u = 1.0 - rng.Uniform01(), v = rng.Uniform01();
    const double z = std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    values.push_back(std::round((10.0 + 0.1 * z) * 1000.0) / 1000.0);
  }
  return values;
}

void ReportBench(benchmark::State& state, int subgroupSize, WithinMethod method) {
  const std::vector<double> values = ReportValues();
  const ToleranceLimits limits{9.7, 10.0, 10.3};
  ReportSettings settings;
  settings.subgroupSize = subgroupSize;
  settings.method = method;
  settings.plan = SampleSizePlan{1.33, 1.0};
  benchmark::DoNotOptimize(ComputeReport(values, limits, settings));  // the constants' first use
  for (auto _ : state) {
    CapabilityReport r = ComputeReport(values, limits, settings);
    benchmark::DoNotOptimize(r);
  }
}

}  // namespace

BENCHMARK_CAPTURE(ReportBench, XbarS / 1000, 5, WithinMethod::Pooled);
BENCHMARK_CAPTURE(ReportBench, XbarR / 1000, 5, WithinMethod::RBar);
BENCHMARK_CAPTURE(ReportBench, IMR / 1000, 1, WithinMethod::MovingRange);
BENCHMARK_CAPTURE(ReportBench, IMRmedian / 1000, 1, WithinMethod::MovingRangeMedian);

KETU_BENCH_GOAL("capability report, subgroups of 5 (pooled)", "ReportBench/XbarS/1000", 40);
KETU_BENCH_GOAL("capability report, subgroups of 5 (R-bar)", "ReportBench/XbarR/1000", 40);
KETU_BENCH_GOAL("capability report, I-MR", "ReportBench/IMR/1000", 25);

}  // namespace ketu::bench
