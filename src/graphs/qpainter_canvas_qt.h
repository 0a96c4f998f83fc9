// The canvas on a QPainter: the graph window's image, the PNG export and the
// printer draw the graphs through it.
#pragma once

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRegion>
#include <optional>

#include "graphs/canvas.h"

namespace ketu {

class App;

class QPainterCanvas : public Canvas {
 public:
  // Paints on `device` (a QImage, a widget's pixmap, a printer) with a
  // painter of its own, the whole device being the image.
  explicit QPainterCanvas(QPaintDevice& device);
  // Paints through a painter that the caller holds (and may have moved or
  // scaled); the image is `width` x `height` pixels at its origin.
  QPainterCanvas(QPainter& painter, int width, int height);
  ~QPainterCanvas() override;
  QPainterCanvas(const QPainterCanvas&) = delete;
  QPainterCanvas& operator=(const QPainterCanvas&) = delete;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void TextOut(int x, int y, const std::string& text) override;
  void SetPixel(int x, int y, Colour colour) override;
  int TextWidth(const std::string& text) const override;
  int TextHeight() const override;
  void ClipTo(int x1, int y1, int x2, int y2) override;
  void NoClip() override;

 protected:
  void DrawLine(int x1, int y1, int x2, int y2) override;

 private:
  void Init();
  void ApplyPen();
  void ApplyBrush();
  void ApplyFont();

  std::optional<QPainter> own_;
  std::optional<QRegion> callerClip_;
  QPainter& painter_;
  int width_, height_;
};

// The graph image of the current computation (524 x 300), as the graph
// window's activation draws it; `labels` receives the window's labels.
QImage RenderGraphImage(App& app, GraphLabels& labels);

// The graph window's client area as the window shows it: its background,
// the graph image at (20, 36) and the six labels at their places.
void PaintGraphWindowContent(QPainter& painter, const QImage& graphImage, const GraphLabels& labels);
// The same with the graph drawn straight through the painter, as lines and
// text rather than pixels (for SVG).
void PaintGraphWindowVectors(QPainter& painter, App& app);

inline constexpr int GRAPH_WINDOW_CLIENT_WIDTH = 592;
inline constexpr int GRAPH_WINDOW_CLIENT_HEIGHT = 360;

}  // namespace ketu
