// Import of a full table (5 columns of 1000 values) as File > Import reads
// it: the file read from disk, detected and parsed into columns.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/data.h"
#include "files/data_file.h"
#include "goals.h"
#include "io/csv_export.h"
#include "io/import_file.h"

namespace ketu::bench {

namespace {

// Values with three decimals, as a gauge gives them, with names and limits,
// as the export writes a full table.
DataMatrix FullTable() {
  DataMatrix data;
  data.columnCount = MAX_COLUMNS;
  for (int j = 1; j <= MAX_COLUMNS; ++j) {
    data.names[j] = "Characteristic " + std::to_string(j);
    data.count[j] = MAX_VALUES;
    for (int i = 1; i <= MAX_VALUES; ++i)
      data.values[j][i] = 10.0 * j + static_cast<double>((i * 7919 + j * 104729) % 2000 - 1000) / 1000 * j;
    data.LSL[j] = 6.0 * j;
    data.T[j] = 10.0 * j;
    data.USL[j] = 14.0 * j;
  }
  return data;
}

std::filesystem::path Scratch(const char* name) {
  const char* dir = std::getenv("KETU_BENCH_DIR");
  return (dir != nullptr && *dir != '\0' ? std::filesystem::path(dir) : std::filesystem::temp_directory_path()) / name;
}

void ImportFileBench(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    const io::ImportResult result = io::ImportFile(path);
    if (!result.table || result.table->columns.size() != MAX_COLUMNS) {
      state.SkipWithError(("not imported: " + path).c_str());
      break;
    }
    benchmark::DoNotOptimize(result.table->columns.back().values.back());
  }
}

void CsvBench(benchmark::State& state) {
  const std::string path = Scratch("ketu_bench_full.csv").string();
  WriteFileSafely(path, io::CsvText(FullTable()));
  ImportFileBench(state, path);
  std::filesystem::remove(path);
}

// Semicolons and decimal commas, as a Czech spreadsheet saves a table.
void SemicolonCsvBench(benchmark::State& state) {
  std::string text = io::CsvText(FullTable());
  for (char& c : text) c = c == ',' ? ';' : c == '.' ? ',' : c;
  const std::string path = Scratch("ketu_bench_full_semicolon.csv").string();
  WriteFileSafely(path, text);
  ImportFileBench(state, path);
  std::filesystem::remove(path);
}

// Written by a spreadsheet program (tests/data/import/make_fixtures.py).
void XlsxBench(benchmark::State& state) {
  ImportFileBench(state, std::string(KETU_BENCH_DATA) + "/import/full_5x1000.xlsx");
}

}  // namespace

BENCHMARK(CsvBench)->Name("Import/Csv/5x1000")->Unit(benchmark::kMicrosecond);
BENCHMARK(SemicolonCsvBench)->Name("Import/SemicolonCsv/5x1000")->Unit(benchmark::kMicrosecond);
BENCHMARK(XlsxBench)->Name("Import/Xlsx/5x1000")->Unit(benchmark::kMicrosecond);

KETU_BENCH_GOAL("import a 5 x 1000 CSV file", "Import/Csv/5x1000", 2000);
KETU_BENCH_GOAL("import a 5 x 1000 semicolon CSV file", "Import/SemicolonCsv/5x1000", 2000);
KETU_BENCH_GOAL("import a 5 x 1000 xlsx workbook", "Import/Xlsx/5x1000", 20000);

}  // namespace ketu::bench
