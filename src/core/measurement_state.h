// What the user has given the two gauge studies: the type 1 study's
// reference and settings, the gauge R&R's long table, tolerance and
// settings. Part of the work an undo step returns to.
#pragma once

#include <optional>
#include <string>

#include "msa/gauge_rr.h"
#include "msa/type1_study.h"

namespace ketu {

struct MeasurementState {
  // The type 1 study runs on the active column once a reference is given.
  std::optional<double> type1Reference;
  msa::Type1Settings type1;
  // The gauge R&R's readings grouped by cell; empty until a table is read.
  msa::GaugeTable gaugeTable;
  std::string gaugeSource;  // the file the table came from, as chosen
  msa::GaugeLimits gaugeLimits;
  msa::GaugeRRSettings gaugeSettings;
  bool operator==(const MeasurementState&) const = default;
};

}  // namespace ketu
