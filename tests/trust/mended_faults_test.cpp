// Faults the trust batteries found, each kept as a named case so that it
// cannot come back unnoticed.
#include <gtest/gtest.h>

#include <cmath>

#include "checks.h"
#include "core/computations.h"
#include "core/format.h"
#include "core/registry.h"
#include "core/sample_statistics.h"
#include "trust/trust_support.h"

namespace ketu::trust {
namespace {

// Values whose moments leave the double range: a 1e300 outlier squares to
// infinity, and skewness then divided infinity by infinity (NaN, shown as
// "NAN"). What cannot be computed is NO_VALUE.
TEST(TrustMendedFaults, MomentsBeyondTheDoubleRangeAreNoValue) {
  const struct {
    const char* name;
    std::vector<double> values;
  } cases[] = {
      {"outlier 1e300", {4.1, 5.3, 4.8, 5.9, 1e300}},
      {"largest doubles", {-1.7976931348623157e308, 0, 1.7976931348623157e308}},
      {"sum overflows", {1.7976931348623157e308, 1.7976931348623157e308}},
  };
  for (const auto& c : cases) {
    ParameterRegistry reg;
    reg.RegisterAll(RegisterMode::Create, Language::Czech);
    reg.v(P::T) = 5;
    reg.v(P::LSL) = 0;
    reg.v(P::USL) = 10;
    SampleStatistics(true, c.values, static_cast<int>(c.values.size()), reg);
    ClassicIndices(reg);
    for (int entry : {P::x, P::s, P::sgm, P::tau, P::s2, P::sgm2, P::tau2, P::xPlus3s, P::xMinus3s, P::Sk, P::Ku, P::Cp,
                      P::Cpk, P::Cpm, P::Cpmk, P::CpmStar}) {
      EXPECT_FALSE(std::isnan(reg.v(entry))) << c.name << ": entry #" << entry;
      EXPECT_TRUE(std::isfinite(reg.v(entry)) || entry >= P::Cpm) << c.name << ": entry #" << entry << " is infinite";
    }
  }
}

// Typed statistics whose Taguchi deviation overflows.
TEST(TrustMendedFaults, TypedDeviationBeyondTheDoubleRangeIsNoValue) {
  ParameterRegistry reg;
  reg.RegisterAll(RegisterMode::Create, Language::Czech);
  reg.v(P::x) = 1e300;
  reg.v(P::s) = 1e300;
  reg.v(P::T) = 0;
  SampleStatistics(false, {}, 5, reg);
  EXPECT_EQ(reg.v(P::tau), NO_VALUE);
}

// A Computation whose arithmetic ends in NaN (as several did on values near
// the double range) showed "NAN" in the grid and on paper, and could hand
// the NaN to the next Computation or into a saved file's limits.
void ComputationLeavingNaN(App& app) {
  PlaceholderView(app, "NaN", "NaN");
  app.SetResultView({P::x, P::T, P::USL, P::Empty, P::Empty, P::Empty, P::Empty, P::Empty, P::Empty, P::Empty,
                     P::Empty, P::Empty, P::Empty, P::Empty, P::Empty, P::Empty});
  app.V(P::x) = std::nan("");
  app.V(P::USL) = std::nan("");
}

TEST(TrustMendedFaults, NaNFromAComputationShowsAsNotComputed) {
  Session session;
  App& app = *session.app;
  app.RefreshMainWindow(ComputationLeavingNaN);
  EXPECT_EQ(app.V(P::x), NO_VALUE);
  EXPECT_EQ(app.V(P::USL), NO_VALUE);
  EXPECT_EQ(app.view.grid[0].value, "");
  for (const GridRow& row : app.view.grid) EXPECT_FALSE(fuzz::HasNonFiniteText(row.value)) << row.value;
}

// Texts that Computations build from numbers (row names such as the
// autocorrelation's "( r )") showed "NAN"; every number display shows what
// could not be computed as empty.
TEST(TrustMendedFaults, NaNFormatsAsNotComputed) {
  for (bool integer : {false, true})
    for (int decimals : {0, 3, 6, EXPONENT_FORM}) EXPECT_EQ(FormatNumber(integer, 14, decimals, std::nan("")), "");
}

}  // namespace
}  // namespace ketu::trust
