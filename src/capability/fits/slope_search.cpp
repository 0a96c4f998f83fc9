#include "capability/fits/slope_search.h"

#include <algorithm>
#include <cmath>


namespace ketu::fits {

namespace {

struct Bracket {
  SlopePoint rise, fall;  // slope > 0 at rise, <= 0 at fall
};

// The slope of the Hermite cubic through a and b with their values and
// slopes, p'(t) = A t^2 + B t + C with t = 0 at a and 1 at b.
struct QuadraticCoefficients {
  double A, B, C;
};

QuadraticCoefficients HermiteSlope(const SlopePoint& a, const SlopePoint& b) {
  const double h = b.x - a.x;
  const double m0 = a.slope * h, m1 = b.slope * h;
  const double rise = b.value - a.value;
  return {3 * (m0 + m1) - 6 * rise, 6 * rise - 4 * m0 - 2 * m1, m0};
}

// Whether the cubic through both ends with both end slopes turns inside the
// cell although both slopes have the same sign: then a maximum and a
// minimum may hide in it.
bool MayTurnInside(const SlopePoint& a, const SlopePoint& b) {
  const auto [A, B, C] = HermiteSlope(a, b);
  if (A == 0) return false;
  const double vertex = -B / (2 * A);
  if (!(vertex > 0 && vertex < 1)) return false;
  const double extreme = C - B * B / (4 * A);
  return (extreme > 0) != (C > 0);
}

constexpr int kSubdivisionDepth = 3;

void CollectBrackets(SlopedCurve& curve, const SlopePoint& a, const SlopePoint& b, int depth,
                     std::vector<Bracket>& brackets) {
  if (a.slope > 0 && !(b.slope > 0)) {
    brackets.push_back({a, b});
    return;
  }
  if (depth == 0 || (a.slope > 0) != (b.slope > 0) || !MayTurnInside(a, b)) return;
  const auto middle = curve.At((a.x + b.x) / 2);
  if (!middle) return;
  CollectBrackets(curve, a, *middle, depth - 1, brackets);
  CollectBrackets(curve, *middle, b, depth - 1, brackets);
}

// Where the cubic through a and b with their values and slopes peaks: the
// root of p'(t) = A t^2 + B t + C (t = 0 at a, 1 at b) at which p'' < 0,
// inside [a, b] or beyond it; NaN where it has none. The quadratic formula
// in the form that does not cancel.
double CubicPeak(const SlopePoint& a, const SlopePoint& b) {
  const auto [A, B, C] = HermiteSlope(a, b);
  double t = NAN;
  if (A == 0) {
    if (B < 0) t = -C / B;
  } else {
    const double discriminant = B * B - 4 * A * C;
    if (discriminant >= 0) {
      const double q = -(B + std::copysign(std::sqrt(discriminant), B)) / 2;
      const double t1 = q / A, t2 = C / q;
      t = 2 * A * t1 + B < 0 ? t1 : t2;
    }
  }
  return a.x + t * (b.x - a.x);
}

// The root of the slope in the bracket, by the peaks of cubics through the
// two latest points with their values and slopes: they close in on a smooth
// maximum in three or four evaluations where a method on the slope alone
// needs six to eight (each one a full inner fit). An estimate outside the
// bracket falls back to the cubic through its ends, a bracket that has not
// halved in four steps to bisection. Done when two estimates agree to the
// tolerance or the slope is lost in rounding (below 1e-13 of the value).
// Returns the evaluated point nearest the root (an end when the slope is 0
// there).
std::optional<SlopePoint> Refine(SlopedCurve& curve, const Bracket& bracket, double xTolerance) {
  SlopePoint rise = bracket.rise, fall = bracket.fall;
  SlopePoint best = std::fabs(rise.slope) < std::fabs(fall.slope) ? rise : fall;
  if (best.slope == 0) return best;
  SlopePoint last = best, beforeLast = best.x == rise.x ? fall : rise;
  double widths[5] = {fall.x - rise.x, INFINITY, INFINITY, INFINITY, INFINITY};  // now and steps ago
  for (int step = 0; step < 100 && widths[0] > xTolerance; ++step) {
    const auto inside = [&](double x) { return x > rise.x && x < fall.x; };
    double x = CubicPeak(beforeLast, last);
    if (!inside(x)) x = CubicPeak(rise, fall);
    if (!inside(x) || widths[0] > widths[4] / 2) x = (rise.x + fall.x) / 2;
    if (std::fabs(x - last.x) <= xTolerance) break;
    const auto point = curve.At(x);
    // A point that cannot be evaluated ends the search there.
    if (!point) break;
    if (std::fabs(point->slope) < std::fabs(best.slope)) best = *point;
    if (std::fabs(point->slope) <= 1e-13 * (1 + std::fabs(point->value))) break;
    (point->slope > 0 ? rise : fall) = *point;
    beforeLast = last;
    last = *point;
    for (int k = 4; k > 0; --k) widths[k] = widths[k - 1];
    widths[0] = fall.x - rise.x;
  }
  return best;
}

}  // namespace

std::optional<SlopePoint> HighestInteriorMaximum(SlopedCurve& curve, std::span<const SlopePoint> points,
                                                 double xTolerance) {
  std::vector<Bracket> brackets;
  for (std::size_t j = 1; j < points.size(); ++j)
    CollectBrackets(curve, points[j - 1], points[j], kSubdivisionDepth, brackets);
  std::optional<SlopePoint> best;
  for (const Bracket& bracket : brackets) {
    const auto maximum = Refine(curve, bracket, xTolerance);
    if (maximum && (!best || maximum->value > best->value)) best = maximum;
  }
  return best;
}

}  // namespace ketu::fits
