// The type 1 gauge study: repeated measurements of one reference part by
// one gauge, judged against a share of the tolerance (VDA 5; Bosch booklet
// 10). Cg compares the repeatability with K % of the tolerance, Cgk also
// charges the bias to it.
#pragma once

#include <optional>
#include <span>

#include "msa/msa_common.h"

namespace ketu::msa {

struct Type1Settings {
  double K = 20;  // percent of the tolerance the gauge may use, 0 < K <= 100
  double L = 6;   // standard deviations spanned by the study variation, L > 0
  bool operator==(const Type1Settings&) const = default;
};

// The refusal of a reference value and settings, or none when they are usable.
std::optional<Refusal> CheckType1Settings(double reference, const Type1Settings& settings);

// H0: bias = 0, two-sided, Student's t with n - 1 degrees of freedom.
struct BiasTest {
  std::optional<double> t;
  std::optional<long long> df;  // absent when n < 2
  std::optional<double> p;
};

struct Type1Study {
  long long n = 0;
  std::optional<double> mean, sd;  // sd with n - 1 in the denominator
  double reference = 0;
  std::optional<double> bias;
  GaugeLimits limits;
  std::optional<double> tolerance;
  Type1Settings settings;
  std::optional<double> studyVariation;  // L * sd
  std::optional<double> Cg, Cgk;         // Cgk may be negative
  std::optional<double> pctVarRepeatability, pctVarRepeatabilityBias;
  BiasTest biasTest;
};

// Every quantity the values, the limits or a zero sd leave undefined is
// absent; call CheckType1Settings first (other settings give absent indices).
Type1Study ComputeType1Study(std::span<const double> values, double reference, const GaugeLimits& limits,
                             const Type1Settings& settings);

// The customer's verdict: capable when Cg >= 1.33 and Cgk >= 1.33.
inline constexpr double kType1CapableIndex = 1.33;
std::optional<bool> Type1Capable(const Type1Study& study);

}  // namespace ketu::msa
