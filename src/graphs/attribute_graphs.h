// The graphs of attribute capability: the P or U chart, whose limits vary
// with each sample's size, and the running proportion (or rate), which
// shows whether enough samples were taken for the estimate to settle.
#pragma once

#include <string>

#include "capability/attribute_capability.h"
#include "capability/control_charts.h"
#include "graphs/report_graphs.h"

namespace ketu {

// The chart as the report's control charts hold one: a limit segment per
// run of samples of one size, test 1 on each signalled point.
ControlChart AsControlChart(const AttributeChart& chart);

// `centerName` labels the centre line ("p̄" or "ū").
void AttributeChartGraph(Canvas& canvas, const GraphArea& area, const AttributeChart& chart, const std::string& title,
                         const std::string& centerName);

// The running rate after each sample against the final one.
void CumulativeRateGraph(Canvas& canvas, const GraphArea& area, const AttributeChart& chart,
                         const std::string& title, const std::string& centerName);

}  // namespace ketu
