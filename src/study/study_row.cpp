#include "study/study_row.h"

#include "capability/capability_report.h"

namespace ketu::study {

namespace {

// The normal Ppk stands where normality is not rejected at this level.
constexpr double kNormalityAlpha = 0.05;

ReportSettings ReportSettingsOf(const StudySettings& settings) {
  ReportSettings report;
  report.subgroupSize = settings.subgroupSize;
  report.method = settings.method;
  return report;
}

std::optional<BestFit> BestFitOf(const DistributionIdentification& identification) {
  const DistributionFit& first = identification.table.front();
  if (!first.ad) return std::nullopt;
  BestFit best;
  best.family = first.family;
  if (first.capability) {
    best.Ppk = first.capability->Cpk;
    best.ppmTotal = first.capability->ppm.total;
  }
  return best;
}

void SetVerdict(StudyRow& row, const ToleranceLimits& limits, double goal) {
  if (!limits.LSL && !limits.USL) {
    row.verdict = Verdict::NoLimits;
    return;
  }
  if (!row.Ppk) return;
  const bool normal = (row.normalP && *row.normalP >= kNormalityAlpha) ||
                      (row.bestFit && row.bestFit->family == DistributionFamily::Normal);
  row.verdictBasis = normal ? VerdictBasis::Normal : VerdictBasis::BestFit;
  row.verdictPpk = normal ? row.Ppk : row.bestFit ? row.bestFit->Ppk : std::nullopt;
  if (row.verdictPpk) row.verdict = *row.verdictPpk >= goal ? Verdict::Meets : Verdict::Fails;
}

// Ppk = (1/2 - |x|) / (3y): the point lies under the goal's triangle
// exactly when the normal Ppk reaches the goal.
std::optional<GoalPoint> GoalPointOf(const StudyRow& row, const ToleranceLimits& limits) {
  if (!limits.LSL || !limits.USL || !row.Ppk || !row.mean || !row.sd) return std::nullopt;
  const double middle = (*limits.LSL + *limits.USL) / 2;
  const double width = *limits.USL - *limits.LSL;
  return GoalPoint{(*row.mean - middle) / width, *row.sd / width};
}

}  // namespace

StudyRow ComputeStudyRow(std::span<const double> values, const ToleranceLimits& limits,
                         const StudySettings& settings) {
  // The report's own functions: a row is the report of the same values.
  // Box-Cox, the other half of FitReportDistributions, has no place in a row.
  const CapabilityReport report = ComputeReport(values, limits, ReportSettingsOf(settings));
  const DistributionIdentification identification = IdentifyDistributions(values, report.limits);

  StudyRow row;
  row.n = report.n;
  row.mean = report.mean;
  row.sd = report.overall.sigma;
  row.withinSigma = report.within.sigma;
  row.Cp = report.within.indices.Cp;
  row.Cpk = report.within.indices.Cpk;
  row.withinPpmTotal = report.within.indices.ppm.total;
  row.Pp = report.overall.indices.Cp;
  row.Ppk = report.overall.indices.Cpk;
  row.overallPpmTotal = report.overall.indices.ppm.total;
  row.normalP = identification.Of(DistributionFamily::Normal).p;
  row.bestFit = BestFitOf(identification);
  SetVerdict(row, limits, settings.goal);
  row.goalPoint = GoalPointOf(row, limits);
  return row;
}

}  // namespace ketu::study
