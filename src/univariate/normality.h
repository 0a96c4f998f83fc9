// Normality tests of one column (skewness-kurtosis, Anderson-Darling) and
// the pure pieces of the normal Q-Q plot. Shapiro-Wilk: shapiro_wilk.h.
#pragma once

#include <span>
#include <vector>

#include "core/registry.h"

namespace ketu {

// Outcome of a normality test: statistic, critical value and verdict.
struct NormalityTest {
  double tk = NO_VALUE;        // test statistic
  double critical = NO_VALUE;  // ChiQ or t
  bool decided = false;
  bool normal = false;
};

// Jarque-Bera: TK = Sk^2/(6/n) + Ku^2/(24/n) against the upper-alfa point
// of chi-square(2). Sk, Ku are the moment estimates, NO_VALUE when unknown.
NormalityTest SkewKurtTest(int n, double sk, double ku, double alfa);

// Critical value of Anderson-Darling for n values (no level to choose).
double AndersonDarlingCritical(int n);

// Anderson-Darling A^2 of the values standardised by mean and s (divisor
// n - 1). The critical value exists from n = 20 on, the statistic also
// needs s > 0 and values that are not all equal.
NormalityTest AndersonDarlingTest(std::span<const double> values, double mean, double s);

// ln(1 - Phi(a)) from the asymptotic expansion of the normal tail,
// 1 - Phi(a) ~ phi(a)/a * (1 - 1/a^2 + 3/a^4 - 15/a^6 + 105/a^8). It stays
// finite where Phi rounds to 1; relative error below 1e-6 for a >= 8.
double LogNormalUpperTail(double a);

// The values as a sorted (ascending) copy: the order statistics x(1..n)
// that the normality tests and the Q-Q plot use.
std::vector<double> SortedCopy(std::span<const double> values);

// Q-Q plot abscissa of the i-th of n order statistics (i from 1): with
// p = i/(n + 1) and L = ln(1/p - 1), U = -9.4 L / (|L| + 14), a closed
// approximation of the standard normal quantile of p.
double QQPlottingPosition(int i, int n);

}  // namespace ketu
