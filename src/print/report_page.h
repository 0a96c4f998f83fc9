// The capability report as one A4 page: a header, the capability table with
// the histogram beside it, the control charts, the probability plot beside
// the assumption card, and the method comparison. The page is drawn from a
// plain description (texts already in the page's language, numbers already
// formatted, graphs as routines that draw into a frame) on any canvas: the
// report window, the printer, PDF, PNG and SVG all draw this one routine.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "graphs/canvas.h"
#include "graphs/report_graphs.h"

namespace ketu {

// Page units: 96 to the inch, so that an A4 page is 794 x 1123 and the
// graph routines' 11-unit text prints at about 8 points.
inline constexpr int REPORT_PAGE_WIDTH = 794;
inline constexpr int REPORT_PAGE_HEIGHT = 1123;
inline constexpr int REPORT_PAGE_MARGIN = 38;  // 10 mm

struct PageField {
  std::string label, value;
};

struct PageCell {
  std::string text;
  Colour colour = colour::Black;
  bool bold = false;
};

enum class CellAlign { Left, Right };

// A table with one line of headings; columns share the block's width in
// proportion to their widest text, and a text too long for its column is
// shortened with an ellipsis.
struct PageTable {
  std::vector<std::string> headings;
  std::vector<CellAlign> align;  // per column; missing: the first left, the rest right
  std::vector<std::vector<PageCell>> rows;
};

// A graph routine that draws everything of its graph (title, axes, labels)
// inside the area it is given; the page cuts off anything beyond it.
using PageGraph = std::function<void(Canvas&, const GraphArea&)>;  // empty: an empty area

// A routine of the graph window's kind, which draws into `canvas.frame`
// and names the ends of its axes in `labels` ([1] x min, [2] x max, [3] y
// min, [4] y max, [5] the x caption), drawn in `area` with `title` above
// and the axes' labels around its frame.
void DrawFramedGraph(Canvas& canvas, const GraphArea& area, const std::string& title,
                     const std::function<void(Canvas&, GraphLabels&)>& routine);

struct ReportPageContent {
  std::string title;
  std::string date;
  std::vector<PageField> header;  // file, column, the user's fields, limits, subgroups...
  std::string capabilityTitle;
  PageTable capability;
  std::vector<PageField> summary;  // mean, observed ppm, stability ratio, sample size...
  PageGraph histogram;
  std::string chartsTitle;
  PageGraph locationChart, spreadChart;
  PageGraph probabilityPlot;
  std::string cardTitle;
  PageTable card;
  PageField recommendation;
  std::string methodsTitle;
  PageTable methods;
  std::string footer;
};

// Draws the page at page units (REPORT_PAGE_WIDTH x REPORT_PAGE_HEIGHT) on
// a white background; every text uses the canvas's measure to find its place.
void DrawReportPage(Canvas& canvas, const ReportPageContent& content);

// A page of another kind, drawn at page units like the report page; the
// printer and the file writers take any.
using PageDrawing = std::function<void(Canvas&)>;

// The attribute capability page: the header, the results, the P or U chart
// and the running proportion or rate below it.
struct AttributePageContent {
  std::string title;
  std::string date;
  std::vector<PageField> header;  // file, the user's fields, the data's columns
  std::string resultsTitle;
  PageTable results;
  std::string chartsTitle;
  PageGraph chart, cumulative;
  std::string footer;
};

void DrawAttributePage(Canvas& canvas, const AttributePageContent& content);

// `text`, shortened with "…" until it is at most `width` wide in the
// canvas's current font.
std::string FitToWidth(const Canvas& canvas, const std::string& text, int width);

}  // namespace ketu
