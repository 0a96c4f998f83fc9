// Printing the result table and the graph to a PDF file.
#pragma once

#include <string>

namespace ketu {

class App;

// False when the file could not be written.
bool PrintTableToPdf(App& app, const std::string& path);
bool PrintGraphToPdf(App& app, const std::string& path);

}  // namespace ketu
