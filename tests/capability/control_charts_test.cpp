// The eight tests for special causes on planted patterns, and the rules the
// charts add around them. Centre 0 and sigma 1 make every zone line a whole
// number; the expected flags were also produced by the window-by-window
// implementation in tests/capability/capability_report_reference.py.
#include "capability/control_charts.h"

#include <gtest/gtest.h>

#include <vector>

#include "capability/capability_report.h"
#include "capability/report_test_support.h"

namespace ketu {
namespace {

struct PatternCase {
  const char* name;
  std::vector<double> points;
  std::vector<ChartSignal> expected;
};

constexpr TestSet T(int t) {
  return static_cast<TestSet>(1u << (t - 1));
}

const PatternCase kPatterns[] = {
    // -3.0 lies on the 3-sigma line, which is not beyond it; it still makes
    // two of three beyond 2 sigma with -3.01.
    {"BeyondThreeSigma", {0, 3.5, 0, -3.01, 3.0, -3.0}, {{2, T(1)}, {4, T(1)}, {6, T(5)}}},
    {"NineOnOneSide", std::vector<double>(10, 0.5), {{9, T(2)}, {10, T(2)}}},
    // A point on the centre line belongs to neither side.
    {"NineBrokenByTheCentre", {-0.5, -0.5, -0.5, -0.5, 0, -0.5, -0.5, -0.5, -0.5, -0.5, -0.5, -0.5, -0.5}, {}},
    {"SixIncreasing", {-0.5, -0.4, -0.3, -0.2, -0.1, 0.0, 0.1}, {{6, T(3)}, {7, T(3)}}},
    // Equal neighbours neither rise nor fall.
    {"SixDecreasingBrokenByATie", {0.5, 0.4, 0.3, 0.3, 0.2, 0.1, 0.0, -0.1}, {}},
    {"FourteenAlternating",
     {0.1, -0.1, 0.1, -0.1, 0.1, -0.1, 0.1, -0.1, 0.1, -0.1, 0.1, -0.1, 0.1, -0.1},
     {{14, T(4)}}},
    {"ThirteenAlternatingThenATie", {0.1, -0.1, 0.1, -0.1, 0.1, -0.1, 0.1, -0.1, 0.1, -0.1, 0.1, -0.1, 0.1, 0.1}, {}},
    // The flagged point is itself beyond 2 sigma; 2.0 is on the line.
    {"TwoOfThree",
     {2.5, 0, 2.5, 0, 0, 2.5, 2.5, 0.5, 0, -2.5, 2.5, -2.5, 0, 2.0, 2.5},
     {{3, T(5)}, {7, T(5)}, {12, T(5)}}},
    {"FourOfFive",
     {1.5, 1.5, 0, 1.5, 1.5, 0, 0, 0, 0, -1.5, -1.5, -1.0, -1.5, -1.5, 0, 1.5, 1.5, 1.5, 1.5},
     {{5, T(6)}, {14, T(6)}, {19, T(6)}}},
    // 1.0 on the 1-sigma line is not within it.
    {"FifteenWithin",
     {0.5, 0.5, -0.5, -0.5, 0.5, 0.5, -0.5, -0.5, 0.5, 0.5, -0.5, -0.5, 0.5, 0.5, -0.5, -0.5, 1.0, 0.5},
     {{15, T(7)}, {16, T(7)}}},
    {"EightBeyondOneSigma", {1.5, -1.5, 1.5, -1.5, 1.5, -1.5, 1.5, -1.5, 1.0}, {{8, T(8)}}},
    // Patterns overlap: one point can carry several tests.
    {"SeveralAtOnePoint",
     {1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 3.5},
     {{4, T(6)}, {5, T(6)}, {6, T(6)}, {7, T(6)}, {8, T(6) | T(8)}, {9, T(1) | T(2) | T(6) | T(8)}}},
};

class SpecialCauseTest : public ::testing::TestWithParam<PatternCase> {};

std::vector<ChartSignal> Signals(const std::vector<TestSet>& tests) {
  std::vector<ChartSignal> signals;
  for (std::size_t i = 0; i < tests.size(); ++i)
    if (tests[i] != 0) signals.push_back({static_cast<int>(i) + 1, tests[i]});
  return signals;
}

TEST_P(SpecialCauseTest, FlagsThePointThatCompletesThePattern) {
  const PatternCase& c = GetParam();
  const std::vector<double> sigma(c.points.size(), 1.0);
  EXPECT_EQ(c.expected, Signals(SpecialCauseTests(c.points, 0.0, sigma, c.points)));
  // The same pattern moved and stretched is the same pattern.
  std::vector<double> moved;
  for (double x : c.points) moved.push_back(50 + 4 * x);
  const std::vector<double> wider(c.points.size(), 4.0);
  EXPECT_EQ(c.expected, Signals(SpecialCauseTests(moved, 50.0, wider, moved)));
}

// Points on the centre line with no sigma and no step carry no mark at all:
// after any number of them a pattern flags the same points, however it
// falls across the blocks of points the tests work in.
TEST_P(SpecialCauseTest, FlagsTheSameAfterPointsWithoutMarks) {
  const PatternCase& c = GetParam();
  for (int before = 1; before <= 140; ++before) {
    std::vector<double> points(before, 0.0), sigma(before, 0.0), trend(before, c.points.front());
    points.insert(points.end(), c.points.begin(), c.points.end());
    trend.insert(trend.end(), c.points.begin(), c.points.end());
    sigma.resize(points.size(), 1.0);
    std::vector<ChartSignal> expected = c.expected;
    for (ChartSignal& s : expected) s.point += before;
    EXPECT_EQ(expected, Signals(SpecialCauseTests(points, 0.0, sigma, trend))) << before << " points before";
  }
}

INSTANTIATE_TEST_SUITE_P(Patterns, SpecialCauseTest, ::testing::ValuesIn(kPatterns), test::CaseName{});

// Five subgroups of 4 with means rising by 0.1 and one more whose raw mean
// is higher still: six rising means. When the last subgroup is a single
// value its standardised mean is smaller, and tests 3 and 4 compare those.
std::vector<double> RisingSubgroups(int lastSize) {
  std::vector<double> values;
  for (int g = 1; g <= 6; ++g) {
    const double mean = g < 6 ? 0.1 * g : 0.55;
    const int size = g < 6 ? 4 : lastSize;
    for (int i = 0; i < size; ++i) values.push_back(mean + (size == 1 ? 0 : (i % 2 == 0 ? 0.3 : -0.3)));
  }
  return values;
}

TestSet LastPointTests(const std::vector<double>& values) {
  ReportSettings settings;
  settings.subgroupSize = 4;
  settings.method = WithinMethod::Pooled;
  const CapabilityReport r = ComputeReport(values, {}, settings);
  const auto& signals = r.charts.location.signalled;
  return !signals.empty() && signals.back().point == 6 ? signals.back().tests : TestSet{0};
}

TEST(SubgroupCharts, TrendsOfUnequalSubgroupsAreStandardised) {
  EXPECT_TRUE(LastPointTests(RisingSubgroups(4)) & T(3));
  EXPECT_FALSE(LastPointTests(RisingSubgroups(1)) & T(3));
}

// The spread charts use test 1 only: ten ranges in a row below the centre
// are no signal, a range beyond the upper limit is.
TEST(SubgroupCharts, SpreadChartUsesTestOneOnly) {
  std::vector<double> values;
  for (int g = 0; g < 12; ++g) {
    const double half = g == 11 ? 3.0 : (g < 10 ? 0.6 : 0.5);
    for (double d : {-half, half, 0.0}) values.push_back(10 + d);
  }
  ReportSettings settings;
  settings.subgroupSize = 3;
  settings.method = WithinMethod::RBar;
  const CapabilityReport r = ComputeReport(values, {9.0, 10.0, 11.0}, settings);
  EXPECT_EQ(r.charts.spread.kind, ChartKind::Range);
  const std::vector<ChartSignal> expected{{12, T(1)}};
  EXPECT_EQ(expected, r.charts.spread.signalled);
}

// I-MR: the moving-range chart has n - 1 points numbered from 1 sharing one
// centre d2(2) sigma and a lower limit of 0; without a sigma the points
// stay and the limits are absent.
TEST(IndividualsCharts, ShapeWithAndWithoutSigma) {
  ReportSettings settings;
  const CapabilityReport r = ComputeReport(std::vector<double>{1, 4, 2, 8}, {}, settings);
  EXPECT_EQ(r.charts.location.kind, ChartKind::Individuals);
  EXPECT_EQ(r.charts.spread.kind, ChartKind::MovingRange);
  ASSERT_EQ(r.charts.spread.points.size(), 3u);
  EXPECT_EQ(*r.charts.spread.points[2], 6.0);
  ASSERT_EQ(r.charts.spread.segments.size(), 1u);
  const LimitSegment& mr = r.charts.spread.segments[0];
  EXPECT_EQ(mr.count, 3);
  EXPECT_EQ(*mr.lcl, 0.0);
  EXPECT_TRUE(test::RelativelyNear(*r.within.sigma * 1.1283791670955126, *mr.center, 1e-15));

  const CapabilityReport one = ComputeReport(std::vector<double>{5}, {}, settings);
  ASSERT_EQ(one.charts.location.points.size(), 1u);
  EXPECT_EQ(*one.charts.location.points[0], 5.0);
  EXPECT_EQ(*one.charts.location.SegmentOf(0).center, 5.0);
  EXPECT_FALSE(one.charts.location.SegmentOf(0).ucl);
  EXPECT_TRUE(one.charts.spread.points.empty());
  EXPECT_TRUE(one.charts.spread.segments.empty());
}

}  // namespace
}  // namespace ketu
