// The long table of a gauge R&R study: one reading per row, the part, the
// operator and the value in columns the user names. CSV, semicolon and
// tab-separated text.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "io/table.h"
#include "msa/gauge_rr.h"

namespace ketu::io {

// The user's choice of the three columns: a header name (exact, after
// trimming) or, when no header cell has that name, a 1-based number.
struct GaugeColumns {
  std::string part, operatorLabel, value;
};

// More readings than this are refused: a study of 100 parts x 10 operators
// x 5 replicates has 5000, and every undo step keeps a copy.
inline constexpr std::size_t MAX_GAUGE_READINGS = 20'000;

struct GaugeTableProblem {
  enum class Kind {
    File,             // file: why the file cannot be read at all
    Empty,            // no header row
    NoSuchColumn,     // text: the column as the user gave it
    SameColumn,       // two of the three choices name one column
    LabelEmpty,       // row, column
    ValueNotNumber,   // row, column, text
    TooManyReadings,  // count
  };
  Kind kind = Kind::Empty;
  int row = 0, column = 0;
  long long count = 0;
  std::string text = {};
  ImportProblem file = {};
};

using GaugeTableResult = std::variant<std::vector<msa::GaugeReading>, GaugeTableProblem>;

// One row of cells as the file holds them (trimmed, unquoted).
struct TextRow {
  int row = 0;  // 1-based line of the file where the row starts
  std::vector<std::string> cells;
};

// The rows of a delimited text: UTF-8 (a byte-order mark dropped), rows
// ending at CR LF, LF or CR; the separator is a tab when the first row has
// one outside quotes, else a semicolon when it has one, else a comma;
// quoted cells as RFC 4180 (separators, line ends and "" inside); blanks
// around a cell ignored. Rows whose cells are all empty are left out.
std::variant<std::vector<TextRow>, ImportProblem> SplitGaugeText(std::string_view bytes);

// The readings of the rows, the first row being the header. A value is an
// optional sign, digits with at most one decimal point or comma and an
// optional exponent ("1,5E-3"); nothing else.
GaugeTableResult ReadingsOf(const std::vector<TextRow>& rows, const GaugeColumns& columns);

// The file at `path` as a delimited text.
GaugeTableResult ReadGaugeFile(const std::string& path, const GaugeColumns& columns);

}  // namespace ketu::io
