// The cells of a wide table as a reader meets them, kept compactly (eight
// bytes a cell: its number, or a mark for a date or a text), and the layout
// rules that turn them into characteristics: the label column with its
// limits rows, the header, summary rows under the data, the reason each
// skipped column is skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/table_cell.h"
#include "io/wide_table.h"

namespace ketu::io {

class WideCells {
 public:
  // Rows in increasing order; only rows holding a non-empty cell are kept.
  void StartRow(int sourceRow);
  // A non-empty cell, columns of a row in increasing order. `text` is the
  // trimmed text; it is read only for the first cell of a row and while
  // KeepsTexts() (the rows that may be the header).
  void Add(int column, const CellValue& cell, std::string_view text) {
    // Most cells: a later one of a row past the header's, in a known column.
    if (currentHolds_ && !keepTexts_ && static_cast<std::size_t>(column) <= columns_.size()) {
      Append(columns_[static_cast<std::size_t>(column - 1)], cell);
      return;
    }
    AddFirstOrEarly(column, cell, text);
  }
  bool KeepsTexts() const { return keepTexts_; }
  void EndRow();
  // Room for so many rows in every column met so far, so that a large
  // table's columns are not copied as they grow.
  void ExpectRows(std::size_t rows);

  // Cells held: a reader stops when they are far beyond what a study takes.
  long long CellCount() const { return cellCount_; }
  std::size_t ColumnCount() const { return columns_.size(); }
  static constexpr long long kMostCells = 2 * kMaxStudyValues;

  // The characteristics and skipped columns, or why the table is refused.
  // The cells are used up.
  WideImport Layout(const std::optional<ColumnList>& list);

 private:
  struct Row {
    int source = 0;       // the file's or sheet's row number
    int firstColumn = 0;  // of its first non-empty cell
    CellKind firstKind = CellKind::Empty;
  };
  struct Run {
    std::uint32_t row;   // index in rows_ of the run's first cell
    std::uint32_t cell;  // index of that cell in the column
  };
  struct Column {
    std::vector<double> cells;
    std::vector<Run> runs;  // a new run wherever a row without a cell here lies between two cells
    std::uint32_t nextRow = 0;
  };
  struct EarlyCell {
    int column;
    CellKind kind;
    std::string text;
  };
  enum RowRole : char { kData = 0, kLSL, kT, kUSL, kHeader, kSummary };

  void Append(Column& column, const CellValue& cell) {
    const auto row = static_cast<std::uint32_t>(rows_.size());
    if (column.nextRow != row || column.cells.empty())
      column.runs.push_back({row, static_cast<std::uint32_t>(column.cells.size())});
    column.cells.push_back(cell.kind == CellKind::Number ? cell.number : MarkOf(cell.kind));
    column.nextRow = row + 1;
    ++cellCount_;
  }
  static double MarkOf(CellKind kind);
  void AddFirstOrEarly(int column, const CellValue& cell, std::string_view text);

  template <typename Visit>
  static void ForEachCell(const Column& column, Visit visit);

  std::optional<WideProblem> FindLimitsRows();
  void FindHeader();
  void FindSummaryRows();
  bool FirstColumnIsNoData(std::size_t blockStart) const;
  CellKind FirstCell(std::size_t row) const;
  const std::string& FirstText(std::size_t row) const;
  std::optional<std::string> HeaderName(int column) const;

  std::vector<Row> rows_;
  std::vector<std::pair<std::uint32_t, std::string>> firstTexts_;  // row index, text of a Text first cell
  std::vector<std::vector<EarlyCell>> earlyCells_;                // every cell of the first rows
  std::vector<Column> columns_;
  long long cellCount_ = 0;

  Row current_;
  std::vector<EarlyCell> currentEarly_;
  bool currentHolds_ = false;
  bool keepTexts_ = true;

  // Layout
  int firstColumn_ = 0;
  int labelColumn_ = 0;  // 0: none
  std::vector<RowRole> roles_;
  std::optional<std::size_t> header_;
  std::vector<SummaryRow> summaryRows_;
};

// A first cell that labels a limits row: LSL, T, USL, DMT (= LSL) or HMT
// (= USL), in any case; 0 LSL, 1 T, 2 USL, nullopt for any other text.
std::optional<int> LimitsLabelIndex(std::string_view text);

}  // namespace ketu::io
