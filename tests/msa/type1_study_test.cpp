// The type 1 study's settings, its verdict and what the reference cases
// (msa_reference_test.cpp) do not show on their own: the study of readings in
// other units, and no values at all.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

#include "msa/type1_study.h"
#include "test_support.h"

namespace ketu::msa {
namespace {

using test::RelativelyNear;

// One parameter row: the reference and settings given to CheckType1Settings, and the Problem kind
// its refusal must carry, or nullopt when the settings must be accepted.
struct SettingsCase {
  const char* name;
  double reference;
  Type1Settings settings;
  std::optional<Problem> kind;
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class Type1SettingsCheck : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(Type1SettingsCheck, Checked) {
  const SettingsCase& c = GetParam();
  const std::optional<Refusal> r = CheckType1Settings(c.reference, c.settings);
  // ASSERT rather than EXPECT, so that a refusal present on one side only stops the test before r
  // is dereferenced.
  ASSERT_EQ(c.kind.has_value(), r.has_value());
  if (c.kind) {
    EXPECT_EQ(*c.kind, r->kind);
  }
}

const double kInf = std::numeric_limits<double>::infinity(), kNan = std::numeric_limits<double>::quiet_NaN();

// The cases pin the edges: K of 100 is accepted while 0, 100.5 and NaN are refused; L must be
// positive and finite (0.5 passes, 0 and infinity fail); a negative reference is fine, but NaN and
// 1e36 are refused.
INSTANTIATE_TEST_SUITE_P(Cases, Type1SettingsCheck,
                         ::testing::Values(SettingsCase{"defaults", 10, {}, std::nullopt},
                                           SettingsCase{"K_100_L_small", -3, {100, 0.5}, std::nullopt},
                                           SettingsCase{"K_0", 10, {0, 6}, Problem::PercentOfToleranceOutOfRange},
                                           SettingsCase{"K_above_100", 10, {100.5, 6}, Problem::PercentOfToleranceOutOfRange},
                                           SettingsCase{"K_nan", 10, {kNan, 6}, Problem::PercentOfToleranceOutOfRange},
                                           SettingsCase{"L_0", 10, {20, 0}, Problem::SpreadNotPositive},
                                           SettingsCase{"L_infinite", 10, {20, kInf}, Problem::SpreadNotPositive},
                                           SettingsCase{"reference_nan", kNan, {}, Problem::ReferenceOutOfRange},
                                           SettingsCase{"reference_huge", 1e36, {}, Problem::ReferenceOutOfRange}),
                         test::CaseName());

TEST(Type1Study, NoValuesLeaveEveryQuantityNull) {
  // With no readings only the tolerance can be formed, from the limits alone: 11 - 9 = 2.
  const Type1Study s = ComputeType1Study({}, 10, {9.0, 11.0}, {});
  EXPECT_EQ(0, s.n);
  EXPECT_FALSE(s.mean || s.sd || s.bias || s.studyVariation || s.Cg || s.Cgk || s.pctVarRepeatability ||
               s.pctVarRepeatabilityBias || s.biasTest.t || s.biasTest.df || s.biasTest.p);
  ASSERT_TRUE(s.tolerance);
  EXPECT_EQ(2.0, *s.tolerance);
}

// Readings, reference and limits in other units (x 25.4, shifted by 3000)
// give the same indices and test: 1e-10 allows for the digits the shift
// costs the deviations (3000 / 0.01, 1e5 x 1e-16).
TEST(Type1Study, UnitsDoNotChangeTheIndices) {
  const std::vector<double> values = {10.012, 10.008, 10.011, 10.006, 10.010, 10.013, 10.009, 10.007, 10.012, 10.010};
  std::vector<double> scaled;
  // Every reading goes through the same map x -> 3000 + 25.4 x as the reference and both limits
  // below.
  for (const double v : values) scaled.push_back(3000 + 25.4 * v);
  const Type1Study a = ComputeType1Study(values, 10.005, {9.9, 10.1}, {});
  const Type1Study b = ComputeType1Study(scaled, 3000 + 25.4 * 10.005, {3000 + 25.4 * 9.9, 3000 + 25.4 * 10.1}, {});
  // The indices are dereferenced unchecked, since ten readings with both limits set are expected
  // to yield every one.
  EXPECT_TRUE(RelativelyNear(*a.Cg, *b.Cg, 1e-10));
  EXPECT_TRUE(RelativelyNear(*a.Cgk, *b.Cgk, 1e-10));
  EXPECT_TRUE(RelativelyNear(*a.biasTest.p, *b.biasTest.p, 1e-10));
  EXPECT_TRUE(RelativelyNear(*a.pctVarRepeatabilityBias, *b.pctVarRepeatabilityBias, 1e-10));
}

TEST(Type1Study, CapableWhenBothIndicesReach133) {
  Type1Study s;
  // A default study holds neither index, so the verdict is unknown (nullopt), not false.
  EXPECT_EQ(std::nullopt, Type1Capable(s));
  s.Cg = 1.33;
  s.Cgk = 1.33;
  // Exactly 1.33 counts as reaching the threshold.
  EXPECT_EQ(true, Type1Capable(s));
  s.Cgk = 1.3299;
  // Cg alone at 1.33 is not enough: Cgk just below it fails the study.
  EXPECT_EQ(false, Type1Capable(s));
  // One missing index makes the verdict unknown again.
  s.Cgk.reset();
  EXPECT_EQ(std::nullopt, Type1Capable(s));
}

}  // namespace
}  // namespace ketu::msa
