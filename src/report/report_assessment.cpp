/*
 * Builds the report's verdict on which capability method suits the values. It computes the Johnson
 * and percentile results and the assumption card, then picks a best fit from the distribution
 * table. It also takes a Box-Cox capability, then forms the recommendation and the method
 * comparison. The table becomes named candidates once, and those same rows feed both the fit
 * choice and the recommendation.
 */
#include "report/report_assessment.h"

#include <vector>

namespace ketu {

namespace {

// One candidate per table row, in table order, so a row index chosen among the candidates also
// indexes fits.table.
std::vector<FitCandidate> Candidates(const DistributionIdentification& fits) {
  std::vector<FitCandidate> table;
  for (const DistributionFit& fit : fits.table)
    table.push_back({std::string(DistributionName(fit.family)), fit.ad, fit.p});
  return table;
}

FittedCapability FromIndices(std::string name, const CapabilityIndices& indices) {
  return {std::move(name), indices.Cpk, indices.ppm.total};
}

}  // namespace

ReportAssessment AssessReport(std::span<const double> values, const CapabilityReport& report,
                              const DistributionIdentification& fits, const std::optional<BoxCoxResult>& boxCox,
                              const ClassicLimits& limits, const ClassicSettings& settings, Random& rng) {
  ReportAssessment a;
  a.johnson = FitJohnson(values, report.limits);
  a.percentile = EmpiricalPercentiles(values, report.limits);
  a.card = BuildAssumptionCard(values, settings, report.charts.location);
  const std::vector<FitCandidate> candidates = Candidates(fits);
  std::optional<FittedCapability> bestFit;
  if (const std::optional<FitChoice> choice = ChooseFit(candidates, settings.alfa)) {
    const DistributionFit& fit = fits.table[choice->row];
    a.bestFit = fit.family;
    // A fit without capability indices still names its family in the comparison, with Cpk and ppm
    // left absent.
    bestFit = fit.capability ? FromIndices(candidates[choice->row].name, *fit.capability)
                             : FittedCapability{candidates[choice->row].name, std::nullopt, std::nullopt};
  }
  std::optional<FittedCapability> transformed;
  std::optional<double> boxCoxP;
  if (boxCox) {
    // Box-Cox enters the comparison unnamed but carrying its lambda.
    transformed = FromIndices("", boxCox->capability);
    transformed->lambda = boxCox->lambda;
    boxCoxP = BoxCoxNormalityP(values, boxCox->lambda);
  }
  a.recommendation =
      Recommend(a.card, candidates, settings.alfa, boxCoxP, a.johnson && a.johnson->accepted);
  a.methods = CompareMethods(values, report, limits, settings, transformed, bestFit, rng);
  // These two rows of CompareMethods' result are overwritten from the results above; johnson must
  // already be computed because Recommend reads its acceptance.
  a.methods[static_cast<int>(ComparedMethod::Johnson)] = JohnsonMethodRow(a.johnson);
  a.methods[static_cast<int>(ComparedMethod::Percentile)] = PercentileMethodRow(a.percentile);
  return a;
}

}  // namespace ketu
