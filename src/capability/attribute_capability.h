// Capability of counted data: defectives in samples (binomial: the
// proportion defective with Clopper & Pearson's exact interval, its ppm and
// process Z, the P chart) and defects on inspected units (Poisson: defects
// per unit with Garwood's exact interval, the U chart). Charts as in the
// AIAG SPC manual, 2nd ed.
#pragma once

#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "capability/capability_indices.h"

namespace ketu {

// The counts of each sample, and its size: either one per sample or one
// for all (`constantSize`, then `sizes` is not read).
struct AttributeData {
  std::span<const double> counts;
  std::span<const double> sizes;
  std::optional<double> constantSize;
};

enum class AttributeProblem {
  NoCounts,              // no sample at all
  SizesDoNotMatch,       // fewer or more sizes than counts
  CountNegative,
  CountNotWhole,
  SizeNotPositive,
  SizeNotWhole,          // binomial only: a sample of whole items
  MoreDefectivesThanSize,
};

// Why nothing was computed, and where: `row` is the 1-based sample, 0 when
// the problem is the constant size or the data as a whole.
struct AttributeRefusal {
  AttributeProblem problem = AttributeProblem::NoCounts;
  int row = 0;
};

// Points d_i / n_i (or c_i / n_i) with the centre and each point's limits
// (clamped to [0, 1] for proportions, at least 0 for rates); a signal is a
// point strictly beyond one of its limits (1-based). `cumulative`: the
// running rate after each sample (CumulativeRate).
struct AttributeChart {
  std::vector<double> points, lcl, ucl;
  double center = 0;
  std::vector<int> signalled;  // "signals" is a keyword of the Qt front end
  std::vector<double> cumulative;
};

struct BinomialCapability {
  double level = 0.95;
  int samples = 0;
  double defectives = 0, inspected = 0;
  double p = 0;
  Interval pInterval;  // Clopper-Pearson, two-sided at `level`
  double ppm = 0;
  Interval ppmInterval;
  // Process Z = -Phi^-1(p) and its interval from the interval of p; absent
  // where the proportion is 0 or 1.
  std::optional<double> z, zLow, zHigh;
  AttributeChart chart;  // P chart
};

struct PoissonCapability {
  double level = 0.95;
  int samples = 0;
  double defects = 0, units = 0;
  double dpu = 0;
  Interval dpuInterval;  // Garwood, two-sided at `level`
  AttributeChart chart;  // U chart
};

// `confidence` is the two-sided level 1 - alpha, inside (0, 1).
std::variant<BinomialCapability, AttributeRefusal> ComputeBinomialCapability(const AttributeData& data,
                                                                            double confidence);
std::variant<PoissonCapability, AttributeRefusal> ComputePoissonCapability(const AttributeData& data,
                                                                          double confidence);

// The running proportion (or rate) after each sample: sum of counts over
// sum of sizes of samples 1..i, which settles as enough samples are taken.
// Only for data the computations above accept.
std::vector<double> CumulativeRate(const AttributeData& data);

}  // namespace ketu
