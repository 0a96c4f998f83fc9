// The Johnson transformation, the percentile capability and the attribute
// capability against an independent computation: data drawn from SB, SL and
// SU (with limits beyond the support, a rejected fit, ties among the z and
// too few values), the percentile's 739/740-value boundary and zero-width
// tails, binomial and Poisson data with zero defectives, all defective and
// fractional units. The expected numbers come from
// tools/methods_reference/reference.py (numpy's type 5 and 6 quantiles,
// scipy's normal tails, mpmath's beta and chi-square quantiles at 40 digits);
// see methods_reference_cases.inc for how to regenerate them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "capability/attribute_capability.h"
#include "capability/johnson.h"
#include "capability/empirical_percentile.h"
#include "capability/report_test_support.h"
#include "test_support.h"

namespace ketu {
namespace {

using test::OptionalNear;
using test::RelativelyNear;

// The reference's sums are exact (fsum) and its quantiles its own; ours
// differ from it in the last few bits of each term. The A^2 of n values
// cancels about log10(n / A^2) digits, and p and the parameters inherit
// that: 1e-9 leaves three orders to spare for n = 1000 and is what the
// report's JSON is held to.
constexpr double kTolerance = 1e-9;

struct ExpectedJohnson {
  const char* family;
  double z, gamma, eta, epsilon;
  std::optional<double> lambda;
  double p;
  bool accepted;
  std::optional<double> Pp, PPL, PPU, Ppk, ppmBelow, ppmAbove;
};

struct JohnsonCase {
  const char* name;
  std::vector<double> values;
  std::optional<double> LSL, USL;
  std::optional<ExpectedJohnson> expected;  // nothing: no z is valid
};

struct ExpectedPercentile {
  double low, median, high;
  std::optional<double> Pp, PPL, PPU, Ppk;
  double observedBelow, observedAbove;
};

struct PercentileCase {
  const char* name;
  std::vector<double> values;
  std::optional<double> LSL, USL;
  std::optional<ExpectedPercentile> expected;  // nothing: fewer than 740 values
};

enum class Model { Binomial, Poisson };

struct AttributeCase {
  const char* name;
  Model model;
  double level;
  std::vector<double> counts, sizes;
  std::optional<double> constantSize;
  double total, inspected, rate, low, high;
  std::optional<double> z, zLow, zHigh;  // binomial only
  std::vector<double> lcl, ucl;
  std::vector<int> signalled;
};

#include "capability/methods_reference_cases.inc"

class JohnsonReference : public ::testing::TestWithParam<JohnsonCase> {};

TEST_P(JohnsonReference, AgreesWithTheIndependentComputation) {
  const JohnsonCase& c = GetParam();
  const auto r = FitJohnson(c.values, ToleranceLimits{c.LSL, std::nullopt, c.USL});
  ASSERT_EQ(c.expected.has_value(), r.has_value());
  if (!r) return;
  const ExpectedJohnson& e = *c.expected;
  const JohnsonTransformation& t = r->transformation;
  EXPECT_EQ(e.family, JohnsonFamilyName(t.family));
  EXPECT_EQ(e.z, r->z);
  EXPECT_TRUE(RelativelyNear(e.gamma, t.gamma, kTolerance)) << "gamma";
  EXPECT_TRUE(RelativelyNear(e.eta, t.eta, kTolerance)) << "eta";
  EXPECT_TRUE(RelativelyNear(e.epsilon, t.epsilon, kTolerance)) << "epsilon";
  EXPECT_TRUE(OptionalNear(e.lambda, t.lambda, kTolerance)) << "lambda";
  EXPECT_TRUE(RelativelyNear(e.p, r->p, kTolerance)) << "p";
  EXPECT_EQ(e.accepted, r->accepted);
  EXPECT_TRUE(OptionalNear(e.Pp, r->capability.Cp, kTolerance)) << "Pp";
  EXPECT_TRUE(OptionalNear(e.PPL, r->capability.CPL, kTolerance)) << "PPL";
  EXPECT_TRUE(OptionalNear(e.PPU, r->capability.CPU, kTolerance)) << "PPU";
  EXPECT_TRUE(OptionalNear(e.Ppk, r->capability.Cpk, kTolerance)) << "Ppk";
  EXPECT_TRUE(OptionalNear(e.ppmBelow, r->capability.ppm.below, kTolerance)) << "ppm below";
  EXPECT_TRUE(OptionalNear(e.ppmAbove, r->capability.ppm.above, kTolerance)) << "ppm above";
  EXPECT_FALSE(r->capability.zBench);
}

INSTANTIATE_TEST_SUITE_P(Drawn, JohnsonReference, ::testing::ValuesIn(kJohnsonCases), test::CaseName{});

class PercentileReference : public ::testing::TestWithParam<PercentileCase> {};

TEST_P(PercentileReference, AgreesWithTheIndependentComputation) {
  const PercentileCase& c = GetParam();
  const auto r = EmpiricalPercentiles(c.values, ToleranceLimits{c.LSL, std::nullopt, c.USL});
  ASSERT_EQ(c.expected.has_value(), r.has_value());
  if (!r) return;
  const ExpectedPercentile& e = *c.expected;
  EXPECT_TRUE(RelativelyNear(e.low, r->points.low, kTolerance)) << "X 0.00135";
  EXPECT_TRUE(RelativelyNear(e.median, r->points.median, kTolerance)) << "X 0.5";
  EXPECT_TRUE(RelativelyNear(e.high, r->points.high, kTolerance)) << "X 0.99865";
  EXPECT_TRUE(OptionalNear(e.Pp, r->capability.Cp, kTolerance)) << "Pp";
  EXPECT_TRUE(OptionalNear(e.PPL, r->capability.CPL, kTolerance)) << "PPL";
  EXPECT_TRUE(OptionalNear(e.PPU, r->capability.CPU, kTolerance)) << "PPU";
  EXPECT_TRUE(OptionalNear(e.Ppk, r->capability.Cpk, kTolerance)) << "Ppk";
  // Counts over n: exact.
  EXPECT_EQ(e.observedBelow, r->observed.below);
  EXPECT_EQ(e.observedAbove, r->observed.above);
  EXPECT_EQ(e.observedBelow + e.observedAbove, r->observed.total);
}

INSTANTIATE_TEST_SUITE_P(Drawn, PercentileReference, ::testing::ValuesIn(kPercentileCases), test::CaseName{});

class AttributeReference : public ::testing::TestWithParam<AttributeCase> {};

void ExpectChart(const AttributeCase& c, const AttributeChart& chart) {
  ASSERT_EQ(c.counts.size(), chart.points.size());
  ASSERT_EQ(c.lcl.size(), chart.lcl.size());
  ASSERT_EQ(c.ucl.size(), chart.ucl.size());
  EXPECT_EQ(c.rate, chart.center);
  for (std::size_t i = 0; i < c.counts.size(); ++i) {
    const double size = c.constantSize ? *c.constantSize : c.sizes[i];
    EXPECT_EQ(c.counts[i] / size, chart.points[i]) << "point " << i + 1;
    EXPECT_TRUE(RelativelyNear(c.lcl[i], chart.lcl[i], kTolerance)) << "lcl " << i + 1;
    EXPECT_TRUE(RelativelyNear(c.ucl[i], chart.ucl[i], kTolerance)) << "ucl " << i + 1;
  }
  EXPECT_EQ(c.signalled, chart.signalled);
}

TEST_P(AttributeReference, AgreesWithTheIndependentComputation) {
  const AttributeCase& c = GetParam();
  const AttributeData data{c.counts, c.sizes, c.constantSize};
  if (c.model == Model::Binomial) {
    const auto result = ComputeBinomialCapability(data, c.level);
    ASSERT_TRUE(std::holds_alternative<BinomialCapability>(result));
    const BinomialCapability& r = std::get<BinomialCapability>(result);
    EXPECT_EQ(c.level, r.level);
    EXPECT_EQ(static_cast<int>(c.counts.size()), r.samples);
    EXPECT_EQ(c.total, r.defectives);
    EXPECT_EQ(c.inspected, r.inspected);
    EXPECT_EQ(c.rate, r.p);
    EXPECT_TRUE(RelativelyNear(c.low, r.pInterval.low, kTolerance)) << "p low";
    EXPECT_TRUE(RelativelyNear(c.high, r.pInterval.high, kTolerance)) << "p high";
    EXPECT_EQ(1e6 * c.rate, r.ppm);
    EXPECT_TRUE(RelativelyNear(1e6 * c.low, r.ppmInterval.low, kTolerance)) << "ppm low";
    EXPECT_TRUE(RelativelyNear(1e6 * c.high, r.ppmInterval.high, kTolerance)) << "ppm high";
    EXPECT_TRUE(OptionalNear(c.z, r.z, kTolerance)) << "Z";
    EXPECT_TRUE(OptionalNear(c.zLow, r.zLow, kTolerance)) << "Z low";
    EXPECT_TRUE(OptionalNear(c.zHigh, r.zHigh, kTolerance)) << "Z high";
    ExpectChart(c, r.chart);
  } else {
    const auto result = ComputePoissonCapability(data, c.level);
    ASSERT_TRUE(std::holds_alternative<PoissonCapability>(result));
    const PoissonCapability& r = std::get<PoissonCapability>(result);
    EXPECT_EQ(c.level, r.level);
    EXPECT_EQ(static_cast<int>(c.counts.size()), r.samples);
    EXPECT_EQ(c.total, r.defects);
    EXPECT_EQ(c.inspected, r.units);
    EXPECT_EQ(c.rate, r.dpu);
    EXPECT_TRUE(RelativelyNear(c.low, r.dpuInterval.low, kTolerance)) << "DPU low";
    EXPECT_TRUE(RelativelyNear(c.high, r.dpuInterval.high, kTolerance)) << "DPU high";
    ExpectChart(c, r.chart);
  }
}

INSTANTIATE_TEST_SUITE_P(Counted, AttributeReference, ::testing::ValuesIn(kAttributeCases), test::CaseName{});

}  // namespace
}  // namespace ketu
