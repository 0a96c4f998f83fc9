// The capability report's graphs: a control chart, the histogram with the
// within and overall normal curves or with a fitted density, and the
// probability plot of a fitted distribution. Each draws into a rectangle of
// the canvas it is given, so that the report window and a printed page can
// place them at any size.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "graphs/canvas.h"
#include "capability/control_charts.h"
#include "capability/fits/families.h"
#include "capability/limits.h"

namespace ketu {

// A rectangle of the canvas in pixels; right and bottom exclusive.
struct GraphArea {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

namespace report_colour {
inline constexpr Colour Points = 0x8B4513;   // dark blue (0x00BBGGRR)
inline constexpr Colour Center = 0x228B22;   // green
inline constexpr Colour Limits = 0x0000C0;   // red
inline constexpr Colour Signal = 0x0000FF;   // bright red
inline constexpr Colour Bars = 0xF0E0C8;     // pale blue
inline constexpr Colour Overall = 0x8B0000;  // navy
inline constexpr Colour Within = 0x0000C0;   // red
inline constexpr Colour Frame = 0x808080;    // grey
}  // namespace report_colour

// A graph's white panel with its grey border and title in the top left
// corner; the graph draws inside it.
inline void DrawGraphPanel(Canvas& canvas, const GraphArea& area, const std::string& title) {
  canvas.SetPen(report_colour::Frame, PenStyle::Solid);
  canvas.SetBrush(colour::White, BrushStyle::Solid);
  canvas.Rectangle(area.left, area.top, area.right, area.bottom);
  canvas.SetFontColour(colour::WindowText);
  canvas.SetBrush(colour::White, BrushStyle::Clear);
  canvas.TextOut(area.left + 6, area.top + 3, title);
}

// Where a limit line's name starts: right of the line at `x`, or left of
// it where the frame would cut the name off (an upper limit near the edge).
inline int LimitLabelX(const Canvas& canvas, int x, const std::string& name) {
  const int width = canvas.TextWidth(name);
  return x + 3 + width <= canvas.frame.right ? x + 3 : x - 3 - width;
}

// The centre line's name on each kind of chart.
constexpr const char* ChartCenterName(ChartKind kind) {
  switch (kind) {
    case ChartKind::XBar: return "X̿";
    case ChartKind::Individuals: return "X̄";
    case ChartKind::Range: return "R̄";
    case ChartKind::StdDev: return "s̄";
    case ChartKind::MovingRange: return "MR̄";
  }
  return "";
}

// The centre line, the limits (as steps where the subgroup size changes),
// the points joined in order, signalled points in red with their tests'
// numbers, and the values of the last centre line and limits at the right.
// `centerName` labels the centre line ("X̄", "R", ...).
void ControlChartGraph(Canvas& canvas, const GraphArea& area, const ControlChart& chart, const std::string& title,
                       const std::string& centerName);

// A density over the histogram: the function, the range it should show (its
// 0.135 % and 99.865 % points, or mean -+ 3 sigma), and how it is drawn and
// named in the legend.
struct HistogramCurve {
  std::function<double(double)> density;
  double low = 0, high = 0;
  Colour colour = report_colour::Overall;
  bool dashed = false;
  std::string caption;
};

struct DensityHistogramInput {
  std::span<const double> values;
  std::optional<double> mean, sd;  // of the values: the classes as the classic histogram forms them
  std::vector<HistogramCurve> curves;
  ToleranceLimits limits;
  std::string title;
  // Above 0, the curves raise the height of the plot to at most this many
  // times the tallest bar, and are cut at its top.
  double curveCeiling = 0;
};

// Density-scaled bars of the values, the curves with their legend, and the
// limits.
void DensityHistogramGraph(Canvas& canvas, const GraphArea& area, const DensityHistogramInput& in);

struct CapabilityHistogramInput {
  std::span<const double> values;
  std::optional<double> mean, sigmaWithin, sigmaOverall;
  ToleranceLimits limits;
  std::string title, withinCaption, overallCaption;
};

// Density-scaled bars of the values, the normal curve of the overall sigma
// (solid) and of the within sigma (dashed), and the limits.
void CapabilityHistogramGraph(Canvas& canvas, const GraphArea& area, const CapabilityHistogramInput& in);

// The histogram with the density of a fitted distribution.
void FittedHistogramGraph(Canvas& canvas, const GraphArea& area, std::span<const double> values,
                          const FittedDistribution& distribution, const ToleranceLimits& limits,
                          const std::string& title, const std::string& caption);

struct ProbabilityPlotInput {
  std::span<const double> values;
  std::optional<FittedDistribution> distribution;  // nothing to plot without one
  ToleranceLimits limits;
  std::string title;
};

// The probability plot of a fitted distribution: the ordered values at
// their median ranks (i - 0.3)/(n + 0.4) on the distribution's own paper,
// where it is the straight line drawn through them; the vertical axis in
// cumulative percent, the horizontal one in the values' units (on a
// logarithmic scale for the log families), and the limits.
void ProbabilityPlotGraph(Canvas& canvas, const GraphArea& area, const ProbabilityPlotInput& in);

}  // namespace ketu
