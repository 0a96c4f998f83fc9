// Density-scaled histogram of the active column with the normal density of
// the sample's mean and standard deviation, the tolerance limits, the target
// and the natural limits x̄ ± 3s.
#include <algorithm>
#include <cmath>
#include <vector>

#include "graphs/graph_routines.h"
#include "graphs/primitives.h"

namespace ketu {

double NormalDensity(double v, double mean, double s) {
  if (s <= 1e-9) return 0;
  const double e = -((v - mean) * (v - mean)) / (2 * (s * s));
  if (e <= -25) return 0;
  return (1 / (std::sqrt(6.283185307179586) * s)) * std::exp(e);
}

namespace {

int DistinctCount(const std::vector<double>& sorted) {
  int m = 1;
  for (std::size_t i = 0; i + 1 < sorted.size(); ++i)
    if (sorted[i] != sorted[i + 1]) ++m;
  return m;
}

// Class j (1..b+1) is [lo + (j-1)h, lo + jh): the first class is centred on
// the smallest value, the last on the largest. Counts over n·h make the
// heights a density, comparable with the normal curve.
void CountClasses(const std::vector<double>& sorted, HistogramLayout& L) {
  const int classes = L.b + 1;
  const double n = static_cast<double>(sorted.size());
  std::vector<int> count(classes + 1, 0);
  for (double v : sorted) {
    const double position = std::trunc((v - L.lo) / L.h);
    // Rounding can put the largest value a hair past the last class.
    const int j = position >= classes ? classes : position >= 0 ? static_cast<int>(position) + 1 : 1;
    ++count[j];
  }
  L.heights.assign(classes + 1, 0.0);
  for (int j = 1; j <= classes; ++j) L.heights[j] = count[j] / n * (L.b + 1) / (L.hi - L.lo);
}

}  // namespace

HistogramLayout LayOutHistogram(const HistogramInput& in) {
  HistogramLayout L;
  const double s = in.s;
  double ymax0 = NormalDensity(in.mean, in.mean, s);
  std::vector<double> x(in.values.begin(), in.values.end());
  std::sort(x.begin(), x.end());
  L.distinct = DistinctCount(x);
  L.b = static_cast<int>(std::nearbyint(1.4426 * std::log(static_cast<double>(L.distinct))));
  if (L.b < 5) L.b = 5;

  if (s > 0 && !x.empty()) {
    L.h = (x.back() - x.front()) / L.b;
    L.lo = x.front() - L.h / 2;
    L.hi = x.back() + L.h / 2;
    // A positive s from rounding noise over equal values leaves no width to
    // divide into classes.
    L.bars = L.h > 0 && std::isfinite(L.h);
    if (L.bars) {
      CountClasses(x, L);
      for (int j = 1; j <= L.b + 1; ++j) ymax0 = std::max(ymax0, L.heights[j]);
    }
    L.xmin = (-1e36 < in.LSL && in.LSL < L.lo) ? in.LSL : L.lo;
    L.xmax = (L.hi < in.USL && in.USL < 1e36) ? in.USL : L.hi;
    if (in.mean - 3 * s < L.xmin) L.xmin = in.mean - 3 * s;
    if (in.mean + 3 * s > L.xmax) L.xmax = in.mean + 3 * s;
  } else {
    L.xmin = in.LSL > -1e36 ? in.LSL : in.T;
    L.xmax = in.USL < 1e36 ? in.USL : in.T;
  }
  WidenRange(L.xmin, L.xmax);
  L.ymin = 0;
  L.ymax = 1.1 * ymax0;
  return L;
}

namespace {

// A vertical reference line across the frame; returns its pixel column.
int ReferenceLine(Canvas& canvas, const HistogramLayout& L, double value, Colour colour, PenStyle style) {
  const GraphFrame& f = canvas.frame;
  const int x = ValueToPixelX(f, value, L.xmin, L.xmax);
  canvas.SetPen(colour, style);
  DrawSegment(canvas, x, f.top, x, f.bottom);
  canvas.SetFontColour(colour);
  return x;
}

void DrawBars(Canvas& canvas, const HistogramLayout& L) {
  const GraphFrame& f = canvas.frame;
  canvas.SetPen(colour::Black, PenStyle::Solid);
  canvas.SetBrush(colour::Aqua, BrushStyle::Solid);
  for (int j = 1; j <= L.b + 1; ++j) {
    const int x1 = ValueToPixelX(f, L.lo + (j - 1) * L.h, L.xmin, L.xmax);
    const int x2 = ValueToPixelX(f, L.lo + j * L.h, L.xmin, L.xmax);
    const int y = ValueToPixelY(f, L.heights[j], L.ymin, L.ymax);
    canvas.Rectangle(x1, y, x2 + 1, f.bottom + 1);
  }
}

void DrawReferenceLines(Canvas& canvas, const HistogramLayout& L, const HistogramInput& in) {
  const int y0 = canvas.frame.top;
  canvas.SetBrush(colour::White, BrushStyle::Solid);
  if (in.LSL > -1e36) {
    const int x = ReferenceLine(canvas, L, in.LSL, colour::Green, PenStyle::Dotted);
    // Lower when it would cover the "T" at the same place.
    canvas.TextOut(x + 3, in.LSL == in.T ? y0 + 12 : y0 + 2, "LSL");
  }
  if (in.USL < 1e36) {
    const int x = ReferenceLine(canvas, L, in.USL, colour::Green, PenStyle::Dotted);
    canvas.TextOut(x - 22, y0 + 2, "USL");
  }
  const int xT = ReferenceLine(canvas, L, in.T, colour::Green, PenStyle::Solid);
  canvas.TextOut(xT + 3, y0 + 2, "T");
  if (in.s > 0) {
    const int xl = ReferenceLine(canvas, L, in.mean - 3 * in.s, colour::Red, PenStyle::Dotted);
    canvas.TextOut(xl + 4, y0 + 20, "Xp-3s");
    const int xu = ReferenceLine(canvas, L, in.mean + 3 * in.s, colour::Red, PenStyle::Dotted);
    canvas.TextOut(xu - 33, y0 + 20, "Xp+3s");
  }
  // Without data there is no mean to mark.
  if (in.mean != NO_VALUE) ReferenceLine(canvas, L, in.mean, colour::Red, PenStyle::Solid);
  canvas.SetFontColour(colour::WindowText);
}

}  // namespace

void HistogramGraph(Canvas& canvas, GraphLabels& labels, const HistogramInput& in) {
  const HistogramLayout L = LayOutHistogram(in);
  LabelGraphAxes(canvas, labels, true, "Univariate PCI:  Histogram", "x", L.xmin, L.xmax, L.ymin, L.ymax);
  auto density = [&in](double v) { return NormalDensity(v, in.mean, in.s); };
  if (in.s > 0) {
    PlotFunction(canvas, density, colour::Green, colour::Silver, L.xmin, L.xmax, L.ymin, L.ymax);
    if (L.bars) DrawBars(canvas, L);
    // Again over the bars, without shading.
    PlotFunction(canvas, density, colour::Red, colour::White, L.xmin, L.xmax, L.ymin, L.ymax);
  }
  DrawReferenceLines(canvas, L, in);
}

}  // namespace ketu
