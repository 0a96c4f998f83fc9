/*
 * Turns a computed capability report into display strings: the within/overall table, the summary
 * lines, the distribution table, and one-line texts for Box-Cox, Johnson, percentiles and chart
 * signals. Every number goes through FormatReportNumber, so an absent quantity becomes an empty
 * cell, and every label goes through a Czech/English Text pair chosen by language. Label arrays in
 * report_text are indexed by enum values, so their order must follow those enums.
 */
#include "report/report_table.h"

#include <charconv>

#include "report/report_texts.h"

namespace ketu {

namespace {

// Any language other than English falls back to the Czech text.
const std::string& Tr(const Text& text, Language language) {
  return language == Language::English ? text.en : text.cs;
}

// An absent count becomes an empty cell rather than 0.
std::string Integer(std::optional<int> v) {
  return v ? std::to_string(*v) : std::string();
}

// An absent limit prints as a dash, e.g. "LSL -" next to "USL 10.5".
std::string Limit(const char* name, const std::optional<double>& v) {
  return std::string(name) + " " + (v ? FormatReportNumber(v) : "-");
}

}  // namespace

std::string FormatReportNumber(std::optional<double> v) {
  if (!v) return {};
  char buffer[32];
  // General format at 6 significant digits, like %g but independent of locale: 6611.3812 gives
  // "6611.38", 1234567 gives "1.23457e+06" and 1e-7 gives "1e-07". The 32-byte buffer fits any
  // such result; on an error the cell is left empty rather than partly written.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *v, std::chars_format::general, 6);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string FormatReportInterval(const std::optional<Interval>& interval) {
  if (!interval) return {};
  // E.g. low 1.12 and high 1.48 give "[1.12, 1.48]".
  return "[" + FormatReportNumber(interval->low) + ", " + FormatReportNumber(interval->high) + "]";
}

std::vector<ReportTableRow> CapabilityRows(const CapabilityReport& r, Language language) {
  namespace t = report_text;
  const auto tr = [language](const Text& text) { return Tr(text, language); };
  const CapabilityIndices &w = r.within.indices, &o = r.overall.indices;
  const IndexIntervals &wi = r.within.intervals, &oi = r.overall.intervals;
  // A confidence of 0.95 gives "95 % ", which prefixes each interval and lower-bound label below.
  const std::string level = FormatReportNumber(100 * r.settings.confidence) + " % ";
  const auto number = [](std::optional<double> v) { return FormatReportNumber(v); };
  // One label per row serves both columns: the within cell holds the Cp-family value and the
  // overall cell the Pp-family one.
  return {
      {tr(t::Sigma), number(r.within.sigma), number(r.overall.sigma)},
      {tr(t::Df), Integer(r.within.df), Integer(r.overall.df)},
      {"Cp / Pp", number(w.Cp), number(o.Cp)},
      {"CPL / PPL", number(w.CPL), number(o.CPL)},
      {"CPU / PPU", number(w.CPU), number(o.CPU)},
      {"Cpk / Ppk", number(w.Cpk), number(o.Cpk)},
      {tr(t::PpmBelow), number(w.ppm.below), number(o.ppm.below)},
      {tr(t::PpmAbove), number(w.ppm.above), number(o.ppm.above)},
      {tr(t::PpmTotal), number(w.ppm.total), number(o.ppm.total)},
      {"Z.bench", number(w.zBench), number(o.zBench)},
      {level + tr(t::Interval) + " Cp / Pp", FormatReportInterval(wi.Cp), FormatReportInterval(oi.Cp)},
      {level + tr(t::Interval) + " Cpk / Ppk", FormatReportInterval(wi.Cpk), FormatReportInterval(oi.Cpk)},
      {level + tr(t::LowerBound) + " Cp / Pp", number(wi.CpLower), number(oi.CpLower)},
      {level + tr(t::LowerBound) + " Cpk / Ppk", number(wi.CpkLower), number(oi.CpkLower)},
  };
}

std::vector<ReportLine> SummaryLines(const CapabilityReport& r, Language language) {
  namespace t = report_text;
  const auto tr = [language](const Text& text) { return Tr(text, language); };
  const ToleranceLimits& l = r.limits;
  std::string sampleSize = tr(t::NoPlan);
  // Without a plan the line is the NoPlan text; with planned 1.33 and bound 1 it reads "Cpk 1.33 ≥
  // 1: n = 42", and n shows "-" when it could not be found.
  if (r.sampleSize) {
    sampleSize = "Cpk " + FormatReportNumber(r.sampleSize->plan.plannedCpk) + " ≥ " +
                 FormatReportNumber(r.sampleSize->plan.lowerBound) +
                 ": n = " + (r.sampleSize->n ? std::to_string(*r.sampleSize->n) : std::string("-"));
  }
  const Ppm& observed = r.observed;
  return {
      {tr(t::Column), std::to_string(r.column)},
      {tr(t::Count), std::to_string(r.n)},
      {tr(t::Mean), FormatReportNumber(r.mean)},
      {tr(t::Limits), Limit("LSL", l.LSL) + "   " + Limit("T", l.T) + "   " + Limit("USL", l.USL)},
      {tr(t::Subgroups), std::to_string(r.settings.subgroupSize) + " (" + tr(t::SubgroupCount) + " " +
                             std::to_string(r.subgroupCount) + "), " +
                             tr(t::MethodNames[static_cast<int>(r.settings.method)])},
      {tr(t::Observed), tr(t::Below) + " " + FormatReportNumber(observed.below) + ", " + tr(t::Above) + " " +
                            FormatReportNumber(observed.above) + ", " + tr(t::Total) + " " +
                            FormatReportNumber(observed.total)},
      {tr(t::StabilityRatio), FormatReportNumber(r.stabilityRatio)},
      {tr(t::SampleSize), sampleSize},
  };
}

const std::string& DistributionTitle(DistributionFamily family, Language language) {
  // Indexes the name array by the enum value, so DistributionNames must list the families in
  // DistributionFamily order.
  return Tr(report_text::DistributionNames[static_cast<int>(family)], language);
}

std::vector<DistributionRow> DistributionRows(const CapabilityReport& r, Language language) {
  std::vector<DistributionRow> rows;
  for (const DistributionFit& fit : r.distributions.table) {
    DistributionRow row;
    row.family = fit.family;
    row.name = DistributionTitle(fit.family, language);
    // A family that could not be fitted keeps only its name and the NotFitted text; its A², p,
    // LRT, Ppk and ppm cells stay empty.
    if (!fit.distribution) {
      row.parameters = Tr(report_text::NotFitted, language);
      rows.push_back(row);
      continue;
    }
    // Parameters follow the family's own key order, comma-joined, e.g. "mean 10, sd 2".
    for (ParameterKey key : ParameterKeys(fit.family)) {
      if (!row.parameters.empty()) row.parameters += ", ";
      row.parameters += Tr(report_text::ParameterNames[static_cast<int>(key)], language) + " " +
                        FormatReportNumber(ParameterValue(fit.distribution->Parameters(), key));
    }
    row.ad = FormatReportNumber(fit.ad);
    row.p = FormatReportNumber(fit.p);
    row.lrtP = FormatReportNumber(fit.lrtP);
    row.Ppk = FormatReportNumber(fit.capability->Cpk);
    row.ppm = FormatReportNumber(fit.capability->ppm.total);
    rows.push_back(row);
  }
  return rows;
}

DistributionRow JohnsonRow(const std::optional<JohnsonResult>& johnson, Language language) {
  namespace t = report_text;
  DistributionRow row;
  // Johnson has no A² or LRT of its own, so ad and lrtP stay empty; the family name is appended to
  // the title below.
  row.name = Tr(t::Johnson, language);
  if (!johnson) {
    row.parameters = Tr(t::JohnsonNone, language);
    return row;
  }
  const JohnsonTransformation& f = johnson->transformation;
  row.name += " " + std::string(JohnsonFamilyName(f.family));
  row.parameters = "γ " + FormatReportNumber(f.gamma) + ", η " + FormatReportNumber(f.eta) + ", ε " +
                   FormatReportNumber(f.epsilon);
  // Lambda is added only when the transformation carries one.
  if (f.lambda) row.parameters += ", λ " + FormatReportNumber(f.lambda);
  row.parameters += ", z " + FormatReportNumber(johnson->z);
  row.p = FormatReportNumber(johnson->p);
  row.Ppk = FormatReportNumber(johnson->capability.Cpk);
  row.ppm = FormatReportNumber(johnson->capability.ppm.total);
  return row;
}

std::string BoxCoxText(const CapabilityReport& r, Language language) {
  // Without a Box-Cox result the text explains why it could not be done.
  if (!r.boxCox) return Tr(report_text::BoxCoxNone, language);
  const BoxCoxResult& b = *r.boxCox;
  return "λ = " + FormatReportNumber(b.lambda) + " (" + Tr(report_text::Rounded, language) + " " +
         FormatReportNumber(b.lambdaRounded) + "), Ppk " + FormatReportNumber(b.capability.Cpk) + ", ppm " +
         FormatReportNumber(b.capability.ppm.total);
}

std::string JohnsonText(const std::optional<JohnsonResult>& johnson, Language language) {
  namespace t = report_text;
  if (!johnson) return Tr(t::JohnsonNone, language);
  const JohnsonResult& j = *johnson;
  const JohnsonTransformation& f = j.transformation;
  std::string text = std::string(JohnsonFamilyName(f.family)) + ", z = " + FormatReportNumber(j.z) +
                     ", γ = " + FormatReportNumber(f.gamma) + ", η = " + FormatReportNumber(f.eta) +
                     ", ε = " + FormatReportNumber(f.epsilon);
  if (f.lambda) text += ", λ = " + FormatReportNumber(f.lambda);
  // The wording comes from j.accepted; p itself is not compared to anything here.
  text += "; p = " + FormatReportNumber(j.p) + " (" + Tr(j.accepted ? t::JohnsonAccepted : t::JohnsonRejected, language) + ")";
  // Ppk and ppm are added only for an accepted transformation.
  if (j.accepted)
    text += ", Ppk " + FormatReportNumber(j.capability.Cpk) + ", ppm " + FormatReportNumber(j.capability.ppm.total);
  return text;
}

std::string PercentileText(const std::optional<EmpiricalPercentileCapability>& percentile, Language language) {
  namespace t = report_text;
  if (!percentile) return Tr(t::PercentileNone, language);
  const EmpiricalPercentileCapability& p = *percentile;
  // The 0.135 %, 50 % and 99.865 % points, then Ppk and the ppm actually observed beyond the
  // limits rather than an expected one.
  return "X0.135 % = " + FormatReportNumber(p.points.low) + ", X50 % = " + FormatReportNumber(p.points.median) +
         ", X99.865 % = " + FormatReportNumber(p.points.high) + "; Ppk " + FormatReportNumber(p.capability.Cpk) +
         ", " + Tr(t::ObservedPpm, language) + " " + FormatReportNumber(p.observed.total);
}

std::string TestNumbers(TestSet tests) {
  std::string text;
  // Bit t-1 marks test t, for tests 1 to 8 only; higher bits are ignored. E.g. tests = 17 (bits 0
  // and 4) gives "1, 5".
  for (int t = 1; t <= 8; ++t) {
    if (((tests >> (t - 1)) & 1) == 0) continue;
    if (!text.empty()) text += ", ";
    text += std::to_string(t);
  }
  return text;
}

std::string SignalsText(const ControlChart& chart, Language language) {
  namespace t = report_text;
  // A chart with no signalled point gives the single NoSignal word.
  if (chart.signalled.empty()) return Tr(t::NoSignal, language);
  std::string text;
  for (const ChartSignal& s : chart.signalled) {
    // Signals are joined by semicolons so that the commas inside each test list stay readable.
    if (!text.empty()) text += "; ";
    text += Tr(t::Point, language) + " " + std::to_string(s.point) + ": " + Tr(t::Tests, language) + " " +
            TestNumbers(s.tests);
  }
  return text;
}

}  // namespace ketu
