// The capability report: the whole of its numbers (sigmas, indices, ppm,
// intervals, sample size, control charts with their tests) for a full
// column, and the drawing of its graphs at the report window's size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "goals.h"
#include "peers.h"
#include "capability/capability_report.h"
#include "stats/random.h"

#ifdef KETU_HAVE_RENDER
#include <QImage>
#include <QPainter>

#include "graphs/qpainter_canvas_qt.h"
#include "graphs/report_graphs.h"
#endif

namespace ketu::bench {

namespace {

constexpr double kSubgroupsGoalMicros = 40, kSingleValuesGoalMicros = 25;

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

#ifdef KETU_HAVE_RENDER
// What the report window repaints after a change: the report and its
// fitted distributions computed afresh, and the graphs of the tab in view
// (Qt paints no hidden widget) at the window's usual sizes: on the
// capability tab the histogram 420 x 420 and each chart 1180 x 230, on the
// distributions tab the probability plot and the fitted histogram 480 x 560
// each. I-MR of 1000 values, which has the most points to draw. The
// tables' few dozen texts are left out. (The benchmarks' main has made the
// GUI application that text needs.)
void RepaintBench(benchmark::State& state, bool distributionsTab) {
  const std::vector<double> values = ReportValues();
  const ToleranceLimits limits{9.7, 10.0, 10.3};
  const ReportSettings settings;
  QImage histogram(420, 420, QImage::Format_RGB32), chart(1180, 230, QImage::Format_RGB32);
  QImage fitted(480, 560, QImage::Format_RGB32);
  for (auto _ : state) {
    CapabilityReport r = ComputeReport(values, limits, settings);
    FitReportDistributions(values, r);
    if (distributionsTab) {
      const auto family = ShownDistribution(r.distributions, std::nullopt, std::nullopt);
      const FittedDistribution& d = *r.distributions.Of(*family).distribution;
      {
        QPainterCanvas canvas(fitted);
        ProbabilityPlotGraph(canvas, {0, 0, 480, 560}, {values, d, r.limits, "Probability plot"});
      }
      QPainterCanvas canvas(fitted);
      FittedHistogramGraph(canvas, {0, 0, 480, 560}, values, d, r.limits, "Histogram", "fitted");
      benchmark::DoNotOptimize(fitted.bits());
      continue;
    }
    {
      QPainterCanvas canvas(histogram);
      CapabilityHistogramGraph(
          canvas, {0, 0, 420, 420},
          {values, r.mean, r.within.sigma, r.overall.sigma, r.limits, "Histogram", "within", "overall"});
    }
    for (const ControlChart* c : {&r.charts.location, &r.charts.spread}) {
      QPainterCanvas canvas(chart);
      ControlChartGraph(canvas, {0, 0, 1180, 230}, *c, "chart", "X");
    }
    benchmark::DoNotOptimize(histogram.bits());
    benchmark::DoNotOptimize(chart.bits());
  }
}
BENCHMARK_CAPTURE(RepaintBench, Capability, false)->Name("ReportBench/WindowRepaint/1000");
BENCHMARK_CAPTURE(RepaintBench, Distributions, true)->Name("ReportBench/DistributionsRepaint/1000");
KETU_BENCH_GOAL("report window repaint (graphs), I-MR", "ReportBench/WindowRepaint/1000", 5000);
KETU_BENCH_GOAL("report window repaint (distributions tab)", "ReportBench/DistributionsRepaint/1000", 5000);
#endif

// The report of the peers' column beside numpy's (peers.py, report_xbar_r
// and report_imr), which forms the same subgroup means and ranges or moving
// ranges, both sigmas, Cp, Cpk, Pp, Ppk, the within ppm, the location
// chart's limits and the points beyond the limits of either chart. Ketu does
// more on the same values: CPL and CPU, Z.bench and the ppm of both sigmas,
// the observed ppm, the confidence intervals, the spread chart's limits, and
// all eight tests on the location chart where numpy looks for the first
// alone; its d2 is computed where numpy's is a four-digit table entry. No
// sample-size plan: the peer has none.
std::function<TimedCall(const PeerData&)> PeerReport(int subgroupSize, WithinMethod method) {
  return [=](const PeerData& data) -> TimedCall {
    ReportSettings settings;
    settings.subgroupSize = subgroupSize;
    settings.method = method;
    const std::span<const double> values = ColumnValues(data);
    const ToleranceLimits limits = ColumnLimits(data);
    return [=] {
      CapabilityReport r = ComputeReport(values, limits, settings);
      benchmark::DoNotOptimize(r);
    };
  };
}

}  // namespace

// Named by hand: a name like XbarS/1000 inside the macro would be laid out as a division.
BENCHMARK_CAPTURE(ReportBench, xbar_s, 5, WithinMethod::Pooled)->Name("ReportBench/XbarS/1000");
BENCHMARK_CAPTURE(ReportBench, xbar_r, 5, WithinMethod::RBar)->Name("ReportBench/XbarR/1000");
BENCHMARK_CAPTURE(ReportBench, imr, 1, WithinMethod::MovingRange)->Name("ReportBench/IMR/1000");
BENCHMARK_CAPTURE(ReportBench, imr_median, 1, WithinMethod::MovingRangeMedian)->Name("ReportBench/IMRmedian/1000");

KETU_BENCH_GOAL("capability report, subgroups of 5 (pooled)", "ReportBench/XbarS/1000", kSubgroupsGoalMicros);
KETU_BENCH_GOAL("capability report, subgroups of 5 (R-bar)", "ReportBench/XbarR/1000", kSubgroupsGoalMicros);
KETU_BENCH_GOAL("capability report, I-MR", "ReportBench/IMR/1000", kSingleValuesGoalMicros);

KETU_PEER_COMPARISON(.what = "capability report, X-bar/R", .peerKey = "xbar_r",
                     .prepare = PeerReport(5, WithinMethod::RBar), .goalMicros = kSubgroupsGoalMicros);
KETU_PEER_COMPARISON(.what = "capability report, I-MR", .peerKey = "imr",
                     .prepare = PeerReport(1, WithinMethod::MovingRange), .goalMicros = kSingleValuesGoalMicros);

}  // namespace ketu::bench
