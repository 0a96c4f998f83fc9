// Distribution-free confidence interval for Cpk by the bootstrap.
#pragma once

#include <array>
#include <span>

#include "stats/random.h"

namespace ketu {

inline constexpr int BOOTSTRAP_RESAMPLES = 1000;

// Cpk of one resample from its mean and standard deviation (n - 1), as the
// sample statistics compute them; 0 when it cannot be formed (a limit on the
// wrong side of T, no spread).
double BootstrapCpk(double mean, double s, double LSL, double T, double USL);

struct BootstrapInterval {
  std::array<double, BOOTSTRAP_RESAMPLES> cpk{};  // the bootstrap values, ascending
  double mean = 0, sd = 0, z = 0;                 // of the values; z = u(1 - alfa/2)
  double lowerA = 0, upperA = 0;                  // a) standard: mean -/+ z sd, lower >= 0
  int lowerRank = 1, upperRank = 1;               // 1-based ranks of the percentile limits
  double lowerB = 0, upperB = 0;                  // b) percentile: cpk[lowerRank], cpk[upperRank]
};

// 1000 resamples of m values (2 <= m), each drawn with replacement from
// `values` by positions uniform over 1..n, in order, from `rng`.
BootstrapInterval BootstrapCpkInterval(std::span<const double> values, int m, double LSL, double T, double USL,
                                       double alfa, Random& rng);

}  // namespace ketu
