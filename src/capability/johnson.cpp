#include "capability/johnson.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "capability/distribution_fits.h"
#include "capability/report_math.h"
#include "capability/sample_quantiles.h"

namespace ketu {

namespace {

constexpr int kGridSize = 101;              // z = 0.25, 0.26, ..., 1.25
constexpr double kLognormalBand = 0.001;    // |QR - 1| within it: SL
constexpr double kSameP = 1e-9;             // p within it of the best counts as the best
constexpr double kAcceptedP = 0.10;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

double GridZ(int k) { return (25.0 + k) / 100.0; }

// The sample quantiles at the normal probabilities of -3z, -z, z and 3z.
struct QuantileQuartet {
  double minus3, minus1, plus1, plus3;
};

QuantileQuartet QuartetAt(std::span<const double> sorted, double z) {
  return {HazenQuantile(sorted, StandardNormalCdf(-3 * z)), HazenQuantile(sorted, StandardNormalCdf(-z)),
          HazenQuantile(sorted, StandardNormalCdf(z)), HazenQuantile(sorted, StandardNormalCdf(3 * z))};
}

// Slifker & Shapiro's closed forms, which send the four quantiles to -3z,
// -z, z and 3z (SL the last three); nothing when the spacings do not allow
// the family their ratio picks.
std::optional<JohnsonTransformation> TransformationFor(const QuantileQuartet& q, double z) {
  const double m = q.plus3 - q.plus1, n = q.minus1 - q.minus3, p = q.plus1 - q.minus1;
  if (!(m > 0 && n > 0 && p > 0)) return std::nullopt;
  const double qr = m * n / (p * p);
  const double c = (q.plus1 + q.minus1) / 2;
  JohnsonTransformation t;
  if (std::fabs(qr - 1) <= kLognormalBand) {
    const double r = m / p;
    if (!(r > 1)) return std::nullopt;
    t.family = JohnsonFamily::SL;
    t.eta = 2 * z / std::log(r);
    t.gamma = t.eta * std::log((r - 1) / (p * std::sqrt(r)));
    t.epsilon = c - (p / 2) * (r + 1) / (r - 1);
  } else if (qr < 1) {
    const double a = p / m, b = p / n;
    const double C = (1 + a) * (1 + b), d = a * b - 1;
    t.family = JohnsonFamily::SB;
    t.eta = z / std::acosh(std::sqrt(C) / 2);
    t.gamma = t.eta * std::asinh((b - a) * std::sqrt(C - 4) / (2 * d));
    const double lambda = p * std::sqrt((C - 2) * (C - 2) - 4) / d;
    t.lambda = lambda;
    t.epsilon = c - lambda / 2 + p * (b - a) / (2 * d);
  } else {
    const double a = m / p, b = n / p;
    const double root = std::sqrt(a * b - 1);
    t.family = JohnsonFamily::SU;
    t.eta = 2 * z / std::acosh((a + b) / 2);
    t.gamma = t.eta * std::asinh((b - a) / (2 * root));
    t.lambda = 2 * p * root / ((a + b - 2) * std::sqrt(a + b + 2));
    t.epsilon = c + p * (b - a) / (2 * (a + b - 2));
  }
  if (!std::isfinite(t.eta) || !std::isfinite(t.gamma) || !std::isfinite(t.epsilon)) return std::nullopt;
  if (t.lambda && !(*t.lambda > 0 && std::isfinite(*t.lambda))) return std::nullopt;
  return t;
}

// Every value strictly inside the family's support.
bool CoversValues(const JohnsonTransformation& t, std::span<const double> sorted) {
  switch (t.family) {
    case JohnsonFamily::SU: return true;
    case JohnsonFamily::SL: return sorted.front() > t.epsilon;
    case JohnsonFamily::SB: return sorted.front() > t.epsilon && sorted.back() < t.epsilon + *t.lambda;
  }
  return false;
}

struct MeanAndSd {
  double mean, sd;
};

MeanAndSd Describe(std::span<const double> y) {
  const double n = static_cast<double>(y.size());
  const double mean = LaneSum(y.size(), [&](std::size_t i) { return y[i]; }) / n;
  const double squares = LaneSum(y.size(), [&](std::size_t i) { return (y[i] - mean) * (y[i] - mean); });
  return {mean, std::sqrt(squares / (n - 1))};
}

// The ascending values with equal ones taken together: a value standing for
// ranks a..b enters A^2 with ln F at weight sum (2j - 1) = b^2 - (a - 1)^2
// and with ln(1 - F) at weight sum (2n + 1 - 2j). The grid tests 101
// transformations of the same values, and measured values repeat (read to
// a gauge's resolution), so each distinct value is transformed and tested
// once per z.
struct DistinctValues {
  std::vector<double> values, counts, cdfWeights, survivalWeights;
  double n = 0;
};

DistinctValues Distinct(std::span<const double> sorted) {
  DistinctValues d;
  d.n = static_cast<double>(sorted.size());
  for (std::size_t first = 0; first < sorted.size();) {
    std::size_t last = first;
    while (last + 1 < sorted.size() && sorted[last + 1] == sorted[first]) ++last;
    const double a = static_cast<double>(first) + 1, b = static_cast<double>(last) + 1;
    d.values.push_back(sorted[first]);
    d.counts.push_back(b - a + 1);
    d.cdfWeights.push_back(b * b - (a - 1) * (a - 1));
    d.survivalWeights.push_back((b - a + 1) * (2 * d.n + 1) - (b * (b + 1) - (a - 1) * a));
    first = last + 1;
  }
  return d;
}

// The Anderson-Darling p-value of normality of the transformed values y of
// the distinct values, the normal with their mean and s; nothing when it
// cannot be computed.
std::optional<double> NormalityP(const DistinctValues& d, std::span<const double> y) {
  const std::size_t k = y.size();
  const double mean = LaneSum(k, [&](std::size_t i) { return d.counts[i] * y[i]; }) / d.n;
  const double squares = LaneSum(k, [&](std::size_t i) { return d.counts[i] * (y[i] - mean) * (y[i] - mean); });
  const double sd = std::sqrt(squares / (d.n - 1));
  if (!(sd > 0) || !std::isfinite(sd)) return std::nullopt;
  DistributionParameters parameters;
  parameters.location = mean;
  parameters.scale = sd;
  const FittedDistribution normal(DistributionFamily::Normal, parameters);
  double sum = 0;
  for (std::size_t i = 0; i < k; ++i) {
    const auto tails = normal.LogTailsAt(y[i]);
    sum += d.cdfWeights[i] * tails.logCdf + d.survivalWeights[i] * tails.logSurvival;
  }
  const double ad = -d.n - sum / d.n;
  if (!std::isfinite(ad)) return std::nullopt;
  return AndersonDarlingPValue(DistributionFamily::Normal, ad, static_cast<int>(d.n));
}

void Transform(const JohnsonTransformation& t, std::span<const double> x, std::vector<double>& y) {
  y.resize(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) y[i] = t(x[i]);
}

std::optional<double> Finite(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// Overall capability of the transformed values: the indices with the
// infinities of limits beyond the support carried through, reported only
// where finite.
CapabilityIndices TransformedCapability(const JohnsonTransformation& t, std::span<const double> y,
                                        const ToleranceLimits& limits) {
  const MeanAndSd d = Describe(y);
  CapabilityIndices indices;
  double lower = kInfinity, upper = kInfinity;  // PPL and PPU; an absent side does not bound Ppk
  indices.ppm.below = 0.0;
  indices.ppm.above = 0.0;
  if (limits.LSL) {
    const double L = t(*limits.LSL);
    lower = (d.mean - L) / (3 * d.sd);
    indices.CPL = Finite(lower);
    indices.ppm.below = 1e6 * StandardNormalCdf((L - d.mean) / d.sd);
  }
  if (limits.USL) {
    const double U = t(*limits.USL);
    upper = (U - d.mean) / (3 * d.sd);
    indices.CPU = Finite(upper);
    indices.ppm.above = 1e6 * StandardNormalCdf((d.mean - U) / d.sd);
  }
  if (limits.LSL && limits.USL) indices.Cp = Finite((t(*limits.USL) - t(*limits.LSL)) / (6 * d.sd));
  if (limits.LSL || limits.USL) indices.Cpk = Finite(std::min(lower, upper));
  indices.ppm.total = *indices.ppm.below + *indices.ppm.above;
  return indices;
}

}  // namespace

std::string_view JohnsonFamilyName(JohnsonFamily family) {
  switch (family) {
    case JohnsonFamily::SB: return "SB";
    case JohnsonFamily::SL: return "SL";
    case JohnsonFamily::SU: return "SU";
  }
  return "";
}

double JohnsonTransformation::operator()(double x) const {
  switch (family) {
    case JohnsonFamily::SU: return gamma + eta * std::asinh((x - epsilon) / *lambda);
    case JohnsonFamily::SL:
      if (x <= epsilon) return -kInfinity;
      return gamma + eta * std::log(x - epsilon);
    case JohnsonFamily::SB:
      if (x <= epsilon) return -kInfinity;
      if (x >= epsilon + *lambda) return kInfinity;
      return gamma + eta * std::log((x - epsilon) / (*lambda + epsilon - x));
  }
  return std::numeric_limits<double>::quiet_NaN();
}

JohnsonTransformedData TransformedData(const JohnsonTransformation& t, std::span<const double> values,
                                       const ToleranceLimits& limits) {
  JohnsonTransformedData d;
  Transform(t, values, d.values);
  const auto transformed = [&t](const std::optional<double>& limit) -> std::optional<double> {
    if (!limit) return std::nullopt;
    return Finite(t(*limit));
  };
  d.limits = {transformed(limits.LSL), transformed(limits.T), transformed(limits.USL)};
  if (!d.values.empty()) {
    const MeanAndSd m = Describe(d.values);
    d.mean = m.mean;
    d.sd = d.values.size() > 1 ? m.sd : 0;
  }
  return d;
}

std::optional<JohnsonResult> FitJohnson(std::span<const double> values, const ToleranceLimits& limits) {
  // A NaN would break the sort's ordering, not just the result.
  if (values.size() < 2 || !std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); }))
    return std::nullopt;
  std::vector<double> sorted(values.begin(), values.end());
  std::sort(sorted.begin(), sorted.end());

  struct Scored {
    JohnsonTransformation transformation;
    double z, p;
  };
  const DistinctValues distinct = Distinct(sorted);
  std::vector<Scored> scored;
  std::vector<double> y;
  for (int k = 0; k < kGridSize; ++k) {
    const double z = GridZ(k);
    const auto t = TransformationFor(QuartetAt(sorted, z), z);
    if (!t || !CoversValues(*t, sorted)) continue;
    Transform(*t, distinct.values, y);
    if (const auto p = NormalityP(distinct, y)) scored.push_back({*t, z, *p});
  }
  if (scored.empty()) return std::nullopt;

  // The largest p, not the smallest A^2: p jumps up where the formula's
  // branches meet at A* = 0.6. Neighbouring z often take the same quantiles
  // and so give the same p but for rounding: the smallest such z.
  double best = scored.front().p;
  for (const Scored& s : scored) best = std::max(best, s.p);
  const Scored& chosen =
      *std::find_if(scored.begin(), scored.end(), [&](const Scored& s) { return s.p >= best * (1 - kSameP); });

  JohnsonResult result;
  result.transformation = chosen.transformation;
  result.z = chosen.z;
  result.p = chosen.p;
  result.accepted = chosen.p >= kAcceptedP;
  if (result.accepted) {
    Transform(chosen.transformation, sorted, y);
    result.capability = TransformedCapability(chosen.transformation, y, limits);
  }
  return result;
}

}  // namespace ketu
