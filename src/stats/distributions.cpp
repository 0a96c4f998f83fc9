#include "stats/distributions.h"

#include <cmath>
#include <cstdio>

#include "stats/no_value.h"
#include "stats/grubbs_table.h"
#include "stats/normal_tail_coefficients.h"

namespace ketu {

namespace {

// The normal routines carry their intermediates in x87 extended precision;
// the literals are extended too, so the branch limits and constants are the
// decimal values as written, not their nearest doubles.
using Extended = long double;
constexpr Extended kInvSqrtTwoPi = 0.398942280401432700L;

// Guards the continued fraction against a last-bit oscillation that would
// never meet the exact stopping rule; it stops within about 110 steps
// everywhere it is used, so the cap never changes a result.
constexpr int kMaxFractionSteps = 10000;

// Phi(x) = 1/2 +- phi(x) (|x| + |x|^3/3 + |x|^5/(3*5) + ...): converges
// quickly near the centre.
Extended NormalSeries(Extended x, Extended a, Extended x2, Extended y) {
  Extended term = y * a;
  Extended sum = term;
  Extended k = 1;
  for (;;) {
    k = k + 2;
    term = term * x2 / k;
    const Extended next = sum + term;
    const bool grew = next > sum;
    sum = next;
    if (!grew) break;
  }
  return x > 0 ? 0.5L + sum : 0.5L - sum;
}

// Continued fraction for the upper tail Q(a) (Mills' ratio), evaluated by the
// three-term recurrence with rescaling; Phi(x) = 1 - Q(a) for x > 0.
Extended NormalContinuedFraction(Extended x, Extended a, Extended x2, Extended y) {
  const bool upper = x > 0;
  auto tail = [upper](Extended ratio) { return upper ? 1 - ratio : ratio; };
  Extended a1 = 2;
  Extended a2 = 0;
  Extended n = x2 + 3;
  Extended p1 = y;
  Extended q1 = a;
  Extended p2 = (n - 1) * y;
  Extended q2 = n * a;
  Extended m = tail(p1 / q1);
  Extended t = tail(p2 / q2);
  for (int step = 0; step < kMaxFractionSteps; ++step) {
    n = n + 4;
    a1 = a1 - 8;
    a2 = a2 + a1;  // -6, -20, -42, ...
    Extended s = a2 * p1 + n * p2;
    p1 = p2;
    p2 = s;
    s = a2 * q1 + n * q2;
    q1 = q2;
    q2 = s;
    if (q2 > 1e50L) {
      p1 = p1 * 1e-50L;
      p2 = p2 * 1e-50L;
      q1 = q1 * 1e-50L;
      q2 = q2 * 1e-50L;
    }
    const Extended r = m;
    m = t;
    t = tail(p2 / q2);
    if (t == m && t == r) break;
  }
  return t;
}

Extended NormalCdfCore(Extended x) {
  if (x == 0) return 0.5L;
  if (x < -75) return 0;
  if (x > 10) return 1;
  const Extended a = std::fabs(x);
  const Extended x2 = x * x;
  const Extended y = std::exp(-x2 / 2) * kInvSqrtTwoPi;
  if (x >= -3.5L && x <= 2.32L) return NormalSeries(x, a, x2, y);
  return NormalContinuedFraction(x, a, x2, y);
}

// The scaled upper tail G(a) = Q(a) exp(a^2/2) from its polynomial on the
// quarter [j/4, (j+1)/4) that holds a. The three leading terms, which carry
// nearly all of the value, are summed last by Horner's rule (rounding errors
// of the higher terms are damped by the fast decay of the coefficients); the
// higher terms go by Estrin's scheme, which keeps the dependency chain short.
double ScaledUpperTail(double a) {
  const int j = static_cast<int>(a * 4);
  // Exact for a >= 1/16 (the centre lies within a factor 2 of a); below, the
  // rounding of u is far beneath anything G can show.
  const double u = 8 * (a - (2 * j + 1) / 8.0);
  const double* c = normal_tail::kCoefficients[j];
  const double u2 = u * u, u4 = u2 * u2, u8 = u4 * u4;
  const double p34 = c[3] + c[4] * u, p56 = c[5] + c[6] * u, p78 = c[7] + c[8] * u;
  const double p9a = c[9] + c[10] * u, pbc = c[11] + c[12] * u;
  const double high = ((p34 + p56 * u2) + (p78 + p9a * u2) * u4) + pbc * u8;
  return c[0] + u * (c[1] + u * (c[2] + u * high));
}

// Q(a) = 1 - Phi(a) for 0 < a < 14 to a few units in the last place:
// exp(-a^2/2) G(a). The square is split exactly (Dekker) so that the
// exponential sees a^2 without rounding; its low part enters as the factor
// exp(-lo/2) = 1 - lo/2, lo being at most half a unit of a^2.
double UpperTail(double a) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double t = kSplitter * a;
  const double high = t - (t - a);
  const double low = a - high;
  const double square = a * a;
  const double squareLow = ((high * high - square) + 2 * high * low) + low * low;
  const double p = std::exp(-0.5 * square) * ScaledUpperTail(a);
  return p - p * (0.5 * squareLow);
}

// The written constant 0.398942280401432700 exceeds 1/sqrt(2 pi) by this
// relative amount; the written algorithm scales its series and continued
// fraction by it, and the fast form does the same so that both agree.
constexpr double kConstantExcess =
    static_cast<double>((kInvSqrtTwoPi - 0.398942280401432677939946059934L) / 0.398942280401432677939946059934L);

// Between -3.5 and this limit the written series forms Phi as 0.5 minus a
// sum close to 0.5; extended precision still leaves it a relative error of
// up to 1e-15 there (the cancellation magnifies it 2000-fold at -3.5). The
// few values that fall there take the written series itself, so the results
// stay equal; above the limit the fast form agrees to within 7e-16.
constexpr double kSeriesOnlyBelow = -3.0;

// Upper quantile of the F distribution by bisection on [lo, hi].
double FisherBisection(int m, int n, double alpha, double hi) {
  const auto g = [&](double x) { return (1 - alpha) - FisherCdf(m, n, x); };
  double lo = 0;
  double mid = 0;
  do {
    mid = (lo + hi) / 2;
    // Also stops when no double lies strictly between lo and hi, which the
    // size cap on hi keeps from happening before the width test is met.
    if (mid == lo || mid == hi) break;
    if (g(mid) * g(lo) > 0) {
      lo = mid;
    } else {
      hi = mid;
    }
  } while (std::fabs(hi - lo) > 0.0001);
  return mid;
}

}  // namespace

double NormalCdfReference(double x) {
  if (x <= -14) return 0;
  if (x >= 8) return 1;
  return static_cast<double>(NormalCdfCore(x));
}

// The written series and continued fraction cost about 200 ns per value in
// extended precision (Anderson-Darling needs one per observation); this
// form gives the same doubles to within a few units in the last place at a
// twentieth of that. The branch limits are those of the written algorithm,
// compared as it compares them, since the two sides scale by the constant
// differently.
double NormalCdf(double x) {
  if (x <= -14) return 0;
  if (x >= 8) return 1;
  if (x == 0) return 0.5;
  if (std::isnan(x)) return static_cast<double>(NormalCdfCore(x));  // whatever the written form makes of it
  if (x < -3.5L) {
    const double q = UpperTail(-x);
    return q + q * kConstantExcess;
  }
  if (x < 0) {
    if (x < kSeriesOnlyBelow) return static_cast<double>(NormalCdfCore(x));
    // 0.5 - sum, the sum being (0.5 - Q) scaled by the constant's excess.
    const double q = UpperTail(-x);
    return q - kConstantExcess * (0.5 - q);
  }
  const double q = UpperTail(x);
  if (x <= 2.32L) return (1 - q) + kConstantExcess * (0.5 - q);
  return 1 - q;
}

// Rational starting value (Hastings-type in t = sqrt(-2 ln b)) followed by
// one fourth-order Taylor correction through NormalCdf.
double NormalQuantile(double p) {
  if (p <= 1e-28) return -11.0;
  if (p >= 0.99999999999) return 6.7;
  const Extended b = p > 0.5 ? 1 - Extended{p} : Extended{p};
  const Extended t = std::sqrt(-2 * std::log(b));
  const Extended z0 =
      t - ((7.47395L * t + 494.877L) * t + 1673.72L) / (((t + 117.9407L) * t + 908.401L) * t + 659.935L);
  // 1 - NormalCdf(z0) is formed from the double result, which limits the
  // accuracy far out in the tail.
  const Extended upperTail = 1 - Extended{NormalCdf(static_cast<double>(z0))};
  const Extended d = (upperTail - b) / (std::exp(-z0 * z0 / 2) * 0.3989422804019L);
  const Extended z = z0 + d * (1 + d * (0.5L * z0 + d * (0.5L + z0 * (z0 + d * (0.75L * z0 * z0 + 0.875L))) / 3));
  return static_cast<double>(p >= 0.5 ? z : -z);
}

// Goldstein's approximation (CACM Algorithm 451) for df >= 3.
double ChiSquareQuantile(int df, double p) {
  if (df == 1) {
    const double z = NormalQuantile(p / 2);
    return z * z;
  }
  if (df == 2) return -2 * std::log(p);
  const double w = 1.0 / df;
  const double z = NormalQuantile(1 - p);
  const double u = z * std::sqrt(w);
  double h = 0;
  if (df < std::trunc(4 * std::fabs(z)) + 2) {
    h = 1.0000886 +
        u * (0.4713941 +
             u * (0.0001348028 + u * (-0.008553069 + u * (0.00312558 + u * (-0.0008426812 + u * 0.00009780499))))) +
        w * (-0.2237368 +
             u * (0.02607083 + u * (0.01128186 + u * (-0.01153761 + u * (0.005169654 + u * (0.00253001 - u * 0.001450117)))))) +
        w * w *
            (-0.01513904 +
             u * (-0.008986007 +
                  u * (0.02277679 + u * (-0.01323293 + u * (-0.006950356 + u * (0.001060438 + u * 0.001565326))))));
  } else {
    // No linear u-term inside the first bracket: 0.4714045 is followed by u^2.
    h = 1 +
        u * (0.4714045 +
             u * u * (-0.008729713 + u * (0.003292181 + u * (-0.0007274761 + u * (0.00003483789 + u * 0.00005406674))))) +
        w * (-0.2222222 + u * (0.02618914 + u * (0.01316872 + u * (-0.009699681 + u * (0.003135411 - u * 0.0002728484))))) +
        w * w * (-0.02304527 + u * (-0.01091214 + u * (0.01400483 - u * 0.00588609))) +
        w * w * w * (0.01264616 - u * 0.01425296);
  }
  return df * (h * h * h);
}

// Hill's algorithm (CACM Algorithm 396), p the two-tailed probability.
double StudentQuantile(int n, double p) {
  if (n < 1 || p <= 0 || p >= 1) return NO_VALUE;
  constexpr double kPi = 3.14159265358979323846;
  if (n == 1) {
    const double q = p * kPi / 2;
    return std::cos(q) / std::sin(q);
  }
  if (n == 2) return std::sqrt(2 / (p * (2 - p)) - 2);
  const double a = 1 / (n - 0.5);
  const double b = 48 / (a * a);
  double c = ((20700 * a / b - 98) * a - 16) * a + 96.36;
  const double d = ((94.5 / (b + c) - 3) / b + 1) * std::sqrt(a * kPi / 2) * n;
  double y = std::exp(std::log(d * p) * 2 / n);
  if (y > a + 0.05) {
    // Normal expansion.
    const double x = NormalQuantile(p / 2);
    y = x * x;
    if (n < 5) c = c + 0.3 * (n - 4.5) * (x + 0.6);
    c = (((0.05 * d * x - 5) * x - 7) * x - 2) * x + b + c;
    y = (((((0.4 * y + 6.3) * y + 36) * y + 94.5) / c - y - 3) / b + 1) * x;
    y = a * (y * y);
    y = y > 0.002 ? std::exp(y) - 1 : y + y * y / 2;
  } else {
    // Tail expansion.
    y = ((1 / (((n + 6) / (n * y) - 0.089 * d - 0.822) * (n + 2) * 3) + 0.5 / (n + 4)) * y - 1) * (n + 1) / (n + 2) +
        1 / y;
  }
  return std::sqrt(n * y);
}

// Exact finite series when a degree of freedom is even (incomplete beta with
// an integer parameter), the arctangent series when both are odd, and
// Paulson's normal approximation once m + n exceeds 500.
double FisherCdf(int m, int n, double x) {
  if (m < 0 || n < 0) std::fputs("Fisher !!!\n", stdout);
  if (x <= 0) return 0;
  const double q = n / (m * x + n);
  int k = m + n - 2;
  double s = 0;
  double result = 0;
  if (m % 2 == 0 && m <= 500) {
    const double p = 1 - q;
    if (m > 2) {
      for (int j = 1; j <= (m - 2) / 2; ++j) {
        k = k - 2;
        s = k * p / (m - 2 * j) * (1 + s);
      }
    }
    result = 1 - std::exp(std::log(q) * n / 2) * (1 + s);
  } else if (n % 2 == 0 && n <= 500) {
    if (n > 2) {
      for (int j = 1; j <= (n - 2) / 2; ++j) {
        k = k - 2;
        s = k * q / (n - 2 * j) * (1 + s);
      }
    }
    result = std::exp(std::log(1 - q) * m / 2) * (1 + s);
  } else if (m + n > 500) {
    const double g = 0.2222222222222222 / m;
    const double h = 0.2222222222222222 / n;
    const double c = std::exp(std::log(x) / 3);
    return NormalCdf(((1 - h) * c + g - 1) / std::sqrt(h * c * c + g));
  } else {
    const double r = m * x / n;
    const double bigH = 1 + r;
    const double l = r / bigH;
    const double y = std::sqrt(r);
    double a = 0;
    if (n > 1) {
      if (n > 3) {
        for (int j = 1; j <= (n - 3) / 2; ++j) {
          const double v = n - 2 * j;
          a = (v - 1) / v / bigH * (1 + a);
        }
      }
      a = y / bigH * (1 + a);
    }
    a = std::atan(y) + a;
    double b = 0;
    if (m > 1) {
      if (m > 3) {
        for (int j = 1; j <= (m - 3) / 2; ++j) {
          k = k - 2;
          b = k * l / (m - 2 * j) * (1 + b);
        }
      }
      double c = 1;
      if (n > 1) {
        for (int j = 1; j <= (n - 1) / 2; ++j) c = j * c / (j - 0.5) / bigH;
      }
      b = c * y / bigH * (1 + b);
    }
    result = (a - b) * 0.6366197723675814;
  }
  return result > 1 ? 1 : result;
}

// Bisection on [0, 400] as long as that interval holds the quantile. A
// quantile above 400 (small degrees of freedom with a small alpha, e.g. about
// 4052 for F(1, 1) at 0.01) would otherwise come out as 399.9999, so the upper
// end is doubled until it brackets the quantile. The cap keeps the spacing of
// doubles near hi (2^-15 below 2^38) finer than the 0.0001 stopping width.
// Negative degrees of freedom give no distribution to bracket: they keep the
// plain [0, 400] search and its one diagnostic line per evaluation.
double FisherQuantile(int m, int n, double alpha) {
  constexpr double kFirstUpper = 400;
  constexpr double kLargestUpper = 400.0 * (1 << 29);  // about 2.1e11
  double hi = kFirstUpper;
  if (m >= 0 && n >= 0) {
    while (hi < kLargestUpper && FisherCdf(m, n, hi) < 1 - alpha) hi = hi * 2;
  }
  return FisherBisection(m, n, alpha, hi);
}

double GrubbsCriticalValue(int n, bool useTable, double alpha) {
  if (alpha <= 0 || alpha >= 1 || n < 3) return NO_VALUE;
  if (useTable && n <= GrubbsTableLastN) return GrubbsTableValue(n, alpha);
  return NormalQuantile(std::exp(std::log(1 - alpha) / n));
}

}  // namespace ketu
