/*
 * Computes the capability of counted data, binomial or Poisson. Each Compute function first runs
 * Check, which returns the first refusal in row order, so every later step may assume non-empty
 * counts, whole non-negative counts and positive finite sizes. Sum then totals counts and sizes,
 * the rate and its exact interval follow, and Chart builds the control chart from a sigma function
 * chosen per model. SizeOf hides whether a size comes from the span or the constant, and each loop
 * reads sizes through it. CumulativeRate is exported and is also called by Chart.
 */
#include "capability/attribute_capability.h"

#include <algorithm>
#include <boost/math/special_functions/beta.hpp>
#include <cmath>
#include <limits>

#include "capability/fits/boost_policy.h"
#include "capability/report_math.h"

namespace ketu {

namespace {

enum class Model { Binomial, Poisson };

// NaN and infinities fail here, so they are refused as not whole rather than passing the floor
// test.
bool IsWhole(double v) { return std::isfinite(v) && std::floor(v) == v; }

double SizeOf(const AttributeData& data, std::size_t i) {
  return data.constantSize ? *data.constantSize : data.sizes[i];
}

// The first problem in row order; a bad constant size before any row.
std::optional<AttributeRefusal> Check(const AttributeData& data, Model model) {
  using P = AttributeProblem;
  if (data.counts.empty()) return AttributeRefusal{P::NoCounts, 0};
  if (data.constantSize) {
    const double size = *data.constantSize;
    // `!(size > 0)` also catches NaN, which compares false with everything.
    if (!(size > 0) || !std::isfinite(size)) return AttributeRefusal{P::SizeNotPositive, 0};
    if (model == Model::Binomial && !IsWhole(size)) return AttributeRefusal{P::SizeNotWhole, 0};
  } else if (data.sizes.size() != data.counts.size()) {
    return AttributeRefusal{P::SizesDoNotMatch, 0};
  }
  for (std::size_t i = 0; i < data.counts.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    const double count = data.counts[i];
    const double size = SizeOf(data, i);
    // Negative is tested before not whole, so -1.5 reports CountNegative; a NaN count passes this
    // test and is refused as CountNotWhole.
    if (count < 0) return AttributeRefusal{P::CountNegative, row};
    if (!IsWhole(count)) return AttributeRefusal{P::CountNotWhole, row};
    if (!(size > 0) || !std::isfinite(size)) return AttributeRefusal{P::SizeNotPositive, row};
    if (model == Model::Binomial && !IsWhole(size)) return AttributeRefusal{P::SizeNotWhole, row};
    // Example: 3 defectives in a sample of 2 is refused at that row.
    if (model == Model::Binomial && count > size) return AttributeRefusal{P::MoreDefectivesThanSize, row};
  }
  return std::nullopt;
}

struct Totals {
  double counts = 0, sizes = 0;
};

Totals Sum(const AttributeData& data) {
  Totals t;
  for (std::size_t i = 0; i < data.counts.size(); ++i) {
    t.counts += data.counts[i];
    t.sizes += SizeOf(data, i);
  }
  return t;
}

// Points c_i / n_i around `center` with limits center -+ 3 sigma_i, clamped.
template <class SigmaOf>
AttributeChart Chart(const AttributeData& data, double center, double ceiling, SigmaOf sigmaOf) {
  AttributeChart chart;
  chart.center = center;
  const std::size_t k = data.counts.size();
  chart.points.reserve(k);
  chart.lcl.reserve(k);
  chart.ucl.reserve(k);
  for (std::size_t i = 0; i < k; ++i) {
    const double size = SizeOf(data, i);
    // Check guarantees size > 0, so the point is finite.
    const double point = data.counts[i] / size;
    const double spread = 3 * sigmaOf(size);
    chart.points.push_back(point);
    // Example: p = 0.1, n = 25 gives sigma 0.06 and spread 0.18, so LCL max(-0.08, 0) = 0 and UCL
    // 0.28; a point of 0.3 is signalled.
    chart.lcl.push_back(std::max(center - spread, 0.0));
    chart.ucl.push_back(std::min(center + spread, ceiling));
    // Comparisons are strict: a point exactly on a limit is no signal.
    if (point > chart.ucl.back() || point < chart.lcl.back()) chart.signalled.push_back(static_cast<int>(i) + 1);
  }
  chart.cumulative = CumulativeRate(data);
  return chart;
}

// -Phi^-1(p), absent at 0 and 1.
std::optional<double> ProcessZ(double p) {
  // At 0 or 1 (and at NaN) the quantile would be infinite or undefined, so no Z is given.
  if (!(p > 0 && p < 1)) return std::nullopt;
  return -StandardNormalQuantile(p);
}

}  // namespace

std::variant<BinomialCapability, AttributeRefusal> ComputeBinomialCapability(const AttributeData& data,
                                                                            double confidence) {
  if (const auto refusal = Check(data, Model::Binomial)) return *refusal;
  const Totals totals = Sum(data);
  const double D = totals.counts, N = totals.sizes;
  const double alpha = 1 - confidence;
  BinomialCapability r;
  r.level = confidence;
  r.samples = static_cast<int>(data.counts.size());
  r.defectives = D;
  r.inspected = N;
  r.p = D / N;
  // Clopper & Pearson (1934) by the beta quantiles.
  const fits::DoublePolicy policy;
  // ibeta_inv is not called with a zero shape parameter: D = 0 pins the lower bound to 0, and D =
  // N pins the upper bound to 1.
  r.pInterval.low = D == 0 ? 0.0 : boost::math::ibeta_inv(D, N - D + 1, alpha / 2, policy);
  r.pInterval.high = D == N ? 1.0 : boost::math::ibeta_inv(D + 1, N - D, 1 - alpha / 2, policy);
  r.ppm = 1e6 * r.p;
  r.ppmInterval = {1e6 * r.pInterval.low, 1e6 * r.pInterval.high};
  r.z = ProcessZ(r.p);
  // Z falls as p rises, so the upper end of p's interval gives the lower Z.
  r.zLow = ProcessZ(r.pInterval.high);
  r.zHigh = ProcessZ(r.pInterval.low);
  const double p = r.p;
  r.chart = Chart(data, p, 1.0, [p](double n) { return std::sqrt(p * (1 - p) / n); });
  return r;
}

std::variant<PoissonCapability, AttributeRefusal> ComputePoissonCapability(const AttributeData& data,
                                                                          double confidence) {
  if (const auto refusal = Check(data, Model::Poisson)) return *refusal;
  const Totals totals = Sum(data);
  const double C = totals.counts, N = totals.sizes;
  const double alpha = 1 - confidence;
  PoissonCapability r;
  r.level = confidence;
  r.samples = static_cast<int>(data.counts.size());
  r.defects = C;
  r.units = N;
  r.dpu = C / N;
  // Garwood (1936) by the chi-square quantiles.
  r.dpuInterval.low = C == 0 ? 0.0 : ChiSquareLowerQuantile(2 * C, alpha / 2) / (2 * N);
  r.dpuInterval.high = ChiSquareLowerQuantile(2 * C + 2, 1 - alpha / 2) / (2 * N);
  const double u = r.dpu;
  // An infinite ceiling means the U chart's limits are clamped only below, at 0.
  r.chart = Chart(data, u, std::numeric_limits<double>::infinity(), [u](double n) { return std::sqrt(u / n); });
  return r;
}

std::vector<double> CumulativeRate(const AttributeData& data) {
  std::vector<double> rates;
  rates.reserve(data.counts.size());
  double counts = 0, sizes = 0;
  for (std::size_t i = 0; i < data.counts.size(); ++i) {
    counts += data.counts[i];
    sizes += SizeOf(data, i);
    // Example: counts 1, 3 with sizes 10, 10 give 0.1, then 4 / 20 = 0.2.
    rates.push_back(counts / sizes);
  }
  return rates;
}

}  // namespace ketu
