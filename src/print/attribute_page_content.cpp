/*
 * Assembles the printable content of an attribute capability page from the app state and a
 * binomial or Poisson result. The content holds translated titles, the date, the header fields, a
 * three-column results table and two drawing closures. Page does the shared work, and the two
 * public builders only pick the texts, the lines and the centre symbol. Nothing is drawn here: the
 * closures run when the page is painted.
 */
#include "print/attribute_page_content.h"

#include <ctime>

#include "core/app.h"
#include "graphs/attribute_graphs.h"
#include "print/report_page_content.h"
#include "report/assessment_texts.h"
#include "report/attribute_table.h"
#include "report/attribute_texts.h"

namespace ketu {

namespace {

std::string BaseName(const std::string& path) {
  // Both separators count, so "C:\data\x.dat" and "/data/x.dat" both give "x.dat"; a path with
  // neither is returned whole.
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Today(Language language) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the local broken-down time; tm_year counts from 1900 and tm_mon from 0,
  // hence the corrections.
  localtime_r(&now, &local);
  return PageDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, language);
}

std::vector<PageField> Header(const App& app) {
  namespace a = assessment_text;
  // The file field comes first, then one field per entry of kHeaderFields, in that order.
  const std::string file = app.currentFileName.empty() ? app.Tr(a::NoFile) : BaseName(app.currentFileName);
  std::vector<PageField> header{{app.Tr(a::File), file}};
  for (HeaderField field : kHeaderFields)
    header.push_back({app.Tr(a::HeaderFieldNames[static_cast<int>(field)]), app.reportHeader.Of(field)});
  return header;
}

PageTable Results(const App& app, const std::vector<AttributeLine>& lines, double level) {
  PageTable table;
  // The first heading is blank over the labels; the third names the interval at the given level.
  table.headings = {"", app.Tr(assessment_text::ValueHeading), AttributeIntervalHeading(level, app.language)};
  table.align = {CellAlign::Left, CellAlign::Right, CellAlign::Left};
  for (const AttributeLine& line : lines) table.rows.push_back({{line.label}, {line.value}, {line.interval}});
  return table;
}

AttributePageContent Page(const App& app, const Text& title, const std::vector<AttributeLine>& lines, double level,
                          const AttributeChart& chart, const Text& chartTitle, const Text& cumulativeTitle,
                          const std::string& centerName) {
  namespace t = attribute_text;
  AttributePageContent c;
  c.title = app.Tr(title);
  c.date = Today(app.language);
  c.header = Header(app);
  c.resultsTitle = app.Tr(t::Results);
  c.results = Results(app, lines, level);
  c.chartsTitle = app.Tr(t::Graphs);
  const std::string chartName = app.Tr(chartTitle), cumulativeName = app.Tr(cumulativeTitle);
  // The closures capture the chart and the names by value, so they stay usable after this
  // function's arguments are gone.
  c.chart = [chart, chartName, centerName](Canvas& canvas, const GraphArea& area) {
    AttributeChartGraph(canvas, area, chart, chartName, centerName);
  };
  c.cumulative = [chart, cumulativeName, centerName](Canvas& canvas, const GraphArea& area) {
    CumulativeRateGraph(canvas, area, chart, cumulativeName, centerName);
  };
  c.footer = "Ketu – " + app.Tr(title);
  return c;
}

}  // namespace

AttributePageContent BuildBinomialPage(const App& app, const BinomialCapability& r) {
  namespace t = attribute_text;
  return Page(app, t::BinomialTitle, BinomialLines(r, app.language), r.level, r.chart, t::PChart, t::CumulativeP,
              "p̄");
}

AttributePageContent BuildPoissonPage(const App& app, const PoissonCapability& r) {
  namespace t = attribute_text;
  return Page(app, t::PoissonTitle, PoissonLines(r, app.language), r.level, r.chart, t::UChart, t::CumulativeDpu,
              "ū");
}

}  // namespace ketu
