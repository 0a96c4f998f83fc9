// The capability report as lines of text: the within/overall table and the
// summary beside it, as the report window shows them and ketu-cli's text
// form prints them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/registry.h"
#include "capability/capability_report.h"
#include "capability/empirical_percentile.h"
#include "capability/johnson.h"

namespace ketu {

// Six significant digits, a decimal point whatever the locale; empty when
// the quantity is absent.
std::string FormatReportNumber(std::optional<double> v);
std::string FormatReportInterval(const std::optional<Interval>& interval);

struct ReportTableRow {
  std::string label, within, overall;
};

// Sigma, degrees of freedom, the indices, expected ppm, Z.bench, intervals
// and lower bounds: the within column holds Cp.., the overall one Pp...
std::vector<ReportTableRow> CapabilityRows(const CapabilityReport& r, Language language);

struct ReportLine {
  std::string label, value;
};

// Column, count, mean, limits, subgroups, observed ppm, stability ratio and
// sample size.
std::vector<ReportLine> SummaryLines(const CapabilityReport& r, Language language);

// The family's name in the language.
const std::string& DistributionTitle(DistributionFamily family, Language language);

// One row of the identification table as shown; empty where null.
struct DistributionRow {
  DistributionFamily family = DistributionFamily::Normal;
  std::string name, parameters, ad, p, lrtP, Ppk, ppm;
};

// The identification table in its order; a family that cannot be fitted
// says so in place of its parameters.
std::vector<DistributionRow> DistributionRows(const CapabilityReport& r, Language language);

// The Johnson transformation as a row of the same table: its family and
// parameters, its p and, when accepted, Ppk and ppm (no A² or LRT of its own).
DistributionRow JohnsonRow(const std::optional<JohnsonResult>& johnson, Language language);

// "λ = 0.226657 (rounded 0), Ppk 0.830261, ppm 6611.38", or why there is none.
std::string BoxCoxText(const CapabilityReport& r, Language language);
// The Johnson transformation and the percentile method in one line each.
std::string JohnsonText(const std::optional<JohnsonResult>& johnson, Language language);
std::string PercentileText(const std::optional<EmpiricalPercentileCapability>& percentile, Language language);

// "point 7: tests 1, 5; point 9: tests 2" or "none".
std::string SignalsText(const ControlChart& chart, Language language);
// "1, 5": the tests of one signal.
std::string TestNumbers(TestSet tests);

}  // namespace ketu
