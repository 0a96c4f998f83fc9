// JSON texts of ketu-cli's output: strings and numbers with enough digits
// to read back the same double.
#pragma once

#include <optional>
#include <string>

namespace ketu {

std::string JsonString(const std::string& s);
// A registry value: NO_VALUE and non-finite values are null.
std::string JsonNumber(double v);
// A report quantity: null when absent (any finite value is a number).
std::string JsonOptional(std::optional<double> v);

}  // namespace ketu
