// The distribution functions the capability report needs, from Boost.Math
// in plain double precision (no promotion to long double: the report's
// numbers need 1e-12, and the promotion costs several times the time).
#pragma once

namespace ketu {

// Phi(x), accurate in relative terms far into the lower tail.
double StandardNormalCdf(double x);
// Phi^-1(p) for 0 < p < 1; -inf at 0 and +inf at 1.
double StandardNormalQuantile(double p);
// Lower-tail p-quantile of chi-square with `df` degrees of freedom (df > 0).
double ChiSquareLowerQuantile(double df, double p);

}  // namespace ketu
