// The values on a line between the two critical limits x̄ ± s·t of the
// outlier test; a value beyond a limit is judged an outlier.
#include <algorithm>
#include <vector>

#include "graphs/graph_routines.h"
#include "graphs/primitives.h"
#include "univariate/outliers.h"

namespace ketu {

void OutlierGraph(Canvas& canvas, GraphLabels& labels, const OutlierGraphInput& in, Random& rng) {
  if (!(in.s > 0) || in.xMin == NO_VALUE || in.xMax == NO_VALUE || in.t == NO_VALUE) {
    ShowGraphUndefined(canvas, labels);
    return;
  }
  const auto [lo, hi] = OutlierCriticalLimits(in.mean, in.s, in.t);
  double xmin = std::min(lo, in.xMin);
  double xmax = std::max(hi, in.xMax);
  WidenRange(xmin, xmax);
  // The vertical axis carries no quantity; it only spreads the points.
  constexpr double ymin = -2, ymax = 2;

  const char* title = in.english ? "Univariate PCI:  Outliers" : "Univariate PCI:  Odlehlé hodnoty";
  LabelGraphAxes(canvas, labels, false, title, "x", xmin, xmax, ymin, ymax);

  const GraphFrame& f = canvas.frame;
  canvas.SetPen(colour::Red, PenStyle::Solid);
  canvas.SetBrush(colour::White, BrushStyle::Solid);
  const int plo = ValueToPixelX(f, lo, xmin, xmax);
  const int phi = ValueToPixelX(f, hi, xmin, xmax);
  DrawSegment(canvas, plo, f.top, plo, f.bottom);
  DrawSegment(canvas, phi, f.top, phi, f.bottom);
  canvas.TextOut(plo + 3, f.bottom - 18, FormatAxisValue(lo).text);
  const AxisText upper = FormatAxisValue(hi);
  canvas.TextOut(phi - 3 * upper.units - 3, f.bottom - 18, upper.text);  // ends left of its line

  canvas.SetBrushColour(colour::Black);
  if (in.values.size() > 1) {
    std::vector<double> x(in.values.begin(), in.values.end());
    std::sort(x.begin(), x.end());
    for (double v : x) {
      const int px = ValueToPixelX(f, v, xmin, xmax);
      // Random height in [-1, 1): separates coinciding values.
      const double r = 2 * rng.Uniform01() - 1;
      const int py = ValueToPixelY(f, r, ymin, ymax);
      canvas.Ellipse(px - 2, py - 2, px + 2, py + 2);
    }
  }
}

}  // namespace ketu
