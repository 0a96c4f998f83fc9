// What graph routines draw on: the graph window's image and its six labels.
// A QPainter canvas renders it; a recording canvas lets tests read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ketu {

// 24-bit colour with red in the low byte (0x00BBGGRR).
using Colour = std::uint32_t;
namespace colour {
inline constexpr Colour Black = 0x000000;
inline constexpr Colour White = 0xFFFFFF;
inline constexpr Colour Red = 0x0000FF;
inline constexpr Colour Green = 0x008000;
inline constexpr Colour Lime = 0x00FF00;
inline constexpr Colour Blue = 0xFF0000;
inline constexpr Colour Navy = 0x800000;
inline constexpr Colour Aqua = 0xFFFF00;
inline constexpr Colour Yellow = 0x00FFFF;
inline constexpr Colour Fuchsia = 0xFF00FF;
inline constexpr Colour Gray = 0x808080;
inline constexpr Colour Silver = 0xC0C0C0;
inline constexpr Colour Maroon = 0x000080;
inline constexpr Colour Olive = 0x008080;
inline constexpr Colour Purple = 0x800080;
inline constexpr Colour Teal = 0x808000;
// The colour the window writes its text in.
inline constexpr Colour WindowText = Black;
}  // namespace colour

enum class PenStyle { Solid, Dotted };
enum class BrushStyle { Solid, Clear };

struct Pen {
  Colour colour = colour::Black;
  PenStyle style = PenStyle::Solid;
  int width = 1;
  bool operator==(const Pen&) const = default;
};

struct Brush {
  Colour colour = colour::White;
  BrushStyle style = BrushStyle::Solid;
  bool operator==(const Brush&) const = default;
};

// Size (pixels) and weight of text. The graph routines write in the default,
// the window's font; a page sets others for its headings and tables.
struct Font {
  int size = 11;
  bool bold = false;
  bool operator==(const Font&) const = default;
};

// The plotting frame inside the image (pixels).
struct GraphFrame {
  int left = 1, right = 522, top = 1, bottom = 299;
};

// One of the graph window's labels (Label1..Label6): text and position in
// window coordinates (the image lies at left 20, top 36).
struct GraphLabel {
  std::string text;
  int left = 0, top = 0;
};

struct GraphLabels {
  std::array<GraphLabel, 7> label{};  // [1..6]
  GraphLabels() {
    // The title's place in the window's layout.
    label[6].left = 20;
    label[6].top = 8;
  }
};

// A drawing surface with the state a toolkit canvas keeps between calls:
// pen, brush, font colour and the pen position. Drawing operations use the
// state current at the call.
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  void SetPen(Colour colour, PenStyle style = PenStyle::Solid, int width = 1) { pen_ = {colour, style, width}; }
  void SetPenColour(Colour colour) { pen_.colour = colour; }
  void SetPenStyle(PenStyle style) { pen_.style = style; }
  void SetBrush(Colour colour, BrushStyle style = BrushStyle::Solid) { brush_ = {colour, style}; }
  void SetBrushColour(Colour colour) { brush_.colour = colour; }
  void SetBrushStyle(BrushStyle style) { brush_.style = style; }
  void SetFontColour(Colour colour) { fontColour_ = colour; }
  void SetFont(Font font) { font_ = font; }
  const Pen& CurrentPen() const { return pen_; }
  const Brush& CurrentBrush() const { return brush_; }
  Colour FontColour() const { return fontColour_; }
  const Font& CurrentFont() const { return font_; }

  // Width of `text` and height of a line in the current font, for laying
  // texts out. A canvas that cannot measure estimates on the wide side:
  // 0.6 of the size per character (0.65 bold; the program's sans serif
  // averages about 0.55) and 1.25 of the size per line.
  virtual int TextWidth(const std::string& text) const;
  virtual int TextHeight() const { return (font_.size * 5 + 3) / 4; }

  // Drawing outside the rectangle (x2, y2 exclusive) is cut off until
  // NoClip(): a graph drawn on a page stays inside its place. A canvas
  // that is all one graph may ignore it.
  virtual void ClipTo(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {}
  virtual void NoClip() {}

  void MoveTo(int x, int y) {
    x_ = x;
    y_ = y;
  }
  // A line from the pen position to (x, y) with the current pen, the end
  // pixel excluded; the pen position moves to (x, y).
  void LineTo(int x, int y) {
    DrawLine(x_, y_, x, y);
    MoveTo(x, y);
  }
  // Outline with the pen, filled with the brush (unless clear); the right
  // and bottom coordinates are exclusive, as in a GDI rectangle.
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  // The ellipse inscribed in the rectangle given the same way.
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
  // Text in the font colour with its top-left corner at (x, y), on the
  // brush colour when the brush is solid.
  virtual void TextOut(int x, int y, const std::string& text) = 0;
  virtual void SetPixel(int x, int y, Colour colour) = 0;

  // Set at every activation of the graph window; read by the primitives and
  // the graph routines.
  GraphFrame frame;

 protected:
  virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;

 private:
  Pen pen_;
  Brush brush_;
  Colour fontColour_ = colour::WindowText;
  Font font_;
  int x_ = 0, y_ = 0;
};

inline int Canvas::TextWidth(const std::string& text) const {
  int characters = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++characters;  // UTF-8: count the first byte of each character
  const int perHundred = font_.bold ? 65 : 60;
  return (characters * font_.size * perHundred + 99) / 100;
}

}  // namespace ketu
