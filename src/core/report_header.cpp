#include "core/report_header.h"

#include "core/registry.h"

namespace ketu {

std::string HeaderFieldText(const std::string& typed) {
  std::string line = typed;
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  const std::size_t first = line.find_first_not_of(' ');
  // Text that is blank after cleaning yields an empty field.
  if (first == std::string::npos) return {};
  line = line.substr(first, line.find_last_not_of(' ') - first + 1);
  return CutToChars(line, HEADER_FIELD_MAX_CHARS);
}

}  // namespace ketu
