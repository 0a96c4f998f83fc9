// Texts that must be shown whole in a fixed width (FontFitting, shared with
// the printed pages) and the width a line edit offers.
#pragma once

#include "print/page_painter_qt.h"

class QLineEdit;

namespace ketu {

// The width a line edit has for its text.
int TextWidthOf(const QLineEdit& edit);

}  // namespace ketu
