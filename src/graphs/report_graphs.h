// The capability report's graphs: a control chart and the histogram with
// the within and overall normal curves. Each draws into a rectangle of the
// canvas it is given, so that the report window and a printed page can
// place them at any size.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "graphs/canvas.h"
#include "report/control_charts.h"
#include "report/limits.h"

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

// The centre line, the limits (as steps where the subgroup size changes),
// the points joined in order, signalled points in red with their tests'
// numbers, and the values of the last centre line and limits at the right.
// `centerName` labels the centre line ("X̄", "R", ...).
void ControlChartGraph(Canvas& canvas, const GraphArea& area, const ControlChart& chart, const std::string& title,
                       const std::string& centerName);

struct CapabilityHistogramInput {
  std::span<const double> values;
  std::optional<double> mean, sigmaWithin, sigmaOverall;
  ToleranceLimits limits;
  std::string title, withinCaption, overallCaption;
};

// Density-scaled bars of the values, the normal curve of the overall sigma
// (solid) and of the within sigma (dashed), and the limits.
void CapabilityHistogramGraph(Canvas& canvas, const GraphArea& area, const CapabilityHistogramInput& in);

}  // namespace ketu
