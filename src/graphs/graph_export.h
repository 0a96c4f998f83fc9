// The graph window's content (image, labels, title) as a PNG or SVG file.
#pragma once

#include <string>

namespace ketu {

class App;

// False when the file could not be written.
bool WriteGraphPng(App& app, const std::string& path);
// The same content as an SVG drawing: the graph as lines and text.
bool WriteGraphSvg(App& app, const std::string& path);

}  // namespace ketu
