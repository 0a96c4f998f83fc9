// Taguchi-type loss functions for four kinds of tolerance, and the average
// losses of the values of a column.
#pragma once

#include <span>

#include "core/registry.h"

namespace ketu {

// Nominal is best, tolerance +-d around the target: quadratic in the
// deviation, reaching the limit loss A at the limit and capped there.
struct SymmetricLoss {
  double A, d;
  double operator()(double deviation) const;
};

// Nominal is best with d1 below and d2 above the target, each side with its own limit loss.
struct UnsymmetricLoss {
  double A1, A2, d1, d2;
  double operator()(double deviation) const;
};

// Smaller is better, target 0: quadratic in the value, capped at A from d on.
struct SmallerIsBetterLoss {
  double A, d;
  double operator()(double x) const;
};

// Larger is better, target infinite: A (d / x)^2 beyond d, A up to d.
struct LargerIsBetterLoss {
  double A, d;
  double operator()(double x) const;
};

// What the loss views read; `s`, `s2` are the typed deviation and its square
// (for the L-tolerance the deviation of 1/x) used in Statistics mode.
struct LossInputs {
  bool sample = true;
  std::span<const double> values;
  double T = 0, LSL = 0, USL = 0;
  double A = 0, A1 = 0, A2 = 0;
  double d = 0;
  double X = NO_VALUE;
  double s = NO_VALUE, s2 = NO_VALUE;
};

// Everything a loss view shows; each view writes only its own rows.
struct LossResult {
  double n = NO_VALUE;      // values in the column
  double nUsed = NO_VALUE;  // values the sums use (S- and L-tolerance)
  double d = NO_VALUE, d1 = NO_VALUE, d2 = NO_VALUE;
  double s = NO_VALUE, s2 = NO_VALUE;  // root mean square of the deviations, and its square
  double LX = NO_VALUE;                // loss of the actual value X
  double ELt = NO_VALUE;               // theoretical average loss
  double ELv = NO_VALUE;               // average loss of the values inside the tolerance
  double ELc = NO_VALUE;               // average loss of all values used
};

LossResult SymmetricNLossAverages(const LossInputs& in);
LossResult UnsymmetricNLossAverages(const LossInputs& in);
LossResult SLossAverages(const LossInputs& in);
LossResult LLossAverages(const LossInputs& in);

}  // namespace ketu
