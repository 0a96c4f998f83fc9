/*
 * Turns long-table gauge readings into a balanced part × operator table, checks it, and computes
 * the crossed gauge R&R from it. GroupReadings numbers the labels by first appearance and fills
 * the cells. The design check and the two settings checks must pass before MeansOf runs, because
 * MeansOf reads the first cell's first value and takes every cell to hold r values. The means,
 * kept as deviations from that first value, feed the sums of squares, then the full ANOVA table,
 * the reduced table when the interaction is pooled, and last the variance components and ndc.
 */
#include "msa/gauge_rr.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "msa/msa_p_values.h"

namespace ketu::msa {

namespace {

// Labels numbered in the order of their first appearance.
class LabelIndex {
 public:
  std::size_t Add(const std::string& label) {
    // A new label gets the next index, labels_.size(), and a known label keeps its own, so "b",
    // "a", "b" give 0, 1, 0.
    const auto [it, added] = index_.try_emplace(label, labels_.size());
    if (added) labels_.push_back(label);
    return it->second;
  }
  // Returned as a mutable reference so that GroupReadings can move the labels out; the index is
  // not used after that.
  std::vector<std::string>& Labels() { return labels_; }

 private:
  std::unordered_map<std::string, std::size_t> index_;
  std::vector<std::string> labels_;
};

// The same bound as the limits check; isfinite already rejects NaN and infinities.
bool UsableValue(double v) { return std::isfinite(v) && std::fabs(v) < kLargestValue; }

// The count most non-empty cells have, the larger on a tie; 0 when all are empty.
long long UsualCellCount(const GaugeTable& table) {
  std::map<std::size_t, long long> frequency;
  for (const auto& cell : table.cells)
    if (!cell.empty()) ++frequency[cell.size()];
  std::size_t usual = 0;
  long long most = 0;
  for (const auto& [count, times] : frequency)
    if (times >= most) {
      usual = count;
      most = times;
    }
  return static_cast<long long>(usual);
}

// The mean of term(0..n-1) with one correcting pass, as CorrectedMean.
template <class Term>
double MeanOf(std::size_t n, Term term) {
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += term(i);
  const double first = sum / static_cast<double>(n);
  double residual = 0;
  // n is at least 2 here: the callers pass p, o, r or p*o only after the design check.
  for (std::size_t i = 0; i < n; ++i) residual += term(i) - first;
  return first + residual / static_cast<double>(n);
}

// The means of the design, as deviations from `origin` (the first value):
// equal values give exactly equal means, so that an exact zero in the data
// stays a zero in the sums of squares.
struct DesignMeans {
  std::size_t p = 0, o = 0, r = 0;
  double origin = 0;
  // cell holds p*o entries indexed like GaugeTable::cells; part[i] and op[j] are means of the cell
  // means over operators and over parts.
  std::vector<double> cell, part, op;
  double grand = 0;
};

DesignMeans MeansOf(const GaugeTable& t) {
  DesignMeans m;
  m.p = t.parts.size();
  m.o = t.operators.size();
  // Every cell holds the same count once the design check has passed, so the first cell gives r.
  m.r = t.cells.front().size();
  m.origin = t.cells.front().front();
  m.cell.resize(m.p * m.o);
  for (std::size_t c = 0; c < m.cell.size(); ++c) {
    const std::vector<double>& values = t.cells[c];
    m.cell[c] = MeanOf(m.r, [&](std::size_t k) { return values[k] - m.origin; });
  }
  m.part.resize(m.p);
  // In a balanced design the mean of the cell means equals the mean of the raw readings, so the
  // raw values are read only once here.
  for (std::size_t i = 0; i < m.p; ++i) m.part[i] = MeanOf(m.o, [&](std::size_t j) { return m.cell[i * m.o + j]; });
  m.op.resize(m.o);
  for (std::size_t j = 0; j < m.o; ++j) m.op[j] = MeanOf(m.p, [&](std::size_t i) { return m.cell[i * m.o + j]; });
  m.grand = MeanOf(m.cell.size(), [&](std::size_t c) { return m.cell[c]; });
  return m;
}

struct SumsOfSquares {
  double parts = 0, operators = 0, interaction = 0, error = 0, total = 0;
};

// From deviations, two passes: the means first, then the squares.
SumsOfSquares SumsOfSquaresOf(const GaugeTable& t, const DesignMeans& m) {
  const auto square = [](double x) { return x * x; };
  SumsOfSquares ss;
  double sum = 0;
  for (const double part : m.part) sum += square(part - m.grand);
  // Each part mean stands for o*r readings: with 3 operators and 2 replicates each squared
  // deviation counts 6 times.
  ss.parts = static_cast<double>(m.o * m.r) * sum;
  sum = 0;
  for (const double op : m.op) sum += square(op - m.grand);
  ss.operators = static_cast<double>(m.p * m.r) * sum;
  sum = 0;
  for (std::size_t i = 0; i < m.p; ++i)
    for (std::size_t j = 0; j < m.o; ++j) sum += square(m.cell[i * m.o + j] - m.part[i] - m.op[j] + m.grand);
  ss.interaction = static_cast<double>(m.r) * sum;
  // Error and total come from the raw deviations in one pass, so the total is computed on its own
  // rather than added up from the other rows.
  for (std::size_t c = 0; c < m.cell.size(); ++c)
    for (const double y : t.cells[c]) {
      const double d = y - m.origin;
      ss.error += square(d - m.cell[c]);
      ss.total += square(d - m.grand);
    }
  return ss;
}

AnovaRow MeanSquareRow(long long df, double SS, double zeroLevel) {
  // df is at least 1 for every row built here, since the design check requires at least 2 parts, 2
  // operators and 2 replicates.
  AnovaRow row{df, SS, SS / static_cast<double>(df), std::nullopt, std::nullopt};
  // What rounding leaves of an exact zero (operators that differ by a
  // constant, no noise) must not become the denominator of an F.
  if (*row.MS <= zeroLevel) {
    // SS is zeroed with MS so that pooling in ReducedTable adds an exact zero.
    row.MS = 0.0;
    row.SS = 0;
  }
  return row;
}

void Test(AnovaRow& row, const AnovaRow& denominator) {
  // The negated comparison also skips a NaN denominator; F and p then stay absent.
  if (!(*denominator.MS > 0)) return;
  row.F = *row.MS / *denominator.MS;
  row.p = FisherUpperP(row.df, denominator.df, *row.F);
}

AnovaTable FullTable(const SumsOfSquares& ss, long long p, long long o, long long r, double zeroLevel) {
  AnovaTable t;
  t.parts = MeanSquareRow(p - 1, ss.parts, zeroLevel);
  t.operators = MeanSquareRow(o - 1, ss.operators, zeroLevel);
  t.interaction = MeanSquareRow((p - 1) * (o - 1), ss.interaction, zeroLevel);
  // For 10 parts, 3 operators and 2 replicates: 10 × 3 × 1 = 30 degrees of freedom.
  t.repeatability = MeanSquareRow(p * o * (r - 1), ss.error, zeroLevel);
  // 10 × 3 × 2 − 1 = 59 degrees of freedom; the total row has no MS.
  t.total = AnovaRow{p * o * r - 1, ss.total, std::nullopt, std::nullopt, std::nullopt};
  // Random effects: E[MS_O] = s2 + r s2_PO + pr s2_O, so the main effects
  // are tested against the interaction.
  Test(t.parts, *t.interaction);
  Test(t.operators, *t.interaction);
  // The interaction is tested against repeatability, the only term below it in the expected mean
  // squares.
  Test(*t.interaction, t.repeatability);
  return t;
}

// The interaction pooled into the error.
AnovaTable ReducedTable(const AnovaTable& full, double zeroLevel) {
  AnovaTable t;
  // The main-effect rows keep the full table's SS and MS; only their F and p are redone against
  // the pooled error.
  t.parts = AnovaRow{full.parts.df, full.parts.SS, full.parts.MS, std::nullopt, std::nullopt};
  t.operators = AnovaRow{full.operators.df, full.operators.SS, full.operators.MS, std::nullopt, std::nullopt};
  // Pooled df = (p−1)(o−1) + po(r−1), 18 + 30 = 48 in the 10 × 3 × 2 example; the pooled MS passes
  // the zero rule again.
  t.repeatability = MeanSquareRow(full.interaction->df + full.repeatability.df,
                                  full.interaction->SS + full.repeatability.SS, zeroLevel);
  t.total = full.total;
  Test(t.parts, t.repeatability);
  Test(t.operators, t.repeatability);
  return t;
}

VarianceComponent Component(double variance, const GaugeRRSettings& settings, std::optional<double> tolerance) {
  VarianceComponent c;
  c.variance = variance;
  // variance is never negative: ComponentsOf clamps every estimate at zero.
  c.sd = std::sqrt(variance);
  c.studyVariation = settings.k * c.sd;
  // With k = 6, sd = 0.01 and a tolerance of 1, pctTolerance is 6 %.
  if (tolerance) c.pctTolerance = 100 * settings.k * c.sd / *tolerance;
  return c;
}

void ShareOfTotal(VarianceComponent& c, const VarianceComponent& total) {
  if (!(total.variance > 0)) return;
  c.pctContribution = 100 * c.variance / total.variance;
  // A ratio of sds, so these shares do not add to 100 as pctContribution does.
  c.pctStudyVariation = 100 * c.sd / total.sd;
}

VarianceComponents ComponentsOf(const GaugeRRStudy& s) {
  const double p = static_cast<double>(s.parts), o = static_cast<double>(s.operators);
  const double r = static_cast<double>(s.replicates);
  const auto clamp = [](double v) { return std::max(v, 0.0); };
  double repeatability = 0, operators = 0, interaction = 0, parts = 0;
  if (s.interactionRemoved) {
    // reduced is always set when interactionRemoved is true.
    const double error = *s.reduced->repeatability.MS;
    repeatability = error;
    // Reduced model: E[MS_O] = s2 + pr s2_O. MS_O = 0.5, error 0.1, p = 10, r = 2 give 0.4 / 20 =
    // 0.02.
    operators = clamp((*s.anova.operators.MS - error) / (p * r));
    parts = clamp((*s.anova.parts.MS - error) / (o * r));
  } else {
    const double error = *s.anova.repeatability.MS, msInteraction = *s.anova.interaction->MS;
    repeatability = error;
    // E[MS_PO] = s2 + r s2_PO, so the interaction variance is (MS_PO − MS_E) / r.
    interaction = clamp((msInteraction - error) / r);
    operators = clamp((*s.anova.operators.MS - msInteraction) / (p * r));
    parts = clamp((*s.anova.parts.MS - msInteraction) / (o * r));
  }
  // Variances add, sds do not: reproducibility is operators plus interaction, gauge R&R adds
  // repeatability, and the total adds parts.
  const double reproducibility = operators + interaction;
  const double gaugeRR = repeatability + reproducibility;
  const double total = gaugeRR + parts;

  VarianceComponents c;
  c.repeatability = Component(repeatability, s.settings, s.tolerance);
  c.reproducibility = Component(reproducibility, s.settings, s.tolerance);
  c.operators = Component(operators, s.settings, s.tolerance);
  if (!s.interactionRemoved) c.interaction = Component(interaction, s.settings, s.tolerance);
  c.gaugeRR = Component(gaugeRR, s.settings, s.tolerance);
  c.parts = Component(parts, s.settings, s.tolerance);
  c.total = Component(total, s.settings, s.tolerance);
  for (VarianceComponent* each : {&c.repeatability, &c.reproducibility, &c.operators, &c.gaugeRR, &c.parts, &c.total})
    ShareOfTotal(*each, c.total);
  // The interaction is optional, so it is shared out on its own.
  if (c.interaction) ShareOfTotal(*c.interaction, c.total);
  return c;
}

// AIAG: the number of 97 % confidence intervals of the gauge that span the
// parts' spread, 1.41 (about sqrt 2) times the ratio of the sds, truncated.
std::optional<long long> DistinctCategories(const VarianceComponents& c) {
  if (!(c.gaugeRR.sd > 0)) return std::nullopt;
  // The sds are bounded below by the zero rule, so the ratio stays far
  // below the range of the count; the cap only keeps the cast defined.
  const double categories = std::min(std::floor(1.41 * c.parts.sd / c.gaugeRR.sd), 1e15);
  // A ratio below 1 still reports one category. With a parts sd of 0.5 and a gauge sd of 0.1:
  // floor(7.05) = 7.
  return std::max(1LL, static_cast<long long>(categories));
}

}  // namespace

// Two passes: every label is indexed first, and only when o is known is each reading mapped to
// cell i*o + j.
std::variant<GaugeTable, Refusal> GroupReadings(std::span<const GaugeReading> readings) {
  LabelIndex parts, operators;
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  pairs.reserve(readings.size());
  for (const GaugeReading& reading : readings)
    pairs.emplace_back(parts.Add(reading.part), operators.Add(reading.operatorLabel));
  GaugeTable table;
  table.parts = std::move(parts.Labels());
  table.operators = std::move(operators.Labels());
  const std::size_t p = table.parts.size(), o = table.operators.size();
  std::vector<std::size_t> cellOf;
  cellOf.reserve(readings.size());
  for (const auto& [i, j] : pairs) cellOf.push_back(i * o + j);
  // More cells than readings leave a cell empty whatever the rest holds:
  // refused before p x o cells of memory are asked for (a hostile table of
  // many labels would ask for billions).
  if (o != 0 && p > readings.size() / o) {
    const std::unordered_set<std::size_t> filled(cellOf.begin(), cellOf.end());
    std::size_t empty = 0;
    while (filled.count(empty) != 0) ++empty;
    // Row-major: the part is index / o and the operator is index % o.
    return Refusal{Problem::CellEmpty, table.parts[empty / o], table.operators[empty % o]};
  }
  table.cells.assign(p * o, {});
  // Replicates are appended in reading order, which GaugeTable promises.
  for (std::size_t k = 0; k < readings.size(); ++k) table.cells[cellOf[k]].push_back(readings[k].value);
  return table;
}

std::optional<Refusal> CheckGaugeDesign(const GaugeTable& table) {
  const std::size_t p = table.parts.size(), o = table.operators.size();
  // The order of the checks decides which refusal is reported when a table has several faults.
  if (p < 2) return Refusal{Problem::TooFewParts, "", "", static_cast<long long>(p)};
  if (o < 2) return Refusal{Problem::TooFewOperators, "", "", static_cast<long long>(o)};
  const long long usual = UsualCellCount(table);
  for (std::size_t i = 0; i < p; ++i)
    for (std::size_t j = 0; j < o; ++j) {
      const std::size_t c = i * o + j;
      // A table built by hand may lack cells at the end: they are empty.
      const long long count = c < table.cells.size() ? static_cast<long long>(table.cells[c].size()) : 0;
      // Cells are walked part by part, so the refusal names the first empty or odd cell in that
      // order.
      if (count == 0) return Refusal{Problem::CellEmpty, table.parts[i], table.operators[j]};
      if (count != usual)
        return Refusal{Problem::CellCountDiffers, table.parts[i], table.operators[j], count, usual};
    }
  // Checked after the counts, so usual is by now every cell's count.
  if (usual < 2) return Refusal{Problem::TooFewReplicates, "", "", usual};
  for (std::size_t i = 0; i < p; ++i)
    for (std::size_t j = 0; j < o; ++j)
      for (const double v : table.Cell(i, j))
        if (!UsableValue(v)) return Refusal{Problem::ValueOutOfRange, table.parts[i], table.operators[j]};
  return std::nullopt;
}

std::optional<Refusal> CheckGaugeRRSettings(const GaugeRRSettings& settings) {
  // The negated form also refuses a NaN k.
  if (!(settings.k > 0 && std::isfinite(settings.k))) return Refusal{Problem::MultiplierNotPositive};
  if (!(settings.alphaRemove >= 0 && settings.alphaRemove <= 1)) return Refusal{Problem::AlphaOutOfRange};
  return std::nullopt;
}

std::optional<Refusal> CheckGaugeLimits(const GaugeLimits& limits) {
  for (const std::optional<double>& limit : {limits.LSL, limits.USL})
    if (limit && !UsableValue(*limit)) return Refusal{Problem::ValueOutOfRange};
  // The order is checked only when both limits are present.
  if (limits.LSL && limits.USL && !(*limits.USL > *limits.LSL)) return Refusal{Problem::LimitsOrder};
  return std::nullopt;
}

GaugeRRResult ComputeGaugeRR(const GaugeTable& table, const GaugeLimits& limits, const GaugeRRSettings& settings) {
  // The design check runs first, so a bad table is reported before bad settings.
  if (auto refusal = CheckGaugeDesign(table)) return *refusal;
  if (auto refusal = CheckGaugeRRSettings(settings)) return *refusal;
  if (auto refusal = CheckGaugeLimits(limits)) return *refusal;

  const DesignMeans m = MeansOf(table);
  GaugeRRStudy s;
  s.parts = static_cast<long long>(m.p);
  s.operators = static_cast<long long>(m.o);
  s.replicates = static_cast<long long>(m.r);
  s.n = s.parts * s.operators * s.replicates;
  // Adding origin back gives the means on the scale of the data.
  for (std::size_t i = 0; i < m.p; ++i) s.partMeans.push_back({table.parts[i], m.origin + m.part[i]});
  for (std::size_t j = 0; j < m.o; ++j) s.operatorMeans.push_back({table.operators[j], m.origin + m.op[j]});
  s.cellMeans.reserve(m.cell.size());
  for (const double cell : m.cell) s.cellMeans.push_back(m.origin + cell);
  s.cellRanges.reserve(table.cells.size());
  for (const std::vector<double>& cell : table.cells) {
    // The cells are non-empty, which the design check guarantees, so both iterators point at
    // values.
    const auto [low, high] = std::minmax_element(cell.begin(), cell.end());
    s.cellRanges.push_back(*high - *low);
  }
  s.mean = m.origin + m.grand;
  s.settings = settings;
  s.limits = limits;
  // Absent unless both limits are set with USL > LSL.
  s.tolerance = ToleranceOf(limits);

  const SumsOfSquares ss = SumsOfSquaresOf(table, m);
  // An MS this small relative to the total's counts as an exact zero.
  const double zeroLevel = 1e-12 * ss.total / static_cast<double>(s.n - 1);
  s.anova = FullTable(ss, s.parts, s.operators, s.replicates, zeroLevel);
  const std::optional<double> interactionP = s.anova.interaction->p;
  // An absent p, with the interaction untested because repeatability is zero, keeps the
  // interaction; with alphaRemove 0 it is pooled whenever p > 0.
  s.interactionRemoved = interactionP && *interactionP > settings.alphaRemove;
  if (s.interactionRemoved) s.reduced = ReducedTable(s.anova, zeroLevel);
  s.components = ComponentsOf(s);
  s.ndc = DistinctCategories(s.components);
  return s;
}

std::optional<GaugeVerdict> GaugeVerdictOf(std::optional<double> percent) {
  if (!percent) return std::nullopt;
  // Exactly 10 % is conditional and exactly 30 % is still conditional.
  if (*percent < kGaugeAcceptablePercent) return GaugeVerdict::Acceptable;
  if (*percent <= kGaugeConditionalPercent) return GaugeVerdict::Conditional;
  return GaugeVerdict::Unacceptable;
}

}  // namespace ketu::msa
