// Spreadsheet workbooks (.xlsx): the first sheet's cells as the workbook
// stores them, read with libzip and pugixml.
#pragma once

#include <string_view>

#include "io/table.h"

namespace ketu::io {

// Bounds on what a workbook may unpack to, so that a small archive cannot
// fill the memory (a full table's sheet is well under a megabyte).
inline constexpr std::size_t MAX_WORKBOOK_BYTES = 64u << 20;  // the archive itself
inline constexpr std::size_t MAX_PART_BYTES = 32u << 20;      // one unpacked part
inline constexpr std::size_t MAX_UNPACKED_BYTES = 64u << 20;  // all parts read together

// The table of the workbook's first sheet (in tab order), laid out as
// InterpretCells describes: numbers, cached results of formulas, shared and
// inline strings, cells given by reference ("A1", "C1") or by position.
// Text cells that read as plain numbers with a decimal point count as
// numbers; booleans, dates stored as text and error values do not. A
// formula without a stored result is refused (the workbook was never
// calculated), as are encrypted, damaged and oversized workbooks. Part
// names are looked up inside the archive only; a relationship that leaves
// the archive is damage.
ImportResult ReadXlsx(std::string_view bytes);

}  // namespace ketu::io
