// Independence of observations: are successive values of the column
// correlated?
#include "univariate/independence.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "core/app.h"
#include "core/computations.h"
#include "core/format.h"
#include "core/sample_statistics.h"
#include "core/test_rows.h"

namespace ketu {

namespace {

// Equal values centred on their own mean have no spread, although the
// computed mean may miss them by a rounding residue (ten times 0.1 sum to
// 0.9999999999999999); every r[k] would then come out as (n - k)/n.
bool EqualAroundOwnMean(std::span<const double> values, double mean) {
  const double v = values.front();
  for (double x : values)
    if (x != v) return false;
  const double residue = values.size() * std::numeric_limits<double>::epsilon() * std::fabs(v);
  return std::fabs(v - mean) <= residue;
}

}  // namespace

Autocorrelation AutocorrelationTest(std::span<const double> values, double mean) {
  Autocorrelation a;
  a.r.fill(NO_VALUE);
  a.sd.fill(NO_VALUE);
  const int n = static_cast<int>(values.size());
  if (n <= 1) return a;
  a.tk = 0.0;
  const int lags = std::min(AUTOCORRELATION_LAGS, n - 1);
  // The sum of squares and the lag sums in one pass: each is still summed
  // in its own order, but the processor works on all of them at once
  // instead of waiting on one addition after another.
  double c0 = 0.0;
  std::array<double, AUTOCORRELATION_LAGS + 1> lagSum{};
  for (int j = 0; j < n; ++j) {
    const double deviation = values[j] - mean;
    c0 += deviation * deviation;
    for (int k = 1; k <= lags && j + k < n; ++k) lagSum[k] += deviation * (values[j + k] - mean);
  }
  c0 /= n;
  // A spread beyond the doubles (a 1e300 outlier squared) would make every
  // r[k] infinity over infinity.
  if (!(c0 > 0.0) || !std::isfinite(c0) || EqualAroundOwnMean(values, mean)) return a;
  // Bartlett: var r[k] = (1 + 2 (r[1]^2 + ... + r[k-1]^2)) / n.
  double V = 1.0 / n;
  double previous = 0.0;  // r[k - 1], r[0] taken as 0
  for (int k = 1; k <= lags; ++k) {
    a.r[k] = (lagSum[k] / n) / c0;
    V = V + (2.0 / n) * (previous * previous);
    a.sd[k] = std::sqrt(V);
    a.tk = std::max(a.tk, std::fabs(a.r[k] / a.sd[k]));
    a.decided = true;
    a.independent = !(a.tk > INDEPENDENCE_CRITICAL);
    previous = a.r[k];
  }
  return a;
}

namespace {

constexpr int E = P::Empty;

const Text kHeading1{"Autocorelation coefficients  r", "Autocorelation coefficients  r"};
const Text kHeading2{"  (a jejich směrodatné odchylky", "  (and their standard deviations"};
const Text kConclusion{"Data jsou nezávislá :", "Independence of observation :"};

constexpr std::array<int, AUTOCORRELATION_LAGS + 1> kLagRows{P::Empty, P::sr1, P::sr2, P::sr3, P::sr4, P::sr5};

}  // namespace

void Independence(App& app) {
  app.graph = GraphKind::None;
  app.SetTitle("Univariate PCI:  ", "Test nezávislosti dat", "Independence of observation");
  app.SetResultView({P::n, P::x, E, P::Extra119, P::Extra120, P::sr1, P::sr2, P::sr3, P::sr4, P::sr5, E, P::t, P::TK, E,
                     P::Verdict, E});
  app.V(P::n) = app.col.n;
  app.V(P::TK) = NO_VALUE;
  app.V(P::t) = INDEPENDENCE_CRITICAL;
  SampleStatistics(app.Sample(), app.col.values(), app.col.n, app.reg);
  SetTextRow(app, P::Extra119, kHeading1, "");
  SetTextRow(app, P::Extra120, kHeading2, " s) :");
  SetTextRow(app, P::Verdict, kConclusion, " --- ");

  // In Statistics mode the typed mean centres the stored values; a typed
  // count beyond the stored values cannot be read, so the smaller one
  // counts (values() already stops there).
  const Autocorrelation a = AutocorrelationTest(app.col.values(), app.V(P::x));
  app.V(P::TK) = a.tk;
  if (a.decided) SetVerdict(app, P::Verdict, a.independent);
  for (int k = 1; k <= AUTOCORRELATION_LAGS; ++k) {
    TypPar& row = app.reg[kLagRows[k]];
    row.symbol = PadSymbol(std::string("r[") + static_cast<char>('0' + k) + "]");
    const std::string sd = FormatNumber(false, app.format.parameterWidth, app.format.parameterDecimals, a.sd[k]);
    row.name = CutToChars("  (" + sd + " )", 40);
    row.value = a.r[k];
  }
}

}  // namespace ketu
