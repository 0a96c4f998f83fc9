// The data as a comma-separated table that spreadsheets and the import
// read back to the very same numbers.
#pragma once

#include <string>

#include "core/data.h"

namespace ketu::io {

// UTF-8 with a byte-order mark (so that spreadsheets read the names' letters
// right), CR LF line ends, decimal points. A first column labels the rows:
// the header of column names (empty label), then LSL, T and USL, then the
// values, each column down to its own count. A missing limit (-1e37 as LSL,
// 1e37 as USL) is an empty cell; numbers are written in the shortest form
// that reads back exactly. Names are quoted where they hold a separator
// (comma, semicolon, tab), a quote, a line end or blanks at their ends.
std::string CsvText(const DataMatrix& data);

}  // namespace ketu::io
