// Printing of the report's chart signals in failure messages; OptionalNear
// is in test_support.h.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "capability/control_charts.h"
#include "test_support.h"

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
