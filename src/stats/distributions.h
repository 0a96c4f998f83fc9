// Distribution functions and critical values: pure routines.
#pragma once

namespace ketu {

double NormalCdf(double x);
// The series and continued fraction in extended precision, step by step as
// written; NormalCdf agrees with it to 1e-15 relative and is much faster.
// Kept for the tests that hold the two together.
double NormalCdfReference(double x);
double NormalQuantile(double p);
// Upper-p point of chi-square(df): P(chi2 > q) = p.
double ChiSquareQuantile(int df, double p);
// Two-tailed point of Student's t: P(|T| > t) = p; NO_VALUE outside the domain.
double StudentQuantile(int n, double p);
// P(F(m, n) <= x).
double FisherCdf(int m, int n, double x);
// x with FisherCdf(m, n, x) = 1 - alpha.
double FisherQuantile(int m, int n, double alpha);
// Critical value of the maximum normed residual; NO_VALUE outside the domain.
double GrubbsCriticalValue(int n, bool useTable, double alpha);

}  // namespace ketu
