#include "core/format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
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

bool IsBlankOrMinus(const std::string& s, int position) {
  const char c = s[position - 1];  // positions count from 1
  return c == ' ' || c == '-';
}

// The alignment loop: characters are examined from `from` down to `to` in
// the text as it grows, so each blank (or minus) found adds one blank in
// front and the examined window slides left. A blank is about half a digit
// wide in the proportional font, hence the doubling.
std::string DoubleLeadingBlanks(std::string s, int from, int to) {
  for (int i = from; i >= to; --i) {
    if (i <= static_cast<int>(s.size()) && IsBlankOrMinus(s, i)) s.insert(0, 1, ' ');
  }
  return s;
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

std::string FixedText(double x, int width, int decimals) {
  std::array<char, 400> buffer{};  // 1e308 in full plus the decimals
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), WithoutNegativeZero(x),
                                    std::chars_format::fixed, std::max(decimals, 0));
  if (result.ec != std::errc{}) return PadLeft("?", width);
  return PadLeft(std::string(buffer.data(), result.ptr), width);
}

std::string FormatNumber(bool integer, int width, int decimals, double x) {
  const int w = std::clamp(width, 3, 14);
  const bool exponentForm = decimals == EXPONENT_FORM;
  const int d = std::clamp(decimals, 0, w - 3);

  // A NaN is a value that could not be computed, shown as NO_VALUE is.
  if (std::isnan(x)) return "";
  if (std::fabs(x) > 1e36) return x > 0 ? "  INF" : " -INF";
  if (x == NO_VALUE) return "";

  std::string s;
  if (integer) {
    s = DoubleLeadingBlanks(FixedText(x, w - 1 - d, 0), w - 2 - d, 1);
  } else {
    const double L = std::log10(std::fabs(x) + 1);
    if (!exponentForm && L < w - 2 - d) {
      s = DoubleLeadingBlanks(FixedText(x, w, d), w, d == 0 ? 2 : 1);
    } else {
      s = ExponentText(x, w);
    }
  }
  if (s.size() > MAX_FORMATTED_LENGTH) s.resize(MAX_FORMATTED_LENGTH);
  return s;
}

std::string FormatParameter(const TypPar& p, const FormatSettings& settings) {
  return FormatNumber(p.integer, settings.parameterWidth, settings.parameterDecimals, p.value);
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
