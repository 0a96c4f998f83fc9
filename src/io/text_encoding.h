// The encodings in which spreadsheets and measuring software write their
// text exports, turned into UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ketu::io {

void AppendUtf8(std::string& out, std::uint32_t code);

// UTF-16 without its byte-order mark; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

bool IsValidUtf8(std::string_view bytes);

// Windows-1250 (Czech Excel's CSV) as UTF-8; the five unassigned bytes become U+FFFD.
std::string Windows1250ToUtf8(std::string_view bytes);

// A table's text as UTF-8: a UTF-16 byte-order mark (LE or BE) selects
// UTF-16, a UTF-8 mark is dropped; otherwise valid UTF-8 is UTF-8 and any
// other bytes are Windows-1250. The result views `bytes` when nothing had to
// be converted, else `converted`. Nullopt: the text holds a NUL.
std::optional<std::string_view> DecodeTableText(std::string_view bytes, std::string& converted);

}  // namespace ketu::io
