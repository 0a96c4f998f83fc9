// File > Import of realistic exports (tests/data/import, written by
// make_fixtures.py with real spreadsheet writers), checked the way a user
// would trust it: the imported data saved to the native file and read back
// hold exactly the values the fixture holds. Every refusal leaves the data
// as they were and names its cause.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/app.h"
#include "io/csv_export.h"
#include "io/import_file.h"
#include "support/recording_ui.h"
#include "test_support.h"

namespace ketu {
namespace {

namespace fs = std::filesystem;
using testing::RecordingUi;

const std::string kData = std::string(KETU_TEST_DATA) + "/import/";

struct Limits {
  double LSL, T, USL;
};

struct Fixture {
  const char* name;
  const char* file;
  std::vector<std::vector<double>> values;  // the numbers written in the fixture, column by column
  std::vector<std::string> names;           // empty: no header
  std::vector<Limits> limits = {};          // empty: no limits rows (all three stay 0)
  bool note = false;                        // the reading is told in an info box
};

void PrintTo(const Fixture& f, std::ostream* os) { *os << f.name; }

// Parameterized test names hold a '/', as in "ChangeNothingAndNameTheCause/gap", so it becomes
// "ChangeNothingAndNameTheCause_gap" and the folder stays one level under the temp directory.
std::string SafeName(std::string name) {
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

// Gives each test its own folder, named after the running test. It removes any leftover folder
// before creating a fresh one, so files from an aborted run cannot take part, and it removes the
// folder again when the test ends.
struct TempFolder {
  TempFolder() {
    path = fs::temp_directory_path() /
           ("ketu-import-" + SafeName(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempFolder() { fs::remove_all(path); }
  // Only joins the name to the folder path. Nothing is created until a test writes to the path.
  std::string File(const std::string& name) const { return (path / name).string(); }
  fs::path path;
};

// The data of a session, compared whole.
struct DataSnapshot {
  // Copies the matrix, the limits, the names, the column count, the active column, the working
  // column with its n, and the list lines. The defaulted == then compares every member, so a
  // change to any of them makes two snapshots differ.
  explicit DataSnapshot(const App& app)
      : values(app.data.values), count(app.data.count), LSL(app.data.LSL), T(app.data.T), USL(app.data.USL),
        names(app.data.names), columns(app.data.columnCount), active(app.data.activeColumn), X(app.col.X),
        n(app.col.n), list(app.view.listLines) {}
  bool operator==(const DataSnapshot&) const = default;
  decltype(DataMatrix::values) values;
  decltype(DataMatrix::count) count;
  decltype(DataMatrix::LSL) LSL, T, USL;
  decltype(DataMatrix::names) names;
  int columns, active;
  ColumnValues X;
  int n;
  std::vector<std::string> list;
};

class ImportFixtures : public ::testing::TestWithParam<Fixture> {};

// Imports a checked-in export and saves it in the native format. A second App then opens that
// file, so the values compared are the ones that went through SaveAs and Open, not only the ones
// in memory after Import.
TEST_P(ImportFixtures, SavedAndReadBackHoldExactlyTheFileValues) {
  const Fixture& f = GetParam();
  TempFolder folder;
  RecordingUi ui;
  App app(ui, 1);
  ui.openName = kData + f.file;
  ASSERT_TRUE(app.Import());
  // The streamed front() runs only when the check fails, that is when errors is not empty, so it
  // always has an element to read.
  ASSERT_TRUE(ui.errors.empty()) << ui.errors.front();
  EXPECT_EQ(ui.infos.size(), f.note ? 1u : 0u);
  // Matrix columns are counted from 1, so fixture column j is checked against names[j + 1]. A
  // fixture without a header expects an empty name for every column.
  for (std::size_t j = 0; j < f.values.size(); ++j)
    EXPECT_EQ(app.data.names[j + 1], f.names.empty() ? "" : f.names[j]) << "column " << j + 1;
  // Every fixture has at least one column, so front() is valid. For comma_header the first column
  // holds 4 values, so col.count must be 4.
  EXPECT_EQ(app.col.count, static_cast<int>(f.values.front().size()));  // column 1 is loaded
  EXPECT_TRUE(app.askNameOnSave);  // Save never writes the native format over the import file

  // SaveAs takes its target from saveName. The reread App takes its file from its own
  // ui2.openName, so the two sessions share nothing but the saved file.
  ui.saveName = folder.File("saved.ktd");
  app.SaveAs();
  ASSERT_TRUE(ui.errors.empty());
  RecordingUi ui2;
  App reread(ui2, 2);
  ui2.openName = folder.File("saved.ktd");
  reread.Open();
  ASSERT_TRUE(ui2.errors.empty());
  const DataMatrix& data = reread.data;
  // For ragged_columns this expects 3 columns holding 4, 2 and 1 values, so a short column must
  // not be padded up to the longest one.
  ASSERT_EQ(data.columnCount, static_cast<int>(f.values.size()));
  for (std::size_t j = 0; j < f.values.size(); ++j) {
    const int k = static_cast<int>(j) + 1;
    ASSERT_EQ(data.count[k], static_cast<int>(f.values[j].size())) << "column " << k;
    for (std::size_t i = 0; i < f.values[j].size(); ++i)
      EXPECT_EQ(data.values[k][i + 1], f.values[j][i]) << "column " << k << ", value " << i + 1;
    // A fixture without limits rows expects 0, 0, 0 for every column, so the import must not
    // invent limits.
    const Limits expected = f.limits.empty() ? Limits{0, 0, 0} : f.limits[j];
    EXPECT_EQ(data.LSL[k], expected.LSL) << "column " << k;
    EXPECT_EQ(data.T[k], expected.T) << "column " << k;
    EXPECT_EQ(data.USL[k], expected.USL) << "column " << k;
  }
}

// An empty LSL or USL cell in a limits row comes back as one of these. In limits_dmt_hmt, column 2
// has no USL, so it expects kNoUpper.
constexpr double kNoLower = -1e37, kNoUpper = 1e37;  // the program's missing limits

// Fields follow the declaration order of Fixture: name, file, values, names, limits, note. Only
// one_column_decimal_comma sets note, so it is the only case expecting one info box.
const Fixture kFixtures[] = {
    {"comma_header", "comma_header.csv", {{12.35, 12.41, 12.38, -0.5}, {40.1, 39.95, 40.02, 1000}}, {"Diameter", "Length"}},
    {"semicolon_decimal_comma_bom_crlf", "semicolon_decimal_comma.csv",
     {{12.35, 12.41, 12.38}, {40.1, 39.95, 40.02}, {7, 7.25, 6.5}}, {"Průměr", "Délka", "Hmotnost"}},
    {"tab_cr_only", "tab_cr_only.tsv", {{1.5, 3.25, -7}, {2.5, 4, 0.001}}, {}},
    {"quoted_fields", "quoted_fields.csv", {{1.5, 4.5}, {2.5, 5.5}, {3.5, 6.5}}, {"Width, left", "The \"gap\"", "Line\nbreak"}},
    {"ragged_columns", "ragged_columns.csv", {{1.1, 1.2, 1.3, 1.4}, {2.1, 2.2}, {3.1}}, {"a", "b", "c"}},
    {"limits_dmt_hmt", "limits_dmt_hmt.csv", {{12.35, 12.41}, {40.1, 39.95}}, {"Průměr", "Délka"},
     {{12.2, 12.4, 12.6}, {39.5, 40, kNoUpper}}},
    {"limits_after_values", "limits_after_values.csv", {{1.5, 1.6}, {2.5, 2.6}}, {"x", "y"},
     {{kNoLower, 1.55, 1.7}, {2, 2.55, 3}}},
    {"unicode_text_utf16", "unicode_text_utf16.txt", {{12.35, 12.41}, {40.1, 39.95}}, {"Průměr", "Délka"}},
    {"one_column_decimal_comma", "one_column_decimal_comma.txt", {{12.35, 12.4, 12.375}}, {}, {}, true},
    // openpyxl: a text header (inline strings), numbers down to 1e-7 and up
    // to nine digits before the point; the second sheet is not read.
    {"xlsx_second_sheet", "second_sheet.xlsx", {{12.35, 12.41, 0.1, 123456789.125}, {40.1, 39.95, 1e-7, -3}},
     {"Diameter", "Length"}},
    // LibreOffice calculated the formulas: their stored results are read
    // (ROUND(AVERAGE(1.5, 2.25, 3.125, 4), 3) = ROUND(2.71875, 3) = 2.719);
    // a formula's empty text ends its column.
    {"xlsx_formulas_calculated", "formulas_calculated.xlsx",
     {{1.5, 2.25, 3.125, 4}, {3, 4.5, 6.25, 8}, {1.5, 1.875, 2.292, 2.719}, {1.5, 2.25}},
     {"x", "twice x", "mean so far", "below 3"}},
    // Limits rows, an empty USL cell, cells skipping column B, a number typed as text, ragged columns.
    {"xlsx_limits_skipped_cells", "limits_skipped_cells.xlsx", {{12.35, 12.41}, {40.1, 39.95, 40.02}},
     {"Průměr", "Délka"}, {{12.2, 12.4, 12.6}, {39.5, 40, kNoUpper}}},
    // Hand-assembled: inline rich text, cells without references, a skipped row.
    {"xlsx_inline_strings", "inline_strings.xlsx", {{0.25}, {1.75, 2.5}}, {"Width", "Gap mm"}},
};

INSTANTIATE_TEST_SUITE_P(Files, ImportFixtures, ::testing::ValuesIn(kFixtures), test::CaseName());

// With an empty content the file is read from the data folder. For missing_file, that name is
// absent there, which produces the read error.
struct RefusedFile {
  const char* name;
  std::string file;         // in tests/data/import, or written from `content`
  std::string content;      // written to a temporary file when not empty
  std::string englishText;  // the message, or a part of it
};

void PrintTo(const RefusedFile& f, std::ostream* os) { *os << f.name; }

class ImportRefusals : public ::testing::TestWithParam<RefusedFile> {};

// Switches to English, then optionally writes the case's file. It snapshots the data and the
// window title, expects Import to fail with exactly one error, and expects both the snapshot and
// the title to be unchanged afterwards.
TEST_P(ImportRefusals, ChangeNothingAndNameTheCause) {
  const RefusedFile& f = GetParam();
  TempFolder folder;
  RecordingUi ui;
  App app(ui, 1);
  app.SwitchLanguage();  // English messages
  std::string path = kData + f.file;
  if (!f.content.empty()) {
    path = folder.File(f.file);
    // Binary mode writes the bytes unchanged, with no line-end translation, which the binary and
    // compound-document cases depend on.
    std::ofstream(path, std::ios::binary) << f.content;
  }
  const DataSnapshot before(app);
  // The title is not part of DataSnapshot, so it is captured separately.
  const std::string titleBefore = app.view.titleText;
  ui.openName = path;
  EXPECT_FALSE(app.Import());
  ASSERT_EQ(ui.errors.size(), 1u);
  // A substring search, because englishText may be only part of the message. The second check
  // requires the closing sentence that every refusal carries.
  EXPECT_NE(ui.errors.front().find(f.englishText), std::string::npos) << ui.errors.front();
  EXPECT_NE(ui.errors.front().find("The data stay as they were."), std::string::npos) << ui.errors.front();
  EXPECT_TRUE(DataSnapshot(app) == before);
  EXPECT_EQ(app.view.titleText, titleBefore);
}

// ManyRows builds a header "a,b" and then n rows "i,i". ManyRows(1001) therefore gives column 1 a
// total of 1001 values, one over the limit of 1000.
std::string ManyRows(int n) {
  std::string text = "a,b\n";
  for (int i = 0; i < n; ++i) text += std::to_string(i) + "," + std::to_string(i) + "\n";
  return text;
}

// The binary and compound_document contents are built with explicit lengths (4 bytes, and 8 bytes
// plus 504 zeros making 512) so that their NUL bytes are kept. In word_in_a_table_from_b3 the two
// blank lines count, so the "x" sits on row 5, and the column counts from A, which puts it in
// column 3 (C).
const RefusedFile kRefusedFiles[] = {
    {"not_a_number", "bad.csv", "a;b\n1;2\n3;x7\n", "Row 3, column 2 (B): \"x7\" is not a number."},
    {"gap", "gap.csv", "1;2\n;3\n4;5\n", "Row 2, column 1 (A): an empty cell with values below it"},
    {"six_columns", "wide.csv", "1,2,3,4,5,6\n", "The table has 6 columns of values; at most 5 fit."},
    {"too_many_values", "long.csv", ManyRows(1001), "Column 1 holds 1001 values; at most 1000 fit."},
    {"grouped", "grouped.csv", "1.234,5;2\n", "Row 1, column 1 (A): \"1.234,5\" groups thousands"},
    {"mixed_marks", "mixed.csv", "1,5;2\n2.5;3\n", "Row 2, column 1 (A): \"2.5\" has another decimal mark"},
    {"limits_missing", "limits.csv", ";a\nLSL;1\nUSL;2\n;1.5\n", "The limits row \"T\" is missing"},
    {"no_values", "header.csv", "a;b\n", "The table holds no values."},
    {"binary", "binary.csv", std::string("\x01\x00\x02\x00", 4), "neither text nor an .xlsx workbook"},
    {"missing_file", "does_not_exist.csv", "", "The file cannot be read: No such file or directory"},
    // A word among measurements is refused where it stands, wherever the table starts.
    {"word_in_a_table_from_b3", "b3.csv", "\n\n;a;b\n;1;2\n;3;x\n", "Row 5, column 3 (C): \"x\" is not a number."},
    {"words_beside_sample_numbers", "nok.csv", "Nr.;a;Result\n1;1,5;OK\n2;1,6;NOK\n", "Row 2, column 3 (C): \"OK\" is not a number."},
    {"formula_never_calculated", "formulas_not_calculated.xlsx", "", "Cell B2: the formula has no stored result."},
    {"encrypted_zip_parts", "encrypted_parts.xlsx", "", "protected by a password"},
    {"compound_document", "old.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") + std::string(504, '\0'),
     "protected by a password or in the old .xls format"},
    {"path_outside_the_archive", "path_outside.xlsx", "", "a relationship points outside the workbook"},
    {"unpacks_too_large", "unpacks_too_large.xlsx", "", "unpacks to more than 32 MB"},
    {"truncated_archive", "truncated.xlsx", "", "is no readable .xlsx workbook"},
};

INSTANTIATE_TEST_SUITE_P(Files, ImportRefusals, ::testing::ValuesIn(kRefusedFiles), test::CaseName());

// ----- what an export holds besides its measurements -----

struct ExportFile {
  const char* name;
  std::string content;
  std::vector<std::vector<double>> values;
  std::vector<std::string> names;
  std::vector<Limits> limits;  // empty: no limits rows
  std::string englishInfo;     // the box telling what was left out; empty: none
};

void PrintTo(const ExportFile& f, std::ostream* os) { *os << f.name; }

class ImportLeavesOut : public ::testing::TestWithParam<ExportFile> {};

// The imported data are checked in memory, without a save and reread. When englishInfo is set, the
// whole text of the single info box must match it.
TEST_P(ImportLeavesOut, DatesSampleNumbersAndSummaryRowsAndSaysSo) {
  const ExportFile& f = GetParam();
  TempFolder folder;
  RecordingUi ui;
  App app(ui, 1);
  app.SwitchLanguage();
  ui.openName = folder.File("export.csv");
  // Writes the case's content to the very path that Import will open, which is the one held in
  // openName.
  std::ofstream(*ui.openName, std::ios::binary) << f.content;
  ASSERT_TRUE(app.Import());
  ASSERT_TRUE(ui.errors.empty()) << ui.errors.front();
  ASSERT_EQ(app.data.columnCount, static_cast<int>(f.values.size()));
  for (std::size_t j = 0; j < f.values.size(); ++j) {
    const int k = static_cast<int>(j) + 1;
    EXPECT_EQ(app.data.names[k], f.names[j]);
    ASSERT_EQ(app.data.count[k], static_cast<int>(f.values[j].size())) << "column " << k;
    for (std::size_t i = 0; i < f.values[j].size(); ++i) EXPECT_EQ(app.data.values[k][i + 1], f.values[j][i]);
    const Limits expected = f.limits.empty() ? Limits{0, 0, 0} : f.limits[j];
    EXPECT_EQ(app.data.LSL[k], expected.LSL);
    EXPECT_EQ(app.data.T[k], expected.T);
    EXPECT_EQ(app.data.USL[k], expected.USL);
  }
  if (f.englishInfo.empty()) {
    EXPECT_TRUE(ui.infos.empty());
  } else {
    ASSERT_EQ(ui.infos.size(), 1u);
    EXPECT_EQ(ui.infos.front(), f.englishInfo);
  }
}

// When leading columns are left out, the remaining ones move left. In the gauge log, Diameter
// becomes column 1. In grouped_digits the literal is split after each escape, because a hex escape
// would otherwise take in the digits that follow ("\xA0500").
const ExportFile kExports[] = {
    {"gauge_log_with_sample_numbers_and_times", "Nr.;Time;Diameter;Length\n1;17.12.2026 7:30;12,35;40,1\n2;17.12.2026 7:31;12,41;39,95\n",
     {{12.35, 12.41}, {40.1, 39.95}}, {"Diameter", "Length"}, {},
     "The import left out the columns that hold no measurements: 1 (A) Nr. \xE2\x80\x93 sample numbers; 2 (B) Time \xE2\x80\x93 dates and times."},
    {"limits_rows_beside_sample_numbers", "Nr.;a;b\nLSL;1;2\nT;1,5;2,5\nUSL;2;3\n1;1,25;2,25\n2;1,5;2,5\n3;1,75;2,75\n",
     {{1.25, 1.5, 1.75}, {2.25, 2.5, 2.75}}, {"a", "b"}, {{1, 1.5, 2}, {2, 2.5, 3}}, ""},
    {"sheet_from_b3", "\n\n;a;b\n;1,5;2,5\n;1,75;2,25\n", {{1.5, 1.75}, {2.5, 2.25}}, {"a", "b"}, {}, ""},
    {"grouped_digits", "Weight;Force\n1 234,5;2\xC2\xA0" "500\n1 235,5;2\xE2\x80\xAF" "600\n", {{1234.5, 1235.5}, {2500, 2600}},
     {"Weight", "Force"}, {}, ""},
    {"summary_rows_under_sample_numbers", "Nr.;a\n1;1,5\n2;1,6\n3;1,7\nMean;1,6\nStd;0,1\n", {{1.5, 1.6, 1.7}}, {"a"}, {},
     "The import left out the columns that hold no measurements: 1 (A) Nr. \xE2\x80\x93 sample numbers. "
     "The import left out the summary rows under the data (they are no parts): 5 Mean, 6 Std."},
    // A single column of 1, 2, 3 is the data: sample numbers go only beside other values.
    {"lone_column_of_counts_is_data", "count\n1\n2\n3\n", {{1, 2, 3}}, {"count"}, {}, ""},
};

INSTANTIATE_TEST_SUITE_P(Files, ImportLeavesOut, ::testing::ValuesIn(kExports), test::CaseName());

// Without SwitchLanguage the messages stay Czech. Here the whole text is compared, including the
// closing sentence.
TEST(ImportMessages, CzechByDefault) {
  RecordingUi ui;
  App app(ui, 1);
  TempFolder folder;
  std::ofstream(folder.File("bad.csv"), std::ios::binary) << "a;b\n1;2\n3;x7\n";
  ui.openName = folder.File("bad.csv");
  EXPECT_FALSE(app.Import());
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(ui.errors.front(), "Řádek 3, sloupec 2 (B): „x7“ není číslo. Data zůstávají beze změny.");
}

// openName is left unset, which this test treats as a cancelled dialog. Import must then report
// failure without any error and without changing the data.
TEST(ImportCommand, CancelledDialogChangesNothing) {
  RecordingUi ui;
  App app(ui, 1);
  const DataSnapshot before(app);
  EXPECT_FALSE(app.Import());
  EXPECT_TRUE(DataSnapshot(app) == before);
  EXPECT_TRUE(ui.errors.empty());
}

TEST(ImportCommand, ReplacesEveryColumnAndNewAllClearsTheNames) {
  // The start data have three columns; an import of two leaves no trace of the third.
  RecordingUi ui;
  App app(ui, 1);
  ui.openName = kData + "comma_header.csv";
  ASSERT_TRUE(app.Import());
  EXPECT_EQ(app.data.columnCount, 2);
  EXPECT_EQ(app.data.count[3], 0);
  EXPECT_EQ(app.view.listLines.size(), 4u);
  EXPECT_EQ(app.view.label8, "2");
  // Two answers are queued for the prompts that NewAll raises.
  ui.answers = {Answer::Yes, Answer::No};
  app.NewAll();
  EXPECT_EQ(app.data.names[1], "");
  EXPECT_EQ(app.data.names[2], "");
}

// ----- export -----

TEST(ExportCsv, ReadsBackToTheSameData) {
  // Values whose shortest texts need every digit, a negative zero, a value
  // beyond the display, missing limits, names that need quotes, ragged columns.
  TempFolder folder;
  RecordingUi ui;
  App app(ui, 1);
  ui.openName = kData + "limits_after_values.csv";
  ASSERT_TRUE(app.Import());
  app.data.names[1] = "a, \"b\"";
  // 0.1 + 0.2 gives 0.30000000000000004, which needs 17 significant digits to read back.
  // StoreColumn(1) writes the working copy back into matrix column 1 before the copy on the line
  // below is taken.
  app.col.X[1] = 0.1 + 0.2;
  app.col.X[2] = -0.0;
  app.StoreColumn(1);
  // Cutting column 2 to one value makes the columns ragged. That value is then set to the largest
  // finite double.
  app.data.count[2] = 1;
  app.data.values[2][1] = 1.7976931348623157e308;
  app.data.T[2] = 1e-300;
  const DataMatrix exported = app.data;
  ui.saveName = folder.File("out.csv");
  app.ExportCsv();
  ASSERT_TRUE(ui.errors.empty());

  RecordingUi ui2;
  App reread(ui2, 2);
  ui2.openName = folder.File("out.csv");
  ASSERT_TRUE(reread.Import());
  ASSERT_TRUE(ui2.errors.empty()) << ui2.errors.front();
  EXPECT_EQ(reread.data.columnCount, 2);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(reread.data.names[k], exported.names[k]);
    ASSERT_EQ(reread.data.count[k], exported.count[k]);
    for (int i = 1; i <= exported.count[k]; ++i) {
      EXPECT_EQ(reread.data.values[k][i], exported.values[k][i]);
      // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign of the negative zero is checked
      // separately.
      EXPECT_EQ(std::signbit(reread.data.values[k][i]), std::signbit(exported.values[k][i]));
    }
    EXPECT_EQ(reread.data.LSL[k], exported.LSL[k]);
    EXPECT_EQ(reread.data.T[k], exported.T[k]);
    EXPECT_EQ(reread.data.USL[k], exported.USL[k]);
  }
}

TEST(ExportCsv, WritesTheLayoutSpreadsheetsShow) {
  DataMatrix data;
  data.columnCount = 2;
  data.names[1] = "Průměr";
  data.count[1] = 2;
  data.values[1][1] = 12.35;
  data.values[1][2] = 12.4;
  data.count[2] = 1;
  data.values[2][1] = -3;
  // Index 0 of the limit arrays is not used. Column 2's -1e37 and 1e37 are written as empty cells,
  // while its T of 0 is written as "0". Column 2 holds a single value, so it leaves an empty cell
  // in the last row. Every row ends in CRLF, and the text begins with a byte-order mark.
  data.LSL = {0, 12.2, -1e37};
  data.T = {0, 12.4, 0};
  data.USL = {0, 12.6, 1e37};
  EXPECT_EQ(io::CsvText(data),
            "\xEF\xBB\xBF,Průměr,\r\n"
            "LSL,12.2,\r\n"
            "T,12.4,0\r\n"
            "USL,12.6,\r\n"
            ",12.35,-3\r\n"
            ",12.4,\r\n");
}

}  // namespace
}  // namespace ketu
