// The plane of two variables: tolerance rectangle, process rectangle, target
// and mean lines, the section of the process ellipsoid through the mean, and
// every observation, so that the ones outside the ellipse stand out.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>
#include <string>

#include "graphs/graph_routines.h"
#include "graphs/primitives.h"
#include "multivariate/multivariate_estimators.h"
#include "stats/matrix.h"

namespace ketu {

namespace {

struct PlaneRanges {
  double xlo, xhi, ylo, yhi;
};

// One axis: the tolerance limits, widened to the process rectangle when
// there is one. A missing limit (beyond +-1e36) takes no place on the axis;
// when neither it nor the rectangle gives that end, the observations do.
void AxisRange(double LSL, double USL, bool region, double LPR, double UPR, std::span<const double> values,
               double& lo, double& hi) {
  const double none = std::numeric_limits<double>::quiet_NaN();
  lo = FiniteLimit(LSL) ? LSL : none;
  hi = FiniteLimit(USL) ? USL : none;
  if (region) {
    lo = std::isnan(lo) ? LPR : std::min(lo, LPR);
    hi = std::isnan(hi) ? UPR : std::max(hi, UPR);
  }
  if (!values.empty()) {
    const auto [min, max] = std::minmax_element(values.begin(), values.end());
    // Never past the other end: data all beyond the one limit there is.
    if (std::isnan(lo)) lo = std::isnan(hi) ? *min : std::min(*min, hi);
    if (std::isnan(hi)) hi = std::max(*max, lo);
  }
  if (std::isnan(lo)) lo = std::isnan(hi) ? 0 : hi;
  if (std::isnan(hi)) hi = lo;
  WidenRange(lo, hi);
}

PlaneRanges RangesOf(const MultiOutlierGraphInput& in) {
  PlaneRanges r{};
  AxisRange(in.LSLa, in.USLa, in.regionAvailable, in.LPRa, in.UPRa, in.xa, r.xlo, r.xhi);
  AxisRange(in.LSLb, in.USLb, in.regionAvailable, in.LPRb, in.UPRb, in.xb, r.ylo, r.yhi);
  return r;
}

std::string VariableCaption(int variable) { return std::string("x[") + static_cast<char>('0' + variable) + "]"; }

void SetAxisLabels(const GraphFrame& f, GraphLabels& labels, const MultiOutlierGraphInput& in) {
  auto& l = labels.label;
  l[6].text = in.english ? "Multivariate PCI:  Outliers" : "Multivariate PCI:  Odlehlé hodnoty";
  l[1].text.clear();
  l[2].text.clear();
  l[3].text.clear();
  // Window coordinates: the image lies 20 pixels right and 36 down.
  l[4].text = VariableCaption(in.b);
  l[4].top = f.bottom / 2 + 30;
  l[4].left = f.right + 28;
  l[5].text = VariableCaption(in.a) + "    --->";
  l[5].top = f.bottom + 38;
  l[5].left = f.right / 2 - 16;
}

// The largest radius up to 100 whose circle around the mean's pixel stays
// inside the frame; the ellipse's directions are taken on it.
int DirectionRadius(const GraphFrame& f, int xm, int ym) {
  int r = 100;
  while (!(r <= xm && xm + r <= f.right && r <= ym && ym + r <= f.bottom) && r != 1) --r;
  return r;
}

// For each whole degree a direction from the mean, read off the circle in
// values, is scaled onto the ellipsoid (x - m)' S^-1 (x - m) = K; for k = 2
// this is the whole ellipse, for more variables its section through the mean.
void DrawEllipse(Canvas& canvas, const MultiOutlierGraphInput& in, const PlaneRanges& r, int xm, int ym) {
  const GraphFrame& f = canvas.frame;
  const double K = RegionQuantile(in.k);
  const int radius = DirectionRadius(f, xm, ym);
  for (int i = 0; i <= 360; ++i) {
    const double angle = i * std::numbers::pi / 180;
    const int px = xm + static_cast<int>(std::nearbyint(radius * std::cos(angle)));
    const int py = ym + static_cast<int>(std::nearbyint(radius * std::sin(angle)));
    Vector10 d{};
    d[in.a] = PixelToValueX(f, px, r.xlo, r.xhi) - PixelToValueX(f, xm, r.xlo, r.xhi);
    // The lower end is passed as the top edge's value; that only mirrors the
    // directions, and all of them are taken.
    d[in.b] = PixelToValueY(f, py, r.ylo, r.yhi) - PixelToValueY(f, ym, r.ylo, r.yhi);
    const double q = QuadraticForm(in.inverseCov, d, in.k);
    const double s = RegionScale(q, K);
    const double X = in.mean[in.a] + s * d[in.a];
    const double Y = in.mean[in.b] + s * d[in.b];
    const int x = ValueToPixelX(f, X, r.xlo, r.xhi);
    const int y = ValueToPixelY(f, Y, r.ylo, r.yhi);
    if (i == 0)
      canvas.MoveTo(x, y);
    else
      canvas.LineTo(x, y);
  }
}

}  // namespace

void MultiOutlierGraph(Canvas& canvas, GraphLabels& labels, const MultiOutlierGraphInput& in) {
  const GraphFrame& f = canvas.frame;
  SetAxisLabels(f, labels, in);
  // Variables outside 1..10 cannot index the estimators' vectors.
  const bool indexable = in.k <= 10 && in.a >= 1 && in.a <= 10 && in.b >= 1 && in.b <= 10;
  if (in.k < 2 || in.n <= 1 || in.nMin != in.nMax || !indexable) {
    ShowGraphUndefined(canvas, labels);
    return;
  }
  const PlaneRanges r = RangesOf(in);

  canvas.SetPenColour(colour::Green);
  canvas.SetBrush(colour::White, BrushStyle::Solid);
  DrawLabelledRectangle(canvas, 1, in.LSLa, in.USLa, in.LSLb, in.USLb, r.xlo, r.xhi, r.ylo, r.yhi);
  if (in.regionAvailable) {
    canvas.SetBrushStyle(BrushStyle::Clear);
    canvas.SetPenColour(colour::Red);
    DrawLabelledRectangle(canvas, 3, in.LPRa, in.UPRa, in.LPRb, in.UPRb, r.xlo, r.xhi, r.ylo, r.yhi);
  }

  canvas.SetPen(colour::Green, PenStyle::Dotted);
  const int xT = ValueToPixelX(f, in.Ta, r.xlo, r.xhi);
  const int yT = ValueToPixelY(f, in.Tb, r.ylo, r.yhi);
  DrawSegment(canvas, xT, f.top, xT, f.bottom);
  DrawSegment(canvas, f.left, yT, f.right, yT);

  const int xm = ValueToPixelX(f, in.mean[in.a], r.xlo, r.xhi);
  const int ym = ValueToPixelY(f, in.mean[in.b], r.ylo, r.yhi);
  if (in.regionAvailable) {
    canvas.SetPen(colour::Red, PenStyle::Dotted);
    DrawSegment(canvas, xm, f.top, xm, f.bottom);
    DrawSegment(canvas, f.left, ym, f.right, ym);
  }

  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetPen(colour::Red, PenStyle::Solid);
  if (in.regionAvailable) DrawEllipse(canvas, in, r, xm, ym);

  canvas.SetPenColour(colour::Black);
  canvas.SetBrushColour(colour::Red);
  const std::size_t n = std::min(in.xa.size(), in.xb.size());
  for (std::size_t t = 0; t < n; ++t) {
    const int px = ValueToPixelX(f, in.xa[t], r.xlo, r.xhi);
    const int py = ValueToPixelY(f, in.xb[t], r.ylo, r.yhi);
    canvas.Ellipse(px - 2, py - 2, px + 2, py + 2);
  }
}

}  // namespace ketu
