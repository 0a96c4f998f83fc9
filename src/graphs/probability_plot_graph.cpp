// The probability plot of a fitted distribution. Its paper has the
// distribution's axis value t (x - threshold, or its logarithm for the log
// families) across and the standard shape's quantile z of the cumulative
// probability up: there the fitted distribution is the straight line
// z = (t - location) / scale, and values that follow it lie along it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "graphs/primitives.h"
#include "graphs/report_graphs.h"
#include "report/report_table.h"

namespace ketu {

namespace {

constexpr int kRightMargin = 10;
// Cumulative percentages with a grid line, where the plot reaches them, in
// the order their labels are placed: where labels would overlap, the
// middle and the usual tails win.
constexpr double kGridPercents[] = {50, 1, 99, 10, 90, 25, 75, 5, 95, 0.1, 99.9};

struct Paper {
  double tmin, tmax, zmin, zmax;
};

// The axis value of a limit, where the distribution's paper has one (a log
// axis has none at or below the threshold).
std::optional<double> AxisValueOf(const FittedDistribution& d, const std::optional<double>& x) {
  if (!x) return std::nullopt;
  const double t = d.AxisValue(*x);
  if (!std::isfinite(t)) return std::nullopt;
  return t;
}

// The value whose axis value is t: the inverse of AxisValue.
double ValueAt(const FittedDistribution& d, double t) {
  return d.Parameters().threshold + (d.LogAxis() ? std::exp(t) : t);
}

std::string PercentText(double percent) {
  return FormatReportNumber(percent) + " %";
}

// A percentage whose label would overlap one already placed keeps its line
// only: on a gamma paper of small shape the low percentages crowd together.
void DrawGrid(Canvas& canvas, const FittedDistribution& d, const Paper& p) {
  const GraphFrame& f = canvas.frame;
  std::vector<int> labels;
  for (double percent : kGridPercents) {
    const double z = d.StandardQuantile(percent / 100);
    if (!(z > p.zmin && z < p.zmax)) continue;
    const int y = ValueToPixelY(f, z, p.zmin, p.zmax);
    canvas.SetPen(report_colour::Frame, PenStyle::Dotted);
    DrawSegment(canvas, f.left, y, f.right, y);
    const auto overlaps = [&](int other) { return std::abs(other - y) < canvas.TextHeight(); };
    if (std::any_of(labels.begin(), labels.end(), overlaps)) continue;
    const std::string text = PercentText(percent);
    canvas.SetFontColour(colour::WindowText);
    canvas.TextOut(f.left - canvas.TextWidth(text) - 4, y - canvas.TextHeight() / 2, text);
    labels.push_back(y);
  }
}

// The fitted line z = (t - location) / scale, cut to the paper.
void DrawLine(Canvas& canvas, const FittedDistribution& d, const Paper& p) {
  const double z0 = d.LineAt(p.tmin), z1 = d.LineAt(p.tmax);  // z1 > z0: the line rises
  const auto tAt = [&](double z) { return p.tmin + (z - z0) / (z1 - z0) * (p.tmax - p.tmin); };
  const double t0 = std::max(p.tmin, tAt(p.zmin)), t1 = std::min(p.tmax, tAt(p.zmax));
  if (!(t0 < t1)) return;
  const GraphFrame& f = canvas.frame;
  canvas.SetPen(report_colour::Overall, PenStyle::Solid, 2);  // the colour of the fitted density
  DrawSegment(canvas, ValueToPixelX(f, t0, p.tmin, p.tmax), ValueToPixelY(f, d.LineAt(t0), p.zmin, p.zmax),
              ValueToPixelX(f, t1, p.tmin, p.tmax), ValueToPixelY(f, d.LineAt(t1), p.zmin, p.zmax));
}

void DrawLimit(Canvas& canvas, const Paper& p, double t, const std::string& name) {
  const GraphFrame& f = canvas.frame;
  const int x = ValueToPixelX(f, t, p.tmin, p.tmax);
  canvas.SetPen(report_colour::Limits, PenStyle::Dotted);
  DrawSegment(canvas, x, f.top, x, f.bottom);
  canvas.SetFontColour(report_colour::Limits);
  canvas.TextOut(LimitLabelX(canvas, x, name), f.top + 2, name);
}

}  // namespace

void ProbabilityPlotGraph(Canvas& canvas, const GraphArea& area, const ProbabilityPlotInput& in) {
  DrawGraphPanel(canvas, area, in.title);
  // Room for the percentages at the left, the title above, the axis ends below.
  const GraphFrame frame{area.left + canvas.TextWidth("99.9 %") + 10, area.right - kRightMargin,
                         area.top + canvas.TextHeight() + 12, area.bottom - canvas.TextHeight() - 4};
  if (!in.distribution || in.values.empty() || frame.right - frame.left < 20 || frame.bottom - frame.top < 20) return;
  const FittedDistribution& d = *in.distribution;

  std::vector<double> x(in.values.begin(), in.values.end());
  std::sort(x.begin(), x.end());
  const double n = static_cast<double>(x.size());
  std::vector<double> t(x.size()), z(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    t[i] = d.AxisValue(x[i]);
    z[i] = d.StandardQuantile((static_cast<double>(i + 1) - 0.3) / (n + 0.4));
  }
  const auto lsl = AxisValueOf(d, in.limits.LSL), usl = AxisValueOf(d, in.limits.USL);
  Paper p{t.front(), t.back(), std::min(z.front(), d.StandardQuantile(0.01)),
          std::max(z.back(), d.StandardQuantile(0.99))};
  for (const auto& limit : {lsl, usl}) {
    if (!limit) continue;
    p.tmin = std::min(p.tmin, *limit);
    p.tmax = std::max(p.tmax, *limit);
  }
  WidenRange(p.tmin, p.tmax, 0.5);
  WidenRange(p.zmin, p.zmax, 0.3);

  const GraphFrame saved = canvas.frame;
  canvas.frame = frame;
  canvas.SetPen(report_colour::Frame, PenStyle::Solid);
  canvas.Rectangle(frame.left, frame.top, frame.right + 1, frame.bottom + 1);
  DrawGrid(canvas, d, p);
  DrawLine(canvas, d, p);
  canvas.SetPen(report_colour::Points, PenStyle::Solid);
  canvas.SetBrush(report_colour::Points, BrushStyle::Solid);
  // A marker within a pixel of the one before it would hide under it: in
  // the middle of a thousand values most of them do.
  int lastX = 0, lastY = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const int px = ValueToPixelX(frame, t[i], p.tmin, p.tmax), py = ValueToPixelY(frame, z[i], p.zmin, p.zmax);
    if (i > 0 && std::abs(px - lastX) <= 1 && std::abs(py - lastY) <= 1) continue;
    canvas.Ellipse(px - 2, py - 2, px + 3, py + 3);
    lastX = px;
    lastY = py;
  }
  canvas.SetBrush(colour::White, BrushStyle::Clear);
  if (lsl) DrawLimit(canvas, p, *lsl, "LSL");
  if (usl) DrawLimit(canvas, p, *usl, "USL");
  // The axis's ends and middle in the values' own units: on a log axis the
  // middle shows that the scale is not linear.
  canvas.SetFontColour(colour::WindowText);
  const std::string low = FormatReportNumber(ValueAt(d, p.tmin)), high = FormatReportNumber(ValueAt(d, p.tmax));
  const std::string middle = FormatReportNumber(ValueAt(d, (p.tmin + p.tmax) / 2));
  canvas.TextOut(frame.left, frame.bottom + 2, low);
  canvas.TextOut((frame.left + frame.right - canvas.TextWidth(middle)) / 2, frame.bottom + 2, middle);
  canvas.TextOut(frame.right - canvas.TextWidth(high), frame.bottom + 2, high);
  canvas.frame = saved;
}

}  // namespace ketu
