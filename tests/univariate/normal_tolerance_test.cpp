// The normal-data views with two-sided, one-sided and degenerate tolerances,
// and the user's limits across them.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "core/computations.h"
#include "univariate/capability_formulas.h"
#include "univariate_session.h"

namespace ketu::testing {
namespace {

using namespace P;

// Independent of the program's NormalCdf: Phi(z) = erfc(-z / sqrt 2) / 2.
double Phi(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

struct Moments {
  double mean, s;
};
// Gives the mean and the n - 1 sample deviation, independent of the program's statistics.
Moments MomentsOf(const std::vector<double>& v) {
  const double mean = std::accumulate(v.begin(), v.end(), 0.0) / v.size();
  double q = 0;
  for (double x : v) q += (x - mean) * (x - mean);
  return {mean, std::sqrt(q / (v.size() - 1))};
}

// These are the 25 values the Session starts with in column 1.
const std::vector<double> kBuiltInColumn1{143, 200, 160, 181, 148, 178, 162, 215, 161, 141, 175, 187, 187,
                                          186, 172, 182, 177, 204, 178, 196, 160, 183, 179, 194, 181};

// ----- two-sided tolerance -----

TEST(UnivariateNormalTwoSided, SymmetricStatisticsModeWorkedExample) {
  Session t;
  // The arguments are T, LSL and USL. The symmetric view replaces LSL by T - (USL - T).
  t.Limits(10, 5, 13);
  t.Choose("TolSym");
  t.Typed(10, 10.5, 0.5);
  EXPECT_EQ(t.V(LSL), 7.0);  // mirrored: 10 - (13 - 10)
  EXPECT_EQ(t.V(n), 10.0);
  // Cp = (USL - LSL) / (6 s) = 6 / 3 = 2.
  EXPECT_TRUE(Near(2.0, t.V(Cp), 1e-15));
  EXPECT_TRUE(Near(2.5 / 1.5, t.V(Cpk), 1e-15));  // min(3.5, 2.5) / 1.5
  // R = 3 (Cpk - 1), here 3 (5/3 - 1) = 2.
  EXPECT_TRUE(Near(2.0, t.V(R), 1e-14));          // 3 (5/3 - 1)
  // Phi(-7) + Phi(-5); the program's NormalCdf is accurate to far below 1e-9 here.
  EXPECT_TRUE(Near(Phi(-7) + Phi(-5), t.V(NC), 1e-9));
  EXPECT_TRUE(Near(2.8665e-7, t.V(NC), 1e-4));
  // tau from the typed values: sqrt(0.25 + 0.25)
  EXPECT_TRUE(Near(std::sqrt(0.5), t.V(tau), 1e-15));
  EXPECT_TRUE(Near(6.0 / 6.0 / std::sqrt(0.5), t.V(Cpm), 1e-15));
}

TEST(UnivariateNormalTwoSided, SymmetricOnBuiltInDataMatchesIndependentFormulas) {
  Session t;  // starts with this very view on column 1: T 170, USL 240
  const Moments m = MomentsOf(kBuiltInColumn1);
  // 110 is mirrored around 170 by USL 240: 170 - 70 = 100.
  EXPECT_EQ(t.V(LSL), 100.0);
  EXPECT_TRUE(Near(140.0 / 6.0 / m.s, t.V(Cp), 1e-13));
  const double cpl = (m.mean - 100.0) / (3 * m.s), cpu = (240.0 - m.mean) / (3 * m.s);
  EXPECT_TRUE(Near(std::min(cpl, cpu), t.V(Cpk), 1e-13));
  EXPECT_TRUE(Near(Phi(-3 * cpl) + Phi(-3 * cpu), t.V(NC), 1e-9));
  EXPECT_TRUE(Near(3 * (std::min(cpl, cpu) - 1), t.V(R), 1e-12));
  const double tau = std::sqrt(m.s * m.s + (m.mean - 170) * (m.mean - 170));
  EXPECT_TRUE(Near(140.0 / 6.0 / tau, t.V(Cpm), 1e-13));
}

TEST(UnivariateNormalTwoSided, MeanBeyondUpperLimit) {
  Session t;
  // With the mean at 14 past USL 13, the upper one-sided index is negative. Cpk and R are floored
  // at 0, and more than half the distribution falls outside.
  t.Limits(10, 5, 13);
  t.Choose("TolSym");
  t.Typed(10, 14, 1);
  EXPECT_LT(t.V(OneSidedUpper), 0.0);
  EXPECT_EQ(t.V(Cpk), 0.0);
  EXPECT_EQ(t.V(R), 0.0);
  EXPECT_GT(t.V(NC), 0.5);
}

TEST(UnivariateNormalTwoSided, RobustnessIsZeroUpToCpkOne) {
  // Robustness is 3 (Cpk - 1) above Cpk 1, 0 at or below it, never negative, and NO_VALUE when the
  // input is NO_VALUE.
  EXPECT_EQ(Robustness(1.0), 0.0);
  EXPECT_EQ(Robustness(0.4), 0.0);
  EXPECT_TRUE(Near(1.5, Robustness(1.5), 1e-15));
  EXPECT_EQ(Robustness(NO_VALUE), NO_VALUE);
  EXPECT_EQ(NonconformingFraction(NO_VALUE, 1.0), NO_VALUE);
  EXPECT_EQ(NonconformingFraction(1.0, NO_VALUE), NO_VALUE);
}

TEST(UnivariateNormalTwoSided, UnsymmetricKeepsLowerLimitAndComputesNcAndR) {
  Session t;
  t.Limits(10, 4, 13);
  // Run first so that a stale NC from the mirrored limit LSL 7 would be caught by the inequality
  // below.
  t.Choose("TolSym");  // leaves NC and R of the mirrored limits behind
  t.Typed(10, 10.5, 0.5);
  const double symmetricNC = t.V(NC);
  t.Choose("TolNeSym");
  t.Typed(10, 10.5, 0.5);
  EXPECT_EQ(t.V(LSL), 4.0);
  // cpl = 13/3 and cpu = 5/3. The unsymmetric view keeps LSL 4, so Cpk is the smaller, cpu.
  const double cpl = (10.5 - 4) / 3 / 0.5, cpu = (13 - 10.5) / 3 / 0.5;
  EXPECT_TRUE(Near(cpu, t.V(Cpk), 1e-15));
  EXPECT_TRUE(Near(Phi(-3 * cpl) + Phi(-3 * cpu), t.V(NC), 1e-9));
  EXPECT_NE(t.V(NC), symmetricNC);
  EXPECT_TRUE(Near(3 * (cpu - 1), t.V(R), 1e-14));
  // C^pm* = min(T - LSL, USL - T) / (3 tau)
  EXPECT_TRUE(Near(3.0 / 3.0 / std::sqrt(0.5), t.V(CpmStar), 1e-15));
}

TEST(UnivariateNormalTwoSided, WithoutDeviationNothingDividesByIt) {
  Session t;
  t.Data({5, 5, 5});
  t.Limits(5, 1, 9);
  t.Choose("TolNeSym");
  EXPECT_EQ(t.V(s), 0.0);
  // s = 0 leaves every index that divides by s at NO_VALUE, not infinity.
  for (int entry : {Cpk, CpmStar, Cpmk, NC, R}) EXPECT_EQ(t.V(entry), NO_VALUE) << entry;
}

struct ViewCase {
  const char* name;
  const char* menu;
  bool statistics;
  std::vector<int> rows;
  std::set<int> inputs;
};

class UnivariateNormalTwoSidedView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(UnivariateNormalTwoSidedView, RowsAndInputs) {
  const ViewCase& c = GetParam();
  Session t;
  t.Choose(c.menu);
  // Typed switches the view to Statistics mode, which adds n, x and s to the inputs.
  if (c.statistics) t.Typed(25, 170, 10);
  EXPECT_EQ(t.Rows(), c.rows);
  EXPECT_EQ(t.Inputs(), c.inputs);
  EXPECT_EQ(t.app.graph, GraphKind::Histogram);
}

const std::vector<int> kSymmetricRows{n, T, x, s, tau, USL, LSL, Cpm, Cpk, Cp, Cpmk, NC, R};
// The unsymmetric view puts Empty in Cpm's place and C^pm* in Cp's place.
const std::vector<int> kUnsymmetricRows{n, T, x, s, tau, USL, LSL, Empty, Cpk, CpmStar, Cpmk, NC, R};

INSTANTIATE_TEST_SUITE_P(
    Views, UnivariateNormalTwoSidedView,
    ::testing::Values(ViewCase{"SymmetricSample", "TolSym", false, kSymmetricRows, {T, USL}},
                      ViewCase{"SymmetricStatistics", "TolSym", true, kSymmetricRows, {T, USL, n, x, s}},
                      ViewCase{"UnsymmetricSample", "TolNeSym", false, kUnsymmetricRows, {T, USL, LSL}},
                      ViewCase{"UnsymmetricStatistics", "TolNeSym", true, kUnsymmetricRows, {T, USL, LSL, n, x, s}}),
    test::CaseName());

TEST(UnivariateNormalTwoSided, TitlesInBothLanguages) {
  Session t;
  t.Choose("TolSym");
  EXPECT_EQ(t.Titles(), TitlePair("Univariate PCI, N-rozdělení: Symetrická tolerance",
                                                             "Univariate PCI, N-distribution: Symmetric tolerance"));
  t.Choose("TolNeSym");
  EXPECT_EQ(t.Titles(), TitlePair("Univariate PCI, N-rozdělení: Nesymetrická tolerance",
                                                             "Univariate PCI, N-distribution: Unsymmetric tolerance"));
}

// ----- one-sided and degenerate tolerances -----

TEST(UnivariateNormalOneSided, NoUpperLimitStatisticsMode) {
  Session t;
  t.Limits(5, 2, 9);
  t.Choose("TolUSL_inf");
  t.Typed(10, 5, 1);
  EXPECT_EQ(t.V(USL), INFINITE_LIMIT);
  // Grid row 5 is USL in kInfiniteRows, and it shows the text "  INF", not the number.
  EXPECT_EQ(t.app.view.grid[5].value, "  INF");
  // Only the lower side counts: Cpk = (5 - 2) / (3 * 1). tau = 1 because the mean is on target, so
  // C^pm* = (5 - 2) / 3 as well.
  EXPECT_TRUE(Near(1.0, t.V(Cpk), 1e-15));  // (5 - 2) / 3
  EXPECT_TRUE(Near(1.0, t.V(tau), 1e-15));
  EXPECT_TRUE(Near(1.0, t.V(CpmStar), 1e-15));
  EXPECT_EQ(t.V(Xmax), NO_VALUE);  // the side without a limit has no extreme to type
}

TEST(UnivariateNormalOneSided, NoLowerLimitUsesTheUpperSide) {
  Session t;
  t.Limits(5, 2, 9);
  t.Choose("TolLSL_inf");
  t.Typed(10, 6, 1);
  // An Xmax typed into the registry survives the Rerun, while Xmin on the side without a limit is
  // cleared.
  t.app.V(Xmax) = 8.5;  // typed
  t.Rerun();
  EXPECT_EQ(t.V(LSL), -INFINITE_LIMIT);
  EXPECT_TRUE(Near(1.0, t.V(Cpk), 1e-15));  // (9 - 6) / 3
  const double tau = std::sqrt(2.0);
  // tau = sqrt(1 + (6 - 5)^2) = sqrt 2, and C^pm* uses USL - T = 4.
  EXPECT_TRUE(Near(4.0 / 3.0 / tau, t.V(CpmStar), 1e-15));  // (9 - 5) / (3 tau)
  EXPECT_EQ(t.V(Xmin), NO_VALUE);
  EXPECT_EQ(t.V(Xmax), 8.5);  // typed, kept
}

TEST(UnivariateNormalOneSided, UpperLimitIsTargetOnData) {
  Session t;
  t.Data({1, 2, 3});
  t.Limits(4, 0, 9);
  t.Choose("TolUSL_T");
  // USL is replaced by T = 4. Xmin and Xmax come from the data.
  EXPECT_EQ(t.V(USL), 4.0);
  EXPECT_EQ(t.V(Xmin), 1.0);
  EXPECT_EQ(t.V(Xmax), 3.0);
  EXPECT_EQ(t.V(Cpp), 2.0);                        // (2 - 0) / (2 - 1)
  // Cpp = (x - LSL) / (x - Xmin) = 2 / 1, and CpT = (T - LSL) / (T - Xmin).
  EXPECT_TRUE(Near(4.0 / 3.0, t.V(CpT), 1e-15));  // (4 - 0) / (4 - 1)
}

TEST(UnivariateNormalOneSided, LowerLimitIsTargetOnData) {
  Session t;
  t.Data({5, 6, 10});
  t.Limits(4, 1, 12);
  t.Choose("TolLSL_T");
  EXPECT_EQ(t.V(LSL), 4.0);
  // LSL is replaced by T = 4 and the mean is 7. Cpp = (USL - x) / (Xmax - x), and CpT = (USL - T)
  // / (Xmax - T).
  EXPECT_TRUE(Near(5.0 / 3.0, t.V(Cpp), 1e-15));  // (12 - 7) / (10 - 7)
  EXPECT_TRUE(Near(8.0 / 6.0, t.V(CpT), 1e-15));  // (12 - 4) / (10 - 4)
}

TEST(UnivariateNormalOneSided, DegenerateSpreadLeavesRangeIndicesEmpty) {
  Session t;
  t.Data({7, 7, 7});
  t.Limits(7, 1, 12);
  t.Choose("TolLSL_T");
  EXPECT_EQ(t.V(Cpp), NO_VALUE);  // Xmax - x = 0
  EXPECT_EQ(t.V(CpT), NO_VALUE);  // Xmax - T = 0
}

TEST(UnivariateNormalOneSided, ZeroLowerLimitAndTarget) {
  Session t;
  t.Limits(5, 1, 14.6);
  t.Choose("TolLSL_T_0");
  t.Typed(10, 3, 4);
  // This variant forces both T and LSL to 0 whatever Limits set.
  EXPECT_EQ(t.V(T), 0.0);
  EXPECT_EQ(t.V(LSL), 0.0);
  // tau about zero is sqrt(3^2 + 4^2) = 5, so Cs = USL / (1.46 tau).
  EXPECT_TRUE(Near(2.0, t.V(Cs), 1e-15));  // 14.6 / (1.46 * 5)
  EXPECT_EQ(t.V(Xmin), NO_VALUE);
}

TEST(UnivariateNormalOneSided, CsNeedsADeviation) {
  Session t;
  t.Data({3});
  t.Limits(5, 1, 14.6);
  t.Choose("TolLSL_T_0");
  EXPECT_EQ(t.V(s), NO_VALUE);
  EXPECT_EQ(t.V(Cs), NO_VALUE);
  // With the last two arguments zero, IndexCs gives NO_VALUE rather than dividing by zero.
  EXPECT_EQ(IndexCs(1.0, 0.0, 0.0), NO_VALUE);
}

// An extreme cleared by an earlier variant must not enter the ratio as the
// number -12345: (x - LSL) / (x + 12345) would look like a real index.
TEST(UnivariateNormalOneSided, ClearedExtremeGivesNoIndex) {
  Session t;
  t.Limits(5, 1, 9);
  // Keeps the next Choose calls in Statistics mode, where TolLSL_T clears Xmin.
  t.KeepStatisticsMode();
  t.Choose("TolLSL_T");  // clears Xmin in Statistics mode
  t.Typed(10, 4, 1);
  t.Choose("TolUSL_T");
  ASSERT_FALSE(t.app.Sample());
  EXPECT_EQ(t.V(Xmin), NO_VALUE);
  EXPECT_EQ(t.V(Cpp), NO_VALUE);
  EXPECT_EQ(t.V(CpT), NO_VALUE);
  t.app.V(Xmin) = 2;  // typed
  t.Rerun();
  // The typed mean is 4 with LSL 1 and T 5: (4 - 1) / (4 - 2) and (5 - 1) / (5 - 2).
  EXPECT_TRUE(Near(3.0 / 2.0, t.V(Cpp), 1e-15));  // (4 - 1) / (4 - 2)
  EXPECT_TRUE(Near(4.0 / 3.0, t.V(CpT), 1e-15));  // (5 - 1) / (5 - 2)
}

TEST(UnivariateNormalOneSided, OnlyTheOtherIndicesAreCleared) {
  Session t;
  t.Data({1, 2, 3});
  t.Limits(4, 0, 9);
  t.Choose("TolUSL_T");
  // Each variant clears the indices of the others, so Cpp and CpT from TolUSL_T are not shown
  // beside Cs.
  t.Choose("TolLSL_T_0");
  EXPECT_EQ(t.V(Cpp), NO_VALUE);
  EXPECT_EQ(t.V(CpT), NO_VALUE);
  t.Choose("TolUSL_T");
  EXPECT_EQ(t.V(Cs), NO_VALUE);
}

struct OneSidedCase {
  const char* name;
  const char* menu;
  const char* text;  // the variant's part of the title
  std::vector<int> rows;
  std::set<int> sampleInputs, statisticsInputs;
};

class UnivariateNormalOneSidedView : public ::testing::TestWithParam<OneSidedCase> {};

TEST_P(UnivariateNormalOneSidedView, TitleRowsAndInputsInBothModes) {
  const OneSidedCase& c = GetParam();
  Session t;
  t.Choose(c.menu);
  EXPECT_EQ(t.Titles(), TitlePair(std::string("Univariate PCI: N-rozdělení: ") + c.text,
                                                             std::string("Univariate PCI: N-distribution: ") + c.text));
  EXPECT_EQ(t.Rows(), c.rows);
  EXPECT_EQ(t.Inputs(), c.sampleInputs);
  EXPECT_EQ(t.app.graph, GraphKind::Histogram);
  t.app.ModeSwitchClicked(CalcMode::Statistics);
  // The rows are the same in both modes; only the set of editable entries changes.
  EXPECT_EQ(t.Rows(), c.rows);
  EXPECT_EQ(t.Inputs(), c.statisticsInputs);
}

const std::vector<int> kInfiniteRows{n, T, x, s, tau, USL, LSL, Xmax, Xmin, Cpk, CpmStar};
const std::vector<int> kTargetRows{n, T, x, s, tau, USL, LSL, Xmax, Xmin, CpT, Cpp};

INSTANTIATE_TEST_SUITE_P(
    Variants, UnivariateNormalOneSidedView,
    ::testing::Values(
        OneSidedCase{"UpperInfinite", "TolUSL_inf", "Tolerance  USL=inf", kInfiniteRows, {T, LSL}, {T, LSL, n, x, s, Xmin}},
        OneSidedCase{"LowerInfinite", "TolLSL_inf", "Tolerance  LSL=inf", kInfiniteRows, {T, USL}, {T, USL, n, x, s, Xmax}},
        OneSidedCase{"UpperIsTarget", "TolUSL_T", "Tolerance  USL=T", kTargetRows, {T, LSL}, {T, LSL, n, x, s, Xmin}},
        OneSidedCase{"LowerIsTarget", "TolLSL_T", "Tolerance  LSL=T>0", kTargetRows, {T, USL}, {T, USL, n, x, s, Xmax}},
        OneSidedCase{"TargetZero", "TolLSL_T_0", "Tolerance  LSL=T=0",
                     {n, T, x, s, tau, USL, LSL, Xmax, Xmin, Cs}, {USL}, {USL, n, x, s, Xmax}}),
    test::CaseName());

// ----- the user's limits survive the views that rewrite them -----

TEST(UnivariateTolerances, RerunsOfTheSymmetricViewKeepTheUsersLowerLimit) {
  Session t;  // the start view has already mirrored LSL 110 into 100
  // Reruns must mirror from the user's LSL 110 each time, not from the already mirrored 100.
  t.Rerun();
  t.Rerun();
  EXPECT_EQ(t.V(LSL), 100.0);
  t.Choose("CiselneCharakteristiky");
  EXPECT_EQ(t.V(LSL), 110.0);
  EXPECT_EQ(t.V(USL), 240.0);
  EXPECT_EQ(t.V(T), 170.0);
}

TEST(UnivariateTolerances, AnEditInTheSymmetricViewIsKept) {
  Session t;
  t.Type(USL, "250");
  // The new USL 250 mirrors around T 170 to 90, while the stored LSL stays the user's 110.
  EXPECT_EQ(t.V(LSL), 90.0);  // mirrored again
  t.Choose("TolNeSym");
  EXPECT_EQ(t.V(USL), 250.0);
  EXPECT_EQ(t.V(LSL), 110.0);
  EXPECT_EQ(t.V(T), 170.0);
}

TEST(UnivariateTolerances, OneSidedVariantsWriteTheUsersLimitsBack) {
  for (const char* menu : {"TolUSL_inf", "TolLSL_inf", "TolUSL_T", "TolLSL_T", "TolLSL_T_0"}) {
    Session t;
    // Each one-sided variant rewrites T or a limit while it is shown. A later view must see 170,
    // 110 and 240 again.
    t.Choose(menu);
    t.Rerun();
    t.Rerun();
    t.Choose("CppCpt");
    EXPECT_EQ(t.V(T), 170.0) << menu;
    EXPECT_EQ(t.V(LSL), 110.0) << menu;
    EXPECT_EQ(t.V(USL), 240.0) << menu;
  }
}

TEST(UnivariateTolerances, AnEditInAOneSidedViewIsKept) {
  Session t;
  t.Choose("TolUSL_inf");
  // A typed LSL is kept as the user's, and the infinite USL of this view is not written back.
  t.Type(LSL, "120");
  t.Rerun();
  t.Choose("TolNeSym");
  EXPECT_EQ(t.V(LSL), 120.0);
  EXPECT_EQ(t.V(USL), 240.0);
}

}  // namespace
}  // namespace ketu::testing
