// The report as a readable text: the summary, the within/overall table in
// aligned columns and the control charts' lines and signals, in the
// session's language.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "cli/report_output.h"
#include "report/assessment_table.h"
#include "report/assessment_texts.h"
#include "report/report_table.h"
#include "report/report_texts.h"

namespace ketu {

namespace {

// Characters, not bytes: the labels carry diacritics and Greek letters.
std::size_t Width(const std::string& text) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each encoded character
  // counts once: "Ppk" gives 3, and "A²" gives 2 although it is three bytes.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Pads on the right up to `width` characters. A text already as wide or wider comes back
// unchanged, never cut, because the pad length is clamped at zero instead of underflowing.
std::string Padded(const std::string& text, std::size_t width) {
  const std::size_t w = Width(text);
  return text + std::string(w < width ? width - w : 0, ' ');
}

// One line with the chart's title and its number of points, followed by CL, LCL and UCL taken from
// the first limit segment only; a chart without segments shows no limits. An indented line with
// the signals comes next.
void WriteChart(const ControlChart& chart, Language language, std::ostream& out) {
  const auto tr = [language](const Text& t) { return language == Language::English ? t.en : t.cs; };
  out << tr(report_text::ChartTitles[static_cast<int>(chart.kind)]) << " (" << chart.points.size() << ")";
  if (!chart.segments.empty()) {
    const LimitSegment& s = chart.segments.front();
    out << ": CL " << FormatReportNumber(s.center) << ", LCL " << FormatReportNumber(s.lcl) << ", UCL "
        << FormatReportNumber(s.ucl);
  }
  out << "\n  " << tr(report_text::Signals) << ": " << SignalsText(chart, language) << "\n";
}

// The identification table in aligned columns, then Box-Cox.
void WriteDistributions(const CapabilityReport& r, Language language, std::ostream& out) {
  const auto tr = [language](const Text& t) { return language == Language::English ? t.en : t.cs; };
  // The heading row goes in first, so the column widths below also fit the headings.
  std::vector<std::vector<std::string>> lines = {{tr(report_text::Distribution), "A²", "p",
                                                  tr(report_text::LrtP), "Ppk", tr(report_text::PpmTotalShort),
                                                  tr(report_text::Parameters)}};
  for (const DistributionRow& row : DistributionRows(r, language))
    lines.push_back({row.name, row.ad, row.p, row.lrtP, row.Ppk, row.ppm, row.parameters});
  // Every line has seven cells, heading included, so the heading's cell count sizes the widths.
  std::vector<std::size_t> widths(lines.front().size(), 0);
  for (const auto& line : lines)
    for (std::size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], Width(line[c]));
  out << "\n" << tr(report_text::Distributions) << "\n";
  for (const auto& line : lines) {
    std::string text;
    // Each cell is padded to its column's width and followed by two blanks; the blanks after the
    // last cell are erased on the next line.
    for (std::size_t c = 0; c < line.size(); ++c) text += Padded(line[c], widths[c]) + "  ";
    // If a line were all blanks, find_last_not_of would give npos, npos + 1 would wrap to 0, and
    // the line would become empty.
    text.erase(text.find_last_not_of(' ') + 1);
    out << text << "\n";
  }
  out << tr(report_text::BoxCox) << ": " << BoxCoxText(r, language) << "\n";

}

// Columns padded to their widest text, the first left-aligned, the others
// right-aligned; no blanks at the line ends.
void WriteColumns(const std::vector<std::vector<std::string>>& rows, std::ostream& out) {
  // Widths grow row by row, so rows of different lengths are allowed and a column's width is its
  // widest cell.
  std::vector<std::size_t> widths;
  for (const auto& row : rows)
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (widths.size() <= i) widths.push_back(0);
      widths[i] = std::max(widths[i], Width(row[i]));
    }
  for (const auto& row : rows) {
    std::string line = "  ";
    for (std::size_t i = 0; i < row.size(); ++i) {
      // Cannot underflow: widths[i] was taken as the maximum over all rows, this row included.
      const std::string pad(widths[i] - Width(row[i]), ' ');
      // The first cell is followed by its padding (left-aligned). Every other cell gets two
      // blanks, then its padding, then the text (right-aligned): a value "1.2" in a column 5 wide
      // becomes "    1.2" (two separator blanks plus two pad blanks).
      line += (i == 0 ? row[i] + pad : "  " + pad + row[i]);
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << "\n";
  }
}

// The test card, then the recommendation line, then the table of methods. Both tables are laid out
// by WriteColumns, and a heading row is always first.
void WriteAssessment(const ReportAssessment& a, Language language, std::ostream& out) {
  namespace t = assessment_text;
  const auto tr = [language](const Text& text) { return language == Language::English ? text.en : text.cs; };
  out << "\n" << tr(t::CardTitle) << "\n";
  std::vector<std::vector<std::string>> card{
      {tr(t::TestHeading), tr(t::StatisticHeading), tr(t::CriticalHeading), tr(t::VerdictHeading)}};
  for (const CardLine& line : CardLines(a.card, language))
    card.push_back({line.name, line.statistic, line.critical, line.verdict});
  WriteColumns(card, out);
  out << tr(t::Recommendation) << ": " << RecommendationText(a.recommendation, language) << "\n";
  out << "\n" << tr(t::MethodsTitle) << "\n";
  std::vector<std::vector<std::string>> methods{{tr(t::MethodHeading), tr(t::IndexHeading), tr(t::ValueHeading),
                                                 tr(t::IntervalHeading), tr(t::PpmHeading)}};
  for (const MethodLine& line : MethodLines(a.methods, language))
    methods.push_back({line.method, line.index, line.value, line.interval, line.ppm});
  WriteColumns(methods, out);
}

}  // namespace

// Writes, in this order: the title, the summary, the within/overall table, the location and spread
// charts, the distributions and Box-Cox, the Johnson and percentile lines, and the assessment.
void WriteReportText(const CapabilityReport& r, const ReportAssessment& a, Language language, std::ostream& out) {
  const auto tr = [language](const Text& t) { return language == Language::English ? t.en : t.cs; };
  out << tr(report_text::Title) << "\n";
  const std::vector<ReportLine> lines = SummaryLines(r, language);
  std::size_t width = 0;
  // Labels are padded to the longest one; values follow after two blanks and are not aligned any
  // further.
  for (const ReportLine& line : lines) width = std::max(width, Width(line.label));
  for (const ReportLine& line : lines) out << Padded(line.label, width) << "  " << line.value << "\n";

  const std::vector<ReportTableRow> rows = CapabilityRows(r, language);
  // The Within column starts at its heading's width, so the heading fits even when every value is
  // shorter.
  std::size_t labels = 0, within = Width(tr(report_text::Within));
  for (const ReportTableRow& row : rows) {
    labels = std::max(labels, Width(row.label));
    within = std::max(within, Width(row.within));
  }
  const auto tableLine = [&](const std::string& label, const std::string& w, const std::string& o) {
    // Only label and Within are padded. Overall comes last unpadded, and trailing blanks are
    // trimmed; leading blanks stay, as in the heading row's empty label.
    std::string line = Padded(label, labels) + "  " + Padded(w, within) + "  " + o;
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << "\n";
  };
  out << "\n";
  // The heading row has an empty label, so it starts with `labels` blanks and the headings line up
  // over their columns.
  tableLine("", tr(report_text::Within), tr(report_text::Overall));
  for (const ReportTableRow& row : rows) tableLine(row.label, row.within, row.overall);

  out << "\n";
  WriteChart(r.charts.location, language, out);
  WriteChart(r.charts.spread, language, out);
  WriteDistributions(r, language, out);
  out << tr(report_text::Johnson) << ": " << JohnsonText(a.johnson, language) << "\n";
  out << tr(report_text::Percentile) << ": " << PercentileText(a.percentile, language) << "\n";
  WriteAssessment(a, language, out);
}

}  // namespace ketu
