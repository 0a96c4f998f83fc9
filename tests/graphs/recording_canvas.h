// A canvas that remembers what was drawn, where and how, so that tests can
// ask for the elements of a graph instead of comparing pixels.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "graphs/canvas.h"

namespace ketu::testing {

enum class OpKind { Line, Rectangle, Ellipse, Text, Pixel };

// A clipping rectangle, x2 and y2 exclusive.
struct ClipRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct DrawOp {
  OpKind kind = OpKind::Pixel;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a Text or Pixel at (x1, y1)
  std::string text;
  Font font;                    // of a Text
  int width = 0, height = 0;    // of a Text, as the canvas measures it
  std::optional<ClipRect> clip;  // in force when the op was drawn
  Pen pen;
  Brush brush;
  Colour colour = 0;  // font colour of a Text, colour of a Pixel
};

class RecordingCanvas : public Canvas {
 public:
  explicit RecordingCanvas(int width = 524, int height = 300) : width_(width), height_(height) {
    frame = {1, width - 2, 1, height - 1};
  }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Rectangle(int x1, int y1, int x2, int y2) override { Add(Op(OpKind::Rectangle, x1, y1, x2, y2)); }
  void Ellipse(int x1, int y1, int x2, int y2) override { Add(Op(OpKind::Ellipse, x1, y1, x2, y2)); }
  void TextOut(int x, int y, const std::string& text) override {
    DrawOp op = Op(OpKind::Text, x, y, x, y);
    op.text = text;
    op.colour = FontColour();
    op.font = CurrentFont();
    op.width = TextWidth(text);
    op.height = TextHeight();
    Add(op);
  }
  void SetPixel(int x, int y, Colour colour) override {
    DrawOp op = Op(OpKind::Pixel, x, y, x, y);
    op.colour = colour;
    Add(op);
    pixels[{x, y}] = colour;
  }
  void ClipTo(int x1, int y1, int x2, int y2) override { clip_ = ClipRect{x1, y1, x2, y2}; }
  void NoClip() override { clip_.reset(); }

  std::vector<DrawOp> ops;
  std::map<std::pair<int, int>, Colour> pixels;  // the last colour set at each pixel

  std::vector<DrawOp> Of(OpKind kind) const {
    std::vector<DrawOp> out;
    for (const DrawOp& op : ops)
      if (op.kind == kind) out.push_back(op);
    return out;
  }
  std::vector<DrawOp> Lines() const { return Of(OpKind::Line); }
  std::vector<DrawOp> Texts() const { return Of(OpKind::Text); }
  // The first text op with exactly this text; kind Pixel (never a text) when absent.
  DrawOp Text(const std::string& text) const {
    for (const DrawOp& op : ops)
      if (op.kind == OpKind::Text && op.text == text) return op;
    return Op(OpKind::Pixel, 0, 0, 0, 0);
  }
  bool HasText(const std::string& text) const { return Text(text).kind == OpKind::Text; }
  // Vertical lines across the whole frame, as reference lines are drawn.
  std::vector<DrawOp> FullHeightLines() const {
    std::vector<DrawOp> out;
    for (const DrawOp& op : Lines())
      if (op.x1 == op.x2 && op.y1 == frame.top && op.y2 == frame.bottom) out.push_back(op);
    return out;
  }
  std::vector<DrawOp> FullWidthLines() const {
    std::vector<DrawOp> out;
    for (const DrawOp& op : Lines())
      if (op.y1 == op.y2 && op.x1 == frame.left && op.x2 == frame.right) out.push_back(op);
    return out;
  }
  // Pixels ever set in `colour`, including those painted over later.
  int CountPixelOps(Colour colour) const {
    int count = 0;
    for (const DrawOp& op : ops)
      if (op.kind == OpKind::Pixel && op.colour == colour) ++count;
    return count;
  }
  // Pixels showing `colour` at the end.
  int CountPixels(Colour colour) const {
    int count = 0;
    for (const auto& [where, c] : pixels)
      if (c == colour) ++count;
    return count;
  }

 protected:
  void DrawLine(int x1, int y1, int x2, int y2) override { Add(Op(OpKind::Line, x1, y1, x2, y2)); }

 private:
  static DrawOp Op(OpKind kind, int x1, int y1, int x2, int y2) {
    DrawOp op;
    op.kind = kind;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    return op;
  }
  void Add(DrawOp op) {
    op.pen = CurrentPen();
    op.brush = CurrentBrush();
    op.clip = clip_;
    if (op.kind != OpKind::Text && op.kind != OpKind::Pixel) op.colour = CurrentPen().colour;
    ops.push_back(std::move(op));
  }
  int width_, height_;
  std::optional<ClipRect> clip_;
};

}  // namespace ketu::testing
