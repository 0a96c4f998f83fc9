/*
 * Tests whether the active column's values, taken in recorded order, behave as a stable process,
 * using von Neumann's ratio of the mean square successive difference to the variance.
 * ProcessStability sets up the view and fills the sample statistics, s2 among them, through
 * SampleStatistics. It then passes the unsorted column values and s2 to TestStability and writes
 * back MSSD and TK. The verdict row keeps " --- " unless TK was computed.
 */
#include "univariate/stability.h"

#include <cmath>

#include "core/app.h"
#include "core/computations.h"
#include "core/sample_statistics.h"

namespace ketu {

StabilityTest TestStability(std::span<const double> values, double s2) {
  StabilityTest t;
  const auto count = values.size();
  if (count > 1) {
    double sum = 0.0;
    // Successive differences depend on the recorded order, so the values are used unsorted.
    for (std::size_t i = 0; i + 1 < count; ++i) {
      const double step = values[i + 1] - values[i];
      sum += step * step;
    }
    // The divisor is the number of differences. For example, values 1, 2, 4 have steps 1 and 2, so
    // MSSD = (1 + 4)/2 = 2.5.
    t.MSSD = sum / static_cast<double>(count - 1);
  }
  if (count > 2 && s2 > 0.0) {
    // For independent normal values MSSD / (2 s^2) has mean 1 and variance
    // (n - 2) / ((n - 1)(n + 1)); a trend makes successive values close
    // and the ratio small, so TK large.
    const double n = static_cast<double>(count);
    // Continuing the example, s2 = 2.333, the ratio 2.5/4.667 = 0.536, and TK = (1 -
    // 0.536)/sqrt(1/8) = 1.31, which is stable.
    t.TK = (1.0 - t.MSSD / (2.0 * s2)) / std::sqrt((n - 2.0) / ((n - 1.0) * (n + 1.0)));
    // Both bounds are inclusive, so |TK| = 3 is still stable.
    t.stable = !(t.TK < -STABILITY_CRITICAL || t.TK > STABILITY_CRITICAL);
  }
  return t;
}

void ProcessStability(App& app) {
  using namespace P;
  app.graph = GraphKind::None;
  app.SetTitle("Univariate PCI: ", "Test stability procesu", "Test of process stability");
  app.SetResultView({n, Empty, x, s, s2, Empty, MSSD, TK, Empty, Verdict, Empty, Empty, Empty, Empty, Empty, Empty});

  app.V(n) = app.col.n;
  SampleStatistics(app.Sample(), app.col.values(), app.col.n, app.reg);
  ClassicIndices(app.reg);

  TypPar& conclusion = app.reg[Verdict];
  conclusion.name = app.Tr(Text{"Stabilita procesu :   ", "Stability of process: "});
  conclusion.symbol = " --- ";
  const StabilityTest t = TestStability(app.col.values(), app.V(s2));
  app.V(MSSD) = t.MSSD;
  app.V(TK) = t.TK;
  if (t.TK != NO_VALUE) conclusion.symbol = t.stable ? app.YesWord() : app.NoWord();
}

}  // namespace ketu
