// The gauge studies: a gauge R&R of the usual 10 parts x 3 operators x 3
// replicates and of a large 100 x 10 x 5 (design check, ANOVA with both
// tables' tests, components, ndc), and a type 1 study of 50 readings.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "goals.h"
#include "msa/gauge_rr.h"
#include "msa/type1_study.h"
#include "stats/random.h"

namespace ketu::bench {

namespace {

double Normal(Random& rng) {
  const double u = 1.0 - rng.Uniform01(), v = rng.Uniform01();
  return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
}

// Readings to 0.001 of parts spread 0.1 around 10, operators 0.01 apart,
// noise 0.005; seeded. The interaction is small, so it is pooled (the
// path with the reduced table's tests as well).
msa::GaugeTable GaugeStudy(int parts, int operators, int replicates) {
  Random rng(20240612);
  msa::GaugeTable t;
  for (int i = 0; i < parts; ++i) t.parts.push_back(std::to_string(i + 1));
  for (int j = 0; j < operators; ++j) t.operators.push_back("Operator " + std::to_string(j + 1));
  std::vector<double> partValue, operatorBias;
  for (int i = 0; i < parts; ++i) partValue.push_back(10 + 0.1 * Normal(rng));
  for (int j = 0; j < operators; ++j) operatorBias.push_back(0.01 * Normal(rng));
  for (int i = 0; i < parts; ++i)
    for (int j = 0; j < operators; ++j) {
      std::vector<double> cell;
      for (int k = 0; k < replicates; ++k)
        cell.push_back(std::round((partValue[i] + operatorBias[j] + 0.005 * Normal(rng)) * 1000) / 1000);
      t.cells.push_back(cell);
    }
  return t;
}

void GaugeRRBench(benchmark::State& state, int parts, int operators, int replicates) {
  const msa::GaugeTable table = GaugeStudy(parts, operators, replicates);
  const msa::GaugeLimits limits{9.5, 10.5};
  for (auto _ : state) {
    msa::GaugeRRResult r = msa::ComputeGaugeRR(table, limits, {});
    benchmark::DoNotOptimize(r);
  }
}

void Type1Bench(benchmark::State& state) {
  Random rng(20240613);
  std::vector<double> values;
  for (int k = 0; k < 50; ++k) values.push_back(std::round((10.002 + 0.001 * Normal(rng)) * 10000) / 10000);
  for (auto _ : state) {
    msa::Type1Study s = msa::ComputeType1Study(values, 10.0, {9.97, 10.03}, {});
    benchmark::DoNotOptimize(s);
  }
}

}  // namespace

BENCHMARK_CAPTURE(GaugeRRBench, small, 10, 3, 3)->Name("Msa/GaugeRR/10x3x3");
BENCHMARK_CAPTURE(GaugeRRBench, large, 100, 10, 5)->Name("Msa/GaugeRR/100x10x5");
BENCHMARK(Type1Bench)->Name("Msa/Type1/50");

KETU_BENCH_GOAL("gauge R&R, 10 parts x 3 operators x 3", "Msa/GaugeRR/10x3x3", 20);
KETU_BENCH_GOAL("gauge R&R, 100 parts x 10 operators x 5", "Msa/GaugeRR/100x10x5", 300);
KETU_BENCH_GOAL("type 1 gauge study, 50 readings", "Msa/Type1/50", 3);

}  // namespace ketu::bench
