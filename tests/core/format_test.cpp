/*
 * Tests the number formatting and reading in core/format.h against hand-worked expected texts.
 * FormatNumber is checked against a table of layouts and against bounds on its length, and
 * FormatParameter, FormatElement and ValueListLine are checked as they pass FormatSettings values
 * on to it. FixedText's digits are compared with std::to_chars on fixed values plus a repeatable
 * pseudo-random sweep. ReadNumber accepts only plain decimal text, and ReadTypedNumber first
 * rewrites its argument with NormalizeNumberText when the plain reading fails.
 */
#include "core/format.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "test_support.h"

namespace ketu {
namespace {

// A run of n blanks, for writing expected texts that start with padding.
std::string Blanks(int n) { return std::string(n, ' '); }

struct FormatCase {
  const char* name;
  // Whether the value is formatted as an integer parameter.
  bool integer;
  int width;
  // Either a count of decimals or EXPONENT_FORM, which selects the exponent layout.
  int decimals;
  double x;
  std::string expected;
};

// Expected texts are worked by hand from the layout rules: the fixed text
// padded to the width, then one extra blank in front for every leading
// blank or minus; the exponent text as sign place, mantissa, E, sign and the
// exponent's last two digits, with a blank before a minus exponent sign.
const FormatCase kFormatCases[] = {
    {"Fixed", false, 14, 6, 25.5, Blanks(10) + "25.500000"},
    {"FixedNegative", false, 14, 6, -25.5, Blanks(9) + "-25.500000"},
    {"LogNotBelowLimitTakesExponent", false, 14, 6, 2500000.0, Blanks(2) + "2.5000000E+06"},
    {"NegativeExponentForm", false, 14, 6, -2500000.0, Blanks(1) + "-2.5000000E+06"},
    {"ExponentFormChosen", false, 14, EXPONENT_FORM, 1e-5, Blanks(2) + "1.0000000E -05"},
    {"ExponentFormZero", false, 14, EXPONENT_FORM, 0.0, Blanks(2) + "0.0000000E+00"},
    // Only the last two exponent digits survive the cut of the field.
    {"ThreeDigitExponentKeepsLastTwo", false, 14, EXPONENT_FORM, 1e-100, Blanks(2) + "1.0000000E -00"},
    {"MantissaRoundingCarriesIntoExponent", false, 14, 6, 9999999.99, Blanks(2) + "1.0000000E+07"},
    // log10(999999 + 1) is exactly 6: no longer below 14 - 2 - 6.
    {"FixedLimitReached", false, 14, 6, 999999.0, Blanks(2) + "9.9999900E+05"},
    {"FixedLimitNotReached", false, 14, 6, 999998.5, Blanks(2) + "999998.500000"},
    {"IntegerParameter", true, 14, 6, 25.0, Blanks(10) + "25"},
    {"IntegerExponentFormTwoWide", true, 14, EXPONENT_FORM, 25.0, "25"},
    {"IntegerExponentFormOneDigit", true, 14, EXPONENT_FORM, 5.0, Blanks(2) + "5"},
    {"IntegerNegative", true, 14, 6, -3.0, Blanks(11) + "-3"},
    {"NoValue", false, 14, 6, NO_VALUE, ""},
    {"NoValueInteger", true, 14, 6, NO_VALUE, ""},
    {"NoValueExponent", false, 10, EXPONENT_FORM, NO_VALUE, ""},
    {"LargestFiniteShown", false, 14, 6, 1e36, Blanks(2) + "1.0000000E+36"},
    {"BeyondIsInf", false, 14, 6, 1.0000001e36, "  INF"},
    {"NegativeInf", false, 14, 6, -1e37, " -INF"},
    {"IntegerInf", true, 14, 6, 1e37, "  INF"},
    {"ElementDefault", false, 10, 3, 1.5, Blanks(10) + "1.500"},
    {"ElementNegative", false, 10, 3, -1.5, Blanks(9) + "-1.500"},
    // log10(501) is about 2.7, not below 10 - 2 - 6.
    {"ElementSixDecimalsExponent", false, 10, 6, 500.0, Blanks(2) + "5.000E+02"},
    {"ElementSixDecimalsFixed", false, 10, 6, 50.0, Blanks(2) + "50.000000"},
    {"ElementExponentForm", false, 10, EXPONENT_FORM, -0.00123, Blanks(1) + "-1.230E -03"},
    // No decimals: the first position is not examined.
    {"NoDecimalsSkipsFirstPosition", false, 10, 0, 5.0, Blanks(17) + "5"},
    {"HalfRoundsToEven", false, 14, 0, 1234.5, Blanks(19) + "1234"},
    {"NineDecimals", false, 14, 9, 0.5, Blanks(6) + "0.500000000"},
    {"DecimalsClampedToWidth", false, 10, 9, 1.5, Blanks(2) + "1.5000000"},
    {"WidthClampedTo14", false, 40, 6, 25.5, Blanks(10) + "25.500000"},
    {"WidthClampedTo3", false, 1, 0, 5.0, Blanks(3) + "5"},
    {"NegativeZeroHasNoSign", false, 10, 3, -0.0, Blanks(10) + "0.000"},
    {"TinyNegativeKeepsSign", false, 10, 3, -0.0001, Blanks(9) + "-0.000"},
    // 14 - 0 = 14 wide, 13 blanks doubled twelve times: 26 characters.
    {"LongestFixedFitsExactly", false, 14, 0, 5.0, Blanks(25) + "5"},
    // 1e30 is 1000000000000000019884624838656 exactly; cut to 26 characters.
    {"CutTo26Characters", true, 14, 6, 1e30, "10000000000000000198846248"},
};

class FormatNumberTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTable, MatchesLayout) {
  const FormatCase& c = GetParam();
  // The whole text is compared, so every padding blank counts.
  EXPECT_EQ(FormatNumber(c.integer, c.width, c.decimals, c.x), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Format, FormatNumberTable, ::testing::ValuesIn(kFormatCases),
                         test::CaseName());

// Every combination of widths 3 to 14, all decimal settings, integer or not, and values from
// -1e-300 to near 1e36 stays within 26 characters.
TEST(FormatNumber, NeverLongerThan26) {
  for (int width : {3, 8, 10, 14}) {
    for (int decimals : {0, 3, 6, 9, EXPONENT_FORM}) {
      for (double x : {0.0, 7.0, -7.0, 123.456, -1e-300, 1e35, -9.99e35}) {
        EXPECT_LE(FormatNumber(false, width, decimals, x).size(), 26u) << width << " " << decimals << " " << x;
        EXPECT_LE(FormatNumber(true, width, decimals, x).size(), 26u) << width << " " << decimals << " " << x;
      }
    }
  }
}

// Width 14 gives 15 characters for 1234.5678, with a plus exponent, and 16 for -1.5e-7, the extra
// one being the blank before the exponent's minus.
TEST(FormatNumber, ExponentFormHasWidthPlusOneCharacters) {
  // w - 6 significant digits; four exponent digits cut to two, one blank in front.
  for (int width : {8, 10, 14}) {
    EXPECT_EQ(FormatNumber(false, width, EXPONENT_FORM, 1234.5678).size(), static_cast<std::size_t>(width + 1));
    EXPECT_EQ(FormatNumber(false, width, EXPONENT_FORM, -1.5e-7).size(), static_cast<std::size_t>(width + 2));
  }
}

TEST(FormatParameterAndElement, UseTheirSettings) {
  FormatSettings settings;
  TypPar count;
  count.integer = true;
  count.value = 25.0;
  TypPar mean;
  mean.value = 25.5;
  // Worked layout: "25.500000" is 9 characters, padded to width 14 with 5 blanks, and each blank
  // is doubled to 10. The element 25.5 with the default 3 decimals gives "25.500", 4 blanks at
  // width 10, doubled to 8.
  EXPECT_EQ(FormatParameter(count, settings), Blanks(10) + "25");
  EXPECT_EQ(FormatParameter(mean, settings), Blanks(10) + "25.500000");
  EXPECT_EQ(FormatElement(25.5, settings), Blanks(8) + "25.500");

  settings.parameterDecimals = EXPONENT_FORM;
  settings.elementDecimals = 0;
  EXPECT_EQ(FormatParameter(count, settings), "25");
  // With no decimals, 25.5 comes out as "26": the half goes to the even neighbour.
  EXPECT_EQ(FormatElement(25.5, settings), Blanks(15) + "26");
}

TEST(FormatValueListLine, NumberColumnAligned) {
  const FormatSettings settings;
  const std::string value = Blanks(10) + "1.500";
  // The list number comes first, then one blank and the value as FormatElement lays it out: 1.5
  // gives 10 blanks and "1.500".
  EXPECT_EQ(ValueListLine(7, 1.5, settings), "    7 " + value);
  EXPECT_EQ(ValueListLine(42, 1.5, settings), "  42 " + value);
  EXPECT_EQ(ValueListLine(125, 1.5, settings), "125 " + value);
  EXPECT_EQ(ValueListLine(1000, 1.5, settings), "1000 " + value);
}

TEST(FormatFixedText, PadsButNeverCuts) {
  // Width is only a minimum: 123456.0 needs 8 characters and keeps all of them at width 3.
  EXPECT_EQ(FixedText(3.14159, 8, 2), "    3.14");
  EXPECT_EQ(FixedText(-2.0, 3, 0), " -2");
  EXPECT_EQ(FixedText(123456.0, 3, 1), "123456.0");
}

// The digits are those of the exact binary value rounded half to even, as
// the standard library writes them, whatever path produced them: ties,
// subnormals, the 64-bit and 1e15 edges, and a sweep of ordinary values.
TEST(FormatFixedText, DigitsAreTheStandardLibrarysExactRounding) {
  auto reference = [](double x, int decimals) {
    std::array<char, 400> buffer;
    // A zero is passed as +0.0, so -0.0 gives no minus sign, as FormatNumber's
    // NegativeZeroHasNoSign case also expects. The 400-character buffer holds the longest text
    // tested, 1e300 with 18 decimals, which is about 320 characters.
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x == 0.0 ? 0.0 : x,
                                   std::chars_format::fixed, decimals)
                         .ptr;
    return std::string(buffer.data(), end);
  };
  // Half ties (0.5, 2.5, 0.125), decimal texts that are not exact in binary (1.005, 2.675, 0.15),
  // the smallest subnormal, the 1e15 neighbours and 2^64.
  std::vector<double> values = {0.0,    -0.0,  0.5,      1.5,      2.5,   -2.5,    0.125,  0.375,  1.005,
                                2.675,  1e-5,  -1e-5,    0.05,     0.15,  0.25,    0.35,   4.9e-324, 2.2e-308,
                                1e15,   -1e15, 1e15 - 1, 999999999999999.9, 1.8446744073709552e19, 123456789.123456789,
                                1e300, -0.0004999, -0.0005};
  // A fixed seed, so every run tests the same 40000 extra values.
  std::uint64_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    // Unsigned 64-bit arithmetic wraps modulo 2^64, so this update is well defined and repeats
    // from run to run.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top 53 bits as an integer, scaled down by 2^-53 and then up to 63 more binary places,
    // give a magnitude below 1; multiplied by 1e6 with alternating sign, it spreads over many
    // scales.
    const double magnitude = std::ldexp(static_cast<double>(state >> 11), -53 - static_cast<int>(state % 64));
    values.push_back((i % 2 ? -1 : 1) * magnitude * 1e6);
    // An integer below 100000 divided by 2^0 to 2^23 is exact in binary, so many land exactly on a
    // rounding half: 3 / 2 = 1.5 at 0 decimals.
    values.push_back(std::ldexp(static_cast<double>(state % 100000), -static_cast<int>(state % 24)));  // exact ties
  }
  for (double x : values) {
    for (int decimals : {0, 1, 2, 3, 4, 6, 8, 11, 14, 17, 18}) {
      // Width 0 adds no padding, so only the digits are compared; ASSERT stops at the first
      // mismatch, which hexfloat prints with its exact bits.
      ASSERT_EQ(FixedText(x, 0, decimals), reference(x, decimals)) << std::hexfloat << x << " " << decimals;
    }
  }
}

TEST(FormatNormalizeNumberText, RemovesBlanksAndTurnsCommas) {
  // Only spaces are removed, and the tab stays; commas become points, and a text of blanks becomes
  // empty.
  EXPECT_EQ(NormalizeNumberText(" 1 234,5 "), "1234.5");
  EXPECT_EQ(NormalizeNumberText("a,b\tc"), "a.b\tc");
  EXPECT_EQ(NormalizeNumberText("   "), "");
}

struct ReadCase {
  const char* text;
  std::optional<double> expected;
};

// Expected: an optional sign, digits with at most one point and at least one digit, and an
// optional exponent with digits. nan, inf, hex, anything outside the double range, surrounding
// blanks and commas give no value, while underflow gives zero.
const ReadCase kReadCases[] = {
    {"0", 0.0},
    {"1.5", 1.5},
    {"-1.5", -1.5},
    {"+2", 2.0},
    {".5", 0.5},
    {"5.", 5.0},
    {"1e3", 1000.0},
    {"1E-3", 0.001},
    {"-1.25e+2", -125.0},
    {"0.1", 0.1},
    {"1.7976931348623157e308", std::numeric_limits<double>::max()},
    {"1e-320", 1e-320},  // subnormal, kept
    {"1e-400", 0.0},     // below every subnormal: zero
    {"", std::nullopt},
    {"nan", std::nullopt},
    {"NaN", std::nullopt},
    {"inf", std::nullopt},
    {"-inf", std::nullopt},
    {"infinity", std::nullopt},
    {"0x1p3", std::nullopt},
    {"0x10", std::nullopt},
    {"1e309", std::nullopt},
    {"-1e309", std::nullopt},
    {"1.5x", std::nullopt},
    {" 1.5", std::nullopt},
    {"1.5 ", std::nullopt},
    {"1,5", std::nullopt},
    {"e5", std::nullopt},
    {".", std::nullopt},
    {"-", std::nullopt},
    {"+-1", std::nullopt},
    {"1e", std::nullopt},
    {"1e+", std::nullopt},
    {"1..2", std::nullopt},
    {"1 000", std::nullopt},
};

class ReadNumberTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumberTable, AcceptsOnlyPlainDecimals) {
  const ReadCase& c = GetParam();
  const auto value = ReadNumber(c.text);
  // Presence is asserted first, so a missing value is never dereferenced below; the values are
  // then compared exactly.
  ASSERT_EQ(value.has_value(), c.expected.has_value()) << '"' << c.text << '"';
  if (value) {
    EXPECT_EQ(*value, *c.expected) << '"' << c.text << '"';
  }
}

INSTANTIATE_TEST_SUITE_P(Format, ReadNumberTable, ::testing::ValuesIn(kReadCases));

TEST(FormatReadNumber, UnderflowKeepsSign) {
  const auto value = ReadNumber("-1e-400");
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, 0.0);
  // -1e-400 reads as -0.0, so the minus survives the underflow.
  EXPECT_TRUE(std::signbit(*value));
  // A huge exponent on a tiny mantissa is still an underflow, a long mantissa
  // with a large negative exponent still an overflow when it ends up large.
  EXPECT_EQ(ReadNumber("0.0001e-99999999999999999999"), 0.0);
  EXPECT_FALSE(ReadNumber("123456789e99999999999999999999"));
}

TEST(FormatReadTypedNumber, NormalizesOnlyWhenNeeded) {
  // The argument is rewritten only when the plain reading fails: "2.5" stays as typed, " 1 234,5 "
  // becomes "1234.5", and " inf " becomes "inf" and is still refused.
  std::string text = "2.5";
  EXPECT_EQ(ReadTypedNumber(text), 2.5);
  EXPECT_EQ(text, "2.5");

  text = " 1 234,5 ";
  EXPECT_EQ(ReadTypedNumber(text), 1234.5);
  EXPECT_EQ(text, "1234.5");

  text = "   ";
  EXPECT_FALSE(ReadTypedNumber(text));
  EXPECT_EQ(text, "");

  // Normalizing happens even when the result is refused: "1,2,3" is left as "1.2.3".
  text = "1,2,3";
  EXPECT_FALSE(ReadTypedNumber(text));
  EXPECT_EQ(text, "1.2.3");

  text = " inf ";
  EXPECT_FALSE(ReadTypedNumber(text));
}

}  // namespace
}  // namespace ketu
