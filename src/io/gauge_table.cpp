/*
 * Turns a delimited text file into gauge R&R readings in three stages that ReadGaugeFile chains.
 * ReadBytes loads the bytes, SplitGaugeText checks their size and content and splits them into
 * trimmed, unquoted rows, and ReadingsOf takes the part, operator and value columns from the
 * header row and converts each later row. Any failure stops the chain and comes back as a
 * GaugeTableProblem; file-level failures are wrapped under Kind::File with the ImportProblem
 * inside. SplitGaugeText and ReadingsOf can also be called on their own. Rows keep their 1-based
 * file line, so problems point at the line a user sees.
 */
#include "io/gauge_table.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <optional>

#include "io/text_table.h"

namespace ketu::io {

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only spaces and tabs are trimmed, so a line end kept inside a quoted cell survives at the cell's
// edges.
std::string_view TrimBlanks(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The separator by the first row: what lies outside quotes up to its end.
char SeparatorOf(std::string_view text) {
  // A quote toggles quoted, so separators and line ends inside a quoted header cell are passed
  // over. A tab wins at once. Otherwise a semicolon anywhere in the first row beats a comma, so
  // `Part;Value 1,5` gives ';'. With neither, the answer is a comma, which also serves a
  // one-column file.
  bool quoted = false, semicolon = false, comma = false;
  for (const char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (IsLineEnd(c)) break;
    if (c == '\t') return '\t';
    semicolon = semicolon || c == ';';
    comma = comma || c == ',';
  }
  return semicolon ? ';' : ',';
}

// Rows of cells: a quote opens a quoted part at the start of a cell (after
// blanks), "" inside it is a quote; what follows the closing quote up to
// the separator still belongs to the cell.
std::vector<TextRow> SplitRows(std::string_view text, char separator) {
  std::vector<TextRow> rows;
  std::size_t i = 0;
  // line follows the physical line, so each row records where it starts even when quoted cells
  // span lines or blank rows are dropped.
  int line = 1;
  while (i < text.size()) {
    TextRow row{line, {}};
    for (;;) {
      std::string cell;
      while (i < text.size() && (text[i] == ' ' || (text[i] == '\t' && separator != '\t'))) ++i;
      if (i < text.size() && text[i] == '"') {
        for (++i; i < text.size(); ++i) {
          // Inside a quoted part, a doubled quote yields one quote character and a single quote
          // closes the part.
          if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
            cell += '"';
            ++i;
          } else if (text[i] == '"') {
            ++i;
            break;
          } else {
            // Line ends inside quotes stay in the cell but still advance line. LF counts, and CR
            // counts only when no LF follows, so CR LF counts once.
            if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
            cell += text[i];
          }
        }
      }
      // Whatever follows the closing quote up to the separator or line end is appended, so `"a" b`
      // becomes `a b` once trimmed.
      const std::size_t start = i;
      while (i < text.size() && text[i] != separator && !IsLineEnd(text[i])) ++i;
      cell += text.substr(start, i - start);
      row.cells.emplace_back(TrimBlanks(cell));
      // A separator as the last character still yields an empty last cell, because the loop runs
      // once more with nothing left.
      if (i < text.size() && text[i] == separator) {
        ++i;
        continue;
      }
      break;
    }
    // CR, LF or CR LF each end the row and are consumed together, so CR LF advances line once, not
    // twice.
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
    ++line;
    // Rows whose cells are all empty are dropped, but line has already advanced, so the rows after
    // them keep their true line numbers.
    const bool empty = std::all_of(row.cells.begin(), row.cells.end(), [](const std::string& c) { return c.empty(); });
    if (!empty) rows.push_back(std::move(row));
  }
  return rows;
}

// [+-] digits with at most one point or comma (a digit at least) [(e|E) [+-] digits].
std::optional<double> ReadValue(std::string_view text) {
  // The text is rebuilt as plain for std::from_chars. A '+' sign is dropped because from_chars
  // refuses it, and a decimal comma becomes a point. Trace `-1,5E-3`: plain becomes `-1.5e-3`.
  std::string plain;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') plain += '-';
    ++i;
  }
  // mark allows one decimal point or comma. A second one stops the digit loop and is then refused
  // by the end check, so `1.2.3` is no number.
  bool digits = false, mark = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      digits = true;
      plain += text[i];
    } else if ((text[i] == '.' || text[i] == ',') && !mark) {
      mark = true;
      plain += '.';
    } else {
      break;
    }
  }
  // A sign alone, a bare point or an empty cell has no digits and is no number.
  if (!digits) return std::nullopt;
  if (plain.back() == '.') plain.pop_back();  // "5." is 5
  // An exponent needs at least one digit after its optional sign, so `2e` and `2e+` are refused.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i])) plain += text[i++];
    if (i == start) return std::nullopt;
  }
  // Anything left over, such as a unit or the grouping space in `1 000`, makes the whole cell no
  // number.
  if (i != text.size()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // Out of range is refused as no number: a value beyond a double is no reading.
  if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  return value;
}

// The 0-based column `choice` names, or none.
std::optional<std::size_t> ColumnOf(const std::string& choice, const TextRow& header, std::size_t width) {
  // A header name is tried first, so a header cell literally named `2` wins over column number 2.
  // Only then is an all-digit choice read as a 1-based number, checked against width (the widest
  // row, not the header). With header `Part,Op` and rows of 3 cells, `3` gives index 2. `0` and
  // numbers too big for size_t are refused.
  const std::string_view name = TrimBlanks(choice);
  for (std::size_t c = 0; c < header.cells.size(); ++c)
    if (header.cells[c] == name) return c;
  if (name.empty() || !std::all_of(name.begin(), name.end(), IsDigit)) return std::nullopt;
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
  if (error != std::errc() || end != name.data() + name.size() || number < 1 || number > width) return std::nullopt;
  return number - 1;
}

// Turns the 0-based column index into the 1-based one the problem reports, and takes the row's
// file line.
GaugeTableProblem CellProblem(GaugeTableProblem::Kind kind, const TextRow& row, std::size_t column,
                              std::string text = {}) {
  return GaugeTableProblem{kind, row.row, static_cast<int>(column + 1), 0, std::move(text), {}};
}

// The file's bytes, at most one more than `largest` (an oversized file is
// known without being held whole).
std::variant<std::string, ImportProblem> ReadBytes(const std::string& path, std::size_t largest) {
  // Reads in 64 KiB chunks and stops once the bytes exceed largest, so an oversized file is not
  // read to its end and SplitGaugeText then refuses it by size. errno supplies the reason text on
  // failure.
  std::ifstream file(path, std::ios::binary);
  if (!file) return ImportProblem{Problem::CannotRead, 0, 0, 0, std::strerror(errno)};
  std::string bytes;
  char buffer[64 * 1024];
  while (bytes.size() <= largest && file.read(buffer, sizeof buffer).gcount() > 0)
    bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
  if (file.bad()) return ImportProblem{Problem::CannotRead, 0, 0, 0, std::strerror(errno)};
  return bytes;
}

}  // namespace

std::variant<std::vector<TextRow>, ImportProblem> SplitGaugeText(std::string_view bytes) {
  // The size is checked first. Then a UTF-8 byte-order mark is dropped so it does not stick to the
  // first header cell, and any NUL byte marks the input as not text.
  if (bytes.size() > MAX_TEXT_BYTES)
    return ImportProblem{Problem::FileTooLarge, 0, 0, static_cast<long long>(bytes.size()), {}};
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (bytes.find('\0') != std::string_view::npos) return ImportProblem{Problem::NotText, 0, 0, 0, {}};
  return SplitRows(bytes, SeparatorOf(bytes));
}

GaugeTableResult ReadingsOf(const std::vector<TextRow>& rows, const GaugeColumns& columns) {
  using Kind = GaugeTableProblem::Kind;
  // Checks run in this order: empty input, the three columns resolved (part, operator, value),
  // distinct columns, reading count. Only then are rows read, and the first bad cell ends the call
  // with no readings returned.
  if (rows.empty()) return GaugeTableProblem{Kind::Empty};
  const TextRow& header = rows.front();
  std::size_t width = 0;
  // width is the widest row, so column numbers may reach cells past the header's end.
  for (const TextRow& row : rows) width = std::max(width, row.cells.size());
  std::size_t chosen[3] = {};
  const std::string* choices[3] = {&columns.part, &columns.operatorLabel, &columns.value};
  for (int k = 0; k < 3; ++k) {
    const std::optional<std::size_t> column = ColumnOf(*choices[k], header, width);
    if (!column) return GaugeTableProblem{Kind::NoSuchColumn, 0, 0, 0, *choices[k], {}};
    chosen[k] = *column;
  }
  if (chosen[0] == chosen[1] || chosen[0] == chosen[2] || chosen[1] == chosen[2])
    return GaugeTableProblem{Kind::SameColumn};
  // The header is not a reading, so the count is rows.size() - 1; rows is known to be non-empty
  // here.
  if (rows.size() - 1 > MAX_GAUGE_READINGS)
    return GaugeTableProblem{Kind::TooManyReadings, 0, 0, static_cast<long long>(rows.size() - 1), {}, {}};

  std::vector<msa::GaugeReading> readings;
  readings.reserve(rows.size() - 1);
  // A row shorter than a chosen column reads that cell as empty, which then fails as LabelEmpty or
  // ValueNotNumber rather than being skipped.
  const auto cell = [](const TextRow& row, std::size_t c) -> const std::string& {
    static const std::string none;
    return c < row.cells.size() ? row.cells[c] : none;
  };
  for (auto row = rows.begin() + 1; row != rows.end(); ++row) {
    for (const std::size_t label : {chosen[0], chosen[1]})
      if (cell(*row, label).empty()) return CellProblem(Kind::LabelEmpty, *row, label);
    const std::optional<double> value = ReadValue(cell(*row, chosen[2]));
    if (!value) return CellProblem(Kind::ValueNotNumber, *row, chosen[2], cell(*row, chosen[2]));
    readings.push_back({cell(*row, chosen[0]), cell(*row, chosen[1]), *value});
  }
  return readings;
}

// Both file-level failures, an unreadable file and bytes that are too many or not text, are
// wrapped in Kind::File, so callers get one result type.
GaugeTableResult ReadGaugeFile(const std::string& path, const GaugeColumns& columns) {
  auto bytes = ReadBytes(path, MAX_TEXT_BYTES);
  if (auto* problem = std::get_if<ImportProblem>(&bytes))
    return GaugeTableProblem{GaugeTableProblem::Kind::File, 0, 0, 0, {}, *problem};
  auto rows = SplitGaugeText(std::get<std::string>(bytes));
  if (auto* problem = std::get_if<ImportProblem>(&rows))
    return GaugeTableProblem{GaugeTableProblem::Kind::File, 0, 0, 0, {}, *problem};
  return ReadingsOf(std::get<std::vector<TextRow>>(rows), columns);
}

}  // namespace ketu::io
