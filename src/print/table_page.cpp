/*
 * Builds a table page as a list of drawing operations in painting order, each later one drawn over
 * the earlier: the blank page, the frame with the mark, the table box, the rule, the title, then
 * one line of texts per grid row. Each row places its texts at the fixed column positions below.
 */
#include "print/table_page.h"

#include "core/app.h"

namespace ketu {

namespace {

// Left edges of the row's columns in page units.
constexpr int kNameX = 18;
constexpr int kSymbolX = 168;
constexpr int kEqualsX = 208;
constexpr int kValueX = 218;
constexpr int kInputX = 308;

void AddRow(TablePage& page, const GridRow& row, int y) {
  // Each text's width ends 2 units short of the next column, so the name gets at most 168 - 18 - 2
  // = 148.
  page.ops.push_back(PageText{kNameX, y, row.name, false, false, kSymbolX - kNameX - 2});
  page.ops.push_back(PageText{kSymbolX, y, row.symbol, false, false, kEqualsX - kSymbolX - 2});
  // Only "=" is drawn, and only when the row's equals text is non-empty; the input likewise shows
  // as "*".
  if (!row.equals.empty()) page.ops.push_back(PageText{kEqualsX, y, "="});
  page.ops.push_back(PageText{kValueX, y, row.value, false, false, kInputX - kValueX - 2});
  if (!row.input.empty()) page.ops.push_back(PageText{kInputX, y, "*"});
}

}  // namespace

TablePage BuildTablePage(const MainView& view) {
  const int x0 = TABLE_PAGE_X0, y0 = TABLE_PAGE_Y0, w = TABLE_PAGE_WIDTH;
  const int rows = static_cast<int>(view.grid.size());
  const int h = TableHeight(rows);
  TablePage page;
  // The blank page, then a grey frame around the table with the mark below it.
  page.ops.push_back(PageRect{0, 0, 328, 434, colour::White, colour::White});
  page.ops.push_back(PageRect{0, 0, 328, y0 + h + 10, colour::White, colour::Silver});
  // The mark starts 20 units left of the table's right edge.
  page.ops.push_back(PageText{x0 + w + 10 - 30, y0 + h + 10, "Ketu", false, true});
  page.ops.push_back(PageRect{x0, y0, x0 + w, y0 + h, colour::Black, colour::White});
  // A heavy rule under the title.
  const int ruleY = y0 + TABLE_HEADER_HEIGHT - 3;
  page.ops.push_back(PageLine{x0 + 2, ruleY, x0 + w - 2, ruleY, colour::Black, 3});
  page.ops.push_back(PageText{x0 + 8, y0 + 4, view.titleText, view.titleBold});
  for (int i = 0; i < rows; ++i)
    AddRow(page, view.grid[i], y0 + TABLE_HEADER_HEIGHT + TABLE_ROW_HEIGHT * i);
  return page;
}

}  // namespace ketu
