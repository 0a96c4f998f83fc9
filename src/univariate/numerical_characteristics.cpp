// The descriptive statistics of the sample, and the distribution-free
// indices Cpp and CpT that compare each limit with the extreme observed value.
#include "core/app.h"
#include "core/computations.h"
#include "core/sample_statistics.h"
#include "univariate/capability_formulas.h"

namespace ketu {

void NumericalCharacteristics(App& app) {
  using namespace P;
  app.graph = GraphKind::Histogram;
  app.SetTitle("Univariate PCI: ", "Číselné charakteristiky", "Numerical characteristics");
  app.SetResultView({n, T, x, s, sgm, tau, xMinus3s, xPlus3s, sgm2, s2, tau2, Sk, Ku, Empty, Empty, Empty});
  app.MarkInputs({T});
  if (!app.Sample()) app.MarkInputs({n});

  app.V(n) = app.col.n;
  // No indices are computed here, because the view holds only descriptive statistics.
  SampleStatistics(app.Sample(), app.col.values(), app.col.n, app.reg);
}

void CppCpT(App& app) {
  using namespace P;
  app.graph = GraphKind::Histogram;
  app.SetTitle("Univariate PCI: ", "NoN-rozdělení:  Cpp,  CpT", "NoN-distribution:  Cpp,  CpT");
  app.SetResultView({n, x, T, LSL, USL, Xmin, Xmax, CpT, Cpp, Empty, Empty, Empty, Empty, Empty, Empty, Empty});
  app.MarkInputs({T, LSL, USL});
  // Without a sample, the extremes, n and x are typed by the user and marked as inputs.
  if (!app.Sample()) app.MarkInputs({n, x, Xmin, Xmax});

  app.V(n) = app.col.n;
  const Extremes e = SampleStatistics(app.Sample(), app.col.values(), app.col.n, app.reg);
  ClassicIndices(app.reg);
  // Only a sample's own extremes replace Xmin and Xmax. Otherwise the typed values stay and feed
  // the range indices below.
  if (app.Sample()) {
    app.V(Xmax) = e.max;
    app.V(Xmin) = e.min;
  }
  // Cpp and CpT compare each limit with the extreme on its side, so they take Xmin and Xmax rather
  // than s.
  const TwoSidedRangeIndices r =
      RangeIndicesTwoSided(app.V(x), app.V(T), app.V(LSL), app.V(USL), app.V(Xmin), app.V(Xmax));
  app.V(Cpp) = r.Cpp;
  app.V(CpT) = r.CpT;
}

}  // namespace ketu
