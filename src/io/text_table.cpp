#include "io/text_table.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>

#include "core/format.h"
#include "io/cell_table.h"
#include "io/table_cell.h"
#include "io/text_encoding.h"

namespace ketu::io {

namespace {

constexpr char kNoSeparator = '\0';

// ----- fields -----

struct Field {
  std::string text;  // unquoted, blanks around it removed
  int row = 0, column = 0;
  bool quoted = false;
  std::optional<double> number;  // read by the decimal-mark detection
};
using Record = std::vector<Field>;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view s, char separator) {
  auto blank = [separator](char c) { return c == ' ' || (c == '\t' && separator != '\t'); };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Records of fields; a quote opens a quoted part only at the start of a
// field (after blanks), "" inside it is a quote, and text after the closing
// quote still belongs to the field.
std::vector<Record> SplitRecords(std::string_view text, char separator) {
  std::vector<Record> records;
  std::size_t i = 0;
  int row = 0;
  while (i < text.size()) {
    Record record;
    ++row;
    for (int column = 1;; ++column) {
      std::string value;
      std::size_t start = i;
      while (start < text.size() && text[start] == ' ') ++start;
      const bool quoted = start < text.size() && text[start] == '"';
      if (quoted) {
        i = start + 1;
        for (; i < text.size(); ++i) {
          if (text[i] != '"') {
            value += text[i];
          } else if (i + 1 < text.size() && text[i + 1] == '"') {
            value += '"';
            ++i;
          } else {
            ++i;
            break;
          }
        }
        start = i;
      }
      while (i < text.size() && text[i] != separator && !IsLineEnd(text[i])) ++i;
      if (quoted) {
        // Tabs around a quoted field go even in a tab-separated file: a name
        // keeps no blank at its ends that the CSV export could not bring back.
        value += text.substr(start, i - start);
        value = Trimmed(value, kNoSeparator);
      } else {
        value = Trimmed(text.substr(start, i - start), separator);
      }
      record.push_back({std::move(value), row, column, quoted, std::nullopt});
      if (i < text.size() && text[i] == separator && separator != kNoSeparator) {
        ++i;
        continue;
      }
      break;
    }
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
    records.push_back(std::move(record));
  }
  return records;
}

// ----- numbers -----

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool HasGroupBlank(std::string_view text) {
  return text.find(' ') != std::string_view::npos || text.find("\xC2\xA0") != std::string_view::npos ||
         text.find("\xE2\x80\xAF") != std::string_view::npos;
}

// A number written with `mark` as its decimal mark (the other mark absent);
// digits may be grouped by blanks ("1 234,5").
std::optional<double> ReadWithMark(std::string_view text, char mark) {
  const char other = mark == ',' ? '.' : ',';
  if (text.find(other) != std::string_view::npos) return std::nullopt;
  if (HasGroupBlank(text)) {
    double number = 0;
    if (ReadCellNumber(TrimBlanks(text), number)) return number;
    return std::nullopt;
  }
  std::string number(text);
  std::replace(number.begin(), number.end(), mark, '.');
  return ReadNumber(number);
}

// Thousands grouping: [sign] 1-3 digits, then groups of three digits after
// one kind of mark, then perhaps the other mark and decimals: "1.234,5",
// "1,234,567", "12 345" is no number anyway. Dates such as "12.3.2024" are not.
bool IsGrouped(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  std::vector<std::string_view> parts;
  std::string marks;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && IsDigit(text[i])) continue;
    if (i < text.size() && text[i] != '.' && text[i] != ',') return false;
    parts.push_back(text.substr(start, i - start));
    if (i < text.size()) marks += text[i];
    start = i + 1;
  }
  if (marks.size() < 2 || parts.front().empty() || parts.front().size() > 3) return false;
  const bool decimalsAtEnd = marks.back() != marks.front();
  const std::size_t groups = decimalsAtEnd ? marks.size() - 1 : marks.size();
  for (std::size_t g = 0; g < groups; ++g)
    if (marks[g] != marks.front() || parts[g + 1].size() != 3) return false;
  return !decimalsAtEnd || !parts.back().empty();
}

// [sign] 1-3 digits, no leading zero, the mark, exactly three digits.
bool LooksLikeThousandsGroup(std::string_view text, char mark) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  const auto at = text.find(mark);
  if (at == std::string_view::npos || at < 1 || at > 3 || text[0] == '0' || text.size() != at + 4) return false;
  return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), IsDigit) &&
         std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at) + 1, text.end(), IsDigit);
}

// ----- separator -----

bool HasSeveralFields(const std::vector<Record>& records) {
  return std::any_of(records.begin(), records.end(), [](const Record& r) { return r.size() > 1; });
}

// A record split at a comma that is one number with a decimal comma.
bool IsOneCommaNumber(const Record& record) {
  return record.size() == 2 && !record[0].quoted && !record[1].quoted &&
         ReadWithMark(record[0].text + "," + record[1].text, ',').has_value();
}

struct Split {
  char separator = kNoSeparator;
  std::vector<Record> records;
};

// Whether `c` occurs outside quotes. Every quote opens or closes a quoted
// part ("" inside one closes and reopens it), as in any well-formed file.
bool OccursOutsideQuotes(std::string_view text, char c) {
  bool quoted = false;
  for (char x : text) {
    if (x == '"') quoted = !quoted;
    else if (x == c && !quoted) return true;
  }
  return false;
}

// The separator and the records it gives; separators inside quoted fields
// do not count.
Split SplitAtDetectedSeparator(std::string_view text) {
  for (char separator : {'\t', ';'})
    if (OccursOutsideQuotes(text, separator)) return {separator, SplitRecords(text, separator)};
  std::vector<Record> records = SplitRecords(text, ',');
  const bool anyComma = HasSeveralFields(records);
  const bool decimalCommas = std::all_of(records.begin(), records.end(),
                                         [](const Record& r) { return r.size() == 1 || IsOneCommaNumber(r); });
  if (anyComma && !decimalCommas) return {',', std::move(records)};
  if (anyComma) records = SplitRecords(text, kNoSeparator);
  return {kNoSeparator, std::move(records)};
}

// ----- decimal mark -----

struct MarkChoice {
  char mark = '.';
  const Field* firstMarked = nullptr;
  bool allLookGrouped = true;
};

ImportProblem FieldProblem(Problem kind, const Field& field) {
  return ImportProblem{kind, field.row, field.column, 0, field.text};
}

bool IsDate(std::string_view text) { return IsDateOrTime(TrimBlanks(text)); }

// Neither a number with either mark, nor one with thousands grouping, nor a date.
bool IsWord(const std::string& text) {
  return !text.empty() && !ReadWithMark(text, '.') && !ReadWithMark(text, ',') && !IsGrouped(text) && !IsDate(text);
}

// The first record holding anything, when it names the columns: it is no
// limits row and one of its cells is no number with either mark. Its names
// say nothing about the decimal mark.
const Record* HeaderRecord(const std::vector<Record>& records) {
  for (const Record& record : records) {
    const bool empty = std::all_of(record.begin(), record.end(), [](const Field& f) { return f.text.empty(); });
    if (empty) continue;
    if (IsLimitsLabel(Cell{Cell::Kind::Text, record.front().text, 0})) return nullptr;
    const bool words = std::any_of(record.begin(), record.end(),
                                   [](const Field& f) { return IsWord(f.text); });
    return words ? &record : nullptr;
  }
  return nullptr;
}

// Reads every field that is a number as it stands (its own mark, or none)
// on the way, so that no number is read twice.
std::variant<MarkChoice, ImportProblem> DetectDecimalMark(std::vector<Record>& records) {
  MarkChoice choice;
  const Record* header = HeaderRecord(records);
  for (Record& record : records) {
    if (&record == header) continue;
    for (Field& field : record) {
      if (field.text.empty()) continue;
      const auto marks = std::count_if(field.text.begin(), field.text.end(), [](char c) { return c == ',' || c == '.'; });
      if (marks > 1) {
        if (IsGrouped(field.text)) return FieldProblem(Problem::GroupedNumber, field);
        continue;
      }
      const char mark = marks == 0 ? '\0' : field.text.find(',') != std::string::npos ? ',' : '.';
      field.number = ReadWithMark(field.text, mark == '\0' ? '.' : mark);
      if (!field.number || mark == '\0') continue;
      if (choice.firstMarked == nullptr) {
        choice.firstMarked = &field;
        choice.mark = mark;
      } else if (mark != choice.mark) {
        return FieldProblem(Problem::MixedDecimalMarks, field);
      }
      choice.allLookGrouped = choice.allLookGrouped && LooksLikeThousandsGroup(field.text, mark);
    }
  }
  return choice;
}

std::optional<ReadingNote> NoteFor(char separator, const MarkChoice& choice) {
  if (choice.firstMarked == nullptr) return std::nullopt;
  const Field& field = *choice.firstMarked;
  const double value = *ReadWithMark(field.text, choice.mark);
  const bool usualPair = (separator == ';' && choice.mark == ',') || (separator == ',' && choice.mark == '.');
  if (choice.allLookGrouped && !usualPair)
    return ReadingNote{ReadingNote::Kind::MarkIsNotGrouping, field.row, field.column, field.text, value};
  if (separator == kNoSeparator && choice.mark == ',')
    return ReadingNote{ReadingNote::Kind::CommaIsDecimalMark, field.row, field.column, field.text, value};
  return std::nullopt;
}

std::vector<CellRow> ToCellRows(std::vector<Record>&& records) {
  std::vector<CellRow> rows;
  rows.reserve(records.size());
  for (Record& record : records) {
    CellRow row;
    row.row = record.empty() ? 0 : record.front().row;
    row.cells.reserve(record.size());
    for (Field& field : record) {
      Cell cell;
      if (field.number) {
        cell.kind = Cell::Kind::Number;
        cell.number = *field.number;
      } else if (!field.text.empty()) {
        cell.kind = IsDate(field.text) ? Cell::Kind::Date : Cell::Kind::Text;
      }
      cell.text = std::move(field.text);
      row.cells.push_back(std::move(cell));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

ImportResult ReadTextTable(std::string_view bytes, const TableRules& rules) {
  if (bytes.size() > MAX_TEXT_BYTES)
    return ImportResult::Refused({Problem::FileTooLarge, 0, 0, static_cast<long long>(bytes.size()), {}});
  std::string converted;
  const std::optional<std::string_view> text = DecodeTableText(bytes, converted);
  if (!text) return ImportResult::Refused({Problem::NotText, 0, 0, 0, {}});

  auto [separator, records] = SplitAtDetectedSeparator(*text);
  const auto mark = DetectDecimalMark(records);
  if (const auto* problem = std::get_if<ImportProblem>(&mark)) return ImportResult::Refused(*problem);
  const MarkChoice& choice = std::get<MarkChoice>(mark);
  const std::optional<ReadingNote> note = NoteFor(separator, choice);  // before the texts move on

  const char decimalMark = choice.mark;
  ImportResult result = InterpretCells(
      ToCellRows(std::move(records)), [decimalMark](std::string_view cell) { return ReadWithMark(cell, decimalMark); },
      rules);
  if (result.table) result.table->note = note;
  return result;
}

}  // namespace ketu::io
