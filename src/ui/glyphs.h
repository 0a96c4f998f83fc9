// The small pictures on the main window's buttons: each has a normal and a
// greyed form for the disabled button.
#pragma once

#include <QIcon>

namespace ketu {

enum class Glyph { Confirm, Graph, Edit, Delete, Matrix };

QIcon GlyphIcon(Glyph glyph);

}  // namespace ketu
