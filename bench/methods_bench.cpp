// The Johnson transformation (101 values of z, each transforming and
// testing every value), the percentile capability of the report's largest
// column of 1000 values, and attribute capability of 100 samples. Seeded:
// the same values on every run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "capability/attribute_capability.h"
#include "capability/johnson.h"
#include "capability/empirical_percentile.h"
#include "goals.h"
#include "stats/distributions.h"
#include "stats/random.h"

namespace ketu::bench {

namespace {

constexpr std::uint64_t kMethodsSeed = 20261217;
constexpr double kJohnsonGoalMicros = 300, kPercentileGoalMicros = 20, kAttributeGoalMicros = 10;

double Normal(Random& rng) { return NormalQuantile((rng.Below(1u << 30) + 0.5) / (1u << 30)); }

// A heavy-tailed characteristic (SU: sinh of a normal), read to 0.1 um.
std::vector<double> HeavyTailed(int n) {
  Random rng(kMethodsSeed);
  std::vector<double> values;
  for (int i = 0; i < n; ++i) values.push_back(std::round((5 + 0.01 * std::sinh((Normal(rng) + 1) / 2)) * 1e4) / 1e4);
  return values;
}

// A bounded one (SB: a logistic of a normal), such as a fill level.
std::vector<double> Bounded(int n) {
  Random rng(kMethodsSeed);
  std::vector<double> values;
  for (int i = 0; i < n; ++i) values.push_back(std::round((2 + 6 / (1 + std::exp(-(Normal(rng) - 0.5) / 1.2))) * 1e4) / 1e4);
  return values;
}

const ToleranceLimits kHeavyLimits{4.99, std::nullopt, 5.03};
const ToleranceLimits kBoundedLimits{2.5, std::nullopt, 7.5};

void JohnsonBench(benchmark::State& state, std::vector<double> (*make)(int), const ToleranceLimits* limits) {
  const std::vector<double> values = make(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const auto result = FitJohnson(values, *limits);
    benchmark::DoNotOptimize(result);
  }
}

void PercentileBench(benchmark::State& state) {
  const std::vector<double> values = HeavyTailed(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const auto result = EmpiricalPercentiles(values, kHeavyLimits);
    benchmark::DoNotOptimize(result);
  }
}

// Defectives in samples of 80 to 120 items at about 2 %, defects at about
// 3 per unit on 0.5 to 2 units.
struct Counts {
  std::vector<double> counts, sizes;
};

Counts Defectives(int k) {
  Random rng(kMethodsSeed);
  Counts c;
  for (int i = 0; i < k; ++i) {
    c.sizes.push_back(80 + static_cast<double>(rng.Below(41)));
    c.counts.push_back(static_cast<double>(rng.Below(5)));
  }
  return c;
}

Counts Defects(int k) {
  Random rng(kMethodsSeed);
  Counts c;
  for (int i = 0; i < k; ++i) {
    c.sizes.push_back(0.5 + 0.25 * static_cast<double>(rng.Below(7)));
    c.counts.push_back(static_cast<double>(rng.Below(10)));
  }
  return c;
}

void BinomialBench(benchmark::State& state) {
  const Counts c = Defectives(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const auto result = ComputeBinomialCapability({c.counts, c.sizes, std::nullopt}, 0.95);
    benchmark::DoNotOptimize(result);
  }
}

void PoissonBench(benchmark::State& state) {
  const Counts c = Defects(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const auto result = ComputePoissonCapability({c.counts, c.sizes, std::nullopt}, 0.95);
    benchmark::DoNotOptimize(result);
  }
}

BENCHMARK_CAPTURE(JohnsonBench, HeavyTailed, HeavyTailed, &kHeavyLimits)
    ->Name("Report/Johnson/HeavyTailed")
    ->Arg(1000);
BENCHMARK_CAPTURE(JohnsonBench, Bounded, Bounded, &kBoundedLimits)->Name("Report/Johnson/Bounded")->Arg(1000);
BENCHMARK(PercentileBench)->Name("Report/Percentile")->Arg(1000);
BENCHMARK(BinomialBench)->Name("Attribute/Binomial")->Arg(100);
BENCHMARK(PoissonBench)->Name("Attribute/Poisson")->Arg(100);

KETU_BENCH_GOAL("Johnson, 101 z, with its indices (heavy tails)", "Report/Johnson/HeavyTailed/1000",
                kJohnsonGoalMicros);
KETU_BENCH_GOAL("Johnson, 101 z, with its indices (bounded)", "Report/Johnson/Bounded/1000", kJohnsonGoalMicros);
KETU_BENCH_GOAL("percentile capability", "Report/Percentile/1000", kPercentileGoalMicros);
KETU_BENCH_GOAL("binomial capability with P chart", "Attribute/Binomial/100", kAttributeGoalMicros);
KETU_BENCH_GOAL("Poisson capability with U chart", "Attribute/Poisson/100", kAttributeGoalMicros);

}  // namespace

}  // namespace ketu::bench
