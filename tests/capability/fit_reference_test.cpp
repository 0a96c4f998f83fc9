// The identification table and Box-Cox against an independent computation
// on data drawn from each of the fourteen families and on data that stress
// the fits (gauge readings with many ties, zeros, values over decades,
// values skewed the wrong way, two and three values). The expected numbers
// come from tools/fits_reference/reference.py: mpmath at 40 digits from the
// definitions, each maximum located by its own fine search over a wider
// range and refined there; see fit_reference_cases.inc for how to
// regenerate them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "capability/box_cox.h"
#include "capability/distribution_fits.h"
#include "capability/report_test_support.h"
#include "test_support.h"

namespace ketu {
namespace {

using test::OptionalNear;
using test::RelativelyNear;

struct ExpectedFit {
  const char* name;
  std::vector<std::optional<double>> params;  // in the order of ParameterKeys
  std::optional<double> loglik, ad, p, lrtP, Pp, PPL, PPU, Ppk, ppmBelow, ppmAbove;
};

struct ExpectedBoxCox {
  double lambda, lambdaRounded;
  std::optional<double> Pp, PPL, PPU, Ppk;
  double ppmBelow, ppmAbove;
};

struct ReferenceCase {
  const char* name;
  std::vector<double> values;
  std::optional<double> LSL, USL;
  std::vector<ExpectedFit> table;
  std::optional<ExpectedBoxCox> boxCox;
};

#include "capability/fit_reference_cases.inc"

// The acceptance asks 1e-6 after the log-likelihood; both sides
// here are far better. Ours converge to 1e-12 in standard units and to
// 1e-11 on ln(x_(1) - threshold), the reference to 30 digits: 1e-8 leaves
// room for a flat 3-parameter profile turning the former into the
// parameters' last digits and still fails any real fault.
constexpr double kTolerance = 1e-8;
// The log-likelihood at the maximum is insensitive to the parameters'
// last digits: sums of a few dozen terms in doubles.
constexpr double kLogLikelihoodTolerance = 1e-11;

std::string Context(const ReferenceCase& c, const std::string& row, const char* what) {
  return std::string(c.name) + " / " + row + " / " + what;
}

class FitReference : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(FitReference, IdentificationTable) {
  const ReferenceCase& c = GetParam();
  const DistributionIdentification id = IdentifyDistributions(c.values, ToleranceLimits{c.LSL, std::nullopt, c.USL});
  ASSERT_EQ(c.table.size(), id.table.size());
  for (std::size_t k = 0; k < id.table.size(); ++k) {
    const ExpectedFit& e = c.table[k];
    const DistributionFit& row = id.table[k];
    const std::string name(DistributionName(row.family));
    ASSERT_EQ(std::string(e.name), name) << c.name << ": row " << k << " of the table";
    if (!e.loglik) {
      EXPECT_FALSE(row.distribution) << Context(c, name, "should not be fitted");
      continue;
    }
    ASSERT_TRUE(row.distribution && row.logLikelihood && row.capability) << Context(c, name, "not fitted");
    // The same maximum as the reference's, which is exact: the bar,
    // at least as high to 1e-6, is met with room.
    EXPECT_TRUE(RelativelyNear(*e.loglik, *row.logLikelihood, kLogLikelihoodTolerance)) << Context(c, name, "loglik");
    const auto keys = ParameterKeys(row.family);
    ASSERT_EQ(keys.size(), e.params.size());
    for (std::size_t j = 0; j < keys.size(); ++j)
      EXPECT_TRUE(OptionalNear(e.params[j], ParameterValue(row.distribution->Parameters(), keys[j]), kTolerance))
          << Context(c, name, std::string(ParameterName(keys[j])).c_str());
    EXPECT_TRUE(OptionalNear(e.ad, row.ad, kTolerance)) << Context(c, name, "ad");
    EXPECT_TRUE(OptionalNear(e.p, row.p, kTolerance)) << Context(c, name, "p");
    EXPECT_TRUE(OptionalNear(e.lrtP, row.lrtP, kTolerance)) << Context(c, name, "lrt_p");
    const CapabilityIndices& i = *row.capability;  // Cp is Pp, ...
    EXPECT_TRUE(OptionalNear(e.Pp, i.Cp, kTolerance)) << Context(c, name, "Pp");
    EXPECT_TRUE(OptionalNear(e.PPL, i.CPL, kTolerance)) << Context(c, name, "PPL");
    EXPECT_TRUE(OptionalNear(e.PPU, i.CPU, kTolerance)) << Context(c, name, "PPU");
    EXPECT_TRUE(OptionalNear(e.Ppk, i.Cpk, kTolerance)) << Context(c, name, "Ppk");
    // A side below the double range is 0 in both (compared absolutely).
    EXPECT_TRUE(OptionalNear(e.ppmBelow, i.ppm.below, kTolerance)) << Context(c, name, "ppm below");
    EXPECT_TRUE(OptionalNear(e.ppmAbove, i.ppm.above, kTolerance)) << Context(c, name, "ppm above");
  }
}

TEST_P(FitReference, BoxCox) {
  const ReferenceCase& c = GetParam();
  const auto r = FitBoxCox(c.values, ToleranceLimits{c.LSL, std::nullopt, c.USL});
  ASSERT_EQ(c.boxCox.has_value(), r.has_value()) << c.name;
  if (!r) return;
  const ExpectedBoxCox& e = *c.boxCox;
  // lambda is closed in on to 1e-10 absolute; two values have their
  // maximum at 0 exactly.
  EXPECT_TRUE(test::AbsolutelyNear(e.lambda, r->lambda, 1e-9)) << c.name << " lambda";
  EXPECT_EQ(e.lambdaRounded, r->lambdaRounded) << c.name;
  EXPECT_TRUE(OptionalNear(e.Pp, r->capability.Cp, kTolerance)) << c.name << " Pp";
  EXPECT_TRUE(OptionalNear(e.PPL, r->capability.CPL, kTolerance)) << c.name << " PPL";
  EXPECT_TRUE(OptionalNear(e.PPU, r->capability.CPU, kTolerance)) << c.name << " PPU";
  EXPECT_TRUE(OptionalNear(e.Ppk, r->capability.Cpk, kTolerance)) << c.name << " Ppk";
  EXPECT_TRUE(OptionalNear(e.ppmBelow, r->capability.ppm.below, kTolerance)) << c.name << " ppm below";
  EXPECT_TRUE(OptionalNear(e.ppmAbove, r->capability.ppm.above, kTolerance)) << c.name << " ppm above";
}

INSTANTIATE_TEST_SUITE_P(DataSets, FitReference, ::testing::ValuesIn(kReferenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ketu
