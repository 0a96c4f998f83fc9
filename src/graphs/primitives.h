// The drawing primitives every graph routine is written in: value-to-pixel
// mapping, axis texts and labels, labelled rectangles and function curves.
#pragma once

#include <functional>
#include <string>

#include "graphs/canvas.h"

namespace ketu {

// Pixels are unsigned 16-bit in the window's image; a mapped value beyond
// that range is clamped to its edge.
inline constexpr int PIXEL_MIN = 0;
inline constexpr int PIXEL_MAX = 65535;

// The value at pixel column px on the axis from a (left edge) to b (right
// edge), clamped to [a, b].
double PixelToValueX(const GraphFrame& frame, int px, double a, double b);
// The same for pixel row py, a being the value at the top edge.
double PixelToValueY(const GraphFrame& frame, int py, double a, double b);
// Not clamped to the frame: values outside [min, max] land outside it.
int ValueToPixelX(const GraphFrame& frame, double v, double min, double max);
// Values below min lie on the bottom edge, above max on the top edge; values
// inside the range land strictly inside the frame.
int ValueToPixelY(const GraphFrame& frame, double v, double min, double max);

void DrawSegment(Canvas& canvas, int x1, int y1, int x2, int y2);

// At most 8 characters (9 for a three-digit exponent); `units` estimates its
// width (3 pixels per unit). Infinities read "INF", a NaN gives no text.
struct AxisText {
  std::string text;
  int units = 0;
};
AxisText FormatAxisValue(double v);
// Width estimate of any text written by FormatAxisValue.
int TextUnits(const std::string& text);

// Dotted zero lines, title, the four axis-end values and the axis caption.
void LabelGraphAxes(Canvas& canvas, GraphLabels& labels, bool showY, const std::string& title,
                    const std::string& xCaption, double xmin, double xmax, double ymin, double ymax);

// A rectangle from (x1, y1) to (x2, y2) in values (x1 <= x2, y1 <= y2) with
// captions of its corners: mode 1 upper-left and lower-right; mode 2 the
// left ones, and the right ones on wide rectangles; mode 3 lower-left, and
// upper-right when there is room; other modes none.
void DrawLabelledRectangle(Canvas& canvas, int mode, double x1, double x2, double y1, double y2, double xmin,
                           double xmax, double ymin, double ymax);

// The curve y = f(x) across the frame, one point per pixel column, joined
// vertically; points outside [ymin, ymax] are red on the frame edge. A fill
// colour other than white shades the area below the curve with dots.
void PlotFunction(Canvas& canvas, const std::function<double(double)>& f, Colour colour, Colour fillColour,
                  double xmin, double xmax, double ymin, double ymax);

// What a routine that cannot draw shows: the axis labels emptied and the
// text "Graph undefined" in the image's corner.
void ShowGraphUndefined(Canvas& canvas, GraphLabels& labels);

// A range with no width ([v, v]) becomes [v - 1, v + 1], so that its
// values can still be placed.
void WidenEmptyRange(double& lo, double& hi);
// The plotting margins: an empty range widened as above, then `tenths`
// tenths of the length added on each side (lo - tenths * d / 10). Ends that
// would overflow stop at the largest double.
void WidenRange(double& lo, double& hi, double tenths = 1);

// Limits beyond +-1e36 stand for a missing limit.
inline bool FiniteLimit(double limit) { return limit > -1e36 && limit < 1e36; }

}  // namespace ketu
