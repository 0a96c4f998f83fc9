// The value-to-pixel mapping and the primitives built on it. Expected
// pixels are worked out by hand on the standard frame (1, 522, 1, 299):
// 521 pixels across, 298 down.
#include "graphs/primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graphs/recording_canvas.h"
#include "test_support.h"

namespace ketu {
namespace {

using testing::OpKind;
using testing::RecordingCanvas;

constexpr GraphFrame kFrame{1, 522, 1, 299};
constexpr double kInf = std::numeric_limits<double>::infinity();
// The NaN cases below expect the range's start: column 1 on X and row 298 on Y, rather than a
// pixel computed from NaN.
const double kNaN = std::nan("");

// One mapping case: v is placed within [min, max] and must land on pixel expected; name is printed
// on failure to tell the cases apart.
struct PixelCase {
  const char* name;
  double v, min, max;
  int expected;
};

class GraphValueToPixelX : public ::testing::TestWithParam<PixelCase> {};

// Columns are 1 + round((v - min) / (max - min) · 521), with ties going to even and no clamping to
// the frame, so -1 gives column 0. Only offsets as far off as 1e37 or infinity stop at PIXEL_MIN
// or PIXEL_MAX. An infinite max makes the scale 0, so 0.5 in (-1e37, inf) gives column 1. A NaN
// value or an empty range also gives column 1.
TEST_P(GraphValueToPixelX, Maps) {
  const PixelCase& c = GetParam();
  EXPECT_EQ(ValueToPixelX(kFrame, c.v, c.min, c.max), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GraphValueToPixelX,
    ::testing::Values(
        PixelCase{"min_is_left", 0, 0, 521, 1}, PixelCase{"max_is_right", 521, 0, 521, 522},
        // The offset is rounded before the frame's left edge is added:
        // 1 + round(0.5) = 1, whereas round(1 + 0.5) would give 2.
        PixelCase{"half_rounds_to_even_down", 0.5, 0, 521, 1}, PixelCase{"half_rounds_to_even_up", 1.5, 0, 521, 3},
        PixelCase{"two_and_a_half", 2.5, 0, 521, 3}, PixelCase{"not_clamped_to_frame", -1, 0, 521, 0},
        PixelCase{"beyond_pixels_left", -1e37, 0, 1, PIXEL_MIN}, PixelCase{"beyond_pixels_right", 1e37, 0, 1, PIXEL_MAX},
        PixelCase{"infinite_value", kInf, 0, 1, PIXEL_MAX}, PixelCase{"infinite_range_end", 0.5, -1e37, kInf, 1},
        PixelCase{"nan_value_at_range_start", kNaN, 0, 1, 1}, PixelCase{"empty_range_at_start", 3, 3, 3, 1}),
    test::CaseName());

class GraphValueToPixelY : public ::testing::TestWithParam<PixelCase> {};

// Rows are 299 - round((v - min) / (max - min) · 298) with ties to even, and a value within [min,
// max] is then held to rows 2..298: 0 would give 299 and becomes 298, 298 gives 1 and becomes 2,
// 2.5 gives 299 - 2 = 297. A value the smallest step outside the range still reaches edge row 299
// or 1, and NaN or an empty range gives 298.
TEST_P(GraphValueToPixelY, Maps) {
  const PixelCase& c = GetParam();
  EXPECT_EQ(ValueToPixelY(kFrame, c.v, c.min, c.max), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GraphValueToPixelY,
    ::testing::Values(
        // Values inside the range stay strictly inside the frame.
        PixelCase{"min_above_bottom", 0, 0, 298, 298}, PixelCase{"max_below_top", 298, 0, 298, 2},
        PixelCase{"below_min_on_bottom", std::nextafter(0.0, -1.0), 0, 298, 299},
        PixelCase{"above_max_on_top", std::nextafter(298.0, 999.0), 0, 298, 1},
        PixelCase{"half_rounds_to_even", 0.5, 0, 298, 298}, PixelCase{"one_and_a_half", 1.5, 0, 298, 297},
        PixelCase{"two_and_a_half", 2.5, 0, 298, 297}, PixelCase{"inside", 100, 0, 298, 199},
        PixelCase{"infinite_below", -kInf, 0, 1, 299}, PixelCase{"infinite_above", kInf, 0, 1, 1},
        PixelCase{"huge_range", 0, -1e37, 1e37, 150}, PixelCase{"nan_value", kNaN, 0, 1, 298},
        PixelCase{"empty_range", 5, 5, 5, 298}),
    test::CaseName());

// These are the inverses of the mappings above, without rounding: X gives a + (px - 1) · (b - a) /
// 521, so column 11 gives 10. A pixel outside the frame returns the nearer end instead of
// extrapolating.
TEST(GraphPixelToValue, InterpolatesAndClampsToTheRange) {
  EXPECT_EQ(PixelToValueX(kFrame, 1, 0, 521), 0);
  EXPECT_EQ(PixelToValueX(kFrame, 522, 0, 521), 521);
  EXPECT_EQ(PixelToValueX(kFrame, 11, 0, 521), 10);
  EXPECT_EQ(PixelToValueX(kFrame, 0, 0, 521), 0);      // left of the frame: a
  EXPECT_EQ(PixelToValueX(kFrame, 600, 0, 521), 521);  // right of it: b
  // Vertically a is the top edge's value.
  EXPECT_EQ(PixelToValueY(kFrame, 1, 10, 308), 10);
  EXPECT_EQ(PixelToValueY(kFrame, 299, 10, 308), 308);
  // Row 101 is 100 rows below the top: 10 + 100 · 298 / 298 = 110.
  EXPECT_EQ(PixelToValueY(kFrame, 101, 10, 308), 110);
  EXPECT_EQ(PixelToValueY(kFrame, 0, 10, 308), 10);
  EXPECT_EQ(PixelToValueY(kFrame, 400, 10, 308), 308);
}

struct AxisCase {
  const char* name;
  double v;
  const char* text;
  int units;
};

// FormatAxisValue returns the label text and its width in units. LabelGraphAxes moves a right-hand
// label left by 3 pixels per unit, so a wrong unit count misplaces labels even when the text is
// right.
class GraphFormatAxisValue : public ::testing::TestWithParam<AxisCase> {};

TEST_P(GraphFormatAxisValue, Formats) {
  const AxisCase& c = GetParam();
  const AxisText t = FormatAxisValue(c.v);
  EXPECT_EQ(t.text, c.text);
  EXPECT_EQ(t.units, c.units);
}

// Units: 2 for a digit, "E" or "+", 1 for "." and "-".
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphFormatAxisValue,
    ::testing::Values(AxisCase{"zero", 0, "0", 2}, AxisCase{"half", 0.5, "0.5", 5}, AxisCase{"quarters", 2.25, "2.25", 7},
                      AxisCase{"cut_not_rounded", 1234.5678, "1234.5", 11},
                      AxisCase{"negative_fraction", -0.123456, "-0.123", 10},
                      AxisCase{"no_decimals_keep_zeros", 40000, "40000", 10},
                      AxisCase{"large_exponent", 150000, "1.5E+05", 13},
                      AxisCase{"small_negative_exponent", -0.000002, "-2.0E-06", 13},
                      AxisCase{"exponent_boundary", 1e-5, "1.0E-05", 12},
                      AxisCase{"seven_characters_cut_to_six", 2e-5, "0.0000", 11},
                      AxisCase{"below_the_exponent_limit", 99998, "99998", 10},
                      AxisCase{"rounds_up_to_exponent", 99999, "1.0E+05", 13},
                      AxisCase{"negative_cut_after_point", -1234.5678, "-1234.", 10},
                      AxisCase{"infinite_limit", 1e37, "1.0E+37", 13},
                      AxisCase{"minus_infinite_limit", -1e37, "-1.0E+37", 14},
                      // log10 9.99999 rounds to 1: four decimals, 10.0000, zeros and point go.
                      AxisCase{"decimals_from_rounded_log", 9.99999, "10", 4},
                      AxisCase{"fraction_cut", 0.99999, "0.9999", 11},
                      // Three-digit exponents keep their digits (not 1.0E+00).
                      AxisCase{"three_digit_exponent", 1e100, "1.0E+100", 15},
                      AxisCase{"three_digit_negative_exponent", -2.5e-300, "-2.5E-300", 15},
                      AxisCase{"infinity", kInf, "INF", 3}, AxisCase{"minus_infinity", -kInf, "-INF", 4},
                      AxisCase{"not_a_number", kNaN, "", 0}),
    test::CaseName());

TEST(GraphLabelGraphAxes, DrawsZeroLinesAndPlacesTheLabels) {
  RecordingCanvas canvas;
  GraphLabels labels;
  // The zero lines keep this pen colour and only take the Dotted style, as the loop over the lines
  // checks.
  canvas.SetPenColour(colour::Green);
  LabelGraphAxes(canvas, labels, true, "Title", "x", -1, 3, -2, 2);

  // The vertical zero line comes first, then the horizontal one, and the checks below index them
  // in that order.
  const auto lines = canvas.Lines();
  ASSERT_EQ(lines.size(), 2u);
  // x0 = 1 + round(521/4) = 131; y0 = 299 - round(298/2) = 150.
  EXPECT_EQ(lines[0].x1, 131);
  EXPECT_EQ(lines[0].x2, 131);
  EXPECT_EQ(lines[0].y1, 1);
  EXPECT_EQ(lines[0].y2, 299);
  EXPECT_EQ(lines[1].y1, 150);
  EXPECT_EQ(lines[1].y2, 150);
  EXPECT_EQ(lines[1].x1, 1);
  EXPECT_EQ(lines[1].x2, 522);
  for (const auto& line : lines) EXPECT_EQ(line.pen, (Pen{colour::Green, PenStyle::Dotted}));

  // Slots 1 to 4 hold the x and y range ends as FormatAxisValue text, slot 5 the x caption with
  // its arrow, slot 6 the title.
  const auto& l = labels.label;
  EXPECT_EQ(l[1].text, "-1");
  EXPECT_EQ(l[2].text, "3");
  EXPECT_EQ(l[3].text, "-2");
  EXPECT_EQ(l[4].text, "2");
  EXPECT_EQ(l[5].text, "x    --->");
  EXPECT_EQ(l[6].text, "Title");
  // The left x label starts at 1 + 20, and both x labels sit at row 337, below the frame's bottom
  // row 299.
  EXPECT_EQ(l[1].left, 21);
  EXPECT_EQ(l[1].top, 337);
  // The right x label starts at right + 20 - 3 · units, so the 2-unit "3" starts at 536.
  EXPECT_EQ(l[2].left, 522 + 20 - 3 * 2);
  EXPECT_EQ(l[2].top, 337);
  // Both y labels start at 546, 24 pixels right of the frame; ymin is placed near the bottom at
  // 321 and ymax near the top at 37.
  EXPECT_EQ(l[3].left, 546);
  EXPECT_EQ(l[3].top, 321);
  EXPECT_EQ(l[4].left, 546);
  EXPECT_EQ(l[4].top, 37);
  EXPECT_EQ(l[5].left, 245);
  EXPECT_EQ(l[5].top, 337);
}

TEST(GraphLabelGraphAxes, ZeroLinesDependOnlyOnTheRanges) {
  RecordingCanvas canvas;
  GraphLabels labels;
  // With the flag false, the y range labels are emptied rather than left as they were, even though
  // ymin and ymax are still passed.
  labels.label[3].text = "old";
  labels.label[4].text = "old";
  LabelGraphAxes(canvas, labels, false, "T", "u", 0, 5, -2, 2);
  EXPECT_EQ(labels.label[3].text, "");
  EXPECT_EQ(labels.label[4].text, "");
  // No vertical zero line (0 is the range's end), the horizontal one stays.
  ASSERT_EQ(canvas.Lines().size(), 1u);
  // The one line left is the full-width horizontal one at y = 0.
  EXPECT_EQ(canvas.FullWidthLines().size(), 1u);
  // The right value's width moves its label: "1.5E+05" is 13 units.
  LabelGraphAxes(canvas, labels, false, "T", "u", 1, 150000, 1, 2);
  EXPECT_EQ(labels.label[2].left, 522 + 20 - 39);
}

// Ranges 0..100 on both axes: x = 1 + round(5.21 v), y = 299 - round(2.98 v).
// x1 = 10 -> 53, y1 = 20 -> 239, y2 = 80 -> 61.
struct RectangleCase {
  const char* name;
  int mode;
  double x1, x2, y2;
  std::vector<std::tuple<std::string, int, int>> captions;
};

class GraphDrawLabelledRectangle : public ::testing::TestWithParam<RectangleCase> {};

// The mode picks which corner captions are drawn, each "(x, y)" in the given values. Mode 1 draws
// upper-left and lower-right. Mode 2 draws all four, the right-hand pair only when the rectangle
// is wide enough (417 pixels are, 313 are not). Mode 3 draws lower-left and upper-right, the
// latter needing room to the right and above. Any other mode draws the rectangle alone.
TEST_P(GraphDrawLabelledRectangle, DrawsCaptionsByMode) {
  const RectangleCase& c = GetParam();
  RecordingCanvas canvas;
  // The outline keeps the pen's red but is drawn Solid; the rectangle keeps the Clear brush, while
  // each caption gets a Solid background.
  canvas.SetPen(colour::Red, PenStyle::Dotted);
  canvas.SetBrush(colour::White, BrushStyle::Clear);
  DrawLabelledRectangle(canvas, c.mode, c.x1, c.x2, 20, c.y2, 0, 100, 0, 100);

  const auto rects = canvas.Of(OpKind::Rectangle);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].x1, ValueToPixelX(canvas.frame, c.x1, 0, 100));
  // The rectangle is stored top first: y1 is the pixel of the upper value y2, and y2 is row 239,
  // the pixel of the lower value 20.
  EXPECT_EQ(rects[0].y1, ValueToPixelY(canvas.frame, c.y2, 0, 100));
  EXPECT_EQ(rects[0].x2, ValueToPixelX(canvas.frame, c.x2, 0, 100));
  EXPECT_EQ(rects[0].y2, 239);
  EXPECT_EQ(rects[0].pen, (Pen{colour::Red, PenStyle::Solid}));
  EXPECT_EQ(rects[0].brush.style, BrushStyle::Clear);  // the caller's choice

  const auto texts = canvas.Texts();
  ASSERT_EQ(texts.size(), c.captions.size());
  // Lower captions sit 2 rows below the rectangle's bottom (241 for 239) and upper ones 16 rows
  // above its top (45 for 61); left ones start at its left edge, 53.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].text, std::get<0>(c.captions[i]));
    EXPECT_EQ(texts[i].x1, std::get<1>(c.captions[i])) << texts[i].text;
    EXPECT_EQ(texts[i].y1, std::get<2>(c.captions[i])) << texts[i].text;
    EXPECT_EQ(texts[i].brush.style, BrushStyle::Solid);  // captions on the brush colour
  }
}

// Right-hand captions end at xb - 3 * (units of x + units of y + 4);
// "90" and "20" have 4 units each: xb(90) = 470, 470 - 36 = 434.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphDrawLabelledRectangle,
    ::testing::Values(
        RectangleCase{"mode1", 1, 10, 90, 80, {{"(10, 80)", 53, 45}, {"(90, 20)", 434, 241}}},
        RectangleCase{"mode2_wide",
                      2,
                      10,
                      90,
                      80,
                      {{"(10, 20)", 53, 241}, {"(10, 80)", 53, 45}, {"(90, 20)", 434, 241}, {"(90, 80)", 434, 45}}},
        // xb(70) = 366: 313 pixels wide, only the left captions.
        RectangleCase{"mode2_narrow", 2, 10, 70, 80, {{"(10, 20)", 53, 241}, {"(10, 80)", 53, 45}}},
        RectangleCase{"mode3_room", 3, 10, 90, 80, {{"(10, 20)", 53, 241}, {"(90, 80)", 434, 45}}},
        // xb(30) = 157 < 184: no upper-right caption.
        RectangleCase{"mode3_narrow", 3, 10, 30, 80, {{"(10, 20)", 53, 241}}},
        // yb(99) = 4 < 18: no room above.
        RectangleCase{"mode3_near_top", 3, 10, 90, 99, {{"(10, 20)", 53, 241}}},
        RectangleCase{"other_mode", 7, 10, 90, 80, {}}),
    test::CaseName());

TEST(GraphPlotFunction, ConstantCurveWithDottedShading) {
  RecordingCanvas canvas;
  // Each of the 522 columns gets one curve pixel, and the fill colour marks the area below the
  // curve in a sparse grid.
  PlotFunction(canvas, [](double) { return 0.5; }, colour::Green, colour::Silver, 0, 1, 0, 1);
  // y = 0.5: row 299 - round(149) = 150 in every column.
  for (int px = 1; px <= 522; ++px) EXPECT_EQ(canvas.pixels.at({px, 150}), colour::Green) << px;
  EXPECT_EQ(canvas.CountPixels(colour::Green), 522);
  // Shading: even columns from 2 on, even rows from 151 to the bottom (152..298).
  EXPECT_EQ(canvas.CountPixels(colour::Silver), 261 * 74);
  EXPECT_EQ(canvas.pixels.at({2, 152}), colour::Silver);
  EXPECT_EQ(canvas.pixels.count({3, 152}), 0u);
  EXPECT_EQ(canvas.pixels.count({2, 153}), 0u);
}

TEST(GraphPlotFunction, WhiteFillMeansNoShading) {
  RecordingCanvas canvas;
  PlotFunction(canvas, [](double) { return 0.5; }, colour::Red, colour::White, 0, 1, 0, 1);
  // Only the 522 curve pixels are drawn: a white fill adds nothing, not even white pixels.
  EXPECT_EQ(canvas.pixels.size(), 522u);
}

TEST(GraphPlotFunction, PointsOutsideTheRangeAreRedOnTheEdge) {
  RecordingCanvas canvas;
  PlotFunction(canvas, [](double x) { return x; }, colour::Blue, colour::White, 0, 1, 0.25, 0.75);
  EXPECT_EQ(canvas.pixels.at({1, 299}), colour::Red);    // x = 0 < 0.25: bottom edge
  EXPECT_EQ(canvas.pixels.at({522, 1}), colour::Red);    // x = 1 > 0.75: top edge
  for (int px = 1; px <= 522; ++px) {
    // Each column's x comes from PixelToValueX, so the test expects the plotter to sample f at the
    // same x the inverse mapping gives.
    const double x = PixelToValueX(canvas.frame, px, 0, 1);
    if (x >= 0.25 && x <= 0.75) {
      EXPECT_EQ(canvas.pixels.at({px, ValueToPixelY(canvas.frame, x, 0.25, 0.75)}), colour::Blue) << px;
      continue;
    }
    // A column whose value leaves the range is drawn in red on the edge it passed, instead of in
    // the curve colour.
    const int row = x < 0.25 ? 299 : 1;
    EXPECT_EQ(canvas.pixels.at({px, row}), colour::Red) << px;
  }
}

TEST(GraphPlotFunction, JumpsAreJoinedVertically) {
  // Up: from 0.2 (row 239) to 0.8 (row 61) between two columns.
  RecordingCanvas up;
  PlotFunction(up, [](double x) { return x < 0.5 ? 0.2 : 0.8; }, colour::Navy, colour::White, 0, 1, 0, 1);
  // jump is the first column whose x reaches 0.5, where f switches value.
  int jump = 0;
  for (int px = 1; px <= 522 && jump == 0; ++px)
    if (PixelToValueX(up.frame, px, 0, 1) >= 0.5) jump = px;
  for (int py = 61; py <= 239; ++py) EXPECT_EQ(up.pixels.at({jump, py}), colour::Navy) << py;
  // The neighbouring columns have nothing at row 100, so the join is drawn in the jump column
  // only.
  EXPECT_EQ(up.pixels.count({jump - 1, 100}), 0u);
  EXPECT_EQ(up.pixels.count({jump + 1, 100}), 0u);

  RecordingCanvas down;
  PlotFunction(down, [](double x) { return x < 0.5 ? 0.8 : 0.2; }, colour::Navy, colour::White, 0, 1, 0, 1);
  for (int py = 61; py <= 239; ++py) EXPECT_EQ(down.pixels.at({jump, py}), colour::Navy) << py;
  // Rows 61..239 are 179 pixels in the jump column, one of them the curve pixel itself, so 178 are
  // added to the 522.
  EXPECT_EQ(down.CountPixels(colour::Navy), 522 + 178);
}

TEST(GraphPlotFunction, NonNumbersNeverStopTheCurve) {
  RecordingCanvas canvas;
  PlotFunction(canvas, [](double) { return std::nan(""); }, colour::Green, colour::Silver, 0, 1, 0, 1);
  // When f returns NaN, each column still gets one pixel in the curve colour.
  EXPECT_EQ(canvas.CountPixels(colour::Green), 522);
}

TEST(GraphWidenRange, MarginsEmptyRangesAndOverflow) {
  struct Case {
    double lo, hi, tenths, expectedLo, expectedHi;
  };
  constexpr double largest = std::numeric_limits<double>::max();
  // Each end moves outward by tenths / 10 of the width. The empty range 5..5 is still given a
  // width (3.8..6.2). Ends at ±largest stay put rather than overflowing, and an infinite end comes
  // back finite.
  for (const Case& c : {Case{0, 10, 1, -1, 11}, Case{0, 10, 2, -2, 12}, Case{5, 5, 1, 3.8, 6.2},
                        Case{-largest, largest, 1, -largest, largest}, Case{-kInf, 0, 1, -largest, largest / 10}}) {
    double lo = c.lo, hi = c.hi;
    WidenRange(lo, hi, c.tenths);
    EXPECT_DOUBLE_EQ(lo, c.expectedLo) << c.lo << " " << c.hi;
    EXPECT_DOUBLE_EQ(hi, c.expectedHi) << c.lo << " " << c.hi;
  }
}

TEST(GraphShowGraphUndefined, EmptiesTheAxisLabelsAndSaysSo) {
  RecordingCanvas canvas;
  GraphLabels labels;
  for (int i = 1; i <= 6; ++i) labels.label[i].text = "old";
  // Only the axis labels 1 to 5 are cleared; the title in slot 6 survives.
  ShowGraphUndefined(canvas, labels);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(labels.label[i].text, "") << i;
  EXPECT_EQ(labels.label[6].text, "old");
  const auto text = canvas.Text("Graph undefined");
  EXPECT_EQ(text.kind, OpKind::Text);
  EXPECT_EQ(text.x1, 10);
  EXPECT_EQ(text.y1, 10);
}

}  // namespace
}  // namespace ketu
