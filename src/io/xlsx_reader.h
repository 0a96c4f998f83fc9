// Spreadsheet workbooks (.xlsx): the first sheet's cells as the workbook
// stores them, read with libzip and pugixml.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "io/cell_table.h"
#include "io/table.h"

namespace ketu::io {

// Bounds on what a workbook may unpack to, so that a small archive cannot
// fill the memory (a full table's sheet is well under a megabyte).
inline constexpr std::size_t MAX_WORKBOOK_BYTES = 64u << 20;  // the archive itself
inline constexpr std::size_t MAX_PART_BYTES = 32u << 20;      // one unpacked part
inline constexpr std::size_t MAX_UNPACKED_BYTES = 64u << 20;  // all parts read together

struct WorkbookBounds {
  std::size_t workbook = MAX_WORKBOOK_BYTES;
  std::size_t part = MAX_PART_BYTES;
  std::size_t unpacked = MAX_UNPACKED_BYTES;
};

// A non-empty cell of a sheet as the workbook stores it.
struct SheetCell {
  enum class Type {
    Number,  // text: the digits the sheet stores
    Date,    // a number shown with a date or time format (number: its serial), or an ISO date cell (number: NaN)
    String,  // shared, inline or a formula's text
    Other,   // a logical (TRUE, FALSE) or an error value (#DIV/0!)
  };
  Type type = Type::Number;
  long long row = 0, column = 0;  // 1-based, from the cell's reference
  double number = 0;
  std::string_view text;  // valid during the visit only
};

// Return false to stop the walk.
using SheetCellVisitor = std::function<bool(const SheetCell&)>;

// Every non-empty cell of the workbook's first sheet (in tab order), row by
// row from left to right; or why the workbook cannot be read: too large,
// encrypted, damaged, a formula without a stored result. Dates are told by
// the cell's number format: Excel's built-in date and time formats, or a
// format code with d, m, y, h or s outside quotes, brackets and escapes.
std::optional<ImportProblem> VisitFirstSheet(std::string_view bytes, const WorkbookBounds& bounds,
                                             const SheetCellVisitor& visit);

// The table of the workbook's first sheet (in tab order), laid out as
// InterpretCells describes: numbers, cached results of formulas, shared and
// inline strings, cells given by reference ("A1", "C1") or by position.
// Text cells that read as numbers ("12.5", "1 234,5") count as numbers;
// cells with a date format and dates typed as text are dates; booleans and
// error values are text. A
// formula without a stored result is refused (the workbook was never
// calculated), as are encrypted, damaged and oversized workbooks. Part
// names are looked up inside the archive only; a relationship that leaves
// the archive is damage.
ImportResult ReadXlsx(std::string_view bytes, const TableRules& rules = {});

}  // namespace ketu::io
