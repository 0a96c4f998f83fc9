// The measured data: up to five columns of up to 1000 values, and the
// working copy of the column being analysed.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string>

namespace ketu {

inline constexpr int MAX_VALUES = 1000;
inline constexpr int MAX_COLUMNS = 5;

// Values are indexed from 1 as the algorithms write them; index 0 is unused.
using ColumnValues = std::array<double, MAX_VALUES + 1>;

struct DataMatrix {
  std::array<ColumnValues, MAX_COLUMNS + 1> values{};  // values[k][i], k and i from 1
  std::array<int, MAX_COLUMNS + 1> count{};
  std::array<double, MAX_COLUMNS + 1> T{};
  std::array<double, MAX_COLUMNS + 1> LSL{};
  std::array<double, MAX_COLUMNS + 1> USL{};
  // Column names an imported header gave, kept for the session (the native
  // file has no place for them); empty: none.
  std::array<std::string, MAX_COLUMNS + 1> names{};
  // The capability report's "no target" for a column: T still holds a number
  // (the middle of the limits) for the views that need one.
  std::array<bool, MAX_COLUMNS + 1> targetAbsent{};
  int columnCount = 1;
  int activeColumn = 1;
  int loadedColumn = 0;  // 0: none recorded
  int secondColumn = 0;  // second variable of the multivariate graphs
  bool operator==(const DataMatrix&) const = default;
};

struct ActiveColumn {
  ColumnValues X{};  // X[1..count]; entries beyond count are stale
  int count = 0;     // values in the buffer
  int n = 0;         // observations the Computations use
  int typedN = 0;    // `n` typed for Statistics mode
  bool listNeedsRefill = false;

  // The values a Computation may read: never beyond the stored count, even
  // when a larger `n` was typed in Statistics mode.
  int usable() const { return std::clamp(std::min(n, count), 0, MAX_VALUES); }
  std::span<const double> values() const { return {X.data() + 1, static_cast<std::size_t>(usable())}; }
  bool operator==(const ActiveColumn&) const = default;
};

}  // namespace ketu
