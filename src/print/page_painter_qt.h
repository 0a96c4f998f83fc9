// Painting the printed pages with QPainter (Qt Gui only): the preview window,
// the printer and the PDF export share these functions.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <functional>

#include "graphs/canvas.h"
#include "print/graph_page.h"
#include "print/table_page.h"

namespace ketu {

// The program's font: a small sans serif at the given pixel size, the closest
// the system offers to the classic 8-point dialog font.
QFont KetuFont(int pixelSize = 11, bool bold = false, bool italic = false);

QColor ToQColor(Colour colour);

// Texts that must be shown whole in a fixed width: `font`, with its letters
// moved a little closer together if `text` needs more than `width` pixels
// (at most half a pixel per letter; a text still too long gets cut).
QFont FontFitting(const QFont& font, const QString& text, int width);

// The table page at image pixel coordinates.
void PaintTablePage(QPainter& painter, const TablePage& page);
// The preview window's image of the page.
QImage TablePageImage(const TablePage& page);
// The preview window's client area: white, with the page image in its place.
void PaintPreviewClientArea(QPainter& painter, const TablePage& page);

// The graph window's client area: white background, the graph image and the
// six labels where the page says.
void PaintGraphPage(QPainter& painter, const QImage& graphImage, const GraphPage& page);

// Runs `paint` (which draws content of `contentSize` pixels) scaled
// uniformly so that the content fills the width of the page, or its height
// when that is the tighter bound; the content keeps its proportions.
void PaintScaledToPage(QPainter& painter, const QRect& pageRect, QSize contentSize,
                       const std::function<void(QPainter&)>& paint);

}  // namespace ketu
