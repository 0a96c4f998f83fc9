/*
 * Counts and cuts UTF-8 text by code points, which pads symbols to five characters and cuts names
 * to 26, and fills each registry record from ParameterSpecs in one of three modes.
 */
#include "core/registry.h"

namespace ketu {

std::size_t CharCount(const std::string& utf8) {
  std::size_t count = 0;
  // A byte starts a character unless its top bits are 10, so "Závěr" (7 bytes) counts 5.
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

std::size_t BytesOfChars(std::string_view utf8, std::size_t limit) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
      // Stops at the start of character limit+1, so a multi-byte character is never split.
      if (chars == limit) return i;
      ++chars;
    }
  }
  return utf8.size();
}

std::string CutToChars(const std::string& utf8, std::size_t limit) { return utf8.substr(0, BytesOfChars(utf8, limit)); }

std::string PadSymbol(const std::string& symbol) {
  std::string s = CutToChars(symbol, 5);
  for (std::size_t n = CharCount(s); n < 5; ++n) s += ' ';
  return s;
}

std::string ParameterRegistry::RegisteredSymbol(int number) {
  return PadSymbol(ParameterSpecs()[number - 1].symbol);
}

// Create rebuilds the whole record, Rename rewrites the name and keeps the value, and Reset zeroes
// the value and keeps the name; every mode rewrites integer and equals.
void ParameterRegistry::RegisterAll(RegisterMode mode, Language language) {
  for (const ParameterSpec& spec : ParameterSpecs()) {
    TypPar& p = entries_[spec.number];
    if (mode == RegisterMode::Create) {
      p = TypPar{};
      p.symbol = PadSymbol(spec.symbol);
      p.input = false;
    }
    if (mode != RegisterMode::Reset) {
      const std::string english = spec.english;
      const bool useEnglish = language == Language::English && english != "#";
      p.name = CutToChars(useEnglish ? english : std::string(spec.czech), 26);
    }
    p.integer = spec.integer;
    p.equals = spec.equals;
    if (mode != RegisterMode::Rename) p.value = 0.0;
  }
}

}  // namespace ketu
