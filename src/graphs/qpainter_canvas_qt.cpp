/*
 * Draws the graph routines' canvas on a QPainter: either one it opens itself on a paint device
 * such as an image, or a caller's painter whose state it saves on construction and restores on
 * destruction. Each drawing call first copies the canvas's current pen, brush or font onto the
 * painter, so settings take effect on the next draw. Clipping always stays inside whatever clip
 * the caller's painter arrived with. A graph window is rendered either into a white image that is
 * later placed at (20, 36) under the labels, or directly as vectors with the same offset.
 */
#include "graphs/qpainter_canvas_qt.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPen>
#include <QRegion>
#include <QString>
#include <algorithm>
#include <cmath>

#include "graphs/graph_window.h"
#include "print/page_painter_qt.h"

namespace ketu {

namespace {

// The window's own background around the image.
const QColor kWindowBackground(0xF0, 0xF0, 0xF0);

// A GDI-style rectangle (x2, y2 exclusive) as the rectangle QPainter strokes
// with a one-pixel pen: it covers x..x+w, so w is one less than the width.
QRect StrokedRect(int x1, int y1, int x2, int y2) {
  // Example: Rectangle(10, 10, 15, 15) gives left 10, right 14, width 4; QPainter's stroke then
  // covers pixels 10..14, five pixels, as an exclusive right edge would. The max with 0 keeps a
  // degenerate rectangle from getting a negative size.
  const int left = std::min(x1, x2), right = std::max(x1, x2) - 1;
  const int top = std::min(y1, y2), bottom = std::max(y1, y2) - 1;
  return QRect(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
}

}  // namespace

QPainterCanvas::QPainterCanvas(QPaintDevice& device)
    : own_(std::in_place, &device), painter_(*own_), width_(device.width()), height_(device.height()) {
  Init();
}

QPainterCanvas::QPainterCanvas(QPainter& painter, int width, int height)
    : painter_(painter), width_(width), height_(height) {
  Init();
}

QPainterCanvas::~QPainterCanvas() {
  // An owned painter ends with own_; a caller's painter gets back the state saved in Init.
  if (!own_) painter_.restore();
}

void QPainterCanvas::Init() {
  if (!own_) painter_.save();  // the caller's painter gets its state back
  // Remembered so that ClipTo and NoClip fall back to the caller's clip instead of clearing all
  // clipping.
  if (painter_.hasClipping()) callerClip_ = painter_.clipRegion();
  // Pixel graphics: every line and dot where the routine puts it.
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  painter_.setFont(KetuFont(11));
}

void QPainterCanvas::ApplyPen() {
  const Pen& p = CurrentPen();
  QPen pen(ToQColor(p.colour));
  pen.setWidth(p.width);
  pen.setCapStyle(Qt::FlatCap);
  if (p.style == PenStyle::Dotted) pen.setDashPattern({1.0, 1.0});  // one pixel on, one off
  painter_.setPen(pen);
}

void QPainterCanvas::ApplyBrush() {
  const Brush& b = CurrentBrush();
  if (b.style == BrushStyle::Clear)
    painter_.setBrush(Qt::NoBrush);
  else
    painter_.setBrush(ToQColor(b.colour));
}

void QPainterCanvas::DrawLine(int x1, int y1, int x2, int y2) {
  ApplyPen();
  painter_.drawLine(QPoint(x1, y1), QPoint(x2, y2));
}

void QPainterCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  ApplyPen();
  ApplyBrush();
  painter_.drawRect(StrokedRect(x1, y1, x2, y2));
}

void QPainterCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  ApplyPen();
  ApplyBrush();
  painter_.drawEllipse(StrokedRect(x1, y1, x2, y2));
}

void QPainterCanvas::ApplyFont() {
  const Font& f = CurrentFont();
  painter_.setFont(KetuFont(f.size, f.bold));
}

void QPainterCanvas::TextOut(int x, int y, const std::string& text) {
  ApplyFont();
  const QString s = QString::fromStdString(text);
  const QFontMetrics metrics(painter_.font());
  // A solid brush gives the text an opaque box, one font height tall, so captions cover the lines
  // beneath them.
  if (CurrentBrush().style == BrushStyle::Solid)
    painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()), ToQColor(CurrentBrush().colour));
  painter_.setPen(ToQColor(FontColour()));
  // drawText places the baseline; adding the ascent makes y the text's top edge, as the routines
  // expect.
  painter_.drawText(QPoint(x, y + metrics.ascent()), s);
}

void QPainterCanvas::SetPixel(int x, int y, Colour colour) { painter_.fillRect(x, y, 1, 1, ToQColor(colour)); }

int QPainterCanvas::TextWidth(const std::string& text) const {
  const Font& f = CurrentFont();
  // Rounded up so that text right-aligned by subtracting its width never overruns the edge.
  return static_cast<int>(std::ceil(QFontMetricsF(KetuFont(f.size, f.bold)).horizontalAdvance(QString::fromStdString(text))));
}

int QPainterCanvas::TextHeight() const {
  const Font& f = CurrentFont();
  return QFontMetrics(KetuFont(f.size, f.bold)).height();
}

// Within the clip the caller's painter came with, if any.
void QPainterCanvas::ClipTo(int x1, int y1, int x2, int y2) {
  NoClip();
  // A QRect built from two points includes both corners, so subtracting 1 keeps x2 and y2
  // exclusive.
  painter_.setClipRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)),
                       callerClip_ ? Qt::IntersectClip : Qt::ReplaceClip);
}

void QPainterCanvas::NoClip() {
  if (callerClip_)
    painter_.setClipRegion(*callerClip_);
  else
    painter_.setClipping(false);
}

QImage RenderGraphImage(App& app, GraphLabels& labels) {
  QImage image(GRAPH_IMAGE_WIDTH, GRAPH_IMAGE_HEIGHT, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The inner scope ends the canvas, and with it its painter, before the image is returned.
    QPainterCanvas canvas(image);
    DrawGraphWindow(app, canvas, labels);
  }
  return image;
}

namespace {

void PaintGraphWindowLabels(QPainter& painter, const GraphLabels& labels) {
  painter.save();
  painter.setPen(Qt::black);
  for (int i = 1; i <= 6; ++i) {
    const GraphLabel& label = labels.label[i];
    if (label.text.empty()) continue;
    // The title is larger and bold; the rest is in the window's font.
    painter.setFont(i == 6 ? KetuFont(16, true) : KetuFont(11));
    painter.drawText(QPoint(label.left, label.top + QFontMetrics(painter.font()).ascent()),
                     QString::fromStdString(label.text));
  }
  painter.restore();
}

}  // namespace

void PaintGraphWindowContent(QPainter& painter, const QImage& graphImage, const GraphLabels& labels) {
  painter.fillRect(QRect(0, 0, GRAPH_WINDOW_CLIENT_WIDTH, GRAPH_WINDOW_CLIENT_HEIGHT), kWindowBackground);
  painter.drawImage(QPoint(20, 36), graphImage);
  PaintGraphWindowLabels(painter, labels);
}

void PaintGraphWindowVectors(QPainter& painter, App& app) {
  painter.fillRect(QRect(0, 0, GRAPH_WINDOW_CLIENT_WIDTH, GRAPH_WINDOW_CLIENT_HEIGHT), kWindowBackground);
  GraphLabels labels;
  painter.save();
  // The same offset the image is drawn at, so vector output lines up with the labels' window
  // coordinates.
  painter.translate(20, 36);
  painter.fillRect(QRect(0, 0, GRAPH_IMAGE_WIDTH, GRAPH_IMAGE_HEIGHT), Qt::white);
  {
    QPainterCanvas canvas(painter, GRAPH_IMAGE_WIDTH, GRAPH_IMAGE_HEIGHT);
    DrawGraphWindow(app, canvas, labels);
  }
  painter.restore();
  // After restore, so the labels are placed in untranslated window coordinates.
  PaintGraphWindowLabels(painter, labels);
}

}  // namespace ketu
