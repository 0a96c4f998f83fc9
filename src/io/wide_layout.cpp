/*
 * WideCells collects a table row by row through StartRow, Add and EndRow, and Layout turns what it
 * collected into characteristics and skipped columns. Each column is a vector of doubles, with NaN
 * marks standing for dates and texts, plus runs that tie each cell to its row. Texts are kept only
 * for a row's first cell and for every cell of the first four kept rows. Layout then gives every
 * row a role: a limits row (found by its label), the header or a summary row, with all other rows
 * as data. It skips or keeps each column, applies an optional column list and the size limits.
 * Layout must come after the last EndRow, and it uses up the cells.
 */
#include "io/wide_layout.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "capability/limits.h"

namespace ketu::io {

namespace {

// Numbers are finite, so a NaN is free to mark a cell that is no number.
constexpr std::uint64_t kDateBits = 0x7FF8'0000'0000'0D47ull;
constexpr std::uint64_t kTextBits = 0x7FF8'0000'0000'07E7ull;
const double kDateMark = std::bit_cast<double>(kDateBits);
const double kTextMark = std::bit_cast<double>(kTextBits);

bool IsMark(double cell) { return std::isnan(cell); }
// Both marks are NaN and so compare unequal to everything, so the text mark is recognised by its
// exact bits; callers take every other NaN for a date.
bool IsTextMark(double cell) { return std::bit_cast<std::uint64_t>(cell) == kTextBits; }

// The header is the first row that is not a limits row, and at most three
// limits rows (LSL, T, USL) can come before it.
constexpr std::size_t kEarlyRows = 4;

// A limit whose row is missing, or whose cell there holds no number, is passed on as this NaN.
constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();

// Row, column, count and text stay zero or empty unless they are given.
WideProblem Refusal(WideProblem::Kind kind, int row = 0, int column = 0, long long count = 0, std::string text = {}) {
  WideProblem problem;
  problem.kind = kind;
  problem.row = row;
  problem.column = column;
  problem.count = count;
  problem.text = std::move(text);
  return problem;
}

WideImport Refused(WideProblem problem) { return WideImport{std::nullopt, std::move(problem)}; }

// True only for 1, 2, ..., n with n at least 2: {1, 2, 3} is, while {1, 3}, {2, 3} and a lone {1}
// are not, so a one-row column holding 1 stays data.
bool AreSampleNumbers(const std::vector<double>& values) {
  if (values.size() < 2) return false;
  for (std::size_t i = 0; i < values.size(); ++i)
    if (values[i] != static_cast<double>(i + 1)) return false;
  return true;
}

struct ColumnOutcome {
  std::optional<study::SkipReason> reason;  // none: a characteristic
  study::Characteristic characteristic;     // column and name always; values and limits for one
};

}  // namespace

// Longer texts are refused before the copy, and only ASCII letters are raised: "lsl" gives 0,
// "Hmt" gives 2, "TT" gives nullopt.
std::optional<int> LimitsLabelIndex(std::string_view text) {
  if (text.size() > 3) return std::nullopt;
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (upper == "LSL" || upper == "DMT") return 0;
  if (upper == "T") return 1;
  if (upper == "USL" || upper == "HMT") return 2;
  return std::nullopt;
}

// ----- collecting -----

void WideCells::StartRow(int sourceRow) {
  current_ = Row{sourceRow, 0, CellKind::Empty};
  currentEarly_.clear();
  currentHolds_ = false;
  // rows_ grows only in EndRow, and only for rows that hold a cell, so texts are kept until four
  // non-empty rows are in and blank lines do not use up that room.
  keepTexts_ = rows_.size() < kEarlyRows;
}

double WideCells::MarkOf(CellKind kind) { return kind == CellKind::Date ? kDateMark : kTextMark; }

void WideCells::AddFirstOrEarly(int column, const CellValue& cell, std::string_view text) {
  // The first cell's text is stored under the index this row will get in rows_, which is its
  // current size because EndRow appends it next. This keeps firstTexts_ sorted, as FirstText's
  // binary search needs.
  if (!currentHolds_) {
    currentHolds_ = true;
    current_.firstColumn = column;
    current_.firstKind = cell.kind;
    if (cell.kind == CellKind::Text) firstTexts_.emplace_back(static_cast<std::uint32_t>(rows_.size()), std::string(text));
  }
  if (keepTexts_) currentEarly_.push_back({column, cell.kind, std::string(text)});
  // Columns are numbered from 1 and column c lives at c - 1, so a new column number grows the
  // vector to exactly that size; gaps get empty columns.
  if (static_cast<std::size_t>(column) > columns_.size()) columns_.resize(static_cast<std::size_t>(column));
  Append(columns_[static_cast<std::size_t>(column - 1)], cell);
}

void WideCells::EndRow() {
  // A row with no cell is dropped, so indices in rows_ are not source row numbers; Row.source
  // keeps the source number.
  if (!currentHolds_) return;
  rows_.push_back(current_);
  if (keepTexts_) earlyCells_.push_back(std::move(currentEarly_));
  currentEarly_ = {};
}

void WideCells::ExpectRows(std::size_t rows) {
  // Only the columns met so far get room; columns that appear later grow as usual.
  for (Column& column : columns_) column.cells.reserve(rows);
}

template <typename Visit>
void WideCells::ForEachCell(const Column& column, Visit visit) {
  // Run r covers the cells from its own start up to the next run's start, on consecutive rows. For
  // example, cells in rows 0, 1 and 3 give runs {0,0} and {3,2}, and the visits are (0,0), (1,1)
  // and (3,2).
  for (std::size_t r = 0; r < column.runs.size(); ++r) {
    const std::size_t end = r + 1 < column.runs.size() ? column.runs[r + 1].cell : column.cells.size();
    std::uint32_t row = column.runs[r].row;
    for (std::size_t i = column.runs[r].cell; i < end; ++i, ++row) visit(row, i);
  }
}

// ----- layout -----

CellKind WideCells::FirstCell(std::size_t row) const {
  // A row whose first cell lies right of the table's leftmost column counts as empty here, so it
  // can be neither a limits row nor a summary row.
  return rows_[row].firstColumn == firstColumn_ ? rows_[row].firstKind : CellKind::Empty;
}

// Returns the shared empty string when the row's first cell was not a text.
const std::string& WideCells::FirstText(std::size_t row) const {
  static const std::string kNone;
  const auto found = std::lower_bound(firstTexts_.begin(), firstTexts_.end(), static_cast<std::uint32_t>(row),
                                      [](const auto& entry, std::uint32_t r) { return entry.first < r; });
  return found != firstTexts_.end() && found->first == row ? found->second : kNone;
}

// Every row is searched, not only the early ones. LSL and DMT share slot 0, so a file holding both
// rows is refused as LimitsRowTwice, at the source row of the second one.
std::optional<WideProblem> WideCells::FindLimitsRows() {
  std::array<std::optional<std::size_t>, 3> rowOf;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    if (FirstCell(r) != CellKind::Text) continue;
    const std::optional<int> which = LimitsLabelIndex(FirstText(r));
    if (!which) continue;
    labelColumn_ = firstColumn_;
    if (rowOf[*which]) return Refusal(WideProblem::Kind::LimitsRowTwice, rows_[r].source, firstColumn_, 0, FirstText(r));
    rowOf[*which] = r;
    roles_[r] = static_cast<RowRole>(kLSL + *which);
  }
  return std::nullopt;
}

void WideCells::FindHeader() {
  // The candidate is the first row that is not a limits row. It must lie among the first four kept
  // rows, whose cells were kept, and it needs a text outside the label column. Without one, it
  // stays data and the table has no header.
  std::size_t r = 0;
  while (r < rows_.size() && roles_[r] != kData) ++r;
  if (r >= earlyCells_.size()) return;
  const bool words = std::any_of(earlyCells_[r].begin(), earlyCells_[r].end(), [&](const EarlyCell& cell) {
    return cell.kind == CellKind::Text && cell.column != labelColumn_;
  });
  if (!words) return;
  header_ = r;
  roles_[r] = kHeader;
}

// Whether the first column, in the data rows above `blockStart`, holds what
// no characteristic is made of: limits labels, nothing, dates or sample
// numbers 1, 2, ..., n.
bool WideCells::FirstColumnIsNoData(std::size_t blockStart) const {
  // A label column is always the leftmost column, so its presence settles the question. Otherwise
  // a single text makes the column data, and no numbers, any date, or the numbers 1..n make it no
  // data.
  if (labelColumn_ != 0) return true;
  bool anyText = false, anyDate = false;
  std::vector<double> numbers;
  ForEachCell(columns_[static_cast<std::size_t>(firstColumn_ - 1)], [&](std::uint32_t row, std::size_t i) {
    if (row >= blockStart || roles_[row] != kData) return;
    const double cell = columns_[static_cast<std::size_t>(firstColumn_ - 1)].cells[i];
    if (!IsMark(cell)) numbers.push_back(cell);
    else if (IsTextMark(cell)) anyText = true;
    else anyDate = true;
  });
  if (anyText) return false;
  return numbers.empty() || anyDate || AreSampleNumbers(numbers);
}

void WideCells::FindSummaryRows() {
  // From the last row upward, data rows whose leftmost cell is a text form the block, and non-data
  // rows in between are passed over. For example, ten rows of values with "Mean" and "Max" under
  // them make those two rows summary rows, but only if the first column above holds sample numbers
  // 1..10, dates or nothing.
  std::size_t blockStart = rows_.size();
  std::size_t dataRowsAbove = 0;
  for (std::size_t r = rows_.size(); r-- > 0;) {
    if (roles_[r] != kData) continue;
    if (FirstCell(r) != CellKind::Text) break;
    blockStart = r;
  }
  for (std::size_t r = 0; r < blockStart; ++r) dataRowsAbove += roles_[r] == kData;
  // The block is left as data when there is no block, no data row above it, or real values in the
  // first column above it. In that last case the texts later make the first column a Text skip.
  if (blockStart == rows_.size() || dataRowsAbove == 0 || !FirstColumnIsNoData(blockStart)) return;
  for (std::size_t r = blockStart; r < rows_.size(); ++r) {
    if (roles_[r] != kData) continue;
    roles_[r] = kSummary;
    summaryRows_.push_back({rows_[r].source, FirstText(r)});
  }
}

std::optional<std::string> WideCells::HeaderName(int column) const {
  // With no header, or no header cell in this column, the column has no name.
  if (!header_) return std::nullopt;
  for (const EarlyCell& cell : earlyCells_[*header_])
    if (cell.column == column) return cell.text;
  return std::nullopt;
}

WideImport WideCells::Layout(const std::optional<ColumnList>& list) {
  if (rows_.empty()) return Refused(Refusal(WideProblem::Kind::NoCharacteristic));
  // Roles are found in a fixed order. Limits rows come first, so the header search passes over
  // them and the label column is known. The header comes next, so the summary search from the
  // bottom never takes the header row.
  firstColumn_ = std::min_element(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) {
                   return a.firstColumn < b.firstColumn;
                 })->firstColumn;
  roles_.assign(rows_.size(), kData);
  if (auto problem = FindLimitsRows()) return Refused(*problem);
  FindHeader();
  FindSummaryRows();

  // Every column holding a cell, in order, with its outcome.
  std::vector<ColumnOutcome> outcomes;
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    Column& column = columns_[c];
    // Gap columns, which never held a cell, give no outcome at all.
    if (column.cells.empty()) continue;
    ColumnOutcome& outcome = outcomes.emplace_back();
    outcome.characteristic.column = static_cast<int>(c + 1);
    outcome.characteristic.name = HeaderName(static_cast<int>(c + 1));
    if (static_cast<int>(c + 1) == labelColumn_) {
      outcome.reason = study::SkipReason::Labels;
      // The label column's cells are freed at once.
      column = {};
      continue;
    }
    std::array<double, 3> limits{kAbsent, kAbsent, kAbsent};
    std::size_t dataCells = 0, kept = 0;
    bool anyText = false, anyDate = false;
    // The numbers close up in place: the cells are used up.
    ForEachCell(column, [&](std::uint32_t row, std::size_t i) {
      const double cell = column.cells[i];
      const RowRole role = roles_[row];
      if (role == kLSL || role == kT || role == kUSL) {
        if (!IsMark(cell)) limits[static_cast<std::size_t>(role - kLSL)] = cell;
        return;
      }
      if (role != kData) return;
      ++dataCells;
      if (!IsMark(cell)) column.cells[kept++] = cell;
      else if (IsTextMark(cell)) anyText = true;
      else anyDate = true;
    });
    column.cells.resize(kept);
    column.runs = {};
    std::vector<double>& values = outcome.characteristic.values;
    values = std::move(column.cells);
    // Spare room is given back only when it exceeds an eighth of the values: 1000 values in room
    // for 1200 leave 200 spare, which is more than 125, so the vector shrinks.
    if (values.capacity() - values.size() > values.size() / 8) values.shrink_to_fit();
    const ToleranceLimits tolerance = LimitsFromStored(limits[0], limits[1], limits[2]);
    outcome.characteristic.limits = tolerance;
    // The first reason that applies wins, so a column holding both texts and dates is skipped as
    // Text. Limits count as bad only when both LSL and USL are given and LSL is not below USL.
    if (dataCells == 0) outcome.reason = study::SkipReason::Empty;
    else if (anyText) outcome.reason = study::SkipReason::Text;
    else if (anyDate) outcome.reason = study::SkipReason::Date;
    else if (AreSampleNumbers(values)) outcome.reason = study::SkipReason::Index;
    else if (tolerance.LSL && tolerance.USL && *tolerance.LSL >= *tolerance.USL) outcome.reason = study::SkipReason::Limits;
    // Sample numbers stay: a column list may ask for them.
    if (outcome.reason && *outcome.reason != study::SkipReason::Index) values = {};
  }
  // The collected cells are gone after this, so Layout cannot usefully run twice.
  columns_ = {};

  WideTable table;
  table.summaryRows = std::move(summaryRows_);
  // With a list, characteristics come in the list's order and unlisted columns are not reported as
  // skipped. Sample number columns are taken when listed, while every other skipped column refuses
  // the import.
  if (list) {
    for (int wanted : list->columns) {
      const auto found = std::find_if(outcomes.begin(), outcomes.end(), [wanted](const ColumnOutcome& o) {
        return o.characteristic.column == wanted;
      });
      if (found == outcomes.end()) return Refused(Refusal(WideProblem::Kind::ColumnAbsent, 0, wanted));
      if (found->reason && *found->reason != study::SkipReason::Index) {
        WideProblem problem = Refusal(WideProblem::Kind::ColumnSkipped, 0, wanted);
        problem.reason = *found->reason;
        return Refused(std::move(problem));
      }
      table.characteristics.push_back(std::move(found->characteristic));
    }
  } else {
    for (ColumnOutcome& outcome : outcomes) {
      if (outcome.reason)
        table.skipped.push_back({outcome.characteristic.column, std::move(outcome.characteristic.name), *outcome.reason});
      else
        table.characteristics.push_back(std::move(outcome.characteristic));
    }
  }

  // The bounds are checked in order: some characteristic at all, their number, each one's value
  // count (naming its column), and then the sum of all values.
  if (table.characteristics.empty()) return Refused(Refusal(WideProblem::Kind::NoCharacteristic));
  if (table.characteristics.size() > static_cast<std::size_t>(kMaxCharacteristics))
    return Refused(Refusal(WideProblem::Kind::TooManyCharacteristics, 0, 0,
                           static_cast<long long>(table.characteristics.size())));
  long long total = 0;
  for (const study::Characteristic& characteristic : table.characteristics) {
    const auto count = static_cast<long long>(characteristic.values.size());
    if (count > kMaxCharacteristicValues)
      return Refused(Refusal(WideProblem::Kind::TooManyValues, 0, characteristic.column, count));
    total += count;
  }
  if (total > kMaxStudyValues) return Refused(Refusal(WideProblem::Kind::TooManyValuesInAll, 0, 0, total));
  return WideImport{std::move(table), {}};
}

}  // namespace ketu::io
