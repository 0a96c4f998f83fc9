// Side by side: Ketu's computations timed back to back with what a user
// would otherwise run for them, numpy/scipy and R (bench/peers/), on the
// same data and the same CPU. Each row names the peers' computation (a key
// their timing servers know) and makes Ketu's ready to be called; a
// benchmark file adds rows of its own with KETU_PEER_COMPARISON.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/data.h"
#include "capability/limits.h"

namespace ketu::bench {

// The peers' data as Ketu holds them: one column of 1000 values with the
// limits of column 1, and the 5 x 1000 matrix with the limits of each column.
struct PeerData {
  DataMatrix column;
  DataMatrix matrix;
  std::string folder;  // bench/peers, for rows with data files of their own
};

// The column's values and limits as the report's computations take them.
std::span<const double> ColumnValues(const PeerData& data);
ToleranceLimits ColumnLimits(const PeerData& data);

using TimedCall = std::function<void()>;

struct PeerComparison {
  const char* what;
  const char* peerKey;  // the request key of peer_server.py / peer_server.R
  // Sets Ketu up on the data and returns the call to time.
  std::function<TimedCall(const PeerData&)> prepare;
  double minRatio = 3;  // the faster peer's time over Ketu's must reach this
  // Optional: the work the computation cannot avoid, done by the tightest
  // loop this machine allows; the computation's goal is then also at most
  // twice that loop's time.
  std::function<TimedCall(const PeerData&)> limit = nullptr;
  // Optional: Ketu's own goal for the computation in microseconds, which
  // its time must meet besides the ratio (0: none).
  double goalMicros = 0;
};

// Rows added by other benchmark files, in the order of their registration.
inline std::vector<PeerComparison>& RegisteredComparisons() {
  static std::vector<PeerComparison> comparisons;
  return comparisons;
}

struct ComparisonRegistration {
  explicit ComparisonRegistration(PeerComparison c) { RegisteredComparisons().push_back(std::move(c)); }
};

struct PeerOptions {
  std::string folder;                      // peer_server.py, peer_server.R and data/
  std::string python = "/usr/bin/python3";  // Debian's, which has numpy and scipy
  std::string rscript = "/usr/bin/Rscript";
  int rounds = 5;          // Ketu, numpy, R, Ketu, numpy, R, ...
  int batches = 15;        // per side and round
  double batchMicros = 500;  // short batches seldom lose the CPU to another process
  std::string filter;      // only rows whose description contains this
};

// Prints the table; returns the number of rows below their goal.
int RunPeerComparison(const PeerOptions& options);

}  // namespace ketu::bench

#define KETU_PEER_CONCAT2(a, b) a##b
#define KETU_PEER_CONCAT(a, b) KETU_PEER_CONCAT2(a, b)
// KETU_PEER_COMPARISON("what", "peer key", prepare [, min ratio [, limit [, goal us]]]),
// or with designated members: KETU_PEER_COMPARISON(.what = ..., .goalMicros = 40)
#define KETU_PEER_COMPARISON(...)                                                                     \
  static const ::ketu::bench::ComparisonRegistration KETU_PEER_CONCAT(kComparison_, __LINE__)( \
      ::ketu::bench::PeerComparison{__VA_ARGS__})
