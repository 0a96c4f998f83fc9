// The study's JSON: keys, order and nulls as the command-line contract
// gives them.
#include <ostream>
#include <string>

#include "cli/json_text.h"
#include "cli/study_output.h"

namespace ketu {

namespace {

using study::StudyRow;

// An absent name becomes the JSON literal null rather than an empty string.
std::string Name(const std::optional<std::string>& name) { return name ? JsonString(*name) : "null"; }

// Gives each of LSL, T and USL its own key, passing each optional limit through JsonOptional, so a
// one-sided tolerance still lists all three keys.
std::string LimitsJson(const ToleranceLimits& l) {
  return JsonObject({{"LSL", JsonOptional(l.LSL)}, {"T", JsonOptional(l.T)}, {"USL", JsonOptional(l.USL)}});
}

// With no fitted distribution the whole best_fit value is null instead of an object with empty
// fields.
std::string BestFitJson(const std::optional<study::BestFit>& fit) {
  if (!fit) return "null";
  return JsonObject({{"distribution", JsonString(std::string(DistributionName(fit->family)))},
                     {"Ppk", JsonOptional(fit->Ppk)},
                     {"ppm_total", JsonOptional(fit->ppmTotal)}});
}

std::string GoalPlotJson(const std::optional<study::GoalPoint>& point) {
  if (!point) return "null";
  return JsonObject({{"x", JsonOptional(point->x)}, {"y", JsonOptional(point->y)}});
}

// `name` maps the enum value to text, for example study::VerdictName; an absent value gives null
// instead of calling it.
template <class Value, class Name>
std::string NameOrNull(const std::optional<Value>& v, Name name) {
  return v ? JsonString(std::string(name(*v))) : "null";
}

// The name, column and limits come from the characteristic and every statistic from its row; the
// within and overall figures are nested objects, so both groups carry a ppm_total key without a
// clash.
std::string CharacteristicJson(const study::Characteristic& c, const StudyRow& row) {
  return JsonObject(
      {{"name", Name(c.name)},
       {"column", std::to_string(c.column)},
       {"n", std::to_string(row.n)},
       {"mean", JsonOptional(row.mean)},
       {"sd", JsonOptional(row.sd)},
       {"limits", LimitsJson(c.limits)},
       {"within", JsonObject({{"sigma", JsonOptional(row.withinSigma)},
                              {"Cp", JsonOptional(row.Cp)},
                              {"Cpk", JsonOptional(row.Cpk)},
                              {"ppm_total", JsonOptional(row.withinPpmTotal)}})},
       {"overall", JsonObject({{"Pp", JsonOptional(row.Pp)},
                               {"Ppk", JsonOptional(row.Ppk)},
                               {"ppm_total", JsonOptional(row.overallPpmTotal)}})},
       {"normal_p", JsonOptional(row.normalP)},
       {"best_fit", BestFitJson(row.bestFit)},
       {"verdict", NameOrNull(row.verdict, study::VerdictName)},
       {"verdict_basis", NameOrNull(row.verdictBasis, study::VerdictBasisName)},
       {"goal_plot", GoalPlotJson(row.goalPoint)}});
}

}  // namespace

void WriteStudyJson(const study::Study& study, std::span<const StudyRow> rows, std::ostream& out) {
  std::string characteristics = "[";
  // Stops at the shorter of the two lists, so a rows span shorter than the characteristics drops
  // the later characteristics rather than reading past the span.
  for (std::size_t i = 0; i < study.characteristics.size() && i < rows.size(); ++i) {
    if (i > 0) characteristics += ", ";
    characteristics += CharacteristicJson(study.characteristics[i], rows[i]);
  }
  std::string skipped = "[";
  for (const study::SkippedColumn& s : study.skipped) {
    // The text starts as "[", so a size above one means an entry is already written and needs a
    // separating comma.
    if (skipped.size() > 1) skipped += ", ";
    skipped += JsonObject({{"column", std::to_string(s.column)},
                           {"name", Name(s.name)},
                           {"reason", JsonString(std::string(study::SkipReasonName(s.reason)))}});
  }
  const study::StudySettings& settings = study.settings;
  // Both arrays are closed here with "]", and the object ends with one newline, so the whole study
  // is one line of output.
  out << JsonObject({{"goal", JsonOptional(settings.goal)},
                     {"subgroups", JsonObject({{"size", std::to_string(settings.subgroupSize)},
                                               {"method", JsonString(std::string(MethodName(settings.method)))}})},
                     {"characteristics", characteristics + "]"},
                     {"skipped", skipped + "]"}})
      << "\n";
}

}  // namespace ketu
