// The distribution functions the capability report needs, from Boost.Math
// in plain double precision (no promotion to long double: the report's
// numbers need 1e-12, and the promotion costs several times the time).
#pragma once

#include <cstddef>

namespace ketu {

// Phi(x), accurate in relative terms far into the lower tail.
double StandardNormalCdf(double x);
// Phi^-1(p) for 0 < p < 1; -inf at 0 and +inf at 1.
double StandardNormalQuantile(double p);
// Lower-tail p-quantile of chi-square with `df` degrees of freedom (df > 0).
double ChiSquareLowerQuantile(double df, double p);

// The sum of term(i) for i = 0..n-1 in four interleaved partial sums, so
// that the additions need not wait for one another; rounding is of the same
// order as one running sum.
template <class Term>
double LaneSum(std::size_t n, Term term) {
  double a = 0, b = 0, c = 0, d = 0;
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    a += term(i);
    b += term(i + 1);
    c += term(i + 2);
    d += term(i + 3);
  }
  for (; i < n; ++i) a += term(i);
  return (a + b) + (c + d);
}

}  // namespace ketu
