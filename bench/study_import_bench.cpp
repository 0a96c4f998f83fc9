// Import of a wide table into a study: a CMM-sized export of 1000
// characteristics x 1000 parts (10^6 values, about 8 MB), read from disk,
// split, every cell classified and every number parsed; and the same file
// beside pandas' read_csv in scripts/bench --peers.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/data_file.h"
#include "goals.h"
#include "io/wide_table.h"
#include "peers.h"

namespace ketu::bench {

namespace {

constexpr int kCharacteristics = 1000, kParts = 1000;

// Measurements of four decimals around 25 mm, a header of names: as a CMM
// writes them. peer_server.py reads this very file (its name is fixed).
std::string WideCsv() {
  std::string text;
  text.reserve(8'500'000);
  for (int j = 1; j <= kCharacteristics; ++j) text += (j > 1 ? ",C" : "C") + std::to_string(j);
  text += '\n';
  char buffer[32];
  for (long long i = 1; i <= kParts; ++i) {
    for (long long j = 1; j <= kCharacteristics; ++j) {
      const double value = static_cast<double>((i * 7919 + j * 104729) % 20001 - 10000) / 10000.0 + 25.0;
      if (j > 1) text += ',';
      text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    }
    text += '\n';
  }
  return text;
}

std::string WideCsvPath() {
  const char* dir = std::getenv("KETU_BENCH_DIR");
  const std::filesystem::path folder =
      dir != nullptr && *dir != '\0' ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  return (folder / "ketu_bench_wide_1000x1000.csv").string();
}

std::string WriteWideCsv() {
  const std::string path = WideCsvPath();
  WriteFileSafely(path, WideCsv());
  return path;
}

bool Imported(const io::WideImport& imported) {
  return imported.table && imported.table->characteristics.size() == kCharacteristics &&
         imported.table->characteristics.back().values.size() == kParts;
}

void StudyCsvBench(benchmark::State& state) {
  const std::string path = WriteWideCsv();
  for (auto _ : state) {
    const io::WideImport imported = io::ReadWideTableFile(path, std::nullopt);
    if (!Imported(imported)) {
      state.SkipWithError("not imported");
      break;
    }
    benchmark::DoNotOptimize(imported.table->characteristics.back().values.back());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

TimedCall PeerReadCsv(const PeerData&) {
  const std::string path = WriteWideCsv();
  return [path] {
    const io::WideImport imported = io::ReadWideTableFile(path, std::nullopt);
    benchmark::DoNotOptimize(Imported(imported));
  };
}

constexpr double kStudyCsvGoalMicros = 60'000;

}  // namespace

BENCHMARK(StudyCsvBench)->Name("Import/StudyCsv/1000x1000")->Unit(benchmark::kMillisecond);

KETU_BENCH_GOAL("import a 1000 x 1000 CSV into a study", "Import/StudyCsv/1000x1000", kStudyCsvGoalMicros);

KETU_PEER_COMPARISON(.what = "wide CSV 1000 x 1000 into a study", .peerKey = "read_csv", .prepare = PeerReadCsv,
                     .minRatio = 2, .goalMicros = kStudyCsvGoalMicros);

}  // namespace ketu::bench
