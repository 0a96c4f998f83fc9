/*
 * Wraps Boost.Math's erfc, erfc_inv and gamma_p_inv in double precision with errors ignored, to
 * give the normal CDF, its quantile and the chi-square lower quantile.
 */
#include "capability/report_math.h"

#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>
#include <limits>

namespace ketu {

namespace {

// Domain and overflow faults give NaN or infinity instead of throwing; the
// callers turn those into absent quantities.
namespace policies = boost::math::policies;
using NoPromotion = policies::policy<policies::promote_double<false>, policies::domain_error<policies::ignore_error>,
                                     policies::overflow_error<policies::ignore_error>,
                                     policies::evaluation_error<policies::ignore_error>>;
constexpr double kSqrtHalf = 0.70710678118654752440;

}  // namespace

double StandardNormalCdf(double x) {
  if (std::isnan(x)) return x;
  // Phi(x) = erfc(-x / sqrt 2) / 2: the lower tail comes straight from erfc, not as 1 minus
  // something near 1.
  return 0.5 * boost::math::erfc(-x * kSqrtHalf, NoPromotion());
}

double StandardNormalQuantile(double p) {
  if (p <= 0) return -std::numeric_limits<double>::infinity();
  if (p >= 1) return std::numeric_limits<double>::infinity();
  return -std::sqrt(2.0) * boost::math::erfc_inv(2 * p, NoPromotion());
}

double ChiSquareLowerQuantile(double df, double p) {
  // Chi-square with df degrees of freedom is twice a gamma variable of shape df / 2, so its
  // quantile is twice the regularized-gamma inverse.
  return 2 * boost::math::gamma_p_inv(df / 2, p, NoPromotion());
}

}  // namespace ketu
