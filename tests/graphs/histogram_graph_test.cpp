// The histogram graph: its classes and ranges, and what it draws where.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "graphs/graph_routines.h"
#include "graphs/primitives.h"
#include "graphs/recording_canvas.h"
#include "test_support.h"

namespace ketu {
namespace {

using testing::OpKind;
using testing::RecordingCanvas;

// Mean and standard deviation (divisor n - 1) as the statistics give them;
// the input refers to `values`, which the caller keeps.
HistogramInput WithStatistics(const std::vector<double>& values, double T, double LSL, double USL) {
  const double n = static_cast<double>(values.size());
  const double mean = std::accumulate(values.begin(), values.end(), 0.0) / n;
  double ss = 0;
  for (double v : values) ss += (v - mean) * (v - mean);
  return {values, mean, std::sqrt(ss / (n - 1)), T, LSL, USL};
}

std::vector<double> Sequence(int n, double first = 1) {
  std::vector<double> v(n);
  std::iota(v.begin(), v.end(), first);
  return v;
}

TEST(GraphNormalDensity, ValuesAndCutOffs) {
  // 1 / sqrt(2 pi) at the mean of N(0, 1).
  EXPECT_NEAR(NormalDensity(0, 0, 1), 0.3989422804014327, 1e-16);
  EXPECT_NEAR(NormalDensity(5, 3, 2), 0.3989422804014327 / 2 * std::exp(-0.5), 1e-16);
  EXPECT_EQ(NormalDensity(0, 0, 1e-9), 0);      // no spread
  EXPECT_EQ(NormalDensity(0, 0, NO_VALUE), 0);  // no statistics
  // The tail is cut where the exponent reaches -25: at 8 sd (-32), not at 7 (-24.5).
  EXPECT_EQ(NormalDensity(8.0, 0, 1), 0);
  EXPECT_GT(NormalDensity(7.0, 0, 1), 0);
}

struct ClassCase {
  const char* name;
  int n;
  int b;
};

class GraphHistogramClasses : public ::testing::TestWithParam<ClassCase> {};

TEST_P(GraphHistogramClasses, CountFromDistinctValues) {
  const ClassCase& c = GetParam();
  const std::vector<double> values = Sequence(c.n);  // outlives the input
  const HistogramLayout L = LayOutHistogram(WithStatistics(values, 0, -1e37, 1e37));
  EXPECT_EQ(L.distinct, c.n);
  EXPECT_EQ(L.b, c.b);
  EXPECT_EQ(L.heights.size(), static_cast<std::size_t>(c.b + 2));  // classes 1..b+1
  // Every value falls into some class: the heights times n·h sum to n.
  double total = 0;
  for (int j = 1; j <= L.b + 1; ++j) total += L.heights[j] * c.n * L.h;
  EXPECT_NEAR(total, c.n, 1e-9);
}

// b = round(1.4426 ln m), at least 5: ln 20 gives 4.32 -> 5; ln 1000 gives
// 9.965 -> 10; ln 150 gives 7.228 -> 7; ln 200 gives 7.643 -> 8.
INSTANTIATE_TEST_SUITE_P(Cases, GraphHistogramClasses,
                         ::testing::Values(ClassCase{"twenty", 20, 5}, ClassCase{"thousand", 1000, 10},
                                           ClassCase{"hundred_fifty", 150, 7}, ClassCase{"two_hundred", 200, 8}),
                         test::CaseName());

TEST(GraphHistogramLayout, ClassesCentredOnTheExtremes) {
  // 1, 2, 4, 5, 6: m = 5, b = 5, h = 1, lo = 0.5, hi = 6.5; class 3 stays
  // empty, the others hold one value each: 1 / (5 * 1) = 0.2.
  const std::vector<double> values{1, 2, 4, 5, 6};
  const HistogramInput in = WithStatistics(values, 3, 0, 10);
  const HistogramLayout L = LayOutHistogram(in);
  EXPECT_EQ(L.b, 5);
  EXPECT_DOUBLE_EQ(L.h, 1);
  EXPECT_DOUBLE_EQ(L.lo, 0.5);
  EXPECT_DOUBLE_EQ(L.hi, 6.5);
  const std::vector<double> expected{0.2, 0.2, 0, 0.2, 0.2, 0.2};
  for (int j = 1; j <= 6; ++j) EXPECT_DOUBLE_EQ(L.heights[j], expected[j - 1]) << j;
  // The density peak 1/(sqrt(2 pi) s) = 0.1924 is below the bars.
  EXPECT_DOUBLE_EQ(L.ymax, 1.1 * 0.2);
  EXPECT_EQ(L.ymin, 0);
  // LSL = 0 < lo, but x - 3s = -2.62 is smaller; USL = 10 > hi and > x + 3s.
  const double xmin = in.mean - 3 * in.s, xmax = 10, d = xmax - xmin;
  EXPECT_DOUBLE_EQ(L.xmin, xmin - d / 10);
  EXPECT_DOUBLE_EQ(L.xmax, xmax + d / 10);
}

TEST(GraphHistogramLayout, InfiniteLimitsLeaveTheRangeToTheData) {
  const std::vector<double> values{1, 2, 4, 5, 6};
  const HistogramInput in = WithStatistics(values, 3, -1e37, 1e37);
  const HistogramLayout L = LayOutHistogram(in);
  const double xmin = in.mean - 3 * in.s, xmax = in.mean + 3 * in.s, d = xmax - xmin;
  EXPECT_DOUBLE_EQ(L.xmin, xmin - d / 10);
  EXPECT_DOUBLE_EQ(L.xmax, xmax + d / 10);
}

TEST(GraphHistogramLayout, WithoutSpreadTheLimitsSetTheRange) {
  HistogramInput in{{}, 5, 0, 5, 2, 9};
  std::vector<double> same{5, 5, 5};
  in.values = same;
  HistogramLayout L = LayOutHistogram(in);
  EXPECT_FALSE(L.bars);
  EXPECT_DOUBLE_EQ(L.xmin, 2 - 0.7);
  EXPECT_DOUBLE_EQ(L.xmax, 9 + 0.7);
  // Both limits missing: both ends fall on T, widened to T -+ 1 first.
  in.LSL = -1e37;
  in.USL = 1e37;
  L = LayOutHistogram(in);
  EXPECT_DOUBLE_EQ(L.xmin, 4 - 0.2);
  EXPECT_DOUBLE_EQ(L.xmax, 6 + 0.2);
}

TEST(GraphHistogramLayout, RoundingNoiseInSIsNoSpread) {
  // Equal values whose s came out a hair above 0.
  std::vector<double> same{0.1, 0.1, 0.1};
  const HistogramLayout L = LayOutHistogram({same, 0.1, 1e-17, 0.1, 0, 1});
  EXPECT_FALSE(L.bars);
  EXPECT_TRUE(std::isfinite(L.xmin) && std::isfinite(L.xmax));
}

int ColumnOf(const RecordingCanvas& canvas, const HistogramLayout& L, double v) {
  return ValueToPixelX(canvas.frame, v, L.xmin, L.xmax);
}

TEST(GraphHistogram, DrawsBarsCurvesAndReferenceLines) {
  const std::vector<double> values{143, 200, 160, 181, 148, 178, 162, 215, 161, 141, 175, 187, 187,
                                   186, 172, 182, 177, 204, 178, 196, 160, 183, 179, 194, 181};
  const HistogramInput in = WithStatistics(values, 170, 110, 240);
  const HistogramLayout L = LayOutHistogram(in);
  RecordingCanvas canvas;
  GraphLabels labels;
  HistogramGraph(canvas, labels, in);

  EXPECT_EQ(labels.label[6].text, "Univariate PCI:  Histogram");
  EXPECT_EQ(labels.label[5].text, "x    --->");
  EXPECT_EQ(labels.label[3].text, "0");

  // Bars: b + 1 aqua rectangles outlined black, down to the frame's bottom.
  const auto bars = canvas.Of(OpKind::Rectangle);
  ASSERT_EQ(bars.size(), static_cast<std::size_t>(L.b + 1));
  for (int j = 1; j <= L.b + 1; ++j) {
    const auto& bar = bars[j - 1];
    EXPECT_EQ(bar.brush, (Brush{colour::Aqua, BrushStyle::Solid}));
    EXPECT_EQ(bar.pen, (Pen{colour::Black, PenStyle::Solid}));
    EXPECT_EQ(bar.x1, ColumnOf(canvas, L, L.lo + (j - 1) * L.h));
    EXPECT_EQ(bar.x2, ColumnOf(canvas, L, L.lo + j * L.h) + 1);
    EXPECT_EQ(bar.y1, ValueToPixelY(canvas.frame, L.heights[j], L.ymin, L.ymax));
    EXPECT_EQ(bar.y2, 300);
  }

  // The green curve with silver shading first, the red one over the bars.
  std::size_t lastBar = 0, firstRed = canvas.ops.size();
  int green = 0, silver = 0;
  for (std::size_t i = 0; i < canvas.ops.size(); ++i) {
    const auto& op = canvas.ops[i];
    if (op.kind == OpKind::Rectangle) lastBar = i;
    if (op.kind != OpKind::Pixel) continue;
    if (op.colour == colour::Red) firstRed = std::min(firstRed, i);
    if (op.colour == colour::Green) ++green;
    if (op.colour == colour::Silver) ++silver;
  }
  EXPECT_GE(green, 522);
  EXPECT_GT(silver, 0);
  EXPECT_GT(firstRed, lastBar);
  // At the mean the curve stands at the density's peak.
  const int peakColumn = ColumnOf(canvas, L, in.mean);
  const double x = PixelToValueX(canvas.frame, peakColumn, L.xmin, L.xmax);
  const int peakRow = ValueToPixelY(canvas.frame, NormalDensity(x, in.mean, in.s), L.ymin, L.ymax);
  EXPECT_EQ(canvas.pixels.at({peakColumn, peakRow}), colour::Red);

  // Reference lines in their order, each across the frame.
  const auto lines = canvas.FullHeightLines();
  struct Expected {
    double value;
    Pen pen;
  };
  const std::vector<Expected> expected{{110, {colour::Green, PenStyle::Dotted}},
                                       {240, {colour::Green, PenStyle::Dotted}},
                                       {170, {colour::Green, PenStyle::Solid}},
                                       {in.mean - 3 * in.s, {colour::Red, PenStyle::Dotted}},
                                       {in.mean + 3 * in.s, {colour::Red, PenStyle::Dotted}},
                                       {in.mean, {colour::Red, PenStyle::Solid}}};
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].x1, ColumnOf(canvas, L, expected[i].value)) << i;
    EXPECT_EQ(lines[i].pen, expected[i].pen) << i;
  }

  struct Label {
    const char* text;
    double value;
    int dx, dy;
    Colour colour;
  };
  for (const Label& t : {Label{"LSL", 110, 3, 2, colour::Green}, Label{"USL", 240, -22, 2, colour::Green},
                         Label{"T", 170, 3, 2, colour::Green}, Label{"Xp-3s", in.mean - 3 * in.s, 4, 20, colour::Red},
                         Label{"Xp+3s", in.mean + 3 * in.s, -33, 20, colour::Red}}) {
    const auto op = canvas.Text(t.text);
    ASSERT_EQ(op.kind, OpKind::Text) << t.text;
    EXPECT_EQ(op.x1, ColumnOf(canvas, L, t.value) + t.dx) << t.text;
    EXPECT_EQ(op.y1, 1 + t.dy) << t.text;
    EXPECT_EQ(op.colour, t.colour) << t.text;
    EXPECT_EQ(op.brush, (Brush{colour::White, BrushStyle::Solid})) << t.text;
  }
  EXPECT_EQ(canvas.FontColour(), colour::WindowText);
}

TEST(GraphHistogram, LowerLimitOnTheTargetMovesItsTextDown) {
  RecordingCanvas canvas;
  GraphLabels labels;
  const std::vector<double> values = Sequence(10);
  HistogramGraph(canvas, labels, WithStatistics(values, 3, 3, 12));
  EXPECT_EQ(canvas.Text("LSL").y1, 13);
  EXPECT_EQ(canvas.Text("T").y1, 3);
}

TEST(GraphHistogram, MissingLowerLimitHasNoLine) {
  RecordingCanvas canvas;
  GraphLabels labels;
  // Away from 0, so that no zero line crosses the frame.
  const std::vector<double> values = Sequence(10, 101);
  HistogramGraph(canvas, labels, WithStatistics(values, 105, -1e37, 112));
  EXPECT_FALSE(canvas.HasText("LSL"));
  EXPECT_TRUE(canvas.HasText("USL"));
  EXPECT_EQ(canvas.FullHeightLines().size(), 5u);  // USL, T, x -+ 3s, x
}

TEST(GraphHistogram, OneValueShowsOnlyLimitsTargetAndMean) {
  RecordingCanvas canvas;
  GraphLabels labels;
  std::vector<double> one{4};
  HistogramGraph(canvas, labels, {one, 4, NO_VALUE, 5, 2, 9});
  EXPECT_TRUE(canvas.Of(OpKind::Rectangle).empty());
  EXPECT_TRUE(canvas.pixels.empty());
  const auto lines = canvas.FullHeightLines();
  ASSERT_EQ(lines.size(), 4u);  // LSL, USL, T, mean
  // Range 2..9 with a tenth of margin: 1.3..9.7.
  EXPECT_EQ(lines[3].x1, ValueToPixelX(canvas.frame, 4, 1.3, 9.7));
  EXPECT_EQ(labels.label[1].text, "1.3");
  EXPECT_EQ(labels.label[2].text, "9.7");
}

TEST(GraphHistogram, ExtremeDataStayDrawable) {
  // A spread beyond the doubles' range: no classes, nothing cast from inf.
  const std::vector<double> values{-1e308, 1e308, 0};
  RecordingCanvas canvas;
  GraphLabels labels;
  HistogramGraph(canvas, labels, {values, 0, 1e308, 0, -1e37, 1e37});
  EXPECT_TRUE(canvas.Of(OpKind::Rectangle).empty());
  EXPECT_FALSE(canvas.Lines().empty());
  for (const auto& op : canvas.Lines()) {
    EXPECT_GE(op.x1, PIXEL_MIN);
    EXPECT_LE(op.x1, PIXEL_MAX);
  }
}

TEST(GraphHistogram, ExtremeLimitsStayDrawable) {
  // Limits far beyond the data: the lines land on clamped pixels, no fault.
  RecordingCanvas canvas;
  GraphLabels labels;
  const std::vector<double> values = Sequence(10);
  HistogramGraph(canvas, labels, WithStatistics(values, 5, -1e35, 1e35));
  for (const auto& line : canvas.FullHeightLines()) {
    EXPECT_GE(line.x1, PIXEL_MIN);
    EXPECT_LE(line.x1, PIXEL_MAX);
  }
}

}  // namespace
}  // namespace ketu
