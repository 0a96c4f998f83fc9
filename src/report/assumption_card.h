// The assumption card: the verdicts the classic tests give on the active
// column with their current settings (the same functions as the classic
// views), and the control chart's tests for special causes. Every test
// says what decided it, so that the card can be checked against the views.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "capability/control_charts.h"

namespace ketu {

// The settings of the classic views that the card and the method comparison
// read from the registry (never write).
struct ClassicSettings {
  double alfa = 0.05;             // `alfa`: the level of the tests and of the bootstrap interval
  double castagliolaDegree = 1;   // `k`: the degree of Castagliola's polynomial
  double bootstrapSize = 10;      // `k` of the bootstrap: values in one resample
};

enum class AssumptionTest {
  Stability,
  NormalitySkewKurtosis,
  NormalityAndersonDarling,
  NormalityShapiroWilk,
  Outliers,
  Independence,
  ControlChart,
};

inline constexpr int ASSUMPTION_TEST_COUNT = 7;

// The names the command line and the JSON use.
constexpr std::string_view TestName(AssumptionTest test) {
  switch (test) {
    case AssumptionTest::Stability: return "stability";
    case AssumptionTest::NormalitySkewKurtosis: return "normality-skew-kurtosis";
    case AssumptionTest::NormalityAndersonDarling: return "normality-anderson-darling";
    case AssumptionTest::NormalityShapiroWilk: return "normality-shapiro-wilk";
    case AssumptionTest::Outliers: return "outliers";
    case AssumptionTest::Independence: return "independence";
    case AssumptionTest::ControlChart: return "control-chart";
  }
  return "";
}

// Absent: the test could not decide (too few values, no spread, ...).
enum class TestVerdict { Pass, Fail, Undecided };

constexpr std::string_view VerdictName(TestVerdict verdict) {
  return verdict == TestVerdict::Pass ? "pass" : verdict == TestVerdict::Fail ? "fail" : "";
}

// What each test reports (every test fails when its statistic exceeds the
// critical value; stability when |statistic| does):
// - stability: von Neumann's TK against 3;
// - normality-skew-kurtosis: TK = Sk²/(6/n) + Ku²/(24/n) against chi-square(2) at alfa;
// - normality-anderson-darling: A² against its critical value (no level);
// - normality-shapiro-wilk: Royston's z of W against the upper-alfa normal point;
// - outliers: the larger of U1 and Un (Grubbs) against t at alfa, snapped to
//   the table's levels up to 20 values as the outlier view does;
// - independence: the largest |r_k / sd_k| over the lags against 1.96;
// - control-chart: the number of points of the X-bar / I chart at which a
//   test for special causes signals, against 0.
// No classic test gives a p-value: `p` stays absent.
struct AssumptionRow {
  AssumptionTest test = AssumptionTest::Stability;
  std::optional<double> statistic, critical, p;
  TestVerdict verdict = TestVerdict::Undecided;
};

struct AssumptionCard {
  std::array<AssumptionRow, ASSUMPTION_TEST_COUNT> rows;  // in the order of AssumptionTest
  // Normal theory needs every test passed; an undecided test does not pass.
  bool AllPass() const;
  const AssumptionRow& Of(AssumptionTest test) const { return rows[static_cast<int>(test)]; }
};

// `values` as stored, in recorded order; `location` the X-bar or I chart of
// the report.
AssumptionCard BuildAssumptionCard(std::span<const double> values, const ClassicSettings& settings,
                                   const ControlChart& location);

}  // namespace ketu
