// Tests of the index C^pm (mean on and off target), of the modified index
// C^pm* and of the centring of the process.
#include "univariate/cpm_tests.h"

#include <cmath>

#include "core/app.h"
#include "core/computations.h"
#include "stats/distributions.h"
#include "core/sample_statistics.h"
#include "core/test_rows.h"

namespace ketu {

namespace {

// The 2/9 factor that sets both the mean and the variance of the Wilson-Hilferty cube root.
constexpr double kTwoNinths = 2.0 / 9.0;

// Noncentrality of a sample whose mean lies d = (x - T)/s deviations off target.
double Noncentrality(int n, double mean, double s, double T) {
  // Callers check s > 0 before this call. For example n = 25, mean 10.2, T = 10 and s = 0.4 give d
  // = 0.5 and lambda = 25 * 0.25 = 6.25.
  const double d = (mean - T) / s;
  return n * (d * d);
}

// A mean so far off target (1e300 away, or any offset over a subnormal
// deviation) that lambda leaves the doubles has no chi-square point: the
// Wilson-Hilferty formula turns it into infinity over infinity.
bool Reachable(const IndexTest& r) {
  // If any of the three values is not finite, the caller returns a default IndexTest. The view
  // then shows NO_VALUE and no verdict, never an infinite critical value.
  return std::isfinite(r.lambda) && std::isfinite(r.chiQ) && std::isfinite(r.critical);
}

}  // namespace

// Traced with n = 25, lambda = 6.25 and z = 1.645: A = 31.25, B = 0.2, m ≈ 0.99147 and v ≈
// 0.09238. The root is about 1.1434, its cube about 1.495, and q ≈ 1.495 * 31.25 ≈ 46.7.
WilsonHilferty WilsonHilfertyPoint(double n, double lambda, double z) {
  WilsonHilferty w;
  w.A = n + lambda;
  w.B = lambda / (n + lambda);
  w.m = 1.0 - kTwoNinths * (1.0 + w.B) / w.A;
  w.v = std::sqrt(kTwoNinths * (1.0 + w.B) / w.A);
  const double root = z * w.v + w.m;
  w.q = root * root * root * (n + lambda);
  return w;
}

IndexTest CpmTestMeanIsTarget(int n, double p, double C, double cpm) {
  IndexTest r;
  // A non-positive count leaves the result undecided, with every value at NO_VALUE.
  if (n <= 0) return r;
  r.chiQ = ChiSquareQuantile(n, p);
  // A larger chi-square point q lowers the critical value, because C is divided by sqrt(q / n).
  r.critical = C / std::sqrt(r.chiQ / n);
  r.decided = true;
  r.capable = cpm >= r.critical;
  return r;
}

IndexTest CpmTestMeanNotTarget(int n, double mean, double s, double T, double p, double C, double cpm) {
  IndexTest r;
  // Writing !(s > 0.0) also rejects a NaN deviation. Too few values or no spread leaves the test
  // undecided.
  if (n <= 2 || !(s > 0.0)) return r;
  r.lambda = Noncentrality(n, mean, s, T);
  // The upper 1 - p standard normal point feeds the cube-root approximation.
  const double z = NormalQuantile(1.0 - p);
  r.chiQ = WilsonHilfertyPoint(n, r.lambda, z).q;
  const double d = (mean - T) / s;
  // n(1 + d^2) equals n + lambda, the A of the approximation. With the trace above, q / 31.25 ≈
  // 1.495, and C = 1.33 gives a critical value of about 1.33 / 1.2227 ≈ 1.088.
  r.critical = C / std::sqrt(r.chiQ / (n * (1.0 + d * d)));
  // This discards lambda and the chi-square point as well, so no part of an overflowed computation
  // reaches the view.
  if (!Reachable(r)) return IndexTest{};
  r.decided = true;
  r.capable = cpm >= r.critical;
  return r;
}

IndexTest CpmStarTest(int n, double mean, double s, double T, double alfa, double cpmR, double cpmStar) {
  IndexTest r;
  if (n <= 2 || !(s > 0.0)) return r;
  r.lambda = Noncentrality(n, mean, s, T);
  // Unlike the C^pm test, the level is passed to the normal quantile as given.
  const double z = NormalQuantile(alfa);
  r.chiQ = WilsonHilfertyPoint(n, r.lambda, z).q;
  // lambda / n + 1 is 1 + d^2, so the critical value is CpmR * sqrt((1 + d^2)(n - 1) / q).
  r.critical = std::sqrt((r.lambda / n + 1.0) * (n - 1.0) / r.chiQ) * cpmR;
  if (!Reachable(r)) return IndexTest{};
  r.decided = true;
  r.capable = cpmStar >= r.critical;
  return r;
}

CentringTest MeanIsTargetTest(int n, double mean, double s, double T, double alfa) {
  CentringTest r;
  // With s not positive, both tk and t stay NO_VALUE and the test stays undecided.
  if (s > 0.0) {
    // For example n = 16 and |x - T| / s = 0.5 give tk = 0.5 * 4 = 2.0.
    r.tk = (std::fabs(mean - T) / s) * std::sqrt(static_cast<double>(n));
    r.t = StudentQuantile(n - 1, alfa);
  }
  if (r.tk != NO_VALUE && r.t != NO_VALUE) {
    r.decided = true;
    // A tk equal to t still counts as centred; only a larger tk rejects centring.
    r.centred = !(r.tk > r.t);
  }
  return r;
}

namespace {

constexpr const char* kPrefix = "Univariate PCI:  ";
// E marks an empty slot among the sixteen rows of a result view.
constexpr int E = P::Empty;

const Text kCapabilityLabel{"Způsobilost procesu:  ", "Process capability:   "};
const Text kCentringLabel{"Centrování procesu:", "Centralization:       "};

// `n` holds the count in use (the typed one in Statistics mode); the
// statistics come from the data in Sample mode and are typed otherwise.
void RunStatistics(App& app, bool indices) {
  // The indices are recomputed only when asked. The C^pm tests ask only in Sample mode, so a typed
  // Cpm or CpmStar survives in Statistics mode.
  app.V(P::n) = app.col.n;
  SampleStatistics(app.Sample(), app.col.values(), app.col.n, app.reg);
  if (indices) ClassicIndices(app.reg);
}

void ShowIndexTest(App& app, const IndexTest& r, int criticalEntry) {
  // The critical value is written even when undecided, so the row then shows NO_VALUE.
  app.V(criticalEntry) = r.critical;
  if (r.decided) SetVerdict(app, P::Verdict, r.capable);
}

}  // namespace

void TestCpmMeanIsTarget(App& app) {
  app.graph = GraphKind::None;
  app.SetTitle(kPrefix, "Test C^pm pro průměr = T", "Test C^pm for average = T");
  if (app.Sample()) {
    app.SetResultView({P::n, P::T, P::x, P::s, P::USL, P::LSL, P::p, P::C, P::Cpm, P::CpmMin, E, P::Verdict, E, E, E, E});
    app.MarkInputs({P::T, P::USL, P::LSL, P::p, P::C});
  } else {
    app.SetResultView({P::n, E, E, E, E, E, P::p, P::C, P::Cpm, P::CpmMin, E, P::Verdict, E, E, E, E});
    app.MarkInputs({P::T, P::USL, P::LSL, P::p, P::C, P::n, P::Cpm});
  }
  RunStatistics(app, app.Sample());
  app.V(P::CpmMin) = NO_VALUE;
  // The placeholder stays unless ShowIndexTest reaches a decided result and overwrites it.
  SetTextRow(app, P::Verdict, kCapabilityLabel, " --- ");
  ShowIndexTest(app, CpmTestMeanIsTarget(app.col.n, app.V(P::p), app.V(P::C), app.V(P::Cpm)), P::CpmMin);
}

void TestCpmMeanNotTarget(App& app) {
  app.graph = GraphKind::None;
  app.SetTitle(kPrefix, "Test C^pm pro průměr různý od T", "Test C^pm for average <> T");
  app.SetResultView(
      {P::n, P::T, P::x, P::s, P::USL, P::LSL, P::p, P::C, P::Cpm, P::lamb, P::ChiQLambda, P::CpmMin, E, P::Verdict, E, E});
  if (app.Sample()) {
    app.MarkInputs({P::T, P::USL, P::LSL, P::p, P::C});
  } else {
    app.MarkInputs({P::T, P::USL, P::LSL, P::p, P::C, P::n, P::x, P::s, P::Cpm});
  }
  RunStatistics(app, app.Sample());
  // Without enough data no lambda or chi-square point belongs to this
  // sample; a value left from an earlier run must not be shown.
  app.V(P::lamb) = NO_VALUE;
  app.V(P::ChiQLambda) = NO_VALUE;
  app.V(P::CpmMin) = NO_VALUE;
  SetTextRow(app, P::Verdict, kCapabilityLabel, " --- ");
  const IndexTest r = CpmTestMeanNotTarget(app.col.n, app.V(P::x), app.V(P::s), app.V(P::T), app.V(P::p), app.V(P::C),
                                           app.V(P::Cpm));
  // These rows get NO_VALUE when the test could not be computed or its values left the doubles.
  app.V(P::lamb) = r.lambda;
  app.V(P::ChiQLambda) = r.chiQ;
  ShowIndexTest(app, r, P::CpmMin);
}

void TestMeanIsTarget(App& app) {
  app.graph = GraphKind::None;
  app.SetTitle(kPrefix, "Test předpokladu o střední hodnotě", "Test - Average = T");
  app.SetResultView({P::n, P::T, P::x, P::s, P::alfa, P::TK, P::t, E, P::Verdict, E, E, E, E, E, E, E});
  if (app.Sample()) {
    app.MarkInputs({P::T, P::alfa});
  } else {
    app.MarkInputs({P::T, P::alfa, P::n, P::x, P::s});
  }
  // This test always recomputes the classic indices, in Statistics mode too.
  RunStatistics(app, true);
  SetTextRow(app, P::Verdict, kCentringLabel, " --- ");
  const CentringTest r = MeanIsTargetTest(app.col.n, app.V(P::x), app.V(P::s), app.V(P::T), app.V(P::alfa));
  app.V(P::TK) = r.tk;
  app.V(P::t) = r.t;
  if (r.decided) SetVerdict(app, P::Verdict, r.centred);
}

void TestCpmStar(App& app) {
  app.graph = GraphKind::None;
  app.SetTitle(kPrefix, "Test C^pm*", "Test C^pm*");
  if (app.Sample()) {
    app.SetResultView(
        {P::n, P::T, P::x, P::s, P::USL, P::LSL, P::alfa, P::CpmStar, P::CpmR, P::CpmStarMin, E, P::Verdict, E, E, E, E});
    app.MarkInputs({P::T, P::USL, P::LSL, P::alfa, P::CpmR});
  } else {
    app.SetResultView(
        {P::n, P::T, P::x, P::s, E, E, P::alfa, P::CpmStar, P::CpmR, P::CpmStarMin, E, P::Verdict, E, E, E, E});
    app.MarkInputs({P::T, P::USL, P::LSL, P::alfa, P::CpmR, P::n, P::x, P::s, P::CpmStar});
  }
  RunStatistics(app, app.Sample());
  app.V(P::CpmStarMin) = NO_VALUE;
  SetTextRow(app, P::Verdict, kCapabilityLabel, " --- ");
  ShowIndexTest(app,
                CpmStarTest(app.col.n, app.V(P::x), app.V(P::s), app.V(P::T), app.V(P::alfa), app.V(P::CpmR),
                            app.V(P::CpmStar)),
                P::CpmStarMin);
}

}  // namespace ketu
