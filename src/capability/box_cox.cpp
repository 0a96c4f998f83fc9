// The log-likelihood is computed in z = ((x/c)^lambda - 1) / lambda with c
// the values' mean: y = c^lambda z + (c^lambda - 1) / lambda is z moved and
// stretched, so z gives the same maximiser and the same indices, without
// overflowing for large values or losing the digits of values close
// together. Up to terms free of lambda,
//   l(lambda) = -(n/2) ln var_n(z) + lambda sum ln(x_i / c),
//   l'(lambda) = -sum (z_i - mean z) z_i' / var_n(z) + sum ln(x_i / c),
// and the maximum is found as a root of l', which stays steep where l is
// flat.
#include "capability/box_cox.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "capability/distribution_fits.h"
#include "capability/fits/slope_search.h"

namespace ketu {

namespace {

constexpr double kLowestLambda = -5, kHighestLambda = 5;
// The grid the search starts from; its cells are halved where they may hide
// a turn. 1e-10 in lambda is well inside the 1e-6 the method asks.
constexpr std::array<double, 5> kLambdaGrid = {-5, -2.5, 0, 2.5, 5};
constexpr double kLambdaTolerance = 1e-10;

// z = (e^t - 1) / lambda and dz/dlambda = (t e^t - (e^t - 1)) / lambda^2 at
// t = lambda ln(x/c); for small t the latter is ln(x/c)^2 times
// 1/2 + t/3 + t^2/8 + t^3/30 + t^4/144 + t^5/840 (whose next term is below
// 2e-22 there), the direct form losing digits.
struct Transformed {
  double z, derivative;
};

Transformed Transform(double logRatio, double lambda) {
  if (lambda == 0) return {logRatio, logRatio * logRatio / 2};
  const double t = lambda * logRatio;
  const double e = std::expm1(t);
  if (std::fabs(t) < 1e-3) {
    const double series = 0.5 + t * (1.0 / 3 + t * (1.0 / 8 + t * (1.0 / 30 + t * (1.0 / 144 + t / 840))));
    return {e / lambda, logRatio * logRatio * series};
  }
  return {e / lambda, (t * (1 + e) - e) / (lambda * lambda)};
}

class BoxCoxCurve : public fits::SlopedCurve {
 public:
  explicit BoxCoxCurve(std::span<const double> logRatios) : logRatios_(logRatios) {
    for (double l : logRatios) logSum_ += l;
  }

  std::optional<fits::SlopePoint> At(double lambda) override {
    // One pass: the z are centred near 0 by the choice of c, so the
    // variance as mean of squares less squared mean keeps its digits.
    double sum = 0, squares = 0, derivativeSum = 0, crossSum = 0;
    for (double l : logRatios_) {
      const Transformed t = Transform(l, lambda);
      sum += t.z;
      squares += t.z * t.z;
      derivativeSum += t.derivative;
      crossSum += t.z * t.derivative;
    }
    const double n = static_cast<double>(logRatios_.size());
    const double mean = sum / n;
    const double variance = squares / n - mean * mean;
    if (!(variance > 0) || !std::isfinite(variance)) return std::nullopt;
    const double covariance = crossSum - mean * derivativeSum;  // sum (z_i - mean) z_i'
    return fits::SlopePoint{lambda, -n / 2 * std::log(variance) + lambda * logSum_,
                            -covariance / variance + logSum_};
  }

 private:
  std::span<const double> logRatios_;
  double logSum_ = 0;
};

// The highest of the interior maxima and the ends of [-5, 5] the
// log-likelihood falls away from.
std::optional<double> MaximisingLambda(BoxCoxCurve& curve) {
  std::vector<fits::SlopePoint> grid;
  for (double lambda : kLambdaGrid)
    if (const auto point = curve.At(lambda)) grid.push_back(*point);
  if (grid.empty()) return std::nullopt;
  std::optional<fits::SlopePoint> best = fits::HighestInteriorMaximum(curve, grid, kLambdaTolerance);
  auto consider = [&best](const fits::SlopePoint& p) {
    if (!best || p.value > best->value) best = p;
  };
  if (grid.front().x == kLowestLambda && grid.front().slope < 0) consider(grid.front());
  if (grid.back().x == kHighestLambda && grid.back().slope > 0) consider(grid.back());
  if (!best) return std::nullopt;
  return best->x;
}

double RoundedLambda(double lambda) {
  constexpr double kRounded[] = {-2, -1, -0.5, 0, 0.5, 1, 2};
  double nearest = kRounded[0];
  for (double r : kRounded)
    if (std::fabs(lambda - r) < std::fabs(lambda - nearest)) nearest = r;
  return nearest;
}

// The overall indices of the transformed values (in z, see above).
CapabilityIndices TransformedCapability(std::span<const double> logRatios, double lambda, double centre,
                                        const ToleranceLimits& limits) {
  std::vector<double> z;
  z.reserve(logRatios.size());
  for (double l : logRatios) z.push_back(Transform(l, lambda).z);
  const double n = static_cast<double>(z.size());
  double sum = 0;
  for (double v : z) sum += v;
  const double mean = sum / n;
  double squares = 0;
  for (double v : z) squares += (v - mean) * (v - mean);
  const double s = std::sqrt(squares / (n - 1));

  auto transformed = [&](const std::optional<double>& limit) -> std::optional<double> {
    if (!limit || !(*limit > 0)) return std::nullopt;
    return Transform(std::log(*limit / centre), lambda).z;
  };
  return IndicesFor(mean, s, ToleranceLimits{transformed(limits.LSL), std::nullopt, transformed(limits.USL)});
}

}  // namespace

double BoxCoxTransformed(double x, double lambda) {
  return lambda == 0 ? std::log(x) : std::expm1(lambda * std::log(x)) / lambda;
}

std::optional<double> BoxCoxNormalityP(std::span<const double> values, double lambda) {
  if (values.size() < 3) return std::nullopt;
  std::vector<double> y;
  y.reserve(values.size());
  for (double x : values) {
    if (!(x > 0)) return std::nullopt;
    y.push_back(BoxCoxTransformed(x, lambda));
  }
  std::sort(y.begin(), y.end());
  const double n = static_cast<double>(y.size());
  double sum = 0;
  for (double v : y) sum += v;
  DistributionParameters normal;
  normal.location = sum / n;
  double squares = 0;
  for (double v : y) squares += (v - normal.location) * (v - normal.location);
  normal.scale = std::sqrt(squares / (n - 1));
  if (!(normal.scale > 0)) return std::nullopt;
  const double ad = AndersonDarling(FittedDistribution(DistributionFamily::Normal, normal), y);
  return AndersonDarlingPValue(DistributionFamily::Normal, ad, static_cast<int>(y.size()));
}

std::optional<BoxCoxResult> FitBoxCox(std::span<const double> values, const ToleranceLimits& limits) {
  if (values.size() < 2) return std::nullopt;
  double sum = 0;
  for (double x : values) {
    if (!(x > 0) || !std::isfinite(x)) return std::nullopt;
    sum += x;
  }
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  if (*low == *high) return std::nullopt;
  const double centre = sum / static_cast<double>(values.size());
  std::vector<double> logRatios;
  logRatios.reserve(values.size());
  for (double x : values) logRatios.push_back(std::log1p((x - centre) / centre));

  BoxCoxCurve curve(logRatios);
  const auto lambda = MaximisingLambda(curve);
  if (!lambda) return std::nullopt;
  BoxCoxResult result;
  result.lambda = *lambda;
  result.lambdaRounded = RoundedLambda(*lambda);
  result.capability = TransformedCapability(logRatios, *lambda, centre, limits);
  return result;
}

}  // namespace ketu
