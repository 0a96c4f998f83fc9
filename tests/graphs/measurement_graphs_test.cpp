// The gauge studies' graphs on the recording canvas: the lines each graph
// must show and where they lie, and the control limits of the range and
// mean charts against AIAG's published constants (SPC manual, 2nd ed.,
// Appendix E: D4, A2 to three decimals, computed there from rounded d2 and
// d3, so the third decimal may be one off: a tolerance of 1e-3).
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "graphs/measurement_graphs.h"
#include "graphs/recording_canvas.h"

namespace ketu {
namespace {

using testing::DrawOp;
using testing::OpKind;
using testing::RecordingCanvas;

// p parts "P1".., operators "A", "B", ..., r readings per cell from a fixed pattern.
msa::GaugeTable Table(int p, int o, int r) {
  msa::GaugeTable t;
  for (int i = 0; i < p; ++i) t.parts.push_back("P" + std::to_string(i + 1));
  for (int j = 0; j < o; ++j) t.operators.push_back(std::string(1, static_cast<char>('A' + j)));
  for (int i = 0; i < p; ++i)
    for (int j = 0; j < o; ++j) {
      std::vector<double> cell;
      for (int k = 0; k < r; ++k) cell.push_back(10 + 0.3 * i + 0.05 * j + 0.01 * ((i * 7 + j * 3 + k * 5) % 11));
      t.cells.push_back(cell);
    }
  return t;
}

msa::GaugeRRStudy Study(const msa::GaugeTable& t, msa::GaugeLimits limits = {}) {
  return std::get<msa::GaugeRRStudy>(msa::ComputeGaugeRR(t, limits, {}));
}

std::vector<DrawOp> HorizontalLinesIn(const RecordingCanvas& c, Colour colour) {
  std::vector<DrawOp> out;
  for (const DrawOp& op : c.Lines())
    if (op.y1 == op.y2 && op.x2 - op.x1 > 100 && op.pen.colour == colour) out.push_back(op);
  return out;
}

struct ChartConstants {
  int r;
  double D4, A2;
};

TEST(GaugeCharts, LimitsFollowAiagConstants) {
  for (const ChartConstants& c : {ChartConstants{2, 3.267, 1.880}, ChartConstants{3, 2.574, 1.023},
                                  ChartConstants{5, 2.114, 0.577}}) {
    const msa::GaugeRRStudy s = Study(Table(5, 3, c.r));
    const GaugeChart ranges = GaugeRangeChart(s);
    ASSERT_EQ(ranges.points.size(), 15u);
    // Operator-major: operator B's first point is part 1's range by B.
    EXPECT_EQ(ranges.points[5], s.cellRanges[0 * 3 + 1]);
    double sum = 0;
    for (double v : s.cellRanges) sum += v;
    const double rbar = sum / 15;
    EXPECT_NEAR(ranges.center, rbar, 1e-15);
    EXPECT_NEAR(*ranges.ucl / rbar, c.D4, 1e-3) << "r = " << c.r;
    EXPECT_EQ(*ranges.lcl, 0.0) << "D3 is 0 below r = 7";
    const GaugeChart means = GaugeMeanChart(s);
    EXPECT_EQ(means.points[5], s.cellMeans[1]);
    EXPECT_EQ(means.center, s.mean);
    EXPECT_NEAR((*means.ucl - s.mean) / rbar, c.A2, 1e-3) << "r = " << c.r;
    EXPECT_NEAR(s.mean - *means.lcl, *means.ucl - s.mean, 1e-12);
  }
}

// The reference in green between the two lines at -+ K/2 % of the
// tolerance (here 20 % of 0.4: -+ 0.04), higher values higher on the canvas.
TEST(Type1RunChartGraph, ReferenceBetweenTheToleranceShareLines) {
  const std::vector<double> values = {10.01, 9.99, 10.02, 10.0, 9.98, 10.01};
  const msa::Type1Study s = msa::ComputeType1Study(values, 10.0, {9.8, 10.2}, {});
  RecordingCanvas canvas(600, 300);
  Type1RunChart(canvas, {0, 0, 600, 300}, values, s, "Run chart");
  const auto reference = HorizontalLinesIn(canvas, report_colour::Center);
  const auto share = HorizontalLinesIn(canvas, report_colour::Limits);
  ASSERT_EQ(reference.size(), 1u);
  ASSERT_EQ(share.size(), 2u);
  EXPECT_LT(std::min(share[0].y1, share[1].y1), reference[0].y1);
  EXPECT_GT(std::max(share[0].y1, share[1].y1), reference[0].y1);
  EXPECT_TRUE(canvas.HasText("Ref=10"));
  EXPECT_TRUE(canvas.HasText("Ref+10 %T=10.04"));
  EXPECT_TRUE(canvas.HasText("Ref−10 %T=9.96"));
  // One segment between each pair of consecutive values.
  int joins = 0;
  for (const DrawOp& op : canvas.Lines()) joins += op.pen.colour == report_colour::Points;
  EXPECT_EQ(joins, 5);

  RecordingCanvas oneSided(600, 300);
  const msa::Type1Study noTolerance = msa::ComputeType1Study(values, 10.0, {std::nullopt, 10.2}, {});
  Type1RunChart(oneSided, {0, 0, 600, 300}, values, noTolerance, "Run chart");
  EXPECT_EQ(HorizontalLinesIn(oneSided, report_colour::Center).size(), 1u);
  EXPECT_TRUE(HorizontalLinesIn(oneSided, report_colour::Limits).empty());
}

TEST(GaugeGraphs, InteractionDrawsALineAndALegendPerOperator) {
  const msa::GaugeRRStudy s = Study(Table(6, 3, 2));
  RecordingCanvas canvas(600, 300);
  InteractionGraph(canvas, {0, 0, 600, 300}, s, "Interaction");
  for (std::size_t j = 0; j < 3; ++j) {
    int segments = 0;
    for (const DrawOp& op : canvas.Lines()) segments += op.pen.colour == OperatorColour(j) && op.x1 != op.x2;
    EXPECT_EQ(segments, 5 + 1) << "5 joins of 6 parts and the legend's line, operator " << j;
    EXPECT_EQ(canvas.Text(s.operatorMeans[j].label).colour, OperatorColour(j));
  }
  EXPECT_TRUE(canvas.HasText("P1"));
  EXPECT_TRUE(canvas.HasText("P6"));
}

TEST(GaugeGraphs, ComponentBarsWithAndWithoutTolerance) {
  const ComponentCaptions captions{"Components", "GRR", "Repeat", "Reprod", "Part", "% contribution", "% study var",
                                   "% tolerance"};
  const auto bars = [](const RecordingCanvas& c) {
    int count = 0;
    // Solid and coloured (not the white panel), wider than a legend's box.
    for (const DrawOp& op : c.Of(OpKind::Rectangle))
      count += op.brush.style == BrushStyle::Solid && op.brush.colour != colour::White && op.x2 - op.x1 > 12;
    return count;
  };
  RecordingCanvas plain(600, 300), withTolerance(600, 300);
  ComponentsChart(plain, {0, 0, 600, 300}, Study(Table(6, 3, 2)), captions);
  ComponentsChart(withTolerance, {0, 0, 600, 300}, Study(Table(6, 3, 2), {9.0, 13.0}), captions);
  EXPECT_EQ(bars(plain), 4 * 2);
  EXPECT_EQ(bars(withTolerance), 4 * 3);
  EXPECT_FALSE(plain.HasText("% tolerance"));
  EXPECT_TRUE(withTolerance.HasText("% tolerance"));
}

// An area too small to plot in shows its panel and title only; no graph
// writes outside its area.
TEST(GaugeGraphs, StayInsideTheirArea) {
  const msa::GaugeTable table = Table(10, 3, 3);
  const msa::GaugeRRStudy s = Study(table, {9.0, 13.0});
  const GraphArea small{10, 10, 40, 30}, normal{50, 40, 450, 260};
  for (const GraphArea* each : {&small, &normal}) {
    const GraphArea& area = *each;
    RecordingCanvas canvas(500, 300);
    GaugeChartByOperator(canvas, area, GaugeRangeChart(s), s, "R", "R̄");
    GaugeChartByOperator(canvas, area, GaugeMeanChart(s), s, "X̄", "X̿");
    ReadingsByPartGraph(canvas, area, table, s, "By part");
    ReadingsByOperatorGraph(canvas, area, table, s, "By operator");
    InteractionGraph(canvas, area, s, "Interaction");
    for (const DrawOp& op : canvas.ops) {
      if (op.kind == OpKind::Text) continue;
      EXPECT_GE(std::min(op.x1, op.x2), area.left);
      EXPECT_LE(std::max(op.x1, op.x2), area.right);
      EXPECT_GE(std::min(op.y1, op.y2), area.top);
      EXPECT_LE(std::max(op.y1, op.y2), area.bottom);
    }
    if (each == &small) {
      EXPECT_EQ(canvas.Of(OpKind::Ellipse).size(), 0u);
    }
  }
}

}  // namespace
}  // namespace ketu
