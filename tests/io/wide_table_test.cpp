// The wide-table import of a study on the exports it is made for: CMM
// reports with limits rows and sample numbers, gauge logs with dates and
// verdicts, Czech and English spreadsheets' CSV in every encoding they
// write, workbooks written by openpyxl (make_wide_fixtures.py). The
// expected values are the numbers written in each file: a decimal text read
// by a correctly rounding parser is one exact double, so they compare equal.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/app.h"
#include "io/table_cell.h"
#include "io/wide_table.h"
#include "support/recording_ui.h"
#include "test_support.h"

namespace ketu {
namespace {

using io::CellKind;
using io::WideProblem;
using study::SkipReason;

// Directory of the import fixtures under the test data root. The trailing slash lets a fixture's
// file name be appended directly.
const std::string kData = std::string(KETU_TEST_DATA) + "/import/";

// Reads the whole file in binary mode, so CR LF pairs, byte order marks and UTF-16 bytes reach the
// reader exactly as stored.
std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Builds a UTF-16 file image: the byte order mark FE FF or FF FE comes first, then each code unit
// as two bytes in that order. For example, 'ů' (U+016F) becomes 01 6F big-endian and 6F 01
// little-endian.
std::string Utf16(const std::u16string& text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : text) {
    // The casts keep the bit pattern of bytes above 0x7F, such as the 0xFE and 0xFF of the marks.
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

// ----- cells -----

struct CellCase {
  const char* text;
  CellKind kind;
  // Checked only when kind is Number; the other kinds leave it at 0 unused.
  double number = 0;
};

// Each text is classified alone, with no table around it. So whether comma or point is the decimal
// mark, and whether a space groups digits, is decided cell by cell.
TEST(WideCells, NumbersDatesAndTextAsExportsWriteThem) {
  const CellCase cases[] = {
      {"12.5", CellKind::Number, 12.5},
      {"12,5", CellKind::Number, 12.5},  // the decimal mark is each cell's own
      {"+3,5e2", CellKind::Number, 350},
      {"-.5E1", CellKind::Number, -5},
      {",25", CellKind::Number, 0.25},
      {"1 234,5", CellKind::Number, 1234.5},
      {"1 234.5", CellKind::Number, 1234.5},
      {"1\xC2\xA0" "234\xC2\xA0" "567", CellKind::Number, 1234567},  // no-break spaces
      {"-12\xE2\x80\xAF" "345,75", CellKind::Number, -12345.75},     // a narrow no-break space
      {"\xC2\xA0 12,5\t", CellKind::Number, 12.5},                   // blanks around
      {"1e-400", CellKind::Number, 0},                                 // below the doubles: zero
      {"1,234,5", CellKind::Text},
      {"1.234,5", CellKind::Text},
      {"1234 567", CellKind::Text},  // a group needs 1-3 digits before it
      {"1 23", CellKind::Text},
      {"12.", CellKind::Text},
      {"NaN", CellKind::Text},
      {"inf", CellKind::Text},
      {"12 mm", CellKind::Text},
      {"1e400", CellKind::Text},
      {"0x1p3", CellKind::Text},
      {"OK", CellKind::Text},
      {"1.2.3", CellKind::Text},
      {"12:3", CellKind::Text},
      {"17.12.2026", CellKind::Date},
      {"17. 12. 2026 7:30", CellKind::Date},
      {"17.12.26", CellKind::Date},
      {"2026-12-17", CellKind::Date},
      {"2026-12-17T07:30:12", CellKind::Date},
      {"12/17/2026 7:30 PM", CellKind::Date},
      {"07:30", CellKind::Date},
      {"7:30:12.25", CellKind::Date},
      {"7:30am", CellKind::Date},
      {"", CellKind::Empty},
      {" \xE2\x80\xAF", CellKind::Empty},
  };
  for (const CellCase& c : cases) {
    const io::CellValue cell = io::ClassifyCell(c.text);
    EXPECT_EQ(cell.kind, c.kind) << "\"" << c.text << "\"";
    // Numbers are compared with exact equality, not a tolerance.
    if (c.kind == CellKind::Number) EXPECT_EQ(cell.number, c.number) << "\"" << c.text << "\"";
  }
  // -1e-400 underflows to negative zero. EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign is
  // checked on its own.
  EXPECT_TRUE(std::signbit(io::ClassifyCell("-1e-400").number));
}

// ----- tables -----

struct Expected {
  // One-based column of the file, so column 1 is spreadsheet column A.
  int column;
  // Null when the table has no header row.
  std::optional<std::string> name;
  std::vector<double> values;
  // Ordered LSL, T, USL; the default leaves all three absent.
  ToleranceLimits limits = {};
};

struct Skipped {
  int column;
  std::optional<std::string> name;
  // Why the column is not a characteristic: labels, sample numbers, dates, text, an empty column
  // or inconsistent limits.
  SkipReason reason;
};

struct TableCase {
  const char* name;
  std::string bytes;  // or a file of tests/data/import when it starts with "file:"
  // Null lets the reader choose the columns itself; a string is an explicit list, parsed by
  // ParseColumnList.
  std::optional<std::string> columns;
  std::vector<Expected> characteristics;
  std::vector<Skipped> skipped = {};
  // One-based file rows recognised as summaries, blank rows included in the count. In kCmmReport,
  // Mean is row 9 and Max row 10 because the empty line between samples 2 and 3 is row 7.
  std::vector<int> summaryRows = {};
};

// Lets gtest show a failing case by its name instead of dumping its bytes.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

// rfind with position 0 matches "file:" only at the start; substr(5) drops that prefix before the
// fixture directory is added.
std::string BytesOf(const std::string& bytes) {
  return bytes.rfind("file:", 0) == 0 ? FileBytes(kData + bytes.substr(5)) : bytes;
}

// A list that does not parse fails the test, but still returns an empty list rather than null.
// That way the import is not silently run in automatic mode.
std::optional<io::ColumnList> ListOf(const std::optional<std::string>& columns) {
  if (!columns) return std::nullopt;
  auto parsed = io::ParseColumnList(*columns);
  EXPECT_TRUE(std::holds_alternative<io::ColumnList>(parsed)) << *columns;
  if (!std::holds_alternative<io::ColumnList>(parsed)) return io::ColumnList{};
  return std::get<io::ColumnList>(parsed);
}

class WideTables : public ::testing::TestWithParam<TableCase> {};

TEST_P(WideTables, GiveTheCharacteristicsTheFileHolds) {
  const TableCase& c = GetParam();
  // The import carries either a table or a problem naming its kind, row and column.
  const io::WideImport imported = io::ReadWideTable(BytesOf(c.bytes), ListOf(c.columns));
  ASSERT_TRUE(imported.table) << "refused: kind " << static_cast<int>(imported.problem.kind) << ", row "
                              << imported.problem.row << ", column " << imported.problem.column;
  const io::WideTable& table = *imported.table;
  // Asserted, not expected, so the loop below never indexes past either vector.
  ASSERT_EQ(table.characteristics.size(), c.characteristics.size());
  for (std::size_t k = 0; k < c.characteristics.size(); ++k) {
    const study::Characteristic& got = table.characteristics[k];
    const Expected& want = c.characteristics[k];
    SCOPED_TRACE("characteristic " + std::to_string(k + 1));
    EXPECT_EQ(got.column, want.column);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.values, want.values);
    EXPECT_EQ(got.limits.LSL, want.limits.LSL);
    EXPECT_EQ(got.limits.T, want.limits.T);
    EXPECT_EQ(got.limits.USL, want.limits.USL);
  }
  // Skipped columns are compared in order, so the reader's order of reporting them is part of the
  // check.
  ASSERT_EQ(table.skipped.size(), c.skipped.size());
  for (std::size_t k = 0; k < c.skipped.size(); ++k) {
    SCOPED_TRACE("skipped " + std::to_string(k + 1));
    EXPECT_EQ(table.skipped[k].column, c.skipped[k].column);
    EXPECT_EQ(table.skipped[k].name, c.skipped[k].name);
    EXPECT_EQ(table.skipped[k].reason, c.skipped[k].reason);
  }
  // Only the row numbers of the summary rows are compared, not their labels.
  std::vector<int> summaryRows;
  for (const io::SummaryRow& row : table.summaryRows) summaryRows.push_back(row.row);
  EXPECT_EQ(summaryRows, c.summaryRows);
}

// A CMM export: UTF-8 byte order mark, CR LF, semicolons and decimal commas. Limits rows sit
// between header and data, and Flatness has an empty LSL. A blank line falls between samples 2 and
// 3, and Mean and Max rows close the file. Column 1 mixes LSL/T/USL words with sample numbers, so
// it is skipped as labels.
const std::string kCmmReport =
    "\xEF\xBB\xBFNr.;001 \xC3\x98" "12 H7 [mm];002 Length [mm];003 Flatness\r\n"
    "LSL;11,990;39,9;\r\n"
    "T;12,000;40;0\r\n"
    "USL;12,018;40,1;0,05\r\n"
    "1;12,003;40,02;0,012\r\n"
    "2;12,007;39,98;0,020\r\n"
    "\r\n"
    "3;11,998;40,05;0,008\r\n"
    "Mean;12,0027;40,0167;0,0133\r\n"
    "Max;12,007;40,05;0,020\r\n";

// Comma-separated with decimal points. Column 1 holds 1, 2, 3 and is skipped as sample numbers
// unless a list names it.
const std::string kIndexedComma = "Nr.,Dia A,Dia B\n1,10.01,20.02\n2,10.03,19.98\n3,9.99,20\n";

// A tab-separated gauge log. Date and time columns use several formats, and Part and Result hold
// text, so only Bore (column 4) is a characteristic.
const std::string kGaugeLog =
    "Date\tTime\tPart\tBore\tResult\r\n"
    "17.12.2026\t07:30:12\tA-001\t25.012\tOK\r\n"
    "2026-12-17\t7:31 PM\tA-002\t25.018\tNOK\r\n"
    "12/17/2026 07:33\t07:33:05.5\tA-003\t25.009\tOK\r\n";

// Limits map as DMT to LSL and HMT to USL. In limits_below_and_inconsistent, x gets 1 and 2 with
// no T. y's DMT 9 lies above its HMT 8, so y is skipped. z's 1e37 and 1e36 count as absent. w's
// "-" leaves only its upper limit of 1. In summary_rule_needs_sample_numbers, text part numbers
// keep Mean as an ordinary value, so A reads 1, 2, 1.5.
const TableCase kTables[] = {
    // Limits rows between header and data, sample numbers beside them in the
    // label column, an empty row, mean and max rows under the data.
    {"cmm_limits_rows_and_summaries", kCmmReport, std::nullopt,
     {{2, "001 \xC3\x98" "12 H7 [mm]", {12.003, 12.007, 11.998}, {11.99, 12.0, 12.018}},
      {3, "002 Length [mm]", {40.02, 39.98, 40.05}, {39.9, 40.0, 40.1}},
      {4, "003 Flatness", {0.012, 0.02, 0.008}, {std::nullopt, 0.0, 0.05}}},
     {{1, "Nr.", SkipReason::Labels}},
     {9, 10}},
    {"sample_number_column", kIndexedComma, std::nullopt,
     {{2, "Dia A", {10.01, 10.03, 9.99}}, {3, "Dia B", {20.02, 19.98, 20}}},
     {{1, "Nr.", SkipReason::Index}}},
    {"gauge_log_dates_times_verdicts", kGaugeLog, std::nullopt,
     {{4, "Bore", {25.012, 25.018, 25.009}}},
     {{1, "Date", SkipReason::Date}, {2, "Time", SkipReason::Date}, {3, "Part", SkipReason::Text},
      {5, "Result", SkipReason::Text}}},
    // A sheet pasted from B3: blank lines above, an empty first field.
    {"table_from_b3", "\n\n;x;y\n;1.5;2.5\n;1.75;2.25\n", std::nullopt,
     {{2, "x", {1.5, 1.75}}, {3, "y", {2.5, 2.25}}}},
    {"grouped_digits_per_cell_marks",
     "Weight;Force\n1 234,5;1\xC2\xA0" "000\xC2\xA0" "000\n1 234.5;2\xE2\x80\xAF" "500,25\n-12 345;+3,5e2\n",
     std::nullopt, {{1, "Weight", {1234.5, 1234.5, -12345}}, {2, "Force", {1000000, 2500.25, 350}}}},
    {"windows_1250", "Pr\xF9m\xECr;D\xE9lka\r\n12,5;40\r\n12,75;41\r\n", std::nullopt,
     {{1, "Pr\xC5\xAFm\xC4\x9Br", {12.5, 12.75}}, {2, "D\xC3\xA9lka", {40, 41}}}},
    {"utf16_le", Utf16(u"Průměr\tDélka\r\n12,35\t40,1\r\n12,41\t39,95\r\n", false), std::nullopt,
     {{1, "Pr\xC5\xAFm\xC4\x9Br", {12.35, 12.41}}, {2, "D\xC3\xA9lka", {40.1, 39.95}}}},
    {"utf16_be", Utf16(u"Průměr;Délka\n12,35;40,1\n", true), std::nullopt,
     {{1, "Pr\xC5\xAFm\xC4\x9Br", {12.35}}, {2, "D\xC3\xA9lka", {40.1}}}},
    // Empty cells close up; an empty column under a header; trailing separators.
    {"gaps_and_empty_columns", "a;b;c;\n1;;5;\n;;6;;\n3;;;\n", std::nullopt,
     {{1, "a", {1, 3}}, {3, "c", {5, 6}}}, {{2, "b", SkipReason::Empty}}},
    // No header: every row is data, names are null.
    {"no_header", "1.5,2.5\n1.25,2.75\n", std::nullopt, {{1, std::nullopt, {1.5, 1.25}}, {2, std::nullopt, {2.5, 2.75}}}},
    // A single column written with decimal commas: the comma is no separator.
    {"one_column_decimal_comma", "12,35\n12,4\n1 012,375\n", std::nullopt,
     {{1, std::nullopt, {12.35, 12.4, 1012.375}}}},
    // Quoted names holding separators, quotes and a line end; a quoted number.
    {"quoted_cells", "\"Width; left\";\"The \"\"gap\"\"\";\"Line\nbreak\"\n\"1,5\";2,5;3,5\n", std::nullopt,
     {{1, "Width; left", {1.5}}, {2, "The \"gap\"", {2.5}}, {3, "Line\nbreak", {3.5}}}},
    // Limits below the data, DMT/HMT labels in any case, an absent and an
    // inconsistent limit; a column of magnitudes of 1e36 and more is absent.
    {"limits_below_and_inconsistent", ";x;y;z;w\n;1,5;2,5;3;4\n;1,6;2,6;3,5;5\ndmt;1;9;1e37;-\nHmt;2;8;1e36;1\n",
     std::nullopt,
     {{2, "x", {1.5, 1.6}, {1.0, std::nullopt, 2.0}}, {4, "z", {3, 3.5}},
      {5, "w", {4, 5}, {std::nullopt, std::nullopt, 1.0}}},
     {{1, std::nullopt, SkipReason::Labels}, {3, "y", SkipReason::Limits}}},
    // Limits of 0, 0, 0 are no limits.
    {"zero_limits_are_none", ";a\nLSL;0\nT;0\nUSL;0\n;1,5\n;2,5\n", std::nullopt, {{2, "a", {1.5, 2.5}}},
     {{1, std::nullopt, SkipReason::Labels}}},
    // Summary rows under sample numbers are no parts; with part numbers
    // written as text the first column is data of its own and the rule
    // does not apply; a word under a column of measurements is a text cell.
    {"summary_rows_under_sample_numbers", "Nr.;A;B\n1;1,5;2,5\n2;1,6;2,4\n3;1,7;2,6\nMean;1,6;2,5\nStd;0,1;0,1\n",
     std::nullopt, {{2, "A", {1.5, 1.6, 1.7}}, {3, "B", {2.5, 2.4, 2.6}}}, {{1, "Nr.", SkipReason::Index}}, {5, 6}},
    {"summary_rule_needs_sample_numbers", "Part;A\nP1;1\nP2;2\nMean;1.5\n", std::nullopt, {{2, "A", {1, 2, 1.5}}},
     {{1, "Part", SkipReason::Text}}},
    {"word_under_measurements", "A;B\n1.5;2\n1.6;3\nx;4\n", std::nullopt, {{2, "B", {2, 3, 4}}},
     {{1, "A", SkipReason::Text}}},
    // Explicit lists: exactly those columns in the list's order, sample
    // numbers taken when asked for, nothing listed as skipped.
    {"explicit_list_order", kIndexedComma, "3,2", {{3, "Dia B", {20.02, 19.98, 20}}, {2, "Dia A", {10.01, 10.03, 9.99}}}},
    {"explicit_list_takes_sample_numbers", kIndexedComma, "1-3",
     {{1, "Nr.", {1, 2, 3}}, {2, "Dia A", {10.01, 10.03, 9.99}}, {3, "Dia B", {20.02, 19.98, 20}}}},
    {"explicit_list_blanks", kGaugeLog, " 4 ", {{4, "Bore", {25.012, 25.018, 25.009}}}},
    // openpyxl: from B3, limits rows (lower-case usl), sample numbers, dates by
    // built-in and custom formats, OK/NOK, logicals, an error cell, a number
    // typed as text with a comma, '0.000 "mm"', a numeric header, a mean row.
    {"xlsx_cmm_from_b3", "file:wide_cmm_from_b3.xlsx", std::nullopt,
     {{3, "001 \xC3\x98" "12 H7 [mm]", {12.003, 12.007, 11.998}, {11.99, std::nullopt, 12.018}},
      {6, "Runout", {0.012, 0.02, 0.008}, {std::nullopt, std::nullopt, 0.05}},
      {9, "Depth", {5.01, 5.02, 5.03}},
      {10, "12.5", {1.5, 2.5, 4.5}}},
     {{2, "Nr.", SkipReason::Labels}, {4, "Date", SkipReason::Date}, {5, "Result", SkipReason::Text},
      {7, "Checked", SkipReason::Text}, {8, "Note", SkipReason::Text}},
     {9}},
    {"xlsx_explicit_list", "file:wide_cmm_from_b3.xlsx", "10,3", {{10, "12.5", {1.5, 2.5, 4.5}},
      {3, "001 \xC3\x98" "12 H7 [mm]", {12.003, 12.007, 11.998}, {11.99, std::nullopt, 12.018}}},
     {}, {9}},
    // The classic import's workbooks read the same way.
    {"xlsx_limits_skipped_cells", "file:limits_skipped_cells.xlsx", std::nullopt,
     {{2, "Pr\xC5\xAFm\xC4\x9Br", {12.35, 12.41}, {12.2, 12.4, 12.6}}, {3, "D\xC3\xA9lka", {40.1, 39.95, 40.02}, {39.5, 40, std::nullopt}}},
     {{1, std::nullopt, SkipReason::Labels}}},
};

// Each case runs as its own test, named by test::CaseName.
INSTANTIATE_TEST_SUITE_P(Files, WideTables, ::testing::ValuesIn(kTables), test::CaseName());

// ----- refusals -----

struct RefusalCase {
  const char* name;
  std::string bytes;
  std::optional<std::string> columns;
  WideProblem::Kind kind;
  // Zero where the problem has no row or no column, as for a NUL byte or an empty file.
  int row = 0, column = 0;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// Joins count copies of cell with separator, with none before the first. For example,
// Repeated("1.5", ';', 3) gives "1.5;1.5;1.5\n". With 16'385 cells, it makes a single row that
// wide.
std::string Repeated(const std::string& cell, char separator, int count) {
  std::string row;
  for (int i = 0; i < count; ++i) row += (i ? std::string(1, separator) : "") + cell;
  return row + "\n";
}

// One "0.5" per line; 1'048'577 lines make a single column of that many values, 4'194'308 bytes.
std::string LongColumn(long long count) {
  std::string text;
  // Each line is exactly four bytes, so reserving up front avoids regrowing the string while
  // millions of lines are appended.
  text.reserve(static_cast<std::size_t>(count) * 4);
  for (long long i = 0; i < count; ++i) text += "0.5\n";
  return text;
}

class WideRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(WideRefusals, NameTheCause) {
  const RefusalCase& c = GetParam();
  // Stays null when the case has no list, so the reader chooses the columns itself.
  std::optional<io::ColumnList> list;
  if (c.columns) {
    auto parsed = io::ParseColumnList(*c.columns);
    // When the list itself is refused, only its kind and column are checked, and the reader is
    // never run.
    if (const auto* problem = std::get_if<WideProblem>(&parsed)) {
      EXPECT_EQ(problem->kind, c.kind);
      EXPECT_EQ(problem->column, c.column);
      return;
    }
    list = std::get<io::ColumnList>(parsed);
  }
  const io::WideImport imported = io::ReadWideTable(BytesOf(c.bytes), list);
  // Asserted, so the problem fields below are read only from a refusal.
  ASSERT_FALSE(imported.table);
  EXPECT_EQ(imported.problem.kind, c.kind);
  EXPECT_EQ(imported.problem.row, c.row);
  EXPECT_EQ(imported.problem.column, c.column);
}

// std::string(…, 8) keeps the trailing NUL that a plain literal would end at: "a;b\n1;2" is seven
// bytes, and the NUL is the eighth. In two_rows_for_one_limit, LSL and DMT name the same lower
// limit, so row 3 is refused as its second row. The list cases pass whether the list parser or the
// reader refuses them.
const RefusalCase kRefusals[] = {
    {"nul_byte", std::string("a;b\n1;2\0", 8), std::nullopt, WideProblem::Kind::NulByte},
    {"unclosed_quote", "a;b\n1;\"2\n3;4\n", std::nullopt, WideProblem::Kind::UnclosedQuote, 2, 2},
    {"two_rows_for_one_limit", ";a\nLSL;1\nDMT;2\n;1,5\n", std::nullopt, WideProblem::Kind::LimitsRowTwice, 3, 1},
    {"empty_file", "", std::nullopt, WideProblem::Kind::NoCharacteristic},
    {"blank_lines_only", "\r\n \r\n\xC2\xA0\n", std::nullopt, WideProblem::Kind::NoCharacteristic},
    {"header_only", "a;b\n", std::nullopt, WideProblem::Kind::NoCharacteristic},
    {"units_row_under_header", "a;b\n[mm];[mm]\n1,5;2,5\n", std::nullopt, WideProblem::Kind::NoCharacteristic},
    {"title_row_above_header", "Measurement report\na;b\n1,5;2,5\n", std::nullopt, WideProblem::Kind::NoCharacteristic},
    {"too_many_characteristics", Repeated("1.5", ';', 16'385), std::nullopt, WideProblem::Kind::TooManyCharacteristics},
    {"too_many_values", LongColumn(1'048'577), std::nullopt, WideProblem::Kind::TooManyValues, 0, 1},
    {"list_column_absent", kIndexedComma, "2,4", WideProblem::Kind::ColumnAbsent, 0, 4},
    {"list_column_twice", kIndexedComma, "2,1-3", WideProblem::Kind::ColumnListedTwice, 0, 2},
    {"list_column_beyond_sheet", kIndexedComma, "16385", WideProblem::Kind::ColumnAbsent, 0, 16'385},
    {"list_labels", kCmmReport, "1,2", WideProblem::Kind::ColumnSkipped, 0, 1},
    {"list_text", kGaugeLog, "4,5", WideProblem::Kind::ColumnSkipped, 0, 5},
    {"list_malformed_word", kIndexedComma, "2,x", WideProblem::Kind::BadColumnList},
    {"list_malformed_range", kIndexedComma, "3-2", WideProblem::Kind::BadColumnList},
    {"list_malformed_zero", kIndexedComma, "0,2", WideProblem::Kind::BadColumnList},
    {"list_malformed_empty_item", kIndexedComma, "2,,3", WideProblem::Kind::BadColumnList},
    {"list_malformed_sign", kIndexedComma, "+2", WideProblem::Kind::BadColumnList},
    {"formula_without_value", "file:formulas_not_calculated.xlsx", std::nullopt, WideProblem::Kind::FormulaWithoutValue, 2, 2},
    {"truncated_workbook", "file:truncated.xlsx", std::nullopt, WideProblem::Kind::NotAWorkbook},
    {"workbook_path_outside", "file:path_outside.xlsx", std::nullopt, WideProblem::Kind::DamagedWorkbook},
    {"encrypted_parts", "file:encrypted_parts.xlsx", std::nullopt, WideProblem::Kind::EncryptedWorkbook},
};

INSTANTIATE_TEST_SUITE_P(Files, WideRefusals, ::testing::ValuesIn(kRefusals), test::CaseName());

// ----- the application's operation -----

namespace fs = std::filesystem;
using testing::RecordingUi;

// Holds a file in the system temporary directory, named with the "ketu-wide-" prefix, and removes
// it when the object goes out of scope.
struct TempFile {
  explicit TempFile(const std::string& name, const std::string& bytes)
      : path((fs::temp_directory_path() / ("ketu-wide-" + name)).string()) {
    // The temporary stream is flushed and closed at the end of this statement, before any test
    // reads the file.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  ~TempFile() { fs::remove(path); }
  std::string path;
};

// The messages checked below are English, and the goal set before the import shows that settings
// outlive it.
TEST(ImportStudy, ReplacesTheCharacteristicsKeepsTheSettingsAndTellsTheSummaryRows) {
  RecordingUi ui;
  App app(ui, 1);
  app.SwitchLanguage();
  app.study.settings.goal = 1.67;
  const TempFile file("cmm.csv", kCmmReport);
  // An empty column string lets the reader choose. The CMM report then gives three characteristics
  // and one skipped label column.
  ASSERT_TRUE(app.ImportStudy(file.path, ""));
  EXPECT_TRUE(ui.errors.empty());
  ASSERT_EQ(app.study.characteristics.size(), 3u);
  EXPECT_EQ(app.study.skipped.size(), 1u);
  EXPECT_EQ(app.study.settings.goal, 1.67);
  ASSERT_EQ(ui.infos.size(), 1u);
  // The information message names each summary row as number and label, here "9 Mean, 10 Max".
  EXPECT_NE(ui.infos.front().find("9 Mean, 10 Max"), std::string::npos) << ui.infos.front();

  // Importing the same file with the list "4" replaces the three characteristics with column 4
  // alone. An explicit list reports no skipped columns.
  ASSERT_TRUE(app.ImportStudy(file.path, "4"));
  ASSERT_EQ(app.study.characteristics.size(), 1u);
  EXPECT_EQ(app.study.characteristics.front().column, 4);
  EXPECT_TRUE(app.study.skipped.empty());
}

struct AppRefusal {
  const char* name;
  // Empty means the case needs a path that does not exist.
  std::string file;  // written to a temporary file; none: a path that does not exist
  std::string columns;
  // A fragment that the single error message must contain.
  std::string englishText;
};

void PrintTo(const AppRefusal& c, std::ostream* os) { *os << c.name; }

class ImportStudyRefusals : public ::testing::TestWithParam<AppRefusal> {};

TEST_P(ImportStudyRefusals, ChangeNothingAndSayWhy) {
  const AppRefusal& c = GetParam();
  RecordingUi ui;
  App app(ui, 1);
  app.SwitchLanguage();
  const TempFile before("before.csv", kIndexedComma);
  // A successful import first, so a refusal has a non-empty study it must leave untouched.
  ASSERT_TRUE(app.ImportStudy(before.path, ""));
  // A copy, so the comparisons below see the study as it was before the refused import.
  const study::Study kept = app.study;

  // Written even for the missing-file case. There, ".missing" is appended below, so the path
  // opened names no file.
  const TempFile file(std::string(c.name) + ".csv", c.file);
  EXPECT_FALSE(app.ImportStudy(c.file.empty() ? file.path + ".missing" : file.path, c.columns));
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_NE(ui.errors.front().find(c.englishText), std::string::npos) << ui.errors.front();
  // Every refusal must also say that the study is kept.
  EXPECT_NE(ui.errors.front().find("The study stays as it was."), std::string::npos) << ui.errors.front();
  // Sizes are asserted equal so the loop below stays in range.
  ASSERT_EQ(app.study.characteristics.size(), kept.characteristics.size());
  for (std::size_t k = 0; k < kept.characteristics.size(); ++k) {
    EXPECT_EQ(app.study.characteristics[k].values, kept.characteristics[k].values);
    EXPECT_EQ(app.study.characteristics[k].name, kept.characteristics[k].name);
  }
  EXPECT_EQ(app.study.skipped.size(), kept.skipped.size());
}

// Messages name a column by number and letter, as in "Column 1 (A)". "2;3" is refused because the
// semicolon is not a list separator. In limits_twice, USL and hmt are both the upper limit, and
// the message quotes the second label as written.
const AppRefusal kAppRefusals[] = {
    {"missing_file", "", "", "The file cannot be read: No such file or directory"},
    {"no_characteristic", "a;b\n", "", "The table holds no characteristic"},
    {"unclosed_quote", "a;\"b\n", "", "Row 1, column 2 (B): a quote that is never closed."},
    {"malformed_list", kIndexedComma, "2;3", "\"2;3\" is no column list"},
    {"absent_column", kIndexedComma, "7", "Column 7 is not in the table."},
    {"skipped_column", kGaugeLog, "1", "Column 1 (A) is no characteristic: dates or times."},
    {"limits_twice", ";a\nUSL;1\nhmt;2\n;1\n", "", "Row 3: a second row for the limit \"hmt\"."},
};

INSTANTIATE_TEST_SUITE_P(Files, ImportStudyRefusals, ::testing::ValuesIn(kAppRefusals), test::CaseName());

}  // namespace
}  // namespace ketu
