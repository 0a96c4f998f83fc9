// The gauge studies' graphs: the type 1 run chart, and for the gauge R&R
// the components of variation, the range and mean charts by operator, the
// readings by part and by operator and the operator x part interaction.
// Each draws into a rectangle of the canvas, as the report's graphs do.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "graphs/report_graphs.h"
#include "msa/gauge_rr.h"
#include "msa/type1_study.h"

namespace ketu {

// The values in recorded order, the reference and the lines at the
// reference -+ K/2 % of the tolerance (none without a tolerance).
void Type1RunChart(Canvas& canvas, const GraphArea& area, std::span<const double> values, const msa::Type1Study& s,
                   const std::string& title);

// The captions the component chart needs in the user's language.
struct ComponentCaptions {
  std::string title, gaugeRR, repeatability, reproducibility, partToPart;
  std::string contribution, studyVariation, tolerance;  // the legend
};

// Bars of % contribution, % study variation and (with a tolerance) %
// tolerance for the gauge R&R, its two parts and the part-to-part spread.
void ComponentsChart(Canvas& canvas, const GraphArea& area, const msa::GaugeRRStudy& s,
                     const ComponentCaptions& captions);

// A chart of one value per cell in operator order (operator 1's parts,
// then operator 2's, ...), with its centre line and control limits.
struct GaugeChart {
  std::vector<double> points;  // operator-major
  double center = 0;
  std::optional<double> lcl, ucl;
};

// The ranges of the cells: R-bar, UCL = D4 R-bar, LCL = D3 R-bar (0 below
// r = 7, where D3 is clamped to 0); AIAG MSA 4th ed., average and range method.
GaugeChart GaugeRangeChart(const msa::GaugeRRStudy& s);
// The means of the cells: the grand mean -+ A2 R-bar.
GaugeChart GaugeMeanChart(const msa::GaugeRRStudy& s);

// `chart` by operator: each operator's points joined, the operators' labels
// below them; `centerName` labels the centre line ("R̄", "X̿").
void GaugeChartByOperator(Canvas& canvas, const GraphArea& area, const GaugeChart& chart,
                          const msa::GaugeRRStudy& s, const std::string& title, const std::string& centerName);

// Every reading of each part (dots) and the parts' means joined.
void ReadingsByPartGraph(Canvas& canvas, const GraphArea& area, const msa::GaugeTable& table,
                         const msa::GaugeRRStudy& s, const std::string& title);
// Every reading of each operator (dots) and the operators' means joined.
void ReadingsByOperatorGraph(Canvas& canvas, const GraphArea& area, const msa::GaugeTable& table,
                             const msa::GaugeRRStudy& s, const std::string& title);
// The cell means of each operator across the parts, one line per operator
// with its label in the legend.
void InteractionGraph(Canvas& canvas, const GraphArea& area, const msa::GaugeRRStudy& s, const std::string& title);

// The colour of operator j's line and points.
Colour OperatorColour(std::size_t j);

}  // namespace ketu
