#include "core/sample_statistics.h"

#include <cmath>
#include <initializer_list>

namespace ketu {

namespace {

// Below this the values count as all equal: skewness and kurtosis would
// divide by (nearly) zero.
constexpr double kEqualValuesSpread = 1e-9;

// A moment beyond the double range (values near 1e300 square to infinity)
// cannot be computed: it is NO_VALUE, never an infinity or a NaN that the
// indices would pass on.
void Store(ParameterRegistry& reg, int entry, double value) { reg.v(entry) = std::isfinite(value) ? value : NO_VALUE; }

// The extremes are tracked by the summing loop, which waits on each addition
// anyway; the comparisons fill that wait.
Extremes SampleModeStatistics(std::span<const double> values, ParameterRegistry& reg) {
  const auto n = static_cast<double>(values.size());
  reg.v(P::n) = n;
  for (int entry : {P::x, P::s, P::sgm, P::tau, P::s2, P::sgm2, P::tau2, P::xPlus3s, P::xMinus3s, P::Sk, P::Ku}) {
    reg.v(entry) = NO_VALUE;
  }
  Extremes extremes;
  if (values.empty()) return extremes;

  double sum = 0.0;
  extremes.min = extremes.max = values[0];
  for (double value : values) {
    sum += value;
    if (value > extremes.max) {
      extremes.max = value;
    } else if (value < extremes.min) {
      extremes.min = value;
    }
  }
  const double mean = sum / n;
  Store(reg, P::x, mean);

  // Central moments in one pass; d and q are rounded to double on purpose,
  // every accumulator starts from zero.
  double s2Sum = 0.0;
  double s3Sum = 0.0;
  double s4Sum = 0.0;
  for (double value : values) {
    const double d = value - mean;
    const double q = d * d;
    s2Sum += q;
    s3Sum += q * d;
    s4Sum += q * q;
  }

  const double sgm2 = s2Sum / n;
  const double sgm = std::sqrt(sgm2);
  Store(reg, P::sgm2, sgm2);
  Store(reg, P::sgm, sgm);

  if (values.size() >= 2) {
    const double s2 = s2Sum / (n - 1.0);
    const double s = std::sqrt(s2);
    Store(reg, P::s2, s2);
    Store(reg, P::s, s);
    if (reg.v(P::s) != NO_VALUE) {
      Store(reg, P::xPlus3s, 3.0 * s + mean);
      Store(reg, P::xMinus3s, mean - 3.0 * s);
    }
  }

  if (sgm > kEqualValuesSpread) {
    Store(reg, P::Sk, s3Sum / (sgm * sgm * n * sgm));
    Store(reg, P::Ku, s4Sum / (sgm * sgm * sgm * sgm * n) - 3.0);
  }

  // `s` is non-negative exactly when it was computed (n >= 2).
  const double s = reg.v(P::s);
  if (s >= 0.0 && reg.v(P::x) != NO_VALUE) {
    const double offset = mean - reg.v(P::T);
    const double tau2 = s * s + offset * offset;
    Store(reg, P::tau2, tau2);
    Store(reg, P::tau, std::sqrt(tau2));
  }
  return extremes;
}

// Typed statistics are never negative, so the sign tests only reject
// NO_VALUE; anything unusable leaves `tau` as it was.
void StatisticsModeTau(int typedN, ParameterRegistry& reg) {
  const double s = reg.v(P::s);
  const double mean = reg.v(P::x);
  const double target = reg.v(P::T);
  if (s >= 0.0 && mean >= 0.0 && target >= 0.0 && typedN >= 2) {
    const double offset = mean - target;
    Store(reg, P::tau, std::sqrt(s * s + offset * offset));
  }
}

double NonNegative(double value) { return value < 0.0 ? 0.0 : value; }

}  // namespace

Extremes SampleStatistics(bool sampleMode, std::span<const double> values, int typedN, ParameterRegistry& reg) {
  if (sampleMode) return SampleModeStatistics(values, reg);
  StatisticsModeTau(typedN, reg);
  return {};
}

void ClassicIndices(ParameterRegistry& reg) {
  for (int entry : {P::Cp, P::Cpk, P::Cpm, P::Cpmk, P::CpmStar, P::CpmL, P::CpmU, P::OneSidedUpper, P::OneSidedLower}) {
    reg.v(entry) = NO_VALUE;
  }
  double upperTaguchi = NO_VALUE;  // (USL - x) / (3 tau)
  double lowerTaguchi = NO_VALUE;  // (x - LSL) / (3 tau)

  const double usl = reg.v(P::USL);
  const double lsl = reg.v(P::LSL);
  const double target = reg.v(P::T);
  const double mean = reg.v(P::x);
  const double s = reg.v(P::s);
  const double tau = reg.v(P::tau);

  // An infinite limit is stored as +-1e37 and deliberately passes these
  // tests: it yields huge finite indices that the minima below never pick.
  const bool upperUsable = usl >= target && usl <= INFINITE_LIMIT;
  const bool lowerUsable = lsl <= target && lsl >= -INFINITE_LIMIT;

  // Divisions in this order (first by 6 or 3, then by the deviation) so the
  // last bits match the reference results.
  if (upperUsable && lowerUsable) {
    if (s > 0.0) reg.v(P::Cp) = ((usl - lsl) / 6.0) / s;
    if (tau > 0.0) reg.v(P::Cpm) = ((usl - lsl) / 6.0) / tau;
  }
  if (mean != NO_VALUE && upperUsable) {
    if (s > 0.0) reg.v(P::OneSidedUpper) = ((usl - mean) / 3.0) / s;
    if (tau > 0.0) {
      upperTaguchi = ((usl - mean) / 3.0) / tau;
      reg.v(P::CpmU) = ((usl - target) / 3.0) / tau;
    }
  }
  if (mean != NO_VALUE && lowerUsable) {
    if (s > 0.0) reg.v(P::OneSidedLower) = ((mean - lsl) / 3.0) / s;
    if (tau > 0.0) {
      lowerTaguchi = ((mean - lsl) / 3.0) / tau;
      reg.v(P::CpmL) = ((target - lsl) / 3.0) / tau;
    }
  }

  const double lower = reg.v(P::OneSidedLower);
  const double upper = reg.v(P::OneSidedUpper);
  if (lower != NO_VALUE && upper != NO_VALUE) {
    reg.v(P::Cpk) = NonNegative(lower < upper ? lower : upper);
  }
  if (lowerTaguchi != NO_VALUE && upperTaguchi != NO_VALUE) {
    reg.v(P::Cpmk) = NonNegative(lowerTaguchi < upperTaguchi ? lowerTaguchi : upperTaguchi);
  }
  const double cpmL = reg.v(P::CpmL);
  const double cpmU = reg.v(P::CpmU);
  if (cpmL != NO_VALUE && cpmU != NO_VALUE) {
    reg.v(P::CpmStar) = NonNegative(cpmL < cpmU ? cpmL : cpmU);
  }
}

}  // namespace ketu
