#include "multivariate/multivariate_tests.h"

#include <cmath>
#include <vector>

#include "core/app.h"
#include "core/computations.h"
#include "multivariate/double_pair.h"
#include "multivariate/fixed_column_count.h"
#include "multivariate/multivariate_estimators.h"
#include "multivariate/multivariate_setup.h"
#include "stats/distributions.h"

namespace ketu {

namespace {

// Values beyond the doubles (1e300 squared) leave infinite sums that no
// later step can turn back into a statistic.
bool FiniteMatrix(const Matrix10& a, int k) {
  for (int i = 1; i <= k; ++i) {
    for (int j = 1; j <= k; ++j)
      if (!std::isfinite(a[i][j])) return false;
  }
  return true;
}

bool Usable(double determinant) { return determinant > 0.0 && std::isfinite(determinant); }

}  // namespace

StabilityResult MultivariateStabilityTest(const DataMatrix& data, int k, int n, bool countsEqual, double alfa) {
  StabilityResult r;
  r.critical = ChiSquareQuantile(k * (k + 1) / 2, alfa);
  if (n <= 1 || !countsEqual) return r;

  const MeanAndCovarianceResult ordinary = MeanAndCovariance(data, k, n);
  r.meanComputed = true;
  r.mean = ordinary.mean;
  const Matrix10& s1 = ordinary.cov;
  const Matrix10 d = SuccessiveDifferenceCovariance(data, k, n);
  Matrix10 pooled{};
  for (int i = 1; i <= k; ++i) {
    for (int j = 1; j <= k; ++j) pooled[i][j] = (s1[i][j] + d[i][j]) / 2.0;
  }

  r.det1 = Determinant(s1, k);
  r.det2 = Determinant(d, k);
  r.det3 = Determinant(pooled, k);
  if (!Usable(r.det1) || !Usable(r.det2) || !Usable(r.det3)) return r;

  // Box's correction for two samples of n - 1 degrees of freedom each.
  const double dof = n - 1;
  const double twoDof = 2 * n - 2;
  r.correction = 1.0 - (2.0 / dof - 1.0 / twoDof) * (2 * k * k + 3 * k - 1) / (6 * (k + 1));
  r.boxM = twoDof * std::log(r.det3) - dof * std::log(r.det1) - dof * std::log(r.det2);
  r.statistic = r.correction * r.boxM;
  r.verdictReached = true;
  r.stable = !(r.statistic > r.critical);
  return r;
}

namespace {

// d_tu for observation t (centred values a) and observation u (its image
// under W, `image[i]` holding component i for every u), as the bilinear form
// adds it up.
template <int K>
double PairTerm(const double (&a)[K], const double* const (&image)[K], std::size_t u) {
  double d = a[0] * image[0][u];
  for (int i = 1; i < K; ++i) d += a[i] * image[i][u];
  return d;
}

// The pair sums with the number of variables fixed at compile time, so that
// the inner products unroll. Over all n^2 pairs the sum of cubes is the cost
// of the whole test; its serial order is kept, and with it the result.
template <int K>
MardiaSums PairSums(const std::vector<double>& centred, const std::vector<double>& image, std::size_t n) {
  const double* images[K];
  for (int i = 0; i < K; ++i) images[i] = image.data() + i * n;
  MardiaSums sums;
  for (std::size_t t = 0; t < n; ++t) {
    double a[K];
    for (int i = 0; i < K; ++i) a[i] = centred[i * n + t];
    std::size_t u = 0;
#if KETU_DOUBLE_PAIR
    for (; u + 2 <= n; u += 2) {
      DoublePair d = a[0] * LoadPair(images[0] + u);
      for (int i = 1; i < K; ++i) d += a[i] * LoadPair(images[i] + u);
      const DoublePair cube = d * d * d;
      sums.cubes += cube[0];
      sums.cubes += cube[1];
    }
#endif
    for (; u < n; ++u) {
      const double d = PairTerm<K>(a, images, u);
      sums.cubes += d * d * d;
    }
    const double d = PairTerm<K>(a, images, t);
    sums.squares += d * d;
  }
  return sums;
}

}  // namespace

MardiaSums MardiaPairSums(const DataMatrix& data, int k, int n, const Vector10& mean, const Matrix10& w) {
  // W (x_u - m) is formed once per observation instead of once per pair:
  // the inner sums of the bilinear form are the same numbers either way.
  const auto size = static_cast<std::size_t>(n);
  std::vector<double> centred(static_cast<std::size_t>(k) * size);
  std::vector<double> image(static_cast<std::size_t>(k) * size);
  for (std::size_t t = 0; t < size; ++t) {
    Vector10 b{};
    for (int j = 1; j <= k; ++j) {
      b[j] = data.values[j][t + 1] - mean[j];
      centred[(j - 1) * size + t] = b[j];
    }
    for (int i = 1; i <= k; ++i) {
      double inner = 0.0;
      for (int j = 1; j <= k; ++j) inner += w[i][j] * b[j];
      image[(i - 1) * size + t] = inner;
    }
  }
  return WithFixedColumnCount(k, [&]<int K>() { return PairSums<K>(centred, image, size); });
}

NormalityResult MultivariateNormalityTest(const DataMatrix& data, int k, int n, bool countsEqual, double alfa) {
  NormalityResult r;
  if (n <= 2 || !countsEqual) return r;

  MeanAndCovarianceResult estimate = MeanAndCovariance(data, k, n);
  const double count = n;
  for (int i = 1; i <= k; ++i) {
    for (int j = 1; j <= k; ++j) estimate.cov[i][j] = estimate.cov[i][j] * count;
  }
  if (!FiniteMatrix(estimate.cov, k)) return r;
  // W = (n S)^-1, so d_tu = (x_t - m)' S^-1 (x_u - m) / n.
  const Inversion inversion = InvertSymmetricMatrix(estimate.cov, k);
  if (!inversion.ok) return r;
  r.inverted = true;
  r.cond = inversion.cond;

  const MardiaSums sums = MardiaPairSums(data, k, n, estimate.mean, inversion.inverse);
  r.skewness = count * sums.cubes;
  r.kurtosis = count * sums.squares;
  r.skewStatistic = count * r.skewness / 6.0;

  const int kk2 = k * (k + 2);
  const double expected = static_cast<double>(kk2 * (n - 1)) / (n + 1);
  if (expected < r.kurtosis) {
    r.kurtStatistic = (r.kurtosis - kk2) / std::sqrt(static_cast<double>(8 * kk2) / count);
  } else {
    r.kurtStatistic =
        (r.kurtosis - static_cast<double>(kk2 * (n + k + 1)) / count) / std::sqrt(static_cast<double>(8 * kk2 * (n - 1)));
  }

  // The cubes of a nearly singular W can still overflow.
  if (!std::isfinite(r.skewStatistic) || !std::isfinite(r.kurtStatistic)) return NormalityResult{};

  r.skewCritical = ChiSquareQuantile(k * (k + 1) * (k + 2) / 6, alfa);
  r.kurtCritical = NormalQuantile(1.0 - alfa);
  r.skewNormal = r.skewCritical >= r.skewStatistic;
  r.kurtNormal = r.kurtCritical >= r.kurtStatistic;
  return r;
}

CentringResult MultivariateCentringTest(const DataMatrix& data, int k, int n, bool countsEqual, double alfa) {
  CentringResult r;
  if (n <= 2 || !countsEqual) return r;
  if (n > k) r.critical = FisherQuantile(k, n - k, alfa) * (k * (n - 1)) / (n - k);

  const MeanAndCovarianceResult estimate = MeanAndCovariance(data, k, n);
  r.mean = estimate.mean;
  if (!FiniteMatrix(estimate.cov, k)) return r;
  const Inversion inversion = InvertSymmetricMatrix(estimate.cov, k);
  if (!inversion.ok) return r;
  r.inverted = true;
  r.cond = inversion.cond;

  Vector10 offset{};
  for (int i = 1; i <= k; ++i) offset[i] = estimate.mean[i] - data.T[i];
  r.statistic = n * QuadraticForm(inversion.inverse, offset, k);
  // A target far outside (1e300) squares beyond the doubles.
  if (!std::isfinite(r.statistic)) {
    r.statistic = NO_VALUE;
    return r;
  }
  if (r.critical != NO_VALUE) {
    r.verdictReached = true;
    r.centred = !(r.statistic > r.critical);
  }
  return r;
}

// ----- the Computations -----

namespace {

const Text kStabilityTitle{"Test stability procesu", "Test - Stability of process"};
const Text kStabilityConclusion{"Stabilita procesu :   ", "Stability of process: "};
const Text kNormalityTitle{"Test normality", "Test of normality"};
const Text kSkewnessConclusion{"Normal Skewness :     ", "Normal Skewness :     "};
const Text kKurtosisConclusion{"Normal Kurtosis :     ", "Normal Kurtosis :     "};
const Text kCentringTitle{"Test centrování procesu", "Centralization"};
const Text kCentringConclusion{"Centralizace procesu: ", "Centralization:       "};

const std::string& Verdict(const App& app, bool yes) { return yes ? app.YesWord() : app.NoWord(); }

void Begin(App& app, const Text& title) {
  app.graph = GraphKind::None;
  app.SetTitle(MULTIVARIATE_TITLE_PREFIX, title.cs.c_str(), title.en.c_str());
}

}  // namespace

void MultiStability(App& app) {
  Begin(app, kStabilityTitle);
  const MultivariateState state = MultivariateSetup(app);
  app.SetResultView(MultivariateRows(
      app, {P::i, P::kVars, P::alfa, P::Empty, P::t, P::TK, P::Verdict}));
  app.MarkInputs({P::i, P::kVars, P::alfa});

  app.V(P::TK) = NO_VALUE;
  SetConclusion(app, P::Verdict, kStabilityConclusion, PLACEHOLDER_3);
  const StabilityResult r = MultivariateStabilityTest(app.data, state.k, state.n, state.counts.Equal(), app.V(P::alfa));
  app.V(P::t) = r.critical;
  if (r.meanComputed) app.multi.mean = r.mean;
  if (!r.verdictReached) return;
  app.V(P::TK) = r.statistic;
  app.reg[P::Verdict].symbol = Verdict(app, r.stable);
}

void MultiNormality(App& app) {
  Begin(app, kNormalityTitle);
  const MultivariateState state = MultivariateSetup(app);
  app.SetResultView(MultivariateRows(app, {P::i, P::kVars, P::alfa, P::g1m, P::g2m, P::Umulti1, P::Umulti2,
                                           P::IllConditioned, P::Conclusion, P::Verdict}));
  app.MarkInputs({P::i, P::kVars, P::alfa});

  for (int entry : {P::g1m, P::g2m, P::Umulti1, P::Umulti2, P::IllConditioned}) app.V(entry) = NO_VALUE;
  SetConclusion(app, P::Conclusion, kSkewnessConclusion, PLACEHOLDER_5);
  SetConclusion(app, P::Verdict, kKurtosisConclusion, PLACEHOLDER_5);
  const NormalityResult r = MultivariateNormalityTest(app.data, state.k, state.n, state.counts.Equal(), app.V(P::alfa));
  if (r.inverted) {
    app.V(P::IllConditioned) = r.cond;
    app.V(P::g1m) = r.skewness;
    app.V(P::g2m) = r.kurtosis;
    app.V(P::Umulti1) = r.skewStatistic;
    app.V(P::Umulti2) = r.kurtStatistic;
    app.reg[P::Conclusion].symbol = Verdict(app, r.skewNormal);
    app.reg[P::Verdict].symbol = Verdict(app, r.kurtNormal);
  }
  // Also after an early stop, so that a warning name left from an earlier
  // run never stands next to results that have no condition number.
  ConditionWarning(app);
}

void MultiCentring(App& app) {
  Begin(app, kCentringTitle);
  const MultivariateState state = MultivariateSetup(app);
  app.SetResultView(MultivariateRows(app, {P::i, P::Empty, P::kVars, P::LSL, P::T, P::USL, P::x, P::s, P::alfa,
                                           P::W2, P::F, P::IllConditioned, P::Verdict}));
  app.MarkInputs({P::i, P::kVars, P::LSL, P::T, P::USL, P::alfa});

  SetConclusion(app, P::Verdict, kCentringConclusion, PLACEHOLDER_3);
  for (int entry : {P::W2, P::F, P::IllConditioned}) app.V(entry) = NO_VALUE;
  const CentringResult r = MultivariateCentringTest(app.data, state.k, state.n, state.counts.Equal(), app.V(P::alfa));
  app.V(P::F) = r.critical;
  if (r.inverted) {
    app.V(P::IllConditioned) = r.cond;
    app.V(P::W2) = r.statistic;
  }
  if (r.verdictReached) app.reg[P::Verdict].symbol = Verdict(app, r.centred);
  ConditionWarning(app);
}

}  // namespace ketu
