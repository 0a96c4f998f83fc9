// Files that spreadsheets, editors and broken disks produce, opened as the
// user opens them: each gives exactly the reader's message for it, the
// session stays sound, and no non-finite number ever enters the data.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <functional>

#include "checks.h"
#include "files/data_file.h"
#include "test_support.h"
#include "trust/trust_support.h"

namespace ketu::trust {
namespace {

const std::string READ_ERROR = "Chyba při čtení souboru";
const std::string BAD_K = "Špatná hodnota \"k\"";
const std::string BAD_N = "Špatná hodnota \"N\"";
const std::string BAD_MATRIX = "Špatná matice";
const std::string BAD_COLUMN_COUNT = "Špatný počet hodnot ve sloupci";
const std::string TOO_MANY = "Příliš mnoho dat";

std::string Repeat(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// A native file of one column: the data count, the column's count, its
// values one per line and the three limits.
std::string Native1(const std::vector<std::string>& values, const std::string& lineEnd = "\r\n") {
  const std::string n = std::to_string(values.size());
  std::string text = "    1    " + n + lineEnd + " " + n + lineEnd;
  for (const std::string& v : values) text += " " + v + lineEnd;
  return text + lineEnd + " 1" + lineEnd + " 2" + lineEnd + " 3" + lineEnd;
}

// Two columns of three values, 1 2 / 3 4 / 5 6, limits 0.5 3.5 6.5 in both.
std::string Native2x3(const std::string& lineEnd) {
  return "    2    3" + lineEnd + "          3          3" + lineEnd + " 1 2" + lineEnd + " 3 4" + lineEnd + " 5 6" +
         lineEnd + lineEnd + " 0.5 0.5" + lineEnd + " 3.5 3.5" + lineEnd + " 6.5 6.5" + lineEnd;
}

// The text with every '~' turned into a NUL byte.
std::string Nul(std::string text) {
  std::replace(text.begin(), text.end(), '~', '\0');
  return text;
}

struct HostileFile {
  HostileFile(std::string name, bool textTable, std::function<std::string()> content, std::string message,
              int columns = -1, int count = -1, std::vector<double> first = {}, bool tooManyRows = false)
      : name(std::move(name)), textTable(textTable), content(std::move(content)), message(std::move(message)),
        columns(columns), count(count), first(std::move(first)), tooManyRows(tooManyRows) {}
  std::string name;
  bool textTable;
  std::function<std::string()> content;
  std::string message;        // empty: read without a message
  int columns;                // -1: not checked
  int count;                  // count of column 1; -1: not checked
  std::vector<double> first;  // the first values of column 1, when checked
  bool tooManyRows;
};

std::vector<HostileFile> Cases() {
  std::vector<HostileFile> cases = {
      // Empty and blank files: a native file has no k; a text table has no rows.
      {"native_empty", false, [] { return ""; }, READ_ERROR},
      {"native_all_blank", false, [] { return "  \r\n\t \r\n \x01\x1f "; }, READ_ERROR},
      {"table_empty", true, [] { return ""; }, "", 1, 0},
      {"table_all_blank", true, [] { return "  \r\n\t \r\n \x01 \n "; }, "", 1, 0},
      // k out of range or not a whole number.
      {"k_6", false, [] { return "6 1\r\n 1 1 1 1 1 1\r\n"; }, BAD_K},
      {"k_minus_1", false, [] { return "-1 1\r\n 1\r\n"; }, BAD_K},
      {"k_255", false, [] { return "255 1\r\n 1\r\n"; }, BAD_K},
      {"k_3_5", false, [] { return "3.5 1\r\n 1 1 1\r\n"; }, READ_ERROR},
      {"k_huge", false, [] { return "99999999999999999999999 1\r\n"; }, BAD_K},
      {"table_six_values", true, [] { return "1 2 3 4 5 6\r"; }, BAD_K},
      // Counts beyond 1000 or negative, as the data count and as a column count.
      {"n_1001", false, [] { return "1 1001\r\n 1\r\n 1\r\n\r\n 0\r\n 0\r\n 0\r\n"; }, BAD_N},
      {"n_65535", false, [] { return "1 65535\r\n"; }, BAD_N},
      {"n_65536", false, [] { return "1 65536\r\n"; }, BAD_N},
      {"n_minus_1", false, [] { return "1 -1\r\n"; }, BAD_N},
      {"count_1001", false, [] { return "1 1\r\n 1001\r\n 1\r\n"; }, BAD_COLUMN_COUNT},
      {"count_65535", false, [] { return "2 1\r\n 1 65535\r\n"; }, BAD_COLUMN_COUNT},
      {"count_65536", false, [] { return "1 1\r\n 65536\r\n"; }, BAD_COLUMN_COUNT},
      {"count_minus_1", false, [] { return "1 1\r\n -1\r\n"; }, BAD_COLUMN_COUNT},
      // Truncated files: the values read so far stay.
      {"native_cut_mid_row", false, [] { return Native2x3("\r\n").substr(0, 44); }, READ_ERROR, 2, 3, {1, 3, 0}},
      {"native_cut_mid_limits", false, [] { return Native2x3("\r\n").substr(0, 62); }, READ_ERROR, 2, 3, {1, 3, 5}},
      {"native_cut_in_counts", false, [] { return "    2    3\r\n          3"; }, READ_ERROR, 2, 3},
      {"table_cut_mid_row", true, [] { return "1 2 3\r4 5 6\r7 8"; }, BAD_MATRIX},
      {"table_extra_value", true, [] { return "1 2\r3 4 5\r"; }, BAD_MATRIX},
      // Line ends of every system read alike in a native file.
      {"native_crlf", false, [] { return Native2x3("\r\n"); }, "", 2, 3, {1, 3, 5}},
      {"native_cr_only", false, [] { return Native2x3("\r"); }, "", 2, 3, {1, 3, 5}},
      {"native_lf_only", false, [] { return Native2x3("\n"); }, "", 2, 3, {1, 3, 5}},
      // A text table's lines end at carriage returns only.
      {"table_crlf", true, [] { return "1 2\r\n3 4\r\n5 6\r\n"; }, "", 2, 3, {1, 3, 5}},
      {"table_cr_only", true, [] { return "1 2\r3 4\r5 6\r"; }, "", 2, 3, {1, 3, 5}},
      {"table_lf_only_six", true, [] { return "1 2\n3 4\n5 6\n"; }, BAD_K},
      {"table_lf_only_four", true, [] { return "1 2\n3 4\n"; }, "", 4, 1, {1}},
      // Byte order marks and UTF-16: not numbers.
      {"native_utf8_bom", false, [] { return "\xEF\xBB\xBF" + Native2x3("\r\n"); }, READ_ERROR},
      {"table_utf8_bom", true, [] { return "\xEF\xBB\xBF" "1 2\r3 4\r"; }, READ_ERROR},
      {"table_utf16le_bom", true, [] { return "\xFF\xFE" + Nul("1~\t~2~\r~\n~3~\t~4~\r~\n~"); }, READ_ERROR},
      // NUL and other control bytes are white space.
      {"native_nul_separators", false, [] { return Nul("1~2~\r\n 2~~ 7~\r\n 8~ 0~ 5~ 9~"); }, "", 1, 2, {7, 8}},
      {"table_nul_separators", true, [] { return Nul("1~2\r3~~4\r"); }, "", 2, 2, {1, 3}},
      // Decimal commas in a text table, not in a native file.
      {"table_decimal_comma", true, [] { return "1,5 2\r3 4,25\r"; }, "", 2, 2, {1.5, 3}},
      {"native_decimal_comma", false, [] { return Native1({"1,5"}); }, READ_ERROR},
      // Many rows: a text table keeps 1000; a native file reads what its counts say.
      {"table_100000_rows", true, [] { return Repeat("1.5 -2\r\n", 100000); }, "", 2, 1000, {1.5, 1.5}, true},
      {"native_100000_rows", false,
       [] { return "1 1000\r\n 1000\r\n" + Repeat(" 2.5\r\n", 100000); }, "", 1, 1000, {2.5, 2.5}},
      // A megabyte on one line.
      {"table_1mb_line_of_values", true, [] { return Repeat("1 ", 512 * 1024) + "\r"; }, BAD_K},
      {"table_1mb_token", true, [] { return Repeat("1", 1024 * 1024) + "\r"; }, READ_ERROR},
      {"native_1mb_token", false, [] { return "1 1\r\n 1\r\n" + Repeat("7", 1024 * 1024) + "\r\n"; }, READ_ERROR, 1, 1},
      {"native_1mb_first_line", false, [] { return "1 1" + Repeat(" x", 512 * 1024) + "\r\n 1\r\n 4\r\n 1\r\n 2\r\n 3\r\n"; },
       "", 1, 1, {4}},
  };
  // Number texts other programs write: none is a finite decimal number,
  // except underflows, which read as zero, and subnormal numbers.
  const struct {
    const char* name;
    const char* token;
    bool reads;
    double value;
  } tokens[] = {
      {"nan", "nan", false, 0},          {"inf", "inf", false, 0},           {"minus_infinity", "-Infinity", false, 0},
      {"hex_float", "0x1p3", false, 0},  {"overflow", "1e309", false, 0},    {"underflow", "1e-400", true, 0},
      {"subnormal", "1e-320", true, 1e-320}, {"pascal_exponent", "5D-0", false, 0}, {"trailing_letters", "1.5abc", false, 0},
      {"semicolons", "1;2;3", false, 0}, {"NAN_upper", "NAN", false, 0},     {"plus_sign", "+2.5", true, 2.5},
  };
  for (const auto& t : tokens) {
    const std::string token = t.token;
    cases.push_back({std::string("native_token_") + t.name, false, [token] { return Native1({"1", token}); },
                     t.reads ? "" : READ_ERROR, 1, 2});
    if (t.reads) cases.back().first = {1, t.value};
    cases.push_back({std::string("table_token_") + t.name, true, [token] { return "1\r" + token + "\r"; }, t.reads ? "" : READ_ERROR});
    if (t.reads) cases.back().first = {1, t.value};
  }
  return cases;
}

class TrustHostileFiles : public ::testing::TestWithParam<HostileFile> {};

TEST_P(TrustHostileFiles, ReadsWithTheRulesMessage) {
  const HostileFile& c = GetParam();
  const std::string content = c.content();
  auto data = std::make_unique<DataMatrix>();
  const ReadReport report = ReadDataText(content, c.textTable, *data);
  EXPECT_EQ(report.message, c.message);
  EXPECT_EQ(report.tooManyRows, c.tooManyRows);
  KETU_EXPECT_SOUND(fuzz::DataMatrixFault(*data, report), "read matrix");
  if (c.columns >= 0) {
    EXPECT_EQ(data->columnCount, c.columns);
  }
  if (c.count >= 0) {
    EXPECT_EQ(data->count[1], c.count);
  }
  for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(data->values[1][i + 1], c.first[i]) << "X[1][" << i + 1 << "]";
  // The same bytes against the rules written a second time.
  KETU_EXPECT_SOUND(c.textTable ? fuzz::CheckTextTableReader(content) : fuzz::CheckNativeReader(content), "rules");
}

TEST_P(TrustHostileFiles, OpensWithOneBoxAndASoundSession) {
  const HostileFile& c = GetParam();
  ScratchFolder folder;
  const std::string path = folder.File(c.name + (c.textTable ? ".txt" : ".ktd"));
  WriteBytes(path, c.content());
  Session session;
  session.Open(path);
  std::vector<std::string> expected;
  if (!c.message.empty()) expected.push_back(c.message);
  if (c.tooManyRows) expected.push_back(TOO_MANY);
  EXPECT_EQ(session.ui.errors, expected);
  KETU_EXPECT_SOUND(fuzz::AppFault(*session.app), "after opening");
  if (c.count >= 0 && c.message.empty()) {
    EXPECT_EQ(session.app->col.count, c.count);
  }
  // Every computation runs on whatever was read.
  for (std::string_view item : fuzz::MenuItems()) {
    session.app->MenuCommand(std::string(item));
    KETU_EXPECT_SOUND(fuzz::AppFault(*session.app), std::string(item));
    KETU_EXPECT_SOUND(fuzz::ComputationFault(*session.app), std::string(item));
    KETU_EXPECT_SOUND(fuzz::DrawnTextFault(*session.app), std::string(item));
  }
}

void PrintTo(const HostileFile& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Files, TrustHostileFiles, ::testing::ValuesIn(Cases()),
                         test::CaseName());

long MaxResidentKilobytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// 100 MB written in pieces, so that only the reader could hold it whole.
void WriteLargeFile(const std::string& path, std::string_view head, std::string_view piece, std::size_t bytes) {
  std::ofstream out(path, std::ios::binary);
  out << head;
  const std::string block = Repeat(piece, (1 << 20) / piece.size());
  for (std::size_t written = head.size(); written < bytes; written += block.size()) out << block;
  ASSERT_TRUE(out.good());
}

// A reader that held the file, or a line of it, would raise the process's
// peak memory by about the file's size; the reader streams through a small
// buffer, so the peak must stay far below that.
constexpr long ALLOWED_GROWTH_KB = 24 * 1024;
constexpr std::size_t HUNDRED_MB = 100u << 20;

TEST(TrustHostileFiles, HundredMegabyteTextTableStreams) {
  ScratchFolder folder;
  const std::string path = folder.File("large.txt");
  WriteLargeFile(path, "", "12.5 -3.25 7\r\n", HUNDRED_MB);
  const long before = MaxResidentKilobytes();
  auto data = std::make_unique<DataMatrix>();
  const ReadReport report = ReadDataFile(path, ".TXT", *data);
  EXPECT_LT(MaxResidentKilobytes() - before, ALLOWED_GROWTH_KB);
  EXPECT_EQ(report.outcome, ReadOutcome::Ok);
  EXPECT_TRUE(report.tooManyRows);
  EXPECT_EQ(data->columnCount, 3);
  EXPECT_EQ(data->count[3], 1000);
  EXPECT_EQ(data->values[2][1000], -3.25);
  KETU_EXPECT_SOUND(fuzz::DataMatrixFault(*data, report), "large table");
}

TEST(TrustHostileFiles, HundredMegabyteLineAndTrailerStream) {
  ScratchFolder folder;
  struct Large {
    const char* name;
    const char* head;
    const char* piece;
    std::string message;
  } const large[] = {
      // One token of 100 MB: refused after the longest number text.
      {"token.ktd", "1 1\r\n 1\r\n", "9", READ_ERROR},
      // One line of 100 MB of values: refused at the sixth value.
      {"line.txt", "", "1 ", BAD_K},
      // A sound file followed by 100 MB that the format ignores.
      {"trailer.ktd", "1 1\r\n 1\r\n 4\r\n\r\n 1\r\n 2\r\n 3\r\n", "junk ", ""},
  };
  for (const Large& l : large) {
    const std::string path = folder.File(l.name);
    WriteLargeFile(path, l.head, l.piece, HUNDRED_MB);
    const long before = MaxResidentKilobytes();
    auto data = std::make_unique<DataMatrix>();
    const ReadReport report = ReadDataFile(path, FileExtension(path), *data);
    EXPECT_LT(MaxResidentKilobytes() - before, ALLOWED_GROWTH_KB) << l.name;
    EXPECT_EQ(report.message, l.message) << l.name;
    KETU_EXPECT_SOUND(fuzz::DataMatrixFault(*data, report), l.name);
    std::filesystem::remove(path);
  }
}

}  // namespace
}  // namespace ketu::trust
