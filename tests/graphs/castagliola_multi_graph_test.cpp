// The Castagliola graph and the multivariate outlier graph on a recording canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphs/graph_routines.h"
#include "graphs/primitives.h"
#include "graphs/recording_canvas.h"
#include "multivariate/multivariate_estimators.h"

namespace ketu {
namespace {

using testing::DrawOp;
using testing::OpKind;
using testing::RecordingCanvas;

const std::vector<double> kOneToTen{3, 1, 4, 10, 5, 9, 2, 6, 8, 7};

struct CastagliolaRun {
  RecordingCanvas canvas;
  GraphLabels labels;
  explicit CastagliolaRun(CastagliolaGraphInput in) { CastagliolaGraph(canvas, labels, in); }
  std::vector<DrawOp> Legend() const {
    std::vector<DrawOp> out;
    for (const DrawOp& l : canvas.Lines())
      if (l.x1 == 10 && l.x2 == 60) out.push_back(l);
    return out;
  }
};

TEST(GraphCastagliola, FourValuesAreUndefined) {
  const std::vector<double> four{1, 2, 3, 4};
  CastagliolaRun run({four, 1, true});
  ASSERT_EQ(run.canvas.ops.size(), 1u);
  EXPECT_EQ(run.canvas.ops[0].text, "Graph undefined");
}

TEST(GraphCastagliola, LegendPointsAndTheFitInUse) {
  CastagliolaRun run({kOneToTen, 1, true});
  EXPECT_EQ(run.labels.label[6].text, "Castagliola`s method");
  // Range 1..10 widened by two tenths of its length on each side.
  const double xmin = 1 - 1.8, xmax = 10 + 1.8;
  EXPECT_EQ(run.labels.label[1].text, FormatAxisValue(xmin).text);
  EXPECT_EQ(run.labels.label[4].text, "1");

  const auto legend = run.Legend();
  ASSERT_EQ(legend.size(), 5u);
  const std::vector<Colour> colours{colour::Red, colour::Green, colour::Olive, colour::Navy, colour::Purple};
  for (int e = 1; e <= 5; ++e) {
    EXPECT_EQ(legend[e - 1].y1, 12 * e + 10);
    EXPECT_EQ(legend[e - 1].pen, (Pen{colours[e - 1], PenStyle::Solid}));
    const DrawOp text = run.canvas.Text("K = " + std::string(1, static_cast<char>('0' + e)));
    EXPECT_EQ(text.x1, 70);
    EXPECT_EQ(text.y1, 12 * e + 6);
  }
  // The other degrees in their colours (a curve close to the red one ends
  // up painted over); degree 1's blue is taken by red.
  for (Colour c : {colour::Green, colour::Olive, colour::Navy, colour::Purple})
    EXPECT_GE(run.canvas.CountPixelOps(c), 522) << c;
  EXPECT_EQ(run.canvas.CountPixelOps(colour::Blue), 0);

  // The red curve follows the worked example's fit c = -2.50797, 0.50159
  // (five digits: one pixel of slack).
  for (int px = 1; px <= 522; px += 13) {
    const double x = PixelToValueX(run.canvas.frame, px, xmin, xmax);
    const double p = 1 / (1 + std::exp(-(-2.50797 + 0.50159 * x)));
    const int row = ValueToPixelY(run.canvas.frame, p, 0, 1);
    bool red = false;
    for (int r = row - 1; r <= row + 1; ++r) {
      const auto it = run.canvas.pixels.find({px, r});
      red = red || (it != run.canvas.pixels.end() && it->second == colour::Red);
    }
    EXPECT_TRUE(red) << "column " << px;
  }

  // Points (j, j/10) for the nine values below the largest, yellow on black.
  const auto points = run.canvas.Of(OpKind::Ellipse);
  ASSERT_EQ(points.size(), 9u);
  for (int j = 1; j <= 9; ++j) {
    EXPECT_EQ(points[j - 1].x1 + 2, ValueToPixelX(run.canvas.frame, j, xmin, xmax));
    EXPECT_EQ(points[j - 1].y1 + 2, ValueToPixelY(run.canvas.frame, j / 10.0, 0, 1));
    EXPECT_EQ(points[j - 1].brush.colour, colour::Yellow);
    EXPECT_EQ(points[j - 1].pen.colour, colour::Black);
  }
  // The red curve is drawn after the others.
  const auto last = std::find_if(run.canvas.ops.rbegin(), run.canvas.ops.rend(),
                                 [](const DrawOp& op) { return op.kind == OpKind::Pixel; });
  EXPECT_EQ(last->colour, colour::Red);
}

TEST(GraphCastagliola, TiesGiveOnePointPerDistinctValue) {
  // 1, 2, 2, 2, 3, 4, 5: (1, 1/7), (2, 4/7), (3, 5/7), (4, 6/7).
  const std::vector<double> ties{2, 1, 2, 5, 3, 2, 4};
  CastagliolaRun run({ties, 1, false});
  EXPECT_EQ(run.labels.label[6].text, "Castagliolova metoda");
  const auto points = run.canvas.Of(OpKind::Ellipse);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[1].y1 + 2, ValueToPixelY(run.canvas.frame, 4.0 / 7, 0, 1));
}

TEST(GraphCastagliola, DegreesWithTooFewPointsHaveNoCurve) {
  // 1, 1, 1, 1, 2, 3: two points below the largest value fix only degree 1.
  const std::vector<double> values{1, 1, 2, 1, 3, 1};
  CastagliolaRun run({values, 3, true});
  EXPECT_EQ(run.Legend().size(), 5u);
  EXPECT_GE(run.canvas.CountPixelOps(colour::Blue), 522);
  for (Colour c : {colour::Green, colour::Olive, colour::Navy, colour::Purple, colour::Red})
    EXPECT_EQ(run.canvas.CountPixelOps(c), 0) << c;
  EXPECT_EQ(run.canvas.Of(OpKind::Ellipse).size(), 2u);
}

struct DegreeCase {
  double k;
  int red;
};

TEST(GraphCastagliola, DegreeInUseIsRoundedHalvesToEven) {
  for (DegreeCase c : {DegreeCase{3, 3}, DegreeCase{2.5, 2}, DegreeCase{3.5, 4}, DegreeCase{5, 5}}) {
    CastagliolaRun run({kOneToTen, c.k, true});
    const auto legend = run.Legend();
    ASSERT_EQ(legend.size(), 5u);
    for (int e = 1; e <= 5; ++e) EXPECT_EQ(legend[e - 1].pen.colour == colour::Red, e == c.red) << c.k << " " << e;
    if (c.red != 1) {
      EXPECT_GE(run.canvas.CountPixelOps(colour::Blue), 522) << c.k;
    }
  }
}

// Two variables, mean (0, 0), S = diag(4, 1): the process region reaches
// 2 sqrt(K) along the first axis and sqrt(K) along the second.
MultiOutlierGraphInput TwoVariables(const std::vector<double>& xa, const std::vector<double>& xb) {
  MultiOutlierGraphInput in;
  in.k = 2;
  in.a = 1;
  in.b = 2;
  in.n = in.nMin = in.nMax = static_cast<double>(xa.size());
  in.regionAvailable = true;
  in.xa = xa;
  in.xb = xb;
  in.LSLa = -5, in.Ta = 0, in.USLa = 5;
  in.LSLb = -4, in.Tb = 0.5, in.USLb = 4;
  in.inverseCov[1][1] = 0.25;
  in.inverseCov[2][2] = 1;
  const double root = std::sqrt(RegionQuantile(2));
  in.LPRa = -2 * root, in.UPRa = 2 * root;
  in.LPRb = -root, in.UPRb = root;
  in.english = true;
  return in;
}

const std::vector<double> kXa{-1, 1, 0, 2, -2, 0.5};
const std::vector<double> kXb{1, -1, 0, 0.5, -0.5, 0};

struct MultiRun {
  RecordingCanvas canvas;
  GraphLabels labels;
  explicit MultiRun(const MultiOutlierGraphInput& in) { MultiOutlierGraph(canvas, labels, in); }
};

TEST(GraphMultiOutliers, RectanglesLinesEllipseAndPoints) {
  const MultiOutlierGraphInput in = TwoVariables(kXa, kXb);
  MultiRun run(in);
  const GraphFrame& f = run.canvas.frame;

  EXPECT_EQ(run.labels.label[6].text, "Multivariate PCI:  Outliers");
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(run.labels.label[i].text, "");
  EXPECT_EQ(run.labels.label[4].text, "x[2]");
  EXPECT_EQ(run.labels.label[4].top, 179);
  EXPECT_EQ(run.labels.label[4].left, 550);
  EXPECT_EQ(run.labels.label[5].text, "x[1]    --->");
  EXPECT_EQ(run.labels.label[5].top, 337);
  EXPECT_EQ(run.labels.label[5].left, 245);

  // The process rectangle is wider than the tolerances along x: the ranges
  // take it in. Vertically the tolerances are the wider.
  const double xw = 2 * in.UPRa, xlo = in.LPRa - xw / 10, xhi = in.UPRa + xw / 10;
  const double ylo = -4 - 0.8, yhi = 4 + 0.8;
  auto X = [&](double v) { return ValueToPixelX(f, v, xlo, xhi); };
  auto Y = [&](double v) { return ValueToPixelY(f, v, ylo, yhi); };

  const auto rects = run.canvas.Of(OpKind::Rectangle);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].pen, (Pen{colour::Green, PenStyle::Solid}));
  EXPECT_EQ(rects[0].brush, (Brush{colour::White, BrushStyle::Solid}));
  EXPECT_EQ(rects[0].x1, X(-5));
  EXPECT_EQ(rects[0].y1, Y(4));
  EXPECT_EQ(rects[0].x2, X(5));
  EXPECT_EQ(rects[0].y2, Y(-4));
  EXPECT_EQ(rects[1].pen, (Pen{colour::Red, PenStyle::Solid}));
  EXPECT_EQ(rects[1].brush.style, BrushStyle::Clear);
  EXPECT_EQ(rects[1].x1, X(in.LPRa));
  EXPECT_EQ(rects[1].x2, X(in.UPRa));
  // Captions: the tolerance rectangle's upper-left and lower-right corners.
  EXPECT_EQ(run.canvas.Text("(-5, 4)").x1, X(-5));
  EXPECT_EQ(run.canvas.Text("(-5, 4)").y1, Y(4) - 16);
  EXPECT_EQ(run.canvas.Text("(5, -4)").y1, Y(-4) + 2);

  const auto lines = run.canvas.Lines();
  const auto target = std::count_if(lines.begin(), lines.end(), [&](const DrawOp& l) {
    return l.pen == Pen{colour::Green, PenStyle::Dotted} &&
           ((l.x1 == X(0) && l.y1 == f.top && l.y2 == f.bottom) || (l.y1 == Y(0.5) && l.x1 == f.left));
  });
  EXPECT_EQ(target, 2);
  const auto meanLines = std::count_if(lines.begin(), lines.end(), [&](const DrawOp& l) {
    return l.pen == Pen{colour::Red, PenStyle::Dotted} &&
           ((l.x1 == X(0) && l.y1 == f.top && l.y2 == f.bottom) || (l.y1 == Y(0) && l.x1 == f.left));
  });
  EXPECT_EQ(meanLines, 2);

  // The ellipse: 360 red segments, closed, touching the process rectangle.
  std::vector<DrawOp> ellipse;
  for (const DrawOp& l : lines)
    if (l.pen == Pen{colour::Red, PenStyle::Solid}) ellipse.push_back(l);
  ASSERT_EQ(ellipse.size(), 360u);
  EXPECT_EQ(ellipse.front().x1, ellipse.back().x2);
  EXPECT_EQ(ellipse.front().y1, ellipse.back().y2);
  int left = 99999, right = 0, top = 99999, bottom = 0;
  for (const DrawOp& l : ellipse) {
    left = std::min(left, l.x2);
    right = std::max(right, l.x2);
    top = std::min(top, l.y2);
    bottom = std::max(bottom, l.y2);
  }
  EXPECT_NEAR(left, X(in.LPRa), 1);
  EXPECT_NEAR(right, X(in.UPRa), 1);
  EXPECT_NEAR(top, Y(in.UPRb), 1);
  EXPECT_NEAR(bottom, Y(in.LPRb), 1);

  const auto points = run.canvas.Of(OpKind::Ellipse);
  ASSERT_EQ(points.size(), kXa.size());
  for (std::size_t t = 0; t < points.size(); ++t) {
    EXPECT_EQ(points[t].x1 + 2, X(kXa[t]));
    EXPECT_EQ(points[t].y1 + 2, Y(kXb[t]));
    EXPECT_EQ(points[t].pen.colour, colour::Black);
    EXPECT_EQ(points[t].brush, (Brush{colour::Red, BrushStyle::Solid}));
  }
}

TEST(GraphMultiOutliers, WithoutProcessRegionOnlyTolerancesTargetsAndPoints) {
  MultiOutlierGraphInput in = TwoVariables(kXa, kXb);
  in.regionAvailable = false;
  MultiRun run(in);
  EXPECT_EQ(run.canvas.Of(OpKind::Rectangle).size(), 1u);
  const auto lines = run.canvas.Lines();
  ASSERT_EQ(lines.size(), 2u);
  for (const DrawOp& l : lines) EXPECT_EQ(l.pen, (Pen{colour::Green, PenStyle::Dotted}));
  EXPECT_EQ(run.canvas.Of(OpKind::Ellipse).size(), kXa.size());
  // The ranges come from the tolerances alone: -5..5 with a tenth of margin.
  EXPECT_EQ(run.canvas.Of(OpKind::Rectangle)[0].x1, ValueToPixelX(run.canvas.frame, -5, -6, 6));
}

TEST(GraphMultiOutliers, MissingLimitTakesNoPlaceOnTheAxis) {
  // USL_a missing: the right end of x comes from the process rectangle; with
  // no rectangle either, from the largest observation.
  MultiOutlierGraphInput in = TwoVariables(kXa, kXb);
  in.USLa = 1e37;
  MultiRun run(in);
  const double xw = in.UPRa - in.LPRa;
  EXPECT_EQ(run.canvas.Of(OpKind::Ellipse)[3].x1 + 2,
            ValueToPixelX(run.canvas.frame, kXa[3], in.LPRa - xw / 10, in.UPRa + xw / 10));
  // The tolerance rectangle runs out of the image on the open side.
  EXPECT_EQ(run.canvas.Of(OpKind::Rectangle)[0].x2, PIXEL_MAX);

  in.regionAvailable = false;
  MultiRun bare(in);
  // x from LSL_a = -5 to the largest observation 2: 7 wide.
  EXPECT_EQ(bare.canvas.Of(OpKind::Ellipse)[3].x1 + 2, ValueToPixelX(bare.canvas.frame, 2, -5.7, 2.7));
}

TEST(GraphMultiOutliers, UndefinedCases) {
  struct Case {
    const char* name;
    void (*change)(MultiOutlierGraphInput&);
  };
  for (Case c : {Case{"one_variable", [](MultiOutlierGraphInput& in) { in.k = 1; }},
                 Case{"one_observation", [](MultiOutlierGraphInput& in) { in.n = 1; }},
                 Case{"counts_differ", [](MultiOutlierGraphInput& in) { in.nMin = in.nMax - 1; }}}) {
    MultiOutlierGraphInput in = TwoVariables(kXa, kXb);
    in.english = false;
    c.change(in);
    MultiRun run(in);
    ASSERT_EQ(run.canvas.ops.size(), 1u) << c.name;
    EXPECT_EQ(run.canvas.ops[0].text, "Graph undefined") << c.name;
    EXPECT_EQ(run.labels.label[6].text, "Multivariate PCI:  Odlehlé hodnoty") << c.name;
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(run.labels.label[i].text, "") << c.name;
  }
}

TEST(GraphMultiOutliers, MeanOutsideTheFrameStillDraws) {
  // The mean far outside the ranges: its pixel is clamped, the circle of
  // directions shrinks to radius 1 and the curve is still drawn.
  MultiOutlierGraphInput in = TwoVariables(kXa, kXb);
  in.mean[1] = -1e30;
  in.mean[2] = 1e30;
  MultiRun run(in);
  std::size_t red = 0;
  for (const DrawOp& l : run.canvas.Lines())
    if (l.pen == Pen{colour::Red, PenStyle::Solid}) ++red;
  EXPECT_EQ(red, 360u);
}

}  // namespace
}  // namespace ketu
