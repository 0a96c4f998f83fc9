// The capability report's histograms: the values' classes as a density with
// the normal curves of both sigmas or the density of a fitted distribution,
// and the tolerance limits.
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

// Pixels left free between the graph area and the plotting frame on each side.
constexpr int kSideMargin = 10;
// A dashed curve: this many pixels of its length drawn, as many left out.
constexpr double kDash = 6;

// x spans the values, the given limits and the curves' ranges. y runs from 0 to 10% above the
// taller of the bars and the capped curve peak.
struct Scale {
  double xmin, xmax, ymin, ymax;
};

// The curve y = f(x) as joined segments, one per two pixel columns; a
// dashed curve leaves out every other stretch of its length.
void DrawCurve(Canvas& canvas, const Scale& s, const std::function<double(double)>& f, bool dashed) {
  const GraphFrame& fr = canvas.frame;
  double length = 0;
  // Each column is mapped back to a value and the curve evaluated there. The first point is taken
  // at xmin, the frame's left edge.
  int px0 = fr.left, py0 = ValueToPixelY(fr, f(s.xmin), s.ymin, s.ymax);
  for (int px = fr.left + 2; px <= fr.right; px += 2) {
    const int py = ValueToPixelY(fr, f(PixelToValueX(fr, px, s.xmin, s.xmax)), s.ymin, s.ymax);
    // length is the traced pixel length before this segment, so stretches alternate every kDash
    // pixels. For example, length 7 gives 7/6 = 1, which is odd, so this segment is skipped.
    const bool drawn = !dashed || static_cast<long>(length / kDash) % 2 == 0;
    if (drawn) DrawSegment(canvas, px0, py0, px, py);
    // Length grows over skipped segments too, so the gaps have the same pixel length as the
    // dashes.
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
  // textRow moves T's label one line below the LSL and USL labels, so a target near a limit does
  // not overwrite it.
  canvas.TextOut(LimitLabelX(canvas, x, name), f.top + 2 + textRow * canvas.TextHeight(), name);
}

// A line sample and its caption for each curve, in the top right corner.
void DrawLegend(Canvas& canvas, const GraphArea& area, const std::vector<HistogramCurve>& curves) {
  int width = 0;
  for (const HistogramCurve& c : curves) width = std::max(width, canvas.TextWidth(c.caption));
  // The block is set 6 px inside the area's right edge. It holds a 22 px line sample, text
  // starting at +28, the widest caption and 6 spare pixels.
  const int x = area.right - (width + 34) - 6;
  int y = area.top + 4;
  for (const HistogramCurve& c : curves) {
    canvas.SetPen(c.colour, PenStyle::Solid, 2);
    const int mid = y + canvas.TextHeight() / 2;
    // Two 8-pixel strokes with a gap, matching the dashed curve it stands for.
    if (c.dashed) {
      DrawSegment(canvas, x, mid, x + 8, mid);
      DrawSegment(canvas, x + 14, mid, x + 22, mid);
    } else {
      DrawSegment(canvas, x, mid, x + 22, mid);
    }
    canvas.SetFontColour(colour::WindowText);
    canvas.TextOut(x + 28, y, c.caption);
    y += canvas.TextHeight() + 2;
  }
}

// The highest point of the curve where DrawCurve evaluates it.
double CurvePeak(const GraphFrame& fr, const Scale& s, const std::function<double(double)>& f) {
  // Samples the same pixel columns DrawCurve draws, so the scale fits the drawn curve and not
  // peaks between columns. A peak that is not finite counts as 0, leaving the scale to the bars.
  double peak = f(s.xmin);
  for (int px = fr.left + 2; px <= fr.right; px += 2) {
    const double y = f(PixelToValueX(fr, px, s.xmin, s.xmax));
    if (y > peak) peak = y;
  }
  return std::isfinite(peak) ? peak : 0;
}

}  // namespace

void DensityHistogramGraph(Canvas& canvas, const GraphArea& area, const DensityHistogramInput& in) {
  DrawGraphPanel(canvas, area, in.title);
  // The title and the legend's lines above the plot, the axis ends below.
  const int legendLines = std::max(2, static_cast<int>(in.curves.size()));
  const GraphFrame frame{area.left + kSideMargin, area.right - kSideMargin,
                         area.top + legendLines * canvas.TextHeight() + 12, area.bottom - canvas.TextHeight() - 4};
  // With no mean, no values or a frame under 20 px, only the panel and title are drawn.
  if (!in.mean || in.values.empty() || frame.right - frame.left < 20 || frame.bottom - frame.top < 20) return;
  DrawLegend(canvas, area, in.curves);

  // The classes as the classic histogram forms them.
  const double mean = *in.mean;
  const double sd = in.sd.value_or(0);
  const ToleranceLimits& l = in.limits;
  // A missing limit is passed as infinite, a missing T as the mean, and a non-positive sd as
  // NO_VALUE. LayOutHistogram then forms the same classes as the window's histogram.
  const HistogramLayout bars = LayOutHistogram({in.values, mean, sd > 0 ? sd : NO_VALUE, l.T.value_or(mean),
                                                l.LSL.value_or(-INFINITE_LIMIT), l.USL.value_or(INFINITE_LIMIT)});
  // The x range starts at the mean and grows with each finite value, limit and curve end.
  Scale s{mean, mean, 0, 0};
  const auto include = [&s](double v) {
    if (!std::isfinite(v)) return;
    s.xmin = std::min(s.xmin, v);
    s.xmax = std::max(s.xmax, v);
  };
  for (double v : in.values) include(v);
  for (const auto& limit : {l.LSL, l.USL})
    if (limit) include(*limit);
  for (const HistogramCurve& c : in.curves) {
    include(c.low);
    include(c.high);
  }
  WidenRange(s.xmin, s.xmax, 0.5);
  double tallestBar = 0;
  // heights is indexed 1..b+1, one entry per class.
  if (bars.bars)
    for (int j = 1; j <= bars.b + 1; ++j) tallestBar = std::max(tallestBar, bars.heights[static_cast<std::size_t>(j)]);
  double peak = 0;
  for (const HistogramCurve& c : in.curves) peak = std::max(peak, CurvePeak(frame, s, c.density));
  // The cap applies only when there are bars. With a ceiling of 2 and a tallest bar of 0.4, a
  // curve peaking at 3 is scaled to 0.8, and its top is cut off.
  if (in.curveCeiling > 0 && tallestBar > 0) peak = std::min(peak, in.curveCeiling * tallestBar);
  s.ymax = std::max(tallestBar, peak);
  // A zero or NaN height would collapse the y scale, so it falls back to 1 before the 10%
  // headroom.
  if (!(s.ymax > 0)) s.ymax = 1;
  s.ymax *= 1.1;

  // The pixel mappings and DrawCurve read canvas.frame, so the plot frame is swapped in here and
  // the caller's frame is restored at the end.
  const GraphFrame saved = canvas.frame;
  canvas.frame = frame;
  canvas.SetPen(report_colour::Frame, PenStyle::Solid);
  canvas.SetBrush(report_colour::Bars, BrushStyle::Solid);
  if (bars.bars) {
    for (int j = 1; j <= bars.b + 1; ++j) {
      const int x1 = ValueToPixelX(frame, bars.lo + (j - 1) * bars.h, s.xmin, s.xmax);
      const int x2 = ValueToPixelX(frame, bars.lo + j * bars.h, s.xmin, s.xmax);
      const int y = ValueToPixelY(frame, bars.heights[static_cast<std::size_t>(j)], s.ymin, s.ymax);
      // Right and bottom are exclusive, hence +1. Neighbouring bars then share their edge column.
      canvas.Rectangle(x1, y, x2 + 1, frame.bottom + 1);
    }
  }
  // A clear brush lets the frame's outline be drawn without painting over the bars.
  canvas.SetBrush(colour::White, BrushStyle::Clear);
  canvas.Rectangle(frame.left, frame.top, frame.right + 1, frame.bottom + 1);
  for (const HistogramCurve& c : in.curves) {
    canvas.SetPen(c.colour, PenStyle::Solid, 2);
    DrawCurve(canvas, s, c.density, c.dashed);
  }
  // The limits come after the curves so they stay visible on top of them.
  if (l.LSL) DrawLimit(canvas, s, *l.LSL, "LSL", report_colour::Limits, PenStyle::Solid, 0);
  if (l.USL) DrawLimit(canvas, s, *l.USL, "USL", report_colour::Limits, PenStyle::Solid, 0);
  if (l.T) DrawLimit(canvas, s, *l.T, "T", report_colour::Center, PenStyle::Dotted, 1);
  canvas.SetFontColour(colour::WindowText);
  const std::string low = FormatReportNumber(s.xmin), high = FormatReportNumber(s.xmax);
  canvas.TextOut(frame.left, frame.bottom + 2, low);
  canvas.TextOut(frame.right - canvas.TextWidth(high), frame.bottom + 2, high);
  canvas.frame = saved;
}

void CapabilityHistogramGraph(Canvas& canvas, const GraphArea& area, const CapabilityHistogramInput& in) {
  // The overall sigma also serves as the sd that forms the classes.
  DensityHistogramInput histogram{in.values, in.mean, in.sigmaOverall, {}, in.limits, in.title};
  const double mean = in.mean.value_or(0);
  // Overall is drawn solid and within dashed. A missing or non-positive sigma adds no curve, and
  // mean ± 3 sd becomes the curve's x range.
  for (const auto& [sigma, colour, dashed, caption] :
       {std::tuple{in.sigmaOverall, report_colour::Overall, false, in.overallCaption},
        std::tuple{in.sigmaWithin, report_colour::Within, true, in.withinCaption}}) {
    const double sd = sigma.value_or(0);
    if (!(sd > 0)) continue;
    // mean and sd are captured by value, so the density stays valid after the loop.
    histogram.curves.push_back({[mean, sd](double x) { return NormalDensity(x, mean, sd); }, mean - 3 * sd,
                                mean + 3 * sd, colour, dashed, caption});
  }
  DensityHistogramGraph(canvas, area, histogram);
}

void FittedHistogramGraph(Canvas& canvas, const GraphArea& area, std::span<const double> values,
                          const FittedDistribution& distribution, const ToleranceLimits& limits,
                          const std::string& title, const std::string& caption) {
  // The mean and the n−1 sample sd are computed here from the values. A single value leaves sd
  // empty, and the layout then forms no classes.
  DensityHistogramInput histogram{values, std::nullopt, std::nullopt, {}, limits, title};
  if (!values.empty()) {
    const double n = static_cast<double>(values.size());
    double sum = 0;
    for (double v : values) sum += v;
    histogram.mean = sum / n;
    double squares = 0;
    for (double v : values) squares += (v - *histogram.mean) * (v - *histogram.mean);
    if (values.size() > 1) histogram.sd = std::sqrt(squares / (n - 1));
  }
  // A Weibull or gamma of shape below 1 rises without bound at its
  // threshold: the bars keep at least half the height, the curve leaves
  // the top.
  histogram.curveCeiling = 2;
  // distribution is captured by reference and is only read during the call below. The range runs
  // between the normal ±3-sigma tail probabilities.
  histogram.curves.push_back({[&distribution](double x) { return distribution.Density(x); },
                              distribution.Quantile(0.00135), distribution.Quantile(0.99865), report_colour::Overall,
                              false, caption});
  DensityHistogramGraph(canvas, area, histogram);
}

}  // namespace ketu
