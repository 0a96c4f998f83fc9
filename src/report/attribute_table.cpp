/*
 * Formats binomial and Poisson results as label, value and interval triples in the session's
 * language. Numbers go through FormatReportNumber, intervals are bracketed pairs whose undefined
 * ends show as "-", and the last line lists the samples the attribute chart signalled.
 */
#include "report/attribute_table.h"

#include "report/attribute_texts.h"
#include "report/report_table.h"

namespace ketu {

namespace {

const std::string& Tr(const Text& text, Language language) {
  return language == Language::English ? text.en : text.cs;
}

// An undefined end (Z at a proportion of 0 or 1) shows as "-".
std::string End(std::optional<double> v) {
  // FormatReportNumber gives an empty text for an absent value, which is shown as "-", so an
  // interval reads e.g. "[-, 0.012]".
  const std::string text = FormatReportNumber(v);
  return text.empty() ? "-" : text;
}

std::string Pair(std::optional<double> low, std::optional<double> high) {
  return "[" + End(low) + ", " + End(high) + "]";
}

}  // namespace

std::vector<AttributeLine> BinomialLines(const BinomialCapability& r, Language language) {
  namespace t = attribute_text;
  return {
      {Tr(t::Samples, language), std::to_string(r.samples), ""},
      {Tr(t::Defectives, language), FormatReportNumber(r.defectives), ""},
      {Tr(t::Inspected, language), FormatReportNumber(r.inspected), ""},
      {Tr(t::Proportion, language), FormatReportNumber(r.p), Pair(r.pInterval.low, r.pInterval.high)},
      {Tr(t::Ppm, language), FormatReportNumber(r.ppm), Pair(r.ppmInterval.low, r.ppmInterval.high)},
      {Tr(t::ProcessZ, language), End(r.z), Pair(r.zLow, r.zHigh)},
      {Tr(t::Signals, language), AttributeSignalsText(r.chart, language), ""},
  };
}

std::vector<AttributeLine> PoissonLines(const PoissonCapability& r, Language language) {
  namespace t = attribute_text;
  return {
      {Tr(t::Samples, language), std::to_string(r.samples), ""},
      {Tr(t::Defects, language), FormatReportNumber(r.defects), ""},
      {Tr(t::Units, language), FormatReportNumber(r.units), ""},
      {Tr(t::Dpu, language), FormatReportNumber(r.dpu), Pair(r.dpuInterval.low, r.dpuInterval.high)},
      {Tr(t::Signals, language), AttributeSignalsText(r.chart, language), ""},
  };
}

std::string AttributeSignalsText(const AttributeChart& chart, Language language) {
  if (chart.signalled.empty()) return Tr(attribute_text::NoSignal, language);
  std::string text;
  // Numbers are joined in the chart's order with ", ": samples 3 and 7 give "3, 7".
  for (int point : chart.signalled) text += (text.empty() ? "" : ", ") + std::to_string(point);
  return text;
}

std::string AttributeIntervalHeading(double level, Language language) {
  // A level of 0.95 gives "95 % interval" in English.
  return FormatReportNumber(100 * level) + " % " + Tr(attribute_text::Interval, language);
}

}  // namespace ketu
