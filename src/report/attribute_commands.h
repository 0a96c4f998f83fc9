// Attribute capability of the matrix's columns, as the model runs it for
// the window and ketu-cli: the counts in column 1, the sample sizes
// (binomial) or units (Poisson) in column 2, or `constantSize` for every
// sample, at the report's confidence level. Data it refuses: a message
// naming the row, and nothing.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "capability/attribute_capability.h"

namespace ketu {

class App;

std::optional<BinomialCapability> BinomialCapabilityOfColumns(App& app, std::optional<double> constantSize);
std::optional<PoissonCapability> PoissonCapabilityOfColumns(App& app, std::optional<double> constantSize);

// The same without a message box, for a window that shows a refusal in
// place (it recomputes after every action in the main window).
std::variant<BinomialCapability, AttributeRefusal> BinomialOfColumns(const App& app,
                                                                    std::optional<double> constantSize);
std::variant<PoissonCapability, AttributeRefusal> PoissonOfColumns(const App& app, std::optional<double> constantSize);
// A refusal's message in the session's language.
std::string AttributeRefusalText(const App& app, const AttributeRefusal& refusal);

}  // namespace ketu
