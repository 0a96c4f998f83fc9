#include "nonnormal/clements.h"

#include <cmath>

#include "core/app.h"
#include "core/computations.h"
#include "core/sample_statistics.h"

namespace ketu {

namespace {

bool Has(double v) { return v != NO_VALUE; }

double Square(double v) { return v * v; }

double Entry(const PearsonTable& table, int J, int I) { return table[J + PEARSON_ROW_OFFSET][I]; }

}  // namespace

double Interp(double e0, double e1, double t) {
  if (e0 >= 0 && e1 >= 0) return e0 + t * (e1 - e0);
  if (e0 >= 0 && t == 0) return e0;
  if (e1 >= 0 && t == 1) return e1;
  return NO_VALUE;
}

double TableLookup(const PearsonTable& table, double a, double k) {
  const double X = 10 * a;
  const double Y = k * 10 / 2;
  if (X < 0 || X > 20 || Y < -7 || Y > 61) return NO_VALUE;
  int I = static_cast<int>(X);
  int J = static_cast<int>(Y);  // towards zero
  // Below zero the integer part lies above Y; the row below keeps Y inside
  // the cell (an integral Y then takes the upper node with weight 1).
  if (Y < 0 && J > -7) J -= 1;
  // The last node is reached from the cell before it, with weight 1.
  if (I == 20) I = 19;
  if (J == 61) J = 60;
  const double fx = X - I;
  const double fy = Y - J;
  const double A0 = Interp(Entry(table, J, I), Entry(table, J, I + 1), fx);
  const double A1 = Interp(Entry(table, J + 1, I), Entry(table, J + 1, I + 1), fx);
  return Interp(A0, A1, fy);
}

double PearsonPercentile(bool upper, double Sk, double Ku) {
  // A negatively skewed curve is the mirror image of the positive one: its
  // long tail, and so the upper table's distance, lies below the mean.
  const bool useUpperTable = upper == (Sk >= 0);
  return TableLookup(useUpperTable ? kPearsonUpper : kPearsonLower, std::fabs(Sk), Ku);
}

double PearsonMedian(double Sk, double Ku) {
  const double m = TableLookup(kPearsonMedian, std::fabs(Sk), Ku);
  if (m == NO_VALUE) return NO_VALUE;
  return Sk > 0 ? -m : m;
}

ClementsResult ClementsIndices(const ClementsInput& in) {
  ClementsResult r{NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE,
                   NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE};
  if (Has(in.Ku) && Has(in.Sk)) {
    r.zL = PearsonPercentile(false, in.Sk, in.Ku);
    r.zU = PearsonPercentile(true, in.Sk, in.Ku);
    r.zM = PearsonMedian(in.Sk, in.Ku);
  }
  const bool stats = Has(in.x) && Has(in.s);
  if (stats && Has(r.zL)) r.Lp = in.x - in.s * r.zL;
  if (stats && Has(r.zU)) r.Up = in.x + in.s * r.zU;
  if (stats && Has(r.zM)) r.M = in.x + in.s * r.zM;

  if (Has(r.M) && Has(r.Lp) && r.M - r.Lp != 0) r.Cpl = (r.M - in.LSL) / (r.M - r.Lp);
  if (Has(r.M) && Has(r.Up) && r.Up - r.M != 0) r.Cpu = (in.USL - r.M) / (r.Up - r.M);
  if (Has(r.Cpl) && Has(r.Cpu)) {
    r.Cpk = r.Cpl >= r.Cpu ? r.Cpu : r.Cpl;
    if (r.Cpk < 0) r.Cpk = 0;
  }

  if (Has(in.T) && Has(r.M) && Has(in.USL) && Has(in.LSL) && Has(r.Up) && Has(r.Lp)) {
    // The percentile spread (Up - Lp)/6 plays the standard deviation and the
    // median the mean in the Taguchi-type indices.
    const double Q = std::sqrt(Square((r.Up - r.Lp) / 6) + Square(r.M - in.T));
    if (Q != 0) {
      r.Cpm = (in.USL - in.LSL) / (6 * Q);
      double half = (in.USL - in.T) < (in.T - in.LSL) ? in.USL - in.T : in.T - in.LSL;
      if (half < 0) half = 0;
      r.CpmStar = half / (3 * Q);
    }
    const double upperSpread = 3 * std::sqrt(Square((r.Up - r.M) / 3) + Square(r.M - in.T));
    const double lowerSpread = 3 * std::sqrt(Square((r.Lp - r.M) / 3) + Square(r.M - in.T));
    if (upperSpread != 0 && lowerSpread != 0) {
      const double DU = (in.USL - r.M) / upperSpread;
      const double DL = (r.M - in.LSL) / lowerSpread;
      r.Cpmk = DU < DL ? DU : DL;
      if (r.Cpmk < 0) r.Cpmk = 0;
    }
  }
  if (Has(in.USL) && Has(in.LSL) && Has(r.Up) && Has(r.Lp) && r.Up - r.Lp > 0) {
    r.Cp = (in.USL - in.LSL) / (r.Up - r.Lp);
  }
  return r;
}

void Clements(App& app) {
  app.graph = GraphKind::Histogram;
  app.SetTitle("Univariate PCI, ", "NoN rozdělení: Clementsova metoda", "NoN distribution: Clement`s method");
  app.SetResultView({P::n, P::x, P::s, P::Sk, P::Ku, P::LSL, P::T, P::USL, P::CpPrime, P::CpkPrime, P::Cpm,
                     P::CpmStar, P::Cpmk, P::Empty, P::Empty, P::Empty});
  if (app.Sample()) {
    app.MarkInputs({P::LSL, P::T, P::USL});
  } else {
    app.MarkInputs({P::n, P::x, P::s, P::Sk, P::Ku, P::LSL, P::T, P::USL});
  }

  app.V(P::n) = app.col.n;
  for (int entry : {P::LpPrime, P::UpPrime, P::MPrime, P::Lp, P::Up, P::M, P::CplPrime, P::CpuPrime, P::CpkPrime}) {
    app.V(entry) = NO_VALUE;
  }
  SampleStatistics(app.Sample(), app.col.values(), app.col.n, app.reg);
  ClassicIndices(app.reg);

  const ClementsResult r = ClementsIndices(
      {app.V(P::x), app.V(P::s), app.V(P::Sk), app.V(P::Ku), app.V(P::LSL), app.V(P::T), app.V(P::USL)});
  app.V(P::LpPrime) = r.zL;
  app.V(P::UpPrime) = r.zU;
  app.V(P::MPrime) = r.zM;
  app.V(P::Lp) = r.Lp;
  app.V(P::Up) = r.Up;
  app.V(P::M) = r.M;
  app.V(P::CplPrime) = r.Cpl;
  app.V(P::CpuPrime) = r.Cpu;
  app.V(P::CpkPrime) = r.Cpk;
  // Replaces the classical values that ClassicIndices left in the shown records.
  app.V(P::Cpm) = r.Cpm;
  app.V(P::CpmStar) = r.CpmStar;
  app.V(P::Cpmk) = r.Cpmk;
  app.V(P::CpPrime) = r.Cp;
}

}  // namespace ketu
