// What the attribute capability page shows, in the session's language:
// filled from the model and a result for the attribute window's Print and
// Save buttons.
#pragma once

#include "capability/attribute_capability.h"
#include "print/report_page.h"

namespace ketu {

class App;

AttributePageContent BuildBinomialPage(const App& app, const BinomialCapability& result);
AttributePageContent BuildPoissonPage(const App& app, const PoissonCapability& result);

}  // namespace ketu
