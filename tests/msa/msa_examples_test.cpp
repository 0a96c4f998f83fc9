// Montgomery, Design and Analysis of Experiments (8th ed.), Example 13.1: a
// measurement systems study of 20 parts, 3 operators, 2 replicates. The
// data below reproduce the book's printed sums of squares exactly
// (1185.425, 2.617, 27.050, 59.500, 1274.592); every number is compared with
// the book's printed digits, to half a unit of the last one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "msa/gauge_rr.h"
#include "test_support.h"

namespace ketu::msa {
namespace {

// Operator 1, 2, 3, two readings each, for parts 1 to 20.
constexpr double kMontgomery[20][6] = {
    {21, 20, 20, 20, 19, 21}, {24, 23, 24, 24, 23, 24}, {20, 21, 19, 21, 20, 22}, {27, 27, 28, 26, 27, 28},
    {19, 18, 19, 18, 18, 21}, {23, 21, 24, 21, 23, 22}, {22, 21, 22, 24, 22, 20}, {19, 17, 18, 20, 19, 18},
    {24, 23, 25, 23, 24, 24}, {25, 23, 26, 25, 24, 25}, {21, 20, 20, 20, 21, 20}, {18, 19, 17, 19, 18, 19},
    {23, 25, 25, 25, 25, 25}, {24, 24, 23, 25, 24, 25}, {29, 30, 30, 28, 31, 30}, {26, 26, 25, 26, 25, 27},
    {20, 20, 19, 20, 20, 20}, {19, 21, 19, 19, 21, 23}, {25, 26, 25, 24, 25, 25}, {19, 19, 18, 17, 19, 17},
};

GaugeTable MontgomeryTable() {
  GaugeTable t;
  for (int i = 1; i <= 20; ++i) t.parts.push_back(std::to_string(i));
  t.operators = {"1", "2", "3"};
  for (const auto& part : kMontgomery)
    for (int j = 0; j < 3; ++j) t.cells.push_back({part[2 * j], part[2 * j + 1]});
  return t;
}

GaugeRRStudy Study(double alpha) {
  const GaugeRRResult r = ComputeGaugeRR(MontgomeryTable(), {}, {6, alpha});
  return std::get<GaugeRRStudy>(r);
}

// The printed number is the actual one rounded to `decimals`.
::testing::AssertionResult Printed(double printed, int decimals, std::optional<double> actual) {
  if (!actual) return ::testing::AssertionFailure() << "null, printed " << printed;
  const double half = 0.5 * std::pow(10.0, -decimals);
  if (std::fabs(*actual - printed) <= half * (1 + 1e-12)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "actual " << test::Digits17(*actual) << ", printed " << printed;
}

struct PrintedRow {
  const char* name;
  const AnovaRow& row;
  long long df;
  double SS, MS;
  std::optional<double> F, p;  // p printed as 0.000 where it is below 0.0005
};

void ExpectPrinted(const std::vector<PrintedRow>& rows) {
  for (const PrintedRow& r : rows) {
    EXPECT_EQ(r.df, r.row.df) << r.name;
    EXPECT_TRUE(Printed(r.SS, 3, r.row.SS)) << r.name << " SS";
    if (r.MS > 0) {
      EXPECT_TRUE(Printed(r.MS, 3, r.row.MS)) << r.name << " MS";
    }
    if (r.F) {
      EXPECT_TRUE(Printed(*r.F, 2, r.row.F)) << r.name << " F";
      EXPECT_TRUE(Printed(*r.p, 3, r.row.p)) << r.name << " p";
    } else {
      EXPECT_FALSE(r.row.F) << r.name;
    }
  }
}

TEST(MontgomeryExample, FullTable) {
  const GaugeRRStudy s = Study(0.05);
  ExpectPrinted({{"parts", s.anova.parts, 19, 1185.425, 62.391, 87.65, 0.000},
                 {"operators", s.anova.operators, 2, 2.617, 1.308, 1.84, 0.173},
                 {"interaction", *s.anova.interaction, 38, 27.050, 0.712, 0.72, 0.861},
                 {"error", s.anova.repeatability, 60, 59.500, 0.992, std::nullopt, std::nullopt},
                 {"total", s.anova.total, 119, 1274.592, 0, std::nullopt, std::nullopt}});
  EXPECT_FALSE(s.anova.total.MS);
}

// The interaction's p 0.861 exceeds 0.05: the book refits without it.
TEST(MontgomeryExample, ReducedTableAndComponents) {
  const GaugeRRStudy s = Study(0.05);
  ASSERT_TRUE(s.interactionRemoved);
  ASSERT_TRUE(s.reduced);
  EXPECT_FALSE(s.reduced->interaction);
  ExpectPrinted({{"parts", s.reduced->parts, 19, 1185.425, 62.391, 70.64, 0.000},
                 {"operators", s.reduced->operators, 2, 2.617, 1.308, 1.48, 0.232},
                 {"error", s.reduced->repeatability, 98, 86.550, 0.883, std::nullopt, std::nullopt},
                 {"total", s.reduced->total, 119, 1274.592, 0, std::nullopt, std::nullopt}});
  // sigma^2 = 0.88, sigma^2_operator = 0.0106, sigma^2_part = 10.25, gauge 0.89.
  EXPECT_TRUE(Printed(0.88, 2, s.components.repeatability.variance));
  EXPECT_TRUE(Printed(0.0106, 4, s.components.operators.variance));
  EXPECT_TRUE(Printed(10.25, 2, s.components.parts.variance));
  EXPECT_TRUE(Printed(0.89, 2, s.components.gaugeRR.variance));
  EXPECT_FALSE(s.components.interaction);
}

// Kept, the book's estimates from the full model: 10.28, 0.015, -0.14 and
// 0.99; the negative interaction estimate is reported as 0.
TEST(MontgomeryExample, KeptInteractionIsClamped) {
  const GaugeRRStudy s = Study(1);
  ASSERT_FALSE(s.interactionRemoved);
  EXPECT_FALSE(s.reduced);
  EXPECT_TRUE(Printed(10.28, 2, s.components.parts.variance));
  EXPECT_TRUE(Printed(0.015, 3, s.components.operators.variance));
  EXPECT_TRUE(Printed(0.99, 2, s.components.repeatability.variance));
  ASSERT_TRUE(s.components.interaction);
  EXPECT_EQ(0.0, s.components.interaction->variance);
  EXPECT_EQ(s.components.operators.variance, s.components.reproducibility.variance);
}

}  // namespace
}  // namespace ketu::msa
