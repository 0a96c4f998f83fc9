/*
 * Estimates the capability of non-normal data by fitting a logistic polynomial to the empirical
 * distribution function. Values are sorted and turned into one regression point per group of equal
 * values. The points are reduced to power sums in a centred variable, and the normal equations
 * built from those sums give the coefficients and the residual. CastagliolaIndices maps the fitted
 * proportions at both limits through the normal quantile into Cp and Cpk, and Castagliola writes
 * these into the app's records after the sample statistics.
 */
#include "nonnormal/castagliola.h"

#include <algorithm>
#include <cmath>

#include "core/app.h"
#include "core/computations.h"
#include "stats/distributions.h"
#include "stats/matrix.h"
#include "core/sample_statistics.h"

namespace ketu {

namespace {

constexpr int kMinimumCount = 5;

// Rounds in the current rounding mode (halves to even by default), then clamps: k = 2.5 gives 2, k
// = 7 gives 5, k = 0 gives 1.
int DegreeFromK(double k) { return std::clamp(static_cast<int>(std::nearbyint(k)), 1, 5); }

}  // namespace

RegressionPoints BuildRegressionPoints(std::span<const double> sorted) {
  RegressionPoints points;
  const int n = static_cast<int>(sorted.size());
  int groupStart = 1;  // 1-based index of the first value of the current group
  // Stopping at n - 1 means the largest group never yields a point. For sorted {1, 1, 2, 3}: i = 2
  // gives U = 1, P = 0.5, Y = 0, added to SSY twice; i = 3 gives U = 2, P = 0.75, Y = ln 3, added
  // once; belowTop = 3.
  for (int i = 1; i <= n - 1; ++i) {
    if (!(sorted[i - 1] < sorted[i])) continue;  // not the last of its group
    const double p = static_cast<double>(i) / n;
    const double y = std::log(p / (1 - p));
    points.U.push_back(sorted[i - 1]);
    points.P.push_back(p);
    points.Y.push_back(y);
    for (int repeat = groupStart; repeat <= i; ++repeat) points.SSY += y * y;
    points.belowTop = i;
    groupStart = i + 1;
  }
  return points;
}

std::vector<double> SortedValues(std::span<const double> values) {
  std::vector<double> sorted(values.begin(), values.end());
  SortAscending(sorted);
  return sorted;
}

double LogisticPolynomial(int d, const std::array<double, 6>& c, double x) {
  double P = c[d];
  for (int i = d - 1; i >= 0; --i) P = P * x + c[i];
  // Clamps far tails to exactly 0 or 1 instead of evaluating exp on a large argument.
  if (std::fabs(P) > 80) return P > 0 ? 1 : 0;
  return 1 / (1 + std::exp(-P));
}

double LogisticFit::Evaluate(double x) const { return LogisticPolynomial(degree, c, (x - centre) / scale); }

PowerSums SumPowers(const RegressionPoints& points) {
  PowerSums sums;
  const int m = points.m();
  if (m < 2) return sums;
  const double lowest = points.U.front(), highest = points.U.back();
  sums.centre = (lowest + highest) / 2;
  sums.scale = (highest - lowest) / 2;  // > 0: at least two distinct points

  // Accumulated point by point, each sum from zero in the points' order.
  for (int j = 0; j < m; ++j) {
    // The lowest point maps to -1 and the highest to +1; powers up to t^10 are kept because degree
    // 5 needs t^(r+s) with r + s up to 10.
    const double t = (points.U[j] - sums.centre) / sums.scale;
    double power = 1;
    for (std::size_t e = 0; e < sums.t.size(); ++e) {
      if (e > 0) power *= t;
      sums.t[e] += power;
      if (e < sums.Yt.size()) sums.Yt[e] += points.Y[j] * power;
    }
  }
  return sums;
}

LogisticFit FitLogisticPolynomial(const RegressionPoints& points, int degree) {
  return FitLogisticPolynomial(points, SumPowers(points), degree);
}

LogisticFit FitLogisticPolynomial(const RegressionPoints& points, const PowerSums& sums, int degree) {
  LogisticFit fit;
  fit.degree = std::clamp(degree, 1, 5);
  const int d = fit.degree;
  fit.defined = points.m() >= d + 1;
  if (!fit.defined) return fit;
  fit.centre = sums.centre;
  fit.scale = sums.scale;

  // Normal equations A c = b with A[i][j] = sum of t^(i+j), b[i] = sum of Y t^i.
  Matrix10 A{};
  Vector10 b{};
  // A and b are filled from index 1, and the solution is read back from index 1 as well.
  for (int r = 0; r <= d; ++r) {
    for (int s = 0; s <= d; ++s) A[r + 1][s + 1] = sums.t[r + s];
    b[r + 1] = sums.Yt[r];
  }
  const Vector10 c = SolveLinearSystem(A, b, d + 1);

  double explained = 0;
  for (int i = 0; i <= d; ++i) {
    fit.c[i] = c[i + 1];
    fit.b[i] = b[i + 1];
    explained += b[i + 1] * c[i + 1];
  }
  fit.RSS = points.SSY - explained;
  return fit;
}

CastagliolaResult CastagliolaIndices(std::span<const double> values, double k, double LSL, double USL) {
  CastagliolaResult r{{}, {}, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE};
  // Set before the early returns, so even an undefined result reports the rounded degree.
  r.fit.degree = DegreeFromK(k);
  if (static_cast<int>(values.size()) < kMinimumCount) return r;
  r.points = BuildRegressionPoints(SortedValues(values));
  r.fit = FitLogisticPolynomial(r.points, r.fit.degree);
  if (!r.fit.defined) return r;

  r.zU = NormalQuantile(r.fit.Evaluate(USL));
  r.zL = NormalQuantile(r.fit.Evaluate(LSL));
  // Equivalent normal indices exist only with the limits on either side of
  // the fitted median.
  if (r.zU >= 0 && r.zL <= 0) {
    r.deviation = r.fit.RSS / r.points.belowTop;
    // The nearer limit in normal units decides: zU = 3.3, zL = -2.7 give Cpk = 0.9 and Cp = 1.0.
    r.Cpk = (-r.zL >= r.zU ? r.zU : -r.zL) / 3;
    r.Cp = (r.zU - r.zL) / 6;
  }
  return r;
}

void Castagliola(App& app) {
  app.graph = GraphKind::Castagliola;
  app.SetTitle("Univariate PCI, ", "NoN rozdělení: Castagliolova metoda", "NoN distribution: Castagliola`s method");
  app.SetResultView({P::n, P::kDegree, P::LSL, P::T, P::USL, P::x, P::s, P::PolyDeviation, P::CpkPoly, P::CpPoly,
                     P::Empty, P::Empty, P::Empty, P::Empty, P::Empty, P::Empty});
  app.MarkInputs({P::kDegree, P::LSL, P::T, P::USL});

  app.V(P::n) = app.col.n;
  // Cleared first, so the early return below leaves these three at NO_VALUE rather than at values
  // from an earlier run.
  app.V(P::PolyDeviation) = NO_VALUE;
  app.V(P::CpkPoly) = NO_VALUE;
  app.V(P::CpPoly) = NO_VALUE;
  SampleStatistics(app.Sample(), app.col.values(), app.col.n, app.reg);
  if (!app.Sample()) return;

  const CastagliolaResult r = CastagliolaIndices(app.col.values(), app.V(P::kDegree), app.V(P::LSL), app.V(P::USL));
  app.V(P::PolyDeviation) = r.deviation;
  app.V(P::CpkPoly) = r.Cpk;
  app.V(P::CpPoly) = r.Cp;
}

}  // namespace ketu
