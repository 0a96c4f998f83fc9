// What the report concludes about the method: the assumption card, the
// recommendation and the method comparison, from the capability report,
// the fitted distributions and Box-Cox of the same values, with the two
// methods that only the comparison and the recommendation weigh: the
// Johnson transformation and the percentiles of the values.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "report/assumption_card.h"
#include "capability/box_cox.h"
#include "capability/capability_report.h"
#include "capability/distribution_fits.h"
#include "capability/empirical_percentile.h"
#include "capability/johnson.h"
#include "report/method_comparison.h"
#include "stats/random.h"

namespace ketu {

struct ReportAssessment {
  // Against the report's limits.
  std::optional<JohnsonResult> johnson;
  std::optional<EmpiricalPercentileCapability> percentile;
  AssumptionCard card;
  std::optional<std::string> recommendation;  // "normal", "box-cox", "johnson" or a distribution's name
  // The best fitted distribution (the comparison's best-fit row), whether or
  // not it is the recommendation.
  std::optional<DistributionFamily> bestFit;
  MethodComparison methods;
};

// `values` as stored, in recorded order; the level of the card's tests and
// of the fits' p-values is the classic views' alfa. The bootstrap draws
// from `rng`.
ReportAssessment AssessReport(std::span<const double> values, const CapabilityReport& report,
                              const DistributionIdentification& fits, const std::optional<BoxCoxResult>& boxCox,
                              const ClassicLimits& limits, const ClassicSettings& settings, Random& rng);

}  // namespace ketu
