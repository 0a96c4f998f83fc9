// The side-by-side run of scripts/bench --peers: Ketu and each peer answer
// in turn, round after round, on one CPU (the script pins this process, and
// the peers inherit the pinning), so a busy spell of the machine slows both
// sides of a round alike. Every side's figure is the median over short
// batches of calls, as the peers' timing servers report it.
#include "peers.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <sstream>

#include "bench_session.h"
#include "stats/matrix.h"
#include "univariate/shapiro_wilk.h"

extern char** environ;

namespace ketu::bench {

namespace {

// ------------------------------------------------------------------ data

std::optional<std::string> ReadWhole(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Numbers separated by blanks, commas or line ends; from_chars reads them
// exactly whatever the locale.
std::vector<double> Numbers(const std::string& text) {
  std::vector<double> numbers;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    double v = 0;
    const auto [next, ec] = std::from_chars(p, end, v);
    if (ec == std::errc()) {
      numbers.push_back(v);
      p = next;
    } else {
      ++p;
    }
  }
  return numbers;
}

// limits.csv: a header, then "column,T,LSL,USL" per column.
void SetLimits(DataMatrix& data, const std::vector<double>& limits, int columns) {
  for (int j = 1; j <= columns; ++j) {
    data.T[j] = limits[4 * (j - 1) + 1];
    data.LSL[j] = limits[4 * (j - 1) + 2];
    data.USL[j] = limits[4 * (j - 1) + 3];
  }
}

std::optional<PeerData> ReadPeerData(const std::string& folder, std::string& why) {
  const auto column = ReadWhole(folder + "/data/col1000.txt");
  const auto matrix = ReadWhole(folder + "/data/mat1000.txt");
  const auto limitsText = ReadWhole(folder + "/data/limits.csv");
  if (!column || !matrix || !limitsText) {
    why = "cannot read " + folder + "/data/ (col1000.txt, mat1000.txt, limits.csv)";
    return std::nullopt;
  }
  const std::vector<double> x = Numbers(*column), X = Numbers(*matrix), limits = Numbers(*limitsText);
  if (x.size() != 1000 || X.size() != 5000 || limits.size() != 20) {
    why = "unexpected shape of the data in " + folder + "/data/";
    return std::nullopt;
  }
  PeerData data;
  data.column.columnCount = 1;
  data.column.count[1] = 1000;
  for (int i = 0; i < 1000; ++i) data.column.values[1][i + 1] = x[i];
  SetLimits(data.column, limits, 1);
  data.matrix.columnCount = 5;
  for (int j = 1; j <= 5; ++j) {
    data.matrix.count[j] = 1000;
    for (int i = 0; i < 1000; ++i) data.matrix.values[j][i + 1] = X[5 * i + (j - 1)];
  }
  SetLimits(data.matrix, limits, 5);
  data.folder = folder;
  return data;
}

// ------------------------------------------------------------ the peers

// A timing server (peer_server.py or .R) on a pair of pipes.
class Peer {
 public:
  Peer(std::string name, const std::vector<std::string>& command) : name_(std::move(name)) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0) return;
    if (pipe(fromChild) != 0) {
      close(toChild[0]);
      close(toChild[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    to_ = fdopen(toChild[1], "w");
    from_ = fdopen(fromChild[0], "r");
    if (failed != 0) {
      pid_ = -1;
      return;
    }
    // The server names itself once its code and data are loaded.
    const std::optional<std::string> ready = ReadLine();
    if (ready && ready->rfind("ready", 0) == 0) version_ = ready->substr(6);
  }

  ~Peer() {
    if (to_ != nullptr) {
      std::fputs("quit\n", to_);
      std::fclose(to_);
    }
    if (from_ != nullptr) std::fclose(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }

  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  bool ok() const { return !version_.empty(); }
  const std::string& name() const { return name_; }
  const std::string& version() const { return version_; }

  // Median time per call in microseconds over `batches` batches of `calls`
  // calls; nullopt when the peer does not know the key.
  std::optional<double> Time(const std::string& key, int calls, int batches) {
    const std::optional<std::string> reply = Ask("time " + key + " " + std::to_string(calls) + " " +
                                                 std::to_string(batches));
    if (!reply) return std::nullopt;
    const std::vector<double> numbers = Numbers(*reply);
    if (numbers.empty()) return std::nullopt;
    return numbers[0];
  }

 private:
  std::optional<std::string> Ask(const std::string& request) {
    if (!ok()) return std::nullopt;
    std::fprintf(to_, "%s\n", request.c_str());
    std::fflush(to_);
    const std::optional<std::string> line = ReadLine();
    if (!line || line->rfind("ok ", 0) != 0) return std::nullopt;
    return line->substr(3);
  }

  std::optional<std::string> ReadLine() {
    if (from_ == nullptr) return std::nullopt;
    std::string line;
    for (int c; (c = std::fgetc(from_)) != EOF && c != '\n';) line += static_cast<char>(c);
    if (line.empty() && std::feof(from_)) return std::nullopt;
    return line;
  }

  std::string name_, version_;
  pid_t pid_ = -1;
  std::FILE* to_ = nullptr;
  std::FILE* from_ = nullptr;
};

// ---------------------------------------------------------------- timing

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t h = v.size() / 2;
  return v.size() % 2 == 1 ? v[h] : (v[h - 1] + v[h]) / 2;
}

// The peers' statistic for Ketu: median over batches of the time per call.
double TimeBatches(const TimedCall& call, int calls, int batches) {
  std::vector<double> perCall;
  for (int b = 0; b < batches; ++b) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) call();
    const auto stop = std::chrono::steady_clock::now();
    perCall.push_back(std::chrono::duration<double, std::micro>(stop - start).count() / calls);
  }
  return Median(perCall);
}

int CallsPerBatch(double microsPerCall, double batchMicros) {
  if (!(microsPerCall > 0)) return 1;
  return static_cast<int>(std::clamp(std::round(batchMicros / microsPerCall), 1.0, 1e6));
}

// A call of a second (scipy's general fits) needs no fifteen batches per
// round to show its median; three keep the run within minutes.
int BatchesFor(double microsPerCall, int batches) { return microsPerCall > 50'000 ? std::min(batches, 3) : batches; }

// ------------------------------------------------------- the computations

// A menu Computation on the data, refreshed as an edit refreshes it.
std::function<TimedCall(const PeerData&)> Refresh(const char* item, bool multivariate = false,
                                                  void (*prepare)(App&) = nullptr) {
  return [=](const PeerData& data) -> TimedCall {
    auto session = std::make_shared<Session>(multivariate ? data.matrix : data.column);
    session->Choose(item, prepare);
    return [session] { session->app.RefreshMainWindow(); };
  };
}

void ResamplesOf1000(App& app) { app.V(P::kObs) = 1000; }

struct MeanAndSd {
  double mean, s;
};

MeanAndSd Moments(std::span<const double> x) {
  double sum = 0;
  for (double v : x) sum += v;
  const double mean = sum / static_cast<double>(x.size());
  double squares = 0;
  for (double v : x) squares += (v - mean) * (v - mean);
  return {mean, std::sqrt(squares / static_cast<double>(x.size() - 1))};
}

// Anderson-Darling cannot do less than form the mean and s, sort the values
// and take Phi and two logarithms of each order statistic; this is that
// work in its tightest loop, with the C library's erfc for Phi (about three
// times as fast as the program's own, which must give the written
// algorithm's doubles) and the program's sort (the fastest here: std::sort
// takes longer on these data).
TimedCall AndersonDarlingLimit(const PeerData& data) {
  const std::span<const double> x = ColumnValues(data);
  auto sorted = std::make_shared<std::vector<double>>(x.size());
  return [x, sorted] {
    const MeanAndSd m = Moments(x);
    std::copy(x.begin(), x.end(), sorted->begin());
    SortAscending(*sorted);
    double sum = 0;
    for (double v : *sorted) {
      const double P = 0.5 * std::erfc(-(v - m.mean) / m.s * std::numbers::sqrt2 / 2);
      sum += std::log(P) + std::log(1.0 - P);
    }
    volatile double sink = sum;
    (void)sink;
  };
}

// Shapiro-Wilk: the sum of squares, the sort and the sum of the coefficients
// times the order statistics (the coefficients depend on n only and are kept).
TimedCall ShapiroWilkLimit(const PeerData& data) {
  const std::span<const double> x = ColumnValues(data);
  auto sorted = std::make_shared<std::vector<double>>(x.size());
  return [x, sorted] {
    const MeanAndSd m = Moments(x);
    const std::vector<double>& a = ShapiroWilkCoefficients(static_cast<int>(x.size()));
    std::copy(x.begin(), x.end(), sorted->begin());
    SortAscending(*sorted);
    double B = 0;
    for (std::size_t i = 0; i < x.size(); ++i) B += a[i] * (*sorted)[i];
    volatile double sink = B * B / m.s;
    (void)sink;
  };
}

std::vector<PeerComparison> Comparisons() {
  std::vector<PeerComparison> rows = {
      {"normal-data indices (TolSym)", "stats", Refresh("TolSym")},
      {"Shapiro-Wilk", "shapiro", Refresh("TestNormalitySouboruSW"), 3, ShapiroWilkLimit},
      {"Anderson-Darling", "anderson", Refresh("TestNormalitySouboruAD"), 3, AndersonDarlingLimit},
      {"outliers (Grubbs)", "grubbs", Refresh("TestOdlehlychHodnot")},
      {"independence (lags 1-5)", "acf", Refresh("TestNezavislostiDat")},
      {"Castagliola (logistic fit)", "logfit5", Refresh("CastagliolovaMetoda1")},
      {"bootstrap Cpk interval, m = 1000", "boot", Refresh("IntervalovyOdhadCpk1", false, ResamplesOf1000), 8},
      {"Mardia's normality test", "mardia", Refresh("TestMultiNormality", true)},
      {"Hotelling (centring)", "hotelling", Refresh("TestCentrovaniProcesuMulti", true)},
      {"Box M (stability)", "boxm", Refresh("TestStabilityProcesu2", true)},
      {"MCp, MCpm", "mcpm", Refresh("MultiMCpm", true)},
  };
  const std::vector<PeerComparison>& registered = RegisteredComparisons();
  rows.insert(rows.end(), registered.begin(), registered.end());
  return rows;
}

// ------------------------------------------------------------- the table

std::string Micros(std::optional<double> us) {
  if (!us) return "-";
  char text[32];
  if (*us >= 100)
    std::snprintf(text, sizeof text, "%.0f", *us);
  else if (*us >= 10)
    std::snprintf(text, sizeof text, "%.1f", *us);
  else
    std::snprintf(text, sizeof text, "%.2f", *us);
  return text;
}

struct Row {
  const PeerComparison* comparison = nullptr;
  TimedCall ketu, limit;
  int ketuCalls = 1, limitCalls = 1;
  std::vector<int> peerCalls, peerBatches;
  std::vector<double> ketuRounds, limitRounds;
  std::vector<std::vector<double>> peerRounds;  // [peer][round]
};

}  // namespace

std::span<const double> ColumnValues(const PeerData& data) {
  return {data.column.values[1].data() + 1, static_cast<std::size_t>(data.column.count[1])};
}

ToleranceLimits ColumnLimits(const PeerData& data) {
  return {data.column.LSL[1], data.column.T[1], data.column.USL[1]};
}

int RunPeerComparison(const PeerOptions& options) {
  // A peer that died must not take this process with it on the next write.
  std::signal(SIGPIPE, SIG_IGN);
  std::string why;
  const std::optional<PeerData> data = ReadPeerData(options.folder, why);
  if (!data) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return -1;
  }
  std::vector<std::unique_ptr<Peer>> peers;
  peers.push_back(std::make_unique<Peer>("numpy", std::vector<std::string>{options.python, "-B", options.folder + "/peer_server.py"}));
  peers.push_back(std::make_unique<Peer>("R", std::vector<std::string>{options.rscript, "--vanilla", options.folder + "/peer_server.R"}));
  for (const auto& peer : peers) {
    if (!peer->ok()) std::printf("%s: not available, its column stays empty\n", peer->name().c_str());
  }

  const std::vector<PeerComparison> comparisons = Comparisons();
  std::vector<Row> rows;
  for (const PeerComparison& c : comparisons) {
    if (!options.filter.empty() && std::string(c.what).find(options.filter) == std::string::npos) continue;
    Row row;
    row.comparison = &c;
    row.ketu = c.prepare(*data);
    if (c.limit) row.limit = c.limit(*data);
    row.peerRounds.resize(peers.size());
    rows.push_back(std::move(row));
  }

  // Batch sizes from a first short look at each side.
  for (Row& row : rows) {
    row.ketuCalls = CallsPerBatch(TimeBatches(row.ketu, 1, 5), options.batchMicros);
    if (row.limit) row.limitCalls = CallsPerBatch(TimeBatches(row.limit, 1, 5), options.batchMicros);
    for (const auto& peer : peers) {
      const std::optional<double> once = peer->Time(row.comparison->peerKey, 1, 1);
      row.peerCalls.push_back(once ? CallsPerBatch(*once, options.batchMicros) : 0);
      row.peerBatches.push_back(once ? BatchesFor(*once, options.batches) : 0);
    }
  }

  for (int round = 0; round < options.rounds; ++round) {
    for (Row& row : rows) {
      row.ketuRounds.push_back(TimeBatches(row.ketu, row.ketuCalls, options.batches));
      if (row.limit) row.limitRounds.push_back(TimeBatches(row.limit, row.limitCalls, options.batches));
      for (std::size_t p = 0; p < peers.size(); ++p) {
        if (row.peerCalls[p] == 0) continue;
        const std::optional<double> t = peers[p]->Time(row.comparison->peerKey, row.peerCalls[p], row.peerBatches[p]);
        if (t) row.peerRounds[p].push_back(*t);
      }
    }
  }

  std::printf("\nSide by side, one CPU: median microseconds per call (median over %d rounds of each side's median "
              "of %d batches of about %.0f us)\n",
              options.rounds, options.batches, options.batchMicros);
  for (const auto& peer : peers)
    if (peer->ok()) std::printf("  %s: %s\n", peer->name().c_str(), peer->version().c_str());
  std::printf("%-34s %9s %9s %9s  %-6s %7s %5s  %s\n", "computation", "ketu", "numpy", "R", "faster", "ratio", "goal",
              "verdict");
  int missed = 0;
  std::vector<std::string> limitLines;
  for (const Row& row : rows) {
    const PeerComparison& c = *row.comparison;
    const double ketu = Median(row.ketuRounds);
    std::vector<std::optional<double>> peerTimes;
    std::optional<double> fastest;
    std::string fasterName = "-";
    for (std::size_t p = 0; p < peers.size(); ++p) {
      std::optional<double> t;
      if (!row.peerRounds[p].empty()) t = Median(row.peerRounds[p]);
      peerTimes.push_back(t);
      if (t && (!fastest || *t < *fastest)) {
        fastest = t;
        fasterName = peers[p]->name();
      }
    }
    std::string ratio = "-", verdict = "no peer";
    if (fastest) {
      const double r = *fastest / ketu;
      char text[32];
      std::snprintf(text, sizeof text, "%.1fx", r);
      ratio = text;
      verdict = r >= c.minRatio ? "ok" : "MISSED";
      if (r < c.minRatio) ++missed;
    }
    if (c.goalMicros > 0) {
      const bool within = ketu <= c.goalMicros;
      if (!within) ++missed;
      char text[48];
      std::snprintf(text, sizeof text, within ? ", within %g us" : ", above its goal of %g us", c.goalMicros);
      verdict += text;
    }
    if (row.limit) {
      const double limit = Median(row.limitRounds);
      const bool within = ketu <= 2 * limit;
      if (!within) ++missed;
      verdict += within ? ", within 2x limit" : ", above 2x limit";
      char line[160];
      std::snprintf(line, sizeof line, "  %-32s %9s us, twice that %s us: ketu %s us is %.2fx the limit", c.what,
                    Micros(limit).c_str(), Micros(2 * limit).c_str(), Micros(ketu).c_str(), ketu / limit);
      limitLines.push_back(line);
    }
    char goal[16];
    std::snprintf(goal, sizeof goal, "%gx", c.minRatio);
    std::printf("%-34s %9s %9s %9s  %-6s %7s %5s  %s\n", c.what, Micros(ketu).c_str(), Micros(peerTimes[0]).c_str(),
                Micros(peerTimes.size() > 1 ? peerTimes[1] : std::nullopt).c_str(), fasterName.c_str(), ratio.c_str(),
                goal, verdict.c_str());
  }
  if (!limitLines.empty()) {
    std::printf("Machine limit for the work (the unavoidable part in its tightest loop, timed alike):\n");
    for (const std::string& line : limitLines) std::printf("%s\n", line.c_str());
  }
  std::printf("%d goal(s) missed.\n", missed);
  return missed;
}

}  // namespace ketu::bench
