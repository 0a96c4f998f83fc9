// The gauge studies as a readable text in the session's language: the
// lines of the window's tables in aligned columns, then the verdict.
#include <algorithm>
#include <ostream>

#include "cli/measurement_output.h"
#include "core/measurement_texts.h"
#include "report/measurement_table.h"

namespace ketu {

namespace {

namespace mt = measurement_text;

// Characters, not bytes: the labels carry diacritics.
std::size_t Width(const std::string& text) {
  // Counts every byte that is not a UTF-8 continuation byte, so a two-byte letter counts once.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string Padded(const std::string& text, std::size_t width) {
  const std::size_t w = Width(text);
  // Pads up to width characters and never cuts: a text that is already as wide or wider comes back
  // unchanged.
  return text + std::string(w < width ? width - w : 0, ' ');
}

void WriteLines(const std::vector<ReportLine>& lines, std::ostream& out) {
  std::size_t width = 0;
  for (const ReportLine& line : lines) width = std::max(width, Width(line.label));
  for (const ReportLine& line : lines) {
    std::string text = Padded(line.label, width) + "  " + line.value;
    // Trailing spaces are stripped, so a line with an empty value ends at its label. If the text
    // is all spaces, npos + 1 wraps to 0 and the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    out << text << "\n";
  }
}

void WriteGrid(const std::string& title, const TextGrid& grid, std::ostream& out) {
  // The first row fixes the column count, and widths holds one entry for each of its columns.
  std::vector<std::size_t> widths(grid.front().size(), 0);
  for (const auto& row : grid)
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Width(row[c]));
  out << "\n" << title << "\n";
  for (const auto& row : grid) {
    std::string text;
    // Each cell is padded to its column's widest cell plus two spaces; the trailing gap of the
    // last cell is stripped on the next line.
    for (std::size_t c = 0; c < row.size(); ++c) text += Padded(row[c], widths[c]) + "  ";
    text.erase(text.find_last_not_of(' ') + 1);
    out << text << "\n";
  }
}

void WriteVerdict(const MeasurementVerdict& verdict, std::ostream& out) {
  // A blank line separates the verdict from the tables, and each detail is indented by two spaces
  // under the headline.
  out << "\n" << verdict.headline << "\n";
  for (const std::string& detail : verdict.details) out << "  " << detail << "\n";
}

const std::string& Tr(const Text& text, Language language) {
  return language == Language::English ? text.en : text.cs;
}

}  // namespace

void WriteType1Text(const msa::Type1Study& s, int column, Language language, std::ostream& out) {
  // The column follows the title as "X" and its number, e.g. "X3".
  out << Tr(mt::Type1Title, language) << " X" << column << "\n";
  WriteLines(Type1Lines(s, language), out);
  WriteVerdict(Type1Verdict(s, language), out);
}

void WriteGaugeRRText(const msa::GaugeRRStudy& s, Language language, std::ostream& out) {
  out << Tr(mt::GaugeRRTitle, language) << "\n";
  WriteLines(GaugeSummaryLines(s, language), out);
  // Order: summary lines, the full ANOVA, the reduced ANOVA only when one exists, the variance
  // components, then the verdict.
  WriteGrid(Tr(mt::AnovaWithInteraction, language), AnovaGrid(s.anova, language), out);
  if (s.reduced) WriteGrid(Tr(mt::AnovaReduced, language), AnovaGrid(*s.reduced, language), out);
  WriteGrid(Tr(mt::Components, language), ComponentGrid(s, language), out);
  WriteVerdict(GaugeVerdict(s, language), out);
}

}  // namespace ketu
