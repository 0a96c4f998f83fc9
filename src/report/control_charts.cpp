#include "report/control_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "report/normal_constants.h"

namespace ketu {

namespace {

constexpr TestSet Test(int t) {
  return static_cast<TestSet>(1u << (t - 1));
}

// The tests run on every point of every refresh, so they keep what they
// need as they go: the length of the current run of each property the runs
// test, and the last few marks beyond 1 and 2 sigma for the windows.

// The length of the current run of points with a property.
struct Run {
  int length = 0;
  void Push(bool has) { length = has ? length + 1 : 0; }
};

// The last 32 marks of a property, newest in bit 0.
class Marks {
 public:
  void Push(bool has) { bits_ = (bits_ << 1) | static_cast<std::uint32_t>(has); }
  int CountOfLast(int k) const {
    int count = 0;
    for (int i = 0; i < k; ++i) count += static_cast<int>((bits_ >> i) & 1u);
    return count;
  }

 private:
  std::uint32_t bits_ = 0;
};

TestSet If(bool condition, int t) {
  return static_cast<TestSet>(condition << (t - 1));
}

std::vector<ChartSignal> SignalsOf(const std::vector<TestSet>& tests) {
  std::vector<ChartSignal> signals;
  for (std::size_t i = 0; i < tests.size(); ++i)
    if (tests[i] != 0) signals.push_back({static_cast<int>(i) + 1, tests[i]});
  return signals;
}

// Test 1 alone, for the spread charts.
std::vector<ChartSignal> PointsBeyondLimits(const ControlChart& chart) {
  std::vector<ChartSignal> signals;
  for (const LimitSegment& s : chart.segments) {
    if (!s.lcl || !s.ucl) continue;
    for (int i = s.first; i < s.first + s.count; ++i) {
      const auto& x = chart.points[static_cast<std::size_t>(i)];
      if (x && (*x > *s.ucl || *x < *s.lcl)) signals.push_back({i + 1, Test(1)});
    }
  }
  return signals;
}

// The spread chart's lines for a subgroup of `size` values: the centre
// k sigma and k sigma +- 3 (its standard deviation), the lower one at least 0.
LimitSegment SpreadSegment(ChartKind kind, int size, std::optional<double> sigma) {
  LimitSegment s;
  if (!sigma || size < 2) return s;
  double center = 0, spread = 0;
  if (kind == ChartKind::StdDev) {
    const double c4 = C4(size);
    center = c4 * *sigma;
    spread = 3 * *sigma * std::sqrt(1 - c4 * c4);
  } else {
    center = D2(size) * *sigma;
    spread = 3 * D3(size) * *sigma;
  }
  s.center = center;
  s.lcl = kind == ChartKind::MovingRange ? 0.0 : std::max(0.0, center - spread);
  s.ucl = center + spread;
  return s;
}

// The location chart: centre x-double-bar, limits +- 3 sigma / sqrt(n_i),
// and the eight tests.
// Consecutive points from subgroups of one size.
struct SizeRun {
  int size, count;
};

void FillLocationChart(ControlChart& chart, std::span<const double> points, std::span<const SizeRun> runs,
                       std::span<const double> trend, std::optional<double> mean, std::optional<double> sigma) {
  chart.points.assign(points.begin(), points.end());
  std::vector<double> pointSigma(points.size());
  int first = 0;
  for (const SizeRun& run : runs) {
    LimitSegment s;
    s.first = first;
    s.count = run.count;
    s.center = mean;
    if (mean && sigma) {
      const double oneSigma = *sigma / std::sqrt(static_cast<double>(run.size));
      s.lcl = *mean - 3 * oneSigma;
      s.ucl = *mean + 3 * oneSigma;
      std::fill_n(pointSigma.begin() + first, run.count, oneSigma);
    }
    chart.segments.push_back(s);
    first += run.count;
  }
  if (mean && sigma) chart.signalled = SignalsOf(SpecialCauseTests(points, *mean, pointSigma, trend));
}

ControlCharts IndividualsCharts(std::span<const double> values, std::optional<double> mean,
                                std::optional<double> sigma) {
  ControlCharts charts;
  charts.location.kind = ChartKind::Individuals;
  charts.spread.kind = ChartKind::MovingRange;
  const std::vector<SizeRun> ones{{1, static_cast<int>(values.size())}};
  FillLocationChart(charts.location, values, values.empty() ? std::span<const SizeRun>() : ones, values, mean, sigma);
  const std::vector<double> ranges = MovingRanges(values);
  charts.spread.points.assign(ranges.begin(), ranges.end());
  LimitSegment s = SpreadSegment(ChartKind::MovingRange, 2, sigma);
  s.count = static_cast<int>(ranges.size());
  if (s.count > 0) charts.spread.segments.push_back(s);
  charts.spread.signalled = PointsBeyondLimits(charts.spread);
  return charts;
}

ControlCharts SubgroupCharts(std::span<const Subgroup> subgroups, WithinMethod method, std::optional<double> mean,
                             std::optional<double> sigma) {
  const std::size_t k = subgroups.size();
  ControlCharts charts;
  charts.location.kind = ChartKind::XBar;
  charts.spread.kind = method == WithinMethod::RBar ? ChartKind::Range : ChartKind::StdDev;
  std::vector<int> sizes(k);
  std::vector<double> means(k), trend(k);
  charts.spread.points.resize(k);
  for (std::size_t i = 0; i < k; ++i) {
    const Subgroup& g = subgroups[i];
    sizes[i] = g.size;
    means[i] = g.mean;
    if (g.size > 1) charts.spread.points[i] = charts.spread.kind == ChartKind::Range ? g.range : *g.sd;
  }
  // Means of different sizes are compared as standardised values.
  const bool equalSizes = std::all_of(sizes.begin(), sizes.end(), [&](int s) { return s == sizes.front(); });
  const bool standardise = !equalSizes && mean && sigma && *sigma > 0;
  for (std::size_t i = 0; i < k; ++i)
    trend[i] = standardise ? (means[i] - *mean) / (*sigma / std::sqrt(static_cast<double>(sizes[i]))) : means[i];
  std::vector<SizeRun> runs;
  for (int size : sizes) {
    if (!runs.empty() && runs.back().size == size)
      ++runs.back().count;
    else
      runs.push_back({size, 1});
  }
  FillLocationChart(charts.location, means, runs, trend, mean, sigma);
  for (const LimitSegment& location : charts.location.segments) {
    LimitSegment s = SpreadSegment(charts.spread.kind, sizes[static_cast<std::size_t>(location.first)], sigma);
    s.first = location.first;
    s.count = location.count;
    charts.spread.segments.push_back(s);
  }
  charts.spread.signalled = PointsBeyondLimits(charts.spread);
  return charts;
}

}  // namespace

const LimitSegment& ControlChart::SegmentOf(std::size_t i) const {
  for (const LimitSegment& s : segments)
    if (static_cast<int>(i) < s.first + s.count) return s;
  return segments.back();
}

std::vector<TestSet> SpecialCauseTests(std::span<const double> points, double center,
                                       std::span<const double> pointSigma, std::span<const double> trend) {
  std::vector<TestSet> tests(points.size(), 0);
  Run above, below, rising, falling, alternating, inside, outside;
  Marks above1, below1, above2, below2;
  int previousStep = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double x = points[i], s = pointSigma[i];
    // Beyond a zone line is strictly beyond it: a point on the line is not.
    const bool up1 = x > center + s, down1 = x < center - s;
    const bool up2 = x > center + 2 * s, down2 = x < center - 2 * s;
    above1.Push(up1);
    below1.Push(down1);
    above2.Push(up2);
    below2.Push(down2);
    above.Push(x > center);
    below.Push(x < center);
    inside.Push(x > center - s && x < center + s);
    outside.Push(up1 || down1);  // sides may mix
    // The first point has no step before it.
    const double change = i > 0 ? trend[i] - trend[i - 1] : 0.0;
    const int step = (change > 0) - (change < 0);
    rising.Push(step > 0);
    falling.Push(step < 0);
    // A step that reverses the one before continues the alternation; any
    // other rise or fall starts a new one.
    alternating.length = step == 0 ? 0 : (step == -previousStep ? alternating.length + 1 : 1);
    previousStep = step;

    TestSet t = If(above.length >= 9 || below.length >= 9, 2) |
                If(rising.length >= 5 || falling.length >= 5, 3) |  // six points, five steps
                If(alternating.length >= 13, 4) |                   // fourteen points
                If(inside.length >= 15, 7) | If(outside.length >= 8, 8);
    // Tests 1, 5 and 6 need the point itself beyond 1 sigma; for 5 and 6 so
    // must enough of the window ending at it be, on the same side.
    if (up1 || down1) {
      const Marks& beyond1 = up1 ? above1 : below1;
      const Marks& beyond2 = up1 ? above2 : below2;
      t |= If(x > center + 3 * s || x < center - 3 * s, 1) | If((up2 || down2) && beyond2.CountOfLast(3) >= 2, 5) |
           If(beyond1.CountOfLast(5) >= 4, 6);
    }
    tests[i] = t;
  }
  return tests;
}

ControlCharts BuildControlCharts(std::span<const double> values, std::span<const Subgroup> subgroups, int subgroupSize,
                                 WithinMethod method, std::optional<double> grandMean,
                                 std::optional<double> sigmaWithin) {
  if (subgroupSize <= 1) return IndividualsCharts(values, grandMean, sigmaWithin);
  return SubgroupCharts(subgroups, method, grandMean, sigmaWithin);
}

}  // namespace ketu
