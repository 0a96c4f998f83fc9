#include "capability/control_charts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "capability/normal_constants.h"

namespace ketu {

namespace {

constexpr TestSet Test(int t) {
  return static_cast<TestSet>(1u << (t - 1));
}

// The tests run on every point of every refresh. Each reads a few marks of
// the points (the side of the centre, the zone lines beyond, the step from
// the point before) over a window of at most fifteen, so the points go in
// blocks of 64, each mark a bit per point of one word, and each test is a
// few word operations on a block and the end of the one before. Making the
// marks is most of the work: the points are compared with the lines two at
// a time, in the lanes of a vector (GCC's and Clang's vector extension).

using Word = std::uint64_t;
constexpr int kWordBits = 64;

// Beyond a line is strictly beyond it: a point on the line is not.
enum Mark { kAbove, kBelow, kUp1, kDown1, kUp2, kDown2, kUp3, kDown3, kInside, kRising, kFalling, kMarkCount };
using Marks = std::array<Word, kMarkCount>;  // bit j: point j of the block

using Pair = double __attribute__((vector_size(16)));
using PairBits = Word __attribute__((vector_size(16)));

// Values i and i + 1; the last value twice at the end.
Pair PairAt(std::span<const double> v, std::size_t i) {
  if (i + 1 >= v.size()) return Pair{v[i], v[i]};
  Pair pair;
  std::memcpy(&pair, &v[i], sizeof pair);
  return pair;
}

// The marks of the up to 64 points from `first` on.
Marks BlockMarks(std::span<const double> points, double center, std::span<const double> pointSigma,
                 std::span<const double> trend, std::size_t first) {
  const std::size_t count = std::min<std::size_t>(kWordBits, points.size() - first);
  std::array<PairBits, kMarkCount> lanes{};
  const Pair c = {center, center};
  PairBits bit = {1, 2};
  for (std::size_t j = 0; j < count; j += 2, bit <<= 2) {
    const std::size_t i = first + j;
    const Pair x = PairAt(points, i), s = PairAt(pointSigma, i);
    // The first point has no step before it.
    const Pair change = PairAt(trend, i) - (i > 0 ? PairAt(trend, i - 1) : Pair{trend[0], trend[0]});
    const auto mark = [&](Mark m, auto has) { lanes[m] |= reinterpret_cast<PairBits>(has) & bit; };
    mark(kAbove, x > c);
    mark(kBelow, x < c);
    mark(kUp1, x > c + s);
    mark(kDown1, x < c - s);
    mark(kUp2, x > c + 2 * s);
    mark(kDown2, x < c - 2 * s);
    mark(kUp3, x > c + 3 * s);
    mark(kDown3, x < c - 3 * s);
    mark(kInside, (x > c - s) & (x < c + s));
    mark(kRising, change > 0);
    mark(kFalling, change < 0);
  }
  const Word valid = count == kWordBits ? ~Word{0} : (Word{1} << count) - 1;
  Marks marks;
  for (int m = 0; m < kMarkCount; ++m) marks[m] = (lanes[m][0] | lanes[m][1]) & valid;
  return marks;
}

// The mark of the point k before each point of the block (0 < k < 64).
Word Before(Word block, Word previous, int k) {
  return (block << k) | (previous >> (kWordBits - k));
}

// The points that end a run of k or more marked points.
Word RunOf(int k, Word block, Word previous) {
  Word run = block;
  for (int i = 1; i < k; ++i) run &= Before(block, previous, i);
  return run;
}

// The steps that reverse the step before.
Word Reversals(const Marks& block, const Marks& previous) {
  return (block[kRising] & Before(block[kFalling], previous[kFalling], 1)) |
         (block[kFalling] & Before(block[kRising], previous[kRising], 1));
}

// Word t - 1: the points of the block that test t flags, given the marks of
// the block before (none before the first).
std::array<Word, 8> BlockTests(const Marks& b, const Marks& p) {
  // Tests 5 and 6 need the point itself beyond the line, and enough of the
  // window ending at it beyond the same line on the same side.
  const auto twoOfThree = [](Word x, Word px) { return x & (Before(x, px, 1) | Before(x, px, 2)); };
  const auto fourOfFive = [](Word x, Word px) {
    const Word b1 = Before(x, px, 1), b2 = Before(x, px, 2), b3 = Before(x, px, 3), b4 = Before(x, px, 4);
    return x & ((b1 & b2 & (b3 | b4)) | (b3 & b4 & (b1 | b2)));
  };
  // Test 4 reads only the block before's last reversals, which its own
  // marks decide.
  const Word previousReversals = Reversals(p, Marks{});
  return {
      b[kUp3] | b[kDown3],
      RunOf(9, b[kAbove], p[kAbove]) | RunOf(9, b[kBelow], p[kBelow]),
      RunOf(5, b[kRising], p[kRising]) | RunOf(5, b[kFalling], p[kFalling]),  // six points, five steps
      // Fourteen points alternating: thirteen steps, each after the first
      // reversing the one before.
      RunOf(12, Reversals(b, p), previousReversals),
      twoOfThree(b[kUp2], p[kUp2]) | twoOfThree(b[kDown2], p[kDown2]),
      fourOfFive(b[kUp1], p[kUp1]) | fourOfFive(b[kDown1], p[kDown1]),
      RunOf(15, b[kInside], p[kInside]),
      RunOf(8, b[kUp1] | b[kDown1], p[kUp1] | p[kDown1]),  // sides may mix
  };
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
  Marks previous{};
  for (std::size_t first = 0; first < points.size(); first += kWordBits) {
    const Marks block = BlockMarks(points, center, pointSigma, trend, first);
    const std::array<Word, 8> flagged = BlockTests(block, previous);
    for (int t = 1; t <= 8; ++t)
      for (Word w = flagged[t - 1]; w != 0; w &= w - 1) tests[first + std::countr_zero(w)] |= Test(t);
    previous = block;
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
