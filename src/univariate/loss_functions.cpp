/*
 * Computes quadratic losses for four kinds of tolerance and the average losses over a column, then
 * fills the loss views with them. Each view sets its title and rows, marks its inputs, and reads
 * the registry into a LossInputs. It then calls the matching pure averaging function and writes
 * back the LossResult fields it shows. In Sample mode the averaging functions compute the spread
 * from the data; otherwise they take the typed deviation. Any result that cannot be computed stays
 * NO_VALUE. Each per-value loss functor caps the loss at its limit loss from the tolerance limit
 * on.
 */
#include "univariate/loss_functions.h"

#include <cmath>

#include "core/app.h"
#include "core/computations.h"

namespace ketu {

namespace {

bool Known(double v) { return v != NO_VALUE; }

// Quadratic loss reaching `limitLoss` at distance `tolerance`: k = A / d^2.
double Quadratic(double limitLoss, double tolerance, double deviation) {
  // For example A = 100 and d = 2 give k = 25, so a deviation of 1 costs 25.
  const double k = limitLoss / (tolerance * tolerance);
  const double loss = k * (deviation * deviation);
  if (std::isfinite(loss)) return loss;
  // Tolerances near 1e-160 or 1e160 square to 0 or infinity and the product
  // above to 0 * infinity; the same loss as a ratio stays within [0, A]
  // inside the tolerance. A zero loss at the limit is a zero loss everywhere.
  if (limitLoss == 0.0) return 0.0;
  // For example tolerance 1e-160 and deviation 5e-161 give ratio 0.5 and loss A * 0.25.
  const double ratio = deviation / tolerance;
  return limitLoss * (ratio * ratio);
}

// Sums of losses over the values, all of them and those inside the tolerance.
struct LossSums {
  double total = 0.0;
  double inside = 0.0;
  int insideCount = 0;

  void Add(double loss, bool isInside) {
    total += loss;
    if (isInside) {
      inside += loss;
      ++insideCount;
    }
  }
  // With no values inside, the result is NO_VALUE rather than zero.
  double InsideAverage() const { return insideCount > 0 ? inside / insideCount : NO_VALUE; }
};

}  // namespace

double SymmetricLoss::operator()(double deviation) const {
  // A deviation exactly at d already costs the full A. With A = 100 and d = 2, a deviation of -3
  // costs 100.
  return std::fabs(deviation) >= d ? A : Quadratic(A, d, deviation);
}

double UnsymmetricLoss::operator()(double deviation) const {
  // The side is chosen by sign: negatives use d1 and A1, while zero and positives use d2 and A2.
  if (deviation < 0.0) return std::fabs(deviation) >= d1 ? A1 : Quadratic(A1, d1, deviation);
  return deviation >= d2 ? A2 : Quadratic(A2, d2, deviation);
}

// Negative x is not capped here. SLossAverages drops negative values before calling.
double SmallerIsBetterLoss::operator()(double x) const { return x >= d ? A : Quadratic(A, d, x); }

double LargerIsBetterLoss::operator()(double x) const {
  // The test also catches x equal to d and NaN, both giving A. With A = 100, d = 2 and x = 4, the
  // ratio is 0.5 and the loss 25.
  if (!(x > d)) return A;
  const double ratio = d / x;
  return A * (ratio * ratio);
}

LossResult SymmetricNLossAverages(const LossInputs& in) {
  LossResult r;
  const auto count = in.values.size();
  if (in.sample) {
    r.n = static_cast<double>(count);
    if (count > 0) {
      double sum = 0.0;
      // The spread is the root mean square around T, not around the mean. Values 9 and 11 with T =
      // 10 give s2 = 1.
      for (double v : in.values) sum += (v - in.T) * (v - in.T);
      r.s2 = sum / static_cast<double>(count);
      r.s = std::sqrt(r.s2);
    }
  } else {
    r.s = in.s;
    r.s2 = in.s2;
  }
  // Without a positive tolerance only n and the spread are filled in; every loss stays NO_VALUE.
  if (!(in.d > 0.0)) return r;

  const SymmetricLoss loss{in.A, in.d};
  if (Known(in.X)) r.LX = loss(in.X - in.T);
  // ELt is the loss function evaluated at a deviation of s.
  if (Known(r.s)) r.ELt = loss(r.s);
  if (in.sample) {
    LossSums sums;
    // The inside test is inclusive, so a value exactly at T +- d counts inside with loss A.
    for (double v : in.values) sums.Add(loss(v - in.T), std::fabs(v - in.T) <= in.d);
    if (count > 0) r.ELc = sums.total / static_cast<double>(count);
    r.ELv = sums.InsideAverage();
  }
  return r;
}

LossResult UnsymmetricNLossAverages(const LossInputs& in) {
  LossResult r;
  // The half-widths come from the limits, not from typed rows, and both must be positive.
  r.d1 = in.T - in.LSL;
  r.d2 = in.USL - in.T;
  if (!(r.d1 > 0.0 && r.d2 > 0.0)) return r;

  const UnsymmetricLoss loss{in.A1, in.A2, r.d1, r.d2};
  if (Known(in.X)) r.LX = loss(in.X - in.T);
  if (in.sample) {
    const auto count = in.values.size();
    r.n = static_cast<double>(count);
    LossSums sums;
    for (double v : in.values) sums.Add(loss(v - in.T), in.T - r.d1 <= v && v <= in.T + r.d2);
    if (count > 0) r.ELc = sums.total / static_cast<double>(count);
    r.ELv = sums.InsideAverage();
  }
  return r;
}

LossResult SLossAverages(const LossInputs& in) {
  LossResult r;
  // The tolerance comes from the wider side of the limits; without any,
  // a unit tolerance keeps the loss defined.
  r.d1 = in.T - in.LSL;
  r.d2 = in.USL - in.T;
  // For example T = 0, LSL = -1 and USL = 3 give d1 = 1, d2 = 3, and d = 3.
  r.d = r.d2 > r.d1 ? r.d2 : r.d1;
  if (r.d <= 0.0) r.d = 1.0;

  const SmallerIsBetterLoss loss{in.A, r.d};
  // Negative values cannot occur for a smaller-is-better characteristic; they are left out.
  int used = 0;
  LossSums sums;
  if (in.sample) {
    r.n = static_cast<double>(in.values.size());
    double sum = 0.0;
    for (double v : in.values) {
      if (v < 0.0) continue;
      sum += v * v;
      ++used;
      sums.Add(loss(v), v <= r.d);
    }
    // If no value is non-negative, s stays NO_VALUE and so ELt is not computed either.
    if (used > 0) {
      r.nUsed = used;
      r.s2 = sum / used;
      r.s = std::sqrt(r.s2);
    }
  } else {
    r.s = in.s;
    r.s2 = in.s2;
  }

  if (Known(in.X)) r.LX = loss(in.X);
  if (Known(r.s)) r.ELt = loss(r.s);
  if (in.sample) {
    // ELc divides by the non-negative values used, not by the whole column.
    if (used > 0) r.ELc = sums.total / used;
    r.ELv = sums.InsideAverage();
  }
  return r;
}

LossResult LLossAverages(const LossInputs& in) {
  LossResult r;
  const bool tolerance = in.d > 0.0;
  const LargerIsBetterLoss loss{in.A, in.d};
  // X is scored only against a positive d.
  if (tolerance && Known(in.X)) r.LX = loss(in.X);

  if (in.sample) {
    r.n = static_cast<double>(in.values.size());
    // The loss is proportional to 1/x^2, so the sums run over 1/x^2.
    int used = 0;
    double inverseSquares = 0.0;
    double insideInverseSquares = 0.0;
    LossSums sums;
    for (double v : in.values) {
      if (!(v > 0.0)) continue;
      ++used;
      if (!tolerance) continue;
      // Values 2 and 4 give 0.25 and 0.0625, so s2 = 0.15625 and s is the root mean square of 1/x.
      const double q = 1.0 / (v * v);
      inverseSquares += q;
      if (v >= in.d) insideInverseSquares += q;
      sums.Add(loss(v), v >= in.d);
    }
    if (used > 0) {
      r.nUsed = used;
      r.s2 = inverseSquares / used;
      r.s = std::sqrt(r.s2);
      r.ELc = sums.total / used;
      // This evaluates the loss at the x whose 1/x^2 is the inside mean of 1/x^2, giving A d^2
      // times that mean. With A = 100, d = 1 and inside values 2 and 4, that is 15.6.
      if (sums.insideCount > 0) r.ELv = loss(1.0 / std::sqrt(insideInverseSquares / sums.insideCount));
    }
  } else {
    r.s = in.s;
    r.s2 = in.s2;
  }
  if (Known(r.s)) {
    const double scaled = in.d * r.s;
    // A d^2 s2: with the example above, 100 * 1 * 0.15625 = 15.6.
    r.ELt = (scaled * scaled) * in.A;
    // A subnormal value has 1/x^2 beyond the doubles: an infinite spread
    // times A = 0 is undefined.
    if (!std::isfinite(r.ELt)) r.ELt = NO_VALUE;
  }
  return r;
}

// ----- the four views -----

namespace {

// The deviation rows are passed in because the L-tolerance keeps its spread of 1/x in sgm and
// sgm2.
LossInputs ReadLossInputs(App& app, int deviation, int deviation2) {
  LossInputs in;
  in.sample = app.Sample();
  in.values = app.col.values();
  in.T = app.V(P::T);
  in.LSL = app.V(P::LSL);
  in.USL = app.V(P::USL);
  in.A = app.V(P::A);
  in.A1 = app.V(P::A1);
  in.A2 = app.V(P::A2);
  in.d = app.V(P::d);
  in.X = app.V(P::X);
  in.s = app.V(deviation);
  in.s2 = app.V(deviation2);
  return in;
}

// Only the losses every view shows; ELt is written by the views that show it.
void WriteLosses(App& app, const LossResult& r) {
  app.V(P::LX) = r.LX;
  app.V(P::ELv) = r.ELv;
  app.V(P::ELc) = r.ELc;
}

}  // namespace

void LossSymmetricN(App& app) {
  using namespace P;
  app.graph = GraphKind::None;
  app.SetTitle("Univariate PCI, ", "Výpočet ztrát: N-tolerance symetrická", "Loss calculation: N-tolerance symmetric");
  app.SetResultView({n, T, A, d, s, s2, X, LX, ELt, ELv, ELc, Empty, Empty, Empty, Empty, Empty});
  app.MarkInputs({T, A, d, X});
  // In Sample mode s and s2 are outputs, overwritten below.
  if (!app.Sample()) app.MarkInputs({s, s2});

  const LossResult r = SymmetricNLossAverages(ReadLossInputs(app, s, s2));
  app.V(n) = r.n;
  app.V(s) = r.s;
  app.V(s2) = r.s2;
  app.V(ELt) = r.ELt;
  WriteLosses(app, r);
}

void LossUnsymmetricN(App& app) {
  using namespace P;
  app.graph = GraphKind::None;
  app.SetTitle("Univariate PCI, ", "Výpočet ztrát: N-tolerance nesymetrická",
               "Loss calculation: N-tolerance unsymmetric");
  app.SetResultView({n, T, A1, A2, d1, d2, X, LX, ELv, ELc, Empty, Empty, Empty, Empty, Empty, Empty});
  app.MarkInputs({T, A1, A2, d1, d2, X});

  const LossResult r = UnsymmetricNLossAverages(ReadLossInputs(app, s, s2));
  // The d1 and d2 shown are those derived from T and the limits.
  app.V(d1) = r.d1;
  app.V(d2) = r.d2;
  app.V(n) = r.n;
  WriteLosses(app, r);
}

void LossS(App& app) {
  using namespace P;
  app.graph = GraphKind::None;
  app.SetTitle("Univariate PCI, ", "Výpočet ztrát: S-tolerance", "Loss calculation: S-tolerance");
  app.SetResultView({n, nCalc, TargetZero, A, d, s, s2, X, LX, ELt, ELv, ELc, Empty, Empty, Empty, Empty});
  app.MarkInputs({A, d, X});
  if (!app.Sample()) app.MarkInputs({s, s2});

  const LossResult r = SLossAverages(ReadLossInputs(app, s, s2));
  app.V(d1) = r.d1;
  app.V(d2) = r.d2;
  app.V(d) = r.d;
  app.V(n) = r.n;
  // nCalc is the count of values the sums used.
  app.V(nCalc) = r.nUsed;
  app.V(s) = r.s;
  app.V(s2) = r.s2;
  app.V(ELt) = r.ELt;
  WriteLosses(app, r);
}

void LossL(App& app) {
  using namespace P;
  app.graph = GraphKind::None;
  app.SetTitle("Univariate PCI, ", "Výpočet ztrát: L-tolerance", "Loss calculation: L-tolerance");
  app.SetResultView({n, nCalc, TargetInfinite, A, d, sgm, sgm2, X, LX, ELt, ELv, ELc, Empty, Empty, Empty, Empty});
  app.MarkInputs({A, d, X});
  if (!app.Sample()) app.MarkInputs({sgm, sgm2});

  const LossResult r = LLossAverages(ReadLossInputs(app, sgm, sgm2));
  app.V(n) = r.n;
  app.V(nCalc) = r.nUsed;
  app.V(sgm) = r.s;
  app.V(sgm2) = r.s2;
  app.V(ELt) = r.ELt;
  WriteLosses(app, r);
}

}  // namespace ketu
