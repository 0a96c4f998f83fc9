// The report page on the recording canvas: everything on the page, every
// text of the tables present, no two texts over each other, no page text
// inside a graph, and graphs kept inside their frames. The recording
// canvas measures text on the wide side of the real font (0.6 of the size
// per character against about 0.55), so a layout that holds here holds
// with the real font too.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphs/recording_canvas.h"
#include "print/report_page.h"
#include "print/report_page_fixture.h"

namespace ketu {
namespace {

using test::PageFixture;
using testing::ClipRect;
using testing::DrawOp;
using testing::OpKind;
using testing::RecordingCanvas;

struct Box {
  int x1, y1, x2, y2;  // x2, y2 exclusive
  bool Overlaps(const Box& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
  bool Inside(const Box& o) const { return x1 >= o.x1 && y1 >= o.y1 && x2 <= o.x2 && y2 <= o.y2; }
};

Box TextBox(const DrawOp& op) { return {op.x1, op.y1, op.x1 + op.width, op.y1 + op.height}; }
Box ClipBox(const ClipRect& c) { return {c.x1, c.y1, c.x2, c.y2}; }

// The graphs' areas: the outermost clipping rectangles (a framed graph
// clips its routine again, inside its area).
std::vector<Box> GraphAreas(const RecordingCanvas& canvas) {
  std::vector<Box> boxes;
  for (const DrawOp& op : canvas.ops) {
    if (!op.clip) continue;
    const Box b = ClipBox(*op.clip);
    const auto same = [&](const Box& o) { return o.x1 == b.x1 && o.y1 == b.y1 && o.x2 == b.x2 && o.y2 == b.y2; };
    if (std::none_of(boxes.begin(), boxes.end(), same)) boxes.push_back(b);
  }
  std::vector<Box> outer;
  for (const Box& b : boxes)
    if (std::none_of(boxes.begin(), boxes.end(), [&](const Box& o) { return &o != &b && b.Inside(o); }))
      outer.push_back(b);
  return outer;
}

struct PageCase {
  const char* name;
  std::string fileName;
};

class ReportPageLayout : public ::testing::TestWithParam<PageCase> {};

TEST_P(ReportPageLayout, EverythingOnThePageAndNothingOverlaps) {
  const PageFixture fixture(GetParam().fileName);
  const ReportPageContent& content = fixture.content;
  RecordingCanvas canvas(REPORT_PAGE_WIDTH, REPORT_PAGE_HEIGHT);
  DrawReportPage(canvas, content);

  const Box page{0, 0, REPORT_PAGE_WIDTH, REPORT_PAGE_HEIGHT};
  const Box printable{REPORT_PAGE_MARGIN, REPORT_PAGE_MARGIN, REPORT_PAGE_WIDTH - REPORT_PAGE_MARGIN,
                      REPORT_PAGE_HEIGHT - REPORT_PAGE_MARGIN};
  const std::vector<Box> graphs = GraphAreas(canvas);
  ASSERT_EQ(graphs.size(), 4u);  // histogram, two charts, probability plot
  for (std::size_t i = 0; i < graphs.size(); ++i) {
    EXPECT_TRUE(graphs[i].Inside(printable)) << "graph " << i;
    for (std::size_t j = i + 1; j < graphs.size(); ++j) EXPECT_FALSE(graphs[i].Overlaps(graphs[j])) << i << ", " << j;
  }

  std::vector<DrawOp> pageTexts;
  for (const DrawOp& op : canvas.ops) {
    if (op.clip) continue;  // a graph's own drawing, cut at its frame
    if (op.kind == OpKind::Text) {
      EXPECT_TRUE(TextBox(op).Inside(printable)) << op.text;
      for (const Box& g : graphs) EXPECT_FALSE(TextBox(op).Overlaps(g)) << op.text;
      pageTexts.push_back(op);
    } else {
      const Box extent{std::min(op.x1, op.x2), std::min(op.y1, op.y2), std::max(op.x1, op.x2), std::max(op.y1, op.y2)};
      EXPECT_TRUE(extent.Inside(page)) << static_cast<int>(op.kind);
    }
  }
  for (std::size_t i = 0; i < pageTexts.size(); ++i)
    for (std::size_t j = i + 1; j < pageTexts.size(); ++j)
      EXPECT_FALSE(TextBox(pageTexts[i]).Overlaps(TextBox(pageTexts[j])))
          << "\"" << pageTexts[i].text << "\" and \"" << pageTexts[j].text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReportPageLayout,
    ::testing::Values(PageCase{"short_name", "hridele.ktd"},
                      PageCase{"long_path", "/home/jiri/Měření/2024/Hřídele převodovky ŘČ-4711/prosinec/"
                                            "výstupní kontrola po tepelném zpracování, linka 3.ktd"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every number of the tables reaches the page whole, as one text: a reader
// (and pdftotext) finds it.
TEST(ReportPage, TableTextsAppearWhole) {
  const PageFixture fixture("hridele.ktd");
  const ReportPageContent& content = fixture.content;
  RecordingCanvas canvas(REPORT_PAGE_WIDTH, REPORT_PAGE_HEIGHT);
  DrawReportPage(canvas, content);
  for (const PageTable* table : {&content.capability, &content.card, &content.methods})
    for (const auto& row : table->rows)
      for (std::size_t i = 1; i < row.size(); ++i) EXPECT_TRUE(canvas.HasText(row[i].text)) << row[i].text;
  for (const auto& row : content.capability.rows) EXPECT_TRUE(canvas.HasText(row[0].text)) << row[0].text;
  EXPECT_TRUE(canvas.HasText(content.title));
  EXPECT_TRUE(canvas.HasText(content.recommendation.value));
  // The verdict keeps its colour.
  EXPECT_EQ(canvas.Text("nelze rozhodnout").colour, colour::Gray);
}

TEST(ReportPage, TooLongTextsEndInAnEllipsis) {
  RecordingCanvas canvas;
  canvas.SetFont({10, false});
  EXPECT_EQ(FitToWidth(canvas, "Hřídel", 100), "Hřídel");
  // 6 px a character at size 10: "Hříd…" is five characters, 30 px.
  EXPECT_EQ(FitToWidth(canvas, "Hřídel převodovky", 30), "Hříd…");
  EXPECT_EQ(FitToWidth(canvas, "Hřídel", 5), "");
}

}  // namespace
}  // namespace ketu
