// Attribute capability's results as lines of text in the session's
// language, for the window, the page and ketu-cli's text alike.
#pragma once

#include <string>
#include <vector>

#include "capability/attribute_capability.h"
#include "core/registry.h"

namespace ketu {

struct AttributeLine {
  std::string label, value, interval;
};

std::vector<AttributeLine> BinomialLines(const BinomialCapability& r, Language language);
std::vector<AttributeLine> PoissonLines(const PoissonCapability& r, Language language);

// "none" or the signalled samples' numbers, "3, 7".
std::string AttributeSignalsText(const AttributeChart& chart, Language language);

// The heading of the interval column: "95 % interval".
std::string AttributeIntervalHeading(double level, Language language);

}  // namespace ketu
