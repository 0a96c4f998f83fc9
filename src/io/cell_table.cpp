/*
 * Turns a grid of cells read from a file or a paste into named columns of values with their
 * limits, or into the first problem that refuses them. InterpretCells builds an Interpreter that
 * keeps pointers to the non-empty rows; Run then goes through its steps in a fixed order. It finds
 * the table's first column and whether that column holds limits labels, locates the LSL, T and USL
 * rows, decides on the header and any summary rows, counts the columns, reads the values, chooses
 * the columns to keep and reads their limits. Each step leaves members that later steps read, so
 * the order in Run cannot change.
 */
#include "io/cell_table.h"

#include <algorithm>
#include <array>

#include "core/data.h"
#include "core/registry.h"

namespace ketu::io {

namespace {

// The three limit kinds double as indices into limitsRowOf_; kNotLimits lies past them.
enum LimitRow { kLSL = 0, kT = 1, kUSL = 2, kNotLimits = 3 };

// A text row holds any number of cells; so many columns cannot be five
// columns of values and a few of dates and sample numbers beside them.
constexpr int kMostColumnsRead = 64;

// Only ASCII letters change case, so "lsl" and "Lsl" both match "LSL"; any other byte passes
// through unchanged.
std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

// Only a Text cell can label a row; a Number or Date cell never does.
LimitRow LimitsLabel(const Cell& cell) {
  if (cell.kind != Cell::Kind::Text) return kNotLimits;
  const std::string label = Upper(cell.text);
  if (label == "LSL" || label == "DMT") return kLSL;
  if (label == "T") return kT;
  if (label == "USL" || label == "HMT") return kUSL;
  return kNotLimits;
}

bool IsEmptyRow(const CellRow& row) {
  return std::all_of(row.cells.begin(), row.cells.end(), [](const Cell& c) { return c.kind == Cell::Kind::Empty; });
}

// An all-empty row gives its size, which is larger than any filled index and so never wins the
// minimum taken in Run.
int FirstFilled(const CellRow& row) {
  for (std::size_t c = 0; c < row.cells.size(); ++c)
    if (row.cells[c].kind != Cell::Kind::Empty) return static_cast<int>(c);
  return static_cast<int>(row.cells.size());
}

// The fourth field, which other problems use for a count, is 0 here.
ImportProblem At(Problem kind, int row, int column, std::string text = {}) {
  return ImportProblem{kind, row, column, 0, std::move(text)};
}

// True only for exactly 1, 2, ..., n with n at least 2: {1, 2, 3} passes, while {2, 3}, {1, 3} and
// a lone {1} do not.
bool AreSampleNumbers(const std::vector<double>& values) {
  if (values.size() < 2) return false;
  for (std::size_t i = 0; i < values.size(); ++i)
    if (values[i] != static_cast<double>(i + 1)) return false;
  return true;
}

// What one column of the table holds, read row by row.
struct ColumnReading {
  std::vector<double> values;
  // Values stop being stored at MAX_VALUES while the count goes on, so a column of 1200 values
  // keeps only MAX_VALUES of them but reports 1200.
  long long count = 0;  // counted to the end, so that a message gives the real size
  // A column that merely ends earlier than the others keeps emptyRow and never sets gapRow.
  int emptyRow = 0;     // the first empty cell while no value followed it
  int gapRow = 0;       // an empty cell with a value below it
  bool dates = false;
};

class Interpreter {
 public:
  // Only pointers to the caller's rows are kept, so those rows must outlive the Interpreter, as
  // they do inside InterpretCells.
  Interpreter(const std::vector<CellRow>& rows, const NumberReader& readNumber, const TableRules& rules)
      : readNumber_(readNumber), rules_(rules) {
    for (const CellRow& row : rows)
      if (!IsEmptyRow(row)) rows_.push_back(&row);
  }

  ImportResult Run() {
    if (rows_.empty()) return Refuse({Problem::NoValues, 0, 0, 0, {}});
    // A sheet may start further right (at B3): its first column is the
    // leftmost one holding anything.
    leftmost_ = FirstFilled(*rows_.front());
    for (const CellRow* row : rows_) leftmost_ = std::min(leftmost_, FirstFilled(*row));
    // A single limits label in the leftmost column is enough to make that whole column the label
    // column.
    labelColumn_ = std::any_of(rows_.begin(), rows_.end(),
                               [&](const CellRow* row) { return LimitsLabel(CellAt(*row, leftmost_)) != kNotLimits; });
    first_ = leftmost_ + (labelColumn_ ? 1 : 0);
    if (auto problem = FindLimitsRows()) return Refuse(*problem);
    header_ = FirstDataRow();
    // The first row that is not a limits row is dropped from the data only when it reads as a
    // header.
    if (header_ != nullptr && !IsHeader(*header_)) header_ = nullptr;
    if (rules_.leaveOutNonMeasurements) FindSummaryRows();
    // The summary rows must be found before CountColumns, because IsDataRow excludes them from
    // ReadValues.
    if (auto problem = CountColumns()) return Refuse(*problem);

    std::vector<ColumnReading> readings(static_cast<std::size_t>(columns_));
    if (auto problem = ReadValues(readings)) return Refuse(*problem);
    ImportedTable table;
    if (auto problem = KeepColumns(readings, table)) return Refuse(*problem);
    if (auto problem = ReadLimits(table)) return Refuse(*problem);
    const bool anyValue = std::any_of(table.columns.begin(), table.columns.end(),
                                      [](const ImportedColumn& c) { return !c.values.empty(); });
    // This is reached, for example, when the rows hold only a header and limits, or only left-out
    // columns.
    if (!anyValue) return Refuse({Problem::NoValues, 0, 0, 0, {}});
    return {std::move(table), {}};
  }

 private:
  static ImportResult Refuse(ImportProblem problem) { return ImportResult::Refused(std::move(problem)); }

  // An index beyond a short row reads as a shared empty cell, so ragged rows count as empty at
  // their right.
  static const Cell& CellAt(const CellRow& row, int index) {
    static const Cell kEmpty;
    return index >= 0 && index < static_cast<int>(row.cells.size()) ? row.cells[static_cast<std::size_t>(index)] : kEmpty;
  }

  // A Date cell is neither Number nor Text, so it yields no number.
  std::optional<double> NumberOf(const Cell& cell) const {
    if (cell.kind == Cell::Kind::Number) return cell.number;
    if (cell.kind == Cell::Kind::Text) return readNumber_(cell.text);
    return std::nullopt;
  }

  bool IsLimitsRow(const CellRow* row) const {
    return std::find(limitsRowOf_.begin(), limitsRowOf_.end(), row) != limitsRowOf_.end();
  }

  bool IsDataRow(const CellRow* row) const {
    return row != header_ && !IsLimitsRow(row) &&
           std::find(summaryRows_.begin(), summaryRows_.end(), row) == summaryRows_.end();
  }

  const CellRow* FirstDataRow() const {
    for (const CellRow* row : rows_)
      if (!IsLimitsRow(row)) return row;
    return nullptr;
  }

  std::optional<ImportProblem> FindLimitsRows() {
    if (!labelColumn_) return std::nullopt;
    for (const CellRow* row : rows_) {
      const Cell& label = CellAt(*row, leftmost_);
      const LimitRow which = LimitsLabel(label);
      if (which == kNotLimits) continue;
      // The column in a problem is 1-based, hence leftmost_ + 1; a second row with the same label
      // kind is refused.
      if (limitsRowOf_[which] != nullptr) return At(Problem::LimitsRowTwice, row->row, leftmost_ + 1, label.text);
      limitsRowOf_[which] = row;
    }
    static constexpr const char* kLabels[] = {"LSL", "T", "USL"};
    for (int which : {kLSL, kT, kUSL})
      if (limitsRowOf_[which] == nullptr) return ImportProblem{Problem::LimitsRowMissing, 0, 0, 0, kLabels[which]};
    return std::nullopt;
  }

  // A header names the columns: some cell of it is a word (not a number,
  // not a date).
  bool IsHeader(const CellRow& row) const {
    // The search starts at first_, so a label-column cell naming the sample numbers does not make
    // the row a header by itself.
    for (int c = first_; c < static_cast<int>(row.cells.size()); ++c) {
      const Cell& cell = row.cells[static_cast<std::size_t>(c)];
      if (cell.kind == Cell::Kind::Text && !NumberOf(cell)) return true;
    }
    return false;
  }

  bool IsWord(const Cell& cell) const { return cell.kind == Cell::Kind::Text && !NumberOf(cell); }

  // Rows under the data whose first cell is a word (Mean, Max, Cpk, ...)
  // while the first column above them holds limits labels, sample numbers,
  // dates or nothing: summaries of the parts, not parts.
  void FindSummaryRows() {
    std::vector<const CellRow*> data;
    for (const CellRow* row : rows_)
      if (IsDataRow(row)) data.push_back(row);
    std::size_t blockStart = data.size();
    while (blockStart > 0 && IsWord(CellAt(*data[blockStart - 1], leftmost_))) --blockStart;
    // There are no summaries when no row at the bottom starts with a word, nor when every data row
    // does.
    if (blockStart == data.size() || blockStart == 0) return;
    // Without a label column, a word anywhere above the block, or first-column numbers that are
    // neither sample numbers nor beside a date, means the first column is data and nothing is left
    // out.
    if (!labelColumn_) {
      std::vector<double> numbers;
      bool dates = false;
      for (std::size_t r = 0; r < blockStart; ++r) {
        const Cell& cell = CellAt(*data[r], leftmost_);
        if (IsWord(cell)) return;
        if (cell.kind == Cell::Kind::Date) dates = true;
        else if (const std::optional<double> value = NumberOf(cell)) numbers.push_back(*value);
      }
      if (!numbers.empty() && !dates && !AreSampleNumbers(numbers)) return;
    }
    summaryRows_.assign(data.begin() + static_cast<std::ptrdiff_t>(blockStart), data.end());
  }

  // Columns up to the last one holding anything; empty columns further
  // right (a spreadsheet's trailing separators) hold nothing to lose.
  std::optional<ImportProblem> CountColumns() {
    int last = 0;
    for (const CellRow* row : rows_)
      for (int c = static_cast<int>(row->cells.size()) - 1; c >= first_; --c)
        if (row->cells[static_cast<std::size_t>(c)].kind != Cell::Kind::Empty) {
          // last is one past the rightmost filled index at or after first_ over every row, header,
          // limits and summaries included.
          last = std::max(last, c + 1);
          break;
        }
    columns_ = std::max(last - first_, 0);
    // An import may hold up to kMostColumnsRead columns here because dates and sample numbers can
    // be dropped later; KeepColumns checks the kept ones against MAX_COLUMNS.
    const int most = rules_.leaveOutNonMeasurements ? kMostColumnsRead : MAX_COLUMNS;
    if (columns_ > most) return ImportProblem{Problem::TooManyColumns, 0, 0, columns_, {}};
    return std::nullopt;
  }

  // The label column beside the data holds nothing or the sample numbers 1, 2, ...
  std::optional<ImportProblem> CheckLabelCell(const CellRow& row, double& nextSample) const {
    const Cell& cell = CellAt(row, leftmost_);
    if (cell.kind == Cell::Kind::Empty) return std::nullopt;
    const std::optional<double> number = NumberOf(cell);
    // nextSample advances only on a match and empty cells are skipped, so the labels 1, empty, 2
    // pass, while 1, 3 is refused at the 3.
    if (number && *number == nextSample) {
      ++nextSample;
      return std::nullopt;
    }
    return At(Problem::NotALimitsLabel, row.row, leftmost_ + 1, cell.text);
  }

  std::optional<ImportProblem> ReadValues(std::vector<ColumnReading>& readings) const {
    double nextSample = 1;
    for (const CellRow* row : rows_) {
      if (!IsDataRow(row)) continue;
      if (labelColumn_)
        if (auto problem = CheckLabelCell(*row, nextSample)) return problem;
      for (int j = 0; j < columns_; ++j) {
        ColumnReading& reading = readings[static_cast<std::size_t>(j)];
        const Cell& cell = CellAt(*row, first_ + j);
        if (cell.kind == Cell::Kind::Empty) {
          if (reading.emptyRow == 0) reading.emptyRow = row->row;
          continue;
        }
        // In a paste a Date cell falls through to NumberOf, yields no number and is refused as
        // NotANumber.
        if (cell.kind == Cell::Kind::Date && rules_.leaveOutNonMeasurements) {
          reading.dates = true;
          continue;
        }
        const std::optional<double> value = NumberOf(cell);
        if (!value) return At(Problem::NotANumber, row->row, first_ + j + 1, cell.text);
        // The first value after an empty cell turns that cell into the gap: values in rows 2 and
        // 3, then empty rows 4 and 5 and a value in row 6, give gapRow 4.
        if (reading.emptyRow != 0 && reading.gapRow == 0) reading.gapRow = reading.emptyRow;
        if (++reading.count <= MAX_VALUES) reading.values.push_back(*value);
      }
    }
    return std::nullopt;
  }

  // Without a header every column's name is empty.
  std::string NameOf(int j) const { return header_ != nullptr ? CellAt(*header_, first_ + j).text : std::string(); }

  // Dates and sample numbers are left out on import (sample numbers only
  // beside other values); the columns kept must fit.
  std::optional<ImportProblem> KeepColumns(std::vector<ColumnReading>& readings, ImportedTable& table) {
    std::vector<std::optional<LeftOutColumn::Reason>> reasons(readings.size());
    if (rules_.leaveOutNonMeasurements) {
      bool otherValues = false;
      // The first pass marks date columns and notes whether any other column that is not 1..n
      // holds values; only then does the second pass drop sample-number columns, so a table
      // holding only 1..n is kept.
      for (std::size_t j = 0; j < readings.size(); ++j) {
        if (readings[j].dates) reasons[j] = LeftOutColumn::Reason::Dates;
        else if (!AreSampleNumbers(readings[j].values)) otherValues = otherValues || !readings[j].values.empty();
      }
      for (std::size_t j = 0; j < readings.size(); ++j)
        if (!reasons[j] && otherValues && AreSampleNumbers(readings[j].values))
          reasons[j] = LeftOutColumn::Reason::SampleNumbers;
    }
    const ColumnReading* gap = nullptr;
    int gapColumn = 0;
    for (std::size_t j = 0; j < readings.size(); ++j) {
      const int column = first_ + static_cast<int>(j) + 1;
      if (reasons[j]) {
        table.leftOut.push_back({column, NameOf(static_cast<int>(j)), *reasons[j]});
        continue;
      }
      ColumnReading& reading = readings[j];
      // Of all the kept columns, the gap in the earliest row is reported; TooManyValues below
      // returns at once, before any gap.
      if (reading.gapRow != 0 && (gap == nullptr || reading.gapRow < gap->gapRow)) {
        gap = &reading;
        gapColumn = column;
      }
      if (reading.count > MAX_VALUES) return ImportProblem{Problem::TooManyValues, 0, column, reading.count, {}};
      table.columns.push_back({NameOf(static_cast<int>(j)), std::move(reading.values)});
      // keptColumns_ maps each table column to its reading's index, which ReadLimits needs to find
      // the limit cells.
      keptColumns_.push_back(static_cast<int>(j));
    }
    if (gap != nullptr) return At(Problem::GapInColumn, gap->gapRow, gapColumn);
    if (table.columns.size() > static_cast<std::size_t>(MAX_COLUMNS))
      return ImportProblem{Problem::TooManyColumns, 0, 0, static_cast<long long>(table.columns.size()), {}};
    for (const CellRow* row : summaryRows_) table.summaryRows.push_back({row->row, CellAt(*row, leftmost_).text});
    return std::nullopt;
  }

  std::optional<ImportProblem> ReadLimits(ImportedTable& table) const {
    if (!labelColumn_) return std::nullopt;
    table.limits.resize(keptColumns_.size());
    for (int which : {kLSL, kT, kUSL}) {
      const CellRow& row = *limitsRowOf_[which];
      for (std::size_t k = 0; k < keptColumns_.size(); ++k) {
        const int column = first_ + keptColumns_[k];
        const Cell& cell = CellAt(row, column);
        double limit = 0;
        if (cell.kind == Cell::Kind::Empty) {
          if (which == kT) return At(Problem::TargetMissing, row.row, column + 1);
          // An empty T cell is refused, while an empty LSL or USL cell stores the signed infinite
          // limit.
          limit = which == kLSL ? -INFINITE_LIMIT : INFINITE_LIMIT;
        } else if (const std::optional<double> value = NumberOf(cell)) {
          limit = *value;
        } else {
          return At(Problem::NotANumber, row.row, column + 1, cell.text);
        }
        ColumnLimits& limits = table.limits[k];
        (which == kLSL ? limits.LSL : which == kT ? limits.T : limits.USL) = limit;
      }
    }
    return std::nullopt;
  }

  const NumberReader& readNumber_;
  const TableRules& rules_;
  std::vector<const CellRow*> rows_;  // the rows holding something
  int leftmost_ = 0;                  // index of the table's first column
  bool labelColumn_ = false;
  int first_ = 0;  // index of the first column of values
  const CellRow* header_ = nullptr;
  std::vector<const CellRow*> summaryRows_;
  int columns_ = 0;
  std::vector<int> keptColumns_;  // indices from first_ of the columns in the table
  std::array<const CellRow*, 3> limitsRowOf_{};
};

}  // namespace

ImportResult InterpretCells(const std::vector<CellRow>& rows, const NumberReader& readNumber, const TableRules& rules) {
  return Interpreter(rows, readNumber, rules).Run();
}

// Exposes the label test to other readers without exposing LimitRow.
bool IsLimitsLabel(const Cell& cell) { return LimitsLabel(cell) != kNotLimits; }

}  // namespace ketu::io
