// Control charts of the subgroups (X-bar with R or S) or of the single
// values (I with MR), and the eight tests for special causes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "capability/report_settings.h"
#include "capability/within_sigma.h"

namespace ketu {

enum class ChartKind { XBar, Individuals, Range, StdDev, MovingRange };

// Tests t = 1..8 that signal at one point, as bit t - 1.
using TestSet = std::uint8_t;

struct ChartSignal {
  int point = 0;  // 1-based
  TestSet tests = 0;
  bool operator==(const ChartSignal&) const = default;
};

// The centre line and the control limits of a run of consecutive points
// (0-based `first`, `count` of them): the points of one subgroup size share
// them. Limits without a sigma are absent.
struct LimitSegment {
  int first = 0, count = 0;
  std::optional<double> center, lcl, ucl;
};

// A point without a value (the spread of a one-value subgroup) is absent.
struct ControlChart {
  ChartKind kind = ChartKind::Individuals;
  std::vector<std::optional<double>> points;
  std::vector<LimitSegment> segments;  // in point order, covering every point
  std::vector<ChartSignal> signalled;  // in point order ("signals" is a keyword of the Qt front end)

  // The segment that holds point i (0-based).
  const LimitSegment& SegmentOf(std::size_t i) const;
};

struct ControlCharts {
  ControlChart location, spread;
};

// Subgroup size 1 gives I-MR; larger sizes X-bar with R (method rbar) or S.
ControlCharts BuildControlCharts(std::span<const double> values, std::span<const Subgroup> subgroups, int subgroupSize,
                                 WithinMethod method, std::optional<double> grandMean,
                                 std::optional<double> sigmaWithin);

// The eight tests on a location chart with centre `center`: point i has the
// sigma `pointSigma[i]` (the zones are 1, 2 and 3 of it), and `trend`
// holds what tests 3 and 4 compare (the points themselves, or their
// standardised values when the subgroup sizes differ). Returns one test set
// per point, flagged at the point that completes each pattern.
std::vector<TestSet> SpecialCauseTests(std::span<const double> points, double center,
                                       std::span<const double> pointSigma, std::span<const double> trend);

}  // namespace ketu
