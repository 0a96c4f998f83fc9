/*
 * Decides what one trimmed cell holds: nothing, a number, a date or time, or text. ClassifyTrimmed
 * tries ReadCellNumber first, which checks the whole text against its pattern and only then hands
 * ConvertPlainNumber a copy with no plus sign, group blanks or comma. Text that is no number goes
 * to IsDateOrTime, built from small Take helpers that move a shared index forward on success;
 * TakeDate puts the index back when a form fails.
 */
#include "io/table_cell.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace ketu::io {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length in bytes of a blank that may group digits at `at`: a space or
// a (narrow) no-break space; 0 when there is none.
std::size_t GroupBlankAt(std::string_view s, std::size_t at) {
  if (at >= s.size()) return 0;
  if (s[at] == ' ') return 1;
  if (s[at] != '\xC2' && s[at] != '\xE2') return 0;
  if (s.substr(at, 2) == "\xC2\xA0") return 2;
  if (s.substr(at, 3) == "\xE2\x80\xAF") return 3;
  return 0;
}

// A tab counts as a blank around the cell and before a time, but it never groups digits, because
// ReadCellNumber calls GroupBlankAt; so "1<tab>234" is no number.
std::size_t BlankAt(std::string_view s, std::size_t at) {
  if (at < s.size() && s[at] == '\t') return 1;
  return GroupBlankAt(s, at);
}

std::size_t SkipDigits(std::string_view s, std::size_t i) {
  while (i < s.size() && IsDigit(s[i])) ++i;
  return i;
}

// The power of ten of the first significant digit of a mantissa written
// with a point ("0.012" is -2, "123.4" is 2); nullopt when it is zero.
std::optional<long long> LeadingPower(std::string_view mantissa) {
  const std::size_t point = mantissa.find('.');
  const std::size_t integerEnd = point == std::string_view::npos ? mantissa.size() : point;
  for (std::size_t i = 0; i < mantissa.size(); ++i) {
    if (!IsDigit(mantissa[i]) || mantissa[i] == '0') continue;
    return i < integerEnd ? static_cast<long long>(integerEnd - i) - 1 : -static_cast<long long>(i - integerEnd);
  }
  return std::nullopt;
}

}  // namespace

std::size_t ReadPlainNumberPrefix(std::string_view text, double& number) {
  const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
  // A leading digit is required, so "+5", ".5" and a lone minus take nothing; the fixed format
  // keeps an exponent out of the prefix.
  if (sign >= text.size() || !IsDigit(text[sign])) return 0;
  double value = 0;
  const auto [end, error] =
      fast_float::from_chars(text.data(), text.data() + text.size(), value, fast_float::chars_format::fixed);
  // A prefix ending on its point ("12.") or one too large to be finite takes nothing, and `number`
  // is left as it was.
  if (error != std::errc{} || end[-1] == '.' || !std::isfinite(value)) return 0;
  number = value;
  return static_cast<std::size_t>(end - text.data());
}

bool ConvertPlainNumber(std::string_view plain, double& number) {
  double value = 0;
  const auto [end, error] = fast_float::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (error == std::errc{} && end == plain.data() + plain.size()) {
    if (!std::isfinite(value)) return false;
    number = value;
    return true;
  }
  // Out of range is either overflow or underflow, and the leading power of the mantissa plus the
  // exponent tells them apart: "1e-400" gives 0 - 400 < 0, a zero, while "1e400" gives 400 and is
  // refused.
  if (error != std::errc::result_out_of_range) return false;
  const bool negative = !plain.empty() && plain.front() == '-';
  if (negative) plain.remove_prefix(1);
  const std::size_t e = plain.find_first_of("eE");
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = plain.substr(e + 1);
    const bool negativeExponent = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    // Saturated: only the sign of the sum below matters.
    for (char c : digits) exponent = std::min<long long>(exponent * 10 + (c - '0'), 1'000'000'000);
    if (negativeExponent) exponent = -exponent;
  }
  const std::optional<long long> power = LeadingPower(plain.substr(0, e));
  if (!power || *power + exponent >= 0) return false;
  // An underflow keeps the sign the text had.
  number = negative ? -0.0 : 0.0;
  return true;
}

namespace {

bool TakeChar(std::string_view s, std::size_t& i, char c) {
  if (i >= s.size() || s[i] != c) return false;
  ++i;
  return true;
}

// Between `fewest` and `most` digits, and no digit after them.
bool TakeDigits(std::string_view s, std::size_t& i, std::size_t fewest, std::size_t most) {
  const std::size_t end = SkipDigits(s, i);
  const std::size_t count = end - i;
  if (count < fewest || count > most) return false;
  i = end;
  return true;
}

bool TakeYear(std::string_view s, std::size_t& i) {
  const std::size_t count = SkipDigits(s, i) - i;
  if (count != 2 && count != 4) return false;
  i += count;
  return true;
}

void SkipOneBlank(std::string_view s, std::size_t& i) { i += BlankAt(s, i); }

bool TakeWordIgnoringCase(std::string_view s, std::size_t& i, std::string_view upper) {
  // Callers keep i within s, so the subtraction cannot wrap.
  if (s.size() - i < upper.size()) return false;
  for (std::size_t k = 0; k < upper.size(); ++k) {
    char c = s[i + k];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[k]) return false;
  }
  i += upper.size();
  return true;
}

// h:mm[:ss[.f]] [AM|PM]
bool TakeTime(std::string_view s, std::size_t& i) {
  // TakeTime may leave i part way when it fails; its callers use i only after it returns true.
  if (!TakeDigits(s, i, 1, 2) || !TakeChar(s, i, ':') || !TakeDigits(s, i, 2, 2)) return false;
  if (TakeChar(s, i, ':')) {
    if (!TakeDigits(s, i, 2, 2)) return false;
    if (TakeChar(s, i, '.') && !TakeDigits(s, i, 1, s.size())) return false;
  }
  // Blanks before AM or PM are taken only together with the word; otherwise i stays right after
  // the time and the caller's end check decides.
  std::size_t k = i;
  while (BlankAt(s, k) != 0) k += BlankAt(s, k);
  if (TakeWordIgnoringCase(s, k, "AM") || TakeWordIgnoringCase(s, k, "PM")) i = k;
  return true;
}

bool TakeDate(std::string_view s, std::size_t& i) {
  // Every form starts from the same place, d.m first: "2024-03-15" fails it at once, since four
  // digits exceed two, and i is put back.
  const std::size_t start = i;
  // d.m.yyyy, a blank allowed after each point
  if (TakeDigits(s, i, 1, 2) && TakeChar(s, i, '.')) {
    SkipOneBlank(s, i);
    if (TakeDigits(s, i, 1, 2) && TakeChar(s, i, '.')) {
      SkipOneBlank(s, i);
      if (TakeYear(s, i)) return true;
    }
  }
  i = start;
  if (TakeDigits(s, i, 4, 4) && TakeChar(s, i, '-') && TakeDigits(s, i, 1, 2) && TakeChar(s, i, '-') &&
      TakeDigits(s, i, 1, 2))
    return true;
  i = start;
  if (TakeDigits(s, i, 1, 2) && TakeChar(s, i, '/') && TakeDigits(s, i, 1, 2) && TakeChar(s, i, '/') && TakeYear(s, i))
    return true;
  i = start;
  return false;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty()) {
    const std::size_t blank = BlankAt(text, 0);
    if (blank == 0) break;
    text.remove_prefix(blank);
  }
  while (!text.empty()) {
    const char last = text.back();
    if (last == ' ' || last == '\t') {
      text.remove_suffix(1);
    } else if (text.size() >= 2 && text.substr(text.size() - 2) == "\xC2\xA0") {
      text.remove_suffix(2);
    } else if (text.size() >= 3 && text.substr(text.size() - 3) == "\xE2\x80\xAF") {
      text.remove_suffix(3);
    } else {
      break;
    }
  }
  return text;
}

bool ReadCellNumber(std::string_view s, double& number) {
  const std::size_t n = s.size();
  std::size_t i = 0;
  const bool plus = n > 0 && s[0] == '+';
  if (n > 0 && (s[0] == '+' || s[0] == '-')) ++i;
  const std::size_t integerStart = i;
  i = SkipDigits(s, i);
  const std::size_t integerDigits = i - integerStart;
  bool grouped = false;
  // Grouping is tried only after one to three integer digits, each group being a group blank and
  // exactly three digits: in "1 234,5" the blank at 1 and "234" move i to 5, then the comma takes
  // the fraction.
  if (integerDigits >= 1 && integerDigits <= 3) {
    for (;;) {
      const std::size_t blank = GroupBlankAt(s, i);
      if (blank == 0 || SkipDigits(s, i + blank) != i + blank + 3) break;
      i += blank + 3;
      grouped = true;
    }
  }
  bool comma = false;
  std::size_t fractionDigits = 0;
  if (i < n && (s[i] == '.' || s[i] == ',')) {
    comma = s[i] == ',';
    const std::size_t start = ++i;
    i = SkipDigits(s, i);
    fractionDigits = i - start;
    // A mark needs digits after it: "12." and "12," are no numbers.
    if (fractionDigits == 0) return false;
  }
  if (integerDigits == 0 && fractionDigits == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t start = i;
    i = SkipDigits(s, i);
    if (i == start) return false;
  }
  if (i != n) return false;

  const std::string_view signless = plus ? s.substr(1) : s;
  if (!comma && !grouped) return ConvertPlainNumber(signless, number);
  // The pattern is known: drop the group blanks and make the mark a point.
  std::string plain;
  plain.reserve(signless.size());
  for (std::size_t k = 0; k < signless.size();) {
    if (const std::size_t blank = GroupBlankAt(signless, k); blank != 0) {
      k += blank;
      continue;
    }
    // The pattern admits one mark, so at most one comma becomes a point: "1 234,5" becomes
    // "1234.5".
    plain += signless[k] == ',' ? '.' : signless[k];
    ++k;
  }
  return ConvertPlainNumber(plain, number);
}

bool IsDateOrTime(std::string_view s) {
  std::size_t i = 0;
  if (TakeDate(s, i)) {
    // After a date comes the end, a T directly followed by a time, or blanks and a time; anything
    // else makes it no date.
    if (i == s.size()) return true;
    if (s[i] == 'T') {
      ++i;
    } else {
      if (BlankAt(s, i) == 0) return false;
      while (BlankAt(s, i) != 0) i += BlankAt(s, i);
    }
    return TakeTime(s, i) && i == s.size();
  }
  i = 0;
  return TakeTime(s, i) && i == s.size();
}

CellValue ClassifyTrimmed(std::string_view trimmed) {
  CellValue cell;
  if (trimmed.empty()) return cell;
  // The number is tried first, so "12.3" is a Number while "12.3.2024" fails the number pattern
  // and becomes a Date.
  if (ReadCellNumber(trimmed, cell.number)) {
    cell.kind = CellKind::Number;
  } else {
    cell.kind = IsDateOrTime(trimmed) ? CellKind::Date : CellKind::Text;
    cell.number = 0;
  }
  return cell;
}

}  // namespace ketu::io
