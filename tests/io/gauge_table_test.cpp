// The long table of a gauge R&R: separators, quoting, line ends and blanks
// as the text gives them, columns by name or number, the value grammar, and
// every refusal with the row and column it names. Expected readings are the
// cells written in each case's text, the values read as the nearest doubles.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "io/gauge_table.h"
#include "test_support.h"

namespace ketu::io {
namespace {

using Kind = GaugeTableProblem::Kind;

GaugeTableResult Read(const std::string& text, GaugeColumns columns = {"Part", "Operator", "Value"}) {
  auto rows = SplitGaugeText(text);
  if (auto* problem = std::get_if<ImportProblem>(&rows)) return GaugeTableProblem{Kind::File, 0, 0, 0, {}, *problem};
  return ReadingsOf(std::get<std::vector<TextRow>>(rows), columns);
}

struct Accepted {
  const char* name;
  std::string text;
  GaugeColumns columns;
  std::vector<msa::GaugeReading> readings;
};

void PrintTo(const Accepted& c, std::ostream* os) { *os << c.name; }

class GaugeTableAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(GaugeTableAccepts, ReadsTheWrittenCells) {
  const Accepted& c = GetParam();
  const GaugeTableResult result = Read(c.text, c.columns);
  ASSERT_TRUE(std::holds_alternative<std::vector<msa::GaugeReading>>(result))
      << "refused: kind " << static_cast<int>(std::get<GaugeTableProblem>(result).kind);
  const auto& got = std::get<std::vector<msa::GaugeReading>>(result);
  ASSERT_EQ(got.size(), c.readings.size());
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].part, c.readings[k].part) << "reading " << k + 1;
    EXPECT_EQ(got[k].operatorLabel, c.readings[k].operatorLabel) << "reading " << k + 1;
    EXPECT_EQ(got[k].value, c.readings[k].value) << "reading " << k + 1;
  }
}

const GaugeColumns kNamed{"Part", "Operator", "Value"};

INSTANTIATE_TEST_SUITE_P(
    Cases, GaugeTableAccepts,
    ::testing::Values(
        Accepted{"comma", "Part,Operator,Value\n1,A,2.5\n1,B,-3\n", kNamed, {{"1", "A", 2.5}, {"1", "B", -3}}},
        // Semicolons make the comma a decimal mark; CR LF and CR end rows; a BOM goes.
        Accepted{"semicolon_decimal_comma", "\xEF\xBB\xBFPart;Operator;Value\r\n1;A;2,5\r2;A;+1,5E-3\r\n", kNamed,
                 {{"1", "A", 2.5}, {"2", "A", 1.5e-3}}},
        // A tab in the header wins over the semicolons and commas of the cells.
        Accepted{"tab", "Part\tOperator\tValue\n1;2\tA,B\t7\n", kNamed, {{"1;2", "A,B", 7}}},
        // The first row decides: its semicolon wins over the commas below.
        Accepted{"first_row_decides", "Part;Operator;Value\n1;A;2,5\n", kNamed, {{"1", "A", 2.5}}},
        // Quotes hold separators, "" and a line end; blanks around cells go.
        Accepted{"quoted", "\"Part\",Operator,Value\n \"x, \"\"y\"\"\" , \"A\nB\" , 1.\n", kNamed,
                 {{"x, \"y\"", "A\nB", 1}}},
        // Labels are compared as text: 1 and 01 are two parts.
        Accepted{"labels_as_text", "Part,Operator,Value\n1,A,1\n01,A,2\n", kNamed, {{"1", "A", 1}, {"01", "A", 2}}},
        // Numbers where no header cell has that name; names before numbers.
        Accepted{"by_number", "x,y,z,w\n7,1,B,p\n", {"3", "2", "1"}, {{"B", "1", 7}}},
        Accepted{"name_before_number", "2,1,3\nA,B,4\n", {"1", "2", "3"}, {{"B", "A", 4}}},
        // Rows of empty cells are skipped, also before the header.
        Accepted{"empty_rows", "\n,,\nPart,Operator,Value\n , ,\n1,A,.5\n\n", kNamed, {{"1", "A", 0.5}}}),
    test::CaseName());

struct Refused {
  const char* name;
  std::string text;
  GaugeColumns columns;
  Kind kind;
  int row, column;
  std::string cellText;
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class GaugeTableRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(GaugeTableRefuses, NamesTheCell) {
  const Refused& c = GetParam();
  const GaugeTableResult result = Read(c.text, c.columns);
  ASSERT_TRUE(std::holds_alternative<GaugeTableProblem>(result));
  const GaugeTableProblem& p = std::get<GaugeTableProblem>(result);
  EXPECT_EQ(p.kind, c.kind);
  EXPECT_EQ(p.row, c.row);
  EXPECT_EQ(p.column, c.column);
  EXPECT_EQ(p.text, c.cellText);
}

const std::string kHeader = "Part,Operator,Value\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, GaugeTableRefuses,
    ::testing::Values(
        Refused{"empty", " \n\n", kNamed, Kind::Empty, 0, 0, ""},
        Refused{"no_such_name", kHeader, {"Part", "Op", "Value"}, Kind::NoSuchColumn, 0, 0, "Op"},
        Refused{"column_beyond_rows", kHeader + "1,A,2\n", {"1", "2", "4"}, Kind::NoSuchColumn, 0, 0, "4"},
        Refused{"column_zero", kHeader, {"0", "2", "3"}, Kind::NoSuchColumn, 0, 0, "0"},
        Refused{"same_column", kHeader, {"Part", "1", "Value"}, Kind::SameColumn, 0, 0, ""},
        // Row numbers are the file's lines, counting the skipped empty one.
        Refused{"empty_part", kHeader + "1,A,2\n\n ,A,3\n", kNamed, Kind::LabelEmpty, 4, 1, ""},
        Refused{"short_row", kHeader + "1,A\n", kNamed, Kind::ValueNotNumber, 2, 3, ""},
        Refused{"thousands", kHeader + "1,A,\"1,234.5\"\n", kNamed, Kind::ValueNotNumber, 2, 3, "1,234.5"},
        Refused{"two_marks", "Part;Operator;Value\n1;A;1,2,3\n", kNamed, Kind::ValueNotNumber, 2, 3, "1,2,3"},
        Refused{"nan", kHeader + "1,A,nan\n", kNamed, Kind::ValueNotNumber, 2, 3, "nan"},
        Refused{"inf", kHeader + "1,A,inf\n", kNamed, Kind::ValueNotNumber, 2, 3, "inf"},
        Refused{"beyond_double", kHeader + "1,A,1e400\n", kNamed, Kind::ValueNotNumber, 2, 3, "1e400"},
        Refused{"bare_exponent", kHeader + "1,A,1e\n", kNamed, Kind::ValueNotNumber, 2, 3, "1e"},
        Refused{"sign_only", kHeader + "1,A,-\n", kNamed, Kind::ValueNotNumber, 2, 3, "-"},
        Refused{"unit", kHeader + "1,A,2 mm\n", kNamed, Kind::ValueNotNumber, 2, 3, "2 mm"},
        // A quoted line end moves the rows below it down a line.
        Refused{"after_quoted_line_end", kHeader + "\"a\r\nb\",A,1\n1,A,x\n", kNamed, Kind::ValueNotNumber, 4, 3,
                "x"}),
    test::CaseName());

TEST(GaugeTable, NotTextAndTooManyReadingsRefusedBeforeReading) {
  const GaugeTableResult binary = Read(std::string("Part,Operator,Value\n1,A,\0\n", 25));
  ASSERT_TRUE(std::holds_alternative<GaugeTableProblem>(binary));
  EXPECT_EQ(std::get<GaugeTableProblem>(binary).kind, Kind::File);
  EXPECT_EQ(std::get<GaugeTableProblem>(binary).file.kind, Problem::NotText);

  std::string many = kHeader;
  for (std::size_t k = 0; k <= MAX_GAUGE_READINGS; ++k) many += "1,A,1\n";
  const GaugeTableResult large = Read(many);
  ASSERT_TRUE(std::holds_alternative<GaugeTableProblem>(large));
  EXPECT_EQ(std::get<GaugeTableProblem>(large).kind, Kind::TooManyReadings);
  EXPECT_EQ(std::get<GaugeTableProblem>(large).count, static_cast<long long>(MAX_GAUGE_READINGS) + 1);
}

}  // namespace
}  // namespace ketu::io
