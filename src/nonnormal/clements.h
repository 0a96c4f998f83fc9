// Capability of non-normal data by Clements' method: the Pearson curve with
// the sample's skewness and kurtosis stands in for the normal one, and its
// 0.135 % point, 99.865 % point and median replace x̄ - 3s, x̄ + 3s and x̄.
#pragma once

#include "nonnormal/pearson_tables.h"

namespace ketu {

// Linear interpolation between two table entries; a missing neighbour
// (negative: -1 or NO_VALUE) leaves every point strictly between the nodes
// without a value, but not the node itself (t exactly 0 or 1).
double Interp(double e0, double e1, double t);

// Bilinear interpolation of `table` at absolute skewness a and excess
// kurtosis k; NO_VALUE outside the table or next to a missing entry.
double TableLookup(const PearsonTable& table, double a, double k);

// Standardised distance of the upper (true) or lower (false) 0.135 % point
// from the mean; negative skewness mirrors the curve, so it swaps the tables.
double PearsonPercentile(bool upper, double Sk, double Ku);

// Standardised position of the median relative to the mean: below the mean
// (negative) for positive skewness.
double PearsonMedian(double Sk, double Ku);

struct ClementsInput {
  double x, s, Sk, Ku;  // mean, standard deviation (n - 1), skewness, excess kurtosis
  double LSL, T, USL;
};

// Every intermediate value; NO_VALUE where not computable.
struct ClementsResult {
  double zL, zU, zM;     // standardised lower distance, upper distance, median
  double Lp, Up, M;      // 0.135 % point, 99.865 % point, median
  double Cpl, Cpu, Cpk;  // one-sided indices and their minimum
  double Cp, Cpm, CpmStar, Cpmk;
};

ClementsResult ClementsIndices(const ClementsInput& in);

}  // namespace ketu
