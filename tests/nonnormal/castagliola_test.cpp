// Castagliola's method: the regression points with ties, the worked
// examples, agreement with an independent least-squares fit at every degree
// (also where raw powers of x are hopelessly ill-conditioned), the cases
// without indices, and the view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/computations.h"
#include "nonnormal/castagliola.h"
#include "nonnormal_session.h"
#include "stats/distributions.h"
#include "stats/matrix.h"
#include "test_support.h"

namespace ketu {
namespace {

using test::AbsolutelyNear;
using test::RelativelyNear;

// Log-odds of p, used to rebuild the expected regression values.
double Logit(double p) { return std::log(p / (1 - p)); }

// For sorted {1, 2, 2, 2, 3, 4, 5} each distinct value below the largest becomes one point, with P
// equal to the share of values up to and including it. The three 2s give P = (1 + 3) / 7 = 4/7. In
// SSY a tied point's squared logit counts once per observation, hence the factor 3. belowTop
// counts the 6 values under the largest.
TEST(NonnormalCastagliolaPoints, TiesCountOncePerPointAndOncePerObservationInSSY) {
  const RegressionPoints pts = BuildRegressionPoints(std::vector<double>{1, 2, 2, 2, 3, 4, 5});
  EXPECT_EQ(pts.U, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(pts.P, (std::vector<double>{1.0 / 7, 4.0 / 7, 5.0 / 7, 6.0 / 7}));
  const double y2 = Logit(4.0 / 7);
  EXPECT_TRUE(RelativelyNear(Logit(1.0 / 7) * Logit(1.0 / 7) + 3 * y2 * y2 + Logit(5.0 / 7) * Logit(5.0 / 7) +
                                 Logit(6.0 / 7) * Logit(6.0 / 7),
                             pts.SSY, 1e-15));
  EXPECT_EQ(pts.belowTop, 6);
}

// The largest value would get P = 1, whose logit is infinite, so its whole group is left out. Here
// only 1 and 2 remain, and data with every value equal give no points.
TEST(NonnormalCastagliolaPoints, TheLargestGroupIsNeverAPoint) {
  const RegressionPoints pts = BuildRegressionPoints(std::vector<double>{1, 2, 3, 3, 3});
  EXPECT_EQ(pts.U, (std::vector<double>{1, 2}));
  EXPECT_EQ(pts.belowTop, 2);
  EXPECT_EQ(BuildRegressionPoints(std::vector<double>{4, 4, 4}).m(), 0);
}

// One worked example: data, degree k, tolerance limits, expected coefficients in x (empty when not
// checked), and expected deviation (NO_VALUE when not checked), Cpk and Cp.
struct Example {
  std::string name;
  std::vector<double> values;
  double k, LSL, USL;
  std::vector<double> c;  // published coefficients of the polynomial in x (may be empty)
  double deviation, Cpk, Cp;
};

TEST(NonnormalCastagliolaIndices, WorkedExamples) {
  const std::vector<double> twelve{2.1, 3.4, 1.9, 5.6, 4.4, 3.8, 2.9, 4.1, 3.3, 3.9, 2.5, 3.1};
  const Example examples[] = {
      {"1..10, degree 1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1, 0, 12, {-2.50797, 0.50159}, 0.018668, 0.47914, 0.55553},
      {"twelve values, degree 2", twelve, 2, 0, 8, {-3.80816, 0.52961, 0.19195}, NO_VALUE, 0.67323, 1.09090},
      {"the minimum count", {1, 2, 3, 4, 5}, 1, 0, 6, {}, NO_VALUE, 0.44162, 0.51385},
  };
  for (const auto& e : examples) {
    const CastagliolaResult r = CastagliolaIndices(e.values, e.k, e.LSL, e.USL);
    // Published to five decimals (the deviation to six).
    EXPECT_TRUE(AbsolutelyNear(e.Cpk, r.Cpk, 5e-6)) << e.name;
    EXPECT_TRUE(AbsolutelyNear(e.Cp, r.Cp, 5e-6)) << e.name;
    if (e.deviation != NO_VALUE) {
      EXPECT_TRUE(AbsolutelyNear(e.deviation, r.deviation, 5e-7)) << e.name;
    }
    // The fitted logit at x = -1, 0, 1 gives the coefficients in x.
    const auto logitAt = [&](double x) { return Logit(r.fit.Evaluate(x)); };
    // For a logit p(x) = c0 + c1 x + c2 x^2: p(0) = c0, (p(1) - p(-1)) / 2 = c1, and (p(1) +
    // p(-1)) / 2 - p(0) = c2. This is exact for degrees 1 and 2, whatever centring the fit uses
    // internally.
    const double c0 = logitAt(0), c1 = (logitAt(1) - logitAt(-1)) / 2, c2 = (logitAt(1) + logitAt(-1)) / 2 - c0;
    if (!e.c.empty()) {
      EXPECT_TRUE(AbsolutelyNear(e.c[0], c0, 5e-6)) << e.name;
      EXPECT_TRUE(AbsolutelyNear(e.c[1], c1, 5e-6)) << e.name;
    }
    if (e.c.size() == 3) {
      EXPECT_TRUE(AbsolutelyNear(e.c[2], c2, 5e-6)) << e.name;
    }
  }
  // Ten distinct values give 9 points once the largest is dropped, and twelve distinct values give
  // 11. zU and zL are the normal quantiles of the fitted probabilities at USL and LSL.
  const CastagliolaResult first = CastagliolaIndices(examples[0].values, 1, 0, 12);
  EXPECT_EQ(first.points.m(), 9);
  EXPECT_TRUE(AbsolutelyNear(1.89575, first.zU, 5e-6));
  EXPECT_TRUE(AbsolutelyNear(-1.43741, first.zL, 5e-6));
  EXPECT_EQ(CastagliolaIndices(twelve, 2, 0, 8).points.m(), 11);
}

// The least-squares polynomial of one degree through the normal equations in
// raw powers of x, as the method is usually written; fine for degrees 1, 2.
std::array<double, 6> RawPowerFit(const RegressionPoints& pts, int d) {
  // The normal equations are A[r][s] = sum of U^(r+s) and b[r] = sum of Y U^r. Matrix10 and
  // Vector10 are indexed from 1 here, hence the +1 offsets. The result holds the coefficient of
  // x^i in out[i], zero-padded to six entries.
  Matrix10 A{};
  Vector10 b{};
  for (int j = 0; j < pts.m(); ++j) {
    // Holds U^0 to U^(2d), enough for degrees up to 5.
    double power[11];
    power[0] = 1;
    for (int e = 1; e <= 2 * d; ++e) power[e] = power[e - 1] * pts.U[j];
    for (int r = 0; r <= d; ++r) {
      for (int s = 0; s <= d; ++s) A[r + 1][s + 1] += power[r + s];
      b[r + 1] += pts.Y[j] * power[r];
    }
  }
  const Vector10 c = SolveLinearSystem(A, b, d + 1);
  std::array<double, 6> out{};
  for (int i = 0; i <= d; ++i) out[i] = c[i + 1];
  return out;
}

// An independent fit: Householder QR of the design matrix in extended
// precision, in x standardised by the points' mean and standard deviation.
struct ReferenceFit {
  // The fit works in t = (x - centre) / scale, and c holds the coefficients of t^0, t^1 and so on.
  long double centre, scale;
  std::vector<long double> c;
  // Evaluates the polynomial in t by Horner's rule from the top coefficient down and returns its
  // logistic 1 / (1 + e^-p).
  double At(double x) const {
    const long double t = (x - centre) / scale;
    long double p = 0;
    for (std::size_t i = c.size(); i-- > 0;) p = p * t + c[i];
    return static_cast<double>(1 / (1 + std::exp(-p)));
  }
};

// Standardises the points' U with their mean and population standard deviation (divisor m) and
// fills the design matrix with powers of t. Householder reflections triangularise it while
// applying the same reflections to Y, and back substitution then solves R c = Q^T y.
ReferenceFit QrFit(const RegressionPoints& pts, int d) {
  const int m = pts.m(), p = d + 1;
  long double mean = 0, var = 0;
  for (double u : pts.U) mean += u;
  mean /= m;
  for (double u : pts.U) var += (u - mean) * (u - mean);
  ReferenceFit fit{mean, std::sqrt(var / m), std::vector<long double>(p)};
  std::vector<std::vector<long double>> a(m, std::vector<long double>(p));
  std::vector<long double> y(pts.Y.begin(), pts.Y.end());
  for (int i = 0; i < m; ++i) {
    const long double t = (pts.U[i] - fit.centre) / fit.scale;
    long double power = 1;
    for (int j = 0; j < p; ++j, power *= t) a[i][j] = power;
  }
  for (int k = 0; k < p; ++k) {  // Householder reflection of column k
    long double norm = 0;
    for (int i = k; i < m; ++i) norm += a[i][k] * a[i][k];
    norm = std::sqrt(norm);
    // Taking alpha with the opposite sign to a[k][k] makes v[k] = a[k][k] - alpha a sum rather
    // than a difference, so no digits cancel.
    const long double alpha = a[k][k] > 0 ? -norm : norm;
    std::vector<long double> v(m, 0);
    for (int i = k; i < m; ++i) v[i] = a[i][k];
    v[k] -= alpha;
    long double vv = 0;
    for (int i = k; i < m; ++i) vv += v[i] * v[i];
    // Applies I - 2 v v^T / (v^T v) to one column, given as an accessor returning a reference, so
    // the same code serves the columns of a and y.
    const auto reflect = [&](auto column) {
      long double dot = 0;
      for (int i = k; i < m; ++i) dot += v[i] * column(i);
      for (int i = k; i < m; ++i) column(i) -= 2 * dot / vv * v[i];
    };
    for (int j = k; j < p; ++j) reflect([&](int i) -> long double& { return a[i][j]; });
    // Reflecting y along with a keeps rows 0 to p-1 of y equal to Q^T y. Rows from p on hold only
    // the residual and are never read.
    reflect([&](int i) -> long double& { return y[i]; });
  }
  for (int k = p - 1; k >= 0; --k) {
    long double s = y[k];
    for (int j = k + 1; j < p; ++j) s -= a[k][j] * fit.c[j];
    fit.c[k] = s / a[k][k];
  }
  return fit;
}

// Forty values around 10 with a spread of 0.08, skewed to the right.
std::vector<double> NarrowSkewedSample() {
  std::vector<double> v;
  for (int i = 1; i <= 40; ++i) {
    // Fractional parts of multiples of a fixed step scatter u over [0, 1). Squaring crowds the
    // values toward 9.97 and leaves a tail toward 10.05.
    const double u = std::fmod(i * 0.6180339887498949, 1.0);
    // Rounding to four decimals can give tied values, so the tie handling of the points is
    // exercised as well.
    v.push_back(std::nearbyint((9.97 + 0.08 * u * u) * 1e4) / 1e4);
  }
  return v;
}

TEST(NonnormalCastagliolaIndices, EveryDegreeMatchesAnIndependentLeastSquaresFit) {
  const std::vector<double> sample = NarrowSkewedSample();
  const double LSL = 9.965, USL = 10.05;  // just beyond the data: no saturation
  // The points are built from sorted values, as CastagliolaIndices does internally, so the
  // reference sees the same points.
  const RegressionPoints pts = BuildRegressionPoints(SortedValues(sample));
  for (int d = 1; d <= 5; ++d) {
    const CastagliolaResult r = CastagliolaIndices(sample, d, LSL, USL);
    const ReferenceFit ref = QrFit(pts, d);
    // The indices are then Cpk = min(zU, -zL) / 3 and Cp = (zU - zL) / 6.
    const double zU = NormalQuantile(ref.At(USL)), zL = NormalQuantile(ref.At(LSL));
    ASSERT_NE(r.Cpk, NO_VALUE) << "degree " << d;
    // The centred normal equations lose a few digits to conditioning, far
    // from the 1e-3 level where raw powers of degree 3 to 5 already fail.
    EXPECT_TRUE(RelativelyNear(std::min(zU, -zL) / 3, r.Cpk, 1e-8)) << "degree " << d;
    EXPECT_TRUE(RelativelyNear((zU - zL) / 6, r.Cp, 1e-8)) << "degree " << d;
    // The fitted curve itself is compared at three interior x, not only the quantiles at the
    // limits.
    for (double x : {9.97, 10.0, 10.03}) EXPECT_TRUE(AbsolutelyNear(ref.At(x), r.fit.Evaluate(x), 1e-10)) << d;
  }
}

TEST(NonnormalCastagliolaIndices, LowDegreesAgreeWithRawPowerNormalEquations) {
  // Where raw powers are well enough conditioned (values of order 1 to 10
  // with a spread of the same order), both ways give the same curve.
  const std::vector<std::vector<double>> samples{
      {2.1, 3.4, 1.9, 5.6, 4.4, 3.8, 2.9, 4.1, 3.3, 3.9, 2.5, 3.1},
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
      {1, 2, 2, 2, 3, 4, 5},
  };
  for (const auto& sample : samples) {
    const RegressionPoints pts = BuildRegressionPoints(SortedValues(sample));
    for (int d = 1; d <= 2; ++d) {
      const std::array<double, 6> raw = RawPowerFit(pts, d);
      const LogisticFit fit = FitLogisticPolynomial(pts, d);
      // Two data values and one point between data values, each sample having at least six values.
      for (double x : {sample[0], sample[3], sample[5] + 0.5}) {
        EXPECT_TRUE(RelativelyNear(LogisticPolynomial(d, raw, x), fit.Evaluate(x), 1e-9)) << "degree " << d;
      }
    }
  }
}

// The degree is k rounded to the nearest integer with halves to even: 2.5 gives 2, 3.5 gives 4 and
// 1.4 gives 1.
TEST(NonnormalCastagliolaIndices, DegreeIsKRoundedHalvesToEven) {
  const std::vector<double> v{1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(CastagliolaIndices(v, 2.5, 0, 9).fit.degree, 2);
  EXPECT_EQ(CastagliolaIndices(v, 3.5, 0, 9).fit.degree, 4);
  EXPECT_EQ(CastagliolaIndices(v, 1.4, 0, 9).fit.degree, 1);
}

TEST(NonnormalCastagliolaIndices, CasesWithoutIndices) {
  struct Case {
    std::string name;
    std::vector<double> values;
    double k, LSL, USL;
  };
  // Four values fall short of the five of the minimum-count example. {1, 1, 2, 2, 3} leaves two
  // points, and equal values leave none.
  const Case cases[] = {
      {"four values", {1, 2, 3, 4}, 1, 0, 6},
      {"LSL above the fitted median", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1, 7, 12},
      {"USL below the fitted median", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1, 0, 4},
      // Two points cannot determine four coefficients.
      {"fewer points than coefficients", {1, 1, 2, 2, 3}, 3, 0, 4},
      {"all values equal", {5, 5, 5, 5, 5}, 1, 0, 9},
  };
  for (const auto& c : cases) {
    const CastagliolaResult r = CastagliolaIndices(c.values, c.k, c.LSL, c.USL);
    EXPECT_EQ(r.Cpk, NO_VALUE) << c.name;
    EXPECT_EQ(r.Cp, NO_VALUE) << c.name;
    EXPECT_EQ(r.deviation, NO_VALUE) << c.name;
  }
  // With the points 1 and 2, degree 3 cannot be fitted, but the two coefficients of degree 1 can.
  EXPECT_FALSE(FitLogisticPolynomial(BuildRegressionPoints(std::vector<double>{1, 1, 2, 2, 3}), 3).defined);
  EXPECT_TRUE(FitLogisticPolynomial(BuildRegressionPoints(std::vector<double>{1, 1, 2, 2, 3}), 1).defined);
}

// Beyond |p| = 80 the logistic is fixed at exactly 1 or 0; at 79 the full formula still applies.
TEST(NonnormalCastagliolaIndices, LogisticPolynomialSaturatesBeyondEighty) {
  const std::array<double, 6> c{0, 1, 0, 0, 0, 0};
  EXPECT_EQ(LogisticPolynomial(1, c, 80.5), 1.0);
  EXPECT_EQ(LogisticPolynomial(1, c, -80.5), 0.0);
  EXPECT_EQ(LogisticPolynomial(1, c, 0), 0.5);
  EXPECT_TRUE(RelativelyNear(1 / (1 + std::exp(-79.0)), LogisticPolynomial(1, c, 79), 1e-15));
  // Horner's rule from the top coefficient: 1 + 2x + 3x^2 at x = 2 is 17.
  EXPECT_TRUE(RelativelyNear(1 / (1 + std::exp(-17.0)), LogisticPolynomial(2, {1, 2, 3, 0, 0, 0}, 2), 1e-15));
}

using nonnormal_test::Session;

// With data 1 to 10 and limits 0 and 12, the view shows the values of the degree-1 worked example.
TEST(NonnormalCastagliolaView, RowsValuesAndTitles) {
  Session t;
  t.Data({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  t.Limits(6, 0, 12);
  t.Choose("CastagliolovaMetoda1");
  EXPECT_EQ(t.Rows(), (std::vector<int>{P::n, P::kDegree, P::LSL, P::T, P::USL, P::x, P::s, P::PolyDeviation,
                                        P::CpkPoly, P::CpPoly}));
  EXPECT_EQ(t.Inputs(), (std::vector<int>{P::kDegree, P::LSL, P::T, P::USL}));
  EXPECT_EQ(t.app.graph, GraphKind::Castagliola);
  EXPECT_TRUE(AbsolutelyNear(0.47914, t.V(P::CpkPoly), 5e-6));
  EXPECT_TRUE(AbsolutelyNear(0.55553, t.V(P::CpPoly), 5e-6));
  EXPECT_TRUE(AbsolutelyNear(0.018668, t.V(P::PolyDeviation), 5e-7));
  EXPECT_EQ(t.V(P::x), 5.5);
  EXPECT_EQ(t.Titles(), (std::pair<std::string, std::string>{"Univariate PCI, NoN rozdělení: Castagliolova metoda",
                                                              "Univariate PCI, NoN distribution: Castagliola`s method"}));
  // The typed 2.5 stays displayed, while the fit uses degree 2, as rounding halves to even gives.
  t.Type(P::kDegree, "2.5");  // kept as typed, used as degree 2
  EXPECT_EQ(t.V(P::kDegree), 2.5);
  EXPECT_EQ(t.V(P::CpkPoly), CastagliolaIndices(std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 2, 0, 12).Cpk);
  // Four values give no indices, yet the three rows stay in place showing no value.
  t.Data({1, 2, 3, 4});
  t.Choose("CastagliolovaMetoda1");
  for (int entry : {P::PolyDeviation, P::CpkPoly, P::CpPoly}) EXPECT_EQ(t.V(entry), NO_VALUE);
}

}  // namespace
}  // namespace ketu
