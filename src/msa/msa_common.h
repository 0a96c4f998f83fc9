// What the two gauge studies share: the limits they are given, the reasons
// they refuse an input, and the careful mean their sums of squares start from.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace ketu::msa {

// The tolerance the studies judge the gauge against; a limit the user has
// not set is absent.
struct GaugeLimits {
  std::optional<double> LSL, USL;
  bool operator==(const GaugeLimits&) const = default;
};

// USL - LSL when both limits are there and USL > LSL; a one-sided limit
// gives no tolerance.
std::optional<double> ToleranceOf(const GaugeLimits& limits);

// Why a setting or a gauge R&R table is refused. The front ends turn each
// into a message in the user's language with the fields named below.
enum class Problem {
  PercentOfToleranceOutOfRange,  // type 1 K outside (0, 100]
  SpreadNotPositive,             // type 1 L not > 0
  ReferenceOutOfRange,           // type 1 reference not finite or of magnitude >= 1e36
  MultiplierNotPositive,         // gauge R&R k not > 0
  AlphaOutOfRange,               // gauge R&R alpha outside [0, 1]
  LimitsOrder,                   // gauge R&R USL <= LSL
  TooFewParts,                   // count: parts found
  TooFewOperators,               // count: operators found
  TooFewReplicates,              // count: values in every cell
  CellEmpty,                     // part, operatorLabel: that operator never measured that part
  CellCountDiffers,              // part, operatorLabel, count; expected: the count of the other cells
  ValueOutOfRange,               // a value (part, operatorLabel) or a limit (no labels) not finite or >= 1e36
};

struct Refusal {
  Problem kind;
  std::string part = {}, operatorLabel = {};
  long long count = 0, expected = 0;
};

// Values of this magnitude or more are refused: the model keeps "no limit"
// as such a number, and their squares would leave no digits for the sums.
inline constexpr double kLargestValue = 1e36;

// The mean of x - origin with one correcting pass (the mean of the
// residuals from the first estimate added back): accurate to the last bits
// even where a plain sum loses them to cancellation, and without the
// rounding of the mean itself when a difference from `origin` is wanted.
double MeanDeviation(std::span<const double> values, double origin);
// The mean, as MeanDeviation from the first value.
double CorrectedMean(std::span<const double> values);

}  // namespace ketu::msa
