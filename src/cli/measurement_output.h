// ketu-cli's forms of the gauge studies: one JSON object on one line, or a
// readable text in the session's language.
#pragma once

#include <iosfwd>

#include "core/registry.h"
#include "msa/gauge_rr.h"
#include "msa/type1_study.h"

namespace ketu {

// `column`: the column whose values the study took.
void WriteType1Json(const msa::Type1Study& s, int column, std::ostream& out);
void WriteType1Text(const msa::Type1Study& s, int column, Language language, std::ostream& out);
void WriteGaugeRRJson(const msa::GaugeRRStudy& s, std::ostream& out);
void WriteGaugeRRText(const msa::GaugeRRStudy& s, Language language, std::ostream& out);

}  // namespace ketu
