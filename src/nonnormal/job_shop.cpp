/*
 * Computes the job-shop index CpT and the relative positions Q of single values against the
 * target, and, separately, a Cpk equivalent to an attribute nonconforming fraction. JobShopIndex
 * scans the values once for min, max and the mean of the defined |Q|, maps the extremes through
 * RelativePosition and picks one of five views. JobShop writes Qmin, Qmean and Qmax. It then shows
 * either the index rows or a single message line in Extra85. Attributes passes NC through
 * AttributesIndex and shows Z and Cpk.
 */
#include "nonnormal/job_shop.h"

#include <cmath>

#include "core/app.h"
#include "core/computations.h"
#include "stats/distributions.h"
#include "core/sample_statistics.h"

namespace ketu {

namespace {

// CpT when no value deviates from T on either side.
constexpr double kUnboundedIndex = 1e37;

// 100 / |Q|: the half tolerance over the relative deviation.
double Reach(double Q) { return Q != 0 ? 100 / std::fabs(Q) : kUnboundedIndex; }

}  // namespace

double RelativePosition(double x, double T, double LSL, double USL) {
  double Q = Q_UNDEFINED;
  // Example: T 10, USL 12, x 11 give 100·1/2 = 50; x 9 with LSL 6 gives 100·(−1)/4 = −25. When no
  // branch applies, Q stays Q_UNDEFINED.
  if (x > T && USL > T) Q = 100 * (x - T) / (USL - T);
  if (x < T && LSL < T) Q = 100 * (x - T) / (T - LSL);
  if (x == T) Q = 0;
  return Q;
}

JobShopResult JobShopIndex(std::span<const double> values, double T, double LSL, double USL) {
  JobShopResult r;
  const auto n = values.size();
  if (n > 0) {
    // The extremes and the sum of |Q| in one pass (the sum is used only
    // when the extremes are within the limits): one pass over the values
    // instead of two on every refresh.
    double min = values[0], max = values[0];
    double sum = 0;
    int counted = 0;
    for (double x : values) {
      // The else is enough because min and max both start at the first value.
      if (x > max) {
        max = x;
      } else if (x < min) {
        min = x;
      }
      const double Q = RelativePosition(x, T, LSL, USL);
      // Skips Q_UNDEFINED (1e38), so values on a side without tolerance do not enter the mean.
      if (Q < 1e37) {
        sum += std::fabs(Q);
        ++counted;
      }
    }
    r.Qmin = RelativePosition(min, T, LSL, USL);
    r.Qmax = RelativePosition(max, T, LSL, USL);
    // Any value outside the limits leaves Qmean and CpT at NO_VALUE.
    r.nonconforming = min < LSL || max > USL;
    if (!r.nonconforming) {
      if (counted > 0) r.Qmean = sum / counted;
      const double A = Reach(r.Qmin), B = Reach(r.Qmax);
      // Reach is 100/|Q|, and the worse extreme decides: Qmin −25 and Qmax 50 give 4 and 2, so CpT
      // = 2.
      r.CpT = A >= B ? B : A;
    }
  }
  if (r.nonconforming) {
    r.view = JobShopView::NonConforming;
  } else if (n == 0) {
    r.view = JobShopView::NoValues;
  } else if (r.CpT != kUnboundedIndex) {
    r.view = JobShopView::Index;
  } else {
    r.view = n == 1 ? JobShopView::SingleAtTarget : JobShopView::AllAtTarget;
  }
  return r;
}

AttributesResult AttributesIndex(double NC) {
  AttributesResult r;
  // With no nonconforming items the result only reports perfect; Z and Cpk stay NO_VALUE.
  if (NC == 0) {
    r.perfect = true;
    return r;
  }
  // NC = 0.00135 gives Z ≈ 3 and Cpk ≈ 1; an NC of 0.5 or more gives Z ≤ 0, and Cpk is then set to
  // 0.
  r.Z = NormalQuantile(1 - NC);
  r.Cpk = r.Z / 3;
  if (r.Cpk < 0) r.Cpk = 0;
  return r;
}

void JobShop(App& app) {
  app.graph = GraphKind::Histogram;
  app.SetTitle("Univariate PCI, ", "NoN rozdělení: Kusová výroba", "NoN distribution: Job shop environment");
  const int n = app.col.n;
  app.V(P::n) = n;
  app.V(P::Qmin) = NO_VALUE;
  app.V(P::Qmean) = NO_VALUE;
  app.V(P::Qmax) = NO_VALUE;
  SampleStatistics(app.Sample(), app.col.values(), n, app.reg);

  // Without a sample, the empty call yields the NoValues view with every Q at NO_VALUE.
  const JobShopResult r = app.Sample() ? JobShopIndex(app.col.values(), app.V(P::T), app.V(P::LSL), app.V(P::USL))
                                       : JobShopIndex({}, 0, 0, 0);
  app.V(P::Qmin) = r.Qmin;
  app.V(P::Qmean) = r.Qmean;
  app.V(P::Qmax) = r.Qmax;
  // When no index was formed, the registry's CpT entry is left as it was.
  if (r.CpT != NO_VALUE) app.V(P::CpT) = r.CpT;

  if (r.view == JobShopView::Index) {
    app.SetResultView({P::n, P::x, P::s, P::LSL, P::T, P::USL, P::Empty, P::CpT, P::Qmin, P::Qmean, P::Qmax,
                       P::Empty, P::Empty, P::Empty, P::Empty, P::Empty});
  } else {
    app.SetResultView({P::n, P::x, P::s, P::LSL, P::T, P::USL, P::Empty, P::Empty, P::Empty, P::Extra85,
                       P::Empty, P::Empty, P::Empty, P::Empty, P::Empty, P::Empty});
    TypPar& message = app.reg[P::Extra85];
    message.value = NO_VALUE;
    switch (r.view) {
      case JobShopView::NonConforming:
        message.name = "   Non conform product";
        break;
      case JobShopView::NoValues:
        message.name = "      N = 0           ";
        break;
      case JobShopView::SingleAtTarget:
        message.name = "Q(1)                  ";
        message.symbol = "    ";
        // The Q of the single value at T, which is 0.
        message.value = r.Qmax;
        break;
      default:
        message.name = "Q                     ";
        message.symbol = "    ";
        message.value = 0;
        break;
    }
  }
  app.MarkInputs({P::LSL, P::T, P::USL});
}

void Attributes(App& app) {
  app.graph = GraphKind::None;
  app.SetTitle("Univariate PCI, ", "NoN rozdělení: Atributy", "NoN distribution: Attributes");
  app.SetResultView({P::NC, P::Empty, P::Z, P::CpkPoly, P::Extra119, P::Empty, P::Empty, P::Empty, P::Empty,
                     P::Empty, P::Empty, P::Empty, P::Empty, P::Empty, P::Empty, P::Empty});
  app.MarkInputs({P::NC});
  const AttributesResult r = AttributesIndex(app.V(P::NC));
  app.V(P::Z) = r.Z;
  app.V(P::CpkPoly) = r.Cpk;
  app.V(P::Extra119) = NO_VALUE;
  // An NC above 0 clears the banner name.
  app.reg[P::Extra119].name = r.perfect ? "                 100% Quality" : "";
}

}  // namespace ketu
