// The gauge studies' JSON: keys and nesting as the command-line contract
// gives them; every quantity left undefined is null.
#include <ostream>
#include <string>

#include "cli/json_text.h"
#include "cli/measurement_output.h"

namespace ketu {

namespace {

// A short local name, so the field lists below line up; absent or non-finite values become null.
std::string Number(std::optional<double> v) { return JsonOptional(v); }

std::string LimitsJson(const msa::GaugeLimits& limits) {
  // Each limit is written on its own, so a missing limit gives null for its key alone.
  return JsonObject({{"LSL", Number(limits.LSL)}, {"USL", Number(limits.USL)}});
}

std::string AnovaRowJson(const msa::AnovaRow& row) {
  // df is always written as a plain integer, while the four statistics may each be null.
  return JsonObject({{"df", std::to_string(row.df)},
                     {"SS", Number(row.SS)},
                     {"MS", Number(row.MS)},
                     {"F", Number(row.F)},
                     {"p", Number(row.p)}});
}

std::string AnovaJson(const msa::AnovaTable& t) {
  // Keys are written in a fixed order: part, operator, then part_operator only when the table has
  // an interaction row, then repeatability and total. Without the row the key is left out
  // entirely, unlike the components object, where part_operator becomes null.
  JsonFields fields{{"part", AnovaRowJson(t.parts)}, {"operator", AnovaRowJson(t.operators)}};
  if (t.interaction) fields.emplace_back("part_operator", AnovaRowJson(*t.interaction));
  fields.emplace_back("repeatability", AnovaRowJson(t.repeatability));
  fields.emplace_back("total", AnovaRowJson(t.total));
  return JsonObject(fields);
}

// Every component, total included, gets the same six keys, so readers can treat them alike.
std::string ComponentJson(const msa::VarianceComponent& c) {
  return JsonObject({{"variance", Number(c.variance)},
                     {"pct_contribution", Number(c.pctContribution)},
                     {"sd", Number(c.sd)},
                     {"study_var", Number(c.studyVariation)},
                     {"pct_study_var", Number(c.pctStudyVariation)},
                     {"pct_tolerance", Number(c.pctTolerance)}});
}

// One {label, mean} object per entry, in the order given; an empty vector gives an empty list.
std::string LabelMeansJson(const std::vector<msa::LabelMean>& means) {
  std::string out = "[";
  for (const msa::LabelMean& m : means) {
    if (out.size() > 1) out += ", ";
    out += JsonObject({{"label", JsonString(m.label)}, {"mean", Number(m.mean)}});
  }
  return out + "]";
}

}  // namespace

// column is the caller's argument, not a field of the study. The bias test's df goes through
// JsonCount, so it is an integer when present and null when absent.
void WriteType1Json(const msa::Type1Study& s, int column, std::ostream& out) {
  const msa::BiasTest& t = s.biasTest;
  out << JsonObject({{"column", std::to_string(column)},
                     {"n", std::to_string(s.n)},
                     {"mean", Number(s.mean)},
                     {"sd", Number(s.sd)},
                     {"reference", Number(s.reference)},
                     {"bias", Number(s.bias)},
                     {"limits", LimitsJson(s.limits)},
                     {"tolerance", Number(s.tolerance)},
                     {"K", Number(s.settings.K)},
                     {"L", Number(s.settings.L)},
                     {"study_var", Number(s.studyVariation)},
                     {"Cg", Number(s.Cg)},
                     {"Cgk", Number(s.Cgk)},
                     {"pct_var_repeatability", Number(s.pctVarRepeatability)},
                     {"pct_var_repeatability_bias", Number(s.pctVarRepeatabilityBias)},
                     {"bias_test", JsonObject({{"t", Number(t.t)}, {"df", JsonCount(t.df)}, {"p", Number(t.p)}})}})
      << "\n";
}

void WriteGaugeRRJson(const msa::GaugeRRStudy& s, std::ostream& out) {
  const msa::VarianceComponents& c = s.components;
  // The design counts are always integers; none of them can be null.
  const std::string design = JsonObject({{"parts", std::to_string(s.parts)},
                                         {"operators", std::to_string(s.operators)},
                                         {"replicates", std::to_string(s.replicates)},
                                         {"n", std::to_string(s.n)}});
  // Here the limits and tolerance sit flat inside settings, whereas the Type 1 object nests the
  // limits under their own key.
  const std::string settings = JsonObject({{"k", Number(s.settings.k)},
                                           {"alpha_remove", Number(s.settings.alphaRemove)},
                                           {"LSL", Number(s.limits.LSL)},
                                           {"USL", Number(s.limits.USL)},
                                           {"tolerance", Number(s.tolerance)}});
  const std::string components =
      JsonObject({{"repeatability", ComponentJson(c.repeatability)},
                  {"reproducibility", ComponentJson(c.reproducibility)},
                  {"operator", ComponentJson(c.operators)},
                  {"part_operator", c.interaction ? ComponentJson(*c.interaction) : "null"},
                  {"gauge_rr", ComponentJson(c.gaugeRR)},
                  {"part", ComponentJson(c.parts)},
                  {"total", ComponentJson(c.total)}});
  // interaction_removed is a JSON boolean and anova_reduced is null unless a reduced table exists.
  // The whole study is written on one line, followed by a newline.
  out << JsonObject({{"design", design},
                     {"parts", LabelMeansJson(s.partMeans)},
                     {"operators", LabelMeansJson(s.operatorMeans)},
                     {"mean", Number(s.mean)},
                     {"settings", settings},
                     {"anova", AnovaJson(s.anova)},
                     {"interaction_removed", s.interactionRemoved ? "true" : "false"},
                     {"anova_reduced", s.reduced ? AnovaJson(*s.reduced) : "null"},
                     {"components", components},
                     {"ndc", JsonCount(s.ndc)}})
      << "\n";
}

}  // namespace ketu
