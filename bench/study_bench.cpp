// A study of many characteristics: all rows on every core (a PPAP-sized
// study and a large gauge study), one row as n grows, and the study file's
// save and open. Seeded data: the same values on every run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "goals.h"
#include "peers.h"
#include "stats/distributions.h"
#include "stats/random.h"
#include "study/study_file.h"
#include "study/study_run.h"

namespace ketu::bench {

namespace {

constexpr std::uint64_t kStudySeed = 20261217;

// Two thirds two-sided characteristics read to 1 um (bores, lengths, with
// centres and spreads that give Ppk from about 0.7 to 3), one third form
// deviations with only an upper limit (Weibull of shape 1.3), as a CMM
// export of a machined part holds them.
study::Study MakeStudy(int characteristics, int values) {
  Random rng(kStudySeed);
  study::Study s;
  for (int k = 0; k < characteristics; ++k) {
    study::Characteristic c;
    c.name = "C" + std::to_string(k + 1);
    c.column = k + 2;
    c.values.reserve(static_cast<std::size_t>(values));
    if (k % 3 == 2) {
      for (int i = 0; i < values; ++i) {
        const double u = 1.0 - rng.Uniform01();
        c.values.push_back(std::round(0.008 * std::pow(-std::log(u), 1 / 1.3) * 1e4) / 1e4);
      }
      c.limits = {std::nullopt, std::nullopt, 0.05};
    } else {
      const double nominal = 10.0 + k, shift = 0.004 * (rng.Uniform01() - 0.5), sd = 0.0015 + 0.003 * rng.Uniform01();
      for (int i = 0; i < values; ++i) {
        const double u = (rng.Below(1u << 30) + 0.5) / (1u << 30);
        c.values.push_back(std::round((nominal + shift + sd * NormalQuantile(u)) * 1e4) / 1e4);
      }
      c.limits = {nominal - 0.015, nominal, nominal + 0.015};
    }
    s.characteristics.push_back(std::move(c));
  }
  return s;
}

// Resident memory of this process now, in MB (VmRSS).
double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return 0;
}

constexpr double kLargeStudyResidentMegabytes = 400;

// All rows on every core; the time by the clock. The largest resident size
// seen while the rows are computed (sampled at every progress report) is
// the benchmark's label, and beyond 400 MB an error.
void RowsBench(benchmark::State& state) {
  const study::Study study = MakeStudy(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  double peak = 0;
  study::RunOptions options;
  options.progress = [&](std::size_t, std::size_t) { peak = std::max(peak, ResidentMegabytes()); };
  for (auto _ : state) {
    auto rows = study::ComputeStudyRows(study, options);
    benchmark::DoNotOptimize(rows);
  }
  state.counters[kWallClockCounter] = 1;
  state.SetLabel("peak resident " + std::to_string(static_cast<int>(std::lround(peak))) + " MB");
  if (peak > kLargeStudyResidentMegabytes) state.SkipWithError("more than 400 MB resident");
}

// One row on this thread, for n from 10^4 to 10^6: the time should grow as n.
void OneRowBench(benchmark::State& state) {
  const study::Study study = MakeStudy(1, static_cast<int>(state.range(0)));
  const study::Characteristic& c = study.characteristics.front();
  for (auto _ : state) {
    const study::StudyRow row = study::ComputeStudyRow(c.values, c.limits, study.settings);
    benchmark::DoNotOptimize(row);
  }
  state.SetComplexityN(state.range(0));
}

std::string ScratchFile() {
  return (std::filesystem::temp_directory_path() / ("ketu_bench_study_" + std::to_string(::getpid()) + ".kts"))
      .string();
}

// Save replaces the file each time (a new file written, synced, renamed).
void SaveBench(benchmark::State& state) {
  const study::Study study = MakeStudy(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const std::string path = ScratchFile();
  for (auto _ : state)
    if (study::WriteStudyFile(study, path)) state.SkipWithError("the study cannot be saved");
  state.counters[kWallClockCounter] = 1;  // the disk's time counts too
  std::filesystem::remove(path);
}

void OpenBench(benchmark::State& state) {
  const std::string path = ScratchFile();
  if (study::WriteStudyFile(MakeStudy(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))), path)) {
    state.SkipWithError("the study cannot be saved");
    return;
  }
  for (auto _ : state) {
    auto read = study::ReadStudyFile(path);
    benchmark::DoNotOptimize(read);
  }
  state.counters[kWallClockCounter] = 1;
  std::filesystem::remove(path);
}

// The peers' study (bench/peers/gen_study_data.py): 500 characteristics of
// 125 values, LSL and USL per characteristic ("" absent). Nothing when the
// files cannot be read.
std::optional<study::Study> PeerStudy(const std::string& folder) {
  std::ifstream values(folder + "/data/study500x125.txt"), limits(folder + "/data/study_limits.csv");
  constexpr int kCharacteristics = 500, kValues = 125;
  study::Study s;
  s.characteristics.resize(kCharacteristics);
  for (int i = 0; i < kValues; ++i)
    for (study::Characteristic& c : s.characteristics) {
      double v = 0;
      if (!(values >> v)) return std::nullopt;
      c.values.push_back(v);
    }
  std::string line;
  std::getline(limits, line);  // the header
  for (int k = 0; k < kCharacteristics && std::getline(limits, line); ++k) {
    const auto first = line.find(','), second = line.find(',', first + 1);
    const std::string lsl = line.substr(first + 1, second - first - 1);
    if (!lsl.empty()) s.characteristics[k].limits.LSL = std::stod(lsl);
    s.characteristics[k].limits.USL = std::stod(line.substr(second + 1));
    s.characteristics[k].column = k + 1;
  }
  return s;
}

// Beside numpy/scipy computing the same rows in a loop (peers.py, study_row):
// the moving-range sigma, the indices and ppm of both sigmas, the normal
// A^2 p-value, the best of the fourteen fits with its percentile Ppk and
// ppm, the verdict and the goal-plot point. A call of the peers' loop over
// all 500 characteristics takes minutes, so both sides compute the first
// three (one of each kind) per call, Ketu on one thread as the peer runs.
// Ketu adds the other fits' p-values and likelihood-ratio tests, the
// intervals and the control charts of the report it shares.
TimedCall PeerStudyRows(const PeerData& data) {
  std::optional<study::Study> all = PeerStudy(data.folder);
  auto first = std::make_shared<study::Study>();
  if (all) first->characteristics.assign(all->characteristics.begin(), all->characteristics.begin() + 3);
  return [first] {
    study::RunOptions options;
    options.threads = 1;
    auto rows = study::ComputeStudyRows(*first, options);
    benchmark::DoNotOptimize(rows);
  };
}

KETU_PEER_COMPARISON(.what = "study rows (3 of the 500 x 125)", .peerKey = "study3", .prepare = PeerStudyRows,
                     .minRatio = 100);

BENCHMARK(RowsBench)->Name("Study/Rows")->Args({500, 125})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RowsBench)
    ->Name("Study/Rows")
    ->Args({10'000, 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(OneRowBench)
    ->Name("Study/OneRow")
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(SaveBench)->Name("Study/Save")->Args({1000, 1000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpenBench)->Name("Study/Open")->Args({1000, 1000})->Unit(benchmark::kMillisecond)->UseRealTime();

KETU_BENCH_GOAL("study rows 500 x 125, every core", "Study/Rows/500/125/real_time", 300'000);
KETU_BENCH_GOAL("study rows 10000 x 1000, every core", "Study/Rows/10000/1000/iterations:1/real_time", 15'000'000);
KETU_BENCH_GOAL("one study row, n = 10^6", "Study/OneRow/1000000", 2'000'000);
KETU_BENCH_GOAL("save a study 1000 x 1000", "Study/Save/1000/1000/real_time", 150'000);
KETU_BENCH_GOAL("open a study 1000 x 1000", "Study/Open/1000/1000/real_time", 150'000);

}  // namespace

}  // namespace ketu::bench
