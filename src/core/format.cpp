#include "core/format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>

namespace ketu {

namespace {

constexpr std::size_t MAX_FORMATTED_LENGTH = 26;

// Zero carries no sign on screen: -0.0 is not a negative value.
double WithoutNegativeZero(double x) { return x == 0.0 ? 0.0 : x; }

std::string PadLeft(std::string s, int width) {
  if (width > 0 && s.size() < static_cast<std::size_t>(width)) s.insert(0, width - s.size(), ' ');
  return s;
}

// The unsigned integer `value` with a point before its last `decimals`
// digits and at least one digit before the point (zeros in front).
char* WriteFixedPoint(std::uint64_t value, int decimals, char* out) {
  std::array<char, 24> reversed;
  int count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count < decimals + 1) reversed[count++] = '0';
  for (int i = count - 1; i >= 0; --i) {
    *out++ = reversed[i];
    if (i == decimals && decimals > 0) *out++ = '.';
  }
  return out;
}

// The exact fixed-point text of x rounded half to even, as to_chars writes
// it, for the values a display meets (below 1e15, up to 17 decimals, the
// digits within 64 bits); nothing otherwise. Every repaint formats a grid
// of numbers, and the general routine costs several times this.
// x = m 2^e exactly, so x 10^d is the integer m 10^d shifted right by -e.
std::optional<std::string_view> FastFixedDigits(double x, int decimals, FixedBuffer& buffer) {
  static constexpr auto POWERS_OF_TEN = [] {
    std::array<std::uint64_t, 18> powers{};
    std::uint64_t power = 1;
    for (auto& p : powers) {
      p = power;
      power *= 10;
    }
    return powers;
  }();
  if (decimals < 0 || decimals > 17 || !(std::fabs(x) < 1e15)) return std::nullopt;
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const int biasedExponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((1ULL << 52) - 1);
  const std::uint64_t m = biasedExponent == 0 ? fraction : fraction | (1ULL << 52);
  const int shift = biasedExponent == 0 ? 1074 : 1075 - biasedExponent;  // x < 2^50, so shift > 0

  using Wide = unsigned __int128;
  const Wide scaled = static_cast<Wide>(m) * POWERS_OF_TEN[decimals];  // below 2^110
  Wide rounded = 0;
  if (shift < 128) {
    rounded = scaled >> shift;
    const Wide remainder = scaled - (rounded << shift);
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    if (remainder > half || (remainder == half && (rounded & 1) != 0)) ++rounded;
  }  // else below 2^110 / 2^128: rounds to zero
  if (rounded > std::numeric_limits<std::uint64_t>::max()) return std::nullopt;

  char* out = buffer.data();
  if (std::signbit(x) && x != 0.0) *out++ = '-';
  out = WriteFixedPoint(static_cast<std::uint64_t>(rounded), decimals, out);
  return std::string_view(buffer.data(), static_cast<std::size_t>(out - buffer.data()));
}

// The alignment loop over `digits` right-aligned in `width`: characters are
// examined from `from` down to `to` in the text as it grows, so each blank
// (or minus) found adds one blank in front and the examined window slides
// left. A blank is about half a digit wide in the proportional font, hence
// the doubling. The text grows only at its front, so the loop just counts:
// position i of the grown text is a blank while i <= the blanks in front.
void AssignAlignedFixedText(std::string& out, std::string_view digits, int width, int from, int to) {
  const int length = static_cast<int>(digits.size());
  int blanks = std::max(width - length, 0);
  for (int i = from; i >= to; --i) {
    if (i <= blanks) {  // from here on every position examined is a blank
      blanks += i - to + 1;
      break;
    }
    if (i > blanks + length) continue;
    const char c = digits[i - 1 - blanks];
    if (c == ' ' || c == '-') ++blanks;
  }
  std::array<char, MAX_FORMATTED_LENGTH> text;
  const std::size_t blankCount = std::min<std::size_t>(blanks, text.size());
  const std::size_t digitCount = std::min(digits.size(), text.size() - blankCount);
  std::fill_n(text.begin(), blankCount, ' ');
  std::copy_n(digits.begin(), digitCount, text.begin() + blankCount);
  out.assign(text.data(), blankCount + digitCount);
}

// log10(|x| + 1) < limit, the test for room in the fixed form. Away from the
// powers of ten the answer is plain without the logarithm; near them the
// logarithm decides, as it always did.
bool FixedFormFits(double x, int limit) {
  static constexpr double POWERS_OF_TEN[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
  const double y = std::fabs(x) + 1;
  if (limit >= 1 && limit <= 12) {
    const double power = POWERS_OF_TEN[limit];
    if (y < power * (1 - 1e-9)) return true;
    if (y > power * (1 + 1e-9)) return false;
  }
  return std::log10(y) < limit;
}

// Sign place, d.ddd, "E", a blank before a minus exponent sign, the sign
// and the exponent's last two digits. The field is laid out with four
// exponent digits and then loses the leading two, so an exponent of three
// digits (below 1e-99) keeps only its last two.
std::string ExponentText(double x, int w) {
  const int furtherDigits = std::max(w - 7, 0);
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(x),
                                    std::chars_format::scientific, furtherDigits);
  const std::string digits(buffer.data(), result.ptr);  // d[.ddd]e±xx
  const auto e = digits.find('e');
  std::string mantissa = digits.substr(0, e);
  if (mantissa.find('.') == std::string::npos) mantissa += '.';
  const char exponentSign = digits[e + 1];
  const std::string exponent = digits.substr(digits.size() - 2);  // never fewer than two digits

  std::string s;
  s += std::signbit(x) && x != 0.0 ? '-' : ' ';
  s += mantissa;
  s += 'E';
  if (exponentSign == '-') s += ' ';
  s += exponentSign;
  s += exponent;
  return " " + s;
}

// [sign] (digits [. [digits]] | . digits) [(e|E) [sign] digits], nothing else.
bool IsDecimalNumberText(std::string_view t) {
  std::size_t i = 0;
  auto digitsFrom = [&](std::size_t start) {
    std::size_t j = start;
    while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j;
    return j - start;
  };
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  const std::size_t integerDigits = digitsFrom(i);
  i += integerDigits;
  std::size_t fractionDigits = 0;
  if (i < t.size() && t[i] == '.') {
    ++i;
    fractionDigits = digitsFrom(i);
    i += fractionDigits;
  }
  if (integerDigits + fractionDigits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const std::size_t exponentDigits = digitsFrom(i);
    if (exponentDigits == 0) return false;
    i += exponentDigits;
  }
  return i == t.size();
}

// For a well-formed number text that the parser found out of range: true
// when its magnitude is below 1 (an underflow), false for an overflow.
// The decimal order is the place of the first nonzero digit plus the exponent.
bool IsTinyMagnitude(std::string_view t) {
  long long order = 0;
  bool seenPoint = false;
  bool seenNonzero = false;
  long long digitsBeforePoint = 0;
  long long zerosAfterPoint = 0;
  std::size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
  for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; ++i) {
    if (t[i] == '.') {
      seenPoint = true;
    } else if (!seenNonzero) {
      if (t[i] != '0') {
        seenNonzero = true;
      } else if (seenPoint) {
        ++zerosAfterPoint;
      }
    }
    if (t[i] != '.' && !seenPoint && seenNonzero) ++digitsBeforePoint;
  }
  order = digitsBeforePoint > 0 ? digitsBeforePoint - 1 : -(zerosAfterPoint + 1);
  long long exponent = 0;
  if (i < t.size()) {
    ++i;
    bool negative = false;
    if (t[i] == '+' || t[i] == '-') negative = t[i++] == '-';
    for (; i < t.size(); ++i) exponent = std::min(exponent * 10 + (t[i] - '0'), 1'000'000'000LL);
    if (negative) exponent = -exponent;
  }
  return order + exponent < 0;
}

}  // namespace

// "?" if the digits do not fit (they always do).
std::string_view FixedDigits(double x, int decimals, FixedBuffer& buffer) {
  if (const auto fast = FastFixedDigits(x, decimals, buffer)) return *fast;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), WithoutNegativeZero(x),
                                    std::chars_format::fixed, std::max(decimals, 0));
  if (result.ec != std::errc{}) return "?";
  return {buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())};
}

std::string FixedText(double x, int width, int decimals) {
  FixedBuffer buffer;
  return PadLeft(std::string(FixedDigits(x, decimals, buffer)), width);
}

void FormatNumberInto(std::string& out, bool integer, int width, int decimals, double x) {
  const int w = std::clamp(width, 3, 14);
  const bool exponentForm = decimals == EXPONENT_FORM;
  const int d = std::clamp(decimals, 0, w - 3);

  // A NaN is a value that could not be computed, shown as NO_VALUE is.
  if (std::isnan(x) || x == NO_VALUE) {
    out.clear();
  } else if (std::fabs(x) > 1e36) {
    out = x > 0 ? "  INF" : " -INF";
  } else {
    FixedBuffer buffer;
    if (integer) {
      AssignAlignedFixedText(out, FixedDigits(x, 0, buffer), w - 1 - d, w - 2 - d, 1);
    } else if (!exponentForm && FixedFormFits(x, w - 2 - d)) {
      AssignAlignedFixedText(out, FixedDigits(x, d, buffer), w, w, d == 0 ? 2 : 1);
    } else {
      out = ExponentText(x, w);
      if (out.size() > MAX_FORMATTED_LENGTH) out.resize(MAX_FORMATTED_LENGTH);
    }
  }
}

std::string FormatNumber(bool integer, int width, int decimals, double x) {
  std::string s;
  FormatNumberInto(s, integer, width, decimals, x);
  return s;
}

std::string FormatParameter(const TypPar& p, const FormatSettings& settings) {
  std::string s;
  FormatParameterInto(s, p, settings);
  return s;
}

void FormatParameterInto(std::string& out, const TypPar& p, const FormatSettings& settings) {
  FormatNumberInto(out, p.integer, settings.parameterWidth, settings.parameterDecimals, p.value);
}

std::string FormatElement(double x, const FormatSettings& settings) {
  return FormatNumber(false, settings.elementWidth, settings.elementDecimals, x);
}

std::string ValueListLine(int i, double x, const FormatSettings& settings) {
  std::array<char, 16> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), i).ptr;
  std::string t = PadLeft(std::string(digits.data(), end), 3);
  for (int position : {2, 1}) {
    if (t[position - 1] == ' ') t.insert(0, 1, ' ');
  }
  return t + ' ' + FormatElement(x, settings);
}

std::string NormalizeNumberText(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (c == ' ') continue;
    result += c == ',' ? '.' : c;
  }
  return result;
}

// Underflow reads as a zero of the text's sign (values below the smallest
// subnormal); overflow and everything not finite is no number.
std::optional<double> ReadNumber(const std::string& text) {
  if (!IsDecimalNumberText(text)) return std::nullopt;
  // The parser takes no leading plus.
  const std::size_t start = text[0] == '+' ? 1 : 0;
  const char* first = text.data() + start;
  const char* last = text.data() + text.size();
  double value = 0.0;
  const auto result = std::from_chars(first, last, value, std::chars_format::general);
  if (result.ptr != last) return std::nullopt;
  if (result.ec == std::errc::result_out_of_range) {
    if (!IsTinyMagnitude(text)) return std::nullopt;
    return text[0] == '-' ? -0.0 : 0.0;
  }
  if (result.ec != std::errc{} || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> ReadTypedNumber(std::string& text) {
  if (auto value = ReadNumber(text)) return value;
  text = NormalizeNumberText(text);
  if (text.empty()) return std::nullopt;
  return ReadNumber(text);
}

}  // namespace ketu
