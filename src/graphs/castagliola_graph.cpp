// The empirical distribution of the sample against the logistic polynomials
// of degrees 1 to 5 fitted to it; the degree in use is drawn red, on top.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "graphs/graph_routines.h"
#include "graphs/primitives.h"

namespace ketu {

namespace {

constexpr int kMaxDegree = 5;

// Each distinct value below the largest, with the proportion of values up
// to it and the logit of that proportion; the largest value's proportion
// would be 1, whose logit does not exist.
struct EmpiricalPoints {
  std::vector<double> U, P, Y;
};

EmpiricalPoints EmpiricalPointsOf(const std::vector<double>& sorted) {
  EmpiricalPoints points;
  const double n = static_cast<double>(sorted.size());
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (!(sorted[i - 1] < sorted[i])) continue;
    const double p = static_cast<double>(i) / n;
    points.U.push_back(sorted[i - 1]);
    points.P.push_back(p);
    points.Y.push_back(std::log(p / (1 - p)));
  }
  return points;
}

// Least squares of the logits on a polynomial of the given degree, through
// the normal equations (power sums point by point). The coefficient of x^i
// is c[i + 1].
Vector10 FitLogit(const EmpiricalPoints& points, int degree) {
  Matrix10 A{};
  Vector10 b{};
  for (std::size_t j = 0; j < points.U.size(); ++j) {
    std::array<double, 2 * kMaxDegree + 1> power{};
    power[0] = 1;
    for (int r = 1; r <= 2 * degree; ++r) power[r] = power[r - 1] * points.U[j];
    for (int i = 0; i <= degree; ++i) {
      for (int k = 0; k <= degree; ++k) A[i + 1][k + 1] += power[i + k];
      b[i + 1] += points.Y[j] * power[i];
    }
  }
  return SolveLinearSystem(A, b, degree + 1);
}

double LogisticOf(int degree, const Vector10& c, double x) {
  double p = c[degree + 1];
  for (int i = degree - 1; i >= 0; --i) p = p * x + c[i + 1];
  if (std::fabs(p) > 80) return p > 0 ? 1 : 0;
  return 1 / (1 + std::exp(-p));
}

void PlotFit(Canvas& canvas, const EmpiricalPoints& points, int degree, Colour colour, double xmin, double xmax) {
  const Vector10 c = FitLogit(points, degree);
  PlotFunction(
      canvas, [&](double x) { return LogisticOf(degree, c, x); }, colour, colour::White, xmin, xmax, 0, 1);
}

}  // namespace

void CastagliolaGraph(Canvas& canvas, GraphLabels& labels, const CastagliolaGraphInput& in) {
  if (in.values.size() <= 4) {
    ShowGraphUndefined(canvas, labels);
    return;
  }
  std::vector<double> sorted(in.values.begin(), in.values.end());
  std::sort(sorted.begin(), sorted.end());
  double xmin = sorted.front(), xmax = sorted.back();
  WidenEmptyRange(xmin, xmax);
  const double w = xmax - xmin;
  xmin = xmin - 2 * w / 10;
  xmax = xmax + 2 * w / 10;

  LabelGraphAxes(canvas, labels, true, in.english ? "Castagliola`s method" : "Castagliolova metoda", "x", xmin, xmax,
                 0, 1);
  const EmpiricalPoints points = EmpiricalPointsOf(sorted);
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
    if (e != used) PlotFit(canvas, points, e, c, xmin, xmax);
  }
  PlotFit(canvas, points, used, colour::Red, xmin, xmax);  // on top of the others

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
