// Capability of a normally distributed characteristic with a two-sided
// tolerance, symmetric around `T` or not.
#include "core/app.h"
#include "core/computations.h"
#include "core/sample_statistics.h"
#include "univariate/capability_formulas.h"

namespace ketu {

namespace {

void SetTwoSidedView(App& app, bool symmetric) {
  using namespace P;
  if (symmetric) {
    app.SetResultView({n, T, x, s, tau, USL, LSL, Cpm, Cpk, Cp, Cpmk, NC, R, Empty, Empty, Empty});
    app.MarkInputs({T, USL});
  } else {
    app.SetResultView({n, T, x, s, tau, USL, LSL, Empty, Cpk, CpmStar, Cpmk, NC, R, Empty, Empty, Empty});
    app.MarkInputs({T, USL, LSL});
  }
  if (!app.Sample()) app.MarkInputs({n, x, s});
}

}  // namespace

void NormalTwoSided(App& app) {
  const bool symmetric = app.symmetricTolerance;
  app.graph = GraphKind::Histogram;
  if (symmetric) {
    app.SetTitle("Univariate PCI, ", "N-rozdělení: Symetrická tolerance", "N-distribution: Symmetric tolerance");
  } else {
    app.SetTitle("Univariate PCI, ", "N-rozdělení: Nesymetrická tolerance", "N-distribution: Unsymmetric tolerance");
  }

  app.SaveTolerances();
  // A symmetric tolerance is given by T and USL alone: LSL mirrors USL.
  if (symmetric) app.V(P::LSL) = app.V(P::T) - (app.V(P::USL) - app.V(P::T));
  app.NoteWrittenTolerances();

  SetTwoSidedView(app, symmetric);
  app.V(P::n) = app.col.n;
  SampleStatistics(app.Sample(), app.col.values(), app.col.n, app.reg);
  ClassicIndices(app.reg);

  // Shown in both views, so computed in both: an unsymmetric view must not
  // show what an earlier symmetric run left.
  app.V(P::NC) = NonconformingFraction(app.V(P::OneSidedLower), app.V(P::OneSidedUpper));
  app.V(P::R) = Robustness(app.V(P::Cpk));
}

}  // namespace ketu
