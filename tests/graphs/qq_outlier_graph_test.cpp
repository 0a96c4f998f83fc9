// The Q-Q plot and the outlier graph on a recording canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "graphs/graph_routines.h"
#include "graphs/primitives.h"
#include "graphs/recording_canvas.h"
#include "univariate/normality.h"

namespace ketu {
namespace {

using testing::DrawOp;
using testing::OpKind;
using testing::RecordingCanvas;

double Mean(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / v.size(); }

double StdDev(const std::vector<double>& v) {
  const double m = Mean(v);
  double ss = 0;
  for (double x : v) ss += (x - m) * (x - m);
  return std::sqrt(ss / (v.size() - 1));
}

// Points are drawn as ellipses 4 pixels across, so a point's centre is its box's corner plus 2.
int CentreX(const DrawOp& e) { return e.x1 + 2; }
int CentreY(const DrawOp& e) { return e.y1 + 2; }

// Keeps only the lines drawn with exactly this pen, which separates the limit lines from other
// lines of the same extent.
std::vector<DrawOp> LinesIn(const std::vector<DrawOp>& lines, Pen pen) {
  std::vector<DrawOp> out;
  for (const DrawOp& l : lines)
    if (l.pen == pen) out.push_back(l);
  return out;
}

TEST(GraphQQPlot, OneValueIsUndefined) {
  RecordingCanvas canvas;
  GraphLabels labels;
  labels.label[1].text = "old";
  std::vector<double> one{3};
  // The fields are the values, mean, s, lower and upper limit, and the caption language. One value
  // cannot make a graph, so the canvas holds the notice alone and the axis labels are cleared.
  QQPlotGraph(canvas, labels, {one, 3, NO_VALUE, 0, 10, true});
  ASSERT_EQ(canvas.ops.size(), 1u);
  EXPECT_EQ(canvas.ops[0].text, "Graph undefined");
  EXPECT_EQ(canvas.ops[0].x1, 10);
  EXPECT_EQ(canvas.ops[0].y1, 10);
  EXPECT_EQ(labels.label[1].text, "");
}

TEST(GraphQQPlot, PointsLineAndLimits) {
  const std::vector<double> values{3, 1, 4, 1.5, 9, 2.6};
  const double mean = Mean(values), s = StdDev(values);
  RecordingCanvas canvas;
  GraphLabels labels;
  QQPlotGraph(canvas, labels, {values, mean, s, 0, 10, true});

  EXPECT_EQ(labels.label[6].text, "Univariate PCI, normality: Q-Q graph");
  EXPECT_EQ(labels.label[5].text, "Up(i)    --->");
  // The positions are symmetric: umin = U(1) - 2 U(6) / 10 = -1.2 U(6).
  const double umax = 1.2 * QQPlottingPosition(6, 6), umin = -umax;
  EXPECT_EQ(labels.label[1].text, FormatAxisValue(umin).text);
  EXPECT_EQ(labels.label[2].text, FormatAxisValue(umax).text);
  // Vertically: the data 1..9, the line at the ends and the limits 0, 10.
  double ymin = std::min({1.0, mean + s * umin, 0.0}), ymax = std::max({9.0, mean + s * umax, 10.0});
  // A tenth of the span is then added at each end, the same margin WidenRange adds with one tenth.
  const double d = ymax - ymin;
  ymin -= d / 10;
  ymax += d / 10;
  EXPECT_EQ(labels.label[3].text, FormatAxisValue(ymin).text);
  EXPECT_EQ(labels.label[4].text, FormatAxisValue(ymax).text);

  std::vector<double> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  // There is one ellipse per value, in ascending order: the i-th sits at the i-th plotting
  // position and at the i-th smallest value.
  const auto points = canvas.Of(OpKind::Ellipse);
  ASSERT_EQ(points.size(), 6u);
  for (int i = 1; i <= 6; ++i) {
    const DrawOp& p = points[i - 1];
    EXPECT_EQ(CentreX(p), ValueToPixelX(canvas.frame, QQPlottingPosition(i, 6), umin, umax)) << i;
    EXPECT_EQ(CentreY(p), ValueToPixelY(canvas.frame, sorted[i - 1], ymin, ymax)) << i;
    EXPECT_EQ(p.x2 - p.x1, 4);
    EXPECT_EQ(p.pen, (Pen{colour::Red, PenStyle::Solid}));
    EXPECT_EQ(p.brush.colour, colour::Black);
  }

  // The reference line x + s u in red through the whole width.
  for (int px : {1, 100, 261, 522}) {
    // The line is checked at four columns through the inverse mapping: the pixel at mean + s · u
    // must be red.
    const double u = PixelToValueX(canvas.frame, px, umin, umax);
    EXPECT_EQ(canvas.pixels.at({px, ValueToPixelY(canvas.frame, mean + s * u, ymin, ymax)}), colour::Red) << px;
  }

  const auto limits = LinesIn(canvas.FullWidthLines(), {colour::Blue, PenStyle::Dotted});
  // Lower limit first, then upper, each a dotted blue line across the full width.
  ASSERT_EQ(limits.size(), 2u);
  EXPECT_EQ(limits[0].y1, ValueToPixelY(canvas.frame, 0, ymin, ymax));
  EXPECT_EQ(limits[1].y1, ValueToPixelY(canvas.frame, 10, ymin, ymax));
}

TEST(GraphQQPlot, EqualValuesLieOnTheHorizontalLine) {
  const std::vector<double> values{5, 5, 5, 5};
  RecordingCanvas canvas;
  GraphLabels labels;
  // With s = 0 the reference line is flat at the mean, and false gives the Czech title.
  QQPlotGraph(canvas, labels, {values, 5, 0, 2, 8, false});
  EXPECT_EQ(labels.label[6].text, "Univariate PCI, normalita souboru:  Q-Q graf");
  // Range 2..8 with a tenth of margin.
  const int row = ValueToPixelY(canvas.frame, 5, 1.4, 8.6);
  EXPECT_EQ(canvas.CountPixels(colour::Red), 522);
  for (int px = 1; px <= 522; ++px) EXPECT_EQ(canvas.pixels.at({px, row}), colour::Red);
  for (const DrawOp& p : canvas.Of(OpKind::Ellipse)) EXPECT_EQ(CentreY(p), row);
}

TEST(GraphQQPlot, MissingLimitTakesNoPlaceOnTheAxis) {
  const std::vector<double> values{3, 1, 4, 1.5, 9, 2.6};
  const double mean = Mean(values), s = StdDev(values);
  RecordingCanvas canvas;
  GraphLabels labels;
  // A lower limit of -1e37 is treated as missing: no line is drawn for it and it is left out of
  // the range.
  QQPlotGraph(canvas, labels, {values, mean, s, -1e37, 10, true});
  EXPECT_EQ(LinesIn(canvas.FullWidthLines(), {colour::Blue, PenStyle::Dotted}).size(), 1u);
  // The lower end comes from the data and the line, not from -1e37.
  const double umin = -1.2 * QQPlottingPosition(6, 6);
  const double low = std::min(1.0, mean + s * umin);
  // Since umax = -umin, mean - s · umin is the line's upper end; only the lower label is checked.
  const double high = std::max({9.0, mean - s * umin, 10.0});
  EXPECT_EQ(labels.label[3].text, FormatAxisValue(low - (high - low) / 10).text);
  // Each pair of all-equal values with both limits missing: widened, not empty.
  std::vector<double> same{5, 5};
  RecordingCanvas flat;
  // With s = 0 and no limits the range would be 5..5; it comes out 3.8..6.2, the same as
  // WidenRange gives for an empty range at 5.
  QQPlotGraph(flat, labels, {same, 5, 0, -1e37, 1e37, true});
  EXPECT_EQ(labels.label[3].text, "3.8");
  EXPECT_EQ(labels.label[4].text, "6.2");
}

// The ten values 1..9, 30 with alfa = 0.05 give t = 2.18 for n = 10.
OutlierGraphInput OutlierExample(const std::vector<double>& values) {
  // The fields are mean, s, the critical value t, xMin and xMax (here the smallest and largest
  // value), the values, and the caption language.
  return {Mean(values), StdDev(values), 2.18, 1, 30, values, true};
}

TEST(GraphOutliers, UndefinedWithoutSpreadOrCriticalValue) {
  const std::vector<double> values{1, 2, 3, 4, 5, 6, 7, 8, 9, 30};
  // Unary + turns each capture-less lambda into a plain function pointer, so all five share one
  // type and fit one initializer list; each one removes an input the graph needs.
  for (auto change : {+[](OutlierGraphInput& in) { in.s = 0; }, +[](OutlierGraphInput& in) { in.s = NO_VALUE; },
                      +[](OutlierGraphInput& in) { in.t = NO_VALUE; }, +[](OutlierGraphInput& in) { in.xMin = NO_VALUE; },
                      +[](OutlierGraphInput& in) { in.xMax = NO_VALUE; }}) {
    OutlierGraphInput in = OutlierExample(values);
    change(in);
    RecordingCanvas canvas;
    GraphLabels labels;
    Random rng(1);
    OutlierGraph(canvas, labels, in, rng);
    ASSERT_EQ(canvas.ops.size(), 1u);
    EXPECT_EQ(canvas.ops[0].text, "Graph undefined");
  }
}

TEST(GraphOutliers, CriticalLimitsCaptionsAndScatteredValues) {
  const std::vector<double> values{1, 2, 3, 4, 5, 6, 7, 8, 9, 30};
  const OutlierGraphInput in = OutlierExample(values);
  RecordingCanvas canvas;
  GraphLabels labels;
  Random rng(7);
  OutlierGraph(canvas, labels, in, rng);

  EXPECT_EQ(labels.label[6].text, "Univariate PCI:  Outliers");
  EXPECT_EQ(labels.label[3].text, "");
  EXPECT_EQ(labels.label[4].text, "");
  // lo = 7.5 - 8.31665 * 2.18 = -10.63, hi = 25.63; the range runs from lo
  // to the largest value 30, with a tenth of margin.
  const double lo = in.mean - in.s * in.t, hi = in.mean + in.s * in.t;
  EXPECT_NEAR(lo, -10.6303, 1e-4);
  const double d = 30 - lo, xmin = lo - d / 10, xmax = 30 + d / 10;
  EXPECT_EQ(labels.label[1].text, FormatAxisValue(xmin).text);
  EXPECT_EQ(labels.label[2].text, FormatAxisValue(xmax).text);

  // The limit lines are the full-height red ones, lower first, at the pixels of mean - s · t and
  // mean + s · t.
  const int plo = ValueToPixelX(canvas.frame, lo, xmin, xmax), phi = ValueToPixelX(canvas.frame, hi, xmin, xmax);
  const auto limits = LinesIn(canvas.FullHeightLines(), {colour::Red, PenStyle::Solid});
  ASSERT_EQ(limits.size(), 2u);
  EXPECT_EQ(limits[0].x1, plo);
  EXPECT_EQ(limits[1].x1, phi);
  const DrawOp low = canvas.Text(FormatAxisValue(lo).text);
  // The lower caption starts 3 pixels right of its line, and the upper one ends 3 pixels left of
  // its line at 3 pixels per unit of width; both sit at row 281.
  EXPECT_EQ(low.x1, plo + 3);
  EXPECT_EQ(low.y1, 281);
  const AxisText upper = FormatAxisValue(hi);
  const DrawOp high = canvas.Text(upper.text);
  EXPECT_EQ(high.x1, phi - 3 * upper.units - 3);
  EXPECT_EQ(high.y1, 281);

  // Each value once, in ascending order, at a random height in [-1, 1):
  // rows 299 - round(74.5) = 225 up to 299 - round(223.5) = 75.
  const auto points = canvas.Of(OpKind::Ellipse);
  ASSERT_EQ(points.size(), values.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    // values is already ascending, so the i-th ellipse must sit at values[i].
    EXPECT_EQ(CentreX(points[i]), ValueToPixelX(canvas.frame, values[i], xmin, xmax));
    EXPECT_GE(CentreY(points[i]), 75);
    EXPECT_LE(CentreY(points[i]), 225);
    EXPECT_EQ(points[i].brush.colour, colour::Black);
  }
}

// Returns the rows of the points for a given seed, so the tests can tell whether the scatter
// follows the generator.
std::vector<int> Heights(std::uint64_t seed) {
  const std::vector<double> values{1, 2, 3, 4, 5, 6, 7, 8, 9, 30};
  RecordingCanvas canvas;
  GraphLabels labels;
  Random rng(seed);
  OutlierGraph(canvas, labels, OutlierExample(values), rng);
  std::vector<int> rows;
  for (const DrawOp& p : canvas.Of(OpKind::Ellipse)) rows.push_back(CentreY(p));
  return rows;
}

TEST(GraphOutliers, ScatterComesFromTheProgramsGenerator) {
  EXPECT_EQ(Heights(11), Heights(11));
  // Equal seeds must give equal heights and different seeds different ones, so the heights come
  // from rng alone.
  EXPECT_NE(Heights(11), Heights(12));
  // Every drawing draws anew: one number per value.
  Random rng(5);
  const std::vector<double> values{1, 2, 3, 4, 5, 6, 7, 8, 9, 30};
  RecordingCanvas canvas;
  GraphLabels labels;
  OutlierGraph(canvas, labels, OutlierExample(values), rng);
  // A reference advanced by ten Uniform01 draws must reach the same state, so the graph takes one
  // draw per value and no more.
  Random reference(5);
  for (int i = 0; i < 10; ++i) reference.Uniform01();
  EXPECT_EQ(rng.Next(), reference.Next());
}

TEST(GraphOutliers, TypedStatisticsHaveNoPoints) {
  const std::vector<double> values{1, 2, 3, 4, 5, 6, 7, 8, 9, 30};
  OutlierGraphInput in = OutlierExample(values);
  // With no values there are no points, but the two limit lines still come from mean, s and t;
  // false gives the Czech title.
  in.values = {};
  in.english = false;
  RecordingCanvas canvas;
  GraphLabels labels;
  Random rng(1);
  OutlierGraph(canvas, labels, in, rng);
  EXPECT_EQ(labels.label[6].text, "Univariate PCI:  Odlehlé hodnoty");
  EXPECT_TRUE(canvas.Of(OpKind::Ellipse).empty());
  EXPECT_EQ(LinesIn(canvas.FullHeightLines(), {colour::Red, PenStyle::Solid}).size(), 2u);
}

}  // namespace
}  // namespace ketu
