// ketu-cli's forms of the capability report: one JSON object on one line,
// or a readable text in the session's language.
#pragma once

#include <iosfwd>

#include "core/registry.h"
#include "report/capability_report.h"

namespace ketu {

void WriteReportJson(const CapabilityReport& r, std::ostream& out);
void WriteReportText(const CapabilityReport& r, Language language, std::ostream& out);

}  // namespace ketu
