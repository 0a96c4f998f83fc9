// Outlier test: is the smallest or the largest value of the column an
// outlier (Grubbs' maximum normed residual)?
#include "univariate/outliers.h"

#include "core/app.h"
#include "core/computations.h"
#include "stats/distributions.h"
#include "core/sample_statistics.h"
#include "core/test_rows.h"

namespace ketu {

double SnapToGrubbsLevel(double alfa) {
  if (alfa > 0.09 && alfa <= 1.0) return 0.1;
  if (alfa > 0.06 && alfa <= 0.09) return 0.075;
  if (alfa > 0.04 && alfa <= 0.06) return 0.05;
  if (alfa > 0.0 && alfa <= 0.04) return 0.025;
  return alfa;
}

// All three numbers stay NO_VALUE unless s > 0. Even then, t can come back NO_VALUE, which leaves
// the test undecided. For example, mean 10, s 2, X[1] = 5 and X[n] = 14 give U[1] = 2.5 and U[n] =
// 2.0; with t = 2.3 only the minimum is an outlier.
OutlierResult OutlierStatistics(int n, double mean, double s, double xMin, double xMax, double alfa) {
  OutlierResult r;
  if (s > 0.0) {
    r.u1 = (mean - xMin) / s;
    r.un = (xMax - mean) / s;
    r.t = GrubbsCriticalValue(n, true, alfa);
  }
  // U[1] stands for both statistics, because U[1] and U[n] are set together.
  if (r.u1 != NO_VALUE && r.t != NO_VALUE) {
    r.decided = true;
    r.minIsOutlier = r.u1 > r.t;
    r.maxIsOutlier = r.un > r.t;
  }
  return r;
}

// For example, mean 10, s 2 and t 2.3 give limits of 5.4 and 14.6.
OutlierLimits OutlierCriticalLimits(double mean, double s, double t) { return {mean - s * t, mean + s * t}; }

namespace {

constexpr int E = P::Empty;

const Text kHeading{"Závěr:", "Conclusion:"};
const Text kMinVerdict{"  -  X[1] je odlehlá:", "  -  X[1] is outlier:"};
const Text kMaxVerdict{"  -  X[n] je odlehlá:", "  -  X[n] is outlier:"};

// Typed extremes cannot lie on the wrong side of the typed mean.
void KeepTypedExtremesAroundMean(App& app) {
  const double mean = app.V(P::x);
  // Clamping a typed extreme to the mean makes its statistic 0, never negative.
  if (app.V(P::X1) > mean) app.V(P::X1) = mean;
  if (app.V(P::Xn) < mean) app.V(P::Xn) = mean;
}

}  // namespace

void OutlierTest(App& app) {
  app.graph = GraphKind::Outliers;
  app.SetTitle("Univariate PCI: ", "Test odlehlých hodnot", "Test of outliers");
  app.SetResultView(
      {P::n, P::x, P::s, P::alfa, P::X1, P::Xn, P::t, P::U1, P::Un, E, P::Conclusion, P::X1Outlier, P::XnOutlier, E, E, E});
  if (app.Sample()) {
    app.MarkInputs({P::alfa});
  } else {
    app.MarkInputs({P::alfa, P::n, P::x, P::s, P::X1, P::Xn});
  }
  const int n = app.col.n;
  // The user sees the level the table actually uses, and it stays so.
  if (n <= OUTLIER_TABLE_MAX_N) app.V(P::alfa) = SnapToGrubbsLevel(app.V(P::alfa));

  app.V(P::n) = n;
  const Extremes e = SampleStatistics(app.Sample(), app.col.values(), n, app.reg);
  ClassicIndices(app.reg);

  if (app.Sample()) {
    app.V(P::X1) = e.min;
    app.V(P::Xn) = e.max;
  } else {
    KeepTypedExtremesAroundMean(app);
  }

  // The rows are reset on each run, so an undecided test shows " -- " rather than an earlier
  // verdict.
  SetTextRow(app, P::Conclusion, kHeading, "");
  SetTextRow(app, P::X1Outlier, kMinVerdict, " -- ");
  SetTextRow(app, P::XnOutlier, kMaxVerdict, " -- ");
  const OutlierResult r =
      OutlierStatistics(n, app.V(P::x), app.V(P::s), app.V(P::X1), app.V(P::Xn), app.V(P::alfa));
  app.V(P::U1) = r.u1;
  app.V(P::Un) = r.un;
  app.V(P::t) = r.t;
  if (r.decided) {
    SetVerdict(app, P::X1Outlier, r.minIsOutlier);
    SetVerdict(app, P::XnOutlier, r.maxIsOutlier);
  }
}

}  // namespace ketu
