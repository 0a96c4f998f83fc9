/*
 * Fills a ReportPageContent from the application model: every text goes through app.Tr or the
 * language-aware helpers, the report and assessment rows become PageTables, and each graph becomes
 * a closure. BuildReportPage copies the report and the column's values into one shared GraphData
 * that all the graph closures hold, so the content can be drawn after the model has moved on.
 * Header and Summary split one list of SummaryLines by label: limits and subgroups go to the
 * header, and the rest, except the column line, go to the summary. CurrentReportPage assesses the
 * same report it asked the model for.
 */
#include "print/report_page_content.h"

#include <ctime>
#include <memory>
#include <vector>

#include "core/app.h"
#include "graphs/report_graphs.h"
#include "report/assessment_table.h"
#include "report/assessment_texts.h"
#include "report/report_table.h"
#include "report/report_texts.h"

namespace ketu {

namespace {

// What the graphs draw, kept alive by them.
struct GraphData {
  CapabilityReport report;
  std::vector<double> values;
  Language language = Language::Czech;
  // Only English picks the English text; any other language gets the Czech one.
  const std::string& Tr(const Text& text) const { return language == Language::English ? text.en : text.cs; }
};

// The name without its folders: the part of a long path worth its room.
std::string BaseName(const std::string& path) {
  // Both separators count, so "C:\data\run.csv" gives "run.csv"; a path without one comes back
  // whole, and one ending in a separator gives an empty name.
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The local date (this library has no time zones in <chrono> yet).
std::string Today(Language language) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // struct tm counts months from 0 and years from 1900, hence the +1 and +1900 before formatting.
  return PageDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, language);
}

std::vector<PageField> Header(const App& app, const CapabilityReport& report, const std::vector<ReportLine>& summary) {
  namespace a = assessment_text;
  namespace t = report_text;
  // With no file the field shows the translated NoFile text instead of staying blank.
  const std::string file = app.currentFileName.empty() ? app.Tr(a::NoFile) : BaseName(app.currentFileName);
  std::string column = std::to_string(report.column);
  // The range check keeps the index into names valid; column 3 named "Width" reads "3 (Width)",
  // and an unnamed or out-of-range column shows its number alone.
  if (report.column >= 1 && report.column <= MAX_COLUMNS && !app.data.names[report.column].empty())
    column += " (" + app.data.names[report.column] + ")";
  std::vector<PageField> header{{app.Tr(a::File), file}, {app.Tr(t::Column), column}};
  // kHeaderFields fixes the order of the user's fields; each label is looked up by the field's
  // enum value.
  for (HeaderField field : kHeaderFields)
    header.push_back({app.Tr(a::HeaderFieldNames[static_cast<int>(field)]), app.reportHeader.Of(field)});
  // Matching by translated label works because SummaryLines and app.Tr both use app.language.
  for (const ReportLine& line : summary)
    if (line.label == app.Tr(t::Limits) || line.label == app.Tr(t::Subgroups)) header.push_back({line.label, line.value});
  return header;
}

// The complement of Header: the lines Header moved or rebuilt are left out here, so none appears
// twice.
std::vector<PageField> Summary(const App& app, const std::vector<ReportLine>& summary) {
  namespace t = report_text;
  std::vector<PageField> fields;
  for (const ReportLine& line : summary)
    if (line.label != app.Tr(t::Column) && line.label != app.Tr(t::Limits) && line.label != app.Tr(t::Subgroups))
      fields.push_back({line.label, line.value});
  return fields;
}

PageTable CapabilityTable(const App& app, const CapabilityReport& report) {
  namespace t = report_text;
  PageTable table;
  // The blank first heading sits over the row labels; align stays empty, so the labels are
  // left-aligned and both value columns right-aligned.
  table.headings = {"", app.Tr(t::Within), app.Tr(t::Overall)};
  for (const ReportTableRow& row : CapabilityRows(report, app.language))
    table.rows.push_back({{row.label}, {row.within}, {row.overall}});
  return table;
}

PageTable CardTable(const App& app, const AssumptionCard& card) {
  namespace a = assessment_text;
  PageTable table;
  table.headings = {app.Tr(a::TestHeading), app.Tr(a::StatisticHeading), app.Tr(a::CriticalHeading),
                    app.Tr(a::VerdictHeading)};
  table.align = {CellAlign::Left, CellAlign::Right, CellAlign::Right, CellAlign::Left};
  for (const CardLine& line : CardLines(card, app.language))
    table.rows.push_back(
        {{line.name}, {line.statistic}, {line.critical}, {line.verdict, VerdictColour(line.outcome), true}});
  return table;
}

PageTable MethodsTable(const App& app, const MethodComparison& methods) {
  namespace a = assessment_text;
  PageTable table;
  table.headings = {app.Tr(a::MethodHeading), app.Tr(a::IndexHeading), app.Tr(a::ValueHeading),
                    app.Tr(a::IntervalHeading), app.Tr(a::PpmHeading)};
  table.align = {CellAlign::Left, CellAlign::Left, CellAlign::Right, CellAlign::Left, CellAlign::Right};
  for (const MethodLine& line : MethodLines(methods, app.language))
    table.rows.push_back({{line.method}, {line.index}, {line.value}, {line.interval}, {line.ppm}});
  return table;
}

PageGraph Histogram(std::shared_ptr<const GraphData> d) {
  // The closure holds the shared_ptr by value, so the GraphData lives as long as the last graph of
  // the page.
  return [d](Canvas& canvas, const GraphArea& area) {
    const CapabilityReport& r = d->report;
    CapabilityHistogramGraph(canvas, area,
                             {d->values, r.mean, r.within.sigma, r.overall.sigma, r.limits,
                              d->Tr(report_text::Histogram), d->Tr(report_text::WithinCurve),
                              d->Tr(report_text::OverallCurve)});
  };
}

PageGraph Chart(std::shared_ptr<const GraphData> d, bool location) {
  return [d, location](Canvas& canvas, const GraphArea& area) {
    // One routine serves both charts; the title comes from the chart's kind, not from the flag.
    const ControlChart& chart = location ? d->report.charts.location : d->report.charts.spread;
    ControlChartGraph(canvas, area, chart, d->Tr(report_text::ChartTitles[static_cast<int>(chart.kind)]),
                      ChartCenterName(chart.kind));
  };
}

// The probability plot of the distribution the report shows (the user's
// choice, else the lowest A²); an empty frame when nothing could be fitted.
PageGraph ProbabilityPlot(std::shared_ptr<const GraphData> d, std::optional<DistributionFamily> family) {
  // Title and distribution are settled once, outside the closure; with no family the title stays
  // plain and the plot gets an empty distribution.
  std::string title = d->Tr(report_text::ProbabilityPlot);
  std::optional<FittedDistribution> distribution;
  if (family) {
    title += ": " + DistributionTitle(*family, d->language);
    distribution = d->report.distributions.Of(*family).distribution;
  }
  return [d, distribution, title](Canvas& canvas, const GraphArea& area) {
    ProbabilityPlotGraph(canvas, area, {d->values, distribution, d->report.limits, title});
  };
}

}  // namespace

Colour VerdictColour(TestVerdict verdict) {
  switch (verdict) {
    case TestVerdict::Pass: return colour::Green;
    case TestVerdict::Fail: return colour::Red;
    case TestVerdict::Undecided: return colour::Gray;
  }
  // Reached only by a value outside the three enumerators.
  return colour::Black;
}

std::string PageDate(int year, int month, int day, Language language) {
  if (language == Language::Czech)
    return std::to_string(day) + ". " + std::to_string(month) + ". " + std::to_string(year);
  // Pads one digit with a zero: 7 gives "07", 12 stays "12"; the Czech form above uses no padding.
  const auto twoDigits = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return std::to_string(year) + "-" + twoDigits(month) + "-" + twoDigits(day);
}

ReportPageContent BuildReportPage(const App& app, const CapabilityReport& report, const ReportAssessment& assessment) {
  namespace a = assessment_text;
  namespace t = report_text;
  // The span only views the model's storage, so the values are copied into GraphData.
  const std::span<const double> values = app.ReportValues();
  const auto data = std::make_shared<const GraphData>(
      GraphData{report, std::vector<double>(values.begin(), values.end()), app.language});
  // Built once and shared by Header and Summary, which compare its labels.
  const std::vector<ReportLine> summary = SummaryLines(report, app.language);

  ReportPageContent c;
  c.title = app.Tr(a::PageTitle);
  c.date = Today(app.language);
  c.header = Header(app, report, summary);
  c.capabilityTitle = app.Tr(a::CapabilityTitle);
  c.capability = CapabilityTable(app, report);
  c.summary = Summary(app, summary);
  c.histogram = Histogram(data);
  c.chartsTitle = app.Tr(a::ChartsTitle);
  c.locationChart = Chart(data, true);
  c.spreadChart = Chart(data, false);
  // The model picks the family; when it returns none the plot draws an empty frame.
  c.probabilityPlot = ProbabilityPlot(data, app.ReportDistribution(report, assessment));
  c.cardTitle = app.Tr(a::CardTitle);
  c.card = CardTable(app, assessment.card);
  c.recommendation = {app.Tr(a::Recommendation), RecommendationText(assessment.recommendation, app.language)};
  c.methodsTitle = app.Tr(a::MethodsTitle);
  c.methods = MethodsTable(app, assessment.methods);
  c.footer = "Ketu – " + app.Tr(t::Title);
  return c;
}

ReportPageContent CurrentReportPage(App& app) {
  // The report is held in a local so that Assess judges exactly the report the page shows.
  const CapabilityReport report = app.Report();
  return BuildReportPage(app, report, app.Assess(report));
}

}  // namespace ketu
