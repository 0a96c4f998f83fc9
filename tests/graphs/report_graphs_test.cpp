// The report's graphs on the recording canvas: what lies where and in which
// colour, and that nothing leaves the rectangle a graph is given (a page
// places several side by side).
#include "graphs/report_graphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphs/recording_canvas.h"
#include "capability/capability_report.h"

namespace ketu {
namespace {

using testing::DrawOp;
using testing::OpKind;
using testing::RecordingCanvas;

constexpr GraphArea kArea{100, 50, 700, 300};

bool Inside(const DrawOp& op, const GraphArea& a) {
  const auto in = [&](int x, int y) { return x >= a.left && x <= a.right && y >= a.top && y <= a.bottom; };
  return in(op.x1, op.y1) && in(op.x2, op.y2);
}

void ExpectAllInside(const RecordingCanvas& canvas, const GraphArea& area) {
  for (const DrawOp& op : canvas.ops) EXPECT_TRUE(Inside(op, area)) << "op at " << op.x1 << "," << op.y1;
}

// Values with an upward step at point 9 (tests 1 and 5 there) around 10.
CapabilityReport ShiftedReport() {
  std::vector<double> v{10.0, 10.1, 9.9, 10.0, 10.05, 9.95, 10.0, 10.1, 11.0, 10.0, 9.9, 10.05};
  return ComputeReport(v, {9.0, 10.0, 11.0}, ReportSettings{});
}

TEST(ControlChartGraph, LinesPointsAndSignals) {
  const CapabilityReport r = ShiftedReport();
  const ControlChart& chart = r.charts.location;
  ASSERT_FALSE(chart.signalled.empty());
  RecordingCanvas canvas(800, 400);
  ControlChartGraph(canvas, kArea, chart, "I chart", "X");
  ExpectAllInside(canvas, kArea);
  EXPECT_TRUE(canvas.HasText("I chart"));

  // The centre and both limits: one horizontal line each across the points.
  int centre = 0, limits = 0;
  for (const DrawOp& op : canvas.Lines()) {
    if (op.y1 != op.y2 || op.x2 - op.x1 < 400) continue;
    centre += op.colour == report_colour::Center;
    limits += op.colour == report_colour::Limits;
  }
  EXPECT_EQ(centre, 1);
  EXPECT_EQ(limits, 2);

  // Every point a marker; the signalled one red, with its tests above it.
  int markers = 0, red = 0;
  for (const DrawOp& op : canvas.Of(OpKind::Ellipse)) {
    ++markers;
    red += op.brush.colour == report_colour::Signal;
  }
  EXPECT_EQ(markers, static_cast<int>(chart.points.size() + chart.signalled.size()));
  EXPECT_EQ(red, static_cast<int>(chart.signalled.size()));
  const DrawOp tests = canvas.Text("1");
  ASSERT_EQ(tests.kind, OpKind::Text);
  EXPECT_EQ(tests.colour, report_colour::Signal);
  // The lines' values at the right of the plot.
  const auto labelled = [&](const std::string& prefix) {
    return std::any_of(canvas.ops.begin(), canvas.ops.end(),
                       [&](const DrawOp& op) { return op.kind == OpKind::Text && op.text.rfind(prefix, 0) == 0; });
  };
  EXPECT_TRUE(labelled("UCL="));
  EXPECT_TRUE(labelled("X="));
  EXPECT_TRUE(labelled("LCL="));
}

// The last subgroup is smaller: its limits are a step of their own.
TEST(ControlChartGraph, LimitsStepWhereTheSubgroupSizeChanges) {
  std::vector<double> v;
  for (int i = 0; i < 22; ++i) v.push_back(10 + 0.1 * ((i * 7) % 5) - 0.2);
  ReportSettings settings;
  settings.subgroupSize = 5;
  settings.method = WithinMethod::RBar;
  const CapabilityReport r = ComputeReport(v, {}, settings);
  ASSERT_EQ(r.charts.location.segments.size(), 2u);
  RecordingCanvas canvas(800, 400);
  ControlChartGraph(canvas, kArea, r.charts.location, "", "X");
  std::vector<int> upperLimitRows;
  for (const DrawOp& op : canvas.Lines())
    if (op.colour == report_colour::Limits && op.y1 == op.y2) upperLimitRows.push_back(op.y1);
  ASSERT_EQ(upperLimitRows.size(), 4u);             // LCL and UCL of each segment
  EXPECT_NE(upperLimitRows[1], upperLimitRows[3]);  // wider limits for 2 values than for 5
}

TEST(ControlChartGraph, NothingToPlot) {
  const CapabilityReport r = ComputeReport({}, {}, ReportSettings{});
  RecordingCanvas canvas(800, 400);
  ControlChartGraph(canvas, kArea, r.charts.location, "title", "X");
  EXPECT_TRUE(canvas.HasText("title"));
  EXPECT_TRUE(canvas.Lines().empty());
  // A rectangle too small for a plot draws its frame and title only.
  RecordingCanvas tiny(800, 400);
  ControlChartGraph(tiny, {0, 0, 60, 30}, ShiftedReport().charts.location, "t", "X");
  EXPECT_TRUE(tiny.Lines().empty());
}

TEST(CapabilityHistogramGraph, CurvesBarsAndLimits) {
  const std::vector<double> v{9.8, 10.1, 10.0, 9.9, 10.3, 10.0, 10.2, 9.7, 10.0, 10.1, 9.9, 10.0};
  ReportSettings settings;
  const CapabilityReport r = ComputeReport(v, {9.5, 10.0, 10.6}, settings);
  CapabilityHistogramInput in{v, r.mean, r.within.sigma, r.overall.sigma, r.limits, "Histogram", "within", "overall"};
  RecordingCanvas canvas(800, 400);
  CapabilityHistogramGraph(canvas, kArea, in);
  ExpectAllInside(canvas, kArea);

  std::vector<DrawOp> within, overall;
  for (const DrawOp& op : canvas.Lines()) {
    const bool legend = op.y1 < kArea.top + 30;  // the samples above the plot
    if (op.pen.width != 2 || legend) continue;
    if (op.colour == report_colour::Within) within.push_back(op);
    if (op.colour == report_colour::Overall) overall.push_back(op);
  }
  // The overall curve is one unbroken line, the within curve has gaps.
  ASSERT_GT(overall.size(), 100u);
  for (std::size_t i = 1; i < overall.size(); ++i) EXPECT_EQ(overall[i].x1, overall[i - 1].x2);
  ASSERT_GT(within.size(), 20u);
  int gaps = 0;
  for (std::size_t i = 1; i < within.size(); ++i) gaps += within[i].x1 != within[i - 1].x2;
  EXPECT_GT(gaps, 5);

  EXPECT_FALSE(canvas.Of(OpKind::Rectangle).empty());
  for (const char* name : {"LSL", "USL", "T", "within", "overall"}) EXPECT_TRUE(canvas.HasText(name)) << name;
  const DrawOp lsl = canvas.Text("LSL"), usl = canvas.Text("USL");
  EXPECT_LT(lsl.x1, usl.x1);
  // The USL sits near the frame's right edge: its name goes left of the
  // line rather than past the frame.
  EXPECT_LE(usl.x1 + usl.width, canvas.frame.right);
}

TEST(CapabilityHistogramGraph, WithoutValuesOnlyTheFrame) {
  CapabilityHistogramInput in;
  in.title = "Histogram";
  RecordingCanvas canvas(800, 400);
  CapabilityHistogramGraph(canvas, kArea, in);
  EXPECT_TRUE(canvas.Lines().empty());
  EXPECT_TRUE(canvas.HasText("Histogram"));
}

// Values at exactly the plotting positions' quantiles of the distribution
// lie on its line: each point's centre within a pixel of it.
struct PlotCase {
  const char* name;
  DistributionFamily family;
  DistributionParameters parameters;
};

DistributionParameters Parameters(double location, double shape, double scale, double threshold) {
  DistributionParameters p;
  p.location = location;
  p.shape = shape;
  p.scale = scale;
  p.threshold = threshold;
  return p;
}

void ExpectPercentLabelsApart(const RecordingCanvas& canvas, const char* name) {
  std::vector<DrawOp> labels;
  for (const DrawOp& op : canvas.Texts())
    if (op.text.ends_with(" %")) labels.push_back(op);
  for (std::size_t i = 0; i < labels.size(); ++i)
    for (std::size_t j = i + 1; j < labels.size(); ++j)
      EXPECT_GE(std::abs(labels[i].y1 - labels[j].y1), labels[i].height)
          << name << ": " << labels[i].text << " and " << labels[j].text;
}

TEST(ProbabilityPlotGraph, ValuesAtTheirQuantilesLieOnTheLine) {
  const PlotCase cases[] = {
      {"normal", DistributionFamily::Normal, Parameters(10, 0, 0.5, 0)},
      {"weibull3 on a log axis", DistributionFamily::Weibull3, Parameters(0, 1.7, 3, 2)},
      {"lognormal3 on a log axis", DistributionFamily::Lognormal3, Parameters(0.5, 0, 0.8, 1)},
      {"gamma with its own shape", DistributionFamily::Gamma, Parameters(0, 2.5, 1.2, 0)},
      {"largest extreme value", DistributionFamily::Lev, Parameters(5, 0, 1.5, 0)},
  };
  for (const PlotCase& c : cases) {
    const FittedDistribution d(c.family, c.parameters);
    const int n = 30;
    std::vector<double> values;
    for (int i = 1; i <= n; ++i) values.push_back(d.Quantile((i - 0.3) / (n + 0.4)));
    RecordingCanvas canvas(800, 400);
    ProbabilityPlotGraph(canvas, kArea, {values, d, {}, "Probability plot"});
    ExpectAllInside(canvas, kArea);
    const auto points = canvas.Of(OpKind::Ellipse);
    ASSERT_EQ(points.size(), static_cast<std::size_t>(n)) << c.name;
    std::vector<DrawOp> line;
    for (const DrawOp& op : canvas.Lines())
      if (op.pen.width == 2 && op.colour == report_colour::Overall) line.push_back(op);
    ASSERT_EQ(line.size(), 1u) << c.name;
    const DrawOp& l = line.front();
    for (const DrawOp& p : points) {
      const double cx = (p.x1 + p.x2) / 2.0, cy = (p.y1 + p.y2) / 2.0;
      // Distance from the segment's line, in pixels.
      const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
      const double distance = std::fabs(dy * (cx - l.x1) - dx * (cy - l.y1)) / std::hypot(dx, dy);
      EXPECT_LE(distance, 1.5) << c.name << " point at " << cx << "," << cy;
    }
    // Ascending to the right, as a cumulative probability does.
    EXPECT_GT(points.front().y1, points.back().y1) << c.name;
    EXPECT_LT(points.front().x1, points.back().x1) << c.name;
    for (const char* percent : {"1 %", "50 %", "99 %"}) EXPECT_TRUE(canvas.HasText(percent)) << c.name << percent;
    ExpectPercentLabelsApart(canvas, c.name);
  }
}

// On the paper of a gamma of shape 0.9 the percentages 0.1 to 10 lie
// within a few pixels: a label that would overlap one already placed is
// left out, 50, 1 and 99 first.
TEST(ProbabilityPlotGraph, CrowdedPercentLabelsAreLeftOut) {
  const FittedDistribution d(DistributionFamily::Gamma, Parameters(0, 0.9, 2, 0));
  std::vector<double> values;
  for (int i = 1; i <= 30; ++i) values.push_back(d.Quantile((i - 0.3) / 30.4));
  RecordingCanvas canvas(800, 400);
  ProbabilityPlotGraph(canvas, kArea, {values, d, {}, "Probability plot"});
  ExpectPercentLabelsApart(canvas, "gamma of shape 0.9");
  for (const char* percent : {"1 %", "50 %", "99 %"}) EXPECT_TRUE(canvas.HasText(percent)) << percent;
  EXPECT_FALSE(canvas.HasText("0.1 %"));
}

TEST(ProbabilityPlotGraph, LimitsWhereThePaperHasThem) {
  const FittedDistribution d(DistributionFamily::Lognormal3, Parameters(0.5, 0, 0.8, 1));
  const std::vector<double> values{1.9, 2.4, 2.7, 3.3, 4.1, 5.0, 6.8};
  RecordingCanvas canvas(800, 400);
  // The lower limit lies below the threshold: no place on a log axis.
  ProbabilityPlotGraph(canvas, kArea, {values, d, {0.5, std::nullopt, 12.0}, "Probability plot"});
  ExpectAllInside(canvas, kArea);
  EXPECT_TRUE(canvas.HasText("USL"));
  EXPECT_FALSE(canvas.HasText("LSL"));
}

// A thousand values crowd the middle: a marker within a pixel of the last
// one drawn would hide under it (radius 2.5 pixels) and is left out; the
// tails, where the values stand apart, keep every marker.
TEST(ProbabilityPlotGraph, CrowdedMarkersAreDrawnOnce) {
  const FittedDistribution d(DistributionFamily::Normal, Parameters(10, 0, 0.5, 0));
  const int n = 1000;
  std::vector<double> values;
  for (int i = 1; i <= n; ++i) values.push_back(d.Quantile((i - 0.3) / (n + 0.4)));
  RecordingCanvas canvas(800, 400);
  ProbabilityPlotGraph(canvas, kArea, {values, d, {}, "Probability plot"});
  const auto markers = canvas.Of(OpKind::Ellipse);
  EXPECT_LT(markers.size(), values.size() / 2);
  for (std::size_t i = 1; i < markers.size(); ++i)
    EXPECT_GT(std::max(std::abs(markers[i].x1 - markers[i - 1].x1), std::abs(markers[i].y1 - markers[i - 1].y1)), 1)
        << "marker " << i;
  // The two lowest values lie at z = -3.19 and -2.93 (median ranks 0.7/1000.4
  // and 1.7/1000.4), about 10 pixels apart at this size: both drawn.
  ASSERT_GE(markers.size(), 2u);
  EXPECT_GT(markers[0].y1 - markers[1].y1, 3);
}

TEST(ProbabilityPlotGraph, WithoutADistributionOnlyTheFrame) {
  const std::vector<double> values{1, 2, 3};
  RecordingCanvas canvas(800, 400);
  ProbabilityPlotGraph(canvas, kArea, {values, std::nullopt, {}, "Probability plot"});
  EXPECT_TRUE(canvas.Of(OpKind::Ellipse).empty());
  EXPECT_TRUE(canvas.HasText("Probability plot"));
}

// A Weibull of shape 0.6 has an unbounded density at 0: scaled to its
// peak the bars would all but vanish. They keep at least half the plot's
// height (the tallest reaches 1 / (2 x 1.1) of it: the ceiling of twice the
// tallest bar and the 10 % headroom), and the curve leaves by the top.
TEST(FittedHistogramGraph, AnUnboundedDensityLeavesTheBarsTheirHeight) {
  const FittedDistribution d(DistributionFamily::Weibull, Parameters(0, 0.6, 2, 0));
  std::vector<double> values;
  for (int i = 1; i <= 60; ++i) values.push_back(d.Quantile((i - 0.5) / 60));
  RecordingCanvas canvas(800, 400);
  FittedHistogramGraph(canvas, kArea, values, d, {}, "Histogram", "Weibull");
  ExpectAllInside(canvas, kArea);
  std::vector<DrawOp> bars;
  for (const DrawOp& op : canvas.Of(OpKind::Rectangle))
    if (op.brush.style == BrushStyle::Solid && op.brush.colour == report_colour::Bars) bars.push_back(op);
  ASSERT_FALSE(bars.empty());
  // The plot's frame: the unfilled rectangle the bars stand in.
  const int bottom = bars.front().y2 - 1;
  int frameTop = 0;
  for (const DrawOp& op : canvas.Of(OpKind::Rectangle))
    if (op.brush.style == BrushStyle::Clear && op.y2 == bottom + 1) frameTop = op.y1;
  ASSERT_GT(frameTop, kArea.top);
  int top = bottom, curveTop = bottom;
  for (const DrawOp& bar : bars) top = std::min(top, bar.y1);
  for (const DrawOp& op : canvas.Lines())
    if (op.pen.width == 2 && op.colour == report_colour::Overall && op.y1 >= frameTop)
      curveTop = std::min({curveTop, op.y1, op.y2});
  const double height = bottom - frameTop;
  EXPECT_NEAR(bottom - top, height / 2.2, 2);
  EXPECT_EQ(curveTop, frameTop);  // cut at the frame
}

TEST(FittedHistogramGraph, TheDensityItsLegendAndTheLimits) {
  const FittedDistribution d(DistributionFamily::Weibull, Parameters(0, 2, 4, 0));
  std::vector<double> values;
  for (int i = 1; i <= 40; ++i) values.push_back(d.Quantile((i - 0.5) / 40));
  RecordingCanvas canvas(800, 400);
  FittedHistogramGraph(canvas, kArea, values, d, {0.5, std::nullopt, 9.0}, "Histogram", "Weibull");
  ExpectAllInside(canvas, kArea);
  std::vector<DrawOp> curve;
  for (const DrawOp& op : canvas.Lines())
    if (op.pen.width == 2 && op.colour == report_colour::Overall && op.y1 > kArea.top + 30) curve.push_back(op);
  ASSERT_GT(curve.size(), 100u);
  for (std::size_t i = 1; i < curve.size(); ++i) EXPECT_EQ(curve[i].x1, curve[i - 1].x2);
  // Zero at 0 and rising: the Weibull of shape 2 starts flat at the left.
  EXPECT_FALSE(canvas.Of(OpKind::Rectangle).empty());
  for (const char* name : {"LSL", "USL", "Weibull", "Histogram"}) EXPECT_TRUE(canvas.HasText(name)) << name;
}

}  // namespace
}  // namespace ketu
