// The normalized box plot of a study: every characteristic on one scale,
// its values as z = (x - M)/W with M the middle and W the width of its
// tolerance, so that every LSL is -1/2 and every USL +1/2.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "capability/limits.h"
#include "study/study_row.h"

namespace ketu::study {

struct BoxStats {
  double q1 = 0, median = 0, q3 = 0;  // R's quantile type 6
  // The most extreme z within 1.5 IQR below the first and above the third quartile.
  double lowerWhisker = 0, upperWhisker = 0;
};

struct NormalizedBox {
  std::optional<BoxStats> box;  // none with fewer than 3 values
  std::vector<double> points;   // z beyond the whiskers, ascending; every z without a box
};

// Nothing unless both limits are present.
std::optional<NormalizedBox> NormalizedBoxOf(std::span<const double> values, const ToleranceLimits& limits);

// The characteristics a box plot draws (both limits present), worst first:
// ascending Ppk of the verdict, those without one last, ties in study order.
std::vector<std::size_t> BoxPlotOrder(const Study& study, std::span<const StudyRow> rows);

}  // namespace ketu::study
