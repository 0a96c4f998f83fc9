// The sample quantiles and the percentile indices' handling of zero-width
// tails. Agreement with numpy's quantile types 5 and 6 and the 739/740
// boundary are in methods_reference_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "capability/empirical_percentile.h"
#include "capability/report_test_support.h"
#include "capability/sample_quantiles.h"
#include "test_support.h"

namespace ketu {
namespace {

using test::OptionalNear;

// By hand on 1, 2, 4, 8 (n = 4). Hazen: h = 4q + 1/2, clamped to the
// extremes. Mean rank: h = 5q, undefined outside [1, 4].
TEST(SampleQuantiles, InterpolateBetweenOrderStatistics) {
  const std::vector<double> x = {1, 2, 4, 8};
  EXPECT_EQ(1.0, HazenQuantile(x, 0.05));   // h = 0.7: below the data
  EXPECT_EQ(1.5, HazenQuantile(x, 0.25));   // h = 1.5
  EXPECT_EQ(3.0, HazenQuantile(x, 0.5));    // h = 2.5
  EXPECT_EQ(8.0, HazenQuantile(x, 0.875));  // h = 4
  EXPECT_EQ(8.0, HazenQuantile(x, 0.99));   // h = 4.46: above the data
  EXPECT_EQ(std::nullopt, MeanRankQuantile(x, 0.1));  // h = 0.5
  EXPECT_EQ(1.0, MeanRankQuantile(x, 0.2));           // h = 1
  EXPECT_EQ(3.0, MeanRankQuantile(x, 0.5));           // h = 2.5
  EXPECT_EQ(8.0, MeanRankQuantile(x, 0.8));           // h = 4
  EXPECT_EQ(std::nullopt, MeanRankQuantile(x, 0.85));  // h = 4.25
  EXPECT_EQ(std::nullopt, MeanRankQuantile(std::vector<double>{}, 0.5));
}

// Selection must find what the sort finds, with ties and in any order.
TEST(SampleQuantiles, SelectionAgreesWithTheSortedValues) {
  std::mt19937 rng(7);
  for (int n : {1, 2, 5, 740, 1001}) {
    std::vector<double> values;
    for (int i = 0; i < n; ++i) values.push_back(static_cast<double>(rng() % 50));
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    for (double q : {0.00135, 0.1, 0.5, 0.75, 0.99865}) {
      std::vector<double> scratch = values;
      EXPECT_EQ(MeanRankQuantile(sorted, q), SelectMeanRankQuantile(scratch, q)) << n << " values, q " << q;
    }
  }
}

struct ZeroWidthCase {
  std::string name;
  PercentilePoints points;
  std::optional<double> LSL, USL;
  std::optional<double> Pp, PPL, PPU, Ppk;
};

constexpr auto kNone = std::nullopt;

// A tail of zero width makes its side +-inf (reported null) by the sign of
// the numerator, 0/0 undefined; Ppk takes the infinities into the minimum
// and is null when that is infinite or a side is undefined.
const ZeroWidthCase kZeroWidth[] = {
    {"lower_plus_infinity", {5, 5, 6}, 4.0, 8.0, 4.0, kNone, 3.0, 3.0},
    {"lower_minus_infinity", {5, 5, 6}, 6.0, 8.0, 2.0, kNone, 3.0, kNone},
    {"lower_undefined", {5, 5, 6}, 5.0, 8.0, 3.0, kNone, 3.0, kNone},
    {"upper_plus_infinity_alone", {4, 5, 5}, kNone, 6.0, kNone, kNone, kNone, kNone},
    {"both_zero", {5, 5, 5}, 4.0, 6.0, kNone, kNone, kNone, kNone},
    {"ordinary", {2, 5, 6}, 3.0, 8.0, 1.25, 2.0 / 3, 3.0, 2.0 / 3},
};

class PercentileZeroWidth : public ::testing::TestWithParam<ZeroWidthCase> {};

TEST_P(PercentileZeroWidth, CarriesInfinitiesIntoPpk) {
  const ZeroWidthCase& c = GetParam();
  const CapabilityIndices r = IndicesFromPercentiles(c.points, {c.LSL, std::nullopt, c.USL});
  EXPECT_TRUE(OptionalNear(c.Pp, r.Cp, 1e-15)) << "Pp";
  EXPECT_TRUE(OptionalNear(c.PPL, r.CPL, 1e-15)) << "PPL";
  EXPECT_TRUE(OptionalNear(c.PPU, r.CPU, 1e-15)) << "PPU";
  EXPECT_TRUE(OptionalNear(c.Ppk, r.Cpk, 1e-15)) << "Ppk";
}

INSTANTIATE_TEST_SUITE_P(Tails, PercentileZeroWidth, ::testing::ValuesIn(kZeroWidth), test::CaseName{});

}  // namespace
}  // namespace ketu
