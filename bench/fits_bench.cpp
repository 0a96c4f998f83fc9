// The capability report's distribution identification (all fourteen fits
// with A^2, p-values, likelihood-ratio tests and percentile indices) and its
// Box-Cox transformation, at the report's largest column of 1000 values.
// Two kinds of data: a characteristic with a natural bound (runout, Weibull
// shape 1.8, read to 0.1 um) and gauge readings close together (250 mm
// +- 2 um, read to 0.5 um: many ties, huge gamma shapes). Seeded: the same
// values on every run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "goals.h"
#include "peers.h"
#include "capability/box_cox.h"
#include "capability/distribution_fits.h"
#include "stats/distributions.h"
#include "stats/random.h"

namespace ketu::bench {

namespace {

constexpr std::uint64_t kFitsSeed = 20240615;
constexpr double kFitsGoalMicros = 3000, kBoxCoxGoalMicros = 200;

std::vector<double> Runout(int n) {
  Random rng(kFitsSeed);
  std::vector<double> values;
  for (int i = 0; i < n; ++i) {
    const double u = 1.0 - rng.Uniform01();  // (0, 1]
    values.push_back(std::round(0.02 * std::pow(-std::log(u), 1 / 1.8) * 1e4) / 1e4);
  }
  return values;
}

std::vector<double> GaugeReadings(int n) {
  Random rng(kFitsSeed);
  std::vector<double> values;
  for (int i = 0; i < n; ++i) {
    const double u = (rng.Below(1u << 30) + 0.5) / (1u << 30);
    values.push_back(std::round((250 + 0.002 * NormalQuantile(u)) * 2000) / 2000);
  }
  return values;
}

const ToleranceLimits kRunoutLimits{std::nullopt, std::nullopt, 0.05};
const ToleranceLimits kGaugeLimits{249.994, 250.0, 250.006};

void IdentifyBench(benchmark::State& state, std::vector<double> (*make)(int), const ToleranceLimits* limits) {
  const std::vector<double> values = make(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const DistributionIdentification id = IdentifyDistributions(values, *limits);
    benchmark::DoNotOptimize(id.table.front().ad);
  }
}

void BoxCoxBench(benchmark::State& state, std::vector<double> (*make)(int), const ToleranceLimits* limits) {
  const std::vector<double> values = make(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const auto result = FitBoxCox(values, *limits);
    benchmark::DoNotOptimize(result);
  }
}

BENCHMARK_CAPTURE(IdentifyBench, Runout, Runout, &kRunoutLimits)->Name("Report/Distributions/Runout")->Arg(1000);
BENCHMARK_CAPTURE(IdentifyBench, Gauge, GaugeReadings, &kGaugeLimits)->Name("Report/Distributions/Gauge")->Arg(1000);
BENCHMARK_CAPTURE(BoxCoxBench, Runout, Runout, &kRunoutLimits)->Name("Report/BoxCox/Runout")->Arg(1000);
BENCHMARK_CAPTURE(BoxCoxBench, Gauge, GaugeReadings, &kGaugeLimits)->Name("Report/BoxCox/Gauge")->Arg(1000);

KETU_BENCH_GOAL("fourteen fits, A^2, p, percentile indices (runout)", "Report/Distributions/Runout/1000",
                kFitsGoalMicros);
KETU_BENCH_GOAL("fourteen fits, A^2, p, percentile indices (gauge)", "Report/Distributions/Gauge/1000",
                kFitsGoalMicros);
KETU_BENCH_GOAL("Box-Cox with its indices (runout)", "Report/BoxCox/Runout/1000", kBoxCoxGoalMicros);
KETU_BENCH_GOAL("Box-Cox with its indices (gauge)", "Report/BoxCox/Gauge/1000", kBoxCoxGoalMicros);

// Beside scipy on the peers' column (peers.py, fit_all): the same fourteen
// families by maximum likelihood, A^2 from each fitted distribution and the
// Ppk of its 0.135, 50 and 99.865 percentiles. scipy fits the families it has
// no equations for, among them three of the four with a threshold, by a
// local Nelder-Mead search of all parameters from a default start, where
// Ketu searches each threshold profile for its highest maximum; Ketu adds
// the p-values of A^2, the likelihood-ratio tests of the threshold families
// and the other percentile indices and ppm.
TimedCall PeerFits(const PeerData& data) {
  const std::span<const double> values = ColumnValues(data);
  const ToleranceLimits limits = ColumnLimits(data);
  return [=] {
    const DistributionIdentification id = IdentifyDistributions(values, limits);
    benchmark::DoNotOptimize(id.table.front().ad);
  };
}

// Beside scipy's boxcox and the transformed Ppk (peers.py, box_cox). scipy
// follows its log-likelihood from the bracket (-2, 2) to the nearest
// maximum by Brent's search, where Ketu looks over the whole of [-5, 5] for
// the highest; Ketu adds the rounded lambda and the other indices and ppm.
TimedCall PeerBoxCox(const PeerData& data) {
  const std::span<const double> values = ColumnValues(data);
  const ToleranceLimits limits = ColumnLimits(data);
  return [=] {
    const auto result = FitBoxCox(values, limits);
    benchmark::DoNotOptimize(result);
  };
}

KETU_PEER_COMPARISON(.what = "fourteen fits, A^2, Ppk", .peerKey = "fits", .prepare = PeerFits,
                     .goalMicros = kFitsGoalMicros);
KETU_PEER_COMPARISON(.what = "Box-Cox and its Ppk", .peerKey = "boxcox", .prepare = PeerBoxCox,
                     .goalMicros = kBoxCoxGoalMicros);

}  // namespace

}  // namespace ketu::bench
