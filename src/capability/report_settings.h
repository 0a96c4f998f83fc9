// What the user chooses for the capability report: how the values form
// subgroups and which within-subgroup sigma to use, the confidence level of
// the intervals and an optional sample-size plan. The tolerance limits are
// the active column's own and live with the column.
#pragma once

#include <optional>
#include <string_view>

#include "capability/fits/families.h"

namespace ketu {

// The estimators of the within-subgroup sigma.
enum class WithinMethod { Pooled, RBar, SBar, MovingRange, MovingRangeMedian };

inline constexpr WithinMethod kWithinMethods[] = {WithinMethod::Pooled, WithinMethod::RBar, WithinMethod::SBar,
                                                  WithinMethod::MovingRange, WithinMethod::MovingRangeMedian};

// The names the command line and the JSON use.
constexpr std::string_view MethodName(WithinMethod method) {
  switch (method) {
    case WithinMethod::Pooled: return "pooled";
    case WithinMethod::RBar: return "rbar";
    case WithinMethod::SBar: return "sbar";
    case WithinMethod::MovingRange: return "mr";
    case WithinMethod::MovingRangeMedian: return "mrmedian";
  }
  return "";
}

constexpr std::optional<WithinMethod> MethodFromName(std::string_view name) {
  for (WithinMethod method : kWithinMethods)
    if (MethodName(method) == name) return method;
  return std::nullopt;
}

// The subgroup methods need subgroups; the moving ranges need single values.
constexpr bool MethodFitsSize(WithinMethod method, int subgroupSize) {
  const bool movingRange = method == WithinMethod::MovingRange || method == WithinMethod::MovingRangeMedian;
  return movingRange ? subgroupSize == 1 : subgroupSize > 1;
}

constexpr WithinMethod DefaultMethod(int subgroupSize) {
  return subgroupSize > 1 ? WithinMethod::Pooled : WithinMethod::MovingRange;
}

struct SampleSizePlan {
  double plannedCpk = 1.33;
  double lowerBound = 1.0;
};

struct ReportSettings {
  int subgroupSize = 1;
  WithinMethod method = WithinMethod::MovingRange;
  double confidence = 0.95;  // two-sided level 1 - alpha
  std::optional<SampleSizePlan> plan;
  // The fitted distribution the report shows; nothing: the default (see
  // ShownDistribution).
  std::optional<DistributionFamily> distribution;
};

}  // namespace ketu
