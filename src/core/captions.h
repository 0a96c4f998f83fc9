// Captions of the windows' controls, by component name.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/registry.h"

namespace ketu {

// A caption the language switch sets.
struct RelabelledCaption {
  std::string key;  // component name; "TForm2.File1" for the graph window's items,
                    // "TForm3" for the dialog's caption, "RadioGroup2.0" for an item
  std::string english;
  std::string czech;
};
const std::vector<RelabelledCaption>& RelabelledCaptions();

// Every caption as the windows carry it at start (Czech), the ones the
// switch never changes included.
std::map<std::string, std::string> StartCaptions();

// The relabelled captions for `language`, applied over `captions`.
void Relabel(std::map<std::string, std::string>& captions, Language language);

}  // namespace ketu
