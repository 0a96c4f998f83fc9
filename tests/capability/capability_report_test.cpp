// The whole report against an independent computation: every case of
// tests/data/capability_report_reference.txt, which
// tests/capability/capability_report_reference.py writes with mpmath from the
// definitions (exact fractions for the sums, 30 digits for the rest). Then a
// published example and the invariances a capability study relies on.
#include "capability/capability_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "capability/report_test_support.h"

namespace ketu {
namespace {

using test::OptionalNear;
using test::RelativelyNear;
using Numbers = std::vector<std::optional<double>>;

struct ReferenceCase {
  std::string name;
  std::vector<double> values;
  ReportSettings settings;
  ToleranceLimits limits;
  std::map<std::string, Numbers> numbers;
  std::map<std::string, std::vector<ChartSignal>> signals;
};

std::optional<double> ReadNumber(const std::string& word) {
  if (word == "null" || word == "-") return std::nullopt;
  double v = 0;
  std::from_chars(word.data(), word.data() + word.size(), v);
  return v;
}

std::vector<std::string> Words(std::istringstream& line) {
  std::vector<std::string> words;
  for (std::string w; line >> w;) words.push_back(w);
  return words;
}

// "7:1,5" is point 7 with tests 1 and 5.
ChartSignal ReadSignal(const std::string& word) {
  ChartSignal s;
  const auto colon = word.find(':');
  s.point = std::stoi(word.substr(0, colon));
  std::istringstream tests(word.substr(colon + 1));
  for (std::string t; std::getline(tests, t, ',');) s.tests |= static_cast<TestSet>(1u << (std::stoi(t) - 1));
  return s;
}

std::vector<ReferenceCase> ReadReferenceCases() {
  std::vector<ReferenceCase> cases;
  std::ifstream file(KETU_TEST_DATA "/capability_report_reference.txt");
  for (std::string text; std::getline(file, text);) {
    std::istringstream line(text);
    std::string key;
    line >> key;
    std::vector<std::string> words = Words(line);
    if (key == "case") {
      cases.emplace_back().name = words.at(0);
      std::replace(cases.back().name.begin(), cases.back().name.end(), '.', '_');
      continue;
    }
    if (cases.empty() || key == "end") continue;
    ReferenceCase& c = cases.back();
    if (key == "values") {
      for (const std::string& w : words) c.values.push_back(*ReadNumber(w));
    } else if (key == "settings") {
      c.settings.subgroupSize = std::stoi(words.at(0));
      c.settings.method = *MethodFromName(words.at(1));
      c.settings.confidence = *ReadNumber(words.at(2));
      if (words.size() == 5) c.settings.plan = SampleSizePlan{*ReadNumber(words[3]), *ReadNumber(words[4])};
    } else if (key == "limits") {
      c.limits = {ReadNumber(words.at(0)), ReadNumber(words.at(1)), ReadNumber(words.at(2))};
    } else if (key.ends_with("signals")) {
      for (const std::string& w : words) c.signals[key].push_back(ReadSignal(w));
      c.signals[key];  // an empty list is a claim too
    } else {
      for (const std::string& w : words) c.numbers[key].push_back(ReadNumber(w));
    }
  }
  return cases;
}

Numbers One(std::optional<double> v) {
  return {v};
}
Numbers One(std::optional<int> v) {
  return {v ? std::optional<double>(*v) : std::nullopt};
}

// The report's value for a key of the reference file.
Numbers Actual(const CapabilityReport& r, const std::string& key) {
  const auto side = [&](const SigmaResult& s, const std::string& k) -> Numbers {
    const CapabilityIndices& ix = s.indices;
    const IndexIntervals& ci = s.intervals;
    const auto low = [](const std::optional<Interval>& i) { return i ? std::optional(i->low) : std::nullopt; };
    const auto high = [](const std::optional<Interval>& i) { return i ? std::optional(i->high) : std::nullopt; };
    const std::map<std::string, std::optional<double>> m{{"sigma", s.sigma},        {"Cp", ix.Cp},
                                                         {"CPL", ix.CPL},           {"CPU", ix.CPU},
                                                         {"Cpk", ix.Cpk},           {"below", ix.ppm.below},
                                                         {"above", ix.ppm.above},   {"total", ix.ppm.total},
                                                         {"z", ix.zBench},          {"Cp_lo", low(ci.Cp)},
                                                         {"Cp_hi", high(ci.Cp)},    {"Cp_lower", ci.CpLower},
                                                         {"Cpk_lo", low(ci.Cpk)},   {"Cpk_hi", high(ci.Cpk)},
                                                         {"Cpk_lower", ci.CpkLower}};
    if (k == "df") return One(s.df);
    return {m.at(k)};
  };
  const auto rest = [&](const std::string& prefix) { return key.substr(prefix.size()); };
  if (key == "mean") return One(r.mean);
  if (key.starts_with("within.")) return side(r.within, rest("within."));
  if (key.starts_with("overall.")) return side(r.overall, rest("overall."));
  if (key == "observed.below") return One(r.observed.below);
  if (key == "observed.above") return One(r.observed.above);
  if (key == "observed.total") return One(r.observed.total);
  if (key == "stability") return One(r.stabilityRatio);
  if (key == "sample_size") {
    if (!r.sampleSize || !r.sampleSize->n) return {std::nullopt};
    return {static_cast<double>(*r.sampleSize->n)};
  }
  const ControlChart& chart = key.starts_with("location.") ? r.charts.location : r.charts.spread;
  const std::string part = key.substr(key.find('.') + 1);
  if (part == "points") return chart.points;
  Numbers perPoint;
  for (std::size_t i = 0; i < chart.points.size(); ++i) {
    const LimitSegment& s = chart.SegmentOf(i);
    perPoint.push_back(part == "center" ? s.center : part == "lcl" ? s.lcl : s.ucl);
  }
  return perPoint;
}

class ReferenceReportTest : public ::testing::TestWithParam<ReferenceCase> {};

// The values themselves are binary approximations of their decimals: the
// piston rings' 74.030 is off by up to 7e-15, which is 2e-12 of a range of
// 0.004, and a normal tail at z = -4.8 magnifies the relative error of its
// argument z^2 = 23 times. The worst case here is 3e-12; 1e-11 covers it and
// is a hundred times inside the 1e-9 the report promises.
TEST_P(ReferenceReportTest, AgreesWithIndependentComputation) {
  const ReferenceCase& c = GetParam();
  const CapabilityReport r = ComputeReport(c.values, c.limits, c.settings);
  EXPECT_EQ(r.n, static_cast<int>(c.values.size()));
  for (const auto& [key, expected] : c.numbers) {
    const Numbers actual = Actual(r, key);
    ASSERT_EQ(expected.size(), actual.size()) << key;
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_TRUE(OptionalNear(expected[i], actual[i], 1e-11)) << key << "[" << i << "]";
  }
  for (const auto& [key, expected] : c.signals) {
    const ControlChart& chart = key.starts_with("location.") ? r.charts.location : r.charts.spread;
    EXPECT_EQ(expected, chart.signalled) << key;
  }
}

const std::vector<ReferenceCase>& ReferenceCases() {
  static const std::vector<ReferenceCase> cases = ReadReferenceCases();
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReferenceReportTest, ::testing::ValuesIn(ReferenceCases()), test::CaseName{});

TEST(ReferenceReport, FileIsRead) {
  EXPECT_FALSE(ReferenceCases().empty());
}

// D. C. Montgomery, Introduction to Statistical Quality Control (6th ed.,
// Wiley 2009), the piston-ring inside diameters of chapter 6: 25 samples of
// 5, in mm. Printed: x-double-bar 74.001, R-bar 0.023, X-bar chart limits
// 73.988 and 74.014, R chart upper limit 0.049 and lower 0, every point in
// control; with the limits 74.000 +- 0.05, sigma = R-bar/d2 = 0.0099
// and Cp = 1.68. The book rounds to the digits it prints, so each number is
// held to half a unit of its last digit unless said otherwise.
const std::vector<double> kPistonRings{
    74.030, 74.002, 74.019, 73.992, 74.008, 73.995, 73.992, 74.001, 74.011, 74.004, 73.988, 74.024, 74.021, 74.005,
    74.002, 74.002, 73.996, 73.993, 74.015, 74.009, 73.992, 74.007, 74.015, 73.989, 74.014, 74.009, 73.994, 73.997,
    73.985, 73.993, 73.995, 74.006, 73.994, 74.000, 74.005, 73.985, 74.003, 73.993, 74.015, 73.988, 74.008, 73.995,
    74.009, 74.005, 74.004, 73.998, 74.000, 73.990, 74.007, 73.995, 73.994, 73.998, 73.994, 73.995, 73.990, 74.004,
    74.000, 74.007, 74.000, 73.996, 73.983, 74.002, 73.998, 73.997, 74.012, 74.006, 73.967, 73.994, 74.000, 73.984,
    74.012, 74.014, 73.998, 73.999, 74.007, 74.000, 73.984, 74.005, 73.998, 73.996, 73.994, 74.012, 73.986, 74.005,
    74.007, 74.006, 74.010, 74.018, 74.003, 74.000, 73.984, 74.002, 74.003, 74.005, 73.997, 74.000, 74.010, 74.013,
    74.020, 74.003, 73.982, 74.001, 74.015, 74.005, 73.996, 74.004, 73.999, 73.990, 74.006, 74.009, 74.010, 73.989,
    73.990, 74.009, 74.014, 74.015, 74.008, 73.993, 74.000, 74.010, 73.982, 73.984, 73.995, 74.017, 74.013};

TEST(PublishedExample, PistonRingXbarRChart) {
  ReportSettings settings;
  settings.subgroupSize = 5;
  settings.method = WithinMethod::RBar;
  const CapabilityReport r = ComputeReport(kPistonRings, {73.95, 74.0, 74.05}, settings);
  EXPECT_EQ(r.subgroupCount, 25);
  EXPECT_EQ(r.charts.location.kind, ChartKind::XBar);
  EXPECT_EQ(r.charts.spread.kind, ChartKind::Range);
  EXPECT_NEAR(74.001, *r.mean, 0.0005);
  ASSERT_EQ(r.charts.location.segments.size(), 1u);
  const LimitSegment& xbar = r.charts.location.segments[0];
  const LimitSegment& range = r.charts.spread.segments[0];
  EXPECT_NEAR(0.023, *range.center, 0.0005);  // d2 sigma = R-bar
  // The book forms the limits from the rounded 74.001 and 0.023: one unit.
  EXPECT_NEAR(73.988, *xbar.lcl, 0.001);
  EXPECT_NEAR(74.014, *xbar.ucl, 0.001);
  EXPECT_NEAR(0.049, *range.ucl, 0.0005);
  EXPECT_EQ(0.0, *range.lcl);
  EXPECT_TRUE(r.charts.location.signalled.empty());
  EXPECT_TRUE(r.charts.spread.signalled.empty());
  // Sigma and Cp the book takes from the rounded R-bar 0.023, 1 % below
  // the exact 0.02324: held to that 1 % and half a unit of the last digit.
  EXPECT_NEAR(0.0099, *r.within.sigma, 0.0099 * 0.0105 + 0.00005);
  EXPECT_NEAR(1.68, *r.within.indices.Cp, 1.68 * 0.0105 + 0.005);
}

// A capability study must not depend on the unit or the origin of the
// measurement: shifting and scaling the values and the limits together
// leaves every index, fraction and interval as it was, and scales the sigmas.
TEST(ReportInvariance, ShiftAndScaleOfValuesAndLimits) {
  ReportSettings settings;
  settings.subgroupSize = 5;
  settings.method = WithinMethod::SBar;
  settings.plan = SampleSizePlan{1.33, 1.0};
  const ToleranceLimits limits{73.95, 74.0, 74.05};
  const double shift = -74.0, scale = 1000.0;  // deviations from nominal in micrometres
  std::vector<double> moved;
  for (double x : kPistonRings) moved.push_back((x + shift) * scale);
  const ToleranceLimits movedLimits{(*limits.LSL + shift) * scale, 0.0, (*limits.USL + shift) * scale};
  const CapabilityReport a = ComputeReport(kPistonRings, limits, settings);
  const CapabilityReport b = ComputeReport(moved, movedLimits, settings);
  // The moved values carry their own rounding (74.030 - 74 is not 0.030
  // exactly), about 1e-13 relative to the deviations.
  constexpr double tolerance = 1e-10;
  for (const auto& [x, y] : {std::pair{a.within, b.within}, std::pair{a.overall, b.overall}}) {
    EXPECT_TRUE(RelativelyNear(*x.sigma * scale, *y.sigma, tolerance));
    EXPECT_TRUE(OptionalNear(x.indices.Cp, y.indices.Cp, tolerance));
    EXPECT_TRUE(OptionalNear(x.indices.Cpk, y.indices.Cpk, tolerance));
    EXPECT_TRUE(OptionalNear(x.indices.ppm.total, y.indices.ppm.total, tolerance));
    EXPECT_TRUE(OptionalNear(x.intervals.CpkLower, y.intervals.CpkLower, tolerance));
  }
  EXPECT_TRUE(OptionalNear(a.stabilityRatio, b.stabilityRatio, tolerance));
  EXPECT_EQ(a.charts.location.signalled, b.charts.location.signalled);
}

// The report of values in one order is not that of another: the subgroups,
// the moving ranges and the charts follow the recorded order, the overall
// figures do not.
TEST(ReportInvariance, OrderMattersOnlyWithin) {
  std::vector<double> sorted = kPistonRings;
  std::sort(sorted.begin(), sorted.end());
  ReportSettings settings;
  settings.subgroupSize = 5;
  settings.method = WithinMethod::Pooled;
  const CapabilityReport a = ComputeReport(kPistonRings, {73.95, 74.0, 74.05}, settings);
  const CapabilityReport b = ComputeReport(sorted, {73.95, 74.0, 74.05}, settings);
  // Sums in another order round differently: 1e-12 of values near 74.
  EXPECT_TRUE(RelativelyNear(*a.overall.sigma, *b.overall.sigma, 1e-12));
  EXPECT_TRUE(RelativelyNear(*a.overall.indices.Cpk, *b.overall.indices.Cpk, 1e-12));
  // Sorted subgroups hold neighbouring values: far less spread within.
  EXPECT_LT(*b.within.sigma, *a.within.sigma / 3);
  EXPECT_FALSE(b.charts.location.signalled.empty());
}

}  // namespace
}  // namespace ketu
