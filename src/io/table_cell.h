// What one cell of a table holds, read from its text the way measurement
// exports write it: blanks around it (no-break spaces too), a decimal point
// or comma chosen by each cell, digits grouped by blanks ("1 234,5"), dates
// and times of the usual spreadsheet forms. Everything else is text.
#pragma once

#include <string_view>

namespace ketu::io {

enum class CellKind { Empty, Number, Date, Text };

struct CellValue {
  CellKind kind = CellKind::Empty;
  double number = 0;  // a Number's value
};

// Space, tab, no-break space (U+00A0) and narrow no-break space (U+202F).
// The text is UTF-8.
std::string_view TrimBlanks(std::string_view text);

// The kind of a cell whose text is already trimmed of blanks.
CellValue ClassifyTrimmed(std::string_view trimmed);

inline CellValue ClassifyCell(std::string_view text) { return ClassifyTrimmed(TrimBlanks(text)); }

// A number as a cell may write it:
//   [+-] (digits | 1-3 digits and groups of a blank and three digits)
//   [(. or ,) digits] [(e or E) [+-] digits],  or  [+-] (. or ,) digits [exponent],
// finite as a double ("1e400" is none; "1e-400" is zero). The text is trimmed.
bool ReadCellNumber(std::string_view trimmed, double& number);

// The plainest number ("-12.345": a minus, digits, a point and digits) at
// the start of `text`, as fast_float reads it: the bytes it takes, 0 when
// the text starts otherwise. What follows decides whether it is the cell.
std::size_t ReadPlainNumberPrefix(std::string_view text, double& number);

// A text already known to match the number pattern without a plus sign, a
// comma or group blanks ("-12.5e3"), converted by fast_float (correctly
// rounded, as std::from_chars, and faster on a million cells).
bool ConvertPlainNumber(std::string_view plain, double& number);

// d.m.yyyy (a blank may follow each point), yyyy-mm-dd, m/d/yyyy (or a two
// digit year), each with an optional time after a blank or "T"; or a time
// alone: h:mm[:ss[.f]] with an optional AM or PM.
bool IsDateOrTime(std::string_view trimmed);

}  // namespace ketu::io
