// What the report page of the active column shows, in the session's
// language: filled from the application model for the report window's
// preview, its Print and Save buttons and ketu-cli's `report PATH`.
#pragma once

#include <string>

#include "core/registry.h"
#include "print/report_page.h"
#include "capability/capability_report.h"
#include "report/report_assessment.h"

namespace ketu {

class App;

// The page of `report` and `assessment` (the active column's, as the model
// gave them) with the header the user filled in. The graphs own what they
// draw: the content outlives the model's state.
ReportPageContent BuildReportPage(const App& app, const CapabilityReport& report, const ReportAssessment& assessment);

// The page of the active column as it stands: its report and a fresh
// assessment (ketu-cli's `report PATH`).
ReportPageContent CurrentReportPage(App& app);

// A verdict's colour on the page and in the report window's card.
Colour VerdictColour(TestVerdict verdict);

// The date on the page: "28. 12. 2024" in Czech, "2024-12-28" in English.
std::string PageDate(int year, int month, int day, Language language);

}  // namespace ketu
