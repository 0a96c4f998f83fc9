// The free fields of the report page's header that the user fills in: what
// was measured, by whom and with what. They belong to the session (no data
// file has a place for them).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ketu {

enum class HeaderField { Part, Characteristic, Operator, Gauge };

inline constexpr HeaderField kHeaderFields[] = {HeaderField::Part, HeaderField::Characteristic, HeaderField::Operator,
                                                HeaderField::Gauge};

// The names the command line uses.
constexpr std::string_view HeaderFieldName(HeaderField field) {
  switch (field) {
    case HeaderField::Part: return "part";
    case HeaderField::Characteristic: return "characteristic";
    case HeaderField::Operator: return "operator";
    case HeaderField::Gauge: return "gauge";
  }
  return "";
}

constexpr std::optional<HeaderField> HeaderFieldFromName(std::string_view name) {
  for (HeaderField field : kHeaderFields)
    if (HeaderFieldName(field) == name) return field;
  return std::nullopt;
}

// At most this many characters: one line of the page's header.
inline constexpr std::size_t HEADER_FIELD_MAX_CHARS = 80;

struct ReportHeader {
  std::array<std::string, 4> fields;
  const std::string& Of(HeaderField field) const { return fields[static_cast<int>(field)]; }
  std::string& Of(HeaderField field) { return fields[static_cast<int>(field)]; }
};

// A typed text as one line of the header: line breaks, tabs and other
// control characters become blanks, blanks at the ends go, and the text is
// cut to HEADER_FIELD_MAX_CHARS characters.
std::string HeaderFieldText(const std::string& typed);

}  // namespace ketu
