// The gauge studies as lines of text: the tables and the verdict, as the
// measurement system window and its pages show them and ketu-cli's text
// form prints them.
#pragma once

#include <string>
#include <vector>

#include "core/registry.h"
#include "msa/gauge_rr.h"
#include "msa/type1_study.h"
#include "report/report_table.h"

namespace ketu {

// How the verdict reads at a glance (its colour).
enum class VerdictTone { Good, Warning, Bad, Undecided };

struct MeasurementVerdict {
  VerdictTone tone = VerdictTone::Undecided;
  std::string headline;
  std::vector<std::string> details;
};

// Count, mean, sd, reference, bias, limits, tolerance, K, L, study
// variation, Cg, Cgk, both %Var and the bias test; empty where null.
std::vector<ReportLine> Type1Lines(const msa::Type1Study& s, Language language);
// Capable when Cg >= 1.33 and Cgk >= 1.33.
MeasurementVerdict Type1Verdict(const msa::Type1Study& s, Language language);

// The design, the mean, the settings, the tolerance, whether the
// interaction was removed and ndc.
std::vector<ReportLine> GaugeSummaryLines(const msa::GaugeRRStudy& s, Language language);

// Rows of cells, the first row the column titles.
using TextGrid = std::vector<std::vector<std::string>>;
// Source, df, SS, MS, F, p.
TextGrid AnovaGrid(const msa::AnovaTable& table, Language language);
// Source, variance, % contribution, sd, study variation, % study variation,
// % tolerance.
TextGrid ComponentGrid(const msa::GaugeRRStudy& s, Language language);

// AIAG on the gauge R&R's %study variation and, with a tolerance, its
// %tolerance (the worse of the two counts); an ndc under 5 makes an
// acceptable system conditionally acceptable.
MeasurementVerdict GaugeVerdict(const msa::GaugeRRStudy& s, Language language);

}  // namespace ketu
