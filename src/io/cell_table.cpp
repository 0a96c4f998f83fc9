#include "io/cell_table.h"

#include <algorithm>
#include <array>

#include "core/data.h"
#include "core/registry.h"

namespace ketu::io {

namespace {

enum LimitRow { kLSL = 0, kT = 1, kUSL = 2, kNotLimits = 3 };

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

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

ImportProblem At(Problem kind, int row, int column, std::string text = {}) {
  return ImportProblem{kind, row, column, 0, std::move(text)};
}

class Interpreter {
 public:
  Interpreter(const std::vector<CellRow>& rows, const NumberReader& readNumber) : readNumber_(readNumber) {
    for (const CellRow& row : rows)
      if (!IsEmptyRow(row)) rows_.push_back(&row);
  }

  ImportResult Run() {
    if (rows_.empty()) return Refuse({Problem::NoValues, 0, 0, 0, {}});
    labelColumn_ = std::any_of(rows_.begin(), rows_.end(),
                               [](const CellRow* row) { return LimitsLabel(row->cells.front()) != kNotLimits; });
    first_ = labelColumn_ ? 1 : 0;
    if (auto problem = FindLimitsRows()) return Refuse(*problem);
    hasHeader_ = !IsLimitsRow(rows_.front()) && IsHeader(*rows_.front());
    if (auto problem = CountColumns()) return Refuse(*problem);

    ImportedTable table;
    table.columns.resize(static_cast<std::size_t>(columns_));
    if (hasHeader_) ReadNames(table);
    if (auto problem = ReadValues(table)) return Refuse(*problem);
    if (auto problem = ReadLimits(table)) return Refuse(*problem);
    const bool anyValue = std::any_of(table.columns.begin(), table.columns.end(),
                                      [](const ImportedColumn& c) { return !c.values.empty(); });
    if (!anyValue) return Refuse({Problem::NoValues, 0, 0, 0, {}});
    return {std::move(table), {}};
  }

 private:
  static ImportResult Refuse(ImportProblem problem) { return ImportResult::Refused(std::move(problem)); }

  static const Cell& CellAt(const CellRow& row, int index) {
    static const Cell kEmpty;
    return index < static_cast<int>(row.cells.size()) ? row.cells[static_cast<std::size_t>(index)] : kEmpty;
  }

  std::optional<double> NumberOf(const Cell& cell) const {
    if (cell.kind == Cell::Kind::Number) return cell.number;
    if (cell.kind == Cell::Kind::Text) return readNumber_(cell.text);
    return std::nullopt;
  }

  bool IsLimitsRow(const CellRow* row) const {
    return std::find(limitsRowOf_.begin(), limitsRowOf_.end(), row) != limitsRowOf_.end();
  }

  std::optional<ImportProblem> FindLimitsRows() {
    if (!labelColumn_) return std::nullopt;
    for (const CellRow* row : rows_) {
      const LimitRow which = LimitsLabel(row->cells.front());
      if (which == kNotLimits) continue;
      if (limitsRowOf_[which] != nullptr) return At(Problem::LimitsRowTwice, row->row, 1, row->cells.front().text);
      limitsRowOf_[which] = row;
    }
    static constexpr const char* kLabels[] = {"LSL", "T", "USL"};
    for (int which : {kLSL, kT, kUSL})
      if (limitsRowOf_[which] == nullptr) return ImportProblem{Problem::LimitsRowMissing, 0, 0, 0, kLabels[which]};
    return std::nullopt;
  }

  // A header names the columns: some cell of it is not a number.
  bool IsHeader(const CellRow& row) const {
    for (int c = first_; c < static_cast<int>(row.cells.size()); ++c) {
      const Cell& cell = row.cells[static_cast<std::size_t>(c)];
      if (cell.kind != Cell::Kind::Empty && !NumberOf(cell)) return true;
    }
    return false;
  }

  // Columns up to the last one holding anything; empty columns further
  // right (a spreadsheet's trailing separators) hold nothing to lose.
  std::optional<ImportProblem> CountColumns() {
    int last = 0;
    for (const CellRow* row : rows_)
      for (int c = static_cast<int>(row->cells.size()) - 1; c >= first_; --c)
        if (row->cells[static_cast<std::size_t>(c)].kind != Cell::Kind::Empty) {
          last = std::max(last, c + 1);
          break;
        }
    columns_ = last - first_;
    if (columns_ > MAX_COLUMNS) return ImportProblem{Problem::TooManyColumns, 0, 0, columns_, {}};
    return std::nullopt;
  }

  void ReadNames(ImportedTable& table) const {
    for (int j = 0; j < columns_; ++j) table.columns[static_cast<std::size_t>(j)].name = CellAt(*rows_.front(), first_ + j).text;
  }

  std::optional<ImportProblem> ReadValues(ImportedTable& table) const {
    // The row of the first empty cell of each column, while no value follows it.
    std::array<int, MAX_COLUMNS> gapRow{};
    std::array<long long, MAX_COLUMNS> counts{};
    for (std::size_t r = hasHeader_ ? 1 : 0; r < rows_.size(); ++r) {
      const CellRow& row = *rows_[r];
      if (IsLimitsRow(&row)) continue;
      if (labelColumn_ && row.cells.front().kind != Cell::Kind::Empty)
        return At(Problem::NotALimitsLabel, row.row, 1, row.cells.front().text);
      for (int j = 0; j < columns_; ++j) {
        const Cell& cell = CellAt(row, first_ + j);
        if (cell.kind == Cell::Kind::Empty) {
          if (gapRow[j] == 0) gapRow[j] = row.row;
          continue;
        }
        if (gapRow[j] != 0) return At(Problem::GapInColumn, gapRow[j], first_ + j + 1);
        const std::optional<double> value = NumberOf(cell);
        if (!value) return At(Problem::NotANumber, row.row, first_ + j + 1, cell.text);
        // Counted to the end, so that the message gives the column's real size.
        if (++counts[j] <= MAX_VALUES) table.columns[static_cast<std::size_t>(j)].values.push_back(*value);
      }
    }
    for (int j = 0; j < columns_; ++j)
      if (counts[j] > MAX_VALUES) return ImportProblem{Problem::TooManyValues, 0, first_ + j + 1, counts[j], {}};
    return std::nullopt;
  }

  std::optional<ImportProblem> ReadLimits(ImportedTable& table) const {
    if (!labelColumn_) return std::nullopt;
    table.limits.resize(static_cast<std::size_t>(columns_));
    for (int which : {kLSL, kT, kUSL}) {
      const CellRow& row = *limitsRowOf_[which];
      for (int j = 0; j < columns_; ++j) {
        const Cell& cell = CellAt(row, first_ + j);
        double limit = 0;
        if (cell.kind == Cell::Kind::Empty) {
          if (which == kT) return At(Problem::TargetMissing, row.row, first_ + j + 1);
          limit = which == kLSL ? -INFINITE_LIMIT : INFINITE_LIMIT;
        } else if (const std::optional<double> value = NumberOf(cell)) {
          limit = *value;
        } else {
          return At(Problem::NotANumber, row.row, first_ + j + 1, cell.text);
        }
        ColumnLimits& limits = table.limits[static_cast<std::size_t>(j)];
        (which == kLSL ? limits.LSL : which == kT ? limits.T : limits.USL) = limit;
      }
    }
    return std::nullopt;
  }

  const NumberReader& readNumber_;
  std::vector<const CellRow*> rows_;  // the rows holding something
  bool labelColumn_ = false;
  int first_ = 0;  // index of the first column of values
  bool hasHeader_ = false;
  int columns_ = 0;
  std::array<const CellRow*, 3> limitsRowOf_{};
};

}  // namespace

ImportResult InterpretCells(const std::vector<CellRow>& rows, const NumberReader& readNumber) {
  return Interpreter(rows, readNumber).Run();
}

bool IsLimitsLabel(const Cell& cell) { return LimitsLabel(cell) != kNotLimits; }

}  // namespace ketu::io
