// The Gui application that text rendering needs, for front ends without one.
#pragma once

namespace ketu {

// Creates an offscreen QGuiApplication unless an application exists.
void EnsureGuiApplication();

}  // namespace ketu
