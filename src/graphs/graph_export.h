// The graph window's content (image, labels, title) as a PNG file.
#pragma once

#include <string>

namespace ketu {

class App;

// False when the file could not be written.
bool WriteGraphPng(App& app, const std::string& path);

}  // namespace ketu
