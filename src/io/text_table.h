// Delimited text as spreadsheets write it and the clipboard carries it:
// comma-, semicolon- or tab-separated cells, a decimal point or comma,
// quoted fields, any line ends. Everything is detected from the text.
#pragma once

#include <string_view>

#include "io/cell_table.h"
#include "io/table.h"

namespace ketu::io {

// Larger texts are refused before any reading: a full table (5 columns of
// 1000 values) is a few hundred kilobytes.
inline constexpr std::size_t MAX_TEXT_BYTES = 16u << 20;

// The table the text holds (see InterpretCells for the layout), or why not.
//
// Detection rules:
// - Encoding: UTF-8, with or without its byte-order mark; UTF-16 with a
//   byte-order mark (a spreadsheet's "Unicode text") is converted; other
//   bytes are Windows-1250 (Czech Excel's CSV). Bytes with NULs are no text.
// - Line ends: CR, LF and CR LF alike, outside quotes.
// - Separator: a tab if any line holds one; else a semicolon if any line
//   holds one; else a comma, unless every line holding a comma is a single
//   number with one decimal comma ("1,5", "-12,35e3"): then the text is one
//   column with decimal commas, and a note tells the user (two cells "1"
//   and "5" would be the other reading). A line such as "a,b" or "1,5,2"
//   makes the comma the separator.
// - Quoted fields ("..." with "" for a quote) may hold separators and line
//   ends; a separator inside quotes is none.
// - Decimal mark: a point or a comma, whichever the numbers use (the names
//   of a header row do not count); numbers
//   with both, or with two marks ("1.234,5", "1,234,567"), are refused as
//   thousands grouping, and a file whose numbers use both marks is refused
//   at the first number that differs. When every number with a mark looks
//   like a thousands group ("1,500", "12.345"), the mark is read as the
//   decimal mark and a note says so, unless the pair is the usual one of a
//   spreadsheet export (a comma in a semicolon file, a point in a comma file).
// - Blanks around a cell are ignored; blanks (also no-break spaces) may
//   group the digits of a number ("1 234,5").
// - Dates and times ("17.12.2026 7:30", "2026-12-17") are dates: a column
//   of them is left out under `rules`, refused as no number otherwise.
ImportResult ReadTextTable(std::string_view bytes, const TableRules& rules = {});

}  // namespace ketu::io
