// A wide table as CMM and gauge software export it: one column per
// characteristic (any number of them), perhaps a column of sample numbers,
// dates or OK/NOK verdicts beside them, limits rows labelled in the first
// column, a header of names, summary rows under the data. Read from
// delimited text (comma, semicolon, tab; UTF-8, UTF-16, Windows-1250) or an
// .xlsx workbook into the characteristics of a study.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "io/table.h"
#include "study/study.h"

namespace ketu::io {

// The sheet's size bounds a table: so many characteristics, so many values
// in one, and a memory budget for all of them together.
inline constexpr int kMaxCharacteristics = 16'384;
inline constexpr long long kMaxCharacteristicValues = 1'048'576;
inline constexpr long long kMaxStudyValues = 50'000'000;

// 1-based source columns in the order given ("3,5-9,12").
struct ColumnList {
  std::vector<int> columns;
};

struct WideProblem {
  enum class Kind {
    CannotRead,             // text: the system's description
    FileTooLarge,           // count: bytes
    NulByte,                //
    UnclosedQuote,          // row, column: where the quoted cell starts
    NotAWorkbook,           // text
    EncryptedWorkbook,      //
    DamagedWorkbook,        // text: the part and what is wrong with it
    FormulaWithoutValue,    // row, column
    LimitsRowTwice,         // row, text: the label
    BadColumnList,          // text: the list as given
    ColumnAbsent,           // column
    ColumnListedTwice,      // column
    ColumnSkipped,          // column, reason
    NoCharacteristic,       //
    TooManyCharacteristics, // count
    TooManyValues,          // column, count: in one characteristic
    TooManyValuesInAll,     // count
  };
  Kind kind = Kind::NoCharacteristic;
  int row = 0;
  int column = 0;
  long long count = 0;
  std::string text;
  study::SkipReason reason = study::SkipReason::Empty;
};

struct WideTable {
  std::vector<study::Characteristic> characteristics;
  std::vector<study::SkippedColumn> skipped;  // in column order
  std::vector<SummaryRow> summaryRows;
};

struct WideImport {
  std::optional<WideTable> table;
  WideProblem problem;  // when there is no table
};

// "3,5-9,12": column numbers and ascending ranges, separated by commas,
// blanks around items allowed. Refused: anything else, column 0, a column
// beyond the sheet's width (it cannot be in the table), a column twice.
std::variant<ColumnList, WideProblem> ParseColumnList(std::string_view text);

// The characteristics and skipped columns the bytes hold (an .xlsx workbook
// when they start like a zip archive, else delimited text), or the first
// reason the table is refused. With a column list, exactly those columns in
// its order; a listed column must be in the table and be no label, empty,
// text, date or inconsistent-limits column (sample numbers may be taken).
WideImport ReadWideTable(std::string_view bytes, const std::optional<ColumnList>& columns);

// The file read whole, then ReadWideTable.
WideImport ReadWideTableFile(const std::string& path, const std::optional<ColumnList>& columns);

}  // namespace ketu::io
