// The bootstrap interval for Cpk: Cpk of a resample, the two intervals
// against a plain one-resample-after-another recomputation from the same
// generator, the ranks of the percentile limits, and the view's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/computations.h"
#include "core/format.h"
#include "nonnormal/cpk_interval.h"
#include "nonnormal_session.h"
#include "stats/distributions.h"
#include "test_support.h"

namespace ketu {
namespace {

using test::AbsolutelyNear;
using test::RelativelyNear;

// BootstrapCpk takes the smaller of (USL − mean)/(3s) and (mean − LSL)/(3s) and clamps it at 0;
// for the first case mean 11, s 1 gives min(6, 9)/3 = 2, and for the second mean 9, s 0.5 gives
// min(8/1.5, 3/1.5) = 2. The remaining cases expect 0 when the mean is outside a limit, T is not
// between the limits or at or below zero, or s is 0.
TEST(NonnormalBootstrapCpk, SidesAndClamps) {
  struct Case {
    std::string name;
    double mean, s, LSL, T, USL, expected;
  };
  const Case cases[] = {
      {"nearer upper limit", 11, 1, 2, 10, 17, 2.0},  // min(9, 6) / 3
      {"nearer lower limit", 9, 0.5, 6, 10, 17, 2.0},
      {"mean beyond USL", 18, 1, 2, 10, 17, 0.0},
      {"LSL above T", 10, 1, 11, 10, 17, 0.0},
      {"USL below T", 10, 1, 2, 10, 9, 0.0},
      {"no spread", 10, 0, 2, 10, 17, 0.0},
      {"negative T", 10, 1, -5, -1, 17, 0.0},
  };
  // EXPECT_EQ demands exact doubles, which holds here because every expected value is an integer.
  for (const auto& c : cases) EXPECT_EQ(BootstrapCpk(c.mean, c.s, c.LSL, c.T, c.USL), c.expected) << c.name;
}

// The resamples one after the other, with the sample statistics' arithmetic.
// T lies between the limits in every case here, so both sides count.
std::vector<double> PlainBootstrap(const std::vector<double>& values, int m, double LSL, double USL,
                                   std::uint64_t seed) {
  // Seeded like the Random handed to BootstrapCpkInterval, so the two runs see identical draws
  // only if both take them in this order: resample by resample, m indices each.
  Random rng(seed);
  std::vector<double> cpk;
  for (int r = 0; r < BOOTSTRAP_RESAMPLES; ++r) {
    std::vector<double> sample;
    for (int i = 0; i < m; ++i) sample.push_back(values[rng.Below(static_cast<std::uint32_t>(values.size()))]);
    double sum = 0;
    for (double v : sample) sum += v;
    const double mean = sum / m;
    double q = 0;
    for (double v : sample) q += (v - mean) * (v - mean);
    // Sample deviation with the m − 1 divisor; each case keeps m at 8 or more.
    const double s = std::sqrt(q / (m - 1));
    // Same formula as BootstrapCpk but without its checks on T, which holds since T = 110 lies
    // inside [90, 135] in every call.
    double value = std::min((USL - mean) / (3 * s), (mean - LSL) / (3 * s));
    cpk.push_back(std::max(value, 0.0));
  }
  return cpk;
}

// Deterministic values between about 100 and 123: i = 1 gives 100 + 14 + 0.01 = 114.01, i = 2
// gives 100 + 5 + 0.02 = 105.02; the 0.01·i term keeps values apart once 37i mod 23 repeats after
// 23 steps.
std::vector<double> Spread(int n) {
  std::vector<double> v;
  for (int i = 1; i <= n; ++i) v.push_back(100 + std::fmod(i * 37.0, 23.0) + 0.01 * i);
  return v;
}

TEST(NonnormalBootstrapInterval, MatchesAPlainRecomputationWithTheSameDraws) {
  struct Case {
    int n, m;
    double alfa;
    int lowerRank, upperRank;
  };
  // m = 1000 is beyond any 8-bit count.
  const Case cases[] = {{50, 20, 0.05, 25, 975}, {8, 8, 0.002, 1, 999}, {1000, 1000, 0.1, 50, 950}, {30, 10, 0.01, 5, 995}};
  for (const auto& c : cases) {
    const std::vector<double> values = Spread(c.n);
    Random rng(7);
    // Arguments are values, resample size, LSL 90, T 110, USL 135, alfa and the generator;
    // PlainBootstrap needs no T.
    const BootstrapInterval r = BootstrapCpkInterval(values, c.m, 90, 110, 135, c.alfa, rng);
    std::vector<double> plain = PlainBootstrap(values, c.m, 90, 135, 7);
    double S1 = 0, S2 = 0;
    for (double v : plain) {
      S1 += v;
      S2 += v * v;
    }
    // r.cpk is expected to come back sorted ascending, so the plain Cpks are sorted before the
    // element-by-element comparison.
    std::sort(plain.begin(), plain.end());
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), r.cpk.begin())) << "n " << c.n;
    // Ranks are 1000·alfa/2 and 1000·(1 − alfa/2): alfa 0.05 gives 25 and 975, alfa 0.002 gives 1
    // and 999.
    EXPECT_EQ(r.lowerRank, c.lowerRank);
    EXPECT_EQ(r.upperRank, c.upperRank);
    // Ranks count from 1, hence the −1 when indexing the sorted vector.
    EXPECT_EQ(r.lowerB, plain[c.lowerRank - 1]);
    EXPECT_EQ(r.upperB, plain[c.upperRank - 1]);
    // Mean and deviation of the 1000 resample Cpks by the sum-of-squares shortcut, which assumes
    // BOOTSTRAP_RESAMPLES is 1000.
    const double mean = S1 / 1000, sd = std::sqrt((S2 - S1 * S1 / 1000) / 999);
    const double z = NormalQuantile(1 - c.alfa / 2);
    // The relative tolerance absorbs rounding from a different summation order inside
    // BootstrapCpkInterval.
    EXPECT_TRUE(RelativelyNear(mean + z * sd, r.upperA, 1e-13)) << "n " << c.n;
    EXPECT_TRUE(RelativelyNear(std::max(0.0, mean - z * sd), r.lowerA, 1e-13)) << "n " << c.n;
    EXPECT_LT(r.lowerB, r.upperB);
  }
  Random rng(1);
  // For alfa 0.05 the quantile at 0.975 is about 1.959964.
  EXPECT_TRUE(AbsolutelyNear(1.959964, BootstrapCpkInterval(Spread(20), 10, 90, 110, 135, 0.05, rng).z, 5e-7));
}

// Twelve equal values make every resample's s zero, so each Cpk is 0 and both intervals collapse
// to zero rather than being left empty.
TEST(NonnormalBootstrapInterval, NoSpreadGivesZeroIntervals) {
  Random rng(3);
  const BootstrapInterval r = BootstrapCpkInterval(std::vector<double>(12, 5.0), 10, 1, 5, 9, 0.05, rng);
  EXPECT_EQ(r.sd, 0.0);
  EXPECT_EQ(r.lowerA, 0.0);
  EXPECT_EQ(r.upperA, 0.0);
  EXPECT_EQ(r.lowerB, 0.0);
  EXPECT_EQ(r.upperB, 0.0);
}

using nonnormal_test::Session;

std::string Name(Session& t, int entry) { return t.app.reg[entry].name; }

TEST(NonnormalCpkIntervalView, RowsReadLowerArrowUpper) {
  Session t(11);
  t.Data(Spread(50));
  t.Limits(110, 90, 135);
  // Selects the view through its menu name.
  t.Choose("IntervalovyOdhadCpk1");
  EXPECT_EQ(t.Rows(), (std::vector<int>{P::n, P::LSL, P::T, P::USL, P::alfa, P::kObs, P::Empty, P::Extra85,
                                        P::Extra86, P::Extra88}));
  EXPECT_EQ(t.Inputs(), (std::vector<int>{P::LSL, P::T, P::USL, P::alfa, P::kObs}));
  EXPECT_EQ(t.app.graph, GraphKind::None);
  // With 50 values the resample size shows 10.
  EXPECT_EQ(t.V(P::kObs), 10.0);
  EXPECT_EQ(Name(t, P::Extra85), "Intervalový odhad Cpk:");
  EXPECT_EQ(t.V(P::Extra85), NO_VALUE);
  EXPECT_EQ(t.Row(P::Extra86).symbol, "<--->");
  // The upper limit is the value, the lower limit is formatted into the name.
  const double upperA = t.V(P::Extra86), upperB = t.V(P::Extra88);
  // Stops here when no interval was computed, since the name parsing below needs a formatted
  // number.
  ASSERT_GT(upperA, 0.0);
  const std::string a = Name(t, P::Extra86), b = Name(t, P::Extra88);
  // Each name starts with a 14-character label; the formatted lower limit follows it.
  EXPECT_EQ(a.substr(0, 14), "  a)          ");
  EXPECT_EQ(b.substr(0, 14), "  b)          ");
  double lowerB = 0;
  // ReadNumber yields an optional; the assertion guards the dereference that follows.
  ASSERT_TRUE(ReadNumber(NormalizeNumberText(b.substr(14))).has_value());
  lowerB = *ReadNumber(NormalizeNumberText(b.substr(14)));
  EXPECT_LT(lowerB, upperB);
  // Reproduce the run: the same generator state gives the same rows.
  Session again(11);
  again.Data(Spread(50));
  again.Limits(110, 90, 135);
  again.Choose("IntervalovyOdhadCpk1");
  // The whole name matches, so the formatted lower limit is reproduced along with the upper one.
  EXPECT_EQ(Name(again, P::Extra86), a);
  EXPECT_EQ(again.V(P::Extra88), upperB);
  // Every refresh draws new resamples.
  t.Rerun();
  EXPECT_NE(t.V(P::Extra86), upperA);
  t.app.SwitchLanguage();
  EXPECT_EQ(Name(t, P::Extra85), "Confidence interval:  ");
  // The English title is cut to a fixed width, which is why it ends in "fo".
  EXPECT_EQ(t.app.title, "Univariate PCI, NoN distribution: Confidence interval fo");
}

TEST(NonnormalCpkIntervalView, ResampleSizeFollowsTheCount) {
  Session t;
  t.Data(Spread(8));
  t.Limits(110, 90, 135);
  t.Choose("IntervalovyOdhadCpk1");
  // The resample size is limited to the number of values, 8 here.
  EXPECT_EQ(t.V(P::kObs), 8.0);  // shown 10, but only 8 values
  t.Data(Spread(300));
  t.Choose("IntervalovyOdhadCpk1");
  // 300 exceeds what 8 bits can hold; the typed count is accepted whole and still gives an
  // interval.
  t.Type(P::kObs, "300");  // all the way to n, beyond 8 bits
  EXPECT_EQ(t.V(P::kObs), 300.0);
  EXPECT_GT(t.V(P::Extra88), 0.0);
}

TEST(NonnormalCpkIntervalView, EqualValuesAndTooFewValues) {
  Session t;
  t.Data(std::vector<double>(12, 100.0));
  t.Limits(100, 90, 110);
  t.Choose("IntervalovyOdhadCpk1");
  // The expected text is built with the app's own format, so the names must match its zero
  // formatting exactly.
  const std::string zero = FormatParameter(TypPar{false, true, "", "", 0.0, false}, t.app.format);
  EXPECT_EQ(Name(t, P::Extra86), "  a)          " + zero);
  EXPECT_EQ(Name(t, P::Extra88), "  b)          " + zero);
  EXPECT_EQ(t.V(P::Extra86), 0.0);
  EXPECT_EQ(t.V(P::Extra88), 0.0);
  // One value gives no interval: blank padded names and NO_VALUE rows.
  t.Data({100});
  t.Choose("IntervalovyOdhadCpk1");
  EXPECT_EQ(Name(t, P::Extra86), "  a)                  ");
  EXPECT_EQ(Name(t, P::Extra88), "  b)                  ");
  EXPECT_EQ(t.V(P::Extra86), NO_VALUE);
  EXPECT_EQ(t.V(P::Extra88), NO_VALUE);
}

// Resample Cpks beyond the doubles (a tiny spread under limits of 1e300,
// sums past the largest double) leave both rows empty, as too few
// values do, instead of an undefined number; huge but finite Cpks still show.
TEST(NonnormalCpkIntervalView, OverflowingResamplesLeaveNoInterval) {
  // 25 evenly spaced values from start.
  auto ramp = [](double start, double step) {
    std::vector<double> v;
    for (int i = 0; i < 25; ++i) v.push_back(start + step * i);
    return v;
  };
  const double largest = 1.7976931348623157e308;
  struct Case {
    const char* name;
    std::vector<double> values;
    double LSL, T, USL;
    bool computed;
  };
  // In the subnormal row each squared deviation underflows to zero, so the spread counts as none
  // and zero limits are shown, as with equal values.
  const Case cases[] = {
      {"subnormal spread squares to no spread", ramp(0, 1e-310), 0, 5, 10, true},
      {"spread 1e-12 under limits 1e300", ramp(1, 1e-12), -1e300, 5, 1e300, false},
      {"largest doubles", {-largest, 0, largest, 1, 2}, 0, 5, 10, false},
      {"largest doubles only", {largest, largest, largest, largest}, 0, 5, 10, false},
      {"spread 1e-12 under limits 1e37", ramp(1, 1e-12), -1e37, 5, 1e37, true},
      {"outlier 1e300", {4.1, 5.3, 4.8, 5.9, 5.0, 4.4, 5.6, 4.9, 5.2, 3.8, 1e300}, 0, 5, 10, true},
  };
  for (const Case& c : cases) {
    Session t(5);
    t.Data(c.values);
    t.Limits(c.T, c.LSL, c.USL);
    t.Choose("IntervalovyOdhadCpk1");
    // Extra87 is checked only for finiteness; Extra86 and Extra88 must also match whether an
    // interval is expected.
    for (int entry : {P::Extra86, P::Extra87, P::Extra88}) EXPECT_TRUE(std::isfinite(t.V(entry))) << c.name << " #" << entry;
    for (int entry : {P::Extra86, P::Extra88}) EXPECT_EQ(t.V(entry) != NO_VALUE, c.computed) << c.name << " #" << entry;
    if (!c.computed) {
      EXPECT_EQ(Name(t, P::Extra86), "  a)                  ") << c.name;
      EXPECT_EQ(Name(t, P::Extra88), "  b)                  ") << c.name;
    }
  }
}

}  // namespace
}  // namespace ketu
