// The study as a readable table: the settings, one line per characteristic
// in aligned columns, then the skipped columns, in the session's language.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "cli/study_output.h"
#include "report/report_table.h"
#include "report/report_texts.h"
#include "report/study_texts.h"

namespace ketu {

namespace {

// Characters, not bytes: names carry diacritics and symbols such as Ø.
std::size_t Width(const std::string& text) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "Ø" is the two bytes 0xC3
  // 0x98 and counts as one, so the columns line up on screen.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Needs at least one line, since the first line's cell count sets how many column widths there
// are.
void WriteAligned(const std::vector<std::vector<std::string>>& lines, std::ostream& out) {
  std::vector<std::size_t> widths(lines.front().size(), 0);
  for (const auto& line : lines)
    for (std::size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], Width(line[c]));
  for (const auto& line : lines) {
    std::string text;
    for (std::size_t c = 0; c < line.size(); ++c)
      text += line[c] + std::string(widths[c] - Width(line[c]) + 2, ' ');
    // Removes the padding after the last cell; a line of only blanks ends up empty.
    text.erase(text.find_last_not_of(' ') + 1);
    out << text << "\n";
  }
}

}  // namespace

void WriteStudyText(const study::Study& study, std::span<const study::StudyRow> rows, Language language,
                    std::ostream& out) {
  // Picks the English text in English and the Czech one otherwise.
  const auto tr = [language](const Text& t) -> const std::string& {
    return language == Language::English ? t.en : t.cs;
  };
  const study::StudySettings& settings = study.settings;
  out << tr(study_text::Title) << "\n"
      << tr(study_text::Goal) << " " << FormatReportNumber(settings.goal) << ", " << tr(report_text::Subgroups) << " "
      << settings.subgroupSize << ", " << tr(report_text::MethodNames[static_cast<int>(settings.method)]) << "\n";
  // With no characteristics a single message replaces the table, so the header row is never
  // printed alone.
  if (study.characteristics.empty()) {
    out << tr(study_text::NoCharacteristics) << "\n";
  } else {
    std::vector<std::vector<std::string>> lines = {
        {tr(study_text::Characteristic), tr(report_text::Column), "n", tr(report_text::Mean), "s", "Cpk", "Ppk",
         tr(study_text::BestFit), tr(study_text::BestFitPpk), tr(study_text::Verdict)}};
    // Bounded by both lists, as in the JSON form.
    for (std::size_t i = 0; i < study.characteristics.size() && i < rows.size(); ++i) {
      const study::Characteristic& c = study.characteristics[i];
      const study::StudyRow& row = rows[i];
      // No verdict shows "-"; a basis is appended in parentheses even then.
      std::string verdict = row.verdict ? tr(study_text::VerdictNames[static_cast<int>(*row.verdict)]) : "-";
      if (row.verdictBasis)
        verdict += " (" + tr(study_text::BasisNames[static_cast<int>(*row.verdictBasis)]) + ")";
      // A missing name shows "-", while the two best-fit cells stay empty without a fit.
      lines.push_back({c.name.value_or("-"), std::to_string(c.column), std::to_string(row.n),
                       FormatReportNumber(row.mean), FormatReportNumber(row.sd), FormatReportNumber(row.Cpk),
                       FormatReportNumber(row.Ppk), row.bestFit ? DistributionTitle(row.bestFit->family, language) : "",
                       row.bestFit ? FormatReportNumber(row.bestFit->Ppk) : "", verdict});
    }
    WriteAligned(lines, out);
  }
  // No skipped columns means no skipped line at all.
  if (study.skipped.empty()) return;
  out << tr(study_text::Skipped) << ":";
  for (const study::SkippedColumn& s : study.skipped)
    out << " " << s.column << " " << s.name.value_or("-") << " ("
        << tr(study_text::SkipReasonNames[static_cast<int>(s.reason)]) << ")"
        << (&s == &study.skipped.back() ? "" : ",");
  out << "\n";
}

}  // namespace ketu
