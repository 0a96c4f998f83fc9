#include "multivariate/multivariate_setup.h"

#include <algorithm>

#include "core/app.h"
#include "core/sample_statistics.h"

namespace ketu {

namespace {

constexpr double kIllConditioned = 1000.0;
// The same text in both languages.
const char* const kIllConditionedWarning = "Špatná podmíněnost         !!!";

// Puts the column's digit into the third character of an `n[1]` symbol.
void SetColumnDigit(App& app, int entry, int column) {
  std::string& symbol = app.reg[entry].symbol;
  if (symbol.size() < 3) symbol.resize(3, ' ');
  symbol[2] = static_cast<char>('0' + column);
}

}  // namespace

int SecondVariable(int b, int a, int k) {
  if (b < 1) b = 1;
  if (b == a) b = a + 1;
  if (b > k) b = 1;
  return b;
}

MultivariateState MultivariateSetup(App& app) {
  DataMatrix& data = app.data;
  // A column typed as `i` replaces the buffer here, the old one stored first.
  app.ExchangeActiveColumnIfNeeded();

  MultivariateState state;
  state.k = data.columnCount;
  state.a = data.activeColumn;
  data.secondColumn = SecondVariable(data.secondColumn, state.a, state.k);
  state.b = data.secondColumn;

  app.V(P::nA) = app.col.n;
  app.V(P::i) = state.a;
  app.V(P::iy) = state.b;
  app.V(P::kVars) = state.k;
  SetColumnDigit(app, P::nA, state.a);

  SampleStatistics(app.Sample(), app.col.values(), app.col.n, app.reg);
  app.StoreColumn(state.a);

  state.counts = CountRangeOf(data, state.k);
  app.V(P::nMin) = state.counts.min;
  app.V(P::nMax) = state.counts.max;
  SetColumnDigit(app, P::nMin, state.counts.minColumn);
  SetColumnDigit(app, P::nMax, state.counts.maxColumn);

  // Rows t = 1..n of every column are read: never beyond the active
  // column's stored values (a larger `n` may have been typed in Statistics
  // mode), and with equal counts never beyond any other column's.
  state.n = app.col.usable();

  MultivariateResults& multi = app.multi;
  multi.p = state.k;
  multi.n = state.n;
  multi.a = state.a;
  multi.b = state.b;
  multi.countsEqual = state.counts.Equal();
  multi.regionK = RegionQuantile(state.k);
  multi.regionAvailable = false;
  return state;
}

std::array<int, 16> MultivariateRows(const App& app, std::initializer_list<int> rest) {
  std::array<int, 16> rows{};
  rows.fill(P::Empty);
  const double na = app.reg.v(P::nA);
  const bool countsAgree = app.reg.v(P::nMin) == na && app.reg.v(P::nMax) == na;
  rows[0] = P::nA;
  rows[1] = countsAgree ? P::Empty : P::nMin;
  rows[2] = countsAgree ? P::Empty : P::nMax;
  std::size_t slot = 3;
  for (int entry : rest) {
    if (slot < rows.size()) rows[slot++] = entry;
  }
  return rows;
}

IndicesResult RunMultivariateIndices(App& app, const MultivariateState& state) {
  for (int entry : {P::UPR, P::LPR, P::MCp, P::MCpmMin, P::MCpm, P::IllConditioned}) app.V(entry) = NO_VALUE;

  const IndicesResult r = MultivariateIndices(app.data, state.k, state.n, state.counts.Equal(), app.V(P::alfa));
  app.V(P::MCpmMin) = r.mcpmMin;
  app.V(P::MCpm) = r.mcpm;
  app.V(P::MCp) = r.mcp;
  app.V(P::IllConditioned) = r.cond;

  MultivariateResults& multi = app.multi;
  multi.valid = r.ok;
  multi.regionAvailable = r.mcp != NO_VALUE;
  if (r.meanComputed) {
    multi.mean = r.mean;
    multi.inverseCov = r.inverseCov;
  }
  if (r.ok) multi.conditionNumber = r.cond;
  if (r.regionComputed) {
    multi.rectangleLow = r.region.lower;
    multi.rectangleHigh = r.region.upper;
    app.V(P::UPR) = r.region.upper[state.a];
    app.V(P::LPR) = r.region.lower[state.a];
  }
  return r;
}

void ConditionWarning(App& app) {
  TypPar& row = app.reg[P::IllConditioned];
  row.name = row.value > kIllConditioned ? kIllConditionedWarning : "";
  row.value = NO_VALUE;
}

void SetConclusion(App& app, int entry, const Text& name, const std::string& symbol) {
  app.reg[entry].name = app.Tr(name);
  app.reg[entry].symbol = symbol;
}

}  // namespace ketu
