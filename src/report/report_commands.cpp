// The capability report's settings as the user types them, and the report
// of the active column.
#include <cmath>

#include "core/app.h"
#include "report/report_assessment.h"
#include "core/format.h"
#include "report/report_texts.h"
#include "report/typed_settings.h"

namespace ketu {

namespace {

// The family the recommendation names; none for Box-Cox.
std::optional<DistributionFamily> RecommendedFamily(const ReportAssessment& a) {
  return a.recommendation ? DistributionFromName(*a.recommendation) : std::nullopt;
}

std::string WithCount(const std::string& text, int count) {
  std::string out = text;
  const auto at = out.find("{n}");
  if (at != std::string::npos) out.replace(at, 3, std::to_string(count));
  return out;
}

}  // namespace

int App::WorkingColumn() const {
  // Start-up and Open load column 1 without recording it as loaded.
  const int k = data.loadedColumn != 0 ? data.loadedColumn : data.activeColumn;
  return std::clamp(k, 1, MAX_COLUMNS);
}

ToleranceLimits App::ReportLimits() const {
  ToleranceLimits limits = LimitsFromStored(UserTolerance(P::LSL, saved.LSL), UserTolerance(P::T, saved.T),
                                            UserTolerance(P::USL, saved.USL));
  if (data.targetAbsent[WorkingColumn()]) limits.T.reset();
  return limits;
}

std::span<const double> App::ReportValues() const {
  return {col.X.data() + 1, static_cast<std::size_t>(std::clamp(col.count, 0, MAX_VALUES))};
}

CapabilityReport App::Report() const {
  const std::span<const double> values = ReportValues();
  CapabilityReport r = ComputeReport(values, ReportLimits(), report);
  FitReportDistributions(values, r);
  r.column = WorkingColumn();
  return r;
}

std::optional<DistributionFamily> App::AutomaticReportDistribution(const CapabilityReport& r,
                                                                   const ReportAssessment& a) {
  return ShownDistribution(r.distributions, std::nullopt, RecommendedFamily(a));
}

std::optional<DistributionFamily> App::ReportDistribution(const CapabilityReport& r, const ReportAssessment& a) const {
  return ShownDistribution(r.distributions, report.distribution, RecommendedFamily(a));
}

bool App::SetReportDistribution(const std::string& name) {
  if (name.empty() || name == "auto") {
    report.distribution.reset();
    return true;
  }
  const std::optional<DistributionFamily> family = DistributionFromName(name);
  if (!family) {
    ShowError(report_text::UnknownDistribution);
    return false;
  }
  report.distribution = family;
  return true;
}

bool App::SetReportSubgroups(const std::string& sizeText, const std::string& methodText) {
  std::string text = sizeText;
  const std::optional<double> size = ReadTypedNumber(text);
  if (!size || *size < 1 || *size > col.count || *size != std::floor(*size)) {
    ShowErrorText(WithCount(Tr(report_text::BadSubgroupSize), col.count));
    return false;
  }
  const int m = static_cast<int>(*size);
  const TypedMethod method = ReadTypedMethod(methodText, m, report.method);
  if (method.fault != nullptr) {
    ShowError(*method.fault);
    return false;
  }
  report.subgroupSize = m;
  report.method = method.method;
  return true;
}

bool App::SetReportConfidence(const std::string& levelText) {
  std::string text = levelText;
  const std::optional<double> level = ReadTypedNumber(text);
  if (!level || !(*level > 0.5 && *level < 1)) {
    ShowError(report_text::BadConfidence);
    return false;
  }
  report.confidence = *level;
  return true;
}

bool App::SetReportPlan(const std::string& plannedText, const std::string& lowerText) {
  const TypedValue planned = ReadOptionalNumber(plannedText), lower = ReadOptionalNumber(lowerText);
  if (planned.valid && lower.valid && !planned.value && !lower.value) {
    report.plan.reset();
    return true;
  }
  if (!planned.value || !lower.value || !(*planned.value > 0) || !(*lower.value > 0)) {
    ShowError(report_text::BadPlan);
    return false;
  }
  report.plan = SampleSizePlan{*planned.value, *lower.value};
  return true;
}

bool App::SetReportLimits(const std::string& lslText, const std::string& targetText, const std::string& uslText) {
  const TypedLimits typed = ReadTypedLimits(lslText, targetText, uslText);
  if (typed.fault != nullptr) {
    ShowError(*typed.fault);
    return false;
  }
  RecordUndoStep();  // the column's limits are data: Undo brings the old ones back
  StoreReportLimits(typed.limits);
  RefreshMainWindow(current);
  return true;
}

// The limits go where the model keeps the column's own: the registry, the
// copy a tolerance view restores them from (so that its display values do
// not win), and the column itself. An absent limit is stored as infinite;
// no limit at all as three zeros, as a text table leaves them; an absent
// target as the middle of the limits (or the one limit), so that the views
// which need a target still have one between the limits.
void App::StoreReportLimits(const ToleranceLimits& limits) {
  const bool none = !limits.LSL && !limits.USL;
  const double lsl = limits.LSL.value_or(none ? 0.0 : -INFINITE_LIMIT);
  const double usl = limits.USL.value_or(none ? 0.0 : INFINITE_LIMIT);
  double target = 0;
  if (limits.T)
    target = *limits.T;
  else if (limits.LSL && limits.USL)
    target = lsl + (usl - lsl) / 2;
  else if (!none)
    target = limits.LSL ? lsl : usl;
  reg.v(P::LSL) = saved.LSL = lsl;
  reg.v(P::T) = saved.T = target;
  reg.v(P::USL) = saved.USL = usl;
  written_ = SavedTolerances{};
  const int k = WorkingColumn();
  data.LSL[k] = lsl;
  data.T[k] = target;
  data.USL[k] = usl;
  data.targetAbsent[k] = !limits.T;
}

}  // namespace ketu
