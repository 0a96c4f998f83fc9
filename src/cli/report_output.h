// ketu-cli's forms of the capability report: one JSON object on one line,
// or a readable text in the session's language.
#pragma once

#include <iosfwd>

#include "core/registry.h"
#include "capability/capability_report.h"
#include "report/report_assessment.h"

namespace ketu {

// `a`: the assessment of the same report.
void WriteReportJson(const CapabilityReport& r, const ReportAssessment& a, std::ostream& out);
void WriteReportText(const CapabilityReport& r, const ReportAssessment& a, Language language, std::ostream& out);

}  // namespace ketu
