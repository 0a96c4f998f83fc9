// The report's JSON: keys and nesting as the command-line contract gives
// them; every quantity that methods.md leaves undefined is null.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/json_text.h"
#include "cli/report_output.h"

namespace ketu {

namespace {

// Two overloads so that both int and long long counts print as integers, or as null when absent.
std::string Count(std::optional<int> v) {
  return v ? std::to_string(*v) : "null";
}
std::string Count(std::optional<long long> v) {
  return v ? std::to_string(*v) : "null";
}

// An absent interval gives null as a whole; a present one with a missing end gives e.g. [null,
// 1.42].
std::string Pair(const std::optional<Interval>& i) {
  if (!i) return "null";
  return "[" + JsonOptional(i->low) + ", " + JsonOptional(i->high) + "]";
}

std::string PpmJson(const Ppm& p) {
  return JsonObject(
      {{"below", JsonOptional(p.below)}, {"above", JsonOptional(p.above)}, {"total", JsonOptional(p.total)}});
}

// One side of the table; `names` are its indices: Cp CPL CPU Cpk or Pp PPL PPU Ppk.
std::string SideJson(const SigmaResult& s, const std::string (&names)[4], double level) {
  const CapabilityIndices& c = s.indices;
  const IndexIntervals& ci = s.intervals;
  // Only the first and last indices have intervals. Each gets a two-sided pair and a one-sided
  // lower bound, with keys built from names, e.g. Pp, Ppk, Pp_lower and Ppk_lower on the overall
  // side.
  const std::string intervals = JsonObject({{"level", JsonOptional(level)},
                                        {names[0], Pair(ci.Cp)},
                                        {names[3], Pair(ci.Cpk)},
                                        {names[0] + "_lower", JsonOptional(ci.CpLower)},
                                        {names[3] + "_lower", JsonOptional(ci.CpkLower)}});
  // The four index keys come from names, so the within side writes Cp CPL CPU Cpk and the overall
  // side writes Pp PPL PPU Ppk from the same CapabilityIndices fields.
  return JsonObject({{"sigma", JsonOptional(s.sigma)},
                 {"df", Count(s.df)},
                 {names[0], JsonOptional(c.Cp)},
                 {names[1], JsonOptional(c.CPL)},
                 {names[2], JsonOptional(c.CPU)},
                 {names[3], JsonOptional(c.Cpk)},
                 {"ppm", PpmJson(c.ppm)},
                 {"z_bench", JsonOptional(c.zBench)},
                 {"ci", intervals}});
}

const char* KindName(ChartKind kind) {
  switch (kind) {
    case ChartKind::XBar: return "xbar";
    case ChartKind::Individuals: return "i";
    case ChartKind::Range: return "r";
    case ChartKind::StdDev: return "s";
    case ChartKind::MovingRange: return "mr";
  }
  // Returns an empty string for a value outside the five listed kinds.
  return "";
}

// One entry per point.
template <class Entry>
std::string PerPoint(const ControlChart& chart, Entry entry) {
  // entry is called once for each point index from 0 up to the point count, and its result is
  // written through JsonOptional, so absent or non-finite entries become null.
  std::string out = "[";
  for (std::size_t i = 0; i < chart.points.size(); ++i) {
    if (i > 0) out += ", ";
    out += JsonOptional(entry(i));
  }
  return out + "]";
}

std::string SignalsJson(const ControlChart& chart) {
  std::string out = "[";
  for (const ChartSignal& s : chart.signalled) {
    if (out.size() > 1) out += ", ";
    std::string tests = "[";
    // tests is a bit mask where bit t-1 marks test t, and only tests 1 to 8 are read. For example,
    // a mask of 5 (binary 101) gives [1, 3].
    for (int t = 1; t <= 8; ++t)
      if ((s.tests >> (t - 1)) & 1) tests += (tests.size() > 1 ? ", " : "") + std::to_string(t);
    out += JsonObject({{"point", std::to_string(s.point)}, {"tests", tests + "]"}});
  }
  return out + "]";
}

// `center`: the location chart's one centre (the grand mean), or the spread
// chart's entry per point, which varies with the subgroup size.
std::string ChartJson(const ControlChart& chart, const std::string& center) {
  // The limits are looked up per point through SegmentOf, so limits that change from one segment
  // to the next show up point by point.
  return JsonObject({{"kind", JsonString(KindName(chart.kind))},
                 {"points", PerPoint(chart, [&](std::size_t i) { return chart.points[i]; })},
                 {"center", center},
                 {"lcl", PerPoint(chart, [&](std::size_t i) { return chart.SegmentOf(i).lcl; })},
                 {"ucl", PerPoint(chart, [&](std::size_t i) { return chart.SegmentOf(i).ucl; })},
                 {"signals", SignalsJson(chart)}});
}

std::string SampleSizeJson(const std::optional<SampleSizeResult>& s) {
  // Without a sample-size result the key is null; n goes through the optional-int Count overload.
  if (!s) return "null";
  return JsonObject(
      {{"planned", JsonOptional(s->plan.plannedCpk)}, {"lower", JsonOptional(s->plan.lowerBound)}, {"n", Count(s->n)}});
}

// One row of the identification table; a family that cannot be fitted has
// every number null, its parameters' keys included.
std::string DistributionJson(const DistributionFit& fit) {
  // The parameter keys come from the family, so a fit without a distribution still lists each of
  // its parameter keys, each with a null value.
  JsonFields params;
  for (ParameterKey key : ParameterKeys(fit.family)) {
    std::optional<double> value;
    if (fit.distribution) value = ParameterValue(fit.distribution->Parameters(), key);
    params.emplace_back(std::string(ParameterName(key)), JsonOptional(value));
  }
  // A fit without capability indices uses a default-constructed CapabilityIndices for the index
  // and ppm keys.
  const CapabilityIndices indices = fit.capability.value_or(CapabilityIndices{});
  // These are overall indices, so the Cp, CPL, CPU and Cpk fields are written under the keys Pp,
  // PPL, PPU and Ppk.
  return JsonObject({{"name", JsonString(std::string(DistributionName(fit.family)))},
                 {"params", JsonObject(params)},
                 {"loglik", JsonOptional(fit.logLikelihood)},
                 {"ad", JsonOptional(fit.ad)},
                 {"p", JsonOptional(fit.p)},
                 {"lrt_p", JsonOptional(fit.lrtP)},
                 {"Pp", JsonOptional(indices.Cp)},
                 {"PPL", JsonOptional(indices.CPL)},
                 {"PPU", JsonOptional(indices.CPU)},
                 {"Ppk", JsonOptional(indices.Cpk)},
                 {"ppm", PpmJson(indices.ppm)}});
}

std::string DistributionsJson(const DistributionIdentification& identification) {
  std::string out = "[";
  for (const DistributionFit& fit : identification.table) {
    if (out.size() > 1) out += ", ";
    out += DistributionJson(fit);
  }
  return out + "]";
}

std::string CardJson(const AssumptionCard& card) {
  std::string out = "[";
  for (const AssumptionRow& row : card.rows) {
    if (out.size() > 1) out += ", ";
    // An undecided verdict is written as null; every other verdict is written by its name.
    const std::string verdict =
        row.verdict == TestVerdict::Undecided ? "null" : JsonString(std::string(VerdictName(row.verdict)));
    out += JsonObject({{"test", JsonString(std::string(TestName(row.test)))},
                   {"statistic", JsonOptional(row.statistic)},
                   {"critical", JsonOptional(row.critical)},
                   {"p", JsonOptional(row.p)},
                   {"verdict", verdict}});
  }
  return out + "]";
}

std::string BoxCoxJson(const std::optional<BoxCoxResult>& b) {
  if (!b) return "null";
  const CapabilityIndices& c = b->capability;
  // Both the estimated lambda and its rounded value are reported.
  return JsonObject({{"lambda", JsonOptional(b->lambda)},
                 {"lambda_rounded", JsonOptional(b->lambdaRounded)},
                 {"Pp", JsonOptional(c.Cp)},
                 {"PPL", JsonOptional(c.CPL)},
                 {"PPU", JsonOptional(c.CPU)},
                 {"Ppk", JsonOptional(c.Cpk)},
                 {"ppm", PpmJson(c.ppm)}});
}

std::string JohnsonJson(const std::optional<JohnsonResult>& j) {
  if (!j) return "null";
  const JohnsonTransformation& t = j->transformation;
  const CapabilityIndices& c = j->capability;
  // The four transformation parameters are always written, each null if absent, and accepted is a
  // JSON boolean.
  return JsonObject({{"family", JsonString(std::string(JohnsonFamilyName(t.family)))},
                 {"z", JsonOptional(j->z)},
                 {"params", JsonObject({{"gamma", JsonOptional(t.gamma)},
                                    {"eta", JsonOptional(t.eta)},
                                    {"epsilon", JsonOptional(t.epsilon)},
                                    {"lambda", JsonOptional(t.lambda)}})},
                 {"p", JsonOptional(j->p)},
                 {"accepted", j->accepted ? "true" : "false"},
                 {"Pp", JsonOptional(c.Cp)},
                 {"PPL", JsonOptional(c.CPL)},
                 {"PPU", JsonOptional(c.CPU)},
                 {"Ppk", JsonOptional(c.Cpk)},
                 {"ppm", PpmJson(c.ppm)}});
}

std::string PercentileJson(const std::optional<EmpiricalPercentileCapability>& p) {
  if (!p) return "null";
  const CapabilityIndices& c = p->capability;
  // The three quantiles form one array in the order low, median, high; the ppm written is the
  // observed one, not one derived from the indices.
  return JsonObject({{"quantiles", "[" + JsonOptional(p->points.low) + ", " + JsonOptional(p->points.median) + ", " +
                                   JsonOptional(p->points.high) + "]"},
                 {"Pp", JsonOptional(c.Cp)},
                 {"PPL", JsonOptional(c.CPL)},
                 {"PPU", JsonOptional(c.CPU)},
                 {"Ppk", JsonOptional(c.Cpk)},
                 {"observed_ppm", PpmJson(p->observed)}});
}

std::string MethodsJson(const MethodComparison& methods) {
  std::string out = "[";
  for (const MethodRow& row : methods) {
    if (out.size() > 1) out += ", ";
    // When a bootstrap result exists, its standard interval takes the place of the row's own
    // interval.
    JsonFields fields{{"method", JsonString(std::string(MethodName(row.method)))},
                  {"index", JsonString(std::string(row.index))},
                  {"value", JsonOptional(row.value)},
                  {"interval", row.bootstrap ? Pair(row.bootstrap->standard) : Pair(row.interval)},
                  {"ppm", JsonOptional(row.ppm)}};
    // Every interval is [low, high]; the bootstrap's a) standard one is its
    // interval, its b) percentile one and their level come beside it.
    if (row.bootstrap) {
      fields.push_back({"percentile", Pair(row.bootstrap->percentile)});
      fields.push_back({"level", JsonOptional(row.bootstrap->level)});
    }
    // reason is added only for a row whose value is missing for a reason other than None.
    if (row.missing != MissingReason::None)
      fields.push_back({"reason", JsonString(std::string(ReasonName(row.missing)))});
    // Each method adds its own key: degree for Castagliola, lambda for Box-Cox, family for
    // Johnson, and distribution for best fit. An empty name is written as null.
    if (row.method == ComparedMethod::Castagliola) fields.push_back({"degree", Count(row.degree)});
    if (row.method == ComparedMethod::BoxCox) fields.push_back({"lambda", JsonOptional(row.lambda)});
    if (row.method == ComparedMethod::Johnson)
      fields.push_back({"family", row.distribution.empty() ? "null" : JsonString(row.distribution)});
    if (row.method == ComparedMethod::BestFit)
      fields.push_back({"distribution", row.distribution.empty() ? "null" : JsonString(row.distribution)});
    out += JsonObject(fields);
  }
  return out + "]";
}

}  // namespace

void WriteReportJson(const CapabilityReport& r, const ReportAssessment& a, std::ostream& out) {
  // Index names for SideJson; because they are static, they are built once and reused on later
  // calls.
  static const std::string kWithin[4] = {"Cp", "CPL", "CPU", "Cpk"};
  static const std::string kOverall[4] = {"Pp", "PPL", "PPU", "Ppk"};
  const ToleranceLimits& l = r.limits;
  const ControlChart& spread = r.charts.spread;
  // The spread chart's centre is written per point from its segments, while the location chart
  // gets the single mean.
  const std::string spreadCenter = PerPoint(spread, [&](std::size_t i) { return spread.SegmentOf(i).center; });
  // The sections in the contract's order; the distributions, Box-Cox,
  // Johnson and the percentiles go before the assessment.
  JsonFields fields{
      {"column", std::to_string(r.column)},
      {"n", std::to_string(r.n)},
      {"mean", JsonOptional(r.mean)},
      {"limits", JsonObject({{"LSL", JsonOptional(l.LSL)}, {"T", JsonOptional(l.T)}, {"USL", JsonOptional(l.USL)}})},
      {"subgroups", JsonObject({{"size", std::to_string(r.settings.subgroupSize)},
                            {"count", std::to_string(r.subgroupCount)},
                            {"method", JsonString(std::string(MethodName(r.settings.method)))}})},
      {"within", SideJson(r.within, kWithin, r.settings.confidence)},
      {"overall", SideJson(r.overall, kOverall, r.settings.confidence)},
      {"observed_ppm", PpmJson(r.observed)},
      {"stability_ratio", JsonOptional(r.stabilityRatio)},
      {"sample_size", SampleSizeJson(r.sampleSize)},
      {"charts", JsonObject({{"location", ChartJson(r.charts.location, JsonOptional(r.mean))},
                         {"spread", ChartJson(spread, spreadCenter)}})},
      {"distributions", DistributionsJson(r.distributions)},
      {"box_cox", BoxCoxJson(r.boxCox)},
      {"johnson", JohnsonJson(a.johnson)},
      {"percentile", PercentileJson(a.percentile)},
  };
  // The assumption card, the recommendation and the method rows are appended after the initial
  // list, so they come last. A missing recommendation is written as null.
  fields.push_back({"assumptions", CardJson(a.card)});
  fields.push_back({"recommendation", a.recommendation ? JsonString(*a.recommendation) : "null"});
  fields.push_back({"methods", MethodsJson(a.methods)});
  // The whole report is written as one JSON object on a single line.
  out << JsonObject(fields) << "\n";
}

}  // namespace ketu
