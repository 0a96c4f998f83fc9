/*
 * Tests reading and writing of data files: `FileExtension`, the text that `NativeFileText` builds,
 * `ReadDataText` in native form (second argument false) and table form (true), `ReadDataFile` on
 * disk, and `WriteFileSafely`. Each read returns a `ReadReport` whose outcome, message, data count
 * and too-many-rows flag the tests check, together with the `DataMatrix` it fills. `DataMatrix`
 * arrays are indexed from 1, with index 0 unused. `ScratchFolder` gives each file test its own
 * temporary folder, and `UnequalColumns` with `ExpectSameData` drive the exact round trips.
 */
#include "files/data_file.h"

#include "core/registry.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ketu {
namespace {

namespace fs = std::filesystem;

// The reader's messages, compared byte for byte with `ReadReport::message`, so these must match
// the reader's text exactly.
const std::string kReadError = "Chyba při čtení souboru";
const std::string kBadK = "Špatná hodnota \"k\"";
const std::string kBadN = "Špatná hodnota \"N\"";
const std::string kBadMatrix = "Špatná matice";
const std::string kBadColumnCount = "Špatný počet hodnot ve sloupci";

// Fixture files live under the `KETU_TEST_DATA` folder, in its `files` subfolder.
std::string Fixture(const std::string& name) { return std::string(KETU_TEST_DATA) + "/files/" + name; }

// Binary mode keeps every byte, so CR LF endings and exact sizes can be compared.
std::string FileContent(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary mode writes `content` unchanged, so a test controls the exact line endings the reader
// sees.
void PutFile(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

// A fresh folder per test, removed afterwards.
class ScratchFolder {
 public:
  // `mkdtemp` fills in the XXXXXX in place, which is why it gets the writable buffer of `pattern`.
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "ketu-files-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  // Owner rights are added back first so `remove_all` can enter and empty a folder that a test
  // left read-only. The error code keeps the destructor from throwing.
  ~ScratchFolder() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  // Names only, in directory order; the tests compare against one name, so the order does not
  // matter.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
    return names;
  }

 private:
  fs::path path_;
};

// The result is the last dot plus at most three characters after it, upper-cased: "export.TXT5"
// gives ".TXT". A dot in a folder name does not count. The two bytes of "č" come back unchanged.
TEST(DataFileExtension, FirstFourCharactersUpperCased) {
  EXPECT_EQ(FileExtension("data.ktd"), ".KTD");
  EXPECT_EQ(FileExtension("/home/u/export.TXT5"), ".TXT");
  EXPECT_EQ(FileExtension("table.txt"), ".TXT");
  EXPECT_EQ(FileExtension("a.b.Txt"), ".TXT");
  EXPECT_EQ(FileExtension("/folder.d/noextension"), "");
  EXPECT_EQ(FileExtension("noextension"), "");
  EXPECT_EQ(FileExtension("x.č"), ".č");
}

// Three columns with counts 4, 2 and 0, so rows are padded in the file. The limits include
// ±`INFINITE_LIMIT`, 1/3 and 1e-300, which no fixed number of decimals writes exactly.
DataMatrix UnequalColumns() {
  DataMatrix data;
  data.columnCount = 3;
  data.count = {0, 4, 2, 0};
  // Values that three decimals would change, and an integer part too long for the field.
  const double first[] = {1.5, 0.1234567, 1e-7, -2.0};
  for (int i = 0; i < 4; ++i) data.values[1][i + 1] = first[i];
  data.values[2][1] = 123456789.5;
  data.values[2][2] = -2.25;
  data.LSL = {0, -INFINITE_LIMIT, 0.001, 0.0};
  data.T = {0, 1.0 / 3.0, 5.0, 0.0};
  data.USL = {0, INFINITE_LIMIT, 1e-300, 0.0};
  return data;
}

// Doubles are compared exactly, and only the first `count[j]` values of each column. The ASSERT on
// the count ends the test before a mismatched count could index values that were never written.
void ExpectSameData(const DataMatrix& read, const DataMatrix& written) {
  EXPECT_EQ(read.columnCount, written.columnCount);
  for (int j = 1; j <= written.columnCount; ++j) {
    ASSERT_EQ(read.count[j], written.count[j]) << "column " << j;
    for (int i = 1; i <= written.count[j]; ++i) EXPECT_EQ(read.values[j][i], written.values[j][i]) << j << "," << i;
    EXPECT_EQ(read.LSL[j], written.LSL[j]) << j;
    EXPECT_EQ(read.T[j], written.T[j]) << j;
    EXPECT_EQ(read.USL[j], written.USL[j]) << j;
  }
}

// First line: k and the row count (the second argument, 2) in 5-wide fields. Next line: the column
// counts in 11-wide fields. Then one line per row, where the shorter column is padded with 0.000.
// After a blank line come the LSL, T and USL lines. By default there are three decimals and every
// line ends in CR LF.
TEST(DataFileNative, LayoutOfWrittenFile) {
  DataMatrix data;
  data.columnCount = 2;
  data.count = {0, 2, 1};
  data.values[1][1] = 1.5;
  data.values[1][2] = 2.0;
  data.values[2][1] = -3.25;
  data.LSL = {0, 0.0, 1.0};
  data.T = {0, 5.0, 6.0};
  data.USL = {0, 10.0, 11.0};
  EXPECT_EQ(NativeFileText(data, 2, FormatSettings{}),
            "    2    2\r\n"
            "          2          1\r\n"
            "      1.500     -3.250\r\n"
            "      2.000      0.000\r\n"
            "\r\n"
            "      0.000      1.000\r\n"
            "      5.000      6.000\r\n"
            "     10.000     11.000\r\n");
}

// With one decimal, 0.1234567 would print as 0.1, so it is written in full. 123456789.5 takes more
// than the 11-character field and simply widens it. 2.25 would round to 2.3, so it is written as
// "2.25".
TEST(DataFileNative, ValuesTheDecimalsWouldChangeAreWrittenExactly) {
  DataMatrix data;
  data.columnCount = 1;
  data.count = {0, 3};
  data.values[1][1] = 0.1234567;
  data.values[1][2] = 123456789.5;
  data.values[1][3] = 2.25;
  FormatSettings settings;
  settings.elementDecimals = 1;
  const std::string text = NativeFileText(data, 3, settings);
  EXPECT_NE(text.find("  0.1234567\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" 123456789.5\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" 2.25\r\n"), std::string::npos) << text;
}

// Every decimals setting, the exponent form included, must read back to identical doubles. The
// data count equals the row count handed to `NativeFileText`.
TEST(DataFileNative, RoundTripKeepsEveryDouble) {
  for (int decimals : {0, 3, 6, EXPONENT_FORM}) {
    SCOPED_TRACE(decimals);
    const DataMatrix written = UnequalColumns();
    FormatSettings settings;
    settings.elementDecimals = decimals;
    DataMatrix read;
    const ReadReport report = ReadDataText(NativeFileText(written, 2, settings), false, read);
    EXPECT_EQ(report.outcome, ReadOutcome::Ok) << report.message;
    EXPECT_EQ(report.dataCount, 2);
    ExpectSameData(read, written);
  }
}

// The fixture's extension ".KTD" selects the native reader.
TEST(DataFileNative, UnequalColumnsKeepTheirOwnCounts) {
  DataMatrix data;
  const ReadReport report = ReadDataFile(Fixture("unequal_columns.ktd"), ".KTD", data);
  ASSERT_EQ(report.outcome, ReadOutcome::Ok) << report.message;
  EXPECT_EQ(report.dataCount, 2);
  EXPECT_EQ(data.columnCount, 2);
  EXPECT_EQ(data.count[1], 2);
  EXPECT_EQ(data.count[2], 3);
  // Three rows are read (the longest column); the written zero is no datum.
  EXPECT_EQ(data.values[1][2], 2.0);
  EXPECT_EQ(data.values[2][3], 5.5);
  EXPECT_EQ(data.LSL[2], 1.0);
  EXPECT_EQ(data.T[1], 5.0);
  EXPECT_EQ(data.USL[1], 10.0);
  EXPECT_EQ(data.USL[2], INFINITE_LIMIT);
}

// k = 1 and N = 3: three rows (1, 2, 0) are read even though the column count says 2, and then the
// limits 7, 8, 9. Reading only two rows would have taken 0 as LSL and 8 as USL.
TEST(DataFileNative, DataCountBeyondColumnCountsSetsTheRows) {
  // Three rows because the data count says so, although the column holds two.
  DataMatrix data;
  const ReadReport report = ReadDataText("1 3\r\n 2\r\n 1\r\n 2\r\n 0\r\n 7\r\n 8\r\n 9\r\n", false, data);
  ASSERT_EQ(report.outcome, ReadOutcome::Ok);
  EXPECT_EQ(data.count[1], 2);
  EXPECT_EQ(data.LSL[1], 7.0);
  EXPECT_EQ(data.USL[1], 9.0);
}

// After k and N the rest of the first line is skipped, and nothing after USL is read.
TEST(DataFileNative, RestOfFirstLineAndTrailingTextIgnored) {
  DataMatrix data;
  const ReadReport report = ReadDataText("1 1 comment\n 1\n 4.5\n\n 1\n 2\n 3\nanything", false, data);
  ASSERT_EQ(report.outcome, ReadOutcome::Ok);
  EXPECT_EQ(data.values[1][1], 4.5);
  EXPECT_EQ(data.USL[1], 3.0);
}

// k = 0 is accepted, and the column count becomes 1, replacing the 4 set beforehand.
TEST(DataFileNative, NoColumnsKeepsOneColumn) {
  DataMatrix data;
  data.columnCount = 4;
  const ReadReport report = ReadDataText("    0    0\r\n\r\n\r\n\r\n\r\n\r\n", false, data);
  EXPECT_EQ(report.outcome, ReadOutcome::Ok);
  EXPECT_EQ(data.columnCount, 1);
}

// One malformed text, with the outcome and exact message it must produce.
struct FailureCase {
  const char* name;
  const char* text;
  ReadOutcome outcome;
  std::string message;
};

// ReadError covers a token that is no finite decimal number (nan, inf, hex, comma, overflow) and
// text that ends early. Structural covers numbers outside their range: k of 6 or below 0, N above
// 1000 or below 0 (even one too large for any integer), and a column count outside 0..1000.
const FailureCase kNativeFailures[] = {
    {"Empty", "", ReadOutcome::ReadError, kReadError},
    {"KNotANumber", "abc 1", ReadOutcome::ReadError, kReadError},
    // Counts are integers: a point makes the token no count at all.
    {"KWithPoint", "3.5 1", ReadOutcome::ReadError, kReadError},
    {"KAboveFive", "6 1\r\n", ReadOutcome::Structural, kBadK},
    {"KNegative", "-1 1\r\n", ReadOutcome::Structural, kBadK},
    {"NAbove1000", "1 1001\r\n", ReadOutcome::Structural, kBadN},
    {"NNegative", "1 -1\r\n", ReadOutcome::Structural, kBadN},
    {"NHuge", "1 99999999999999999999999999\r\n", ReadOutcome::Structural, kBadN},
    {"ColumnCountAbove1000", "2 1\r\n 1 1001\r\n", ReadOutcome::Structural, kBadColumnCount},
    {"ColumnCountNegative", "1 1\r\n -5\r\n", ReadOutcome::Structural, kBadColumnCount},
    {"NanValue", "1 1\r\n 1\r\n nan\r\n", ReadOutcome::ReadError, kReadError},
    {"InfValue", "1 1\r\n 1\r\n inf\r\n", ReadOutcome::ReadError, kReadError},
    {"InfinityLimit", "1 1\r\n 1\r\n 1\r\n\r\n -infinity\r\n", ReadOutcome::ReadError, kReadError},
    {"HexValue", "1 1\r\n 1\r\n 0x1p3\r\n", ReadOutcome::ReadError, kReadError},
    {"OverflowValue", "1 1\r\n 1\r\n 1e309\r\n", ReadOutcome::ReadError, kReadError},
    {"CommaValue", "1 1\r\n 1\r\n 1,5\r\n", ReadOutcome::ReadError, kReadError},
    {"TruncatedInRows", "1 2\r\n 2\r\n 1.0\r\n", ReadOutcome::ReadError, kReadError},
    {"TruncatedInLimits", "1 1\r\n 1\r\n 1.0\r\n\r\n 0\r\n 1\r\n", ReadOutcome::ReadError, kReadError},
};

class NativeFailures : public ::testing::TestWithParam<FailureCase> {};

// Whatever the fault, every column count stays within 0..`MAX_VALUES`, so later loops over a
// partly read matrix stay inside the arrays.
TEST_P(NativeFailures, ReportsTheFault) {
  const FailureCase& c = GetParam();
  DataMatrix data;
  const ReadReport report = ReadDataText(c.text, false, data);
  EXPECT_EQ(report.outcome, c.outcome);
  EXPECT_EQ(report.message, c.message);
  for (int j = 1; j <= MAX_COLUMNS; ++j) {
    EXPECT_GE(data.count[j], 0);
    EXPECT_LE(data.count[j], MAX_VALUES);
  }
}

INSTANTIATE_TEST_SUITE_P(DataFile, NativeFailures, ::testing::ValuesIn(kNativeFailures),
                         test::CaseName());

// Header and counts were set, and the values before the bad "x" in row 2, column 2 stay in place
// after the failure.
TEST(DataFileNative, ValuesReadBeforeAFaultStay) {
  DataMatrix data;
  const ReadReport report = ReadDataText("2 2\r\n 2 2\r\n 1.5 2.5\r\n 3.5 x\r\n", false, data);
  EXPECT_EQ(report.outcome, ReadOutcome::ReadError);
  EXPECT_EQ(data.columnCount, 2);
  EXPECT_EQ(data.count[1], 2);
  EXPECT_EQ(data.values[2][1], 2.5);
  EXPECT_EQ(data.values[1][2], 3.5);
}

// "export.txt5" gives ".TXT", which selects the table reader. The number of values on the first
// line sets the column count, here 3, and T[1] reads as 0.
TEST(DataFileTable, CommasTabsAndEmptyLines) {
  DataMatrix data;
  const ReadReport report = ReadDataFile(Fixture("spreadsheet_export.txt5"), FileExtension("export.txt5"), data);
  ASSERT_EQ(report.outcome, ReadOutcome::Ok) << report.message;
  EXPECT_FALSE(report.tooManyRows);
  EXPECT_EQ(report.dataCount, 3);
  EXPECT_EQ(data.columnCount, 3);
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(data.count[j], 3);
  EXPECT_EQ(data.values[1][1], 1.5);
  EXPECT_EQ(data.values[2][1], 2.25);
  EXPECT_EQ(data.values[2][2], 5.5);
  EXPECT_EQ(data.values[3][2], 0.6);
  EXPECT_EQ(data.values[3][3], 9.0);
  EXPECT_EQ(data.T[1], 0.0);
}

// The first line sets two columns. The lone "3" starts row 2 and the "4" after the empty line
// completes it, so column 2 holds 2 and 4.
TEST(DataFileTable, RowMayContinueOnNextLine) {
  DataMatrix data;
  const ReadReport report = ReadDataText("1 2\r\n3\r\n\r\n4\r\n", true, data);
  ASSERT_EQ(report.outcome, ReadOutcome::Ok);
  EXPECT_EQ(data.count[2], 2);
  EXPECT_EQ(data.values[2][2], 4.0);
}

// Only CR or CR LF end a line, so "1\n2\n3\n" is one first line of three values: three columns of
// one row. Six values the same way give k = 6, which is refused.
TEST(DataFileTable, LineFeedAloneDoesNotEndALine) {
  DataMatrix data;
  ReadReport report = ReadDataText("1\n2\n3\n", true, data);
  ASSERT_EQ(report.outcome, ReadOutcome::Ok);
  EXPECT_EQ(data.columnCount, 3);
  EXPECT_EQ(data.count[1], 1);
  EXPECT_EQ(data.values[3][1], 3.0);

  DataMatrix six;
  report = ReadDataText("1\n2\n3\n4\n5\n6\n", true, six);
  EXPECT_EQ(report.outcome, ReadOutcome::Structural);
  EXPECT_EQ(report.message, kBadK);
}

// Two lines of two values: two columns, two rows each.
TEST(DataFileTable, CarriageReturnAloneEndsALine) {
  DataMatrix data;
  const ReadReport report = ReadDataText("1 2\r3 4\r", true, data);
  ASSERT_EQ(report.outcome, ReadOutcome::Ok);
  EXPECT_EQ(data.columnCount, 2);
  EXPECT_EQ(data.count[1], 2);
}

// Every row must hold as many values as the first line. A short or long row, or values after an
// empty first line, is a bad matrix. A word, nan, inf or hex is a read error.
const FailureCase kTableFailures[] = {
    {"SixValuesOnFirstLine", "1 2 3 4 5 6\r\n", ReadOutcome::Structural, kBadK},
    {"LastRowLacksAValue", "1 2\r\n3 4\r\n5\r\n", ReadOutcome::Structural, kBadMatrix},
    {"ExtraValueAtRowEnd", "1 2\r\n3 4 5\r\n", ReadOutcome::Structural, kBadMatrix},
    {"ValuesAfterEmptyFirstLine", "\r\n1 2\r\n", ReadOutcome::Structural, kBadMatrix},
    {"WordInFirstLine", "1 x\r\n", ReadOutcome::ReadError, kReadError},
    {"WordInRow", "1 2\r\n3 four\r\n", ReadOutcome::ReadError, kReadError},
    {"NanInRow", "1 2\r\n3 nan\r\n", ReadOutcome::ReadError, kReadError},
    {"InfInRow", "1 2\r\n-inf 3\r\n", ReadOutcome::ReadError, kReadError},
    {"HexInRow", "1 2\r\n0x10 3\r\n", ReadOutcome::ReadError, kReadError},
};

class TableFailures : public ::testing::TestWithParam<FailureCase> {};

// A failed read never sets the too-many-rows flag.
TEST_P(TableFailures, ReportsTheFault) {
  const FailureCase& c = GetParam();
  DataMatrix data;
  const ReadReport report = ReadDataText(c.text, true, data);
  EXPECT_EQ(report.outcome, c.outcome);
  EXPECT_EQ(report.message, c.message);
  EXPECT_FALSE(report.tooManyRows);
}

INSTANTIATE_TEST_SUITE_P(DataFile, TableFailures, ::testing::ValuesIn(kTableFailures),
                         test::CaseName());

// Values are stored while parsing, so the fifth value is already in column 5 when the sixth makes
// k invalid.
TEST(DataFileTable, SixValuesKeepTheFirstFive) {
  DataMatrix data;
  ReadDataText("1 2 3 4 5 6\r\n", true, data);
  EXPECT_EQ(data.values[5][1], 5.0);
  EXPECT_EQ(data.count[1], 0);  // counts are set only when the table is complete
}

// Rows 1001 to 1005 are dropped: the read still succeeds but sets `tooManyRows`, and both columns
// keep exactly 1000 values.
TEST(DataFileTable, KeepsAThousandRows) {
  std::string text;
  for (int r = 1; r <= 1005; ++r) text += std::to_string(r) + "\t" + std::to_string(-r) + "\r\n";
  DataMatrix data;
  const ReadReport report = ReadDataText(text, true, data);
  ASSERT_EQ(report.outcome, ReadOutcome::Ok);
  EXPECT_TRUE(report.tooManyRows);
  EXPECT_EQ(report.dataCount, 1000);
  EXPECT_EQ(data.count[1], 1000);
  EXPECT_EQ(data.count[2], 1000);
  EXPECT_EQ(data.values[1][1000], 1000.0);
  EXPECT_EQ(data.values[2][1000], -1000.0);
}

// A missing file, and a folder passed as the file (with an empty extension), both give the plain
// read error.
TEST(DataFileRead, MissingFileOrFolderIsAReadError) {
  ScratchFolder folder;
  DataMatrix data;
  ReadReport report = ReadDataFile((folder.path() / "absent.ktd").string(), ".KTD", data);
  EXPECT_EQ(report.outcome, ReadOutcome::ReadError);
  EXPECT_EQ(report.message, kReadError);
  report = ReadDataFile(folder.path().string(), "", data);
  EXPECT_EQ(report.outcome, ReadOutcome::ReadError);
  EXPECT_EQ(report.message, kReadError);
}

// The native reader stops after the N rows and the three limit lines, so the two million "x" after
// them do not affect the result.
TEST(DataFileRead, StopsAtTheEndOfTheNativeData) {
  // Megabytes after the data are never looked at; an endless token is no number.
  ScratchFolder folder;
  const fs::path path = folder.path() / "big.ktd";
  PutFile(path, "1 1\r\n 1\r\n 2.5\r\n\r\n 0\r\n 1\r\n 3\r\n" + std::string(2'000'000, 'x'));
  DataMatrix data;
  EXPECT_EQ(ReadDataFile(path.string(), ".KTD", data).outcome, ReadOutcome::Ok);
  EXPECT_EQ(data.values[1][1], 2.5);

  // Here the value token is two million digits long, and the read fails rather than producing a
  // number.
  PutFile(path, "1 1\r\n 1\r\n " + std::string(2'000'000, '1'));
  EXPECT_EQ(ReadDataFile(path.string(), ".KTD", data).outcome, ReadOutcome::ReadError);
}

// `WriteFileSafely` returns no value on success and error text otherwise. The shorter new content
// leaves no tail of the old, the 0640 mode survives, and only the target remains in the folder.
TEST(DataFileWrite, ReplacesTheFileAndLeavesNoTemporary) {
  ScratchFolder folder;
  const fs::path target = folder.path() / "data.ktd";
  PutFile(target, "old content that is longer than the new one");
  ::chmod(target.c_str(), 0640);
  EXPECT_EQ(WriteFileSafely(target.string(), "new\r\n"), std::nullopt);
  EXPECT_EQ(FileContent(target), "new\r\n");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640));
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"data.ktd"});
}

// The link stays a link, and the file it points to receives the content.
TEST(DataFileWrite, WritesThroughASymbolicLink) {
  ScratchFolder folder;
  const fs::path real = folder.path() / "real.ktd";
  const fs::path link = folder.path() / "link.ktd";
  PutFile(real, "old");
  fs::create_symlink(real, link);
  EXPECT_EQ(WriteFileSafely(link.string(), "new"), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(FileContent(real), "new");
}

// The error text is `strerror(EISDIR)`, and neither the folder nor its parent gains an entry.
TEST(DataFileWrite, TargetThatIsAFolderIsRefused) {
  ScratchFolder folder;
  const fs::path target = folder.path() / "sub";
  fs::create_directory(target);
  const auto error = WriteFileSafely(target.string(), "data");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, std::strerror(EISDIR));
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"sub"});
}

// A missing parent folder gives `strerror(ENOENT)`.
TEST(DataFileWrite, MissingFolderIsReported) {
  ScratchFolder folder;
  const auto error = WriteFileSafely((folder.path() / "no" / "data.ktd").string(), "data");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, std::strerror(ENOENT));
}

// Owner read and execute without write bars creating anything in the folder. Rights are restored
// before the assertions so a failing ASSERT cannot leave them removed. The old content must
// survive.
TEST(DataFileWrite, ReadOnlyFolderIsReported) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  ScratchFolder folder;
  const fs::path target = folder.path() / "data.ktd";
  PutFile(target, "old");
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  const auto error = WriteFileSafely(target.string(), "new");
  fs::permissions(folder.path(), fs::perms::owner_all);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, std::strerror(EACCES));
  EXPECT_EQ(FileContent(target), "old");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"data.ktd"});
}

// Ignoring SIGXFSZ makes a write past the 4096-byte limit fail with EFBIG instead of ending the
// process. Both the limit and the handler are restored before any assertion can return early.
// 100,000 bytes exceed the limit.
TEST(DataFileWrite, FailedWriteKeepsTheOldFile) {
  // A file size limit makes the write fail part way, as a full disk would.
  ScratchFolder folder;
  const fs::path target = folder.path() / "data.ktd";
  PutFile(target, "old content");
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto error = WriteFileSafely(target.string(), std::string(100'000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, std::strerror(EFBIG));
  EXPECT_EQ(FileContent(target), "old content");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"data.ktd"});
}

// Four rows, the longest column of `UnequalColumns`, go through a real file, and the extension
// taken from the path selects the native reader.
TEST(DataFileWrite, WrittenFileReadsBack) {
  ScratchFolder folder;
  const fs::path target = folder.path() / "round.ktd";
  const DataMatrix written = UnequalColumns();
  ASSERT_EQ(WriteFileSafely(target.string(), NativeFileText(written, 4, FormatSettings{})), std::nullopt);
  DataMatrix read;
  const ReadReport report = ReadDataFile(target.string(), FileExtension(target.string()), read);
  ASSERT_EQ(report.outcome, ReadOutcome::Ok) << report.message;
  EXPECT_EQ(report.dataCount, 4);
  ExpectSameData(read, written);
}

}  // namespace
}  // namespace ketu
