// The printed result table: where the page puts the frame, the title and the
// rows. Expected coordinates follow from the page geometry (margin 10, width
// 308, header 24, rows of 16 pixels, frame height 16 r + 28).
#include <gtest/gtest.h>

#include <string>

#include "core/app.h"
#include "print/graph_page.h"
#include "print/table_page.h"

namespace ketu {
namespace {

// Row i gets "=" when i is odd and the "*" mark only when i is 0; the title is prefixed with five
// spaces, as FindText later expects.
MainView ViewWithRows(int rows, const std::string& title, bool bold) {
  MainView view;
  view.titleText = "     " + title;
  view.titleBold = bold;
  for (int i = 0; i < rows; ++i)
    view.grid.push_back(GridRow{P::T, "Cílová hodnota", "T    ", i % 2 ? "=" : "", "   170.000000", i == 0 ? "*" : ""});
  return view;
}

// Keeps only the page operations holding alternative Op, in drawing order.
template <typename Op>
std::vector<Op> OpsOf(const TablePage& page) {
  std::vector<Op> ops;
  for (const PageOp& op : page.ops)
    if (const auto* o = std::get_if<Op>(&op)) ops.push_back(*o);
  return ops;
}

// Returns the first text that matches exactly, or nullptr when none does.
const PageText* FindText(const std::vector<PageText>& texts, const std::string& text) {
  for (const PageText& t : texts)
    if (t.text == text) return &t;
  return nullptr;
}

TEST(TablePage, FullTableFrameAndMark) {
  const TablePage page = BuildTablePage(ViewWithRows(16, "Title", true));
  const auto rects = OpsOf<PageRect>(page);
  // With 16 rows the frame height is 16 * 16 + 28 = 284; the table spans x 10 to 10 + 308 = 318.
  ASSERT_EQ(rects.size(), 3u);
  // Blank page, grey frame down to y0 + H + 10 = 10 + 284 + 10, white table.
  EXPECT_EQ(rects[0].y2, 434);
  EXPECT_EQ(rects[1].brush, colour::Silver);
  EXPECT_EQ(rects[1].y2, 304);
  EXPECT_EQ(rects[2].x1, 10);
  EXPECT_EQ(rects[2].x2, 318);
  EXPECT_EQ(rects[2].y2, 10 + 284);
  const auto texts = OpsOf<PageText>(page);
  const PageText* mark = FindText(texts, "Ketu");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->x, 298);
  EXPECT_EQ(mark->y, 304);
  EXPECT_TRUE(mark->italic);
  // The mark must lie inside the preview image, not cut off below it.
  EXPECT_LT(mark->y + 13, TABLE_IMAGE_HEIGHT);
}

TEST(TablePage, HeavyRuleUnderTitle) {
  const auto lines = OpsOf<PageLine>(BuildTablePage(ViewWithRows(3, "Title", true)));
  ASSERT_EQ(lines.size(), 1u);
  // The rule runs from 12 to 316, two units inside the table's edges at 10 and 318.
  EXPECT_EQ(lines[0].x1, 12);
  EXPECT_EQ(lines[0].x2, 316);
  EXPECT_EQ(lines[0].y1, 31);
  EXPECT_EQ(lines[0].penWidth, 3);
}

TEST(TablePage, TitleWeightFollowsView) {
  for (bool bold : {true, false}) {
    const auto texts = OpsOf<PageText>(BuildTablePage(ViewWithRows(1, "Some title", bold)));
    const PageText* title = FindText(texts, "     Some title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->bold, bold);
    EXPECT_EQ(title->x, 18);
    EXPECT_EQ(title->y, 14);
  }
}

TEST(TablePage, RowColumnsAndMarks) {
  const auto texts = OpsOf<PageText>(BuildTablePage(ViewWithRows(2, "T", true)));
  // Row 0: no "=", an input mark; row 1: "=", no mark.
  int names = 0, equals = 0, stars = 0;
  for (const PageText& t : texts) {
    if (t.text == "Cílová hodnota") {
      EXPECT_EQ(t.x, 18);
      // Rows start at 34 = margin 10 + header 24 and step 16 per row.
      EXPECT_EQ(t.y, 34 + 16 * names);
      ++names;
    }
    if (t.text == "=") {
      // Column x positions: name 18, symbol 168, "=" 208, value 218, mark 308.
      EXPECT_EQ(t.x, 208);
      EXPECT_EQ(t.y, 34 + 16);
      ++equals;
    }
    if (t.text == "*") {
      EXPECT_EQ(t.x, 308);
      EXPECT_EQ(t.y, 34);
      ++stars;
    }
    if (t.text == "   170.000000") {
      EXPECT_EQ(t.x, 218);
    }
    if (t.text == "T    ") {
      EXPECT_EQ(t.x, 168);
    }
  }
  EXPECT_EQ(names, 2);
  EXPECT_EQ(equals, 1);
  EXPECT_EQ(stars, 1);
}

TEST(GraphPage, PrintLayoutShiftsEverythingOnceAndBack) {
  GraphLabels labels;
  labels.label[1] = {"0.5", 41, 337};
  const GraphPage normal = NormalGraphPage(labels);
  // Printing adds 80 to the width and 200 to the height, and moves each label by the same shift,
  // e.g. 41 to 121 and 337 to 537. Shifting with false undoes it.
  const GraphPage print = ShiftedGraphPage(normal, true);
  EXPECT_EQ(print.width, normal.width + 80);
  EXPECT_EQ(print.height, normal.height + 200);
  EXPECT_EQ(print.imageLeft, 100);
  EXPECT_EQ(print.imageTop, 236);
  EXPECT_EQ(print.labels.label[1].left, 121);
  EXPECT_EQ(print.labels.label[1].top, 537);
  EXPECT_EQ(print.labels.label[6].left, 100);  // the title moves too
  const GraphPage back = ShiftedGraphPage(print, false);
  EXPECT_EQ(back.width, normal.width);
  EXPECT_EQ(back.imageLeft, normal.imageLeft);
  EXPECT_EQ(back.labels.label[1].top, 337);
}

}  // namespace
}  // namespace ketu
