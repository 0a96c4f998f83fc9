/*
 * Reads the first sheet of an .xlsx workbook and hands each non-empty cell to a visitor, or turns
 * those cells into a table. Archive opens the bytes with libzip and unpacks parts under shared
 * size bounds. Workbook parses each part in place with pugixml and keeps every buffer and document
 * alive. FindFirstSheet follows the package relationships to the workbook part, then to the first
 * sheet, its shared strings and its styles, and those tables must be read before SheetWalker walks
 * the sheet. ReadXlsx feeds the cells to ClassicSheet, which keeps only the first columns and
 * rows, checks the sheet's size and passes the rows to InterpretCells.
 */
#include "io/xlsx_reader.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <cstring>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <variant>

#include "core/data.h"
#include "core/format.h"
#include "io/cell_table.h"
#include "io/table_cell.h"

namespace ketu::io {

namespace {

// CellReference, WalkRow and Walk all check against these; a row or column past them is treated as
// damage, not clipped.
constexpr long long kMaxSheetRow = 1'048'576;  // the format's bounds
constexpr long long kMaxSheetColumn = 16'384;

// A DamagedWorkbook problem with no row, column or count; `what` names the part and what went
// wrong, e.g. "xl/styles.xml: missing".
ImportProblem Damaged(std::string what) { return ImportProblem{Problem::DamagedWorkbook, 0, 0, 0, std::move(what)}; }

// ----- the archive -----

struct ZipDiscard {
  // zip_discard closes without writing anything back, which suits an archive opened read-only.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileClose {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Wraps the libzip handle and keeps one running total of unpacked bytes, so every Read draws on
// the same budget.
class Archive {
 public:
  // Opens the bytes (which must outlive the archive) as a zip archive.
  static std::variant<Archive, ImportProblem> Open(std::string_view bytes, const WorkbookBounds& bounds) {
    // The error must be initialised before libzip fills it; NotAWorkbook finalises it on each
    // failure path.
    zip_error_t error;
    zip_error_init(&error);
    // The last flag 0 leaves the buffer owned by the caller, which is why the bytes must outlive
    // the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) return NotAWorkbook(error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive == nullptr) {
      // A failed zip_open_from_source leaves the source with the caller, so it is freed here; on
      // success the archive owns it and zip_discard releases both.
      zip_source_free(source);
      return NotAWorkbook(error);
    }
    return Archive(archive, bounds);
  }

  // The unpacked part; nullopt with no problem when the archive lacks it.
  std::variant<std::optional<std::string>, ImportProblem> Read(const std::string& name) {
    // ZIP_FL_NOCASE matches part names regardless of case, so "XL/Workbook.xml" is still found.
    const zip_int64_t index = zip_name_locate(archive_.get(), name.c_str(), ZIP_FL_NOCASE);
    // An absent part is not a problem at this level; Workbook::Xml decides by `required` whether
    // it is damage.
    if (index < 0) return std::optional<std::string>();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0)
      return Damaged(name + ": " + zip_strerror(archive_.get()));
    // Encryption is only judged when the stat marks the method as valid; an unknown method is read
    // as usual.
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
      return ImportProblem{Problem::EncryptedWorkbook, 0, 0, 0, {}};
    // The sizes the archive states are only claims: the reading below stops
    // at the bounds whatever they say.
    std::unique_ptr<zip_file_t, ZipFileClose> file(zip_fopen_index(archive_.get(), static_cast<zip_uint64_t>(index), 0));
    if (!file) return Damaged(name + ": " + zip_strerror(archive_.get()));
    std::string content;
    // The bounds are checked after each 64 KiB chunk is appended, so a part may go at most one
    // chunk past a bound before it is refused.
    std::array<char, 64 * 1024> buffer;
    for (;;) {
      const zip_int64_t got = zip_fread(file.get(), buffer.data(), buffer.size());
      if (got < 0) return Damaged(name + ": " + zip_file_strerror(file.get()));
      if (got == 0) break;
      content.append(buffer.data(), static_cast<std::size_t>(got));
      // Two limits: this part alone, and this part plus all earlier ones. With the defaults, parts
      // of 30 MB and 30 MB pass, and a third of 10 MB is refused because 70 MB exceeds 64 MB.
      if (content.size() > bounds_.part || unpacked_ + content.size() > bounds_.unpacked)
        return Damaged(name + ": unpacks to more than " + std::to_string(bounds_.part >> 20) + " MB");
    }
    // Only a part read to its end adds to the total; a refused part returns before this line.
    unpacked_ += content.size();
    return std::optional<std::string>(std::move(content));
  }

 private:
  // Private, so only Open makes an Archive and archive_ never starts out null.
  Archive(zip_t* archive, const WorkbookBounds& bounds) : archive_(archive), bounds_(bounds) {}
  // Copies libzip's description of the error into the problem text before the error is finalised.
  static ImportProblem NotAWorkbook(zip_error_t& error) {
    ImportProblem problem{Problem::NotAWorkbook, 0, 0, 0, zip_error_strerror(&error)};
    zip_error_fini(&error);
    return problem;
  }

  std::unique_ptr<zip_t, ZipDiscard> archive_;
  WorkbookBounds bounds_;
  // Bytes of every part read so far, compared against bounds_.unpacked.
  std::size_t unpacked_ = 0;
};

// ----- parts and relationships -----

// The element name without its namespace prefix: writers differ in prefixes.
std::string_view LocalName(const char* name) {
  // "x:row" gives "row" and "row" stays "row"; only the first colon splits.
  const std::string_view full(name);
  const auto colon = full.find(':');
  return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

// The first element child with a matching local name. Otherwise an empty node, on which pugixml
// lookups return empty results, so chained Child calls need no checks in between.
pugi::xml_node Child(pugi::xml_node node, std::string_view name) {
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_element && LocalName(child.name()) == name) return child;
  return {};
}

// Same for attributes, so "r:id" is found as "id" whatever its prefix.
pugi::xml_attribute Attribute(pugi::xml_node node, std::string_view name) {
  for (pugi::xml_attribute attribute : node.attributes())
    if (LocalName(attribute.name()) == name) return attribute;
  return {};
}

// The text of a string item: its <t> elements in order, phonetic runs left out.
void AppendText(pugi::xml_node node, std::string& out) {
  // Recurses into rich-text runs and collects their <t> text in order; whole <rPh> subtrees are
  // skipped.
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    const std::string_view name = LocalName(child.name());
    if (name == "t") out += child.text().get();
    else if (name != "rPh") AppendText(child, out);
  }
}

// A part name relative to the folder `base` ("xl/"), normalized; nullopt
// when it would leave the archive's root.
std::optional<std::string> ResolvePart(const std::string& base, std::string_view target) {
  // A leading slash means the archive root; otherwise the target is relative to base.
  // "worksheets/sheet1.xml" from "xl/" gives "xl/worksheets/sheet1.xml", and "../../a" from "xl/"
  // gives nullopt.
  std::string path = target.substr(0, 1) == "/" ? std::string(target.substr(1)) : base + std::string(target);
  std::vector<std::string> parts;
  std::size_t start = 0;
  // `<=` takes the segment after the last slash too; empty segments from doubled or trailing
  // slashes are dropped, as is ".".
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  // A target that resolves to nothing, such as "/" or ".", is refused as well.
  if (parts.empty()) return std::nullopt;
  std::string resolved;
  for (const std::string& part : parts) resolved += (resolved.empty() ? "" : "/") + part;
  return resolved;
}

// "xl/workbook.xml" gives "xl/"; a name without a slash gives "", the root.
std::string FolderOf(const std::string& part) {
  const auto slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; "" gives "_rels/.rels", the package's own
// relationships, which FindFirstSheet asks for.
std::string RelationshipsOf(const std::string& part) {
  const auto slash = part.rfind('/');
  const std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
  return FolderOf(part) + "_rels/" + name + ".rels";
}

struct Relationship {
  std::string type, target;
  bool external = false;
};

// Parses parts and owns both the documents and the buffers they were parsed from, so the pointers
// Xml returns stay valid as long as the Workbook.
class Workbook {
 public:
  explicit Workbook(Archive& archive) : archive_(archive) {}

  // A part parsed as XML; a missing part is damage when `required`.
  std::variant<pugi::xml_document*, ImportProblem> Xml(const std::string& name, bool required) {
    auto read = archive_.Read(name);
    if (auto* problem = std::get_if<ImportProblem>(&read)) return *problem;
    auto& content = std::get<std::optional<std::string>>(read);
    if (!content) {
      if (required) return Damaged(name + ": missing");
      return static_cast<pugi::xml_document*>(nullptr);
    }
    // Parsed where it lies: a large sheet is not held twice.
    auto buffer = std::make_unique<std::string>(std::move(*content));
    auto document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result parsed = document->load_buffer_inplace(buffer->data(), buffer->size());
    // On a parse error the buffer and document are dropped here and nothing is kept.
    if (!parsed) return Damaged(name + ": " + parsed.description());
    buffers_.push_back(std::move(buffer));
    documents_.push_back(std::move(document));
    return documents_.back().get();
  }

  // The relationships of `part` by id.
  std::variant<std::map<std::string, Relationship>, ImportProblem> Relationships(const std::string& part) {
    // Relationship parts are optional; a part without one yields an empty map.
    auto xml = Xml(RelationshipsOf(part), false);
    if (auto* problem = std::get_if<ImportProblem>(&xml)) return *problem;
    std::map<std::string, Relationship> relationships;
    if (pugi::xml_document* document = std::get<pugi::xml_document*>(xml)) {
      for (pugi::xml_node node : Child(*document, "Relationships").children()) {
        if (LocalName(node.name()) != "Relationship") continue;
        // A repeated Id overwrites the earlier entry. A missing attribute reads as an empty
        // string, and only the exact value "External" marks an external target.
        relationships[Attribute(node, "Id").value()] = {Attribute(node, "Type").value(), Attribute(node, "Target").value(),
                                                        std::string_view(Attribute(node, "TargetMode").value()) == "External"};
      }
    }
    return relationships;
  }

 private:
  Archive& archive_;
  std::vector<std::unique_ptr<std::string>> buffers_;
  std::vector<std::unique_ptr<pugi::xml_document>> documents_;
};

// Relationship types are matched by their ending, whatever URI precedes it.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The part a relationship points to, inside the archive.
std::variant<std::string, ImportProblem> Target(const Relationship& relationship, const std::string& from) {
  // An external target is refused just like one that climbs above the root; both give the same
  // damage message.
  const std::optional<std::string> part = relationship.external ? std::nullopt : ResolvePart(FolderOf(from), relationship.target);
  if (!part) return Damaged(from + ": a relationship points outside the workbook (" + relationship.target + ")");
  return *part;
}

// ----- number formats -----

// Excel's built-in formats that show a date or a time.
bool IsBuiltInDateFormat(long long id) {
  // Ids between the ranges, such as 23 to 26 or 37 to 44, count as not dates.
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// A format code shows a date or time when it holds d, m, y, h or s outside
// quoted text, [colour or condition] brackets and escaped characters.
bool IsDateFormatCode(std::string_view code) {
  // "yyyy-mm-dd" is a date at its first 'y'. In "[Red]0.0" the 'd' lies inside brackets and is
  // skipped, and "General" holds none of the letters. An unclosed quote or bracket makes the whole
  // code read as no date.
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"' || c == '[') {
      const std::size_t close = code.find(c == '"' ? '"' : ']', i + 1);
      if (close == std::string_view::npos) return false;
      i = close;
    } else if (c == '\\' || c == '_' || c == '*') {
      // Each of these consumes the character after it, so "\d" shows a literal d rather than a
      // day.
      ++i;
    } else {
      const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      if (lower == 'd' || lower == 'm' || lower == 'y' || lower == 'h' || lower == 's') return true;
    }
  }
  return false;
}

// Whether each cell style (by index) shows dates.
std::vector<bool> DateStyles(pugi::xml_node styleSheet) {
  // Custom codes keyed by id; a numFmt without a readable numFmtId is filed under -1. A custom
  // code wins over a built-in id with the same number.
  std::map<long long, std::string> codes;
  for (pugi::xml_node format : Child(styleSheet, "numFmts").children()) {
    if (LocalName(format.name()) != "numFmt") continue;
    codes[Attribute(format, "numFmtId").as_llong(-1)] = Attribute(format, "formatCode").value();
  }
  std::vector<bool> dates;
  for (pugi::xml_node xf : Child(styleSheet, "cellXfs").children()) {
    if (LocalName(xf.name()) != "xf") continue;
    // Position in `dates` equals the style index that cells give in s; an xf without numFmtId
    // reads as 0, which is not a date.
    const long long id = Attribute(xf, "numFmtId").as_llong(0);
    const auto code = codes.find(id);
    dates.push_back(code != codes.end() ? IsDateFormatCode(code->second) : IsBuiltInDateFormat(id));
  }
  return dates;
}

// ----- cells -----

// "C12" as a 1-based column and row; nullopt when it is no reference.
std::optional<std::pair<long long, long long>> CellReference(std::string_view reference) {
  // "C12" gives (3, 12) and "AA1" gives (27, 1). Lowercase letters, "12" without letters, "C"
  // without digits and "C12x" with trailing characters all give nullopt.
  long long column = 0, row = 0;
  std::size_t i = 0;
  for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z'; ++i) {
    column = column * 26 + (reference[i] - 'A' + 1);
    // Checked while the letters accumulate, so a long run of letters cannot grow the value past
    // the bound.
    if (column > kMaxSheetColumn) return std::nullopt;
  }
  if (i == 0 || i == reference.size()) return std::nullopt;
  const auto [end, error] = std::from_chars(reference.data() + i, reference.data() + reference.size(), row);
  if (error != std::errc{} || end != reference.data() + reference.size() || row < 1 || row > kMaxSheetRow)
    return std::nullopt;
  return std::make_pair(column, row);
}

std::string ColumnLetters(long long column) {
  std::string letters;
  // The inverse of CellReference's letters; subtracting 1 makes the digits run 1 to 26. 26 gives
  // "Z", and 27 gives "A" with 27-1 = 26, 26 % 26 = 0, then 26/26 = 1 gives another "A", so "AA".
  for (; column > 0; column = (column - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
  return letters;
}

std::optional<long long> PositiveNumber(const char* text, long long largest) {
  long long value = 0;
  const std::string_view view(text);
  const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
  // The whole text must be a decimal integer from 1 to largest; "0", "-3", "5a" and "" give
  // nullopt.
  if (error != std::errc{} || end != view.data() + view.size() || value < 1 || value > largest) return std::nullopt;
  return value;
}

// The sheet's cells in order, each checked and typed, handed to a visitor.
class SheetWalker {
 public:
  SheetWalker(const std::vector<std::string>& sharedStrings, const std::vector<bool>& dateStyles,
              const SheetCellVisitor& visit)
      : sharedStrings_(sharedStrings), dateStyles_(dateStyles), visit_(visit) {}

  // A row without r takes the next number, and a given r must exceed the previous one. r=2, none,
  // r=5 gives rows 2, 3 and 5, while r=3 after 5 is damage, as is a non-numeric r.
  std::optional<ImportProblem> Walk(const pugi::xml_node worksheet, const std::string& part) {
    long long rowNumber = 0;
    for (pugi::xml_node row : Child(worksheet, "sheetData").children()) {
      if (LocalName(row.name()) != "row") continue;
      const pugi::xml_attribute r = Attribute(row, "r");
      const std::optional<long long> given = r ? PositiveNumber(r.value(), kMaxSheetRow) : rowNumber + 1;
      if (!given || *given <= rowNumber) return Damaged(part + ": row number " + r.value());
      rowNumber = *given;
      if (auto problem = WalkRow(row, rowNumber, part)) return problem;
      // A false from the visitor ends the walk early with no problem.
      if (stopped_) break;
    }
    return std::nullopt;
  }

 private:
  std::optional<ImportProblem> WalkRow(pugi::xml_node row, long long rowNumber, const std::string& part) {
    long long columnNumber = 0;
    for (pugi::xml_node c : row.children()) {
      if (LocalName(c.name()) != "c") continue;
      const pugi::xml_attribute r = Attribute(c, "r");
      // Cells follow the same rule: without r a cell takes the column after the previous cell, and
      // a given reference must lie on this row and further right.
      long long column = columnNumber + 1;
      if (r) {
        const auto reference = CellReference(r.value());
        if (!reference || reference->second != rowNumber) return Damaged(part + ": cell reference " + r.value());
        column = reference->first;
      }
      if (column <= columnNumber || column > kMaxSheetColumn) return Damaged(part + ": cell reference " + r.value());
      columnNumber = column;
      if (auto problem = WalkCell(c, rowNumber, column)) return problem;
      if (stopped_) return std::nullopt;
    }
    return std::nullopt;
  }

  bool IsDateStyle(pugi::xml_node c) const {
    // A cell without s uses style 0. A negative or out-of-range index is no date, and so is every
    // cell when dateStyles is empty because the workbook has no styles.
    const long long style = Attribute(c, "s").as_llong(0);
    return style >= 0 && static_cast<std::size_t>(style) < dateStyles_.size() && dateStyles_[static_cast<std::size_t>(style)];
  }

  std::optional<ImportProblem> WalkCell(pugi::xml_node c, long long row, long long column) {
    const std::string_view type = Attribute(c, "t").value();
    SheetCell cell;
    cell.row = row;
    cell.column = column;
    if (type == "inlineStr") {
      // text_ is reused as the storage behind cell.text, a string_view, so that text is valid only
      // until the next cell.
      text_.clear();
      AppendText(Child(c, "is"), text_);
      // An inline string with no text counts as an empty cell and is not visited.
      if (text_.empty()) return std::nullopt;
      cell.type = SheetCell::Type::String;
      cell.text = text_;
      return Visit(cell);
    }
    const std::string_view text = Child(c, "v").text().get();
    // An uncalculated formula has no <v> or an empty one; a formula whose
    // result is an empty text is typed "str".
    if (text.empty()) {
      // An empty value under type "str" is a formula whose result is empty text and is skipped;
      // any other formula is refused at its row and column.
      if (Child(c, "f") && type != "str")
        return ImportProblem{Problem::FormulaWithoutValue, static_cast<int>(row), static_cast<int>(column), 0, {}};
      return std::nullopt;  // a formatted cell without content
    }
    cell.text = text;
    if (type == "s") {
      std::size_t index = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
      // The index must be a whole non-negative number below the count of shared strings.
      if (error != std::errc{} || end != text.data() + text.size() || index >= sharedStrings_.size())
        return Damaged(ColumnLetters(column) + std::to_string(row) + ": shared string " + std::string(text));
      cell.text = sharedStrings_[index];
      // A cell pointing to an empty shared string is treated as empty and not visited.
      if (cell.text.empty()) return std::nullopt;
      cell.type = SheetCell::Type::String;
    } else if (type == "b") {
      cell.type = SheetCell::Type::Other;
      cell.text = text == "1" ? "TRUE" : "FALSE";
    } else if (type.empty() || type == "n") {
      // The stored digits must read as a number; cell.text keeps those digits alongside the parsed
      // value.
      const std::optional<double> number = ReadNumber(std::string(text));
      if (!number) return Damaged(ColumnLetters(column) + std::to_string(row) + ": number " + std::string(text));
      cell.type = IsDateStyle(c) ? SheetCell::Type::Date : SheetCell::Type::Number;
      cell.number = *number;
    } else if (type == "str") {
      cell.type = SheetCell::Type::String;  // a formula's text
    } else if (type == "d") {
      cell.type = SheetCell::Type::Date;  // ISO 8601 text
      // An ISO cell has no serial, so NaN marks the number as absent and the text carries the
      // date.
      cell.number = std::numeric_limits<double>::quiet_NaN();
    } else {
      cell.type = SheetCell::Type::Other;  // "e": an error value
    }
    return Visit(cell);
  }

  std::optional<ImportProblem> Visit(const SheetCell& cell) {
    // The stop is only recorded here; WalkRow and Walk check it after each cell and each row.
    if (!visit_(cell)) stopped_ = true;
    return std::nullopt;
  }

  // References only: the shared strings, styles and visitor must outlive the walk, as
  // VisitFirstSheet arranges.
  const std::vector<std::string>& sharedStrings_;
  const std::vector<bool>& dateStyles_;
  const SheetCellVisitor& visit_;
  std::string text_;
  bool stopped_ = false;
};

// ----- the workbook's parts in order -----

std::variant<std::vector<std::string>, ImportProblem> SharedStrings(Workbook& workbook, const std::string& part) {
  // Required, so a shared-strings relationship whose part is missing is damage.
  auto xml = workbook.Xml(part, true);
  if (auto* problem = std::get_if<ImportProblem>(&xml)) return *problem;
  std::vector<std::string> strings;
  // Every <si> adds an entry, even an empty one, so the indices cells use stay aligned with
  // positions.
  for (pugi::xml_node si : Child(*std::get<pugi::xml_document*>(xml), "sst").children()) {
    if (LocalName(si.name()) != "si") continue;
    AppendText(si, strings.emplace_back());
  }
  return strings;
}

struct SheetParts {
  std::string sheet;
  std::optional<std::string> sharedStrings;
  std::optional<std::string> styles;
};

std::variant<SheetParts, ImportProblem> FindFirstSheet(Workbook& workbook) {
  // Without any officeDocument relationship the default "xl/workbook.xml" is tried.
  auto packageRelationships = workbook.Relationships("");
  if (auto* problem = std::get_if<ImportProblem>(&packageRelationships)) return *problem;
  std::string workbookPart = "xl/workbook.xml";
  // The map iterates in Id order, so if several relationships are officeDocument, the one with the
  // greatest Id wins.
  for (const auto& [id, relationship] : std::get<0>(packageRelationships)) {
    if (!EndsWith(relationship.type, "/officeDocument")) continue;
    auto target = Target(relationship, "");
    if (auto* problem = std::get_if<ImportProblem>(&target)) return *problem;
    workbookPart = std::get<std::string>(target);
  }
  auto xml = workbook.Xml(workbookPart, true);
  if (auto* problem = std::get_if<ImportProblem>(&xml)) return *problem;
  // The first <sheet> element is the first tab. Empty pugixml nodes make this lookup empty when
  // any level is missing, which the next line catches.
  const pugi::xml_node sheet = Child(Child(Child(*std::get<pugi::xml_document*>(xml), "workbook"), "sheets"), "sheet");
  if (!sheet) return Damaged(workbookPart + ": no sheet");

  auto relationships = workbook.Relationships(workbookPart);
  if (auto* problem = std::get_if<ImportProblem>(&relationships)) return *problem;
  const auto& byId = std::get<0>(relationships);
  // Attribute matches local names, so the relationship id "r:id" is found under any prefix and
  // "sheetId" is not.
  const auto first = byId.find(Attribute(sheet, "id").value());
  if (first == byId.end()) return Damaged(workbookPart + ": the first sheet has no part");
  auto sheetPart = Target(first->second, workbookPart);
  if (auto* problem = std::get_if<ImportProblem>(&sheetPart)) return *problem;

  SheetParts parts{std::get<std::string>(sheetPart), std::nullopt, std::nullopt};
  // With several relationships of one kind, the last in Id order is kept.
  for (const auto& [id, relationship] : byId) {
    const bool strings = EndsWith(relationship.type, "/sharedStrings");
    if (!strings && !EndsWith(relationship.type, "/styles")) continue;
    auto target = Target(relationship, workbookPart);
    if (auto* problem = std::get_if<ImportProblem>(&target)) return *problem;
    (strings ? parts.sharedStrings : parts.styles) = std::get<std::string>(target);
  }
  return parts;
}

// ----- the classic table: columns A to F -----

// A table of five columns of values beside a label column and a few
// columns of dates or sample numbers, from wherever it starts; cells
// further right are only counted.
constexpr int kStoredColumns = 32;
// Rows holding anything in those columns. A table needs at most a header,
// three limits rows and the values; rows up to twenty times that are kept
// so that an oversized sheet's message gives exact counts, and the cells of
// still more rows are only counted.
constexpr int kStoredRows = 20 * MAX_VALUES;

// Gathers the walked cells into CellRows. It keeps columns 1 to kStoredColumns and at most
// kStoredRows rows, and measures everything, including cells it drops, for SizeProblem.
class ClassicSheet {
 public:
  bool Add(const SheetCell& sheetCell) {
    // A new row number closes the previous row; this relies on the walker delivering cells row by
    // row.
    if (sheetCell.row != currentRow_) FinishRow(sheetCell.row);
    widest = std::max(widest, sheetCell.column);
    leftmost = leftmost == 0 ? sheetCell.column : std::min(leftmost, sheetCell.column);
    // Cells past column 32 only widen the measured extent and are never stored.
    if (sheetCell.column > kStoredColumns) return true;
    Cell cell;
    cell.text = std::string(sheetCell.text);
    switch (sheetCell.type) {
      case SheetCell::Type::Number:
        cell.kind = Cell::Kind::Number;
        cell.number = sheetCell.number;
        break;
      case SheetCell::Type::Date: cell.kind = Cell::Kind::Date; break;
      case SheetCell::Type::String:
        // String cells that ClassifyCell reads as dates become dates and all others text; numeric
        // text turns into numbers later through ReadXlsx's number reader.
        cell.kind = ClassifyCell(cell.text).kind == CellKind::Date ? Cell::Kind::Date : Cell::Kind::Text;
        break;
      case SheetCell::Type::Other: cell.kind = Cell::Kind::Text; break;
    }
    // The row grows to the cell's column, with default cells in the gaps: cells in A and D give
    // four entries.
    stored_.cells.resize(std::max(static_cast<std::size_t>(sheetCell.column), stored_.cells.size()));
    stored_.cells[static_cast<std::size_t>(sheetCell.column - 1)] = std::move(cell);
    return true;
  }

  std::vector<CellRow> Rows() {
    // FinishRow(0) closes the last row before rows_ is moved out.
    FinishRow(0);
    return std::move(rows_);
  }

  // The widest column holding anything, and the rows holding anything in
  // the stored columns.
  long long widest = 0;
  // The column of the leftmost cell anywhere; 0 until the first cell arrives.
  long long leftmost = 0;
  long long rowsHolding = 0;

 private:
  void FinishRow(long long next) {
    // rowsHolding counts every row with a stored cell, even past the limit, so the message can
    // give the true count; only the first kStoredRows are kept. A row with cells only beyond
    // column 32 stores nothing and is not counted.
    if (!stored_.cells.empty() && ++rowsHolding <= kStoredRows) rows_.push_back(std::move(stored_));
    stored_ = CellRow{};
    // Rows keep their sheet numbers; the int conversion holds because rows never exceed 1,048,576.
    stored_.row = static_cast<int>(next);
    currentRow_ = next;
  }

  CellRow stored_;
  // 0 is never a sheet row, so the first cell triggers FinishRow, which finds nothing stored yet.
  long long currentRow_ = 0;
  std::vector<CellRow> rows_;
};

// A sheet too wide or too long for a table, told as exactly as the counts
// allow; within the stored columns the layout tells.
std::optional<ImportProblem> SizeProblem(const ClassicSheet& sheet, const std::vector<CellRow>& rows) {
  // With values from B to AH (columns 2 to 34) and labels in B, the count is 34-2+1-1 = 32 value
  // columns.
  if (sheet.widest > kStoredColumns) {
    const bool labelColumn = std::any_of(rows.begin(), rows.end(), [&](const CellRow& row) {
      // A row too short to reach the leftmost column cannot hold a label there.
      return static_cast<long long>(row.cells.size()) >= sheet.leftmost &&
             IsLimitsLabel(row.cells[static_cast<std::size_t>(sheet.leftmost - 1)]);
    });
    const long long valueColumns = sheet.widest - sheet.leftmost + 1 - (labelColumn ? 1 : 0);
    return ImportProblem{Problem::TooManyColumns, 0, 0, valueColumns, {}};
  }
  // Within the stored columns only the row count can still be too large.
  if (sheet.rowsHolding <= kStoredRows) return std::nullopt;
  return ImportProblem{Problem::TooManyValues, 0, 0, sheet.rowsHolding, {}};
}

}  // namespace

std::optional<ImportProblem> VisitFirstSheet(std::string_view bytes, const WorkbookBounds& bounds,
                                             const SheetCellVisitor& visit) {
  // Checked before the archive is opened; count carries the size in bytes.
  if (bytes.size() > bounds.workbook) return ImportProblem{Problem::FileTooLarge, 0, 0, static_cast<long long>(bytes.size()), {}};
  // A password-protected workbook is a compound document, not a zip archive.
  if (bytes.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
    return ImportProblem{Problem::EncryptedWorkbook, 0, 0, 0, {}};
  // The Workbook refers to this Archive, and both must live, along with the bytes, until the walk
  // returns.
  auto opened = Archive::Open(bytes, bounds);
  if (auto* problem = std::get_if<ImportProblem>(&opened)) return *problem;
  Archive& archive = std::get<Archive>(opened);
  Workbook workbook(archive);

  auto parts = FindFirstSheet(workbook);
  if (auto* problem = std::get_if<ImportProblem>(&parts)) return *problem;
  const SheetParts& found = std::get<SheetParts>(parts);
  std::vector<std::string> sharedStrings;
  // Shared strings and styles are read before the sheet because the walker resolves cells against
  // them. Without a shared-strings part every "s" cell is damage; without styles no cell is a
  // date.
  if (found.sharedStrings) {
    auto strings = SharedStrings(workbook, *found.sharedStrings);
    if (auto* problem = std::get_if<ImportProblem>(&strings)) return *problem;
    sharedStrings = std::move(std::get<std::vector<std::string>>(strings));
  }
  std::vector<bool> dateStyles;
  if (found.styles) {
    // Not required: a missing styles part leaves dateStyles empty.
    auto styles = workbook.Xml(*found.styles, false);
    if (auto* problem = std::get_if<ImportProblem>(&styles)) return *problem;
    if (pugi::xml_document* document = std::get<pugi::xml_document*>(styles))
      dateStyles = DateStyles(Child(*document, "styleSheet"));
  }
  auto sheet = workbook.Xml(found.sheet, true);
  if (auto* problem = std::get_if<ImportProblem>(&sheet)) return *problem;
  SheetWalker walker(sharedStrings, dateStyles, visit);
  // Walk's result is passed on as it is: nullopt after a full or stopped walk.
  return walker.Walk(Child(*std::get<pugi::xml_document*>(sheet), "worksheet"), found.sheet);
}

ImportResult ReadXlsx(std::string_view bytes, const TableRules& rules) {
  ClassicSheet sheet;
  // The visitor always returns true, so the whole sheet is walked and measured under the default
  // bounds.
  if (auto problem = VisitFirstSheet(bytes, WorkbookBounds{}, [&sheet](const SheetCell& cell) { return sheet.Add(cell); }))
    return ImportResult::Refused(*problem);
  const std::vector<CellRow> cells = sheet.Rows();
  // The size is judged from the counts gathered during the walk, before any interpretation.
  if (auto problem = SizeProblem(sheet, cells)) return ImportResult::Refused(*problem);
  // Text cells holding numbers ("12.5", "1 234,5" typed as text) count as numbers.
  const auto number = [](std::string_view text) -> std::optional<double> {
    double value = 0;
    // Surrounding blanks are trimmed first; text ReadCellNumber rejects gives nullopt and stays
    // text.
    if (ReadCellNumber(TrimBlanks(text), value)) return value;
    return std::nullopt;
  };
  // The rows go on in sheet order with their sheet row numbers.
  return InterpretCells(cells, number, rules);
}

}  // namespace ketu::io
