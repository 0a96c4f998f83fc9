// The four loss functions, their averages over the data and their views.
#include "univariate/loss_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "univariate_session.h"

namespace ketu::testing {
namespace {

using namespace P;

// Expected values are worked by hand from the loss formulas; relative 1e-15
// allows the last-bit rounding of k = A / d^2.
struct LossCase {
  const char* name;
  // Each case calls a plain function so that loss objects with different parameters fit one
  // parameter type.
  double (*loss)(double);
  double argument, expected;
};

// With A = 100 and d = 2, k = A / d^2 = 25. A deviation of 1 on either side costs 25, and from
// |deviation| = d on, the loss stays at A.
double Symmetric(double deviation) { return SymmetricLoss{100, 2}(deviation); }
// The left side uses A1 = 40 and d1 = 2, so k1 = 10. The right side uses A2 = 90 and d2 = 3, so k2
// = 10. Each side is capped at its own A.
double Unsymmetric(double deviation) { return UnsymmetricLoss{40, 90, 2, 3}(deviation); }
// With k = 32 / 16 = 2, x = 3 costs 18 and x = 4 reaches the cap of 32.
double Smaller(double x) { return SmallerIsBetterLoss{32, 4}(x); }
// Below or at d the loss is A. Above d it is A (d / x)^2, so x = 4 gives 100 / 4 = 25.
double Larger(double x) { return LargerIsBetterLoss{100, 2}(x); }
// Tolerances whose square leaves the doubles, and a zero limit loss.
double TinySymmetric(double deviation) { return SymmetricLoss{100, 2e-200}(deviation); }
double HugeSymmetric(double deviation) { return SymmetricLoss{100, 2e200}(deviation); }
// With A = 0, x^2 of -1e300 overflows. The expected 0 rules out forming 0 * infinity, which would
// be NaN.
double FreeSmaller(double x) { return SmallerIsBetterLoss{0, 4}(x); }

class UnivariateLossFunction : public ::testing::TestWithParam<LossCase> {};

TEST_P(UnivariateLossFunction, Value) {
  const LossCase& c = GetParam();
  EXPECT_TRUE(Near(c.expected, c.loss(c.argument), 1e-15));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnivariateLossFunction,
    ::testing::Values(LossCase{"SymmetricInside", Symmetric, 1, 25},         // k = 25
                      LossCase{"SymmetricBelow", Symmetric, -1, 25},
                      LossCase{"SymmetricAtLimit", Symmetric, 2, 100},
                      LossCase{"SymmetricBeyond", Symmetric, 2.5, 100},
                      LossCase{"UnsymmetricLeft", Unsymmetric, -1, 10},     // k1 = 40 / 4
                      LossCase{"UnsymmetricLeftCapped", Unsymmetric, -2, 40},
                      LossCase{"UnsymmetricRight", Unsymmetric, 2, 40},     // k2 = 90 / 9
                      LossCase{"UnsymmetricRightCapped", Unsymmetric, 3, 90},
                      LossCase{"UnsymmetricZero", Unsymmetric, 0, 0},
                      LossCase{"SmallerInside", Smaller, 3, 18},            // k = 2
                      LossCase{"SmallerCapped", Smaller, 4, 32},
                      LossCase{"LargerBeyond", Larger, 4, 25},              // 100 (2/4)^2
                      LossCase{"LargerAtLimit", Larger, 2, 100},
                      LossCase{"LargerBelow", Larger, 1, 100},
                      LossCase{"TinyToleranceInside", TinySymmetric, 1e-200, 25},
                      LossCase{"HugeToleranceInside", HugeSymmetric, 1e200, 25},
                      LossCase{"ZeroLossFarBelowTarget", FreeSmaller, -1e300, 0}),
    test::CaseName());

// s2 is taken about the target over n, not about the mean: (x - 10)^2 gives 1, 0, 1, 9, summing to
// 11, and 11 / 4 = 2.75.
TEST(UnivariateLossSymmetricN, WorkedExampleOnData) {
  Session t;
  t.Data({9, 10, 11, 13});
  t.Limits(10, 8, 12);
  // Parameters are written straight into the registry before Choose, which then computes from
  // them.
  t.app.V(A) = 100;
  t.app.V(d) = 2;
  t.app.V(X) = 11;
  t.Choose("ZtrFunN_tolS");
  EXPECT_EQ(t.V(n), 4.0);
  EXPECT_EQ(t.V(s2), 2.75);  // (1 + 0 + 1 + 9) / 4
  EXPECT_TRUE(Near(std::sqrt(2.75), t.V(s), 1e-15));
  EXPECT_EQ(t.V(LX), 25.0);
  EXPECT_EQ(t.V(ELc), 37.5);                        // (25 + 0 + 25 + 100) / 4
  // ELv averages only the values within the limits: (25 + 0 + 25) / 3.
  EXPECT_TRUE(Near(50.0 / 3.0, t.V(ELv), 1e-15));  // 13 lies outside
  EXPECT_TRUE(Near(68.75, t.V(ELt), 1e-15));       // 25 * 2.75
  // X = 12.5 lies beyond d, so LX is capped at A = 100.
  t.app.V(X) = 12.5;
  t.Rerun();
  EXPECT_EQ(t.V(LX), 100.0);
}

TEST(UnivariateLossSymmetricN, StatisticsModeUsesTheTypedDeviation) {
  Session t;
  t.Data({9, 10, 11, 13});
  t.Limits(10, 8, 12);
  t.app.V(A) = 100;
  t.app.V(d) = 2;
  t.Choose("ZtrFunN_tolS");
  // In Statistics mode only ELt, which needs just k and s, is formed: 25 * 1.5^2 = 56.25. n, ELc
  // and ELv need the data and show NO_VALUE.
  t.Typed(4, 10, 1.5);
  EXPECT_EQ(t.V(n), NO_VALUE);
  EXPECT_EQ(t.V(s), 1.5);
  EXPECT_EQ(t.V(ELt), 56.25);  // 25 * 2.25
  EXPECT_EQ(t.V(ELc), NO_VALUE);
  EXPECT_EQ(t.V(ELv), NO_VALUE);
}

TEST(UnivariateLossSymmetricN, NoToleranceNoLoss) {
  LossInputs in;
  const std::vector<double> values{9, 11};
  in.values = values;
  in.T = 10;
  in.A = 100;
  // With d = 0, k = A / d^2 cannot be formed, so every loss is NO_VALUE. s2 = ((9 - 10)^2 + (11 -
  // 10)^2) / 2 = 1 still comes out.
  in.d = 0;
  in.X = 11;
  const LossResult r = SymmetricNLossAverages(in);
  EXPECT_EQ(r.s2, 1.0);  // the deviation does not need the tolerance
  for (double v : {r.LX, r.ELt, r.ELv, r.ELc}) EXPECT_EQ(v, NO_VALUE);
}

TEST(UnivariateLossUnsymmetricN, WorkedExampleOnData) {
  Session t;
  t.Data({7, 9, 10, 12, 14});
  t.Limits(10, 8, 13);
  t.app.V(A1) = 40;
  t.app.V(A2) = 90;
  // The view overwrites d1 with T - LSL = 2 and d2 with USL - T = 3.
  t.app.V(d1) = 99;  // replaced by T - LSL
  t.app.V(X) = 9;
  t.Choose("ZtrFunN_tolN");
  EXPECT_EQ(t.V(d1), 2.0);
  EXPECT_EQ(t.V(d2), 3.0);
  EXPECT_EQ(t.V(n), 5.0);
  EXPECT_EQ(t.V(LX), 10.0);
  // 7 is 3 below T and capped at A1 = 40. 12 is 2 above: 10 * 4 = 40. 14 is capped at A2 = 90.
  EXPECT_EQ(t.V(ELc), 36.0);                        // (40 + 10 + 0 + 40 + 90) / 5
  EXPECT_TRUE(Near(50.0 / 3.0, t.V(ELv), 1e-15));  // 9, 10 and 12 lie inside
  t.app.V(X) = 12;
  t.Rerun();
  EXPECT_EQ(t.V(LX), 40.0);
}

TEST(UnivariateLossUnsymmetricN, TargetOnALimitGivesNoLoss) {
  Session t;
  t.Data({7, 9});
  // T equal to LSL makes d1 = 0, so k1 cannot be formed. n and every loss of the view are then
  // NO_VALUE.
  t.Limits(10, 10, 13);
  t.Choose("ZtrFunN_tolN");
  EXPECT_EQ(t.V(d1), 0.0);
  for (int entry : {n, LX, ELv, ELc}) EXPECT_EQ(t.V(entry), NO_VALUE) << entry;
}

TEST(UnivariateLossS, ToleranceFromTheWiderSideAndNegativesLeftOut) {
  Session t;
  t.Data({-1, 1, 2, 5});
  // S-tolerance measures from zero. d becomes the wider side of the limits, 4, and k = 32 / 16 =
  // 2.
  t.Limits(0, 0, 4);
  t.app.V(A) = 32;
  t.app.V(d) = 7;  // replaced by the limits
  t.app.V(X) = 3;
  t.Choose("ZtrFunS_tol");
  EXPECT_EQ(t.V(d), 4.0);
  EXPECT_EQ(t.V(n), 4.0);
  // nCalc counts only the non-negative values, so -1 is dropped from s2, ELc and ELv.
  EXPECT_EQ(t.V(nCalc), 3.0);
  EXPECT_EQ(t.V(s2), 10.0);  // (1 + 4 + 25) / 3
  EXPECT_EQ(t.V(LX), 18.0);  // k = 2
  EXPECT_TRUE(Near(20.0, t.V(ELt), 1e-15));  // 2 * sqrt(10)^2
  // 5 costs 2 * 25 = 50, capped at A = 32. 1 and 2 cost 2 and 8.
  EXPECT_EQ(t.V(ELc), 14.0);                 // (2 + 8 + 32) / 3
  EXPECT_EQ(t.V(ELv), 5.0);                  // 5 lies beyond d = 4
}

TEST(UnivariateLossS, NoToleranceFallsBackToOne) {
  Session t;
  t.Data({0.5});
  // Limits that all coincide leave zero width, and the view falls back to d = 1. Then k = 8 and
  // 0.5 costs 8 * 0.25 = 2.
  t.Limits(3, 3, 3);
  t.app.V(A) = 8;
  t.Choose("ZtrFunS_tol");
  EXPECT_EQ(t.V(d), 1.0);
  EXPECT_EQ(t.V(ELc), 2.0);  // 8 * 0.25
}

TEST(UnivariateLossS, StatisticsModeComputesOnlyTheTypedLosses) {
  Session t;
  t.Data({1, 2});
  t.Limits(0, 0, 4);
  t.app.V(A) = 32;
  t.app.V(X) = 1;
  t.Choose("ZtrFunS_tol");
  // The typed s = 2 gives ELt = k * s^2 = 2 * 4 = 8. LX for X = 1 is 2 * 1^2 = 2.
  t.Typed(2, 1, 2);
  EXPECT_EQ(t.V(n), NO_VALUE);
  EXPECT_EQ(t.V(nCalc), NO_VALUE);
  EXPECT_EQ(t.V(LX), 2.0);
  EXPECT_EQ(t.V(ELt), 8.0);  // 2 * 2^2
  EXPECT_EQ(t.V(ELc), NO_VALUE);
  EXPECT_EQ(t.V(ELv), NO_VALUE);
}

TEST(UnivariateLossL, SumsOverPositiveValuesOnly) {
  Session t;
  t.Data({-1, 0, 1, 2, 4});
  t.app.V(A) = 100;
  t.app.V(d) = 2;
  t.app.V(X) = 4;
  t.Choose("ZtrFunL_tol");
  EXPECT_EQ(t.V(n), 5.0);
  // Only values above zero are counted. -1 and 0 are left out, leaving 1, 2 and 4.
  EXPECT_EQ(t.V(nCalc), 3.0);
  EXPECT_EQ(t.V(LX), 25.0);
  // sgm2 is the mean of 1 / x^2 over the counted values.
  EXPECT_EQ(t.V(sgm2), 0.4375);  // (1 + 1/4 + 1/16) / 3
  // 1 and 2 lie at or below d = 2 and cost A. 4 costs 100 * (2/4)^2 = 25.
  EXPECT_EQ(t.V(ELc), 75.0);     // (100 + 100 + 25) / 3
  // Values from d on: 2 and 4; 1 / sqrt((1/4 + 1/16) / 2) = 2.53, loss 100 * 4 * 0.15625
  EXPECT_TRUE(Near(62.5, t.V(ELv), 1e-15));
  // ELt = A d^2 sgm2 = 100 * 4 * 0.4375 = 175.
  EXPECT_TRUE(Near(175.0, t.V(ELt), 1e-15));  // (2 sgm)^2 * 100
}

TEST(UnivariateLossL, ZeroToleranceKeepsTheSumsAtZero) {
  Session t;
  t.Data({1, 2, 4});
  t.app.V(A) = 100;
  // With d = 0 the sums stay at 0. LX and ELv, which divide by the data's side of d, become
  // NO_VALUE instead.
  t.app.V(d) = 0;
  t.app.V(X) = 4;
  t.Choose("ZtrFunL_tol");
  EXPECT_EQ(t.V(nCalc), 3.0);
  EXPECT_EQ(t.V(sgm), 0.0);
  EXPECT_EQ(t.V(sgm2), 0.0);
  EXPECT_EQ(t.V(ELc), 0.0);
  EXPECT_EQ(t.V(ELt), 0.0);
  EXPECT_EQ(t.V(LX), NO_VALUE);
  EXPECT_EQ(t.V(ELv), NO_VALUE);
}

TEST(UnivariateLossL, StatisticsModeUsesTheTypedDeviation) {
  Session t;
  t.Data({1, 2, 4});
  t.app.V(A) = 100;
  t.app.V(d) = 2;
  t.app.V(X) = 1;
  t.Choose("ZtrFunL_tol");
  t.Typed(3, 2, 1);
  // The typed sgm is written into the registry and needs a Rerun to take effect.
  t.app.V(sgm) = 0.25;
  t.Rerun();
  EXPECT_EQ(t.V(n), NO_VALUE);
  EXPECT_EQ(t.V(nCalc), NO_VALUE);
  // X = 1 lies below d = 2, so LX is the full A.
  EXPECT_EQ(t.V(LX), 100.0);
  EXPECT_EQ(t.V(ELt), 25.0);  // (2 * 0.25)^2 * 100
  EXPECT_EQ(t.V(ELc), NO_VALUE);
}

// 1/x^2 of a subnormal x is beyond the doubles, and so is (d sgm)^2 of a
// typed sgm of 1e300: the theoretical loss is then not a number to show.
TEST(UnivariateLossL, SpreadBeyondTheDoublesLeavesNoTheoreticalLoss) {
  const std::vector<double> subnormal{1e-310, 2e-310, 3e-310};
  struct Case {
    const char* name;
    bool sample;
    double s, A;
  };
  const Case cases[] = {
      {"subnormal values, A = 0", true, 0, 0},
      {"subnormal values, A = 100", true, 0, 100},
      {"typed deviation 1e300, A = 0", false, 1e300, 0},
      {"typed deviation 1e300, A = 100", false, 1e300, 100},
  };
  for (const Case& c : cases) {
    LossInputs in;
    in.sample = c.sample;
    // The subnormal values are set in both modes. Only Sample mode sums over them.
    in.values = subnormal;
    in.A = c.A;
    in.d = 2;
    in.s = c.s;
    // For s = 1e300, s * s overflows to infinity. With A = 0 that would give 0 * infinity, so
    // NO_VALUE is expected instead of a number.
    in.s2 = c.s * c.s;
    EXPECT_EQ(LLossAverages(in).ELt, NO_VALUE) << c.name;
  }
}

struct LossViewCase {
  const char* name;
  const char* menu;
  const char* czech;
  const char* english;
  std::vector<int> rows;
  std::set<int> inputs, statisticsInputs;
};

class UnivariateLossView : public ::testing::TestWithParam<LossViewCase> {};

TEST_P(UnivariateLossView, TitleRowsAndInputsInBothModes) {
  const LossViewCase& c = GetParam();
  Session t;
  // A fresh Session is in Sample mode, so the first Inputs check covers that mode's editable
  // entries.
  t.Choose(c.menu);
  EXPECT_EQ(t.Titles(), TitlePair(c.czech, c.english));
  EXPECT_EQ(t.Rows(), c.rows);
  EXPECT_EQ(t.Inputs(), c.inputs);
  EXPECT_EQ(t.app.graph, GraphKind::None);
  // Statistics mode adds the typed spread to the inputs, except for the unsymmetric view, whose
  // lists match.
  t.app.ModeSwitchClicked(CalcMode::Statistics);
  EXPECT_EQ(t.Inputs(), c.statisticsInputs);
}

INSTANTIATE_TEST_SUITE_P(
    Views, UnivariateLossView,
    ::testing::Values(
        LossViewCase{"SymmetricN", "ZtrFunN_tolS", "Univariate PCI, Výpočet ztrát: N-tolerance symetrická",
                     "Univariate PCI, Loss calculation: N-tolerance symmetric",
                     {n, T, A, d, s, s2, X, LX, ELt, ELv, ELc}, {T, A, d, X}, {T, A, d, X, s, s2}},
        // 57 characters in English: the last one is cut.
        LossViewCase{"UnsymmetricN", "ZtrFunN_tolN", "Univariate PCI, Výpočet ztrát: N-tolerance nesymetrická",
                     "Univariate PCI, Loss calculation: N-tolerance unsymmetri",
                     {n, T, A1, A2, d1, d2, X, LX, ELv, ELc}, {T, A1, A2, d1, d2, X}, {T, A1, A2, d1, d2, X}},
        LossViewCase{"S", "ZtrFunS_tol", "Univariate PCI, Výpočet ztrát: S-tolerance",
                     "Univariate PCI, Loss calculation: S-tolerance",
                     {n, nCalc, TargetZero, A, d, s, s2, X, LX, ELt, ELv, ELc}, {A, d, X}, {A, d, X, s, s2}},
        LossViewCase{"L", "ZtrFunL_tol", "Univariate PCI, Výpočet ztrát: L-tolerance",
                     "Univariate PCI, Loss calculation: L-tolerance",
                     {n, nCalc, TargetInfinite, A, d, sgm, sgm2, X, LX, ELt, ELv, ELc}, {A, d, X},
                     {A, d, X, sgm, sgm2}}),
    test::CaseName());

}  // namespace
}  // namespace ketu::testing
