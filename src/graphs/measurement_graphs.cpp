/*
 * Draws the gauge studies' charts into rectangles of a shared canvas. Each chart gathers its
 * finite values into Bounds and builds a Plot, which draws the panel, picks round tick values,
 * sets the canvas frame, and restores the previous frame when it goes out of scope. A chart stops
 * early when Plot reports no values or too little room. Cell data arrive part-major (index i·o +
 * j), while GaugeChart points are operator-major. The mean chart's limits come from the range
 * chart's centre line.
 */
#include "graphs/measurement_graphs.h"

#include <algorithm>
#include <cmath>

#include "capability/normal_constants.h"
#include "graphs/primitives.h"
#include "report/report_table.h"

namespace ketu {

namespace {

constexpr Colour kReadingDots = 0xC0A080;  // greyish blue (0x00BBGGRR)

// The data range that X and Y map onto the canvas frame; the defaults map 0..1.
struct Scale {
  double xmin = 0, xmax = 1, ymin = 0, ymax = 1;
  int X(const Canvas& c, double v) const { return ValueToPixelX(c.frame, v, xmin, xmax); }
  int Y(const Canvas& c, double v) const { return ValueToPixelY(c.frame, v, ymin, ymax); }
};

// A running minimum and maximum that ignores NaN and infinities; low and high mean something only
// once `any` is true. For example, Add(NaN), Add(3), Add(1) gives low 1, high 3.
struct Bounds {
  double low = 0, high = 0;
  bool any = false;
  void Add(double v) {
    if (!std::isfinite(v)) return;
    low = any ? std::min(low, v) : v;
    high = any ? std::max(high, v) : v;
    any = true;
  }
};

// The smallest of 1, 2, 5 or 10 times a power of ten that is at least span/parts. For example,
// span 37 in 7 parts gives raw 5.29, power 1, and 5 < 5.29, so the step is 10. A zero span gives a
// step of 0.
double NiceStep(double span, int parts) {
  const double raw = span / parts;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= raw) return m * power;
  return 10 * power;
}

std::vector<double> Ticks(double low, double high, int height) {
  std::vector<double> ticks;
  // Aims at about one tick per 40 pixels of frame height, with at least one part: a height of 200
  // gives 5 parts.
  const double step = NiceStep(high - low, std::max(1, height / 40));
  // A zero or non-finite span leaves the step 0 or NaN, and the axis then gets no ticks.
  if (!(step > 0) || !std::isfinite(step)) return ticks;
  // The loop starts at the first multiple of the step at or above low, and stops at 50 ticks.
  for (double v = std::ceil(low / step) * step; v <= high && ticks.size() < 50; v += step)
    ticks.push_back(std::fabs(v) < step / 1e6 ? 0.0 : v);
  return ticks;
}

// The panel, the frame inside it with round values on the left, and room
// for `rightText` on the right and a row of texts below. Sets the canvas's
// frame (restored by the caller through FrameKeeper); false when the area
// is too small to plot in.
class Plot {
 public:
  // The frame is saved before anything is drawn, so the destructor can restore it on every path,
  // including the early returns.
  Plot(Canvas& canvas, const GraphArea& area, const std::string& title, Bounds y, double xmin, double xmax,
       int rightText, int rowsBelow = 1)
      : canvas_(canvas), saved_(canvas.frame) {
    DrawGraphPanel(canvas, area, title);
    // Without any finite value, only the panel is drawn; the frame stays as it was and the plot is
    // unusable.
    if (!y.any) return;
    scale_ = Scale{xmin, xmax, y.low, y.high};
    WidenRange(scale_.ymin, scale_.ymax, 1);
    // Leaves one text row plus 6 pixels above the frame for the title, and rowsBelow text rows
    // plus 4 pixels below it.
    const int top = area.top + canvas.TextHeight() + 6;
    const int bottom = area.bottom - rowsBelow * canvas.TextHeight() - 4;
    ticks_ = Ticks(scale_.ymin, scale_.ymax, bottom - top);
    int left = 0;
    // The left margin is the width of the widest tick label.
    for (double v : ticks_) left = std::max(left, canvas.TextWidth(FormatReportNumber(v)));
    // Puts the frame 12 pixels past the tick labels and leaves rightText + 10 pixels on the right
    // for the labels of Line.
    const GraphFrame frame{area.left + left + 12, area.right - rightText - 10, top, bottom};
    // A frame narrower or shorter than 20 pixels is not installed, and Usable stays false.
    if (frame.right - frame.left < 20 || frame.bottom - frame.top < 20) return;
    canvas.frame = frame;
    usable_ = true;
    canvas.SetPen(report_colour::Frame, PenStyle::Solid);
    canvas.SetBrush(colour::White, BrushStyle::Clear);
    canvas.Rectangle(frame.left, frame.top, frame.right + 1, frame.bottom + 1);
    for (double v : ticks_) {
      const int py = Y(v);
      DrawSegment(canvas, frame.left - 4, py, frame.left, py);
      const std::string text = FormatReportNumber(v);
      // Each tick label is right-aligned 6 pixels left of the frame and centred on its tick.
      canvas.TextOut(frame.left - 6 - canvas.TextWidth(text), py - canvas.TextHeight() / 2, text);
    }
  }
  ~Plot() { canvas_.frame = saved_; }
  // Copies are deleted so that only one object restores the saved frame.
  Plot(const Plot&) = delete;
  Plot& operator=(const Plot&) = delete;

  bool Usable() const { return usable_; }
  int X(double v) const { return scale_.X(canvas_, v); }
  int Y(double v) const { return scale_.Y(canvas_, v); }
  const GraphFrame& Frame() const { return canvas_.frame; }

  // A horizontal line across the frame with its name and value at the right.
  void Line(double value, Colour colour, PenStyle style, const std::string& name) {
    canvas_.SetPen(colour, style);
    const int py = Y(value);
    DrawSegment(canvas_, Frame().left, py, Frame().right, py);
    canvas_.SetPen(colour, PenStyle::Solid);
    canvas_.SetFontColour(colour);
    canvas_.SetBrush(colour::White, BrushStyle::Clear);
    const std::string text = name + "=" + FormatReportNumber(value);
    // A label is pushed down to the bottom of the previous one when they would overlap, so callers
    // draw their lines from top to bottom. For example, with text height 14, a line at py 100 puts
    // its label at 93..107; a next line at py 105 wants 98 and is drawn at 107.
    canvas_.TextOut(Frame().right + 5, std::max(py - canvas_.TextHeight() / 2, lastLabelBottom_), text);
    lastLabelBottom_ = std::max(py - canvas_.TextHeight() / 2, lastLabelBottom_) + canvas_.TextHeight();
    canvas_.SetFontColour(colour::WindowText);
  }

  // A text centred under x, in the first row below the frame (or `row`).
  void Below(double x, const std::string& text, int row = 0) {
    canvas_.SetFontColour(colour::WindowText);
    canvas_.SetBrush(colour::White, BrushStyle::Clear);
    canvas_.TextOut(X(x) - canvas_.TextWidth(text) / 2, Frame().bottom + 2 + row * canvas_.TextHeight(), text);
  }

  void Dot(double x, double y, Colour colour, int radius) {
    canvas_.SetPen(colour, PenStyle::Solid);
    canvas_.SetBrush(colour, BrushStyle::Solid);
    const int px = X(x), py = Y(y);
    canvas_.Ellipse(px - radius, py - radius, px + radius + 1, py + radius + 1);
  }

 private:
  Canvas& canvas_;
  GraphFrame saved_;
  Scale scale_;
  std::vector<double> ticks_;
  bool usable_ = false;
  // Starts far above any pixel, so the first label sits centred on its line.
  int lastLabelBottom_ = -1'000'000;
};

// Labels of categories 1..n under the frame: every one where they fit, else
// as many as fit at a round step.
void CategoryLabels(Plot& plot, const Canvas& canvas, const std::vector<std::string>& labels) {
  // Each label gets 6 pixels of padding, and the width is at least 1 to keep the division below
  // defined.
  int widest = 1;
  for (const std::string& label : labels) widest = std::max(widest, canvas.TextWidth(label) + 6);
  const int room = std::max(1, (plot.Frame().right - plot.Frame().left) / widest);
  std::size_t every = 1;
  while (labels.size() / every > static_cast<std::size_t>(room)) ++every;
  // Category i + 1 sits at x = i + 1, matching the x ranges 0.5..n + 0.5 that the charts use.
  for (std::size_t i = 0; i < labels.size(); i += every) plot.Below(static_cast<double>(i + 1), labels[i]);
}

// An absent value reserves no room, since its line is not drawn.
int LabelWidth(const Canvas& canvas, const std::string& name, std::optional<double> value) {
  return value ? canvas.TextWidth(name + "=" + FormatReportNumber(value)) : 0;
}

}  // namespace

Colour OperatorColour(std::size_t j) {
  // Apart from the limits' red and the centre line's green (0x00BBGGRR).
  static constexpr Colour kColours[] = {0xA05020, 0x0080FF, 0x800080, 0x808000, 0x204080, 0xC000C0, 0x606060};
  // The seven colours repeat, so operator 8 (j = 7) takes the colour of operator 1.
  return kColours[j % std::size(kColours)];
}

void Type1RunChart(Canvas& canvas, const GraphArea& area, std::span<const double> values, const msa::Type1Study& s,
                   const std::string& title) {
  Bounds y;
  for (double v : values) y.Add(v);
  // The reference is part of the bounds, so its line always falls inside the frame.
  y.Add(s.reference);
  std::optional<double> low, high;
  if (s.tolerance) {
    // K/200 of the tolerance is K/2 percent of it: K = 20 with tolerance 0.5 gives half = 0.05,
    // and lines at the reference ± 0.05.
    const double half = s.settings.K / 200 * *s.tolerance;
    low = s.reference - half;
    high = s.reference + half;
    y.Add(*low);
    y.Add(*high);
  }
  const std::string lowName = "Ref−" + FormatReportNumber(s.settings.K / 2) + " %T";
  const std::string highName = "Ref+" + FormatReportNumber(s.settings.K / 2) + " %T";
  // The right margin is the widest of the labels actually drawn.
  const int right = std::max({LabelWidth(canvas, "Ref", s.reference), LabelWidth(canvas, lowName, low),
                              LabelWidth(canvas, highName, high)});
  // With x from 0.5 to n + 0.5, reading i sits at x = i with half a step of margin at each end.
  Plot plot(canvas, area, title, y, 0.5, static_cast<double>(values.size()) + 0.5, right);
  if (!plot.Usable()) return;
  // The high line comes before the reference and the low line, the order that the label stacking
  // in Line needs.
  if (high) plot.Line(*high, report_colour::Limits, PenStyle::Dotted, highName);
  plot.Line(s.reference, report_colour::Center, PenStyle::Solid, "Ref");
  if (low) plot.Line(*low, report_colour::Limits, PenStyle::Dotted, lowName);
  canvas.SetPen(report_colour::Points, PenStyle::Solid);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int px = plot.X(static_cast<double>(i + 1)), py = plot.Y(values[i]);
    if (i == 0)
      canvas.MoveTo(px, py);
    else
      canvas.LineTo(px, py);
  }
  // Markers are drawn only when each reading has at least 6 pixels; a 300-pixel frame shows
  // markers up to 50 readings.
  const bool markers = values.size() <= static_cast<std::size_t>((plot.Frame().right - plot.Frame().left) / 6);
  std::vector<std::string> numbers;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (markers) plot.Dot(static_cast<double>(i + 1), values[i], report_colour::Points, 2);
    numbers.push_back(std::to_string(i + 1));
  }
  CategoryLabels(plot, canvas, numbers);
}

void ComponentsChart(Canvas& canvas, const GraphArea& area, const msa::GaugeRRStudy& s,
                     const ComponentCaptions& captions) {
  const msa::VarianceComponents& c = s.components;
  const msa::VarianceComponent* groups[] = {&c.gaugeRR, &c.repeatability, &c.reproducibility, &c.parts};
  const std::string names[] = {captions.gaugeRR, captions.repeatability, captions.reproducibility,
                               captions.partToPart};
  const bool tolerance = s.tolerance.has_value();
  const Colour colours[] = {0xB48246, 0x3CB4E6, 0x5050C8};  // contribution, study variation, tolerance
  Bounds y;
  // The axis always covers 0..100 %, and grows further when a % tolerance goes past 100.
  y.Add(0);
  y.Add(100);
  for (const auto* g : groups)
    if (g->pctTolerance) y.Add(*g->pctTolerance);
  // Forces the axis to start at 0 even if a % tolerance is negative; the bars below are clipped at
  // 0 to match.
  y.low = 0;
  // Four groups sit at x = 1..4. No right margin is needed, and two rows below hold the group
  // names and the legend.
  Plot plot(canvas, area, captions.title, y, 0.5, 4.5, 0, 2);
  if (!plot.Usable()) return;
  // The third bar, % tolerance, appears only when the study has a tolerance.
  const int bars = tolerance ? 3 : 2;
  for (int g = 0; g < 4; ++g) {
    const std::optional<double> heights[] = {groups[g]->pctContribution, groups[g]->pctStudyVariation,
                                             groups[g]->pctTolerance};
    // The bars of a group share 0.7 of its unit width: 2 bars are 0.35 wide each, 3 bars about
    // 0.233.
    const double width = 0.7 / bars;
    for (int b = 0; b < bars; ++b) {
      // A missing percentage leaves its slot empty rather than shifting the other bars.
      if (!heights[b]) continue;
      // Group g spans g + 1 ± 0.35. For example, g = 0, b = 1 with 2 bars gives x from 1.0 to
      // 1.35.
      const double x1 = g + 1 - 0.35 + b * width, x2 = x1 + width;
      canvas.SetPen(report_colour::Frame, PenStyle::Solid);
      canvas.SetBrush(colours[b], BrushStyle::Solid);
      const int top = plot.Y(std::max(0.0, *heights[b]));
      canvas.Rectangle(plot.X(x1), top, plot.X(x2), plot.Y(0) + 1);
    }
    plot.Below(g + 1, names[g]);
  }
  // The legend in the second row below the frame.
  const std::string legend[] = {captions.contribution, captions.studyVariation, captions.tolerance};
  int x = plot.Frame().left;
  const int row = plot.Frame().bottom + 2 + canvas.TextHeight();
  for (int b = 0; b < bars; ++b) {
    const int h = canvas.TextHeight() - 4;
    canvas.SetPen(report_colour::Frame, PenStyle::Solid);
    canvas.SetBrush(colours[b], BrushStyle::Solid);
    // Each legend swatch is a square 4 pixels shorter than the text, and the next entry starts 16
    // pixels after the text.
    canvas.Rectangle(x, row + 2, x + h, row + 2 + h);
    canvas.SetBrush(colour::White, BrushStyle::Clear);
    canvas.TextOut(x + h + 4, row, legend[b]);
    x += h + 16 + canvas.TextWidth(legend[b]);
  }
}

GaugeChart GaugeRangeChart(const msa::GaugeRRStudy& s) {
  GaugeChart chart;
  const std::size_t p = static_cast<std::size_t>(s.parts), o = static_cast<std::size_t>(s.operators);
  // Reorders the part-major cell ranges into operator-major points. For example, with 3 parts and
  // 2 operators the points are the ranges at indices 0, 2, 4, then 1, 3, 5.
  for (std::size_t j = 0; j < o; ++j)
    for (std::size_t i = 0; i < p; ++i) chart.points.push_back(s.cellRanges[i * o + j]);
  double sum = 0;
  for (double r : chart.points) sum += r;
  // With no cells, R̄ is 0 rather than a division by zero.
  const double rbar = chart.points.empty() ? 0 : sum / static_cast<double>(chart.points.size());
  const int r = static_cast<int>(s.replicates);
  const double spread = 3 * D3(r) / D2(r);
  chart.center = rbar;
  chart.ucl = (1 + spread) * rbar;
  // The max keeps the lower limit at 0 when spread exceeds 1. For example, spread 1.5 with R̄ = 2
  // gives UCL 5 and LCL 0.
  chart.lcl = std::max(0.0, 1 - spread) * rbar;
  return chart;
}

GaugeChart GaugeMeanChart(const msa::GaugeRRStudy& s) {
  // The limits need R̄, which is taken from the range chart's centre line.
  const GaugeChart ranges = GaugeRangeChart(s);
  GaugeChart chart;
  const std::size_t p = static_cast<std::size_t>(s.parts), o = static_cast<std::size_t>(s.operators);
  for (std::size_t j = 0; j < o; ++j)
    for (std::size_t i = 0; i < p; ++i) chart.points.push_back(s.cellMeans[i * o + j]);
  const int r = static_cast<int>(s.replicates);
  const double A2 = 3 / (D2(r) * std::sqrt(static_cast<double>(r)));
  chart.center = s.mean;
  // The limits are the grand mean ± A2·R̄. For example, A2 = 0.5 with R̄ = 0.4 gives the mean ±
  // 0.2.
  chart.lcl = s.mean - A2 * ranges.center;
  chart.ucl = s.mean + A2 * ranges.center;
  return chart;
}

void GaugeChartByOperator(Canvas& canvas, const GraphArea& area, const GaugeChart& chart,
                          const msa::GaugeRRStudy& s, const std::string& title, const std::string& centerName) {
  Bounds y;
  for (double v : chart.points) y.Add(v);
  y.Add(chart.center);
  if (chart.lcl) y.Add(*chart.lcl);
  if (chart.ucl) y.Add(*chart.ucl);
  const int right = std::max({LabelWidth(canvas, "UCL", chart.ucl), LabelWidth(canvas, centerName, chart.center),
                              LabelWidth(canvas, "LCL", chart.lcl)});
  Plot plot(canvas, area, title, y, 0.5, static_cast<double>(chart.points.size()) + 0.5, right);
  if (!plot.Usable()) return;
  // The lines are drawn from UCL to LCL, the top-to-bottom order that Line's label stacking
  // expects.
  if (chart.ucl) plot.Line(*chart.ucl, report_colour::Limits, PenStyle::Solid, "UCL");
  plot.Line(chart.center, report_colour::Center, PenStyle::Solid, centerName);
  if (chart.lcl) plot.Line(*chart.lcl, report_colour::Limits, PenStyle::Solid, "LCL");
  const std::size_t p = static_cast<std::size_t>(s.parts);
  const bool markers = chart.points.size() <= static_cast<std::size_t>((plot.Frame().right - plot.Frame().left) / 6);
  // Points are read operator-major: operator j's p points sit at x = j·p + 1 .. j·p + p.
  for (std::size_t j = 0; j < static_cast<std::size_t>(s.operators); ++j) {
    const Colour colour = OperatorColour(j);
    canvas.SetPen(colour, PenStyle::Solid);
    for (std::size_t i = 0; i < p; ++i) {
      const double x = static_cast<double>(j * p + i + 1);
      const double v = chart.points[j * p + i];
      if (i == 0)
        canvas.MoveTo(plot.X(x), plot.Y(v));
      else
        canvas.LineTo(plot.X(x), plot.Y(v));
    }
    for (std::size_t i = 0; i < p; ++i) {
      const double x = static_cast<double>(j * p + i + 1), v = chart.points[j * p + i];
      // A point beyond a limit is always marked, in the signal colour and larger, even when there
      // is no room for ordinary markers.
      const bool outside = (chart.ucl && v > *chart.ucl) || (chart.lcl && v < *chart.lcl);
      if (markers || outside) plot.Dot(x, v, outside ? report_colour::Signal : colour, outside ? 3 : 2);
    }
    // A grey divider between operators, the operator's label under its points.
    if (j > 0) {
      canvas.SetPen(report_colour::Frame, PenStyle::Dotted);
      // The divider falls halfway between the last point of operator j − 1 and the first point of
      // operator j.
      const int px = plot.X(static_cast<double>(j * p) + 0.5);
      DrawSegment(canvas, px, plot.Frame().top, px, plot.Frame().bottom);
    }
    canvas.SetFontColour(colour);
    // The label is centred on the operator's block: p = 5, j = 1 gives x = 8, the middle of 6..10.
    plot.Below(static_cast<double>(j * p) + (static_cast<double>(p) + 1) / 2, s.operatorMeans[j].label);
  }
  canvas.SetFontColour(colour::WindowText);
}

void ReadingsByPartGraph(Canvas& canvas, const GraphArea& area, const msa::GaugeTable& table,
                         const msa::GaugeRRStudy& s, const std::string& title) {
  Bounds y;
  for (const auto& cell : table.cells)
    for (double v : cell) y.Add(v);
  // The bounds cover the readings only, and the x range puts part i at x = i + 1.
  Plot plot(canvas, area, title, y, 0.5, static_cast<double>(s.parts) + 0.5, 0);
  if (!plot.Usable()) return;
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < static_cast<std::size_t>(s.parts); ++i) {
    for (std::size_t j = 0; j < static_cast<std::size_t>(s.operators); ++j)
      for (double v : table.Cell(i, j)) plot.Dot(static_cast<double>(i + 1), v, kReadingDots, 1);
    labels.push_back(s.partMeans[i].label);
  }
  canvas.SetPen(report_colour::Points, PenStyle::Solid);
  for (std::size_t i = 0; i < s.partMeans.size(); ++i) {
    const int px = plot.X(static_cast<double>(i + 1)), py = plot.Y(s.partMeans[i].mean);
    if (i == 0)
      canvas.MoveTo(px, py);
    else
      canvas.LineTo(px, py);
  }
  // The mean dots are drawn after the joining line so that they sit on top of it.
  for (std::size_t i = 0; i < s.partMeans.size(); ++i)
    plot.Dot(static_cast<double>(i + 1), s.partMeans[i].mean, report_colour::Points, 2);
  CategoryLabels(plot, canvas, labels);
}

void ReadingsByOperatorGraph(Canvas& canvas, const GraphArea& area, const msa::GaugeTable& table,
                             const msa::GaugeRRStudy& s, const std::string& title) {
  Bounds y;
  for (const auto& cell : table.cells)
    for (double v : cell) y.Add(v);
  Plot plot(canvas, area, title, y, 0.5, static_cast<double>(s.operators) + 0.5, 0);
  if (!plot.Usable()) return;
  std::vector<std::string> labels;
  for (std::size_t j = 0; j < static_cast<std::size_t>(s.operators); ++j) {
    // The readings spread a little sideways in reading order, so that equal
    // values stay visible as a column of dots.
    std::size_t k = 0;
    // The number of readings that one operator's dots are spread over.
    const std::size_t count = static_cast<std::size_t>(s.parts * s.replicates);
    for (std::size_t i = 0; i < static_cast<std::size_t>(s.parts); ++i)
      for (double v : table.Cell(i, j)) {
        // The offsets run from −0.25 to +0.25 in reading order. For example, with 10 readings the
        // first is at −0.25, the last at +0.25, and the steps are about 0.056 apart. A single
        // reading stays centred.
        const double offset = count > 1 ? -0.25 + 0.5 * static_cast<double>(k++) / static_cast<double>(count - 1) : 0;
        plot.Dot(static_cast<double>(j + 1) + offset, v, OperatorColour(j), 1);
      }
    labels.push_back(s.operatorMeans[j].label);
  }
  canvas.SetPen(report_colour::Points, PenStyle::Solid);
  for (std::size_t j = 0; j < s.operatorMeans.size(); ++j) {
    const int px = plot.X(static_cast<double>(j + 1)), py = plot.Y(s.operatorMeans[j].mean);
    if (j == 0)
      canvas.MoveTo(px, py);
    else
      canvas.LineTo(px, py);
  }
  for (std::size_t j = 0; j < s.operatorMeans.size(); ++j)
    plot.Dot(static_cast<double>(j + 1), s.operatorMeans[j].mean, report_colour::Points, 3);
  CategoryLabels(plot, canvas, labels);
}

void InteractionGraph(Canvas& canvas, const GraphArea& area, const msa::GaugeRRStudy& s, const std::string& title) {
  Bounds y;
  for (double v : s.cellMeans) y.Add(v);
  int legend = 0;
  // The legend width is the widest operator label plus 16 pixels for its line sample and gaps.
  for (const msa::LabelMean& op : s.operatorMeans) legend = std::max(legend, canvas.TextWidth(op.label) + 16);
  Plot plot(canvas, area, title, y, 0.5, static_cast<double>(s.parts) + 0.5, legend);
  if (!plot.Usable()) return;
  const std::size_t p = static_cast<std::size_t>(s.parts), o = static_cast<std::size_t>(s.operators);
  for (std::size_t j = 0; j < o; ++j) {
    canvas.SetPen(OperatorColour(j), PenStyle::Solid);
    for (std::size_t i = 0; i < p; ++i) {
      // The cell means are part-major, so operator j's mean for part i is at index i·o + j.
      const int px = plot.X(static_cast<double>(i + 1)), py = plot.Y(s.cellMeans[i * o + j]);
      if (i == 0)
        canvas.MoveTo(px, py);
      else
        canvas.LineTo(px, py);
    }
    for (std::size_t i = 0; i < p; ++i) plot.Dot(static_cast<double>(i + 1), s.cellMeans[i * o + j], OperatorColour(j), 2);
    // The legend: the operator's colour and label, one line each.
    const int ly = plot.Frame().top + static_cast<int>(j) * canvas.TextHeight();
    canvas.SetPen(OperatorColour(j), PenStyle::Solid);
    DrawSegment(canvas, plot.Frame().right + 5, ly + canvas.TextHeight() / 2, plot.Frame().right + 15,
                ly + canvas.TextHeight() / 2);
    canvas.SetFontColour(OperatorColour(j));
    canvas.SetBrush(colour::White, BrushStyle::Clear);
    canvas.TextOut(plot.Frame().right + 18, ly, s.operatorMeans[j].label);
  }
  canvas.SetFontColour(colour::WindowText);
  std::vector<std::string> labels;
  for (const msa::LabelMean& part : s.partMeans) labels.push_back(part.label);
  CategoryLabels(plot, canvas, labels);
}

}  // namespace ketu
