/*
 * Turns an attribute chart into the generic control chart that ControlChartGraph draws.
 * Consecutive samples with equal limits share one limit segment, and each signalled point is
 * marked with test 1. The running-rate graph is a control chart of the cumulative rates with one
 * segment that holds only the centre line.
 */
#include "graphs/attribute_graphs.h"

namespace ketu {

ControlChart AsControlChart(const AttributeChart& chart) {
  ControlChart c;
  for (double p : chart.points) c.points.push_back(p);
  for (std::size_t i = 0; i < chart.points.size(); ++i) {
    const bool sameLimits =
        !c.segments.empty() && *c.segments.back().lcl == chart.lcl[i] && *c.segments.back().ucl == chart.ucl[i];
    if (sameLimits) {
      ++c.segments.back().count;
      continue;
    }
    // first is zero-based: the segment's lines run from x = first + 0.5 to first + count + 0.5,
    // which covers points first+1 to first+count.
    c.segments.push_back({static_cast<int>(i), 1, chart.center, chart.lcl[i], chart.ucl[i]});
  }
  for (int point : chart.signalled) c.signalled.push_back({point, TestSet{1}});
  return c;
}

void AttributeChartGraph(Canvas& canvas, const GraphArea& area, const AttributeChart& chart, const std::string& title,
                         const std::string& centerName) {
  ControlChartGraph(canvas, area, AsControlChart(chart), title, centerName);
}

// The final rate as the one line, no limits: the points settle onto it.
void CumulativeRateGraph(Canvas& canvas, const GraphArea& area, const AttributeChart& chart,
                         const std::string& title, const std::string& centerName) {
  ControlChart c;
  for (double rate : chart.cumulative) c.points.push_back(rate);
  if (!c.points.empty())
    c.segments.push_back({0, static_cast<int>(c.points.size()), chart.center, std::nullopt, std::nullopt});
  ControlChartGraph(canvas, area, c, title, centerName);
}

}  // namespace ketu
