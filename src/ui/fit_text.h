// Texts that must be shown whole in a fixed width: the font's letters move
// a little closer together when the text would be cut otherwise.
#pragma once

#include <QFont>
#include <QString>

class QLineEdit;

namespace ketu {

// `font`, with a small negative letter spacing if `text` needs more than
// `width` pixels; at most half a pixel per letter is taken away.
QFont FontFitting(const QFont& font, const QString& text, int width);

// The width a line edit has for its text.
int TextWidthOf(const QLineEdit& edit);

}  // namespace ketu
