// The capability report's histogram: the values' classes as a density, the
// normal curves of both sigmas, and the tolerance limits.
#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "graphs/graph_routines.h"
#include "graphs/primitives.h"
#include "graphs/report_graphs.h"
#include "report/report_table.h"

namespace ketu {

namespace {

constexpr int kSideMargin = 10;
// A dashed curve: this many pixels of its length drawn, as many left out.
constexpr double kDash = 6;

struct Scale {
  double xmin, xmax, ymin, ymax;
};

// The curve y = f(x) as joined segments, one per two pixel columns; a
// dashed curve leaves out every other stretch of its length.
void DrawCurve(Canvas& canvas, const Scale& s, const std::function<double(double)>& f, bool dashed) {
  const GraphFrame& fr = canvas.frame;
  double length = 0;
  int px0 = fr.left, py0 = ValueToPixelY(fr, f(s.xmin), s.ymin, s.ymax);
  for (int px = fr.left + 2; px <= fr.right; px += 2) {
    const int py = ValueToPixelY(fr, f(PixelToValueX(fr, px, s.xmin, s.xmax)), s.ymin, s.ymax);
    const bool drawn = !dashed || static_cast<long>(length / kDash) % 2 == 0;
    if (drawn) DrawSegment(canvas, px0, py0, px, py);
    length += std::hypot(px - px0, py - py0);
    px0 = px;
    py0 = py;
  }
}

void DrawLimit(Canvas& canvas, const Scale& s, double value, const std::string& name, Colour colour, PenStyle style,
               int textRow) {
  const GraphFrame& f = canvas.frame;
  const int x = ValueToPixelX(f, value, s.xmin, s.xmax);
  canvas.SetPen(colour, style);
  DrawSegment(canvas, x, f.top, x, f.bottom);
  canvas.SetFontColour(colour);
  canvas.TextOut(x + 3, f.top + 2 + textRow * canvas.TextHeight(), name);
}

// A line sample and its caption for each curve, in the top right corner.
void DrawLegend(Canvas& canvas, const GraphArea& area, const CapabilityHistogramInput& in) {
  const int width = std::max(canvas.TextWidth(in.overallCaption), canvas.TextWidth(in.withinCaption)) + 34;
  const int x = area.right - width - 6;
  int y = area.top + 4;
  for (const auto& [caption, colour, dashed] : {std::tuple{in.overallCaption, report_colour::Overall, false},
                                                std::tuple{in.withinCaption, report_colour::Within, true}}) {
    canvas.SetPen(colour, PenStyle::Solid, 2);
    const int mid = y + canvas.TextHeight() / 2;
    if (dashed) {
      DrawSegment(canvas, x, mid, x + 8, mid);
      DrawSegment(canvas, x + 14, mid, x + 22, mid);
    } else {
      DrawSegment(canvas, x, mid, x + 22, mid);
    }
    canvas.SetFontColour(colour::WindowText);
    canvas.TextOut(x + 28, y, caption);
    y += canvas.TextHeight() + 2;
  }
}

}  // namespace

void CapabilityHistogramGraph(Canvas& canvas, const GraphArea& area, const CapabilityHistogramInput& in) {
  canvas.SetPen(report_colour::Frame, PenStyle::Solid);
  canvas.SetBrush(colour::White, BrushStyle::Solid);
  canvas.Rectangle(area.left, area.top, area.right, area.bottom);
  canvas.SetFontColour(colour::WindowText);
  canvas.SetBrush(colour::White, BrushStyle::Clear);
  canvas.TextOut(area.left + 6, area.top + 3, in.title);
  // The title and the legend's two lines above the plot, the axis ends below.
  const GraphFrame frame{area.left + kSideMargin, area.right - kSideMargin, area.top + 2 * canvas.TextHeight() + 12,
                         area.bottom - canvas.TextHeight() - 4};
  if (!in.mean || in.values.empty() || frame.right - frame.left < 20 || frame.bottom - frame.top < 20) return;
  DrawLegend(canvas, area, in);

  // The classes as the classic histogram forms them, from the overall sigma.
  const double mean = *in.mean;
  const double overall = in.sigmaOverall.value_or(0), within = in.sigmaWithin.value_or(0);
  const ToleranceLimits& l = in.limits;
  const HistogramLayout bars = LayOutHistogram({in.values, mean, overall > 0 ? overall : NO_VALUE, l.T.value_or(mean),
                                                l.LSL.value_or(-INFINITE_LIMIT), l.USL.value_or(INFINITE_LIMIT)});
  Scale s{mean, mean, 0, 0};
  const auto include = [&s](double v) {
    s.xmin = std::min(s.xmin, v);
    s.xmax = std::max(s.xmax, v);
  };
  for (double v : in.values) include(v);
  for (const auto& limit : {l.LSL, l.USL})
    if (limit) include(*limit);
  for (double sigma : {overall, within}) {
    include(mean - 3 * sigma);
    include(mean + 3 * sigma);
  }
  WidenRange(s.xmin, s.xmax, 0.5);
  for (double sigma : {overall, within}) s.ymax = std::max(s.ymax, NormalDensity(mean, mean, sigma));
  if (bars.bars)
    for (int j = 1; j <= bars.b + 1; ++j) s.ymax = std::max(s.ymax, bars.heights[static_cast<std::size_t>(j)]);
  if (!(s.ymax > 0)) s.ymax = 1;
  s.ymax *= 1.1;

  const GraphFrame saved = canvas.frame;
  canvas.frame = frame;
  canvas.SetPen(report_colour::Frame, PenStyle::Solid);
  canvas.SetBrush(report_colour::Bars, BrushStyle::Solid);
  if (bars.bars) {
    for (int j = 1; j <= bars.b + 1; ++j) {
      const int x1 = ValueToPixelX(frame, bars.lo + (j - 1) * bars.h, s.xmin, s.xmax);
      const int x2 = ValueToPixelX(frame, bars.lo + j * bars.h, s.xmin, s.xmax);
      const int y = ValueToPixelY(frame, bars.heights[static_cast<std::size_t>(j)], s.ymin, s.ymax);
      canvas.Rectangle(x1, y, x2 + 1, frame.bottom + 1);
    }
  }
  canvas.SetBrush(colour::White, BrushStyle::Clear);
  canvas.Rectangle(frame.left, frame.top, frame.right + 1, frame.bottom + 1);
  if (overall > 0) {
    canvas.SetPen(report_colour::Overall, PenStyle::Solid, 2);
    DrawCurve(
        canvas, s, [&](double x) { return NormalDensity(x, mean, overall); }, false);
  }
  if (within > 0) {
    canvas.SetPen(report_colour::Within, PenStyle::Solid, 2);
    DrawCurve(
        canvas, s, [&](double x) { return NormalDensity(x, mean, within); }, true);
  }
  if (l.LSL) DrawLimit(canvas, s, *l.LSL, "LSL", report_colour::Limits, PenStyle::Solid, 0);
  if (l.USL) DrawLimit(canvas, s, *l.USL, "USL", report_colour::Limits, PenStyle::Solid, 0);
  if (l.T) DrawLimit(canvas, s, *l.T, "T", report_colour::Center, PenStyle::Dotted, 1);
  canvas.SetFontColour(colour::WindowText);
  const std::string low = FormatReportNumber(s.xmin), high = FormatReportNumber(s.xmax);
  canvas.TextOut(frame.left, frame.bottom + 2, low);
  canvas.TextOut(frame.right - canvas.TextWidth(high), frame.bottom + 2, high);
  canvas.frame = saved;
}

}  // namespace ketu
