/*
 * Builds a bootstrap confidence interval for Cpk and writes it into the result registry.
 * CpkConfidenceInterval sets up the view, caps the resample size m at n and runs the sample
 * statistics. It then passes the column's values to BootstrapCpkInterval, which draws the
 * resamples and turns each one's mean and s into a Cpk through BootstrapCpk. From those 1000
 * values it derives two intervals: a) mean ± z·sd, and b) the order statistics at the alfa/2 and 1
 * − alfa/2 ranks.
 */
#include "nonnormal/cpk_interval.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/computations.h"
#include "core/format.h"
#include "nonnormal/bootstrap_resamples.h"
#include "stats/distributions.h"
#include "stats/matrix.h"
#include "core/sample_statistics.h"

namespace ketu {

namespace {

const Text kHeading{"Intervalový odhad Cpk:", "Confidence interval:  "};

// The rank of an order statistic, kept inside the sorted values.
int Rank(double position) {
  // Rounds to the nearest integer and clamps to 1..R, so a tiny alfa still picks a valid entry:
  // alfa = 0.0001 gives 0.05, which rounds to 0 and becomes rank 1.
  return std::clamp(static_cast<int>(std::nearbyint(position)), 1, BOOTSTRAP_RESAMPLES);
}

}  // namespace

double BootstrapCpk(double mean, double s, double LSL, double T, double USL) {
  const bool spread = s > 0 && mean != NO_VALUE && T >= 0;
  const bool upperSide = spread && USL >= T;
  const bool lowerSide = spread && LSL <= T && LSL != NO_VALUE;
  // A resample whose index cannot be formed counts as 0 rather than being dropped, so it still
  // weighs in the mean and the lower percentile.
  if (!upperSide || !lowerSide) return 0;
  const double CpkU = (USL - mean) / (3 * s);
  const double CpkL = (mean - LSL) / (3 * s);
  // The smaller one-sided index: mean 10, s 0.5, LSL 8, USL 13 give CpkU = 3/1.5 = 2 and CpkL =
  // 2/1.5 ≈ 1.33, so 1.33.
  const double cpk = CpkL >= CpkU ? CpkU : CpkL;
  return cpk < 0 ? 0 : cpk;
}

BootstrapInterval BootstrapCpkInterval(std::span<const double> values, int m, double LSL, double T, double USL,
                                       double alfa, Random& rng) {
  BootstrapInterval r;
  constexpr int R = BOOTSTRAP_RESAMPLES;
  std::array<ResampleMoments, R> resamples;
  DrawResamples(values, m, rng, resamples);
  double S1 = 0, S2 = 0;
  for (int k = 0; k < R; ++k) {
    const double cpk = BootstrapCpk(resamples[k].mean, resamples[k].s, LSL, T, USL);
    r.cpk[k] = cpk;
    S1 += cpk;
    S2 += cpk * cpk;
  }

  r.mean = S1 / R;
  // Rounding can take the difference just below zero when all values agree.
  r.sd = std::sqrt(std::max(0.0, (S2 - S1 * S1 / R) / (R - 1)));
  // For alfa = 0.05 this is the 0.975 normal quantile, about 1.96.
  r.z = NormalQuantile(1 - alfa / 2);
  r.lowerA = r.mean - r.z * r.sd;
  // Only the lower end is cut at 0, since no resample Cpk is below 0.
  if (r.lowerA < 0) r.lowerA = 0;
  r.upperA = r.mean + r.z * r.sd;

  SortAscending(r.cpk);
  // With alfa = 0.05 the ranks are 25 and 975, so after sorting lowerB is cpk[24] and upperB is
  // cpk[974].
  r.lowerRank = Rank(R * alfa / 2);
  r.upperRank = Rank((1 - alfa / 2) * R);
  r.lowerB = r.cpk[r.lowerRank - 1];
  r.upperB = r.cpk[r.upperRank - 1];
  return r;
}

void CpkConfidenceInterval(App& app) {
  app.graph = GraphKind::None;
  app.SetTitle("Univariate PCI, ", "NoN rozdělení: Intervalový odhad Cpk", "NoN distribution: Confidence interval for Cpk");
  app.SetResultView({P::n, P::LSL, P::T, P::USL, P::alfa, P::kObs, P::Empty, P::Extra85, P::Extra86, P::Extra88,
                     P::Empty, P::Empty, P::Empty, P::Empty, P::Empty, P::Empty});
  app.MarkInputs({P::LSL, P::T, P::USL, P::alfa, P::kObs});

  const int n = app.col.n;
  app.V(P::n) = n;
  // m never exceeds n, and with ten values or fewer every resample has n values whatever kObs
  // says.
  if (n < app.V(P::kObs)) app.V(P::kObs) = n;
  if (n <= 10) app.V(P::kObs) = n;
  const int m = static_cast<int>(std::nearbyint(app.V(P::kObs)));
  SampleStatistics(app.Sample(), app.col.values(), n, app.reg);

  // Extra87 is cleared too; writeRow uses it only to format the lower limit, and it is not in the
  // result view.
  for (int entry : {P::Extra85, P::Extra86, P::Extra87, P::Extra88}) app.V(entry) = NO_VALUE;
  app.reg[P::Extra85].name = app.Tr(kHeading);
  app.reg[P::Extra86].name = "  a)                  ";
  app.reg[P::Extra88].name = "  b)                  ";
  // Without a sample or with fewer than two values per resample, the heading and bare row labels
  // stay, with NO_VALUE.
  if (!app.Sample() || m < 2) return;

  const BootstrapInterval r = BootstrapCpkInterval(app.col.values(), m, app.V(P::LSL), app.V(P::T), app.V(P::USL),
                                                   app.V(P::alfa), app.rng);
  // Values beyond the doubles (a tiny spread under limits of 1e300, sums
  // past the largest double) leave infinite or undefined resample Cpks; an
  // interval built on them cannot be computed.
  const bool finiteResamples =
      std::all_of(r.cpk.begin(), r.cpk.end(), [](double cpk) { return std::isfinite(cpk); });
  // Each row reads "lower <---> upper": the lower limit, formatted through
  // the spare record #87, goes into the name.
  const auto writeRow = [&app, finiteResamples](int entry, const char* label, double lower, double upper) {
    if (!finiteResamples || !std::isfinite(lower) || !std::isfinite(upper)) return;
    app.V(P::Extra87) = lower;
    app.reg[entry].name = CutToChars(label + FormatParameter(app.reg[P::Extra87], app.format), 40);
    app.V(entry) = upper;
  };
  writeRow(P::Extra86, "  a)          ", r.lowerA, r.upperA);
  writeRow(P::Extra88, "  b)          ", r.lowerB, r.upperB);
}

}  // namespace ketu
