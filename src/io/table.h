// A table of measured values as a spreadsheet or a delimited text holds it,
// and what the readers make of it: columns of values with their names and
// limits, or the one reason why the table does not fit.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ketu::io {

// One cell as read, before it is known whether it is a name, a label or a value.
struct Cell {
  enum class Kind { Empty, Text, Number, Date };
  Kind kind = Kind::Empty;
  std::string text;   // as written (for a Number: the digits the file holds)
  double number = 0;  // a Number's value
};

struct CellRow {
  int row = 0;  // 1-based, as the file or the sheet counts its rows
  std::vector<Cell> cells;
};

// Why a table is refused. Rows and columns are 1-based positions in the
// file or sheet, so that the user finds the cell.
enum class Problem {
  NotANumber,          // row, column, text
  GroupedNumber,       // row, column, text: thousands grouping ("1.234,5")
  MixedDecimalMarks,   // row, column, text: a point where the file uses commas or the reverse
  GapInColumn,         // row, column: an empty cell with values further down
  NotALimitsLabel,     // row, column 1, text: the label column holds something else
  LimitsRowTwice,      // row, text: a second LSL/DMT, T or USL/HMT row
  LimitsRowMissing,    // text: the label of the limits row that is missing
  TargetMissing,       // row, column: an empty cell in the T row
  TooManyColumns,      // count
  TooManyValues,       // column, count
  NoValues,            //
  NotText,             // the bytes are no text (NUL bytes, UTF-16 without a mark)
  CannotRead,          // detail: the system's description
  FileTooLarge,        // count: the file's size in bytes
  NotAWorkbook,        // detail
  EncryptedWorkbook,   //
  DamagedWorkbook,     // detail: the part and what is wrong with it
  FormulaWithoutValue, // row, column: a formula the workbook holds no result of
};

struct ImportProblem {
  Problem kind = Problem::NoValues;
  int row = 0;
  int column = 0;
  long long count = 0;
  std::string text;
};

// A reading that rests on a documented rule where the text itself allowed
// another: the user is told how the cell was read.
struct ReadingNote {
  enum class Kind {
    CommaIsDecimalMark,  // a single column whose lines hold one comma: "1,5" is 1.5, not two cells
    MarkIsNotGrouping,   // every marked number looks like a thousands group: "1,500" is 1.5
  };
  Kind kind;
  int row = 0, column = 0;
  std::string text;
  double value = 0;
};

struct ImportedColumn {
  std::string name;  // empty: none given
  std::vector<double> values;
};

struct ColumnLimits {
  double LSL = 0, T = 0, USL = 0;
};

// A column File > Import leaves out, and why.
struct LeftOutColumn {
  enum class Reason { Dates, SampleNumbers };
  int column = 0;  // 1-based, as the file or sheet counts its columns
  std::string name;
  Reason reason = Reason::Dates;
};

// A row under the data whose first cell is a word (Mean, Max, Cpk, ...)
// while the column above it holds sample numbers, dates, limits labels or
// nothing: a summary of the parts, not a part.
struct SummaryRow {
  int row = 0;  // 1-based row of the file or sheet
  std::string label;
};

struct ImportedTable {
  std::vector<ImportedColumn> columns;
  std::vector<ColumnLimits> limits;  // one per column when the table has limits rows, else empty
  std::optional<ReadingNote> note;
  std::vector<LeftOutColumn> leftOut;  // in column order
  std::vector<SummaryRow> summaryRows;
};

struct ImportResult {
  std::optional<ImportedTable> table;
  ImportProblem problem;  // when there is no table

  static ImportResult Refused(ImportProblem problem) { return {std::nullopt, std::move(problem)}; }
};

}  // namespace ketu::io
