/*
 * Draws five 16×16 button pictures with QPainter on transparent pixmaps, one drawing function per
 * glyph. GlyphPixmap picks the function and passes it a colour set. GlyphIcon draws each glyph
 * twice, once with the normal colours and once with the greys, and puts both into one icon.
 */
#include "ui/glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ketu {

namespace {

constexpr int kSize = 16;

// Colours of one state of a glyph: the disabled form draws the same shapes
// in greys, as a toolkit dims a two-state button picture.
struct GlyphColours {
  // Ink draws outlines and axes; accent draws the tick; fill paints the bars, the pencil body and
  // the matrix header; shade paints the curve, the pencil's far end and the cross.
  QColor ink, accent, fill, shade;
};

const GlyphColours kNormal{QColor(0, 0, 0), QColor(0, 128, 0), QColor(255, 255, 160), QColor(200, 0, 0)};
const GlyphColours kDisabled{QColor(128, 128, 128), QColor(150, 150, 150), QColor(230, 230, 230),
                             QColor(160, 160, 160)};

void DrawConfirm(QPainter& p, const GlyphColours& c) {
  QPen pen(c.accent, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  // Half-pixel coordinates with a round 2.6-pixel pen keep the antialiased tick inside the
  // 16-pixel square.
  p.drawPolyline(QPolygonF{QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)});
}

void DrawGraph(QPainter& p, const GlyphColours& c) {
  p.setPen(QPen(c.ink, 1));
  p.drawLine(2, 1, 2, 14);
  p.drawLine(2, 14, 15, 14);
  p.setBrush(c.fill);
  const int heights[] = {4, 8, 10, 6};
  // Four bars, each 2 wide, start at x = 4, 7, 10 and 13 and end at y 13 on the x-axis. For
  // example, height 8 puts the top at 5.
  for (int i = 0; i < 4; ++i) p.drawRect(4 + 3 * i, 13 - heights[i], 2, heights[i]);
  p.setPen(QPen(c.shade, 1.4));
  p.setBrush(Qt::NoBrush);
  QPainterPath curve(QPointF(3, 12));
  // Two cubic segments draw a single-peaked curve over the bars.
  curve.cubicTo(QPointF(7, 12), QPointF(8, 1), QPointF(10, 3));
  curve.cubicTo(QPointF(12, 5), QPointF(12, 12), QPointF(15, 12));
  p.drawPath(curve);
}

void DrawEdit(QPainter& p, const GlyphColours& c) {
  // A pencil over a line of text.
  p.setPen(QPen(c.ink, 1));
  p.drawLine(1, 14, 14, 14);
  QPolygonF body{QPointF(4, 12), QPointF(12, 4), QPointF(14, 6), QPointF(6, 14)};
  p.setBrush(c.fill);
  p.drawPolygon(body);
  p.setBrush(c.ink);
  // The pencil point, filled with ink, at the end touching the line.
  p.drawPolygon(QPolygonF{QPointF(4, 12), QPointF(6, 14), QPointF(3, 15)});
  p.setBrush(c.shade);
  // The pencil's far end, filled with shade.
  p.drawPolygon(QPolygonF{QPointF(12, 4), QPointF(13.5, 2.5), QPointF(15.5, 4.5), QPointF(14, 6)});
}

void DrawDelete(QPainter& p, const GlyphColours& c) {
  QPen pen(c.shade, 2.6, Qt::SolidLine, Qt::RoundCap);
  p.setPen(pen);
  p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
  p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

void DrawMatrix(QPainter& p, const GlyphColours& c) {
  p.setPen(QPen(c.ink, 1));
  p.setBrush(Qt::white);
  // A 13×12 table with a filled header band 3 high. The lines at x 5 and 9 and at y 8 and 11
  // divide it into a three-by-three grid.
  p.drawRect(1, 2, 13, 12);
  p.setBrush(c.fill);
  p.drawRect(1, 2, 13, 3);
  for (int x : {5, 9}) p.drawLine(x, 2, x, 14);
  for (int y : {8, 11}) p.drawLine(1, y, 14, y);
}

QPixmap GlyphPixmap(Glyph glyph, const GlyphColours& colours) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  // Only Matrix is drawn without antialiasing, so its one-pixel lines on whole coordinates stay
  // sharp.
  painter.setRenderHint(QPainter::Antialiasing, glyph != Glyph::Matrix);
  switch (glyph) {
    case Glyph::Confirm: DrawConfirm(painter, colours); break;
    case Glyph::Graph: DrawGraph(painter, colours); break;
    case Glyph::Edit: DrawEdit(painter, colours); break;
    case Glyph::Delete: DrawDelete(painter, colours); break;
    case Glyph::Matrix: DrawMatrix(painter, colours); break;
  }
  return pixmap;
}

}  // namespace

QIcon GlyphIcon(Glyph glyph) {
  QIcon icon;
  // The Disabled pixmap is the one QIcon uses when the button is disabled.
  icon.addPixmap(GlyphPixmap(glyph, kNormal), QIcon::Normal);
  icon.addPixmap(GlyphPixmap(glyph, kDisabled), QIcon::Disabled);
  return icon;
}

}  // namespace ketu
