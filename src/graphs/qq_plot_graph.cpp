// Normal Q-Q plot: the ordered values against approximate normal quantiles
// of their plotting positions, with the line x̄ + s·u they would follow.
#include <algorithm>
#include <cmath>
#include <vector>

#include "graphs/graph_routines.h"
#include "graphs/primitives.h"
#include "univariate/normality.h"

namespace ketu {

// A single value gives no line to draw through the points, so fewer than two values show the
// undefined-graph message and return before anything else is drawn.
void QQPlotGraph(Canvas& canvas, GraphLabels& labels, const QQPlotInput& in) {
  const int n = static_cast<int>(in.values.size());
  if (n < 2) {
    ShowGraphUndefined(canvas, labels);
    return;
  }
  const std::vector<double> x = SortedCopy(in.values);
  // U is indexed from 1 and U[0] stays unused, so U[i] is the plotting position paired with x[i -
  // 1], the i-th smallest value.
  std::vector<double> U(n + 1);
  for (int i = 1; i <= n; ++i) U[i] = QQPlottingPosition(i, n);

  // The horizontal range runs from the first to the last plotting position, then is widened.
  double umin = U[1], umax = U[n];
  WidenRange(umin, umax);

  auto line = [&in](double u) { return in.mean + in.s * u; };
  // The vertical range must hold both the sorted extremes and the line's values at the axis ends;
  // otherwise the red line could leave the frame.
  double ymin = std::min(x.front(), line(umin));
  double ymax = std::max(x.back(), line(umax));
  // A missing limit has no place on the axis.
  const bool lower = FiniteLimit(in.LSL), upper = FiniteLimit(in.USL);
  if (lower) ymin = std::min(ymin, in.LSL);
  if (upper) ymax = std::max(ymax, in.USL);
  WidenRange(ymin, ymax);

  const char* title =
      in.english ? "Univariate PCI, normality: Q-Q graph" : "Univariate PCI, normalita souboru:  Q-Q graf";
  LabelGraphAxes(canvas, labels, true, title, "Up(i)", umin, umax, ymin, ymax);
  PlotFunction(canvas, line, colour::Red, colour::White, umin, umax, ymin, ymax);

  const GraphFrame& f = canvas.frame;
  canvas.SetPen(colour::Red, PenStyle::Solid);
  canvas.SetBrush(colour::Black, BrushStyle::Solid);
  for (int i = 1; i <= n; ++i) {
    const int px = ValueToPixelX(f, U[i], umin, umax);
    const int py = ValueToPixelY(f, x[i - 1], ymin, ymax);
    // Each point is a 5 x 5 pixel circle centred on (px, py).
    canvas.Ellipse(px - 2, py - 2, px + 2, py + 2);
  }

  canvas.SetPen(colour::Blue, PenStyle::Dotted);
  // Limits found missing above are skipped; each finite one is a dotted blue line across the whole
  // frame.
  for (auto [limit, finite] : {std::pair{in.LSL, lower}, std::pair{in.USL, upper}}) {
    if (!finite) continue;
    const int y = ValueToPixelY(f, limit, ymin, ymax);
    DrawSegment(canvas, f.left, y, f.right, y);
  }
}

}  // namespace ketu
