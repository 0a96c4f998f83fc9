// A study of many characteristics: every column of a wide table (a CMM or
// gauge export) with its name, values and limits, and the settings its rows
// are computed with. Plain data, free of the application model.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capability/limits.h"
#include "capability/report_settings.h"

namespace ketu::study {

struct Characteristic {
  std::optional<std::string> name;  // the header cell's text; none without a header
  int column = 0;                   // 1-based column of the source table
  std::vector<double> values;       // in recorded order
  ToleranceLimits limits;
};

// Why a column of the table is no characteristic, in the order the rules
// try them.
enum class SkipReason { Labels, Empty, Text, Date, Index, Limits };

constexpr std::string_view SkipReasonName(SkipReason reason) {
  switch (reason) {
    case SkipReason::Labels: return "labels";
    case SkipReason::Empty: return "empty";
    case SkipReason::Text: return "text";
    case SkipReason::Date: return "date";
    case SkipReason::Index: return "index";
    case SkipReason::Limits: return "limits";
  }
  return "";
}

struct SkippedColumn {
  int column = 0;
  std::optional<std::string> name;
  SkipReason reason = SkipReason::Empty;
};

inline constexpr double kDefaultGoal = 1.33;

struct StudySettings {
  int subgroupSize = 1;
  WithinMethod method = WithinMethod::MovingRange;
  double goal = kDefaultGoal;  // the Ppk a characteristic must reach
};

struct Study {
  std::vector<Characteristic> characteristics;
  std::vector<SkippedColumn> skipped;  // in column order
  StudySettings settings;
};

}  // namespace ketu::study
