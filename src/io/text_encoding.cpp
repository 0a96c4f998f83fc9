/*
 * Turns the bytes of a text export into UTF-8. DecodeTableText chooses by a leading byte-order
 * mark, else checks the bytes as UTF-8 and falls back to the Windows-1250 table when they are not;
 * every converter writes through AppendUtf8. The returned view points either into the input or
 * into the caller's `converted` string, which must outlive it.
 */
#include "io/text_encoding.h"

#include <array>
#include <cstring>

namespace ketu::io {

namespace {

// Windows-1250 bytes 0x80 to 0xFF.
constexpr std::array<std::uint16_t, 128> kWindows1250 = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

void AppendUtf8(std::string& out, std::uint32_t code) {
  // One to four bytes by the code's size: U+00E9 is below 0x800 and gives 0xC0|(0xE9>>6) = 0xC3,
  // then 0x80|(0xE9&0x3F) = 0xA9.
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size() / 2);
  auto unit = [&](std::size_t i) -> std::uint32_t {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  // An odd last byte is dropped.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::uint32_t code = unit(i);
    // A high surrogate joins a following low one: D83D DE00 gives 0x10000 + (0x3D<<10) + 0x200 =
    // 0x1F600.
    if (code >= 0xD800 && code <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    AppendUtf8(out, code);
  }
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    // Plain ASCII eight bytes at a time: most of a table is digits.
    if (i + 8 <= n) {
      std::uint64_t block;
      // memcpy reads the block without an aligned load; a block with any top bit set falls through
      // to the byte-by-byte check.
      std::memcpy(&block, s + i, 8);
      if ((block & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    // Leads 0xC0 and 0xC1 could only start overlong pairs, and 0xF5 and above start no code up to
    // 0x10FFFF, so all of them are refused.
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      code = c & 0x07;
    } else {
      return false;
    }
    if (i + length > n) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if (!IsContinuation(s[i + k])) return false;
      code = code << 6 | (s[i + k] & 0x3F);
    }
    // Two-byte overlongs were already refused by the lead-byte range; surrogates and codes above
    // 0x10FFFF (0xF4 with a high second byte) are refused here.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    i += length;
  }
  return true;
}

std::string Windows1250ToUtf8(std::string_view bytes) {
  std::string out;
  // An eighth more room for bytes above 0x7F, which grow to two or three bytes.
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    if (c < 0x80) out += byte;
    else AppendUtf8(out, kWindows1250[c - 0x80]);
  }
  return out;
}

std::optional<std::string_view> DecodeTableText(std::string_view bytes, std::string& converted) {
  auto startsWith = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  std::string_view text;
  // FE FF marks big-endian UTF-16 and FF FE little-endian; the mark itself is not converted.
  if (startsWith("\xFF\xFE") || startsWith("\xFE\xFF")) {
    converted = Utf16ToUtf8(bytes.substr(2), startsWith("\xFE\xFF"));
    text = converted;
  } else {
    if (startsWith("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    text = bytes;
  }
  // The NUL test follows conversion, so UTF-16 without a mark, whose ASCII characters hold NUL
  // bytes, is refused rather than read as Windows-1250.
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  // Equal pointers mean the text still views the input (dropping the UTF-8 mark moved both ahead);
  // UTF-16 output comes from AppendUtf8 and skips the check.
  if (text.data() == bytes.data() && !IsValidUtf8(text)) {
    converted = Windows1250ToUtf8(text);
    text = converted;
  }
  return text;
}

}  // namespace ketu::io
