/*
 * Builds the JSON text pieces of ketu-cli's output: escaped strings, numbers, counts and objects,
 * which callers join by concatenation.
 */
#include "cli/json_text.h"

#include <charconv>
#include <cmath>

#include "core/registry.h"

namespace ketu {

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          static const char* hex = "0123456789abcdef";
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string JsonNumber(double v) {
  // The registry's NO_VALUE maps to null; every other value is handled as a report quantity, so
  // non-finite values are null as well.
  if (v == NO_VALUE) return "null";
  return JsonOptional(v);
}

std::string JsonOptional(std::optional<double> v) {
  if (!v || !std::isfinite(*v)) return "null";
  char buffer[32];
  // to_chars with no format gives the shortest text that reads back as the same double; if it
  // fails, null is written instead.
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, *v);
  return ec == std::errc() ? std::string(buffer, ptr) : "null";
}

std::string JsonCount(std::optional<long long> v) { return v ? std::to_string(*v) : "null"; }

std::string JsonObject(const JsonFields& fields) {
  std::string out = "{";
  for (const auto& [key, value] : fields) {
    // A size above 1 means a field already follows the opening brace, so a comma is needed.
    if (out.size() > 1) out += ", ";
    out += JsonString(key) + ": " + value;
  }
  return out + "}";
}

}  // namespace ketu
