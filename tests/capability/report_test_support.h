// Comparisons for the report's optional quantities: an absent expected value
// must be absent, a present one present and near.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "capability/control_charts.h"
#include "test_support.h"

namespace ketu::test {

inline ::testing::AssertionResult OptionalNear(std::optional<double> expected, std::optional<double> actual,
                                               double tolerance) {
  if (!expected && !actual) return ::testing::AssertionSuccess();
  if (!expected) return ::testing::AssertionFailure() << "expected null, actual " << Digits17(*actual);
  if (!actual) return ::testing::AssertionFailure() << "expected " << Digits17(*expected) << ", actual null";
  return RelativelyNear(*expected, *actual, tolerance);
}

}  // namespace ketu::test

namespace ketu {

// Prints a signal as "7:1,5" in failure messages.
inline void PrintTo(const ChartSignal& s, std::ostream* os) {
  *os << s.point << ":";
  const char* comma = "";
  for (int t = 1; t <= 8; ++t) {
    if ((s.tests >> (t - 1)) & 1) {
      *os << comma << t;
      comma = ",";
    }
  }
}

}  // namespace ketu
