// The printed result table as a list of drawing operations, in the pixels of
// the print preview's image. The preview window, the printer and the PDF
// export all paint this one description, so they cannot drift apart.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "graphs/canvas.h"

namespace ketu {

struct MainView;

// A GDI-style rectangle: outline with the pen, filled with the brush; the
// right and bottom edges (x2, y2) are exclusive.
struct PageRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Colour pen = colour::Black;
  Colour brush = colour::White;
};

struct PageLine {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Colour pen = colour::Black;
  int penWidth = 1;
};

// Text with its top-left corner at (x, y). A text wider than `clipWidth`
// (when not 0) is cut there, so that a long name never runs into the next column.
struct PageText {
  int x = 0, y = 0;
  std::string text;
  bool bold = false;
  bool italic = false;
  int clipWidth = 0;
};

using PageOp = std::variant<PageRect, PageLine, PageText>;

struct TablePage {
  std::vector<PageOp> ops;
};

// Geometry of the page (pixels of the preview image).
inline constexpr int TABLE_PAGE_X0 = 10;
inline constexpr int TABLE_PAGE_Y0 = 10;
inline constexpr int TABLE_PAGE_WIDTH = 308;
inline constexpr int TABLE_HEADER_HEIGHT = 24;
inline constexpr int TABLE_ROW_HEIGHT = 16;
// The preview image: wide enough for the blank page, tall enough that the
// "Ketu" mark under a full table of 16 rows (y = 304) is not cut off.
inline constexpr int TABLE_IMAGE_WIDTH = 329;
inline constexpr int TABLE_IMAGE_HEIGHT = 325;

// The print preview's client area, which is what gets printed, and the
// place of the page image in it.
inline constexpr int PREVIEW_CLIENT_WIDTH = 536;
inline constexpr int PREVIEW_CLIENT_HEIGHT = 388;
inline constexpr int PREVIEW_IMAGE_LEFT = 8;
inline constexpr int PREVIEW_IMAGE_TOP = 8;

// Height of the table frame for `rows` grid rows: 16 per row plus the header.
inline int TableHeight(int rows) { return TABLE_ROW_HEIGHT * rows + 28; }

// The page for the main window's current title and grid.
TablePage BuildTablePage(const MainView& view);

}  // namespace ketu
