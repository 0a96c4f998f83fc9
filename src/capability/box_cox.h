// The Box-Cox transformation y = (x^lambda - 1) / lambda (ln x at 0) that
// makes positive values most nearly normal, and the overall capability of
// the transformed values against the transformed limits.
#pragma once

#include <optional>
#include <span>

#include "capability/capability_indices.h"
#include "capability/limits.h"

namespace ketu {

struct BoxCoxResult {
  // Maximises l(lambda) = -(n/2) ln var_n(y) + (lambda - 1) sum ln x over [-5, 5].
  double lambda = 1;
  // The nearest of -2, -1, -0.5, 0, 0.5, 1, 2.
  double lambdaRounded = 1;
  // The overall indices of the transformed values against the transformed
  // limits (Cp is Pp, ...): mean and s (n - 1) of the transformed values; a
  // limit at or below 0 has no transformed value and is absent.
  CapabilityIndices capability;
};

// Nothing unless there are two or more values, all positive, not all equal.
std::optional<BoxCoxResult> FitBoxCox(std::span<const double> values, const ToleranceLimits& limits);

// y = (x^lambda - 1) / lambda, ln x at lambda = 0; x > 0.
double BoxCoxTransformed(double x, double lambda);

// The p-value of the Anderson-Darling test of normality of the transformed
// values (the normal with their mean and s, the p-value formula of the
// normal family); nothing for fewer than three values.
std::optional<double> BoxCoxNormalityP(std::span<const double> values, double lambda);

}  // namespace ketu
