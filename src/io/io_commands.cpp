// File > Import, File > Export data as CSV, paste into the value list and
// the matrix view, copy of the result grid.
#include <algorithm>
#include <charconv>

#include "core/app.h"
#include "core/format.h"
#include "files/data_file.h"
#include "io/csv_export.h"
#include "io/import_file.h"
#include "io/text_table.h"

namespace ketu {

namespace {

// Spreadsheet letters by bijective base 26: 1 is A, 26 is Z, 27 is AA. For 28, (28-1)%26 = 1 gives
// B, then 27/26 = 1 gives A, so the result is AB. Zero or less yields an empty string.
std::string ColumnLetters(int column) {
  std::string letters;
  for (; column > 0; column = (column - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
  return letters;
}

// "%1", "%2", "%3" of a catalogue text replaced.
std::string FillIn(std::string text, const std::string& first, const std::string& second, const std::string& third) {
  const std::string* values[] = {&first, &second, &third};
  // A % not followed by 1 to 3 is kept as it is. After a replacement the search resumes past the
  // inserted value, so a value that itself holds `%2` is not filled in again.
  for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at)) {
    const char digit = at + 1 < text.size() ? text[at + 1] : '\0';
    if (digit < '1' || digit > '3') {
      ++at;
      continue;
    }
    const std::string& value = *values[digit - '1'];
    text.replace(at, 2, value);
    at += value.size();
  }
  return text;
}

// TooManyValues has two wordings: one for a column holding too many values (column > 0) and one
// for too many rows. The return after the switch covers a value outside the listed kinds.
const Text& ProblemText(io::Problem kind, int column) {
  using io::Problem;
  switch (kind) {
    case Problem::NotANumber: return msg::ImportNotANumber;
    case Problem::GroupedNumber: return msg::ImportGroupedNumber;
    case Problem::MixedDecimalMarks: return msg::ImportMixedMarks;
    case Problem::GapInColumn: return msg::ImportGap;
    case Problem::NotALimitsLabel: return msg::ImportNotALabel;
    case Problem::LimitsRowTwice: return msg::ImportLimitsTwice;
    case Problem::LimitsRowMissing: return msg::ImportLimitsMissing;
    case Problem::TargetMissing: return msg::ImportTargetMissing;
    case Problem::TooManyColumns: return msg::ImportTooManyColumns;
    case Problem::TooManyValues: return column > 0 ? msg::ImportTooManyValues : msg::ImportTooManyRows;
    case Problem::NoValues: return msg::ImportNoValues;
    case Problem::NotText: return msg::ImportNotText;
    case Problem::CannotRead: return msg::ImportCannotRead;
    case Problem::FileTooLarge: return msg::ImportTooLarge;
    case Problem::NotAWorkbook: return msg::ImportNotAWorkbook;
    case Problem::EncryptedWorkbook: return msg::ImportEncrypted;
    case Problem::DamagedWorkbook: return msg::ImportDamaged;
    case Problem::FormulaWithoutValue: return msg::ImportFormulaWithoutValue;
  }
  return msg::ImportNoValues;
}

// std::to_chars without a precision writes the shortest text that reads back to the same double,
// so 0.1 becomes `0.1`.
std::string ShortestText(double x) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, x).ptr;
  return std::string(buffer, end);
}

// Each Text pairs a Czech and an English wording. app.Tr is applied before FillIn puts the list
// into %1.
const Text kLeftOutColumns{"Import vynechal sloupce, které nejsou měřením: %1.",
                           "The import left out the columns that hold no measurements: %1."};
const Text kLeftOutRows{"Import vynechal řádky souhrnů pod daty (nejsou to díly): %1.",
                        "The import left out the summary rows under the data (they are no parts): %1."};
const Text kDatesReason{"data a časy", "dates and times"};
const Text kSampleNumbersReason{"pořadová čísla", "sample numbers"};

// Line `from` onwards of `values` written into the buffer at `at`, after
// moving the lines from `at` on down to make room when `insert`.
void PlaceValues(ActiveColumn& col, int at, const std::vector<double>& values, bool insert) {
  const int m = static_cast<int>(values.size());
  if (insert)
    for (int i = col.count; i >= at; --i) col.X[i + m] = col.X[i];
  for (int i = 0; i < m; ++i) col.X[at + i] = values[static_cast<std::size_t>(i)];
  col.count = insert ? col.count + m : std::max(col.count, at + m - 1);
  col.n = col.count;
}

// Columns and rows the import left out, told in one box.
void ShowLeftOut(App& app, const io::ImportedTable& table) {
  // Builds one sentence for left-out columns, such as `3 (C) Date – dates and times`, joined by
  // semicolons, and one for summary rows, joined by commas. Nothing is shown when both lists are
  // empty. Any column reason other than Dates is told as sample numbers.
  std::string text;
  if (!table.leftOut.empty()) {
    std::string columns;
    for (const io::LeftOutColumn& c : table.leftOut) {
      const Text& reason = c.reason == io::LeftOutColumn::Reason::Dates ? kDatesReason : kSampleNumbersReason;
      columns += (columns.empty() ? "" : "; ") + std::to_string(c.column) + " (" + ColumnLetters(c.column) + ")" +
                 (c.name.empty() ? "" : " " + c.name) + " – " + app.Tr(reason);
    }
    text = FillIn(app.Tr(kLeftOutColumns), columns, {}, {});
  }
  if (!table.summaryRows.empty()) {
    std::string rows;
    for (const io::SummaryRow& row : table.summaryRows)
      rows += (rows.empty() ? "" : ", ") + std::to_string(row.row) + " " + row.label;
    text += (text.empty() ? "" : " ") + FillIn(app.Tr(kLeftOutRows), rows, {}, {});
  }
  if (text.empty()) return;
  app.ui.ShowInfo(text);
  app.Activate();
}

}  // namespace

void App::ShowImportProblem(const io::ImportProblem& problem) {
  // %1 is the row, or the count when the problem has no row. %2 is the column as number and
  // letters, such as `3 (C)`. %3 is the problem's text. TooManyValues takes the bare column number
  // instead, and FormulaWithoutValue puts a cell reference such as C12 into %3.
  const std::string count = std::to_string(problem.count);
  std::string first = problem.row > 0 ? std::to_string(problem.row) : count;
  std::string second = std::to_string(problem.column) + " (" + ColumnLetters(problem.column) + ")";
  std::string third = problem.text;
  switch (problem.kind) {
    case io::Problem::TooManyValues: second = std::to_string(problem.column); break;
    case io::Problem::FormulaWithoutValue: third = ColumnLetters(problem.column) + std::to_string(problem.row); break;
    default: break;
  }
  ShowErrorText(FillIn(Tr(ProblemText(problem.kind, problem.column)), first, second, third));
}

void App::ShowReadingNote(const io::ReadingNote& note) {
  const Text& text =
      note.kind == io::ReadingNote::Kind::CommaIsDecimalMark ? msg::NoteCommaIsDecimalMark : msg::NoteMarkIsNotGrouping;
  // %1 is the row, %2 the value read in its shortest form, and %3 the cell text as the file held
  // it.
  ui.ShowInfo(FillIn(Tr(text), std::to_string(note.row), ShortestText(note.value), note.text));
  Activate();
}

// The column the working copy holds: the loaded one, or at start and after
// opening a file (nothing loaded yet) the active one.
int App::BufferColumn() const { return data.loadedColumn != 0 ? data.loadedColumn : data.activeColumn; }

void App::ReplaceAllData(const io::ImportedTable& table) {
  // Everything is reset before the table is copied in. The data arrays are 1-based, so column k
  // takes table.columns[k - 1] and its values start at index 1. Limits are copied only when the
  // table has them; otherwise they stay as ClearAllData left them.
  RegisterParameters(RegisterMode::Reset);
  ClearAllData();
  data.columnCount = static_cast<int>(table.columns.size());
  for (int k = 1; k <= data.columnCount; ++k) {
    const io::ImportedColumn& column = table.columns[static_cast<std::size_t>(k - 1)];
    data.names[k] = column.name;
    data.count[k] = static_cast<int>(column.values.size());
    std::copy(column.values.begin(), column.values.end(), data.values[k].begin() + 1);
    if (!table.limits.empty()) {
      const io::ColumnLimits& limits = table.limits[static_cast<std::size_t>(k - 1)];
      data.LSL[k] = limits.LSL;
      data.T[k] = limits.T;
      data.USL[k] = limits.USL;
    }
  }
  // With loadedColumn at 0, BufferColumn falls back to activeColumn, here 1, the column LoadColumn
  // then brings into the working copy.
  data.loadedColumn = 0;
  data.activeColumn = 1;
  LoadColumn(1);
  // Only in Sample mode is n set to the full count; other modes keep what LoadColumn left.
  if (mode == CalcMode::Sample) col.n = col.count;
  // The data no longer come from a native file that Save could rewrite.
  currentFileName.clear();
  askNameOnSave = true;
}

bool App::Import() {
  // Unsaved changes are offered for saving before a file is chosen. A cancelled dialog or a failed
  // import leaves the data as they were.
  if (!AskToSaveChanges()) return false;
  const std::optional<std::string> chosen = ui.ChooseFileToImport();
  if (!chosen) return false;
  const io::ImportResult result = io::ImportFile(*chosen);
  if (!result.table) {
    ShowImportProblem(result.problem);
    return false;
  }
  ReplaceAllData(*result.table);
  // The history starts anew after the data are replaced. The window is activated before the
  // reading note and then the left-out box are shown.
  StartNewHistory();
  Activate();
  if (result.table->note) ShowReadingNote(*result.table->note);
  ShowLeftOut(*this, *result.table);
  return true;
}

bool App::PasteIntoValueList(const std::string& text) {
  // Only a pasted block of exactly one column is taken; its values go into the working copy at a
  // place set by the edit mode.
  if (!view.dataEditingEnabled) return false;
  const io::ImportResult result = io::ReadTextTable(text);
  if (!result.table) {
    ShowImportProblem(result.problem);
    return false;
  }
  const io::ImportedTable& table = *result.table;
  if (table.columns.size() != 1) {
    ShowError(msg::PasteOneColumn);
    return false;
  }
  const std::vector<double>& values = table.columns.front().values;
  const int m = static_cast<int>(values.size());
  SyncValueList();
  const int n = col.n;
  // selected is the list selection when it names an existing line, else the last line n. Example
  // with n = 5, selection 4, m = 3: Add gives at 5 and total 8; Change gives at 4 and total max(5,
  // 6) = 6; Add under gives at 4 and total 8.
  const int selected = n > 0 && view.listSelection >= 1 && view.listSelection <= n ? view.listSelection : n;
  const bool change = view.editMode == EditMode::Change;
  // Change writes over the selected line and those below it; Add under
  // inserts before the selected line, Add after it (an empty list takes the
  // block from its first line).
  int at = 1;
  if (n > 0) at = view.editMode == EditMode::Add ? selected + 1 : selected;
  const int total = change ? std::max(n, at + m - 1) : n + m;
  // The limit is checked before RecordUndoStep, so a refused paste leaves neither an undo step nor
  // a change.
  if (total > MAX_VALUES) {
    ShowErrorText(FillIn(Tr(msg::PasteTooManyValues), std::to_string(total), {}, {}));
    return false;
  }

  RecordUndoStep();
  PlaceValues(col, at, values, !change);
  // The working copy is stored into its column before the name and limits are set there. When
  // limits change, LoadColumn reloads the column so the working copy carries them too.
  const int column = BufferColumn();
  StoreColumn(column);
  if (!table.columns.front().name.empty()) data.names[column] = table.columns.front().name;
  if (!table.limits.empty()) {
    data.LSL[column] = table.limits.front().LSL;
    data.T[column] = table.limits.front().T;
    data.USL[column] = table.limits.front().USL;
    LoadColumn(column);
  }
  RebuildValueList();
  // As after typing one value: Add under keeps the line it inserts before
  // selected, the other modes select the last line written; the editor
  // shows the last pasted value.
  view.listSelection = view.editMode == EditMode::AddUnder && n > 0 ? at + m : at + m - 1;
  view.edit3 = ElementText(col.X[at + m - 1]);
  RefreshMainWindow(current);
  if (table.note) ShowReadingNote(*table.note);
  return true;
}

bool App::PasteIntoMatrix(const std::string& text, int firstColumn) {
  if (!view.dataEditingEnabled) return false;
  const io::ImportResult result = io::ReadTextTable(text);
  if (!result.table) {
    ShowImportProblem(result.problem);
    return false;
  }
  const io::ImportedTable& table = *result.table;
  const int width = static_cast<int>(table.columns.size());
  // firstColumn is clamped into 1..MAX_COLUMNS. A block that would run past the last column is
  // refused whole, before any undo step is recorded.
  const int first = std::clamp(firstColumn, 1, MAX_COLUMNS);
  if (first + width - 1 > MAX_COLUMNS) {
    ShowErrorText(FillIn(Tr(msg::PasteBeyondColumn5), std::to_string(width), std::to_string(first), {}));
    return false;
  }

  RecordUndoStep();
  // The working copy is stored first so its edits are kept. It is reloaded after the block is
  // written, because the block may have covered the buffer column.
  const int buffer = BufferColumn();
  StoreColumn(buffer);
  for (int j = 0; j < width; ++j) {
    const int k = first + j;
    const io::ImportedColumn& column = table.columns[static_cast<std::size_t>(j)];
    // The column is zeroed first so values beyond the pasted length do not linger from the old
    // data.
    data.values[k].fill(0.0);
    std::copy(column.values.begin(), column.values.end(), data.values[k].begin() + 1);
    data.count[k] = static_cast<int>(column.values.size());
    if (!column.name.empty()) data.names[k] = column.name;
    if (!table.limits.empty()) {
      data.LSL[k] = table.limits[static_cast<std::size_t>(j)].LSL;
      data.T[k] = table.limits[static_cast<std::size_t>(j)].T;
      data.USL[k] = table.limits[static_cast<std::size_t>(j)].USL;
    }
  }
  // columnCount only grows; a paste inside the existing columns keeps the count.
  data.columnCount = std::max(data.columnCount, first + width - 1);
  LoadColumn(buffer);
  col.n = col.count;
  Activate();
  if (table.note) ShowReadingNote(*table.note);
  return true;
}

void App::ExportCsv() {
  const std::optional<std::string> chosen = ui.ChooseFileToExport();
  if (!chosen) return;
  // Edits held in the working copy are stored before the CSV text is built from data.
  StoreColumn(BufferColumn());
  if (const std::optional<std::string> fault = WriteFileSafely(*chosen, io::CsvText(data))) ShowErrorText(*fault);
}

std::string App::GridText() const {
  // Only spaces are trimmed, and a field of spaces alone becomes empty.
  const auto trimmed = [](const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
  };
  std::string text;
  // Each grid row becomes one tab-separated line: name, symbol, equals, value, input. Equals and
  // input are copied untrimmed.
  for (const GridRow& row : view.grid) {
    text += trimmed(row.name) + '\t' + trimmed(row.symbol) + '\t' + row.equals + '\t' + trimmed(row.value) + '\t' +
            row.input + '\n';
  }
  return text;
}

}  // namespace ketu
