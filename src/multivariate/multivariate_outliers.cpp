/*
 * Checks whether the process rectangle lies within the tolerances, both for the active variable
 * and for the whole vector. The rectangle is the axis extent of the fitted ellipsoid.
 * MultiOutliers runs the shared setup, then the indices routine, then CheckProcessRectangle on the
 * region that routine returned. It writes the two answers as yes/no conclusion rows.
 */
#include "multivariate/multivariate_outliers.h"

#include "core/app.h"
#include "core/computations.h"
#include "multivariate/multivariate_setup.h"

namespace ketu {

ToleranceCheck CheckProcessRectangle(const DataMatrix& data, const ProcessRegionResult& region, int k, int a) {
  // A variable is inside only when both process bounds fall within its limits. For example, LPR
  // 9.2 and UPR 10.8 against LSL 9 and USL 11 is inside, but UPR 11.1 is not.
  const auto inside = [&](int j) { return region.upper[j] <= data.USL[j] && region.lower[j] >= data.LSL[j]; };
  ToleranceCheck check;
  check.variableInside = inside(a);
  check.vectorInside = true;
  // This starts true and stays true only while every variable 1..k is inside.
  for (int j = 1; j <= k; ++j) check.vectorInside = check.vectorInside && inside(j);
  return check;
}

namespace {

const Text kOutliersTitle{"Odlehlé hodnoty", "Outliers"};
const Text kVariableConclusion{"Složka v toleranci:   ", "Variable in tolerance:"};
const Text kVectorConclusion{"Vektor v toleranci:   ", "Vector in tolerance:  "};

}  // namespace

void MultiOutliers(App& app) {
  app.graph = GraphKind::MultiOutliers;
  app.SetTitle(MULTIVARIATE_TITLE_PREFIX, kOutliersTitle.cs.c_str(), kOutliersTitle.en.c_str());
  const MultivariateState state = MultivariateSetup(app);
  app.SetResultView(MultivariateRows(app, {P::i, P::iy, P::kVars, P::LSL, P::T, P::USL, P::LPR, P::UPR, P::MCp,
                                           P::IllConditioned, P::Conclusion, P::Verdict}));
  app.MarkInputs({P::i, P::iy, P::kVars, P::LSL, P::T, P::USL});

  SetConclusion(app, P::Conclusion, kVariableConclusion, PLACEHOLDER_5);
  SetConclusion(app, P::Verdict, kVectorConclusion, PLACEHOLDER_5);
  const IndicesResult r = RunMultivariateIndices(app, state);
  // Only an inverted covariance yields a region to check; otherwise both rows keep their
  // placeholders.
  if (r.ok) {
    // The limits of the active variable were stored into the matrix by the
    // setup, so the matrix holds every variable's own limits.
    const ToleranceCheck check = CheckProcessRectangle(app.data, r.region, state.k, state.a);
    app.reg[P::Conclusion].symbol = check.variableInside ? app.YesWord() : app.NoWord();
    app.reg[P::Verdict].symbol = check.vectorInside ? app.YesWord() : app.NoWord();
  }
  ConditionWarning(app);
}

}  // namespace ketu
