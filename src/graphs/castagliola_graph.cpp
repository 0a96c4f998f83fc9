// The empirical distribution of the sample against the logistic polynomials
// of degrees 1 to 5 fitted to it; the degree in use is drawn red, on top.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "graphs/graph_routines.h"
#include "graphs/primitives.h"
#include "nonnormal/castagliola.h"

namespace ketu {

namespace {

constexpr int kMaxDegree = 5;

// The fit the indices use, drawn over the whole frame. A degree with fewer
// distinct points than coefficients has no fit and no curve.
void PlotFit(Canvas& canvas, const RegressionPoints& points, const PowerSums& sums, int degree, Colour colour,
             double xmin, double xmax) {
  const LogisticFit fit = FitLogisticPolynomial(points, sums, degree);
  if (!fit.defined) return;
  PlotFunction(
      canvas, [&fit](double x) { return fit.Evaluate(x); }, colour, colour::White, xmin, xmax, 0, 1);
}

}  // namespace

void CastagliolaGraph(Canvas& canvas, GraphLabels& labels, const CastagliolaGraphInput& in) {
  if (in.values.size() <= 4) {
    ShowGraphUndefined(canvas, labels);
    return;
  }
  const std::vector<double> sorted = SortedValues(in.values);
  double xmin = sorted.front(), xmax = sorted.back();
  WidenRange(xmin, xmax, 2);

  LabelGraphAxes(canvas, labels, true, in.english ? "Castagliola`s method" : "Castagliolova metoda", "x", xmin, xmax,
                 0, 1);
  const RegressionPoints points = BuildRegressionPoints(sorted);
  const PowerSums sums = SumPowers(points);
  // The degree the editing rules allow; k = 2.5 is degree 2, 3.5 degree 4.
  const double k = in.k >= 1 ? std::min(in.k, double(kMaxDegree)) : 1.0;
  const int used = static_cast<int>(std::nearbyint(k));

  constexpr std::array<Colour, kMaxDegree + 1> palette{0, colour::Blue, colour::Green, colour::Olive, colour::Navy,
                                                       colour::Purple};
  canvas.SetPen(colour::Black, PenStyle::Solid);
  canvas.SetBrush(colour::White, BrushStyle::Solid);
  for (int e = 1; e <= kMaxDegree; ++e) {
    const Colour c = e == used ? colour::Red : palette[e];
    canvas.SetPenColour(c);
    DrawSegment(canvas, 10, 12 * e + 10, 60, 12 * e + 10);
    canvas.TextOut(70, 12 * e + 6, std::string("K = ") + static_cast<char>('0' + e));
    if (e != used) PlotFit(canvas, points, sums, e, c, xmin, xmax);
  }
  PlotFit(canvas, points, sums, used, colour::Red, xmin, xmax);  // on top of the others

  const GraphFrame& f = canvas.frame;
  canvas.SetPen(colour::Black, PenStyle::Solid);
  canvas.SetBrush(colour::Yellow, BrushStyle::Solid);
  for (std::size_t j = 0; j < points.U.size(); ++j) {
    const int px = ValueToPixelX(f, points.U[j], xmin, xmax);
    const int py = ValueToPixelY(f, points.P[j], 0, 1);
    canvas.Ellipse(px - 2, py - 2, px + 2, py + 2);
  }
}

}  // namespace ketu
