// Capability of a normally distributed characteristic whose tolerance is
// one-sided (a missing limit) or degenerate (a limit equal to the target).
#include <string>

#include "core/app.h"
#include "core/computations.h"
#include "core/sample_statistics.h"
#include "univariate/capability_formulas.h"

namespace ketu {

namespace {

// The variants as the menu numbers them.
enum Variant : int { UpperInfinite = 1, LowerInfinite = 2, UpperIsTarget = 3, LowerIsTarget = 4, LowerTargetZero = 5 };

// An unknown variant adds no text to the title.
const char* VariantText(int variant) {
  switch (variant) {
    case UpperInfinite: return "Tolerance  USL=inf";
    case LowerInfinite: return "Tolerance  LSL=inf";
    case UpperIsTarget: return "Tolerance  USL=T";
    case LowerIsTarget: return "Tolerance  LSL=T>0";
    case LowerTargetZero: return "Tolerance  LSL=T=0";
    default: return "";
  }
}

void WriteLimits(App& app, int variant) {
  switch (variant) {
    // The missing limit becomes INFINITE_LIMIT, or its negative on the lower side.
    case UpperInfinite: app.V(P::USL) = INFINITE_LIMIT; break;
    case LowerInfinite: app.V(P::LSL) = -INFINITE_LIMIT; break;
    case UpperIsTarget: app.V(P::USL) = app.V(P::T); break;
    case LowerIsTarget: app.V(P::LSL) = app.V(P::T); break;
    case LowerTargetZero:
      // T is set to 0 first so that LSL copies the new value, leaving both at 0.
      app.V(P::T) = 0.0;
      app.V(P::LSL) = app.V(P::T);
      break;
    default: break;
  }
}

// The side whose limit stays finite is the one whose extreme matters.
bool UpperSideFinite(int variant) {
  // An infinite lower limit leaves the upper side finite, and the same holds for a target on the
  // lower limit.
  return variant == LowerInfinite || variant == LowerIsTarget || variant == LowerTargetZero;
}
bool LowerSideFinite(int variant) { return variant == UpperInfinite || variant == UpperIsTarget; }

void SetOneSidedView(App& app, int variant) {
  using namespace P;
  if (variant == UpperIsTarget || variant == LowerIsTarget) {
    app.SetResultView({n, T, x, s, tau, USL, LSL, Xmax, Xmin, CpT, Cpp, Empty, Empty, Empty, Empty, Empty});
  } else if (variant == LowerTargetZero) {
    app.SetResultView({n, T, x, s, tau, USL, LSL, Xmax, Xmin, Cs, Empty, Empty, Empty, Empty, Empty, Empty});
  } else {
    app.SetResultView({n, T, x, s, tau, USL, LSL, Xmax, Xmin, Cpk, CpmStar, Empty, Empty, Empty, Empty, Empty});
  }
  const bool statistics = !app.Sample();
  if (statistics) app.MarkInputs({n, x, s});
  // Variants 1 to 4 take a typed T; variant 5 fixes T at 0.
  if (variant >= UpperInfinite && variant <= LowerIsTarget) app.MarkInputs({T});
  if (UpperSideFinite(variant)) app.MarkInputs({USL});
  if (LowerSideFinite(variant)) app.MarkInputs({LSL});
  // In Statistics mode only the extreme of the finite side is typed.
  if (statistics && UpperSideFinite(variant)) app.MarkInputs({Xmax});
  if (statistics && LowerSideFinite(variant)) app.MarkInputs({Xmin});
}

// Sample mode scans the data; Statistics mode keeps the typed extreme of the
// finite side and clears the other one.
void SetExtremes(App& app, int variant, const Extremes& e) {
  if (app.Sample()) {
    app.V(P::Xmax) = e.max;
    app.V(P::Xmin) = e.min;
  } else if (UpperSideFinite(variant)) {
    // The extreme of the unbounded side is cleared, so range indices see it as unknown.
    app.V(P::Xmin) = NO_VALUE;
  } else if (LowerSideFinite(variant)) {
    app.V(P::Xmax) = NO_VALUE;
  }
}

void SetVariantIndices(App& app, int variant) {
  // A default RangeIndices also clears Cpp and CpT from an earlier variant.
  RangeIndices r;  // NO_VALUE for the variants without them
  if (variant == UpperIsTarget) {
    r = RangeIndicesUpperIsTarget(app.V(P::x), app.V(P::T), app.V(P::LSL), app.V(P::Xmin));
  } else if (variant == LowerIsTarget) {
    r = RangeIndicesLowerIsTarget(app.V(P::x), app.V(P::T), app.V(P::USL), app.V(P::Xmax));
  }
  app.V(P::Cpp) = r.Cpp;
  app.V(P::CpT) = r.CpT;
  // Cs belongs only to variant 5; every other variant clears it.
  app.V(P::Cs) = variant == LowerTargetZero ? IndexCs(app.V(P::USL), app.V(P::s), app.V(P::x)) : NO_VALUE;
}

}  // namespace

void NormalOneSided(App& app) {
  const int variant = app.oneSidedVariant;
  app.graph = GraphKind::Histogram;
  const std::string head =
      std::string("Univariate PCI: ") + (app.language == Language::English ? "N-distribution: " : "N-rozdělení: ");
  app.SetTitle(CutToChars(head, 56) + VariantText(variant));

  // The typed tolerances are saved before WriteLimits overwrites one of them, and the overwrite is
  // noted right after it.
  app.SaveTolerances();
  WriteLimits(app, variant);
  app.NoteWrittenTolerances();

  SetOneSidedView(app, variant);
  app.V(P::n) = app.col.n;
  const Extremes extremes = SampleStatistics(app.Sample(), app.col.values(), app.col.n, app.reg);
  // This runs after WriteLimits, so the classic indices use the variant's limits.
  ClassicIndices(app.reg);
  // This must precede SetVariantIndices, which reads Xmin and Xmax after they are set or cleared
  // here.
  SetExtremes(app, variant, extremes);
  SetVariantIndices(app, variant);
}

}  // namespace ketu
