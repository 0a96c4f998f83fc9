// Standardised percentiles of the Pearson curves, the tables that Clements'
// method interpolates. Generated: see tools/pearson_tables/.
#pragma once

#include <array>

namespace ketu {

// Columns: absolute skewness 0.0, 0.1, ..., 2.0 (index 10·|Sk|).
inline constexpr int PEARSON_COLUMNS = 21;
// Rows: excess kurtosis -1.4, -1.2, ..., 12.2 (index 5·Ku + 7).
inline constexpr int PEARSON_ROWS = 69;
// Row index of Ku = 0: the table's row J (= 5·Ku, from -7 to 61) is [J + 7].
inline constexpr int PEARSON_ROW_OFFSET = 7;

// Entries are non-negative distances in standard deviations, or -1 where the
// table has no value.
using PearsonTable = std::array<std::array<double, PEARSON_COLUMNS>, PEARSON_ROWS>;

// Distance of the median below the mean, for positive skewness.
extern const PearsonTable kPearsonMedian;
// Distance of the 0.135 % point below the mean, for positive skewness.
extern const PearsonTable kPearsonLower;
// Distance of the 99.865 % point above the mean, for positive skewness.
extern const PearsonTable kPearsonUpper;

}  // namespace ketu
