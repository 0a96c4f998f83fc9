/*
 * Two multivariate capability Computations. MultiCapability runs the shared setup and the indices
 * routine, then fills the MCp, MCpm and MCpm(min) rows and answers yes only when MCpm exceeds its
 * critical value. CapabilityVectors runs the same setup but computes only the univariate Cpm and
 * Cpk of the active variable.
 */
#include "core/app.h"
#include "core/computations.h"
#include "multivariate/multivariate_setup.h"
#include "core/sample_statistics.h"

namespace ketu {

namespace {

const Text kCapabilityTitle{"Indexy MCpm, MCp", "Indexes MCpm, MCp"};
const Text kCapabilityConclusion{"Způsobilost procesu:  ", "Process capability:   "};
const Text kVectorsTitle{"Vektory Cpm, Cpk", "Vectors Cpm, Cpk"};

}  // namespace

void MultiCapability(App& app) {
  app.graph = GraphKind::None;
  app.SetTitle(MULTIVARIATE_TITLE_PREFIX, kCapabilityTitle.cs.c_str(), kCapabilityTitle.en.c_str());
  const MultivariateState state = MultivariateSetup(app);
  // The verdict row follows the warning row, so that nobody has to compare
  // MCpm with MCpm(min) by eye.
  app.SetResultView(MultivariateRows(app, {P::i, P::kVars, P::T, P::alfa, P::x, P::s, P::MCp, P::MCpmMin, P::MCpm,
                                           P::IllConditioned, P::Verdict}));
  app.MarkInputs({P::i, P::kVars, P::T, P::alfa});

  for (int entry : {P::MCp, P::MCpmMin, P::MCpm, P::IllConditioned}) app.V(entry) = NO_VALUE;
  SetConclusion(app, P::Verdict, kCapabilityConclusion, PLACEHOLDER_3);
  const IndicesResult r = RunMultivariateIndices(app, state);
  // A verdict needs both numbers from an inverted covariance. Otherwise the placeholder set above
  // stays, for example when n <= 2, the counts differ or the inversion failed.
  if (r.ok && r.mcpm != NO_VALUE && r.mcpmMin != NO_VALUE) {
    app.reg[P::Verdict].symbol = r.mcpm > r.mcpmMin ? app.YesWord() : app.NoWord();
  }
  // This comes last because it replaces the condition number in its row with the warning name (or
  // nothing) and empties the value.
  ConditionWarning(app);
}

void CapabilityVectors(App& app) {
  app.graph = GraphKind::None;
  app.SetTitle(MULTIVARIATE_TITLE_PREFIX, kVectorsTitle.cs.c_str(), kVectorsTitle.en.c_str());
  MultivariateSetup(app);
  app.SetResultView(MultivariateRows(
      app, {P::i, P::Empty, P::kVars, P::LSL, P::T, P::USL, P::x, P::s, P::Cpm, P::Cpk}));
  app.MarkInputs({P::i, P::kVars, P::LSL, P::T, P::USL});
  // One component of each vector: the user steps `i` through the variables.
  ClassicIndices(app.reg);
}

}  // namespace ketu
