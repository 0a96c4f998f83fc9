// The assessment as lines of text in the session's language: the card's
// rows, the recommendation and the comparison's rows, as the report window,
// the page and ketu-cli's text form show them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/registry.h"
#include "report/report_assessment.h"

namespace ketu {

struct CardLine {
  AssumptionTest test = AssumptionTest::Stability;
  std::string name, statistic, critical, verdict;
  TestVerdict outcome = TestVerdict::Undecided;
};

std::vector<CardLine> CardLines(const AssumptionCard& card, Language language);

// "normal distribution", "Box-Cox transformation", "Weibull distribution"...
std::string RecommendationText(const std::optional<std::string>& recommendation, Language language);

struct MethodLine {
  std::string method, index, value, interval, ppm;
};

// One line per method; the bootstrap takes two, one per interval (the
// value on the first).
std::vector<MethodLine> MethodLines(const MethodComparison& methods, Language language);

}  // namespace ketu
