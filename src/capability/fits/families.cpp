#include "capability/fits/families.h"

#include <boost/math/distributions/complement.hpp>
#include <boost/math/distributions/extreme_value.hpp>
#include <boost/math/distributions/gamma.hpp>
#include <boost/math/distributions/logistic.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <algorithm>
#include <cmath>
#include <limits>

#include "capability/fits/boost_policy.h"

namespace ketu {

namespace {

using fits::DoublePolicy;
using Family = DistributionFamily;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct FamilyInfo {
  std::string_view name;
  bool positive;
  bool threshold;
  Family withoutThreshold;
};

const FamilyInfo& Info(Family family) {
  static const FamilyInfo info[DISTRIBUTION_FAMILY_COUNT] = {
      {"normal", false, false, Family::Normal},
      {"lognormal", true, false, Family::Lognormal},
      {"lognormal3", false, true, Family::Lognormal},
      {"exponential", true, false, Family::Exponential},
      {"exponential2", false, true, Family::Exponential},
      {"weibull", true, false, Family::Weibull},
      {"weibull3", false, true, Family::Weibull},
      {"gamma", true, false, Family::Gamma},
      {"gamma3", false, true, Family::Gamma},
      {"sev", false, false, Family::Sev},
      {"lev", false, false, Family::Lev},
      {"logistic", false, false, Family::Logistic},
      {"loglogistic", true, false, Family::Loglogistic},
      {"loglogistic3", false, true, Family::Loglogistic},
  };
  return info[static_cast<int>(family)];
}

// erfc(a) / 2: a tail probability of the normal.
double HalfErfc(double a) { return boost::math::erfc(a, DoublePolicy()) / 2; }

// ln(erfc(a) / 2) where the double erfc has run out of normal numbers
// (a > 26.5): the extended-precision one reaches much further, and data
// never get beyond it (a value standardised by the sample's own sd is below
// sqrt(n)).
double LogHalfErfcExtended(double a) {
  return static_cast<double>(std::log(boost::math::erfc(static_cast<long double>(a)) / 2));
}

// P(a, y) or Q(a, y). Boost 1.74 sends a large shape with y off the centre
// (outside its Temme zone, sigma^2 >= 20/a, sigma = (y - a)/a) to series
// whose length grows with sqrt(a): a millisecond per call at a = 1e10, the
// shape a gamma fit gets from values like 250.000 +- 0.002. Its Temme
// expansion, which gives the tail beyond y (Q for y >= a, P below), is exact
// to double precision for sigma < 0.4, where Boost itself uses it for shapes
// from 20 to 200; for larger shapes it is called directly there.
constexpr double kTemmeShape = 200;

double RegularisedGamma(double a, double y, bool upper) {
  const double sigma = (y - a) / a;
  if (a > kTemmeShape && std::fabs(sigma) < 0.4) {
    using Tag = boost::integral_constant<int, 53>;
    const double beyond = boost::math::detail::igamma_temme_large(a, y, DoublePolicy(), static_cast<const Tag*>(nullptr));
    return upper == (y >= a) ? beyond : 1 - beyond;
  }
  return upper ? boost::math::gamma_q(a, y, DoublePolicy()) : boost::math::gamma_p(a, y, DoublePolicy());
}

// The gamma quantile for a shape above 200: TOMS 748 on P(a, y) - p (or on
// Q for the upper half, which keeps its digits there) from a - 40 sqrt(a)
// (or 0) to a + 40 sqrt(a), beyond which less than e^-700 of the mass lies.
// Boost's own inversion evaluates the incomplete gamma through the slow
// series above (a millisecond per quantile at a = 1e10).
double LargeShapeGammaQuantile(double a, double p) {
  const bool upper = p > 0.5;
  const double target = upper ? 1 - p : p;
  auto excess = [a, upper, target](double y) { return RegularisedGamma(a, y, upper) - target; };
  const double spread = 40 * std::sqrt(a);
  boost::uintmax_t iterations = 100;
  const auto root = boost::math::tools::toms748_solve(excess, std::max(0.0, a - spread), a + spread,
                                                      boost::math::tools::eps_tolerance<double>(52), iterations,
                                                      DoublePolicy());
  return (root.first + root.second) / 2;
}

// ln P(a, y) or ln Q(a, y), in extended precision where the tail is below
// the double range.
double LogRegularisedGamma(double a, double y, bool upper) {
  const double value = RegularisedGamma(a, y, upper);
  if (value >= std::numeric_limits<double>::min()) return std::log(value);
  const long double la = a, ly = y;
  return static_cast<double>(std::log(upper ? boost::math::gamma_q(la, ly) : boost::math::gamma_p(la, ly)));
}

// ln(1 - exp(-t)) for t > 0, exact at both ends (Maechler's log1mexp):
// through expm1 where exp(-t) is near 1, through log1p where it is small.
// Below 1e-10, expm1(-t) = -t (1 - t/2 + ...) gives ln t - t/2 to 1e-21.
double LogOneMinusExpMinus(double t) {
  if (t < 1e-10) return std::log(t) - t / 2;
  if (t < 0.69314718055994531) return std::log(-std::expm1(-t));
  return std::log1p(-std::exp(-t));
}

}  // namespace

std::string_view DistributionName(Family family) { return Info(family).name; }

std::optional<Family> DistributionFromName(std::string_view name) {
  for (Family family : ALL_DISTRIBUTION_FAMILIES)
    if (Info(family).name == name) return family;
  return std::nullopt;
}
bool NeedsPositiveValues(Family family) { return Info(family).positive; }
bool HasThreshold(Family family) { return Info(family).threshold; }
Family WithoutThreshold(Family family) { return Info(family).withoutThreshold; }

std::string_view ParameterName(ParameterKey key) {
  switch (key) {
    case ParameterKey::Mean: return "mean";
    case ParameterKey::Sd: return "sd";
    case ParameterKey::Location: return "location";
    case ParameterKey::Shape: return "shape";
    case ParameterKey::Scale: return "scale";
    case ParameterKey::Threshold: return "threshold";
  }
  return "";
}

std::span<const ParameterKey> ParameterKeys(Family family) {
  using K = ParameterKey;
  static constexpr K normal[] = {K::Mean, K::Sd};
  static constexpr K locationScale[] = {K::Location, K::Scale};
  static constexpr K locationScaleThreshold[] = {K::Location, K::Scale, K::Threshold};
  static constexpr K scale[] = {K::Scale};
  static constexpr K scaleThreshold[] = {K::Scale, K::Threshold};
  static constexpr K shapeScale[] = {K::Shape, K::Scale};
  static constexpr K shapeScaleThreshold[] = {K::Shape, K::Scale, K::Threshold};
  switch (family) {
    case Family::Normal: return normal;
    case Family::Lognormal:
    case Family::Sev:
    case Family::Lev:
    case Family::Logistic:
    case Family::Loglogistic: return locationScale;
    case Family::Lognormal3:
    case Family::Loglogistic3: return locationScaleThreshold;
    case Family::Exponential: return scale;
    case Family::Exponential2: return scaleThreshold;
    case Family::Weibull:
    case Family::Gamma: return shapeScale;
    case Family::Weibull3:
    case Family::Gamma3: return shapeScaleThreshold;
  }
  return {};
}

double ParameterValue(const DistributionParameters& parameters, ParameterKey key) {
  switch (key) {
    case ParameterKey::Mean:
    case ParameterKey::Location: return parameters.location;
    case ParameterKey::Shape: return parameters.shape;
    case ParameterKey::Sd:
    case ParameterKey::Scale: return parameters.scale;
    case ParameterKey::Threshold: return parameters.threshold;
  }
  return 0;
}

FittedDistribution::FittedDistribution(DistributionFamily family, const DistributionParameters& parameters)
    : family_(family), parameters_(parameters) {
  location_ = parameters.location;
  scale_ = parameters.scale;
  switch (family) {
    case Family::Normal: shape_ = Shape::Normal; break;
    case Family::Lognormal:
    case Family::Lognormal3:
      shape_ = Shape::Normal;
      logAxis_ = true;
      break;
    // ln of an exponential or Weibull variable is a smallest extreme value
    // with location ln(scale) and scale 1 / shape.
    case Family::Exponential:
    case Family::Exponential2:
    case Family::Weibull:
    case Family::Weibull3: {
      const bool exponential = family == Family::Exponential || family == Family::Exponential2;
      shape_ = Shape::SmallestExtreme;
      logAxis_ = true;
      location_ = std::log(parameters.scale);
      scale_ = exponential ? 1.0 : 1 / parameters.shape;
      break;
    }
    case Family::Gamma:
    case Family::Gamma3:
      shape_ = Shape::Gamma;
      location_ = 0;
      gammaShape_ = parameters.shape;
      break;
    case Family::Sev: shape_ = Shape::SmallestExtreme; break;
    case Family::Lev: shape_ = Shape::LargestExtreme; break;
    case Family::Logistic: shape_ = Shape::Logistic; break;
    case Family::Loglogistic:
    case Family::Loglogistic3:
      shape_ = Shape::Logistic;
      logAxis_ = true;
      break;
  }
}

double FittedDistribution::AxisValue(double x) const {
  const double y = x - parameters_.threshold;
  return logAxis_ ? std::log(y) : y;
}

bool FittedDistribution::Standardise(double x, double& z) const {
  const double y = x - parameters_.threshold;
  if ((logAxis_ || shape_ == Shape::Gamma) && !(y > 0)) return false;
  z = ((logAxis_ ? std::log(y) : y) - location_) / scale_;
  return true;
}

double FittedDistribution::Cdf(double x) const {
  double z;
  if (!Standardise(x, z)) return 0;
  using boost::math::complement;
  switch (shape_) {
    case Shape::Normal: return boost::math::cdf(boost::math::normal_distribution<double, DoublePolicy>(), z);
    case Shape::Logistic: return boost::math::cdf(boost::math::logistic_distribution<double, DoublePolicy>(), z);
    case Shape::SmallestExtreme:
      return boost::math::cdf(complement(boost::math::extreme_value_distribution<double, DoublePolicy>(), -z));
    case Shape::LargestExtreme:
      return boost::math::cdf(boost::math::extreme_value_distribution<double, DoublePolicy>(), z);
    case Shape::Gamma: return RegularisedGamma(gammaShape_, z, false);
  }
  return 0;
}

double FittedDistribution::Survival(double x) const {
  double z;
  if (!Standardise(x, z)) return 1;
  using boost::math::complement;
  switch (shape_) {
    case Shape::Normal:
      return boost::math::cdf(complement(boost::math::normal_distribution<double, DoublePolicy>(), z));
    case Shape::Logistic:
      return boost::math::cdf(complement(boost::math::logistic_distribution<double, DoublePolicy>(), z));
    case Shape::SmallestExtreme:
      return boost::math::cdf(boost::math::extreme_value_distribution<double, DoublePolicy>(), -z);
    case Shape::LargestExtreme:
      return boost::math::cdf(complement(boost::math::extreme_value_distribution<double, DoublePolicy>(), z));
    case Shape::Gamma: return RegularisedGamma(gammaShape_, z, true);
  }
  return 1;
}

FittedDistribution::LogTails FittedDistribution::LogTailsAt(double x) const {
  double z;
  if (!Standardise(x, z)) return {-kInfinity, 0};
  switch (shape_) {
    case Shape::Normal: {
      // The tail beyond z from erfc, the other (at least 1/2) by log1p.
      constexpr double kRootHalf = 0.70710678118654752440;
      const double beyond = HalfErfc(std::fabs(z) * kRootHalf);
      const double logBeyond = beyond >= std::numeric_limits<double>::min() ? std::log(beyond)
                                                                          : LogHalfErfcExtended(std::fabs(z) * kRootHalf);
      const double logOther = std::log1p(-beyond);
      return z < 0 ? LogTails{logBeyond, logOther} : LogTails{logOther, logBeyond};
    }
    case Shape::Logistic: {
      // F = 1 / (1 + e^-z), 1 - F = 1 / (1 + e^z), each with the exponent
      // that cannot overflow.
      const double e = std::exp(-std::fabs(z));
      const double log1pE = std::log1p(e);
      if (z >= 0) return {-log1pE, -z - log1pE};
      return {z - log1pE, -log1pE};
    }
    case Shape::SmallestExtreme: {
      const double t = std::exp(z);  // 1 - F = exp(-e^z)
      return {LogOneMinusExpMinus(t), -t};
    }
    case Shape::LargestExtreme: {
      const double t = std::exp(-z);  // F = exp(-e^-z)
      return {-t, LogOneMinusExpMinus(t)};
    }
    case Shape::Gamma: {
      // The tail beyond z straight, the other from it by log1p while it
      // stays below 1/2 (P(a, a) can exceed 1/2), so that neither loses digits.
      const bool lowerIsSmall = z < gammaShape_;
      const double logSmall = LogRegularisedGamma(gammaShape_, z, !lowerIsSmall);
      const double small = std::exp(logSmall);
      const double logLarge =
          small < 0.5 ? std::log1p(-small) : LogRegularisedGamma(gammaShape_, z, lowerIsSmall);
      return lowerIsSmall ? LogTails{logSmall, logLarge} : LogTails{logLarge, logSmall};
    }
  }
  return {};
}

double FittedDistribution::StandardQuantile(double p) const {
  using boost::math::complement;
  switch (shape_) {
    case Shape::Normal: return boost::math::quantile(boost::math::normal_distribution<double, DoublePolicy>(), p);
    case Shape::Logistic:
      return boost::math::quantile(boost::math::logistic_distribution<double, DoublePolicy>(), p);
    case Shape::SmallestExtreme:
      return -boost::math::quantile(complement(boost::math::extreme_value_distribution<double, DoublePolicy>(), p));
    case Shape::LargestExtreme:
      return boost::math::quantile(boost::math::extreme_value_distribution<double, DoublePolicy>(), p);
    case Shape::Gamma:
      if (gammaShape_ > kTemmeShape) return LargeShapeGammaQuantile(gammaShape_, p);
      return boost::math::quantile(boost::math::gamma_distribution<double, DoublePolicy>(gammaShape_), p);
  }
  return 0;
}

double FittedDistribution::Quantile(double p) const {
  const double t = location_ + scale_ * StandardQuantile(p);
  return parameters_.threshold + (logAxis_ ? std::exp(t) : t);
}

double FittedDistribution::Density(double x) const {
  double z;
  if (!Standardise(x, z)) return 0;
  double density = 0;  // of z
  switch (shape_) {
    case Shape::Normal: density = std::exp(-z * z / 2) / 2.50662827463100050242; break;
    case Shape::Logistic: {
      const double e = std::exp(-std::fabs(z));
      density = e / ((1 + e) * (1 + e));
      break;
    }
    case Shape::SmallestExtreme: density = std::exp(z - std::exp(z)); break;
    case Shape::LargestExtreme: density = std::exp(-z - std::exp(-z)); break;
    case Shape::Gamma: density = boost::math::gamma_p_derivative(gammaShape_, z, DoublePolicy()); break;
  }
  // dz/dx: 1/scale, times 1/(x - threshold) on the log axis.
  const double jacobian = logAxis_ ? 1 / (scale_ * (x - parameters_.threshold)) : 1 / scale_;
  return density * jacobian;
}

}  // namespace ketu
