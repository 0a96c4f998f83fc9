// JSON texts of ketu-cli's output: strings and numbers with enough digits
// to read back the same double.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ketu {

std::string JsonString(const std::string& s);
// A registry value: NO_VALUE and non-finite values are null.
std::string JsonNumber(double v);
// A report quantity: null when absent (any finite value is a number).
std::string JsonOptional(std::optional<double> v);
// A count: null when absent.
std::string JsonCount(std::optional<long long> v);

// An object from keys and the JSON of their values, in the order given.
using JsonFields = std::vector<std::pair<std::string, std::string>>;
std::string JsonObject(const JsonFields& fields);

}  // namespace ketu
