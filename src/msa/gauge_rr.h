// The crossed gauge R&R by the ANOVA method: every operator measures every
// part the same number of times. The two-way random-effects table with the
// part x operator interaction (Montgomery, Design and Analysis of
// Experiments, 8th ed., 13.3), the interaction pooled into the error when
// it is not significant, and the variance components as AIAG MSA 4th ed.
// reports them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "msa/msa_common.h"

namespace ketu::msa {

// One reading of a long table.
struct GaugeReading {
  std::string part, operatorLabel;
  double value = 0;
};

// The readings grouped by cell. Labels keep the order of their first
// appearance; the replicates of a cell keep the order they were read in.
struct GaugeTable {
  std::vector<std::string> parts, operators;
  std::vector<std::vector<double>> cells;  // cells[part * operators.size() + operator]

  const std::vector<double>& Cell(std::size_t part, std::size_t op) const { return cells.at(part * operators.size() + op); }
  bool Empty() const { return cells.empty(); }
  bool operator==(const GaugeTable&) const = default;
};

// Refuses only a table with more cells than readings (CellEmpty at the
// first empty cell), before it takes room for them; the other faults are
// CheckGaugeDesign's.
std::variant<GaugeTable, Refusal> GroupReadings(std::span<const GaugeReading> readings);

// The refusal of a table that is not a balanced crossed design of at least
// 2 parts, 2 operators and 2 replicates with usable values, or none. A cell
// is judged against the count most cells have (the larger count on a tie),
// so that the message names the cell that breaks the pattern.
std::optional<Refusal> CheckGaugeDesign(const GaugeTable& table);

struct GaugeRRSettings {
  double k = 6;                // study variation multiplier (5.15: the 99 % of AIAG 3rd ed.)
  double alphaRemove = 0.05;   // the interaction is pooled when its p exceeds this
  bool operator==(const GaugeRRSettings&) const = default;
};

std::optional<Refusal> CheckGaugeRRSettings(const GaugeRRSettings& settings);
// USL <= LSL is refused; either limit may be absent.
std::optional<Refusal> CheckGaugeLimits(const GaugeLimits& limits);

struct AnovaRow {
  long long df = 0;
  double SS = 0;
  std::optional<double> MS;  // absent in the total row
  std::optional<double> F, p;  // absent in the error and total rows and where the denominator is 0
};

struct AnovaTable {
  AnovaRow parts, operators;
  std::optional<AnovaRow> interaction;  // absent in the reduced table
  AnovaRow repeatability, total;
};

struct VarianceComponent {
  double variance = 0, sd = 0, studyVariation = 0;
  std::optional<double> pctContribution, pctStudyVariation;  // absent when the total is 0
  std::optional<double> pctTolerance;                        // absent without a tolerance
};

struct VarianceComponents {
  VarianceComponent repeatability, reproducibility, operators;
  std::optional<VarianceComponent> interaction;  // absent when the interaction is removed
  VarianceComponent gaugeRR, parts, total;
};

struct LabelMean {
  std::string label;
  double mean = 0;
};

struct GaugeRRStudy {
  long long parts = 0, operators = 0, replicates = 0, n = 0;
  std::vector<LabelMean> partMeans, operatorMeans;
  std::vector<double> cellMeans;   // as GaugeTable::cells
  std::vector<double> cellRanges;  // largest minus smallest replicate, as cellMeans
  double mean = 0;
  GaugeRRSettings settings;
  GaugeLimits limits;
  std::optional<double> tolerance;
  AnovaTable anova;  // always with the interaction
  bool interactionRemoved = false;
  std::optional<AnovaTable> reduced;  // present when the interaction is removed
  VarianceComponents components;
  std::optional<long long> ndc;  // number of distinct categories; absent when the gauge has no variation
};

using GaugeRRResult = std::variant<GaugeRRStudy, Refusal>;

// Refuses what CheckGaugeDesign, CheckGaugeRRSettings or CheckGaugeLimits
// refuses.
GaugeRRResult ComputeGaugeRR(const GaugeTable& table, const GaugeLimits& limits, const GaugeRRSettings& settings);

// AIAG's verdict on the %study variation (or %tolerance): under 10 %
// acceptable, up to 30 % conditionally, above unacceptable; and ndc >= 5.
enum class GaugeVerdict { Acceptable, Conditional, Unacceptable };
inline constexpr double kGaugeAcceptablePercent = 10, kGaugeConditionalPercent = 30;
inline constexpr long long kGaugeLeastCategories = 5;
std::optional<GaugeVerdict> GaugeVerdictOf(std::optional<double> percent);

}  // namespace ketu::msa
