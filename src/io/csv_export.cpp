/*
 * Writes the data matrix as CSV text in a single pass over one string. CsvText works out how many
 * columns and rows to write, then appends the header, the three limits rows and the value rows
 * through helpers that format numbers and quote names. The matrix's columns and values are indexed
 * from 1, with index 0 unused.
 */
#include "io/csv_export.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "core/registry.h"

namespace ketu::io {

namespace {

constexpr const char* kLineEnd = "\r\n";

void AppendNumber(std::string& out, double x) {
  std::array<char, 32> buffer{};
  // Without a format argument, to_chars writes the shortest text that reads back to the same
  // double, and 32 characters are enough for any double.
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x).ptr;
  out.append(buffer.data(), end);
}

void AppendName(std::string& out, const std::string& name) {
  // A quote inside a quoted name is doubled: a"b becomes "a""b".
  const bool quoted = name.find_first_of(",;\t\"\r\n") != std::string::npos ||
                      (!name.empty() && (name.front() == ' ' || name.back() == ' '));
  if (!quoted) {
    out += name;
    return;
  }
  out += '"';
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendLimitsRow(std::string& out, const char* label, const std::array<double, MAX_COLUMNS + 1>& limits,
                     int columns, std::optional<double> missing) {
  out += label;
  for (int k = 1; k <= columns; ++k) {
    out += ',';
    // Comparing a double with a nullopt `missing` is always unequal, so every T value is written.
    if (limits[k] != missing) AppendNumber(out, limits[k]);
  }
  out += kLineEnd;
}

}  // namespace

std::string CsvText(const DataMatrix& data) {
  // The clamps keep every index in range: a columnCount of 0 still writes one column, and rows
  // never exceed MAX_VALUES.
  const int columns = std::clamp(data.columnCount, 1, MAX_COLUMNS);
  int rows = 0;
  for (int k = 1; k <= columns; ++k) rows = std::max(rows, std::clamp(data.count[k], 0, MAX_VALUES));

  // The UTF-8 byte-order mark opens the text.
  std::string out = "\xEF\xBB\xBF";
  // The reservation assumes about 24 characters per cell plus a line end for each row.
  out.reserve(static_cast<std::size_t>(rows + 5) * (static_cast<std::size_t>(columns) * 24 + 2));
  for (int k = 1; k <= columns; ++k) {
    out += ',';
    AppendName(out, data.names[k]);
  }
  out += kLineEnd;
  AppendLimitsRow(out, "LSL", data.LSL, columns, -INFINITE_LIMIT);
  AppendLimitsRow(out, "T", data.T, columns, std::nullopt);
  AppendLimitsRow(out, "USL", data.USL, columns, INFINITE_LIMIT);
  for (int r = 1; r <= rows; ++r) {
    for (int k = 1; k <= columns; ++k) {
      out += ',';
      // Past its own count a column leaves an empty cell, so shorter columns end early.
      if (r <= data.count[k]) AppendNumber(out, data.values[k][r]);
    }
    out += kLineEnd;
  }
  return out;
}

}  // namespace ketu::io
