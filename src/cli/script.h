// Splitting the lines of a `--script` file into words.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ketu {

// Words separated by blanks or tabs; a word may be quoted with double quotes
// (a quoted word may be empty and may hold blanks). A line whose first
// non-blank character is '#' is a comment: no words. nullopt for an
// unterminated quote.
std::optional<std::vector<std::string>> SplitScriptLine(std::string_view line);

}  // namespace ketu
