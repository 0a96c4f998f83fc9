// Tests of the index C^pm, of C^pm* and of the centring of the process.
#include "univariate/cpm_tests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "univariate_session.h"

namespace ketu::testing {
namespace {

using namespace P;

// Reference values below were computed in double precision in Python from
// the formulas, with the exact normal quantile (statistics.NormalDist).
// NormalQuantile is accurate to 3e-10 absolutely, which moves a
// Wilson-Hilferty point by far less than the 1e-8 allowed.

TEST(UniTestsCpmFormulas, MeanOnTargetUsesTheLowerChiSquarePoint) {
  // n = 2: ChiSquareQuantile(2, 0.9) = -2 ln 0.9 exactly, so the critical
  // value is 1 / sqrt(-ln 0.9) = 3.0807826...
  const IndexTest r = CpmTestMeanIsTarget(2, 0.9, 1.0, 3.08);
  EXPECT_TRUE(Near(3.080782624761102, r.critical, 1e-14));
  EXPECT_TRUE(r.decided);
  EXPECT_FALSE(r.capable);
  EXPECT_TRUE(CpmTestMeanIsTarget(2, 0.9, 1.0, 3.09).capable);
  // C scales the critical value.
  EXPECT_TRUE(Near(2.0 * 3.080782624761102, CpmTestMeanIsTarget(2, 0.9, 2.0, 0).critical, 1e-14));

  const IndexTest none = CpmTestMeanIsTarget(0, 0.9, 1.0, 5.0);
  EXPECT_EQ(none.critical, NO_VALUE);
  EXPECT_FALSE(none.decided);
}

struct NoncentralCase {
  const char* name;
  int n;
  double mean, s, T, level, required, lambda, q, critical;
};

class UniTestsCpmNoncentral : public ::testing::TestWithParam<NoncentralCase> {};

// Off target: lambda = n ((x - T)/s)^2, q the Wilson-Hilferty point.
TEST_P(UniTestsCpmNoncentral, MeanOffTarget) {
  const NoncentralCase& c = GetParam();
  const IndexTest r = CpmTestMeanNotTarget(c.n, c.mean, c.s, c.T, c.level, c.required, 0.0);
  EXPECT_TRUE(Near(c.lambda, r.lambda, 1e-14));
  EXPECT_TRUE(Near(c.q, r.chiQ, 1e-8));
  EXPECT_TRUE(Near(c.critical, r.critical, 1e-8));
  EXPECT_TRUE(r.decided);
  EXPECT_FALSE(r.capable);
  EXPECT_TRUE(CpmTestMeanNotTarget(c.n, c.mean, c.s, c.T, c.level, c.required, c.critical * 1.0001).capable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UniTestsCpmNoncentral,
    ::testing::Values(
        // x = T: lambda = 0 and q is the central point (z sqrt(2/90) + 88/90)^3 10.
        NoncentralCase{"OnTarget", 10, 170, 4, 170, 0.9, 1.0, 0.0, 4.869518202578506, 1.433035678425705},
        NoncentralCase{"OffTarget", 25, 172, 4, 170, 0.95, 1.33, 6.25, 18.490371673422892, 1.7290351861387232}),
    test::CaseName());

TEST(UniTestsCpmFormulas, ModifiedIndexCriticalValue) {
  struct Case {
    int n;
    double mean, s, T, alfa, cpmR, lambda, q, critical;
  };
  for (const Case& c : {Case{25, 172, 4, 170, 0.05, 1.0, 6.25, 18.490371673422885, 1.273760587476092},
                        Case{12, 101.5, 2.5, 100, 0.1, 1.2, 4.32, 8.821815160000178, 1.562672846730843}}) {
    const IndexTest r = CpmStarTest(c.n, c.mean, c.s, c.T, c.alfa, c.cpmR, 1.5);
    EXPECT_TRUE(Near(c.lambda, r.lambda, 1e-14));
    EXPECT_TRUE(Near(c.q, r.chiQ, 1e-8)) << c.n;
    EXPECT_TRUE(Near(c.critical, r.critical, 1e-8)) << c.n;
    EXPECT_EQ(r.capable, 1.5 >= c.critical);
  }
}

TEST(UniTestsCpmFormulas, NoncentralTestsNeedThreeValuesAndSpread) {
  for (auto [n, s] : {std::pair{2, 1.0}, std::pair{0, 1.0}, std::pair{10, 0.0}, std::pair{10, NO_VALUE}}) {
    for (const IndexTest& r :
         {CpmTestMeanNotTarget(n, 5, s, 4, 0.9, 1, 2), CpmStarTest(n, 5, s, 4, 0.05, 1, 2)}) {
      EXPECT_EQ(r.lambda, NO_VALUE);
      EXPECT_EQ(r.critical, NO_VALUE);
      EXPECT_FALSE(r.decided);
    }
  }
}

// A mean whose offset in deviations squares beyond the doubles (a target
// 1e300 away, a subnormal deviation) has no lambda, no chi-square point and
// no verdict, rather than NaN.
TEST(UniTestsCpmFormulas, NoncentralityBeyondTheDoublesDecidesNothing) {
  struct Case {
    const char* name;
    double mean, s, T;
  };
  const Case cases[] = {
      {"target 1e300 away", 5, 0.7, 1e300},
      {"mean -1e300", -1e300, 0.7, 5},
      {"subnormal deviation", 1e-309, 1e-310, 5},
      {"largest mean, unit deviation", 1.7976931348623157e308, 1, -1.7976931348623157e308},
  };
  for (const Case& c : cases) {
    for (const IndexTest& r :
         {CpmTestMeanNotTarget(25, c.mean, c.s, c.T, 0.9, 1, 2), CpmStarTest(25, c.mean, c.s, c.T, 0.05, 1, 2)}) {
      EXPECT_EQ(r.lambda, NO_VALUE) << c.name;
      EXPECT_EQ(r.chiQ, NO_VALUE) << c.name;
      EXPECT_EQ(r.critical, NO_VALUE) << c.name;
      EXPECT_FALSE(r.decided) << c.name;
    }
  }
}

TEST(UniTestsCpmFormulas, CentringTest) {
  // |x - T| / s sqrt(n) = 0.5 sqrt(10) = 1.5811; t(9) two-sided 5 % = 2.262157
  // (Hill's approximation is within 2e-5).
  const CentringTest r = MeanIsTargetTest(10, 11, 2, 10, 0.05);
  EXPECT_TRUE(Near(0.5 * std::sqrt(10.0), r.tk, 1e-15));
  EXPECT_TRUE(Near(2.262157, r.t, 1e-5));
  EXPECT_TRUE(r.decided);
  EXPECT_TRUE(r.centred);
  EXPECT_FALSE(MeanIsTargetTest(10, 12, 2, 10, 0.05).centred);  // TK = 3.162

  // No spread: nothing. One typed value with a typed s: TK, but no t(0).
  const CentringTest flat = MeanIsTargetTest(10, 11, 0, 10, 0.05);
  EXPECT_EQ(flat.tk, NO_VALUE);
  EXPECT_EQ(flat.t, NO_VALUE);
  EXPECT_FALSE(flat.decided);
  const CentringTest single = MeanIsTargetTest(1, 11, 2, 10, 0.05);
  EXPECT_TRUE(Near(0.5, single.tk, 1e-15));
  EXPECT_EQ(single.t, NO_VALUE);
  EXPECT_FALSE(single.decided);
}

// ----- the views -----

struct ViewCase {
  const char* item;
  bool sample;
  std::vector<int> rows;
  std::set<int> inputs;
};

class UniTestsCpmViews : public ::testing::TestWithParam<ViewCase> {};

TEST_P(UniTestsCpmViews, RowsAndInputs) {
  const ViewCase& c = GetParam();
  Session t;
  t.Choose(c.item);
  if (!c.sample) {
    t.Typed(20, 171, 5);
    t.Rerun();
  }
  EXPECT_EQ(t.Rows(), c.rows);
  EXPECT_EQ(t.Inputs(), c.inputs);
  EXPECT_EQ(t.app.graph, GraphKind::None);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UniTestsCpmViews,
    ::testing::Values(
        ViewCase{"TestCpmMiJeT1", true, {n, T, x, s, USL, LSL, p, C, Cpm, CpmMin, Empty, Verdict}, {T, USL, LSL, p, C}},
        ViewCase{"TestCpmMiJeT1", false, {n, Empty, Empty, Empty, Empty, Empty, p, C, Cpm, CpmMin, Empty, Verdict},
                 {n, p, C, Cpm}},
        ViewCase{"TestMiNeT", true, {n, T, x, s, USL, LSL, p, C, Cpm, lamb, ChiQLambda, CpmMin, Empty, Verdict},
                 {T, USL, LSL, p, C}},
        ViewCase{"TestMiNeT", false, {n, T, x, s, USL, LSL, p, C, Cpm, lamb, ChiQLambda, CpmMin, Empty, Verdict},
                 {T, USL, LSL, p, C, n, x, s, Cpm}},
        ViewCase{"TestCpmMiJeT2", true, {n, T, x, s, alfa, TK, P::t, Empty, Verdict}, {T, alfa}},
        ViewCase{"TestCentrovaniProcesu", false, {n, T, x, s, alfa, TK, P::t, Empty, Verdict}, {T, alfa, n, x, s}},
        ViewCase{"TestCpmH", true, {n, T, x, s, USL, LSL, alfa, CpmStar, CpmR, CpmStarMin, Empty, Verdict},
                 {T, USL, LSL, alfa, CpmR}},
        ViewCase{"TestCpmH", false, {n, T, x, s, Empty, Empty, alfa, CpmStar, CpmR, CpmStarMin, Empty, Verdict},
                 {T, alfa, CpmR, n, x, s, CpmStar}}),
    [](const auto& info) {
      return std::string(info.param.item) + (info.param.sample ? "Sample" : "Statistics");
    });

TEST(UniTestsCpmView, TitlesAndLabelsInBothLanguages) {
  struct Case {
    const char* item;
    const char* czech;
    const char* english;
    const char* labelCs;
    const char* labelEn;
  };
  for (const Case& c : {
           Case{"TestCpmMiJeT1", "Univariate PCI:  Test C^pm pro průměr = T", "Univariate PCI:  Test C^pm for average = T",
                "Způsobilost procesu:  ", "Process capability:   "},
           Case{"TestMiNeT", "Univariate PCI:  Test C^pm pro průměr různý od T",
                "Univariate PCI:  Test C^pm for average <> T", "Způsobilost procesu:  ", "Process capability:   "},
           Case{"TestCentrovaniProcesu", "Univariate PCI:  Test předpokladu o střední hodnotě",
                "Univariate PCI:  Test - Average = T", "Centrování procesu:", "Centralization:       "},
           Case{"TestCpmH", "Univariate PCI:  Test C^pm*", "Univariate PCI:  Test C^pm*", "Způsobilost procesu:  ",
                "Process capability:   "},
       }) {
    Session t;
    t.Choose(c.item);
    EXPECT_EQ(t.Titles(), (std::pair<std::string, std::string>(c.czech, c.english)));
    EXPECT_EQ(t.app.reg[Verdict].name, c.labelCs);
    t.app.SwitchLanguage();
    EXPECT_EQ(t.app.reg[Verdict].name, c.labelEn);
  }
}

TEST(UniTestsCpmView, VerdictWordsFollowTheLanguage) {
  // Values 1..10, T = 5.5, limits 0 and 11: s^2 = 55/6, tau = s,
  // C^pm = (11/6)/s = 0.6055 against C^pm(min) = 1/sqrt(q/10) with q the
  // upper 0.9 point of chi-square(10) (about 4.865): 1.4337. Not capable.
  Session t;
  t.Data({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  t.Limits(5.5, 0, 11);
  t.Choose("TestCpmMiJeT1");
  EXPECT_TRUE(Near(11.0 / 6.0 / std::sqrt(55.0 / 6.0), t.V(Cpm), 1e-14));
  EXPECT_TRUE(Near(1.4337, t.V(CpmMin), 1e-3));
  EXPECT_EQ(t.app.reg[Verdict].symbol, " Ne  ");
  t.app.SwitchLanguage();
  EXPECT_EQ(t.app.reg[Verdict].symbol, " No  ");
  // A required index of 0.4 is reached (C is clamped to 1..2.5 when typed,
  // so the registry value is set directly here).
  t.app.V(C) = 0.4;
  t.Rerun();
  EXPECT_EQ(t.app.reg[Verdict].symbol, " Yes ");
}

TEST(UniTestsCpmView, StatisticsModeComparesTheTypedIndex) {
  Session t;
  t.Choose("TestCpmMiJeT1");
  t.Typed(2, 171, 5);
  t.Rerun();
  t.Type(Cpm, "3.1");
  EXPECT_EQ(t.V(Cpm), 3.1);
  EXPECT_TRUE(Near(3.080782624761102, t.V(CpmMin), 1e-14));
  EXPECT_EQ(t.app.reg[Verdict].symbol, " Ano ");
  t.Type(Cpm, "3");
  EXPECT_EQ(t.app.reg[Verdict].symbol, " Ne  ");
}

TEST(UniTestsCpmView, TooFewValuesShowNothingFromEarlierRuns) {
  // A lambda from the built-in data must not stay beside two typed values.
  Session t;
  t.Choose("TestMiNeT");
  ASSERT_NE(t.V(lamb), NO_VALUE);
  ASSERT_NE(t.app.reg[Verdict].symbol, " --- ");
  t.app.ModeSwitchClicked(CalcMode::Statistics);
  t.Type(n, "2");
  EXPECT_EQ(t.V(n), 2);
  for (int entry : {lamb, ChiQLambda, CpmMin}) EXPECT_EQ(t.V(entry), NO_VALUE) << entry;
  EXPECT_EQ(t.app.reg[Verdict].symbol, " --- ");

  t.Choose("TestCpmH");
  t.app.ModeSwitchClicked(CalcMode::Sample);
  ASSERT_NE(t.V(CpmStarMin), NO_VALUE);
  t.app.ModeSwitchClicked(CalcMode::Statistics);
  t.Type(n, "2");
  EXPECT_EQ(t.V(CpmStarMin), NO_VALUE);
  EXPECT_EQ(t.app.reg[Verdict].symbol, " --- ");
}

TEST(UniTestsCpmView, CentringWithEqualValuesReachesNoVerdict) {
  Session t;
  t.Data({5, 5, 5, 5});
  t.Choose("TestCentrovaniProcesu");
  EXPECT_EQ(t.V(TK), NO_VALUE);
  EXPECT_EQ(t.V(P::t), NO_VALUE);
  EXPECT_EQ(t.app.reg[Verdict].symbol, " --- ");
}

}  // namespace
}  // namespace ketu::testing
