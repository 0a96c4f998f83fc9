// Attribute capability: the data it refuses (each naming the first bad row,
// or none for the constant size and the data as a whole), the Poisson
// units that may be fractional where binomial sample sizes may not, and the
// running rate. The numbers themselves are held to an independent
// computation in methods_reference_test.cpp.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "capability/attribute_capability.h"
#include "test_support.h"

namespace ketu {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct RefusalCase {
  std::string name;
  std::vector<double> counts, sizes;
  std::optional<double> constantSize;
  // What binomial and Poisson say; nothing: accepted.
  std::optional<AttributeRefusal> binomial, poisson;
};

using P = AttributeProblem;

const RefusalCase kRefusals[] = {
    {"no_counts", {}, {}, std::nullopt, AttributeRefusal{P::NoCounts, 0}, AttributeRefusal{P::NoCounts, 0}},
    {"sizes_shorter", {1, 2, 3}, {10, 10}, std::nullopt, AttributeRefusal{P::SizesDoNotMatch, 0},
     AttributeRefusal{P::SizesDoNotMatch, 0}},
    {"sizes_missing", {1, 2, 3}, {}, std::nullopt, AttributeRefusal{P::SizesDoNotMatch, 0},
     AttributeRefusal{P::SizesDoNotMatch, 0}},
    {"negative_count", {1, 2, -1, 4}, {10, 10, 10, 10}, std::nullopt, AttributeRefusal{P::CountNegative, 3},
     AttributeRefusal{P::CountNegative, 3}},
    {"fractional_count", {1, 2.5, 3}, {10, 10, 10}, std::nullopt, AttributeRefusal{P::CountNotWhole, 2},
     AttributeRefusal{P::CountNotWhole, 2}},
    {"count_not_a_number", {1, kNaN, 3}, {10, 10, 10}, std::nullopt, AttributeRefusal{P::CountNotWhole, 2},
     AttributeRefusal{P::CountNotWhole, 2}},
    {"zero_size", {1, 2, 3, 0}, {10, 10, 10, 0}, std::nullopt, AttributeRefusal{P::SizeNotPositive, 4},
     AttributeRefusal{P::SizeNotPositive, 4}},
    {"negative_size", {1, 2}, {10, -5}, std::nullopt, AttributeRefusal{P::SizeNotPositive, 2},
     AttributeRefusal{P::SizeNotPositive, 2}},
    // Units may be square metres; items in a sample may not be halves.
    {"fractional_size", {1, 2, 3}, {10, 12.5, 10}, std::nullopt, AttributeRefusal{P::SizeNotWhole, 2},
     std::nullopt},
    {"more_defectives_than_size", {1, 2, 3, 4, 11}, {10, 10, 10, 10, 10}, std::nullopt,
     AttributeRefusal{P::MoreDefectivesThanSize, 5}, std::nullopt},
    // The first bad row counts, whatever is wrong further down.
    {"first_problem", {1, 20, -3}, {10, 10, 10}, std::nullopt, AttributeRefusal{P::MoreDefectivesThanSize, 2},
     AttributeRefusal{P::CountNegative, 3}},
    {"constant_zero", {1, 2}, {}, 0.0, AttributeRefusal{P::SizeNotPositive, 0}, AttributeRefusal{P::SizeNotPositive, 0}},
    {"constant_fractional", {1, 2}, {}, 2.5, AttributeRefusal{P::SizeNotWhole, 0}, std::nullopt},
    {"constant_below_a_count", {1, 4}, {}, 3.0, AttributeRefusal{P::MoreDefectivesThanSize, 2}, std::nullopt},
    // With a constant size the second column is not read.
    {"constant_ignores_sizes", {1, 2}, {0, -1, 7}, 5.0, std::nullopt, std::nullopt},
};

template <class Result>
std::optional<AttributeRefusal> RefusalOf(const std::variant<Result, AttributeRefusal>& result) {
  if (const auto* refusal = std::get_if<AttributeRefusal>(&result)) return *refusal;
  return std::nullopt;
}

void ExpectRefusal(const std::optional<AttributeRefusal>& expected, const std::optional<AttributeRefusal>& actual,
                   const char* model) {
  ASSERT_EQ(expected.has_value(), actual.has_value()) << model;
  if (!expected) return;
  EXPECT_EQ(expected->problem, actual->problem) << model;
  EXPECT_EQ(expected->row, actual->row) << model;
}

class AttributeRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(AttributeRefusals, NameTheFirstBadRow) {
  const RefusalCase& c = GetParam();
  const AttributeData data{c.counts, c.sizes, c.constantSize};
  ExpectRefusal(c.binomial, RefusalOf(ComputeBinomialCapability(data, 0.95)), "binomial");
  ExpectRefusal(c.poisson, RefusalOf(ComputePoissonCapability(data, 0.95)), "poisson");
}

INSTANTIATE_TEST_SUITE_P(Data, AttributeRefusals, ::testing::ValuesIn(kRefusals), test::CaseName{});

// By hand: 1/10, 4/20, 4/40.
TEST(AttributeCapability, CumulativeRateSettlesOnTheOverallRate) {
  const std::vector<double> counts = {1, 3, 0}, sizes = {10, 10, 20};
  EXPECT_EQ((std::vector<double>{0.1, 0.2, 0.1}), CumulativeRate({counts, sizes, std::nullopt}));
  EXPECT_EQ((std::vector<double>{0.1, 0.2, 4.0 / 30}), CumulativeRate({counts, {}, 10.0}));
}

// A P chart's limits stay inside [0, 1] and a U chart's lower limit at 0:
// p-bar = 0.5 in samples of 2 gives 0.5 -+ 1.06, u-bar = 1 on 1 unit 1 -+ 3.
TEST(AttributeCapability, ChartLimitsAreClamped) {
  const std::vector<double> counts = {1, 1, 2, 0}, sizes = {2, 2, 2, 2};
  const auto binomial = std::get<BinomialCapability>(ComputeBinomialCapability({counts, sizes, {}}, 0.95));
  EXPECT_EQ((std::vector<double>(4, 0.0)), binomial.chart.lcl);
  EXPECT_EQ((std::vector<double>(4, 1.0)), binomial.chart.ucl);
  EXPECT_TRUE(binomial.chart.signalled.empty());  // 0 and 1 lie on the clamped limits, not beyond
  const std::vector<double> defects = {1, 1, 1, 1}, units = {1, 1, 1, 1};
  const auto poisson = std::get<PoissonCapability>(ComputePoissonCapability({defects, units, {}}, 0.95));
  EXPECT_EQ((std::vector<double>(4, 0.0)), poisson.chart.lcl);
  EXPECT_EQ((std::vector<double>(4, 4.0)), poisson.chart.ucl);
}

}  // namespace
}  // namespace ketu
