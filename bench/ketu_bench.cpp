// Timings of what a user waits for: one refresh of every Computation of the
// menu (the Computation and the view state it leaves, not the widgets), the
// graph routines, reading and writing a full native file and the numeric
// routines underneath. Every run ends with a table of the figures that
// matter against what they should cost, so a slow-down shows at a glance.
//
// The data are seeded: the same values on every machine and every run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench_session.h"
#include "goals.h"
#include "peers.h"
#include "core/app.h"
#include "core/registry.h"
#include "files/data_file.h"
#include "graphs/graph_window.h"
#include "nonnormal/castagliola.h"
#include "stats/distributions.h"
#include "stats/matrix.h"
#include "stats/random.h"
#include "core/sample_statistics.h"
#include "univariate/shapiro_wilk.h"

#ifdef KETU_HAVE_RENDER
#include <QGuiApplication>

#include "graphs/qpainter_canvas_qt.h"
#endif

namespace ketu::bench {

namespace {

// ------------------------------------------------------------------ data

constexpr std::uint64_t kDataSeed = 20240611;

// A standard normal variate by Box-Muller; one of the pair is thrown away,
// which keeps the stream simple and costs nothing that is timed.
double Gaussian(Random& rng) {
  constexpr double kTwoPi = 6.283185307179586;
  const double u = 1.0 - rng.Uniform01();  // (0, 1]
  const double v = rng.Uniform01();
  return std::sqrt(-2.0 * std::log(u)) * std::cos(kTwoPi * v);
}

// k correlated measured quantities, n values each, rounded to 0.001 as a
// gauge would give them; column j has mean 10 j and spread j. The limits sit
// about four spreads out, the upper one a little further, so that every
// index and test has something to compute.
DataMatrix MakeData(int k, int n) {
  Random rng(kDataSeed);
  DataMatrix data;
  data.columnCount = k;
  data.activeColumn = 1;
  for (int t = 1; t <= n; ++t) {
    const double common = Gaussian(rng);
    for (int j = 1; j <= k; ++j) {
      const double z = 0.8 * Gaussian(rng) + 0.6 * common;
      data.values[j][t] = std::round((10.0 * j + j * z) * 1000.0) / 1000.0;
    }
  }
  for (int j = 1; j <= k; ++j) {
    data.count[j] = n;
    data.T[j] = 10.0 * j;
    data.LSL[j] = 10.0 * j - 4.0 * j;
    data.USL[j] = 10.0 * j + 4.5 * j;
  }
  return data;
}

// ------------------------------------------------------------- the menu

enum class Shape { Univariate, Multivariate };

struct MenuBench {
  const char* item;
  Shape shape;
  void (*prepare)(App&) = nullptr;
  const char* variant = nullptr;  // name suffix when one item is timed twice
};

template <int M>
void ResampleSize(App& app) {
  app.V(P::kObs) = M;
}

// Every item of the menu that chooses a Computation.
const MenuBench kMenu[] = {
    {"CiselneCharakteristiky", Shape::Univariate},
    {"TestStabilityProcesu", Shape::Univariate},
    {"TestNormalitySouboruSK", Shape::Univariate},
    {"TestNormalitySouboruAD", Shape::Univariate},
    {"TestNormalitySouboruSW", Shape::Univariate},
    {"TestOdlehlychHodnot", Shape::Univariate},
    {"TestCentrovaniProcesu", Shape::Univariate},
    {"TestNezavislostiDat", Shape::Univariate},
    {"TestCpmMiJeT1", Shape::Univariate},
    {"TestMiNeT", Shape::Univariate},
    {"TestCpmMiJeT2", Shape::Univariate},
    {"TestCpmH", Shape::Univariate},
    {"TolSym", Shape::Univariate},
    {"TolNeSym", Shape::Univariate},
    {"TolUSL_inf", Shape::Univariate},
    {"TolLSL_inf", Shape::Univariate},
    {"TolUSL_T", Shape::Univariate},
    {"TolLSL_T", Shape::Univariate},
    {"TolLSL_T_0", Shape::Univariate},
    {"ClementsovaMetoda1", Shape::Univariate},
    {"CastagliolovaMetoda1", Shape::Univariate},
    {"IntervalovyOdhadCpk1", Shape::Univariate, ResampleSize<25>, "m=25"},
    {"IntervalovyOdhadCpk1", Shape::Univariate, ResampleSize<1000>, "m=1000"},
    {"KusovaVyroba1", Shape::Univariate},
    {"CppCpt", Shape::Univariate},
    {"Atributy", Shape::Univariate},
    {"ZtrFunN_tolS", Shape::Univariate},
    {"ZtrFunN_tolN", Shape::Univariate},
    {"ZtrFunS_tol", Shape::Univariate},
    {"ZtrFunL_tol", Shape::Univariate},
    {"TestStabilityProcesu2", Shape::Multivariate},
    {"TestMultiNormality", Shape::Multivariate},
    {"TestCentrovaniProcesuMulti", Shape::Multivariate},
    {"MultiMCpm", Shape::Multivariate},
    {"MultiOdlehleHodnoty", Shape::Multivariate},
    {"VektoryCpmCpk", Shape::Multivariate},
};

std::string SizeName(Shape shape, int n) {
  return shape == Shape::Multivariate ? "5x" + std::to_string(n) : std::to_string(n);
}

std::string RefreshName(const MenuBench& m, int n) {
  std::string name = std::string("Refresh/") + m.item;
  if (m.variant != nullptr) name += std::string("/") + m.variant;
  return name + "/" + SizeName(m.shape, n);
}

// One refresh as an edit triggers it: the current Computation and the view
// state. A Computation that raised a box is flagged, since the box's own
// re-activation would then be timed too.
void RefreshBench(benchmark::State& state, MenuBench m, int n) {
  Session s(MakeData(m.shape == Shape::Multivariate ? 5 : 1, n));
  if (!s.Choose(m.item, m.prepare)) {
    state.SkipWithError("no such menu item");
    return;
  }
  s.ui.errors.clear();
  for (auto _ : state) {
    s.app.RefreshMainWindow();
    benchmark::DoNotOptimize(s.app.view.grid.data());
    benchmark::ClobberMemory();
  }
  if (!s.ui.errors.empty()) state.SetLabel("shows a box: " + s.ui.errors.front());
}

// Shapiro-Wilk at a sample size met for the first time: the coefficients
// are computed afresh on every run (the cache is moved to another size
// outside the timing).
void ShapiroWilkFirstRunBench(benchmark::State& state, int n) {
  Session s(MakeData(1, n));
  s.Choose("TestNormalitySouboruSW");
  for (auto _ : state) {
    state.PauseTiming();
    benchmark::DoNotOptimize(ShapiroWilkCoefficients(SHAPIRO_WILK_MIN_N).data());
    state.ResumeTiming();
    s.app.RefreshMainWindow();
    benchmark::DoNotOptimize(s.app.view.grid.data());
  }
}

// --------------------------------------------------------------- graphs

// Records nothing: what a graph routine costs besides the drawing.
class NullCanvas : public Canvas {
 public:
  int Width() const override { return GRAPH_IMAGE_WIDTH; }
  int Height() const override { return GRAPH_IMAGE_HEIGHT; }
  void Rectangle(int x1, int, int, int) override { sink_ += x1; }
  void Ellipse(int x1, int, int, int) override { sink_ += x1; }
  void TextOut(int x, int, const std::string& text) override { sink_ += x + static_cast<int>(text.size()); }
  void SetPixel(int x, int, Colour) override { sink_ += x; }
  int sink() const { return sink_; }

 protected:
  void DrawLine(int x1, int, int, int) override { sink_ += x1; }

 private:
  int sink_ = 0;
};

struct GraphBench {
  const char* name;
  const char* item;  // a Computation that names this graph routine
  Shape shape;
};

const GraphBench kGraphs[] = {
    {"Histogram", "TolSym", Shape::Univariate},
    {"QQPlot", "TestNormalitySouboruSW", Shape::Univariate},
    {"Outliers", "TestOdlehlychHodnot", Shape::Univariate},
    {"Castagliola", "CastagliolovaMetoda1", Shape::Univariate},
    {"MultiOutliers", "MultiOdlehleHodnoty", Shape::Multivariate},
};

std::string GraphName(const GraphBench& g, const char* canvas, int n) {
  return std::string("Graph/") + g.name + "/" + canvas + "/" + SizeName(g.shape, n);
}

void GraphNullBench(benchmark::State& state, GraphBench g, int n) {
  Session s(MakeData(g.shape == Shape::Multivariate ? 5 : 1, n));
  s.Choose(g.item);
  for (auto _ : state) {
    NullCanvas canvas;
    GraphLabels labels;
    DrawGraphWindow(s.app, canvas, labels);
    benchmark::DoNotOptimize(canvas.sink());
    benchmark::DoNotOptimize(labels.label[6].text.data());
  }
}

#ifdef KETU_HAVE_RENDER
// The graph window's image as its activation draws it: a fresh 524 x 300
// image, cleared, and the routine on the QPainter canvas.
void GraphQPainterBench(benchmark::State& state, GraphBench g, int n) {
  Session s(MakeData(g.shape == Shape::Multivariate ? 5 : 1, n));
  s.Choose(g.item);
  for (auto _ : state) {
    GraphLabels labels;
    QImage image = RenderGraphImage(s.app, labels);
    benchmark::DoNotOptimize(image.constBits());
  }
}
#endif

// ---------------------------------------------------------------- files

std::filesystem::path ScratchFolder() {
  if (const char* dir = std::getenv("KETU_BENCH_DIR"); dir != nullptr && *dir != '\0') return dir;
  return std::filesystem::temp_directory_path();
}

std::filesystem::path FullFilePath() { return ScratchFolder() / "ketu_bench_full.ktd"; }

// The native file of 5 x 1000 values, written once for the readers.
void EnsureFullFile() {
  static bool written = false;
  if (written) return;
  const DataMatrix data = MakeData(5, 1000);
  WriteFileSafely(FullFilePath().string(), NativeFileText(data, 1000, FormatSettings{}));
  written = true;
}

void ReadFileBench(benchmark::State& state) {
  EnsureFullFile();
  const std::string name = FullFilePath().string();
  const std::string extension = FileExtension(name);
  for (auto _ : state) {
    DataMatrix data;
    const ReadReport report = ReadDataFile(name, extension, data);
    benchmark::DoNotOptimize(report.dataCount);
    benchmark::DoNotOptimize(data.values[5][1000]);
  }
}

void ParseTextBench(benchmark::State& state) {
  const std::string text = NativeFileText(MakeData(5, 1000), 1000, FormatSettings{});
  for (auto _ : state) {
    DataMatrix data;
    const ReadReport report = ReadDataText(text, false, data);
    benchmark::DoNotOptimize(report.dataCount);
    benchmark::DoNotOptimize(data.values[5][1000]);
  }
}

void FormatTextBench(benchmark::State& state) {
  const DataMatrix data = MakeData(5, 1000);
  for (auto _ : state) {
    std::string text = NativeFileText(data, 1000, FormatSettings{});
    benchmark::DoNotOptimize(text.data());
  }
}

// Text and the safe write (temporary file, flush to disk, rename), as Save
// does it.
void WriteFileBench(benchmark::State& state) {
  const DataMatrix data = MakeData(5, 1000);
  const std::string name = (ScratchFolder() / "ketu_bench_written.ktd").string();
  for (auto _ : state) {
    const auto fault = WriteFileSafely(name, NativeFileText(data, 1000, FormatSettings{}));
    if (fault) {
      state.SkipWithError(fault->c_str());
      break;
    }
  }
  std::filesystem::remove(name);
}

// Open and Save from the File menu: file plus the refresh that follows.
void OpenCommandBench(benchmark::State& state) {
  EnsureFullFile();
  Session s(MakeData(1, 25));
  s.Choose("TolSym");
  s.ui.openName = FullFilePath().string();
  for (auto _ : state) {
    s.app.Open();
    benchmark::DoNotOptimize(s.app.view.grid.data());
  }
}

// ------------------------------------------------------- numeric routines

std::vector<double> Arguments(double lo, double hi, int count) {
  std::vector<double> x(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) x[i] = lo + (hi - lo) * (i + 0.5) / count;
  return x;
}

// Per value, over arguments spread across the range a branch serves.
template <double (*Cdf)(double)>
void NormalCdfBench(benchmark::State& state, double lo, double hi) {
  const std::vector<double> x = Arguments(lo, hi, 1024);
  for (auto _ : state) {
    double sum = 0;
    for (double v : x) sum += Cdf(v);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(x.size()));
}

void NormalQuantileBench(benchmark::State& state) {
  const std::vector<double> p = Arguments(1e-6, 1 - 1e-6, 1024);
  for (auto _ : state) {
    double sum = 0;
    for (double v : p) sum += NormalQuantile(v);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(p.size()));
}

// Fresh orders on every run: a sort timed on the same input again and again
// lets the branch predictor learn that input, which a user's data never
// allows (between two refreshes the window does far more than sort).
template <bool kLibrary>
void SortBench(benchmark::State& state) {
  const DataMatrix data = MakeData(1, 1000);
  constexpr int kOrders = 64;
  std::vector<std::vector<double>> inputs(kOrders);
  Random rng(kDataSeed);
  for (auto& input : inputs) {
    input.assign(data.values[1].begin() + 1, data.values[1].begin() + 1001);
    for (std::size_t i = input.size() - 1; i > 0; --i) std::swap(input[i], input[rng.Below(i + 1)]);
  }
  std::vector<double> work(1000);
  int next = 0;
  for (auto _ : state) {
    const std::vector<double>& input = inputs[next];
    next = (next + 1) % kOrders;
    std::copy(input.begin(), input.end(), work.begin());
    if (kLibrary)
      std::stable_sort(work.begin(), work.end());
    else
      SortAscending(work);
    benchmark::DoNotOptimize(work.data());
  }
}

void SampleStatisticsBench(benchmark::State& state) {
  const DataMatrix data = MakeData(1, 1000);
  QuietUi ui;
  App app(ui, kAppSeed);
  const std::span<const double> values(data.values[1].data() + 1, 1000);
  for (auto _ : state) {
    SampleStatistics(true, values, 1000, app.reg);
    ClassicIndices(app.reg);
    benchmark::DoNotOptimize(app.V(P::Cpk));
  }
}

// What the Castagliola graph computes before it draws: the sorted values,
// the regression points and the fits of all five degrees.
void CastagliolaFiveFitsBench(benchmark::State& state) {
  const DataMatrix data = MakeData(1, 1000);
  const std::span<const double> values(data.values[1].data() + 1, 1000);
  for (auto _ : state) {
    const RegressionPoints points = BuildRegressionPoints(SortedValues(values));
    const PowerSums sums = SumPowers(points);
    double sink = 0;
    for (int degree = 1; degree <= 5; ++degree) sink += FitLogisticPolynomial(points, sums, degree).RSS;
    benchmark::DoNotOptimize(sink);
  }
}

void RandomDrawBench(benchmark::State& state) {
  Random rng(kAppSeed);
  for (auto _ : state) {
    std::uint32_t sum = 0;
    for (int i = 0; i < 1000; ++i) sum += rng.Below(1000);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}

// ------------------------------------------------------------ the table

std::vector<Goal> Goals() {
  std::vector<Goal> goals;
  const auto refresh = [](const char* item, const char* variant = nullptr, bool multi = false) {
    MenuBench m{item, multi ? Shape::Multivariate : Shape::Univariate, nullptr, variant};
    return RefreshName(m, 1000);
  };
  goals.push_back({"SampleStatistics + ClassicIndices", "Routine/SampleStatistics/1000", 2.5});
  for (const char* item : {"TolSym", "TolNeSym", "TolUSL_inf", "TolLSL_inf", "TolUSL_T", "TolLSL_T", "TolLSL_T_0",
                           "CiselneCharakteristiky", "CppCpt"})
    goals.push_back({"normal-data indices", refresh(item), 2.5});
  goals.push_back({"Shapiro-Wilk", refresh("TestNormalitySouboruSW"), 8});
  goals.push_back({"Shapiro-Wilk, first run at n", "FirstRun/TestNormalitySouboruSW/1000", 400});
  goals.push_back({"Anderson-Darling", refresh("TestNormalitySouboruAD"), 30});
  goals.push_back({"skewness-kurtosis", refresh("TestNormalitySouboruSK"), 3});
  goals.push_back({"stability", refresh("TestStabilityProcesu"), 3});
  goals.push_back({"outliers", refresh("TestOdlehlychHodnot"), 3});
  for (const char* item : {"TestCentrovaniProcesu", "TestCpmMiJeT1", "TestMiNeT", "TestCpmMiJeT2", "TestCpmH"})
    goals.push_back({"Cpm tests", refresh(item), 3});
  for (const char* item : {"ZtrFunN_tolS", "ZtrFunN_tolN", "ZtrFunS_tol", "ZtrFunL_tol"})
    goals.push_back({"loss functions", refresh(item), 3});
  goals.push_back({"job shop", refresh("KusovaVyroba1"), 3});
  goals.push_back({"independence (lags 1-5)", refresh("TestNezavislostiDat"), 5});
  goals.push_back({"Castagliola", refresh("CastagliolovaMetoda1"), 25});
  goals.push_back({"Castagliola graph, five fits", "Routine/CastagliolaFiveFits/1000", 30});
  goals.push_back({"bootstrap interval, m = 1000", refresh("IntervalovyOdhadCpk1", "m=1000"), 3000});
  goals.push_back({"bootstrap interval, m = 25", refresh("IntervalovyOdhadCpk1", "m=25"), 100});
  goals.push_back({"Clements", refresh("ClementsovaMetoda1"), 2.5});
  goals.push_back({"attributes", refresh("Atributy"), 2.5});
  goals.push_back({"Box M (stability)", refresh("TestStabilityProcesu2", nullptr, true), 25});
  goals.push_back({"Hotelling (centring)", refresh("TestCentrovaniProcesuMulti", nullptr, true), 25});
  goals.push_back({"MCp, MCpm", refresh("MultiMCpm", nullptr, true), 25});
  goals.push_back({"capability vectors", refresh("VektoryCpmCpk", nullptr, true), 25});
  goals.push_back({"multivariate outliers", refresh("MultiOdlehleHodnoty", nullptr, true), 25});
  goals.push_back({"Mardia's normality test", refresh("TestMultiNormality", nullptr, true), 1000, 200});
  for (const GraphBench& g : kGraphs) goals.push_back({"graph on QPainter", GraphName(g, "qpainter", 1000), 2000});
  goals.push_back({"read a full native file", "File/Read/5x1000", 500});
  goals.push_back({"write a full native file", "File/Write/5x1000", 500});
  const std::vector<Goal>& registered = RegisteredGoals();
  goals.insert(goals.end(), registered.begin(), registered.end());
  return goals;
}

struct Measured {
  std::vector<double> cpuMicros;  // one per repetition
  std::optional<double> medianMicros;
  std::string label;
};

double ToMicros(double value, benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond: return value / 1e3;
    case benchmark::kMicrosecond: return value;
    case benchmark::kMillisecond: return value * 1e3;
    case benchmark::kSecond: return value * 1e6;
  }
  return value;
}

// The console shows the aggregates when there are repetitions (the JSON file
// gets every run); the per-repetition times are kept for the table.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1) shown.push_back(run);
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      Measured& m = results[run.run_name.str()];
      if (!run.report_label.empty()) m.label = run.report_label;
      // The CPU time of the benchmark's own thread, except for work spread
      // over threads of its own, which counts by the clock.
      const bool wallClock = run.counters.find(kWallClockCounter) != run.counters.end();
      const double micros =
          ToMicros(wallClock ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime(), run.time_unit);
      if (run.run_type == Run::RT_Iteration) {
        m.cpuMicros.push_back(micros);
      } else if (run.aggregate_name == "median") {
        m.medianMicros = micros;
      }
    }
  }

  std::map<std::string, Measured> results;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t h = v.size() / 2;
  return v.size() % 2 == 1 ? v[h] : (v[h - 1] + v[h]) / 2;
}

// Coefficient of variation of the repetitions, in percent.
double CvPercent(const Measured& m) {
  const std::vector<double>& v = m.cpuMicros;
  if (v.size() < 2) return 0;
  double mean = 0;
  for (double x : v) mean += x;
  mean /= static_cast<double>(v.size());
  double squares = 0;
  for (double x : v) squares += (x - mean) * (x - mean);
  return mean > 0 ? std::sqrt(squares / static_cast<double>(v.size() - 1)) / mean * 100.0 : 0;
}

double MedianOf(const Measured& m) {
  if (m.medianMicros) return *m.medianMicros;
  return m.cpuMicros.empty() ? 0 : Median(m.cpuMicros);
}

double FastestOf(const Measured& m) {
  return m.cpuMicros.empty() ? MedianOf(m) : *std::min_element(m.cpuMicros.begin(), m.cpuMicros.end());
}

std::string Micros(double us) {
  char text[32];
  if (us >= 100)
    std::snprintf(text, sizeof text, "%.0f", us);
  else if (us >= 10)
    std::snprintf(text, sizeof text, "%.1f", us);
  else
    std::snprintf(text, sizeof text, "%.2f", us);
  return text;
}

int PrintTable(const std::map<std::string, Measured>& results, std::FILE* out) {
  std::fprintf(out, "\nGoals at n = 1000 (5 x 1000): CPU time of one run in microseconds, median and fastest of the "
                    "repetitions; cv = their coefficient of variation\n");
  std::fprintf(out, "%-34s %-46s %8s %8s %8s %5s %4s  %s\n", "what", "benchmark", "median", "fastest", "goal", "cv",
               "reps", "verdict");
  int missed = 0, absent = 0;
  for (const Goal& g : Goals()) {
    const auto it = results.find(g.benchmark);
    if (it == results.end()) {
      ++absent;
      std::fprintf(out, "%-34s %-46s %8s %8s %8s %5s %4s  %s\n", g.what, g.benchmark.c_str(), "-", "-",
                   Micros(g.goalMicros).c_str(), "", "", "not run");
      continue;
    }
    const Measured& m = it->second;
    const double median = MedianOf(m);
    std::string verdict = median <= g.goalMicros ? "ok" : "MISSED";
    if (median > g.goalMicros) ++missed;
    if (g.stretchMicros > 0) verdict += median <= g.stretchMicros ? " (stretch " + Micros(g.stretchMicros) + " met)"
                                                                  : " (stretch " + Micros(g.stretchMicros) + " not met)";
    if (!m.label.empty()) verdict += "  [" + m.label + "]";
    char cv[16];
    std::snprintf(cv, sizeof cv, "%.0f%%", CvPercent(m));
    std::fprintf(out, "%-34s %-46s %8s %8s %8s %5s %4zu  %s\n", g.what, g.benchmark.c_str(), Micros(median).c_str(),
                 Micros(FastestOf(m)).c_str(), Micros(g.goalMicros).c_str(), cv, m.cpuMicros.size(), verdict.c_str());
  }
  std::fprintf(out, "%d goal(s) missed, %d not run.\n", missed, absent);
  return missed;
}

// The table as JSON, for tools that follow the figures over time.
void WriteTableJson(const std::map<std::string, Measured>& results, const std::string& fileName) {
  std::FILE* out = std::fopen(fileName.c_str(), "w");
  if (out == nullptr) {
    std::fprintf(stderr, "cannot write %s\n", fileName.c_str());
    return;
  }
  std::fprintf(out, "{\n  \"unit\": \"us\",\n  \"time\": \"cpu\",\n  \"goals\": [\n");
  bool first = true;
  for (const Goal& g : Goals()) {
    const auto it = results.find(g.benchmark);
    std::fprintf(out, "%s    {\"what\": \"%s\", \"benchmark\": \"%s\", \"goal\": %g", first ? "" : ",\n", g.what,
                 g.benchmark.c_str(), g.goalMicros);
    first = false;
    if (g.stretchMicros > 0) std::fprintf(out, ", \"stretch\": %g", g.stretchMicros);
    if (it != results.end()) {
      const Measured& m = it->second;
      const double median = MedianOf(m);
      std::fprintf(out,
                   ", \"median\": %.4g, \"fastest\": %.4g, \"cv_percent\": %.1f, \"repetitions\": %zu, \"met\": %s",
                   median, FastestOf(m), CvPercent(m), m.cpuMicros.size(), median <= g.goalMicros ? "true" : "false");
    }
    std::fprintf(out, "}");
  }
  std::fprintf(out, "\n  ]\n}\n");
  std::fclose(out);
}

// ------------------------------------------------------------ registration

void RegisterAll() {
  for (const MenuBench& m : kMenu) {
    for (int n : {25, 1000}) benchmark::RegisterBenchmark(RefreshName(m, n).c_str(), RefreshBench, m, n);
  }
  for (int n : {25, 1000}) {
    benchmark::RegisterBenchmark(("FirstRun/TestNormalitySouboruSW/" + std::to_string(n)).c_str(),
                                 ShapiroWilkFirstRunBench, n);
  }
  for (const GraphBench& g : kGraphs) {
    for (int n : {25, 1000}) {
      benchmark::RegisterBenchmark(GraphName(g, "null", n).c_str(), GraphNullBench, g, n);
#ifdef KETU_HAVE_RENDER
      benchmark::RegisterBenchmark(GraphName(g, "qpainter", n).c_str(), GraphQPainterBench, g, n);
#endif
    }
  }
  benchmark::RegisterBenchmark("File/Read/5x1000", ReadFileBench);
  benchmark::RegisterBenchmark("File/Parse/5x1000", ParseTextBench);
  benchmark::RegisterBenchmark("File/Write/5x1000", WriteFileBench);
  benchmark::RegisterBenchmark("File/Format/5x1000", FormatTextBench);
  benchmark::RegisterBenchmark("File/OpenCommand/5x1000", OpenCommandBench);
  benchmark::RegisterBenchmark("Routine/SampleStatistics/1000", SampleStatisticsBench);
  benchmark::RegisterBenchmark("Routine/CastagliolaFiveFits/1000", CastagliolaFiveFitsBench);
  benchmark::RegisterBenchmark("Routine/SortAscending/1000", SortBench<false>);
  benchmark::RegisterBenchmark("Routine/StdStableSort/1000", SortBench<true>);
  // The ranges of the written algorithm's branches; -3 .. 3 holds nearly
  // all standardised values of real data.
  benchmark::RegisterBenchmark("Routine/NormalCdf/central", NormalCdfBench<NormalCdf>, -3.0, 3.0);
  benchmark::RegisterBenchmark("Routine/NormalCdf/series", NormalCdfBench<NormalCdf>, -3.5, 2.32);
  benchmark::RegisterBenchmark("Routine/NormalCdf/fraction", NormalCdfBench<NormalCdf>, 2.32, 8.0);
  benchmark::RegisterBenchmark("Routine/NormalCdf/lowertail", NormalCdfBench<NormalCdf>, -14.0, -3.5);
  benchmark::RegisterBenchmark("Routine/NormalCdfReference/central", NormalCdfBench<NormalCdfReference>, -3.0, 3.0);
  benchmark::RegisterBenchmark("Routine/NormalCdfReference/fraction", NormalCdfBench<NormalCdfReference>, 2.32,
                               8.0);
  benchmark::RegisterBenchmark("Routine/NormalQuantile", NormalQuantileBench);
  benchmark::RegisterBenchmark("Routine/RandomBelow1000", RandomDrawBench);
}

}  // namespace

}  // namespace ketu::bench

// Options of this program besides Google Benchmark's own:
//   --table_out=FILE        the table of goals as JSON as well
//   --write_full_file=FILE  only write the seeded 5 x 1000 native file and stop
//   --peers=FOLDER          only the side-by-side table against the peers in
//                           FOLDER (bench/peers); with --peers_rounds=N,
//                           --peers_batches=N, --peers_batch_us=US,
//                           --peers_filter=TEXT, --peers_python=PROGRAM,
//                           --peers_rscript=PROGRAM
int main(int argc, char** argv) {
  std::string tableOut, fullFile;
  ketu::bench::PeerOptions peers;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&arg](const char* option) -> std::optional<std::string> {
      const std::string prefix = std::string(option) + "=";
      if (arg.rfind(prefix, 0) != 0) return std::nullopt;
      return arg.substr(prefix.size());
    };
    if (auto v = value("--table_out")) {
      tableOut = *v;
    } else if (auto v = value("--write_full_file")) {
      fullFile = *v;
    } else if (auto v = value("--peers")) {
      peers.folder = *v;
    } else if (auto v = value("--peers_rounds")) {
      peers.rounds = std::max(1, std::atoi(v->c_str()));
    } else if (auto v = value("--peers_batches")) {
      peers.batches = std::max(1, std::atoi(v->c_str()));
    } else if (auto v = value("--peers_batch_us")) {
      peers.batchMicros = std::max(1.0, std::atof(v->c_str()));
    } else if (auto v = value("--peers_filter")) {
      peers.filter = *v;
    } else if (auto v = value("--peers_python")) {
      peers.python = *v;
    } else if (auto v = value("--peers_rscript")) {
      peers.rscript = *v;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  if (!peers.folder.empty()) return ketu::bench::RunPeerComparison(peers) < 0 ? 1 : 0;
  if (!fullFile.empty()) {
    const ketu::DataMatrix data = ketu::bench::MakeData(5, 1000);
    const auto fault = ketu::WriteFileSafely(fullFile, ketu::NativeFileText(data, 1000, ketu::FormatSettings{}));
    if (fault) std::fprintf(stderr, "%s: %s\n", fullFile.c_str(), fault->c_str());
    return fault ? 1 : 0;
  }
#ifdef KETU_HAVE_RENDER
  // Text on the QPainter canvas needs the font database of a GUI
  // application, not a screen.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication gui(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ketu::bench::RegisterAll();
  ketu::bench::TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  ketu::bench::PrintTable(reporter.results, stdout);
  if (!tableOut.empty()) ketu::bench::WriteTableJson(reporter.results, tableOut);
  return 0;
}
