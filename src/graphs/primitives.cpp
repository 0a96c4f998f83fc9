#include "graphs/primitives.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace ketu {

namespace {

// Rounds a pixel offset halves to even. Offsets that no pixel could hold
// (huge, infinite) are cut to just beyond the pixel range, so that the
// caller's clamp takes them to its edge; a NaN offset (a range of no width,
// or a NaN value) counts as 0, placing the value at the range's start. No
// value outside the int range ever reaches the conversion.
int RoundOffset(double offset) {
  constexpr double limit = 2.0 * (PIXEL_MAX + 1);
  if (std::isnan(offset)) return 0;
  if (offset < -limit) offset = -limit;
  if (offset > limit) offset = limit;
  return static_cast<int>(std::nearbyint(offset));
}

int ClampPixel(int p) {
  if (p < PIXEL_MIN) return PIXEL_MIN;
  if (p > PIXEL_MAX) return PIXEL_MAX;
  return p;
}

double PixelToValue(int p, int low, int high, double a, double b) {
  double v = a + (b - a) * (p - low) / (high - low);
  if (v < a) v = a;
  if (v > b) v = b;
  return v;
}

bool IsUnitTwo(char c) { return (c >= '0' && c <= '9') || c == 'E' || c == '+'; }

// "d.dE+xxxx" with the mantissa rounded to one decimal, in a field of 10:
// a blank stands for the plus sign.
std::string ExponentField(double v) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 1);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  const auto e = text.find('e');
  if (e == std::string::npos) return text;  // inf or nan: not reachable from the graphs
  std::string mantissa = text.substr(0, e);
  const char expSign = text[e + 1];
  std::string digits = text.substr(e + 2);
  while (digits.size() < 4) digits.insert(digits.begin(), '0');
  if (mantissa[0] != '-') mantissa.insert(mantissa.begin(), ' ');
  return mantissa + "E" + expSign + digits;
}

std::string ExponentForm(double v) {
  std::string text = ExponentField(v);
  // Of the four exponent digits the two leading zeros go. A three-digit
  // exponent (beyond 1e+-99) keeps its digits: dropping them would show
  // 1e100 as 1.0E+00.
  for (int removed = 0; removed < 2 && text.size() > 8 && text[6] == '0'; ++removed) text.erase(6, 1);
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}

std::string FixedForm(double v) {
  const double magnitude = std::fabs(v);
  // |v| < 100000 here, so c lies in 0..5 and the decimals in 0..5.
  const int c = magnitude < 1 ? 0 : static_cast<int>(std::nearbyint(std::log10(magnitude)));
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 5 - c);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  if (text.size() > 6) text.resize(6);  // cut, not rounded
  return text;
}

}  // namespace

double PixelToValueX(const GraphFrame& frame, int px, double a, double b) {
  return PixelToValue(px, frame.left, frame.right, a, b);
}

double PixelToValueY(const GraphFrame& frame, int py, double a, double b) {
  return PixelToValue(py, frame.top, frame.bottom, a, b);
}

int ValueToPixelX(const GraphFrame& frame, double v, double min, double max) {
  const double offset = static_cast<double>(frame.right - frame.left) / (max - min) * (v - min);
  return ClampPixel(frame.left + RoundOffset(offset));
}

int ValueToPixelY(const GraphFrame& frame, double v, double min, double max) {
  if (v < min) return frame.bottom;
  if (v > max) return frame.top;
  const double offset = static_cast<double>(frame.bottom - frame.top) / (max - min) * (v - min);
  int py = ClampPixel(frame.bottom - RoundOffset(offset));
  if (py >= frame.bottom) py = frame.bottom - 1;
  if (py <= frame.top) py = frame.top + 1;
  return py;
}

void DrawSegment(Canvas& canvas, int x1, int y1, int x2, int y2) {
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

int TextUnits(const std::string& text) {
  int units = 0;
  for (char c : text) units += IsUnitTwo(c) ? 2 : 1;
  return units;
}

AxisText FormatAxisValue(double v) {
  std::string text;
  const double magnitude = std::fabs(v);
  if (std::isnan(v)) {
    text = "";  // no value to show
  } else if (std::isinf(v)) {
    text = v > 0 ? "INF" : "-INF";  // as the grid shows a missing limit
  } else if (v == 0) {
    text = "0";
  } else if (magnitude <= 1.0001e-5 || magnitude + 1 >= 100000) {
    text = ExponentForm(v);
  } else {
    text = FixedForm(v);
  }
  return {text, TextUnits(text)};
}

void LabelGraphAxes(Canvas& canvas, GraphLabels& labels, bool showY, const std::string& title,
                    const std::string& xCaption, double xmin, double xmax, double ymin, double ymax) {
  const GraphFrame& f = canvas.frame;
  canvas.SetPenStyle(PenStyle::Dotted);
  if (xmin < 0 && 0 < xmax) {
    const int x0 = ValueToPixelX(f, 0, xmin, xmax);
    DrawSegment(canvas, x0, f.top, x0, f.bottom);
  }
  if (ymin < 0 && 0 < ymax) {
    const int y0 = ValueToPixelY(f, 0, ymin, ymax);
    DrawSegment(canvas, f.left, y0, f.right, y0);
  }
  auto& l = labels.label;
  l[6].text = title;
  l[1].text = FormatAxisValue(xmin).text;
  const AxisText right = FormatAxisValue(xmax);
  l[2].text = right.text;
  l[3].text = showY ? FormatAxisValue(ymin).text : "";
  l[4].text = showY ? FormatAxisValue(ymax).text : "";
  l[5].text = xCaption + "    --->";

  // Window coordinates: the image lies 20 pixels right and 36 down.
  l[1].top = l[2].top = l[5].top = f.bottom + 38;
  l[1].left = f.left + 20;
  l[2].left = f.right + 20 - 3 * right.units;  // ends near the axis's right end
  l[3].left = l[4].left = f.right + 24;
  l[3].top = f.bottom + 22;
  l[4].top = f.top + 36;
  l[5].left = f.right / 2 - 16;
}

void DrawLabelledRectangle(Canvas& canvas, int mode, double x1, double x2, double y1, double y2, double xmin,
                           double xmax, double ymin, double ymax) {
  const GraphFrame& f = canvas.frame;
  const int xa = ValueToPixelX(f, x1, xmin, xmax);
  const int xb = ValueToPixelX(f, x2, xmin, xmax);
  const int ya = ValueToPixelY(f, y1, ymin, ymax);
  const int yb = ValueToPixelY(f, y2, ymin, ymax);
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.Rectangle(xa, yb, xb, ya);

  const AxisText tx1 = FormatAxisValue(x1), tx2 = FormatAxisValue(x2);
  const AxisText ty1 = FormatAxisValue(y1), ty2 = FormatAxisValue(y2);
  canvas.SetBrushStyle(BrushStyle::Solid);
  const int above = yb - 16;
  const int below = ya + 2;
  auto caption = [](const AxisText& x, const AxisText& y) { return "(" + x.text + ", " + y.text + ")"; };
  // A right-hand caption ends near the rectangle's right edge.
  auto rightHand = [xb](const AxisText& x, const AxisText& y) { return xb - 3 * (x.units + y.units + 4); };

  switch (mode) {
    case 1:
      canvas.TextOut(xa, above, caption(tx1, ty2));
      canvas.TextOut(rightHand(tx2, ty1), below, caption(tx2, ty1));
      break;
    case 2:
      canvas.TextOut(xa, below, caption(tx1, ty1));
      canvas.TextOut(xa, above, caption(tx1, ty2));
      if (xb - xa > 370) {
        canvas.TextOut(rightHand(tx2, ty1), below, caption(tx2, ty1));
        canvas.TextOut(rightHand(tx2, ty2), above, caption(tx2, ty2));
      }
      break;
    case 3:
      canvas.TextOut(xa, below, caption(tx1, ty1));
      if (xb >= 184 && yb >= 18) canvas.TextOut(rightHand(tx2, ty2), above, caption(tx2, ty2));
      break;
    default:
      break;
  }
}

void PlotFunction(Canvas& canvas, const std::function<double(double)>& f, Colour colour, Colour fillColour,
                  double xmin, double xmax, double ymin, double ymax) {
  const GraphFrame& fr = canvas.frame;
  int prev = fr.bottom;
  int cur = fr.bottom;
  for (int px = fr.left; px <= fr.right; ++px) {
    const double x = PixelToValueX(fr, px, xmin, xmax);
    const double y = f(x);
    const bool first = px == fr.left;
    if (!first) prev = cur;
    cur = ValueToPixelY(fr, y, ymin, ymax);
    if (fillColour != colour::White && !first && px % 2 == 0) {
      for (int py = cur + 1; py <= fr.bottom; ++py)
        if (py % 2 == 0) canvas.SetPixel(px, py, fillColour);
    }
    if (!first) {
      if (prev < cur) {
        for (int py = prev; py <= cur - 1; ++py) canvas.SetPixel(px, py, colour);
      } else if (prev > cur) {
        for (int py = prev; py >= cur + 1; --py) canvas.SetPixel(px, py, colour);
      }
    }
    canvas.SetPixel(px, cur, (y < ymin || y > ymax) ? colour::Red : colour);
  }
}

void ShowGraphUndefined(Canvas& canvas, GraphLabels& labels) {
  for (int i = 1; i <= 5; ++i) labels.label[i].text.clear();
  canvas.TextOut(10, 10, "Graph undefined");
}

void WidenEmptyRange(double& lo, double& hi) {
  if (lo == hi) {
    lo -= 1;
    hi += 1;
  }
}

namespace {

double ClampToDoubles(double v) {
  constexpr double largest = std::numeric_limits<double>::max();
  return std::clamp(v, -largest, largest);  // NaN stays NaN
}

}  // namespace

void WidenRange(double& lo, double& hi, double tenths) {
  WidenEmptyRange(lo, hi);
  const double d = hi - lo;
  const double newLo = lo - tenths * d / 10, newHi = hi + tenths * d / 10;
  if (std::isfinite(newLo) && std::isfinite(newHi)) {
    lo = newLo;
    hi = newHi;
    return;
  }
  // Ends or a length beyond the doubles' range: the length is taken in
  // tenths and the ends stop at the largest double, so the axis stays finite.
  lo = ClampToDoubles(lo);
  hi = ClampToDoubles(hi);
  const double margin = tenths * (hi / 10 - lo / 10);
  lo = ClampToDoubles(lo - margin);
  hi = ClampToDoubles(hi + margin);
}

}  // namespace ketu
