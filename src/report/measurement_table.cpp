/*
 * Turns type 1 and gauge R&R study results into labelled text rows, grids of cells and verdicts.
 * Each label is picked from a two-language Text by Tr. Numbers go through FormatReportNumber;
 * absent counts become empty strings, and absent limits become the Absent text. Type1Verdict
 * follows msa::Type1Capable's yes, no or unknown. GaugeVerdict keeps the worst per-criterion
 * verdict, lowers it when there are too few distinct categories, and falls back to an undecided
 * headline when nothing could be judged.
 */
#include "report/measurement_table.h"

#include <algorithm>
#include <cstdio>

#include "core/measurement_texts.h"

namespace ketu {

namespace {

namespace mt = measurement_text;

// Any language other than English gets the cs text. The returned reference points into `text`, so
// it lives only as long as that Text does.
const std::string& Tr(const Text& text, Language language) {
  return language == Language::English ? text.en : text.cs;
}

std::string Number(std::optional<double> v) { return FormatReportNumber(v); }

std::string Count(std::optional<long long> v) { return v ? std::to_string(*v) : std::string(); }

// An absent limit reads as the Absent word rather than as whatever FormatReportNumber gives for an
// empty value.
std::string Limit(const std::optional<double>& v, Language language) {
  return v ? FormatReportNumber(v) : Tr(mt::Absent, language);
}

// Two decimals for the verdict's sentence.
std::string Percent(double v) {
  // Always two decimals, so 7.5 prints as "7.50" in the verdict sentence.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

// A value outside the three listed cases falls through to Undecided.
VerdictTone ToneOf(msa::GaugeVerdict v) {
  switch (v) {
    case msa::GaugeVerdict::Acceptable: return VerdictTone::Good;
    case msa::GaugeVerdict::Conditional: return VerdictTone::Warning;
    case msa::GaugeVerdict::Unacceptable: return VerdictTone::Bad;
  }
  return VerdictTone::Undecided;
}

}  // namespace

std::vector<ReportLine> Type1Lines(const msa::Type1Study& s, Language language) {
  const auto tr = [language](const Text& text) { return Tr(text, language); };
  const msa::BiasTest& t = s.biasTest;
  std::string test;
  // The bias test cell stays empty when the study has no t statistic; df and p are printed only
  // alongside it.
  if (t.t) test = "t = " + Number(t.t) + ", df = " + Count(t.df) + ", p = " + Number(t.p);
  return {
      {tr(mt::Count), std::to_string(s.n)},
      {tr(mt::Mean), Number(s.mean)},
      {tr(mt::StdDev), Number(s.sd)},
      {tr(mt::Reference), Number(s.reference)},
      {tr(mt::Bias), Number(s.bias)},
      {"LSL", Limit(s.limits.LSL, language)},
      {"USL", Limit(s.limits.USL, language)},
      {tr(mt::Tolerance), Number(s.tolerance)},
      {"K", Number(s.settings.K) + " %"},
      {"L", Number(s.settings.L)},
      {tr(mt::StudyVariation) + " L·s", Number(s.studyVariation)},
      {"Cg", Number(s.Cg)},
      {"Cgk", Number(s.Cgk)},
      {tr(mt::PctVarRepeatability), Number(s.pctVarRepeatability)},
      {tr(mt::PctVarRepeatabilityBias), Number(s.pctVarRepeatabilityBias)},
      {tr(mt::BiasTest), test},
  };
}

MeasurementVerdict Type1Verdict(const msa::Type1Study& s, Language language) {
  const std::optional<bool> capable = msa::Type1Capable(s);
  MeasurementVerdict v;
  // An undecided study gets only the undecided headline, keeping the default Undecided tone and no
  // detail lines.
  if (!capable) {
    v.headline = Tr(mt::Type1Undecided, language);
    return v;
  }
  v.tone = *capable ? VerdictTone::Good : VerdictTone::Bad;
  v.headline = Tr(*capable ? mt::Type1Capable : mt::Type1NotCapable, language);
  v.details.push_back("Cg = " + Number(s.Cg) + ", Cgk = " + Number(s.Cgk));
  return v;
}

std::vector<ReportLine> GaugeSummaryLines(const msa::GaugeRRStudy& s, Language language) {
  const auto tr = [language](const Text& text) { return Tr(text, language); };
  return {
      {tr(mt::Parts), std::to_string(s.parts)},
      {tr(mt::Operators), std::to_string(s.operators)},
      {tr(mt::Replicates), std::to_string(s.replicates)},
      {tr(mt::Readings), std::to_string(s.n)},
      {tr(mt::Mean), Number(s.mean)},
      {tr(mt::Multiplier), Number(s.settings.k)},
      {tr(mt::AlphaRemove), Number(s.settings.alphaRemove)},
      {"LSL", Limit(s.limits.LSL, language)},
      {"USL", Limit(s.limits.USL, language)},
      {tr(mt::Tolerance), Number(s.tolerance)},
      {tr(mt::InteractionRemoved), tr(s.interactionRemoved ? mt::Yes : mt::No)},
      {"ndc", Count(s.ndc)},
  };
}

TextGrid AnovaGrid(const msa::AnovaTable& table, Language language) {
  const auto tr = [language](const Text& text) { return Tr(text, language); };
  // The first row holds the column titles. The interaction row is added only when the table has
  // one, so the grid has six or seven rows.
  TextGrid grid{{tr(mt::Source), "df", "SS", "MS", "F", "p"}};
  const auto add = [&](const Text& name, const msa::AnovaRow& row) {
    grid.push_back({tr(name), std::to_string(row.df), Number(row.SS), Number(row.MS), Number(row.F), Number(row.p)});
  };
  add(mt::Part, table.parts);
  add(mt::Operator, table.operators);
  if (table.interaction) add(mt::PartOperator, *table.interaction);
  add(mt::Repeatability, table.repeatability);
  add(mt::Total, table.total);
  return grid;
}

TextGrid ComponentGrid(const msa::GaugeRRStudy& s, Language language) {
  const auto tr = [language](const Text& text) { return Tr(text, language); };
  TextGrid grid{{tr(mt::Source), tr(mt::Variance), tr(mt::PctContribution), tr(mt::SdShort), tr(mt::StudyVarShort),
                 tr(mt::PctStudyVar), tr(mt::PctTolerance)}};
  const auto add = [&](const std::string& name, const msa::VarianceComponent& c) {
    grid.push_back({name, Number(c.variance), Number(c.pctContribution), Number(c.sd), Number(c.studyVariation),
                    Number(c.pctStudyVariation), Number(c.pctTolerance)});
  };
  const msa::VarianceComponents& c = s.components;
  // Leading spaces show the nesting: repeatability and reproducibility sit under gauge R&R, and
  // operator and part-by-operator sit under reproducibility.
  add(tr(mt::GaugeRR), c.gaugeRR);
  add("  " + tr(mt::Repeatability), c.repeatability);
  add("  " + tr(mt::Reproducibility), c.reproducibility);
  add("    " + tr(mt::Operator), c.operators);
  if (c.interaction) add("    " + tr(mt::PartOperator), *c.interaction);
  add(tr(mt::PartToPart), c.parts);
  add(tr(mt::Total), c.total);
  return grid;
}

MeasurementVerdict GaugeVerdict(const msa::GaugeRRStudy& s, Language language) {
  const auto tr = [language](const Text& text) { return Tr(text, language); };
  const msa::VarianceComponent& grr = s.components.gaugeRR;
  MeasurementVerdict v;
  std::optional<msa::GaugeVerdict> worst;
  // A criterion that GaugeVerdictOf cannot judge is skipped and adds no sentence. Otherwise the
  // greater verdict in the enum's order is kept, and the header treats that one as the worse.
  const auto judge = [&](std::optional<double> percent, const Text& sentence) {
    const std::optional<msa::GaugeVerdict> verdict = msa::GaugeVerdictOf(percent);
    if (!verdict) return;
    if (!worst || *verdict > *worst) worst = verdict;
    v.details.push_back(mt::Filled(tr(sentence), {Percent(*percent)}));
  };
  judge(grr.pctStudyVariation, mt::ByStudyVariation);
  judge(grr.pctTolerance, mt::ByTolerance);
  if (s.ndc) {
    const bool enough = *s.ndc >= msa::kGaugeLeastCategories;
    v.details.push_back(mt::Filled(tr(enough ? mt::NdcEnough : mt::NdcTooFew), {std::to_string(*s.ndc)}));
    // Too few categories lowers only Acceptable, to Conditional; a worse verdict stands. When no
    // criterion was judged, `worst` is empty and the comparison is false, so ndc alone never makes
    // a verdict.
    if (!enough && worst == msa::GaugeVerdict::Acceptable) worst = msa::GaugeVerdict::Conditional;
  }
  // The details may still hold the ndc sentence even though the headline is undecided.
  if (!worst) {
    v.headline = tr(mt::GaugeUndecided);
    return v;
  }
  v.tone = ToneOf(*worst);
  v.headline = tr(*worst == msa::GaugeVerdict::Acceptable    ? mt::GaugeAcceptable
                  : *worst == msa::GaugeVerdict::Conditional ? mt::GaugeConditional
                                                             : mt::GaugeUnacceptable);
  // The bands sentence closes the details, after the criteria and ndc lines.
  v.details.push_back(tr(mt::VerdictBands));
  return v;
}

}  // namespace ketu
