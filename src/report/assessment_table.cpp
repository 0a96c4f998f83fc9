/*
 * Turns the assessment into rows of display strings in Czech or English. CardLines maps each
 * assumption row to its test name, formatted numbers and verdict word; RecommendationText names
 * the recommended method; MethodLines gives one line per compared method and two for the
 * bootstrap. Each enum value is cast to an int and used as an index into the text arrays of
 * assessment_texts.h, so the order of an enum and of its array must stay in step.
 */
#include "report/assessment_table.h"

#include "report/assessment_texts.h"
#include "report/report_table.h"

namespace ketu {

namespace {

// Any language other than English gets the Czech text.
const std::string& Tr(const Text& text, Language language) {
  return language == Language::English ? text.en : text.cs;
}

// The family's name in words; the name itself for one the program does not know.
std::string DistributionText(const std::string& name, Language language) {
  // The stored name is compared with DistributionName of each family; the first match's position
  // picks its entry in DistributionNames.
  for (DistributionFamily family : ALL_DISTRIBUTION_FAMILIES)
    if (DistributionName(family) == name)
      return Tr(assessment_text::DistributionNames[static_cast<int>(family)], language);
  return name;
}

std::string MethodText(const MethodRow& row, Language language) {
  namespace t = assessment_text;
  std::string text = Tr(t::MethodNames[static_cast<int>(row.method)], language);
  // A row with degree 2 gets " (degree 2)" after the method's name in English.
  if (row.degree) text += " (" + Tr(t::Degree, language) + " " + std::to_string(*row.degree) + ")";
  if (row.lambda) text += " (λ = " + FormatReportNumber(row.lambda) + ")";
  // A fitted family is appended after a colon, e.g. ": lognormal distribution".
  if (!row.distribution.empty()) text += ": " + DistributionText(row.distribution, language);
  return text;
}

}  // namespace

std::vector<CardLine> CardLines(const AssumptionCard& card, Language language) {
  namespace t = assessment_text;
  std::vector<CardLine> lines;
  for (const AssumptionRow& row : card.rows)
    lines.push_back({row.test, Tr(t::TestNames[static_cast<int>(row.test)], language),
                     FormatReportNumber(row.statistic), FormatReportNumber(row.critical),
                     Tr(t::VerdictWords[static_cast<int>(row.verdict)], language), row.verdict});
  return lines;
}

std::string RecommendationText(const std::optional<std::string>& recommendation, Language language) {
  namespace t = assessment_text;
  // The two transformation keys are checked before any other string is taken as a distribution's
  // name.
  if (!recommendation) return Tr(t::RecommendNothing, language);
  if (*recommendation == "box-cox") return Tr(t::RecommendBoxCox, language);
  if (*recommendation == "johnson") return Tr(t::RecommendJohnson, language);
  return DistributionText(*recommendation, language);
}

std::vector<MethodLine> MethodLines(const MethodComparison& methods, Language language) {
  namespace t = assessment_text;
  std::vector<MethodLine> lines;
  for (const MethodRow& row : methods) {
    const std::string index(row.index);
    // The bootstrap gives two lines: the standard interval with the value, then the percentile
    // interval with no value; neither has a ppm.
    if (row.method == ComparedMethod::Bootstrap) {
      // The pointer to member lets one lambda format either interval; with no bootstrap results it
      // gives an empty string.
      const auto interval = [&](Interval BootstrapIntervals::*member) {
        return row.bootstrap ? FormatReportInterval((*row.bootstrap).*member) : std::string();
      };
      // Its level is the classic view's, which may differ from the report's.
      const std::string level =
          row.bootstrap ? " (" + FormatReportNumber(100 * row.bootstrap->level) + " %)" : std::string();
      const std::string why = Tr(t::MissingReasons[static_cast<int>(row.missing)], language);
      // Without bootstrap results the first line shows the missing reason in the interval column
      // and the second line's interval stays empty.
      lines.push_back({Tr(t::BootstrapStandard, language) + level, index, FormatReportNumber(row.value),
                       row.bootstrap ? interval(&BootstrapIntervals::standard) : why, ""});
      lines.push_back({Tr(t::BootstrapPercentile, language) + level, index, "",
                       interval(&BootstrapIntervals::percentile), ""});
      continue;
    }
    // Any reason other than None replaces the interval with its text.
    const std::string interval = row.missing != MissingReason::None
                                     ? Tr(t::MissingReasons[static_cast<int>(row.missing)], language)
                                     : FormatReportInterval(row.interval);
    lines.push_back({MethodText(row, language), index, FormatReportNumber(row.value), interval,
                     FormatReportNumber(row.ppm)});
  }
  return lines;
}

}  // namespace ketu
