// ketu-cli's forms of attribute capability: one JSON object on one line, or
// a readable text in the session's language.
#pragma once

#include <iosfwd>

#include "capability/attribute_capability.h"
#include "core/registry.h"

namespace ketu {

void WriteBinomialJson(const BinomialCapability& r, std::ostream& out);
void WritePoissonJson(const PoissonCapability& r, std::ostream& out);
void WriteBinomialText(const BinomialCapability& r, Language language, std::ostream& out);
void WritePoissonText(const PoissonCapability& r, Language language, std::ostream& out);

}  // namespace ketu
