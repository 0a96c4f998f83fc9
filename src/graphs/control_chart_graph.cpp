// A control chart of the capability report, drawn into a rectangle.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "graphs/primitives.h"
#include "graphs/report_graphs.h"
#include "report/report_table.h"

namespace ketu {

namespace {

struct Range {
  double low = 0, high = 0;
  bool any = false;
  void Add(const std::optional<double>& v) {
    if (!v) return;
    low = any ? std::min(low, *v) : *v;
    high = any ? std::max(high, *v) : *v;
    any = true;
  }
};

Range ValueRange(const ControlChart& chart) {
  Range r;
  for (const auto& p : chart.points) r.Add(p);
  for (const LimitSegment& s : chart.segments) {
    r.Add(s.center);
    r.Add(s.lcl);
    r.Add(s.ucl);
  }
  return r;
}

struct Scale {
  double xmin, xmax, ymin, ymax;
  int X(const Canvas& c, double point) const { return ValueToPixelX(c.frame, point, xmin, xmax); }
  int Y(const Canvas& c, double v) const { return ValueToPixelY(c.frame, v, ymin, ymax); }
};

// A horizontal line over the points of a segment, half a point beyond each end.
void SegmentLine(Canvas& canvas, const Scale& s, const LimitSegment& segment, double value) {
  const int y = s.Y(canvas, value);
  DrawSegment(canvas, s.X(canvas, segment.first + 0.5), y, s.X(canvas, segment.first + segment.count + 0.5), y);
}

void DrawLines(Canvas& canvas, const Scale& s, const ControlChart& chart) {
  for (const LimitSegment& segment : chart.segments) {
    canvas.SetPen(report_colour::Limits, PenStyle::Solid);
    if (segment.lcl) SegmentLine(canvas, s, segment, *segment.lcl);
    if (segment.ucl) SegmentLine(canvas, s, segment, *segment.ucl);
    canvas.SetPen(report_colour::Center, PenStyle::Solid);
    if (segment.center) SegmentLine(canvas, s, segment, *segment.center);
  }
}

void DrawPoints(Canvas& canvas, const Scale& s, const ControlChart& chart) {
  canvas.SetPen(report_colour::Points, PenStyle::Solid);
  bool joined = false;
  for (std::size_t i = 0; i < chart.points.size(); ++i) {
    const auto& v = chart.points[i];
    if (!v) {
      joined = false;  // a point without a value breaks the line
      continue;
    }
    const int x = s.X(canvas, static_cast<double>(i + 1)), y = s.Y(canvas, *v);
    if (joined)
      canvas.LineTo(x, y);
    else
      canvas.MoveTo(x, y);
    joined = true;
  }
  // Markers where the points stand apart; a dense chart is its line.
  const int spacing =
      (canvas.frame.right - canvas.frame.left) / std::max<int>(1, static_cast<int>(chart.points.size()));
  if (spacing < 6) return;
  canvas.SetBrush(report_colour::Points, BrushStyle::Solid);
  for (std::size_t i = 0; i < chart.points.size(); ++i) {
    if (!chart.points[i]) continue;
    const int x = s.X(canvas, static_cast<double>(i + 1)), y = s.Y(canvas, *chart.points[i]);
    canvas.Ellipse(x - 2, y - 2, x + 3, y + 3);
  }
}

// Signalled points in red, each with the numbers of its tests above it.
void DrawSignals(Canvas& canvas, const Scale& s, const ControlChart& chart) {
  canvas.SetPen(report_colour::Signal, PenStyle::Solid);
  canvas.SetFontColour(report_colour::Signal);
  for (const ChartSignal& signal : chart.signalled) {
    const auto& v = chart.points[static_cast<std::size_t>(signal.point - 1)];
    if (!v) continue;
    const int x = s.X(canvas, signal.point), y = s.Y(canvas, *v);
    canvas.SetBrush(report_colour::Signal, BrushStyle::Solid);
    canvas.Ellipse(x - 3, y - 3, x + 4, y + 4);
    const std::string tests = TestNumbers(signal.tests);
    // Above the point, or below it when it lies near the top.
    const int ty = y - canvas.TextHeight() - 4 >= canvas.frame.top ? y - canvas.TextHeight() - 4 : y + 5;
    canvas.SetBrush(colour::White, BrushStyle::Clear);
    canvas.TextOut(x - canvas.TextWidth(tests) / 2, ty, tests);
  }
  canvas.SetFontColour(colour::WindowText);
}

// The last segment's lines with their values, right of the plot; labels
// that would overlap move apart.
struct LineLabel {
  std::optional<double> value;
  std::string text;
  Colour colour;
};

std::vector<LineLabel> LineLabels(const ControlChart& chart, const std::string& centerName) {
  if (chart.segments.empty()) return {};
  const LimitSegment& last = chart.segments.back();
  std::vector<LineLabel> labels;
  for (const auto& [value, name, colour] : {std::tuple{last.ucl, std::string("UCL"), report_colour::Limits},
                                            std::tuple{last.center, centerName, report_colour::Center},
                                            std::tuple{last.lcl, std::string("LCL"), report_colour::Limits}})
    if (value) labels.push_back({value, name + "=" + FormatReportNumber(value), colour});
  return labels;
}

void DrawLineValues(Canvas& canvas, const Scale& s, const std::vector<LineLabel>& labels) {
  int previousBottom = canvas.frame.top - canvas.TextHeight();
  canvas.SetBrush(colour::White, BrushStyle::Clear);
  for (const LineLabel& label : labels) {
    const int y = std::max(s.Y(canvas, *label.value) - canvas.TextHeight() / 2, previousBottom);
    previousBottom = y + canvas.TextHeight();
    canvas.SetFontColour(label.colour);
    canvas.TextOut(canvas.frame.right + 5, y, label.text);
  }
  canvas.SetFontColour(colour::WindowText);
}

// A step of 1, 2 or 5 times a power of ten that divides `span` into about `parts`.
double NiceStep(double span, int parts) {
  const double raw = span / parts;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= raw) return m * power;
  return 10 * power;
}

// Round values for the left edge, about one per 40 pixels of height.
std::vector<double> Ticks(const Scale& s, int height) {
  std::vector<double> ticks;
  const double step = NiceStep(s.ymax - s.ymin, std::max(1, height / 40));
  if (!(step > 0) || !std::isfinite(step)) return ticks;
  for (double v = std::ceil(s.ymin / step) * step; v <= s.ymax && ticks.size() < 50; v += step)
    ticks.push_back(std::fabs(v) < step / 1e6 ? 0.0 : v);  // no -0 or 1e-17 from the sum
  return ticks;
}

// The round values with short ticks on the left edge, and point numbers at
// a round step below the plot.
void DrawAxisValues(Canvas& canvas, const Scale& s, const std::vector<double>& ticks, std::size_t pointCount) {
  const GraphFrame& f = canvas.frame;
  canvas.SetBrush(colour::White, BrushStyle::Clear);
  canvas.SetPen(report_colour::Frame, PenStyle::Solid);
  for (double v : ticks) {
    const int y = s.Y(canvas, v);
    DrawSegment(canvas, f.left - 4, y, f.left, y);
    const std::string text = FormatReportNumber(v);
    canvas.TextOut(f.left - 6 - canvas.TextWidth(text), y - canvas.TextHeight() / 2, text);
  }
  const int room = std::max(1, (f.right - f.left) / 40);
  std::size_t every = 1;
  for (std::size_t candidate : {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500}) {
    every = candidate;
    if (pointCount / candidate <= static_cast<std::size_t>(room)) break;
  }
  for (std::size_t p = every == 1 ? 1 : every; p <= pointCount; p += every) {
    const std::string text = std::to_string(p);
    canvas.TextOut(s.X(canvas, static_cast<double>(p)) - canvas.TextWidth(text) / 2, f.bottom + 2, text);
  }
}

}  // namespace

void ControlChartGraph(Canvas& canvas, const GraphArea& area, const ControlChart& chart, const std::string& title,
                       const std::string& centerName) {
  DrawGraphPanel(canvas, area, title);

  const Range range = ValueRange(chart);
  if (!range.any) return;
  Scale s{0.5, static_cast<double>(chart.points.size()) + 0.5, range.low, range.high};
  WidenRange(s.ymin, s.ymax, 1);
  // Room around the plot: the title above, the point numbers below, the
  // round values on the left and the lines' values on the right.
  const int top = area.top + canvas.TextHeight() + 6, bottom = area.bottom - canvas.TextHeight() - 4;
  const std::vector<double> ticks = Ticks(s, bottom - top);
  const std::vector<LineLabel> labels = LineLabels(chart, centerName);
  int left = 0, right = 0;
  for (double v : ticks) left = std::max(left, canvas.TextWidth(FormatReportNumber(v)));
  for (const LineLabel& label : labels) right = std::max(right, canvas.TextWidth(label.text));
  const GraphFrame frame{area.left + left + 12, area.right - right - 10, top, bottom};
  if (frame.right - frame.left < 20 || frame.bottom - frame.top < 20) return;
  const GraphFrame saved = canvas.frame;
  canvas.frame = frame;
  canvas.SetPen(report_colour::Frame, PenStyle::Solid);
  canvas.Rectangle(frame.left, frame.top, frame.right + 1, frame.bottom + 1);
  DrawLines(canvas, s, chart);
  DrawPoints(canvas, s, chart);
  DrawSignals(canvas, s, chart);
  DrawLineValues(canvas, s, labels);
  DrawAxisValues(canvas, s, ticks, chart.points.size());
  canvas.frame = saved;
}

}  // namespace ketu
