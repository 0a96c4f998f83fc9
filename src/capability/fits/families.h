// The fourteen distributions the report fits: their names and parameters,
// and what a fitted member answers (probabilities, log tails, quantiles,
// density, probability-plot axes).
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace ketu {

// In the order of the list: the identification table keeps it among equal
// and missing Anderson-Darling statistics.
enum class DistributionFamily {
  Normal,
  Lognormal,
  Lognormal3,
  Exponential,
  Exponential2,
  Weibull,
  Weibull3,
  Gamma,
  Gamma3,
  Sev,
  Lev,
  Logistic,
  Loglogistic,
  Loglogistic3,
};

inline constexpr int DISTRIBUTION_FAMILY_COUNT = 14;
inline constexpr std::array<DistributionFamily, DISTRIBUTION_FAMILY_COUNT> ALL_DISTRIBUTION_FAMILIES = {
    DistributionFamily::Normal,      DistributionFamily::Lognormal,    DistributionFamily::Lognormal3,
    DistributionFamily::Exponential, DistributionFamily::Exponential2, DistributionFamily::Weibull,
    DistributionFamily::Weibull3,    DistributionFamily::Gamma,        DistributionFamily::Gamma3,
    DistributionFamily::Sev,         DistributionFamily::Lev,          DistributionFamily::Logistic,
    DistributionFamily::Loglogistic, DistributionFamily::Loglogistic3,
};

// "normal", "lognormal3", ...: the names the JSON and the command line use.
std::string_view DistributionName(DistributionFamily family);
std::optional<DistributionFamily> DistributionFromName(std::string_view name);

// Families of positive values only; a family with a threshold instead lives
// above its fitted threshold.
bool NeedsPositiveValues(DistributionFamily family);
bool HasThreshold(DistributionFamily family);
// The 2-parameter fit a 3-parameter one is tested against; the family itself
// for the others.
DistributionFamily WithoutThreshold(DistributionFamily family);

// The fitted parameters; which of them a family has says ParameterKeys.
struct DistributionParameters {
  double location = 0;   // normal: the mean; the log families: of ln(x - threshold)
  double shape = 0;      // weibull, gamma
  double scale = 0;      // normal: the sd; the log families: of ln(x - threshold)
  double threshold = 0;  // names ending in 2 or 3; 0 for the others
};

enum class ParameterKey { Mean, Sd, Location, Shape, Scale, Threshold };

std::string_view ParameterName(ParameterKey key);
// In the order the JSON lists them.
std::span<const ParameterKey> ParameterKeys(DistributionFamily family);
double ParameterValue(const DistributionParameters& parameters, ParameterKey key);

// One member of a family. Each family is a standard shape (normal, logistic,
// smallest or largest extreme value, gamma) on t = x - threshold or on
// t = ln(x - threshold), moved and stretched: z = (t - location) / scale.
class FittedDistribution {
 public:
  FittedDistribution(DistributionFamily family, const DistributionParameters& parameters);

  DistributionFamily Family() const { return family_; }
  const DistributionParameters& Parameters() const { return parameters_; }

  double Cdf(double x) const;
  // 1 - F(x) from its own formula, exact far in the upper tail.
  double Survival(double x) const;
  struct LogTails {
    double logCdf = 0, logSurvival = 0;
  };
  // ln F(x) and ln(1 - F(x)), each from its own formula, never one from the
  // other by subtraction.
  LogTails LogTailsAt(double x) const;
  double Quantile(double p) const;
  double Density(double x) const;

  // The probability plot's paper: against the axis value t(x) the fitted
  // distribution is the straight line z = (t - location) / scale, where z is
  // the standard shape's quantile of the cumulative probability.
  bool LogAxis() const { return logAxis_; }
  double AxisValue(double x) const;
  double StandardQuantile(double p) const;
  double LineAt(double axisValue) const { return (axisValue - location_) / scale_; }

 private:
  enum class Shape { Normal, Logistic, SmallestExtreme, LargestExtreme, Gamma };

  // z of x inside the support; false below the threshold (or at or below 0).
  bool Standardise(double x, double& z) const;

  DistributionFamily family_;
  DistributionParameters parameters_;
  Shape shape_ = Shape::Normal;
  bool logAxis_ = false;
  double location_ = 0, scale_ = 1, gammaShape_ = 1;
};

}  // namespace ketu
