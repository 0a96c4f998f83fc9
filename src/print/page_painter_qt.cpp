/*
 * Paints the printable pages with QPainter: the shared font, colour conversion, and the three
 * primitives for TablePage operations. PaintTablePage applies those operations in list order, so
 * later ones cover earlier ones. The preview, image and graph-page functions each start from a
 * white background and paint in their own pixel coordinates. PaintScaledToPage wraps any of them
 * to fit a target rectangle of a different size.
 */
#include "print/page_painter_qt.h"

#include <QFontDatabase>
#include <QStringList>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <variant>

namespace ketu {

namespace {

// The first installed family of those with the proportions of the classic
// dialog font: narrow letters, and a blank about half as wide as a digit,
// which the number columns rely on. Checked one by one, because font
// matching would otherwise substitute any installed font for the first name.
QString KetuFontFamily() {
  // The static initializer runs the search once; later calls return the stored family.
  static const QString family = [] {
    const QStringList candidates{"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arimo", "Arial",
                                 "Helvetica", "DejaVu Sans Condensed", "DejaVu Sans"};
    for (const QString& name : candidates)
      if (QFontDatabase::hasFamily(name)) return name;
    // When no candidate is installed, the system's general font family is used.
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  }();
  return family;
}

}  // namespace

QFont KetuFont(int pixelSize, bool bold, bool italic) {
  QFont font(KetuFontFamily());
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

QFont FontFitting(const QFont& font, const QString& text, int width) {
  constexpr double kMaxSqueezePerLetter = 0.5;
  const double needed = QFontMetricsF(font).horizontalAdvance(text);
  if (needed <= width || text.size() < 2) return font;
  // Example: 110 px needed, 100 available, 11 letters give 10/10 + 0.01 = 1.01, capped at 0.5;
  // with 103 px needed the squeeze is 0.31. Rounding up to hundredths only adds to the squeeze.
  const double perLetter = std::min(kMaxSqueezePerLetter, (needed - width) / (text.size() - 1) + 0.01);
  QFont fitted = font;
  fitted.setLetterSpacing(QFont::AbsoluteSpacing, -std::ceil(perLetter * 100) / 100);
  return fitted;
}

QColor ToQColor(Colour colour) {
  // Red is the low byte, green the next and blue the third, as in a Windows COLORREF.
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

namespace {

void PaintRect(QPainter& painter, const PageRect& r) {
  // A GDI rectangle covers x1..x2-1; its one-pixel outline lies inside that.
  painter.setPen(Qt::NoPen);
  // The outline comes from filling the whole rectangle in the pen colour and then overpainting the
  // inside with the brush. A QRect built from two points includes both corners, hence the − 1 and
  // − 2.
  painter.setBrush(ToQColor(r.pen));
  painter.drawRect(QRect(QPoint(r.x1, r.y1), QPoint(r.x2 - 1, r.y2 - 1)));
  painter.setBrush(ToQColor(r.brush));
  painter.drawRect(QRect(QPoint(r.x1 + 1, r.y1 + 1), QPoint(r.x2 - 2, r.y2 - 2)));
}

void PaintLine(QPainter& painter, const PageLine& l) {
  QPen pen(ToQColor(l.pen));
  pen.setWidth(l.penWidth);
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  painter.drawLine(l.x1, l.y1, l.x2, l.y2);
}

void PaintText(QPainter& painter, const PageText& t) {
  const QString text = QString::fromStdString(t.text);
  const QFont font = KetuFont(11, t.bold, t.italic);
  painter.setFont(t.clipWidth > 0 ? FontFitting(font, text, t.clipWidth) : font);
  painter.setPen(Qt::black);
  const int height = QFontMetrics(painter.font()).height();
  // Without a clip width the clip is the text's own width plus 4 pixels.
  const int width = t.clipWidth > 0 ? t.clipWidth : QFontMetrics(painter.font()).horizontalAdvance(text) + 4;
  painter.save();
  painter.setClipRect(QRect(t.x, t.y, width, height));
  // The layout rectangle is 400 pixels wider than the clip, so the text is laid out whole and only
  // the clip cuts it.
  painter.drawText(QRect(t.x, t.y, width + 400, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  painter.restore();
}

}  // namespace

void PaintTablePage(QPainter& painter, const TablePage& page) {
  for (const PageOp& op : page.ops) {
    if (const auto* rect = std::get_if<PageRect>(&op))
      PaintRect(painter, *rect);
    else if (const auto* line = std::get_if<PageLine>(&op))
      PaintLine(painter, *line);
    else if (const auto* text = std::get_if<PageText>(&op))
      PaintText(painter, *text);
  }
}

QImage TablePageImage(const TablePage& page) {
  QImage image(TABLE_IMAGE_WIDTH, TABLE_IMAGE_HEIGHT, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintTablePage(painter, page);
  return image;
}

void PaintPreviewClientArea(QPainter& painter, const TablePage& page) {
  painter.fillRect(QRect(0, 0, PREVIEW_CLIENT_WIDTH, PREVIEW_CLIENT_HEIGHT), Qt::white);
  painter.save();
  painter.translate(PREVIEW_IMAGE_LEFT, PREVIEW_IMAGE_TOP);
  // The clip keeps the operations inside the page image, off the white surround.
  painter.setClipRect(QRect(0, 0, TABLE_IMAGE_WIDTH, TABLE_IMAGE_HEIGHT));
  PaintTablePage(painter, page);
  painter.restore();
}

void PaintGraphPage(QPainter& painter, const QImage& graphImage, const GraphPage& page) {
  painter.fillRect(QRect(0, 0, page.width, page.height), Qt::white);
  painter.drawImage(QPoint(page.imageLeft, page.imageTop), graphImage);
  painter.setPen(Qt::black);
  for (int i = 1; i <= 6; ++i) {
    const GraphLabel& label = page.labels.label[i];
    if (label.text.empty()) continue;
    // The title is larger and bold, the axis values are in the window's font.
    painter.setFont(i == 6 ? KetuFont(16, true) : KetuFont(11));
    // QPainter places QPoint text on its baseline; adding the ascent makes label.top the top of
    // the text.
    painter.drawText(QPoint(label.left, label.top + QFontMetrics(painter.font()).ascent()),
                     QString::fromStdString(label.text));
  }
}

void PaintScaledToPage(QPainter& painter, const QRect& pageRect, QSize contentSize,
                       const std::function<void(QPainter&)>& paint) {
  // An empty content or page size draws nothing, which also keeps the divisions below off zero.
  if (contentSize.isEmpty() || pageRect.isEmpty()) return;
  // The smaller ratio wins, so the content scales uniformly and fits both ways.
  const double scale = std::min(static_cast<double>(pageRect.width()) / contentSize.width(),
                                static_cast<double>(pageRect.height()) / contentSize.height());
  painter.save();
  painter.translate(pageRect.topLeft());
  painter.scale(scale, scale);
  paint(painter);
  painter.restore();
}

}  // namespace ketu
