// The delimited-text reader: what each detection decides, and every refusal
// with the row and column it names. The expected values are the decimal
// numbers written in each case's text, read as the nearest doubles.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "io/text_table.h"
#include "test_support.h"

namespace ketu::io {
namespace {

using Columns = std::vector<std::vector<double>>;

struct Accepted {
  const char* name;
  std::string text;
  Columns values;
  std::vector<std::string> names;  // empty: no header
  std::optional<ReadingNote::Kind> note;
};

void PrintTo(const Accepted& c, std::ostream* os) { *os << c.name; }

class TextTableAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(TextTableAccepts, ReadsExactlyTheWrittenValues) {
  const Accepted& c = GetParam();
  const ImportResult result = ReadTextTable(c.text);
  ASSERT_TRUE(result.table) << "refused: problem " << static_cast<int>(result.problem.kind) << " at row "
                            << result.problem.row << ", column " << result.problem.column;
  const ImportedTable& table = *result.table;
  ASSERT_EQ(table.columns.size(), c.values.size());
  for (std::size_t j = 0; j < c.values.size(); ++j) {
    EXPECT_EQ(table.columns[j].values, c.values[j]) << "column " << j + 1;
    EXPECT_EQ(table.columns[j].name, c.names.empty() ? "" : c.names[j]) << "column " << j + 1;
  }
  EXPECT_TRUE(table.limits.empty());
  EXPECT_EQ(table.note.has_value(), c.note.has_value());
  if (table.note && c.note) {
    EXPECT_EQ(table.note->kind, *c.note);
  }
}

const Accepted kAccepted[] = {
    {"comma_points_header", "a,b\n1.5,2\n-3.25,4e-3\n", {{1.5, -3.25}, {2, 0.004}}, {"a", "b"}, {}},
    {"semicolon_decimal_commas", "a;b\r\n1,5;2\r\n-3,25;4e-3\r\n", {{1.5, -3.25}, {2, 0.004}}, {"a", "b"}, {}},
    {"semicolon_points", "1.5;2\n3.25;4\n", {{1.5, 3.25}, {2, 4}}, {}, {}},
    {"tab_decimal_commas_clipboard", "1,5\t2,25\n3\t4,75\n", {{1.5, 3}, {2.25, 4.75}}, {}, {}},
    {"utf8_byte_order_mark", "\xEF\xBB\xBFx;y\n1;2\n", {{1}, {2}}, {"x", "y"}, {}},
    {"utf16_le_with_mark", std::string("\xFF\xFE" "a\0\t\0b\0\r\0\n\0" "1\0\t\0" "2\0", 18), {{1}, {2}}, {"a", "b"}, {}},
    {"utf16_be_with_mark", std::string("\xFE\xFF\0" "1\0\n\0" "2", 8), {{1, 2}}, {}, {}},
    {"cr_only_line_ends", "1;2\r3;4\r", {{1, 3}, {2, 4}}, {}, {}},
    {"no_final_line_end", "1;2\n3;4", {{1, 3}, {2, 4}}, {}, {}},
    {"blank_lines_skipped", "\n1;2\n\n3;4\n\n\n", {{1, 3}, {2, 4}}, {}, {}},
    {"blanks_around_cells", " 1 ; 2\n 3;4 \n", {{1, 3}, {2, 4}}, {}, {}},
    {"quoted_names_and_numbers", "\"a,b\",\"say \"\"hi\"\"\"\n\"1.5\",2\n", {{1.5}, {2}}, {"a,b", "say \"hi\""}, {}},
    {"separators_inside_quotes_do_not_count", "\"a;b\",\"c\td\"\n1,2\n", {{1}, {2}}, {"a;b", "c\td"}, {}},
    {"header_names_say_nothing_of_the_mark", "1,5 mm;\"2,5\";x\n1.5;2.5;3\n", {{1.5}, {2.5}, {3}},
     {"1,5 mm", "2,5", "x"}, {}},
    {"tabs_around_quoted_fields_go_in_tab_files", "\"\ta\t\"\t\" \"b\n1\t2\n", {{1}, {2}}, {"a", "b"}, {}},
    {"line_end_inside_quotes", "\"two\nlines\",b\n1,2\n", {{1}, {2}}, {"two\nlines", "b"}, {}},
    {"ragged_columns", "a;b\n1;2\n3;\n5\n", {{1, 3, 5}, {2}}, {"a", "b"}, {}},
    {"trailing_separators_make_no_columns", "1;2;;\n3;4;;\n", {{1, 3}, {2, 4}}, {}, {}},
    {"empty_middle_column_kept", "a;;c\n1;;3\n", {{1}, {}, {3}}, {"a", "", "c"}, {}},
    {"header_with_one_number_name", "2024;total\n1;2\n", {{1}, {2}}, {"2024", "total"}, {}},
    // Digits grouped by a space, a no-break space or a narrow no-break space.
    {"blank_grouped_digits", "1;2\n1 234,5;2\xC2\xA0" "500\n-12\xE2\x80\xAF" "345;3\n", {{1, 1234.5, -12345}, {2, 2500, 3}}, {}, {}},
    // A block that starts further right: its first column is the first holding anything.
    {"table_from_the_third_column", "\n;;a;b\n;;1,5;2\n", {{1.5}, {2}}, {"a", "b"}, {}},
    {"plus_sign_and_exponent", "+1.5E+2\n-2e-1\n", {{150, -0.2}}, {}, {}},
    {"underflow_reads_as_zero", "1e-400\n", {{0.0}}, {}, {}},
    {"five_columns", "1,2,3,4,5\n", {{1}, {2}, {3}, {4}, {5}}, {}, {}},
    {"one_column_integers", "7\n8\n", {{7, 8}}, {}, {}},
    // The documented rule for a single column of one-comma numbers.
    {"one_comma_lines_are_decimal_commas", "1,5\n2,25\n3\n", {{1.5, 2.25, 3}}, {}, ReadingNote::Kind::CommaIsDecimalMark},
    {"one_comma_lines_under_a_header", "Průměr\n12,35\n12,4\n", {{12.35, 12.4}}, {"Průměr"},
     ReadingNote::Kind::CommaIsDecimalMark},
    // A line that is no one-comma number makes the comma the separator.
    {"header_with_comma_makes_a_separator", "a,b\n1,5\n", {{1}, {5}}, {"a", "b"}, {}},
    {"two_commas_make_a_separator", "1,5,7\n2,6,8\n", {{1, 2}, {5, 6}, {7, 8}}, {}, {}},
    // Every marked number looks like a thousands group: read as decimals, and said so.
    {"comma_groups_look_alike", "1,500\n2,250\n", {{1.5, 2.25}}, {}, ReadingNote::Kind::MarkIsNotGrouping},
    {"point_groups_look_alike_in_tabs", "12.345\t1.000\n", {{12.345}, {1}}, {}, ReadingNote::Kind::MarkIsNotGrouping},
    // The usual pairs of a spreadsheet export need no note.
    {"semicolon_comma_pair_needs_no_note", "12,345;1,000\n", {{12.345}, {1}}, {}, {}},
    {"comma_point_pair_needs_no_note", "12.345,1.000\n", {{12.345}, {1}}, {}, {}},
    // One number that cannot be a group settles the mark.
    {"one_plain_decimal_settles_it", "1,500\n2,25\n", {{1.5, 2.25}}, {}, ReadingNote::Kind::CommaIsDecimalMark},
    {"leading_zero_is_no_group", "0.500\t1.250\n", {{0.5}, {1.25}}, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextTableAccepts, ::testing::ValuesIn(kAccepted), test::CaseName());

struct Refused {
  const char* name;
  std::string text;
  Problem problem;
  int row = 0, column = 0;
  std::string cellText = {};
  long long count = 0;
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class TextTableRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(TextTableRefuses, NamesTheCause) {
  const Refused& c = GetParam();
  const ImportResult result = ReadTextTable(c.text);
  ASSERT_FALSE(result.table);
  EXPECT_EQ(result.problem.kind, c.problem);
  EXPECT_EQ(result.problem.row, c.row);
  EXPECT_EQ(result.problem.column, c.column);
  EXPECT_EQ(result.problem.text, c.cellText);
  EXPECT_EQ(result.problem.count, c.count);
}

const std::string kSixColumns = "1;2;3;4;5;6\n";

std::string Rows(int n, const std::string& row) {
  std::string text;
  for (int i = 0; i < n; ++i) text += row;
  return text;
}

const Refused kRefused[] = {
    {"word_among_values", "a;b\n1;2\n3;x\n", Problem::NotANumber, 3, 2, "x"},
    {"nan_is_no_number", "1\nnan\n", Problem::NotANumber, 2, 1, "nan"},
    {"inf_is_no_number", "1;2\n3;inf\n", Problem::NotANumber, 2, 2, "inf"},
    {"hex_float_is_no_number", "1\n0x1p3\n", Problem::NotANumber, 2, 1, "0x1p3"},
    {"overflow_is_no_number", "1\n1e999\n", Problem::NotANumber, 2, 1, "1e999"},
    // A first row without any number is a header, whatever its words.
    {"a_lone_word_row_is_a_header", "inf;nan\n", Problem::NoValues},
    // A paste keeps every column: a date there is no number.
    {"a_date_is_no_number", "1;2\n17.12.2026;3\n", Problem::NotANumber, 2, 1, "17.12.2026"},
    {"row_counts_blank_lines", "1;2\n\n3;?\n", Problem::NotANumber, 3, 2, "?"},
    {"row_counts_quoted_line_ends", "\"a\nb\";c\n1;2\n3;-\n", Problem::NotANumber, 3, 2, "-"},
    {"german_grouping", "1.234,5;2\n", Problem::GroupedNumber, 1, 1, "1.234,5"},
    {"english_grouping_quoted", "\"1,234,567\",2\n", Problem::GroupedNumber, 1, 1, "1,234,567"},
    {"mixed_marks", "1,5;2\n2.5;3\n", Problem::MixedDecimalMarks, 2, 1, "2.5"},
    {"gap_in_a_column", "1;2\n;3\n4;5\n", Problem::GapInColumn, 2, 1, ""},
    {"six_columns", kSixColumns, Problem::TooManyColumns, 0, 0, "", 6},
    {"thousand_and_one_values", Rows(1001, "1,5;2\n").substr(0), Problem::TooManyValues, 0, 1, "", 1001},
    {"nothing_but_a_header", "a;b\n", Problem::NoValues},
    {"empty_text", "", Problem::NoValues},
    {"only_blank_lines", "\r\n\r\n", Problem::NoValues},
    {"nul_bytes", std::string("1\0002\n", 4), Problem::NotText},
    // A UTF-16 NUL would become a NUL byte in a name that no export reads back.
    {"utf16_nul_in_a_name", std::string("\xFF\xFE" "a\0\0\0\n\0" "1\0\n\0", 12), Problem::NotText},
    {"label_column_holds_a_value", ";a\nLSL;1\nT;2\nUSL;3\n7;4\n", Problem::NotALimitsLabel, 5, 1, "7"},
    {"limits_row_twice", ";a\nLSL;1\nDMT;1\nT;2\nUSL;3\n;4\n", Problem::LimitsRowTwice, 3, 1, "DMT"},
    {"limits_row_missing", ";a\nLSL;1\nUSL;3\n;4\n", Problem::LimitsRowMissing, 0, 0, "T"},
    {"target_missing", ";a;b\nLSL;1;1\nT;2;\nUSL;3;3\n;4;4\n", Problem::TargetMissing, 3, 3, ""},
    {"limit_not_a_number", ";a\nLSL;low\nT;2\nUSL;3\n;4\n", Problem::NotANumber, 2, 2, "low"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextTableRefuses, ::testing::ValuesIn(kRefused), test::CaseName());

TEST(TextTableLimits, LabelColumnGivesEachColumnItsLimits) {
  // Labels in any case and in either language; an empty LSL or USL cell is a
  // missing limit, kept as the program keeps an infinite one.
  const ImportResult result = ReadTextTable(";a;b\ndmt;1,5;\nT;2;20\nhmt;;30\n;1,75;25\n;2;\n");
  ASSERT_TRUE(result.table);
  const ImportedTable& table = *result.table;
  ASSERT_EQ(table.limits.size(), 2u);
  EXPECT_EQ(table.limits[0].LSL, 1.5);
  EXPECT_EQ(table.limits[0].T, 2);
  EXPECT_EQ(table.limits[0].USL, 1e37);
  EXPECT_EQ(table.limits[1].LSL, -1e37);
  EXPECT_EQ(table.limits[1].T, 20);
  EXPECT_EQ(table.limits[1].USL, 30);
  EXPECT_EQ(table.columns[0].values, (std::vector<double>{1.75, 2}));
  EXPECT_EQ(table.columns[1].values, (std::vector<double>{25}));
}

TEST(TextTableLimits, OversizedTextIsRefusedBeforeReading) {
  const std::string text(MAX_TEXT_BYTES + 1, '1');
  const ImportResult result = ReadTextTable(text);
  ASSERT_FALSE(result.table);
  EXPECT_EQ(result.problem.kind, Problem::FileTooLarge);
  EXPECT_EQ(result.problem.count, static_cast<long long>(MAX_TEXT_BYTES + 1));
}

TEST(TextTableNotes, NameTheCellAndItsValue) {
  const ImportResult result = ReadTextTable("x\n12,35\n12,4\n");
  ASSERT_TRUE(result.table && result.table->note);
  EXPECT_EQ(result.table->note->row, 2);
  EXPECT_EQ(result.table->note->column, 1);
  EXPECT_EQ(result.table->note->text, "12,35");
  EXPECT_EQ(result.table->note->value, 12.35);
}

}  // namespace
}  // namespace ketu::io
