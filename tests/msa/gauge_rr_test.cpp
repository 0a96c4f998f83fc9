// The gauge R&R's design checks and refusals, the grouping of a long table,
// its settings, and properties the reference cases cannot show on their own:
// the order of replicates and a change of units leave the study as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "msa/gauge_rr.h"
#include "test_support.h"

namespace ketu::msa {
namespace {

using test::RelativelyNear;

// p parts "1".."p", operators "A", "B", ..., r readings per cell: a part
// effect, an operator effect and noise from a fixed pattern.
GaugeTable Balanced(int p, int o, int r) {
  GaugeTable t;
  for (int i = 0; i < p; ++i) t.parts.push_back(std::to_string(i + 1));
  for (int j = 0; j < o; ++j) t.operators.push_back(std::string(1, static_cast<char>('A' + j)));
  for (int i = 0; i < p; ++i)
    for (int j = 0; j < o; ++j) {
      std::vector<double> cell;
      for (int k = 0; k < r; ++k) cell.push_back(10 + 0.3 * i + 0.05 * j + 0.01 * ((i * 7 + j * 3 + k * 5) % 11));
      t.cells.push_back(cell);
    }
  return t;
}

struct DesignCase {
  const char* name;
  GaugeTable table;
  Problem kind;
  std::string part, operatorLabel;
  long long count, expected;
};

GaugeTable WithCell(GaugeTable t, std::size_t part, std::size_t op, std::vector<double> values) {
  t.cells[part * t.operators.size() + op] = std::move(values);
  return t;
}

std::vector<DesignCase> DesignCases() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  return {
      {"one_part", Balanced(1, 3, 2), Problem::TooFewParts, "", "", 1, 0},
      {"one_operator", Balanced(4, 1, 2), Problem::TooFewOperators, "", "", 1, 0},
      {"one_replicate", Balanced(4, 3, 1), Problem::TooFewReplicates, "", "", 1, 0},
      // Part 3 by operator B has 2 readings where every other cell has 3.
      {"missing_replicate", WithCell(Balanced(4, 3, 3), 2, 1, {10, 10.1}), Problem::CellCountDiffers, "3", "B", 2, 3},
      {"extra_replicate", WithCell(Balanced(4, 3, 2), 3, 2, {10, 10.1, 10.2}), Problem::CellCountDiffers, "4", "C", 3,
       2},
      {"empty_cell", WithCell(Balanced(4, 3, 2), 1, 0, {}), Problem::CellEmpty, "2", "A", 0, 0},
      {"not_a_number", WithCell(Balanced(3, 2, 2), 2, 1, {10, nan}), Problem::ValueOutOfRange, "3", "B", 0, 0},
      {"too_large", WithCell(Balanced(3, 2, 2), 0, 1, {1e36, 10}), Problem::ValueOutOfRange, "1", "B", 0, 0},
  };
}

void PrintTo(const DesignCase& c, std::ostream* os) { *os << c.name; }

class GaugeDesign : public ::testing::TestWithParam<DesignCase> {};

TEST_P(GaugeDesign, RefusedNamingTheCell) {
  const DesignCase& c = GetParam();
  const GaugeRRResult result = ComputeGaugeRR(c.table, {}, {});
  ASSERT_TRUE(std::holds_alternative<Refusal>(result));
  const Refusal& r = std::get<Refusal>(result);
  EXPECT_EQ(c.kind, r.kind);
  EXPECT_EQ(c.part, r.part);
  EXPECT_EQ(c.operatorLabel, r.operatorLabel);
  EXPECT_EQ(c.count, r.count);
  EXPECT_EQ(c.expected, r.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, GaugeDesign, ::testing::ValuesIn(DesignCases()), test::CaseName());

TEST(GaugeReadings, LabelsInOrderOfFirstAppearanceComparedExactly) {
  const std::vector<GaugeReading> readings = {
      {"01", "Bea", 1.0}, {"1", "Al", 2.0}, {"01", "Al", 3.0}, {"1", "Bea", 4.0},
      {"1", "Al", 5.0},   {"01", "Bea", 6.0}, {"1", "Bea", 7.0}, {"01", "Al", 8.0},
  };
  const auto grouped = GroupReadings(readings);
  ASSERT_TRUE(std::holds_alternative<GaugeTable>(grouped));
  const GaugeTable& t = std::get<GaugeTable>(grouped);
  EXPECT_EQ((std::vector<std::string>{"01", "1"}), t.parts);
  EXPECT_EQ((std::vector<std::string>{"Bea", "Al"}), t.operators);
  EXPECT_EQ((std::vector<double>{1, 6}), t.Cell(0, 0));
  EXPECT_EQ((std::vector<double>{3, 8}), t.Cell(0, 1));
  EXPECT_EQ((std::vector<double>{4, 7}), t.Cell(1, 0));
  EXPECT_EQ((std::vector<double>{2, 5}), t.Cell(1, 1));
}

// 20000 readings, each of its own part and operator, would need 4e8 cells:
// refused at the first empty one without making room for them.
TEST(GaugeReadings, ManyLabelsRefusedBeforeTheirCells) {
  std::vector<GaugeReading> readings;
  for (int k = 0; k < 20000; ++k) readings.push_back({"p" + std::to_string(k), "o" + std::to_string(k), 1.0});
  const auto grouped = GroupReadings(readings);
  ASSERT_TRUE(std::holds_alternative<Refusal>(grouped));
  const Refusal& r = std::get<Refusal>(grouped);
  EXPECT_EQ(Problem::CellEmpty, r.kind);
  EXPECT_EQ("p0", r.part);
  EXPECT_EQ("o1", r.operatorLabel);
}

struct SettingsCase {
  const char* name;
  GaugeRRSettings settings;
  GaugeLimits limits;
  std::optional<Problem> kind;
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class GaugeSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(GaugeSettings, CheckedBeforeAnyComputation) {
  const SettingsCase& c = GetParam();
  const GaugeRRResult result = ComputeGaugeRR(Balanced(3, 2, 2), c.limits, c.settings);
  if (!c.kind) {
    EXPECT_TRUE(std::holds_alternative<GaugeRRStudy>(result));
    return;
  }
  ASSERT_TRUE(std::holds_alternative<Refusal>(result));
  EXPECT_EQ(*c.kind, std::get<Refusal>(result).kind);
}

const double kInf = std::numeric_limits<double>::infinity(), kNan = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, GaugeSettings,
    ::testing::Values(SettingsCase{"defaults", {}, {}, std::nullopt},
                      SettingsCase{"alpha_0_and_one_limit", {5.15, 0}, {9.0, std::nullopt}, std::nullopt},
                      SettingsCase{"alpha_1", {6, 1}, {9.0, 11.0}, std::nullopt},
                      SettingsCase{"k_0", {0, 0.05}, {}, Problem::MultiplierNotPositive},
                      SettingsCase{"k_negative", {-6, 0.05}, {}, Problem::MultiplierNotPositive},
                      SettingsCase{"k_infinite", {kInf, 0.05}, {}, Problem::MultiplierNotPositive},
                      SettingsCase{"k_nan", {kNan, 0.05}, {}, Problem::MultiplierNotPositive},
                      SettingsCase{"alpha_negative", {6, -0.01}, {}, Problem::AlphaOutOfRange},
                      SettingsCase{"alpha_above_1", {6, 1.01}, {}, Problem::AlphaOutOfRange},
                      SettingsCase{"alpha_nan", {6, kNan}, {}, Problem::AlphaOutOfRange},
                      SettingsCase{"limits_equal", {}, {10.0, 10.0}, Problem::LimitsOrder},
                      SettingsCase{"limits_reversed", {}, {11.0, 9.0}, Problem::LimitsOrder},
                      SettingsCase{"limit_infinite", {}, {std::nullopt, kInf}, Problem::ValueOutOfRange}),
    test::CaseName());

// Replicates are not numbered: reversing each cell changes no number beyond
// the last bits of its sums.
TEST(GaugeRR, OrderOfReplicatesDoesNotMatter) {
  const GaugeTable table = Balanced(6, 3, 3);
  GaugeTable reversed = table;
  for (auto& cell : reversed.cells) std::reverse(cell.begin(), cell.end());
  const auto a = std::get<GaugeRRStudy>(ComputeGaugeRR(table, {9.0, 13.0}, {}));
  const auto b = std::get<GaugeRRStudy>(ComputeGaugeRR(reversed, {9.0, 13.0}, {}));
  EXPECT_TRUE(RelativelyNear(a.anova.repeatability.SS, b.anova.repeatability.SS, 1e-13));
  EXPECT_TRUE(RelativelyNear(a.components.gaugeRR.variance, b.components.gaugeRR.variance, 1e-13));
  EXPECT_EQ(a.ndc, b.ndc);
}

// Readings in other units (x 25.4, shifted by 1000) give the same F, p,
// percentages and ndc, and variances scaled by 25.4^2: 1e-10 allows for the
// digits the shift costs the deviations (1000 / 0.1 spread, 1e4 x 1e-16).
TEST(GaugeRR, UnitsDoNotChangeTheVerdict) {
  const GaugeTable table = Balanced(5, 3, 2);
  GaugeTable scaled = table;
  for (auto& cell : scaled.cells)
    for (double& v : cell) v = 1000 + 25.4 * v;
  const auto a = std::get<GaugeRRStudy>(ComputeGaugeRR(table, {9.0, 13.0}, {6, 1}));
  const auto b = std::get<GaugeRRStudy>(ComputeGaugeRR(scaled, {1000 + 25.4 * 9, 1000 + 25.4 * 13}, {6, 1}));
  EXPECT_TRUE(RelativelyNear(*a.anova.parts.F, *b.anova.parts.F, 1e-10));
  EXPECT_TRUE(RelativelyNear(*a.anova.interaction->p, *b.anova.interaction->p, 1e-10));
  EXPECT_TRUE(RelativelyNear(25.4 * 25.4 * a.components.total.variance, b.components.total.variance, 1e-10));
  EXPECT_TRUE(RelativelyNear(*a.components.gaugeRR.pctStudyVariation, *b.components.gaugeRR.pctStudyVariation, 1e-10));
  EXPECT_TRUE(RelativelyNear(*a.components.gaugeRR.pctTolerance, *b.components.gaugeRR.pctTolerance, 1e-10));
  EXPECT_EQ(a.ndc, b.ndc);
}

// The R chart's points: each cell's largest minus smallest replicate, in
// the cells' order, whatever order the replicates came in.
TEST(GaugeRR, CellRangesInCellOrder) {
  GaugeTable table = WithCell(WithCell(Balanced(2, 2, 3), 0, 1, {10.5, 10.1, 10.3}), 1, 0, {7, 7, 7});
  table.cells[0] = {10.2, 10.0, 10.7};
  table.cells[3] = {11.0, 12.5, 11.5};
  const auto s = std::get<GaugeRRStudy>(ComputeGaugeRR(table, {}, {}));
  ASSERT_EQ(s.cellRanges.size(), 4u);
  EXPECT_DOUBLE_EQ(s.cellRanges[0], 10.7 - 10.0);
  EXPECT_DOUBLE_EQ(s.cellRanges[1], 10.5 - 10.1);
  EXPECT_EQ(s.cellRanges[2], 0.0);
  EXPECT_DOUBLE_EQ(s.cellRanges[3], 12.5 - 11.0);
}

TEST(GaugeRR, VerdictBands) {
  EXPECT_EQ(std::nullopt, GaugeVerdictOf(std::nullopt));
  EXPECT_EQ(GaugeVerdict::Acceptable, GaugeVerdictOf(9.99));
  EXPECT_EQ(GaugeVerdict::Conditional, GaugeVerdictOf(10.0));
  EXPECT_EQ(GaugeVerdict::Conditional, GaugeVerdictOf(30.0));
  EXPECT_EQ(GaugeVerdict::Unacceptable, GaugeVerdictOf(30.01));
}

}  // namespace
}  // namespace ketu::msa
