// The bootstrap's resamples drawn four at a time must be the resamples drawn
// one by one, bit for bit, and leave the generator where they leave it: the
// same seed gives the same interval whichever way the processor draws.
// (The one-by-one form is checked against a plain recomputation in
// cpk_interval_test.cpp.)
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "nonnormal/bootstrap_resamples.h"
#include "nonnormal/cpk_interval.h"

namespace ketu {
namespace {

std::vector<double> Measured(int n) {
  std::vector<double> v;
  for (int i = 1; i <= n; ++i) v.push_back(100 + std::fmod(i * 37.0, 23.0) + 0.01 * i + 1e-9 * i * i);
  return v;
}

struct Drawn {
  std::vector<ResampleMoments> moments;
  Random::State end;
};

Drawn OneByOne(const std::vector<double>& values, int m, std::uint64_t seed) {
  Drawn d{std::vector<ResampleMoments>(BOOTSTRAP_RESAMPLES), {}};
  Random rng(seed);
  DrawResamplesOneByOne(values, m, rng, d.moments);
  d.end = rng.state();
  return d;
}

// Whether drawing R m values from `seed` needs a redraw: the generator then
// ends beyond R m steps.
bool NeedsRedraw(const Drawn& d, int m, std::uint64_t seed) {
  Random plain(seed);
  for (long long i = 0; i < static_cast<long long>(BOOTSTRAP_RESAMPLES) * m; ++i) plain.Next();
  return plain.state() != d.end;
}

TEST(BootstrapResamples, FourAtATimeDrawsAndSumsAsOneByOne) {
  struct Case {
    const char* name;
    int n, m;
    std::uint64_t seed;
    bool redraw;  // a bounded draw is redrawn somewhere in the run
  };
  const Case cases[] = {
      {"full size", 1000, 1000, 7, false},
      {"smallest m drawn in lanes", 1000, FOUR_LANE_MIN_M, 3, false},
      {"few values, m above n", 7, 200, 11, false},
      {"one value: no spread", 1, 150, 5, false},
      // Seeds found by search: the redrawn draw shifts every later one, and
      // its block of four is drawn one by one.
      {"a redraw, n = 1000", 1000, 1000, 33, true},
      {"a redraw, n = 997 (2^32 mod n = 966)", 997, 1000, 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> values = Measured(c.n);
    const Drawn expected = OneByOne(values, c.m, c.seed);
    ASSERT_EQ(NeedsRedraw(expected, c.m, c.seed), c.redraw);

    Drawn lanes{std::vector<ResampleMoments>(BOOTSTRAP_RESAMPLES), {}};
    Random rng(c.seed);
    if (!DrawResamplesFourAtATime(values, c.m, rng, lanes.moments)) GTEST_SKIP() << "no AVX2 on this processor";
    lanes.end = rng.state();
    EXPECT_EQ(lanes.end, expected.end);
    int differing = 0;
    for (int k = 0; k < BOOTSTRAP_RESAMPLES; ++k) {
      // Bit for bit: == would also pass -0 for 0.
      if (std::bit_cast<std::uint64_t>(lanes.moments[k].mean) != std::bit_cast<std::uint64_t>(expected.moments[k].mean) ||
          std::bit_cast<std::uint64_t>(lanes.moments[k].s) != std::bit_cast<std::uint64_t>(expected.moments[k].s))
        ++differing;
    }
    EXPECT_EQ(differing, 0);
  }
}

TEST(BootstrapResamples, FourAtATimeDeclinesWhatItCannotDraw) {
  const std::vector<double> values = Measured(50);
  std::vector<ResampleMoments> out(BOOTSTRAP_RESAMPLES);
  Random rng(1);
  const Random::State start = rng.state();
  EXPECT_FALSE(DrawResamplesFourAtATime(values, FOUR_LANE_MIN_M - 1, rng, out));
  std::vector<ResampleMoments> three(3);
  EXPECT_FALSE(DrawResamplesFourAtATime(values, 500, rng, three));
  EXPECT_EQ(rng.state(), start);  // nothing drawn
}

// The dispatcher takes the fast form where it can; either way the same
// seed gives the same interval.
TEST(BootstrapResamples, IntervalIndependentOfTheForm) {
  const std::vector<double> values = Measured(1000);
  for (int m : {FOUR_LANE_MIN_M - 1, 1000}) {
    Random a(21), b(21);
    std::vector<ResampleMoments> drawn(BOOTSTRAP_RESAMPLES), plain(BOOTSTRAP_RESAMPLES);
    DrawResamples(values, m, a, drawn);
    DrawResamplesOneByOne(values, m, b, plain);
    EXPECT_EQ(a.state(), b.state()) << "m " << m;
    for (int k = 0; k < BOOTSTRAP_RESAMPLES; ++k) {
      EXPECT_EQ(drawn[k].mean, plain[k].mean) << "m " << m << " resample " << k;
      EXPECT_EQ(drawn[k].s, plain[k].s) << "m " << m << " resample " << k;
    }
  }
}

}  // namespace
}  // namespace ketu
