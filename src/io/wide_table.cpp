/*
 * This file reads a wide table from a file or from bytes. Bytes that begin with one of two
 * workbook signatures go to the first sheet's cell visitor. All other bytes are decoded as text, a
 * separator is detected, and the text is split into cells. Both readers feed one WideCells row by
 * row and return its Layout, and they stop early once the cell count runs far past what a study
 * takes. ParseColumnList turns a list such as "2, 4-6" into the columns that Layout selects.
 */
#include "io/wide_table.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "io/import_file.h"
#include "io/text_encoding.h"
#include "io/wide_layout.h"
#include "io/xlsx_reader.h"

namespace ketu::io {

namespace {

// A text of 50 million values with their separators and a few columns of
// dates or verdicts beside them stays well under this.
constexpr std::size_t kMostTextBytes = std::size_t{1} << 30;
// A workbook of a million cells unpacks to some 40 MB of sheet.
constexpr WorkbookBounds kStudyWorkbook{std::size_t{256} << 20, std::size_t{512} << 20, std::size_t{640} << 20};

// Returned when commas are decimal marks: then no character matches the separator, and each line
// is one cell.
constexpr char kNoSeparator = '\0';  // a NUL is refused before splitting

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

WideProblem FromImportProblem(const ImportProblem& problem) {
  using K = WideProblem::Kind;
  switch (problem.kind) {
    case io::Problem::CannotRead: return Refusal(K::CannotRead, 0, 0, 0, problem.text);
    case io::Problem::FileTooLarge: return Refusal(K::FileTooLarge, 0, 0, problem.count);
    case io::Problem::EncryptedWorkbook: return Refusal(K::EncryptedWorkbook);
    case io::Problem::FormulaWithoutValue: return Refusal(K::FormulaWithoutValue, problem.row, problem.column);
    case io::Problem::NotAWorkbook: return Refusal(K::NotAWorkbook, 0, 0, 0, problem.text);
    // Every other kind of problem is reported as a damaged workbook, keeping its text.
    default: return Refusal(K::DamagedWorkbook, 0, 0, 0, problem.text);
  }
}

// ----- delimited text -----

// The length of a blank at `at` that trims a cell: space, tab (unless it
// separates), no-break space, narrow no-break space.
std::size_t BlankAt(std::string_view text, std::size_t at, char separator) {
  // The multi-byte blanks are the UTF-8 forms of the no-break and narrow no-break space; checking
  // the first byte first spares the substring compares for most characters.
  const char c = text[at];
  if (c == ' ' || (c == '\t' && separator != '\t')) return 1;
  if (c != '\xC2' && c != '\xE2') return 0;
  if (text.substr(at, 2) == "\xC2\xA0") return 2;
  if (text.substr(at, 3) == "\xE2\x80\xAF") return 3;
  return 0;
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsCellEnd(char c, char separator) { return c == separator || IsLineEnd(c); }

// The end of a quoted part that starts after the quote at `open`: the
// position after its closing quote, or npos when it never closes.
std::size_t QuotedEnd(std::string_view text, std::size_t open) {
  // A doubled quote is passed over. For `"a""b",` with the opening quote at 0, the search finds 2,
  // sees the quote at 3, goes on from 4, finds 5 and returns 6.
  for (std::size_t at = open + 1;;) {
    const std::size_t quote = text.find('"', at);
    if (quote == std::string_view::npos) return quote;
    if (quote + 1 < text.size() && text[quote + 1] == '"') {
      at = quote + 2;
      continue;
    }
    return quote + 1;
  }
}

// Whether `separator` occurs outside quoted cells, a quote opening one only
// at the start of a cell (after blanks), as the cells are split below.
bool OccursOutsideQuotes(std::string_view text, char separator) {
  // Without quotes a plain search is enough. Otherwise the scan follows the splitting below:
  // blanks at a cell's start are skipped, a quote opens a quoted part only there, and an unclosed
  // quote ends the search with no separator seen.
  if (text.find('"') == std::string_view::npos) return text.find(separator) != std::string_view::npos;
  bool cellStart = true;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (cellStart) {
      if (const std::size_t blank = BlankAt(text, i, separator); blank != 0) {
        i += blank;
        continue;
      }
      cellStart = false;
      if (c == '"') {
        i = QuotedEnd(text, i);
        if (i == std::string_view::npos) return false;
        continue;
      }
    }
    if (c == separator) return true;
    if (IsLineEnd(c)) cellStart = true;
    ++i;
  }
  return false;
}

// A line that is one number written with one decimal comma ("12,5").
bool IsOneCommaNumber(std::string_view line) {
  // The whole trimmed line must read as a number through ReadCellNumber, and exactly one comma is
  // allowed, so "1,5" counts and "1,5,2" does not.
  if (std::count(line.begin(), line.end(), ',') != 1) return false;
  double number = 0;
  return ReadCellNumber(TrimBlanks(line), number);
}

char DetectSeparator(std::string_view text) {
  // Tab comes before semicolon, and semicolon before comma. Commas are then judged line by line:
  // one line that is not a single decimal-comma number makes the comma the separator. If every
  // comma line is such a number, there is no separator, and a text with no comma at all is split
  // on commas.
  if (OccursOutsideQuotes(text, '\t')) return '\t';
  if (OccursOutsideQuotes(text, ';')) return ';';
  bool anyComma = false;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = start;
    while (end < text.size() && !IsLineEnd(text[end])) ++end;
    const std::string_view line = text.substr(start, end - start);
    if (line.find(',') != std::string_view::npos) {
      if (!IsOneCommaNumber(line)) return ',';
      anyComma = true;
    }
    start = end + 1;
  }
  return anyComma ? kNoSeparator : ',';
}

// The end of an unquoted stretch of a cell: the separator or the line end.
std::size_t FieldEnd(std::string_view text, std::size_t i, char separator) {
  // Quotes are not looked at here. After a closing quote, the rest up to the separator is
  // appended, so `"ab"cd,` gives the cell abcd.
  const char* data = text.data();
  const std::size_t n = text.size();
  while (i < n) {
    const char c = data[i];
    if (c == separator || c == '\n' || c == '\r') break;
    ++i;
  }
  return i;
}

// The rows a text of rows like the one from `start` to `end` holds, with a
// little to spare; none when reserving them could take much more memory
// than the text itself.
std::size_t ExpectedRows(std::string_view text, std::size_t start, std::size_t end, std::size_t columns) {
  // The second row's length scales the estimate. A text of 1,000,000 bytes with a 20-byte row
  // gives 50,000 * 21 / 20 + 16 = 52,516 rows, and for 5 columns 2,100,640 bytes of doubles fits
  // within 2 * 1,000,000 + 1 MiB. A result of 0 leaves the columns unreserved.
  const std::size_t rowBytes = std::max<std::size_t>(end - start, 1);
  const std::size_t rows = (text.size() / rowBytes) * 21 / 20 + 16;
  if (rows > static_cast<std::size_t>(kMaxCharacteristicValues) || rows * columns * sizeof(double) > 2 * text.size() + (1 << 20))
    return 0;
  return rows;
}

std::optional<WideProblem> SplitText(std::string_view text, WideCells& cells) {
  const char separator = DetectSeparator(text);
  std::string quoted;
  std::size_t i = 0;
  int row = 0;
  while (i < text.size()) {
    // The second row is usually the first of data: the others look like it.
    const std::size_t rowStart = i;
    // The count is checked at the start of each row, so a refusal comes only after some row has
    // carried it past kMostCells.
    if (cells.CellCount() > WideCells::kMostCells)
      return Refusal(WideProblem::Kind::TooManyValuesInAll, 0, 0, cells.CellCount());
    // Every record gets a number, empty ones too, so a dropped blank line still moves the numbers
    // on.
    cells.StartRow(++row);
    for (int column = 1;; ++column) {
      std::size_t start = i;
      while (start < text.size()) {
        const std::size_t blank = BlankAt(text, start, separator);
        if (blank == 0) break;
        start += blank;
      }
      // Most cells are plain numbers ("-12.345"), read as their end is found.
      double number = 0;
      // The fast path is taken only when no blanks lead the cell and the number read by
      // ReadPlainNumberPrefix ends exactly at a separator, a line end or the end of the text. Any
      // other cell is read by the general path below.
      if (const std::size_t length = start == i ? ReadPlainNumberPrefix(text.substr(i), number) : 0;
          length != 0 && (i + length == text.size() || IsCellEnd(text[i + length], separator))) {
        cells.Add(column, CellValue{CellKind::Number, number}, text.substr(i, length));
        i += length;
        if (i < text.size() && text[i] == separator) {
          ++i;
          continue;
        }
        break;
      }
      std::string_view cell;
      if (start < text.size() && text[start] == '"') {
        const std::size_t close = QuotedEnd(text, start);
        if (close == std::string_view::npos) return Refusal(WideProblem::Kind::UnclosedQuote, row, column);
        quoted.clear();
        // The part between the quotes is copied with each doubled quote made single, so `"a""b"`
        // gives a"b; blanks before the opening quote were already skipped.
        for (std::size_t k = start + 1; k + 1 < close; ++k) {
          quoted += text[k];
          if (text[k] == '"') ++k;  // the second of a doubled quote
        }
        i = FieldEnd(text, close, separator);
        quoted.append(text.substr(close, i - close));
        cell = quoted;
      } else {
        i = FieldEnd(text, i, separator);
        cell = text.substr(start, i - start);
      }
      // Trimming comes after unquoting, so blanks inside the quotes at the edges go as well. An
      // empty cell is not added, but the column number still moves on, so later cells keep their
      // columns.
      cell = TrimBlanks(cell);
      if (!cell.empty()) cells.Add(column, ClassifyTrimmed(cell), cell);
      if (i < text.size() && text[i] == separator) {
        ++i;
        continue;
      }
      break;
    }
    // The second row is the first likely to be data; its length sizes the reservation for the
    // columns met in these two rows.
    if (row == 2) cells.ExpectRows(ExpectedRows(text, rowStart, i, cells.ColumnCount()));
    cells.EndRow();
    // CR, LF and CR LF each end one line. LF CR ends two, and the empty record between them is
    // dropped.
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
  }
  return std::nullopt;
}

WideImport ReadText(std::string_view bytes, const std::optional<ColumnList>& list) {
  // Size is checked before decoding.
  if (bytes.size() > kMostTextBytes)
    return Refused(Refusal(WideProblem::Kind::FileTooLarge, 0, 0, static_cast<long long>(bytes.size())));
  std::string converted;
  const std::optional<std::string_view> text = DecodeTableText(bytes, converted);
  if (!text) return Refused(Refusal(WideProblem::Kind::NulByte));
  WideCells cells;
  if (auto problem = SplitText(*text, cells)) return Refused(std::move(*problem));
  // The cells hold copies of the texts they keep, so the converted text can be released before
  // Layout.
  converted = {};
  return cells.Layout(list);
}

// ----- workbooks -----

std::string ShortestText(double x) {
  // std::to_chars gives the shortest form that reads back to the same double, so 0.1 gives "0.1";
  // 32 bytes hold any such form.
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, x).ptr;
  return std::string(buffer, end);
}

WideImport ReadWorkbook(std::string_view bytes, const std::optional<ColumnList>& list) {
  WideCells cells;
  // Row 0 stands for no row started yet; a change of row number ends the last row and starts the
  // next.
  long long row = 0;
  std::string name;
  const auto visit = [&](const SheetCell& cell) {
    if (cell.row != row) {
      if (row != 0) cells.EndRow();
      // Returning false stops the visit once the cells far exceed a study; the check after the
      // visit then refuses the import.
      if (cells.CellCount() > WideCells::kMostCells) return false;
      row = cell.row;
      cells.StartRow(static_cast<int>(row));
    }
    CellValue value;
    std::string_view text = cell.text;
    switch (cell.type) {
      case SheetCell::Type::Number:
        value = {CellKind::Number, cell.number};
        // A number's text is made only while early rows are being kept, as a possible header name;
        // `name` keeps it alive until Add has copied it.
        if (cells.KeepsTexts()) text = name = ShortestText(cell.number);
        break;
      case SheetCell::Type::Date:
        value = {CellKind::Date, 0};
        // A date with no number keeps the cell's own text.
        if (cells.KeepsTexts() && !std::isnan(cell.number)) text = name = ShortestText(cell.number);
        break;
      case SheetCell::Type::String:
        text = TrimBlanks(text);
        value = ClassifyTrimmed(text);
        break;
      case SheetCell::Type::Other:
        text = TrimBlanks(text);
        value = {text.empty() ? CellKind::Empty : CellKind::Text, 0};
        break;
    }
    if (value.kind != CellKind::Empty) cells.Add(static_cast<int>(cell.column), value, text);
    return true;
  };
  if (auto problem = VisitFirstSheet(bytes, kStudyWorkbook, visit)) return Refused(FromImportProblem(*problem));
  // The last row has no row change after it, so it is ended here.
  if (row != 0) cells.EndRow();
  if (cells.CellCount() > WideCells::kMostCells)
    return Refused(Refusal(WideProblem::Kind::TooManyValuesInAll, 0, 0, cells.CellCount()));
  return cells.Layout(list);
}

bool StartsWith(std::string_view bytes, std::string_view start) { return bytes.substr(0, start.size()) == start; }

// ----- column lists -----

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A column number of the list; 0 when it is none.
long long ListedNumber(std::string_view text) {
  // Only digits may start the number, so "+3", "-2" and "", as well as trailing characters, give
  // 0. A number too large for the type becomes kMaxCharacteristics + 1, which the caller reports
  // as an absent column and not as a bad list.
  text = TrimSpaces(text);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || end != text.data() + text.size() || !(text.front() >= '0' && text.front() <= '9')) return 0;
  if (error == std::errc::result_out_of_range) return kMaxCharacteristics + 1LL;
  return error == std::errc{} ? value : 0;
}

}  // namespace

std::variant<ColumnList, WideProblem> ParseColumnList(std::string_view text) {
  // Items are comma-separated, each a number or a range a-b. "2, 4-6" gives 2, 4, 5, 6, while an
  // empty item, a zero or "5-3" refuses the whole list. A column beyond kMaxCharacteristics is
  // reported as absent, its number held to 2^30 so that it fits an int, and a repeat is reported
  // as listed twice.
  const WideProblem bad = Refusal(WideProblem::Kind::BadColumnList, 0, 0, 0, std::string(text));
  ColumnList list;
  std::vector<bool> listed(static_cast<std::size_t>(kMaxCharacteristics) + 1);
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view item = text.substr(start, comma - start);
    const std::size_t dash = item.find('-');
    const long long first = ListedNumber(item.substr(0, dash));
    const long long last = dash == std::string_view::npos ? first : ListedNumber(item.substr(dash + 1));
    if (first < 1 || last < first) return bad;
    for (long long column = first; column <= last; ++column) {
      if (column > kMaxCharacteristics) return Refusal(WideProblem::Kind::ColumnAbsent, 0, static_cast<int>(std::min(column, 1LL << 30)));
      if (listed[static_cast<std::size_t>(column)])
        return Refusal(WideProblem::Kind::ColumnListedTwice, 0, static_cast<int>(column));
      listed[static_cast<std::size_t>(column)] = true;
      list.columns.push_back(static_cast<int>(column));
    }
    if (comma == text.size()) break;
    start = comma + 1;
  }
  return list;
}

WideImport ReadWideTable(std::string_view bytes, const std::optional<ColumnList>& columns) {
  // Bytes that begin with either workbook signature go to the workbook reader; everything else is
  // read as text.
  if (StartsWith(bytes, "PK\x03\x04") || StartsWith(bytes, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
    return ReadWorkbook(bytes, columns);
  return ReadText(bytes, columns);
}

WideImport ReadWideTableFile(const std::string& path, const std::optional<ColumnList>& columns) {
  // The file's kind is not known before reading, so the larger of the two bounds applies here;
  // ReadText still refuses text beyond kMostTextBytes.
  const std::size_t largest = std::max(kMostTextBytes, kStudyWorkbook.workbook);
  auto read = ReadFileBounded(path, largest);
  if (auto* problem = std::get_if<ImportProblem>(&read)) return Refused(FromImportProblem(*problem));
  const std::string& bytes = std::get<std::string>(read);
  if (bytes.size() > largest)
    return Refused(Refusal(WideProblem::Kind::FileTooLarge, 0, 0, static_cast<long long>(bytes.size())));
  return ReadWideTable(bytes, columns);
}

}  // namespace ketu::io
