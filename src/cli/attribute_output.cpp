/*
 * Turns attribute capability results into ketu-cli output. The JSON writers build one object per
 * result on a single line, assembling it from small string builders: lists, [low, high] pairs,
 * value-with-interval objects and a chart object, all made from JsonOptional and JsonString. The
 * text writers take the labelled lines that BinomialLines or PoissonLines return and print them in
 * columns sized by character count. After the lines comes the chart's point count and centre line.
 * The language only picks between the en and cs member of each Text.
 */
#include "cli/attribute_output.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "cli/json_text.h"
#include "report/attribute_table.h"
#include "report/attribute_texts.h"
#include "report/report_table.h"

namespace ketu {

namespace {

// Characters, not bytes: the labels carry diacritics.
std::size_t Width(const std::string& text) {
  // Counts every byte that is not a UTF-8 continuation byte (bit pattern 10xxxxxx), so "čas" is 4
  // bytes but 3 characters.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string List(const std::vector<double>& values) {
  std::string out = "[";
  // An absent or non-finite entry becomes null rather than being dropped, so the list keeps its
  // length and every value stays at its position.
  for (std::size_t i = 0; i < values.size(); ++i) out += (i > 0 ? ", " : "") + JsonOptional(values[i]);
  return out + "]";
}

std::string Pair(std::optional<double> low, std::optional<double> high) {
  return "[" + JsonOptional(low) + ", " + JsonOptional(high) + "]";
}

std::string Estimate(std::optional<double> value, std::optional<double> low, std::optional<double> high) {
  return "{\"value\": " + JsonOptional(value) + ", \"ci\": " + Pair(low, high) + "}";
}

// Test 1 is the only test of an attribute chart.
std::string ChartJson(const AttributeChart& chart, const char* kind) {
  std::string signals = "[";
  // Each signalled point index becomes {"point": i, "tests": [1]}; with no signals the key gets an
  // empty list.
  for (std::size_t i = 0; i < chart.signalled.size(); ++i)
    signals += (i > 0 ? ", " : "") + std::string("{\"point\": ") + std::to_string(chart.signalled[i]) +
               ", \"tests\": [1]}";
  // The signals text is left open above and closed by the "]" written just before the chart
  // object's final brace.
  return std::string("{\"kind\": ") + JsonString(kind) + ", \"points\": " + List(chart.points) +
         ", \"center\": " + JsonOptional(chart.center) + ", \"lcl\": " + List(chart.lcl) +
         ", \"ucl\": " + List(chart.ucl) + ", \"signals\": " + signals + "]}";
}

const std::string& Tr(const Text& text, Language language) {
  return language == Language::English ? text.en : text.cs;
}

// The lines in aligned columns under the title, then the chart's centre.
void WriteLines(const std::string& title, const std::vector<AttributeLine>& lines, double level,
                const AttributeChart& chart, const Text& chartTitle, Language language, std::ostream& out) {
  out << title << "\n";
  std::size_t width = 0;
  // The widest label sets the column, so width is at least every label's width and the padding
  // count below cannot go negative.
  for (const AttributeLine& line : lines) width = std::max(width, Width(line.label));
  const std::string heading = AttributeIntervalHeading(level, language);
  for (const AttributeLine& line : lines) {
    out << line.label << std::string(width - Width(line.label), ' ') << "  " << line.value;
    // A line whose interval is empty prints only its value, without the interval heading.
    if (!line.interval.empty()) out << "  " << heading << " " << line.interval;
    out << "\n";
  }
  // The point count goes in parentheses before the centre line, e.g. "(25): CL 0.042".
  out << Tr(chartTitle, language) << " (" << chart.points.size() << "): CL " << FormatReportNumber(chart.center)
      << "\n";
}

}  // namespace

// samples is streamed as an integer; every other quantity goes through JsonOptional, so an absent
// one is written as null.
void WriteBinomialJson(const BinomialCapability& r, std::ostream& out) {
  out << "{\"attribute\": \"binomial\", \"level\": " << JsonOptional(r.level) << ", \"samples\": " << r.samples
      << ", \"defectives\": " << JsonOptional(r.defectives) << ", \"inspected\": " << JsonOptional(r.inspected)
      << ", \"p\": " << Estimate(r.p, r.pInterval.low, r.pInterval.high)
      << ", \"ppm\": " << Estimate(r.ppm, r.ppmInterval.low, r.ppmInterval.high)
      << ", \"z\": " << Estimate(r.z, r.zLow, r.zHigh) << ", \"chart\": " << ChartJson(r.chart, "p") << "}\n";
}

void WritePoissonJson(const PoissonCapability& r, std::ostream& out) {
  out << "{\"attribute\": \"poisson\", \"level\": " << JsonOptional(r.level) << ", \"samples\": " << r.samples
      << ", \"defects\": " << JsonOptional(r.defects) << ", \"units\": " << JsonOptional(r.units)
      << ", \"dpu\": " << Estimate(r.dpu, r.dpuInterval.low, r.dpuInterval.high)
      << ", \"chart\": " << ChartJson(r.chart, "u") << "}\n";
}

void WriteBinomialText(const BinomialCapability& r, Language language, std::ostream& out) {
  // The title comes from the session's language, while the lines, the level and the chart carry
  // the report's numbers.
  WriteLines(Tr(attribute_text::BinomialTitle, language), BinomialLines(r, language), r.level, r.chart,
             attribute_text::PChart, language, out);
}

void WritePoissonText(const PoissonCapability& r, Language language, std::ostream& out) {
  WriteLines(Tr(attribute_text::PoissonTitle, language), PoissonLines(r, language), r.level, r.chart,
             attribute_text::UChart, language, out);
}

}  // namespace ketu
