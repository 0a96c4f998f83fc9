// The Johnson transformation chosen by the method of Chou, Polansky & Mason
// (1998): for each z of a grid, four sample quantiles at the normal
// probabilities of -3z, -z, z and 3z pick the family (bounded SB, lognormal
// SL or unbounded SU) and give its parameters in the closed forms of
// Slifker & Shapiro (1980); the z whose transformed values are most nearly
// normal by the Anderson-Darling test wins. Capability is then that of the
// normal transformed values against the transformed limits.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "capability/capability_indices.h"
#include "capability/limits.h"

namespace ketu {

enum class JohnsonFamily { SB, SL, SU };

std::string_view JohnsonFamilyName(JohnsonFamily family);  // "SB", "SL", "SU"

// y = gamma + eta f((x - epsilon) / lambda) with f = asinh (SU), or
// y = gamma + eta ln((x - epsilon) / (lambda + epsilon - x)) (SB, for
// epsilon < x < epsilon + lambda), or y = gamma + eta ln(x - epsilon) (SL,
// x > epsilon, no lambda).
struct JohnsonTransformation {
  JohnsonFamily family = JohnsonFamily::SU;
  double gamma = 0, eta = 1, epsilon = 0;
  std::optional<double> lambda;  // absent for SL

  // -inf at or below the support, +inf at or above an SB's upper end.
  double operator()(double x) const;
};

struct JohnsonResult {
  JohnsonTransformation transformation;
  double z = 0;  // the chosen z of the grid 0.25, 0.26, ..., 1.25
  double p = 0;  // Anderson-Darling p-value of normality of the transformed values
  bool accepted = false;  // p >= 0.10
  // Overall indices of the transformed values (Cp is Pp, ...; no Z.bench)
  // against the transformed limits; all absent unless accepted.
  CapabilityIndices capability;
};

// Nothing when no z of the grid gives a valid transformation (fewer than
// two values, all equal, or every candidate's support missing a value).
std::optional<JohnsonResult> FitJohnson(std::span<const double> values, const ToleranceLimits& limits);

// The values and limits on the transformed scale, as a probability plot of
// the transformed values shows them: a limit beyond the support (infinite
// there) is absent; `mean` and `sd` (n - 1) of the transformed values.
struct JohnsonTransformedData {
  std::vector<double> values;
  ToleranceLimits limits;
  double mean = 0, sd = 0;
};
JohnsonTransformedData TransformedData(const JohnsonTransformation& t, std::span<const double> values,
                                       const ToleranceLimits& limits);

}  // namespace ketu
