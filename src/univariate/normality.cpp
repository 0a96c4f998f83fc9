// Normality tests of the active column: skewness and kurtosis, Anderson-
// Darling and Shapiro-Wilk, all with the normal Q-Q plot as their graph.
#include "univariate/normality.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/app.h"
#include "core/computations.h"
#include "stats/distributions.h"
#include "stats/matrix.h"
#include "core/sample_statistics.h"
#include "univariate/shapiro_wilk.h"
#include "core/test_rows.h"

namespace ketu {

NormalityTest SkewKurtTest(int n, double sk, double ku, double alfa) {
  NormalityTest r;
  if (ku == NO_VALUE || sk == NO_VALUE || n == 0) return r;
  r.critical = ChiSquareQuantile(2, alfa);
  r.tk = sk * sk / (6.0 / n) + ku * ku / (24.0 / n);
  r.decided = true;
  // A statistic equal to the critical value still counts as normal.
  r.normal = !(r.tk > r.critical);
  return r;
}

// For example, n = 20 gives 1.0348 * (1 - 0.05065 - 0.002325) = 0.980, and the value rises towards
// 1.0348 as n grows.
double AndersonDarlingCritical(int n) {
  const double nn = static_cast<double>(n);
  return 1.0348 * (1.0 - 1.013 / nn - 0.93 / (nn * nn));
}

// The nested form expands to 1 - 1/a^2 + 3/a^4 - 15/a^6 + 105/a^8, and the result is ln phi(a) -
// ln a + ln(series). The caller must pass a nonzero a.
double LogNormalUpperTail(double a) {
  const double inv = 1.0 / (a * a);
  const double series = 1.0 - inv * (1.0 - 3.0 * inv * (1.0 - 5.0 * inv * (1.0 - 7.0 * inv)));
  const double logSqrt2Pi = 0.5 * std::log(2.0 * std::numbers::pi);
  return -0.5 * (a * a) - std::log(a) - logSqrt2Pi + std::log(series);
}

std::vector<double> SortedCopy(std::span<const double> values) {
  std::vector<double> sorted(values.begin(), values.end());
  SortAscending(sorted);
  return sorted;
}

// For example, i = 1 and n = 9 give p = 0.1, L = ln 9 = 2.197 and U = -1.275, against the exact
// quantile of -1.282. The middle rank gives p = 0.5 and U = 0.
double QQPlottingPosition(int i, int n) {
  const double p = i / (n + 1.0);
  const double L = std::log(1.0 / p - 1.0);
  return -9.4 * L / (std::fabs(L) + 14.0);
}

// The critical value is set before s is checked, so for n >= 20 it can be shown while TK stays
// NO_VALUE.
NormalityTest AndersonDarlingTest(std::span<const double> values, double mean, double s) {
  NormalityTest r;
  const int n = static_cast<int>(values.size());
  if (n < 20) return r;
  r.critical = AndersonDarlingCritical(n);
  if (mean == NO_VALUE || !(s > 0.0)) return r;
  const std::vector<double> x = SortedCopy(values);
  // Equal values may leave a rounding residue in s; nothing to test then.
  if (x.front() == x.back()) return r;
  // Phi once per order statistic: the sum pairs ln Phi(z(i)) with
  // ln(1 - Phi(z(n+1-i))). Where Phi rounds to exactly 0 or 1 the tail's
  // logarithm comes from its asymptotic expansion instead of ln 0.
  std::vector<double> logLower(x.size()), logUpper(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double z = (x[i] - mean) / s;
    const double P = NormalCdf(z);
    // P rounds to 0 only for a very negative z. By symmetry, ln Phi(z) = ln(1 - Phi(-z)), which
    // the tail expansion gives at -z.
    logLower[i] = P > 0.0 ? std::log(P) : LogNormalUpperTail(-z);
    logUpper[i] = P < 1.0 ? std::log(1.0 - P) : LogNormalUpperTail(z);
  }
  double S = 0.0;
  // logUpper[n - i] is the 0-based slot of x(n+1-i), so the smallest value is paired with the
  // largest.
  for (int i = 1; i <= n; ++i) S += (2.0 * i - 1.0) * (logLower[i - 1] + logUpper[n - i]);
  r.tk = -n - S / n;
  r.decided = true;
  r.normal = !(r.tk > r.critical);
  return r;
}

namespace {

constexpr const char* kPrefix = "Univariate PCI: ";
constexpr int E = P::Empty;

const Text kNormalityLabel{"Normalita rozdělení:  ", "Normality:            "};

// The start all three tests share: Q-Q plot, `n`, outputs cleared, the
// conclusion pending, then the statistics of the column.
void StartNormalityTest(App& app, std::initializer_list<int> outputs) {
  app.V(P::n) = app.col.n;
  for (int entry : outputs) app.V(entry) = NO_VALUE;
  SetTextRow(app, P::Verdict, kNormalityLabel, " --- ");
  // The callers read Sk, Ku, x, s or sgm2 from the registry only after this call, so it has to
  // come before each test.
  SampleStatistics(app.Sample(), app.col.values(), app.col.n, app.reg);
  ClassicIndices(app.reg);
}

}  // namespace

void NormalitySkewKurt(App& app) {
  app.graph = GraphKind::QQPlot;
  app.SetTitle(kPrefix, "Test normality (Sk,Ku)", "Test of normality (Sk,Ku)");
  app.SetResultView({P::n, P::Sk, P::Ku, P::TK, P::alfa, P::ChiQ, E, P::Verdict, E, E, E, E, E, E, E, E});
  app.MarkInputs({P::alfa});
  StartNormalityTest(app, {P::ChiQ, P::TK});
  const NormalityTest r = SkewKurtTest(app.col.n, app.V(P::Sk), app.V(P::Ku), app.V(P::alfa));
  app.V(P::ChiQ) = r.critical;
  app.V(P::TK) = r.tk;
  // An undecided test leaves the " --- " placeholder that StartNormalityTest wrote.
  if (r.decided) SetVerdict(app, P::Verdict, r.normal);
}

void NormalityAndersonDarling(App& app) {
  app.graph = GraphKind::QQPlot;
  app.SetTitle(kPrefix, "Test normality (Anderson-Darling)", "Test of normality (Anderson-Darling)");
  app.SetResultView({P::n, P::x, P::s, E, P::TK, P::t, E, P::Verdict, E, E, E, E, E, E, E, E});
  StartNormalityTest(app, {P::t, P::TK});
  const NormalityTest r = AndersonDarlingTest(app.col.values(), app.V(P::x), app.V(P::s));
  app.V(P::t) = r.critical;
  app.V(P::TK) = r.tk;
  if (r.decided) SetVerdict(app, P::Verdict, r.normal);
}

void NormalityShapiroWilk(App& app) {
  app.graph = GraphKind::QQPlot;
  app.SetTitle(kPrefix, "Test normality (Shapiro-Wilk)", "Test of normality (Shapiro-Wilk)");
  app.SetResultView({P::n, P::x, P::s, E, P::alfa, P::TK, P::W2, P::t, E, P::Verdict, E, E, E, E, E, E});
  app.MarkInputs({P::alfa});
  for (int entry : {P::TK, P::W2, P::t}) app.reg[entry].symbol = ShapiroWilkDisplaySymbol(entry);
  StartNormalityTest(app, {P::t, P::TK, P::W2});
  // Shapiro-Wilk takes sgm2 (divisor n), whereas Anderson-Darling takes s (divisor n - 1).
  const ShapiroWilkResult r = ShapiroWilkTest(app.col.values(), app.V(P::sgm2), app.V(P::alfa));
  app.V(P::TK) = r.w;
  app.V(P::W2) = r.z;
  app.V(P::t) = r.t;
  if (r.decided) SetVerdict(app, P::Verdict, r.normal);
}

}  // namespace ketu
