// Normality tests: skewness-kurtosis, Anderson-Darling, Shapiro-Wilk.
#include "univariate/normality.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "univariate/shapiro_wilk.h"
#include "univariate_session.h"

namespace ketu::testing {
namespace {

using namespace P;

// Builds the integers from..to inclusive as doubles, so Range(1, 7) has seven values and from > to
// gives an empty vector.
std::vector<double> Range(int from, int to) {
  std::vector<double> v;
  for (int k = from; k <= to; ++k) v.push_back(k);
  return v;
}

// Gives exp(step), exp(2 step), ..., exp(count step): a right-skewed sample that both the
// Anderson-Darling and Shapiro-Wilk cases expect to be judged not normal.
std::vector<double> Exponentials(int count, double step) {
  std::vector<double> v;
  for (int k = 1; k <= count; ++k) v.push_back(std::exp(k * step));
  return v;
}

// Enters the CppCpt view, writes the values into col.X from index 1 on (index 0 is never written),
// sets both count and n to the size and stores the column, so that the next Choose of a test view
// reads these values.
void LoadValues(Session& t, const std::vector<double>& values) {
  t.app.MenuCommand("CppCpt");
  for (std::size_t i = 0; i < values.size(); ++i) t.app.col.X[i + 1] = values[i];
  t.app.col.count = t.app.col.n = static_cast<int>(values.size());
  t.app.StoreColumn(t.app.data.activeColumn);
}

// ----- skewness and kurtosis -----

TEST(UniTestsNormalitySkewKurt, ValuesOneToTen) {
  // Sk = 0; Ku = 120.8625 / 8.25^2 - 3 = -1.2242424 (moments of 1..10);
  // TK = Ku^2 10/24 = 0.6244872; ChiQ = -2 ln 0.05 = 5.9914645.
  Session t;
  // A symmetric sample, so Sk = 0 and TK keeps only its kurtosis term.
  t.Data({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  t.Choose("TestNormalitySouboruSK");
  // Central moments of 1..10 with divisor n: mean 5.5, m2 = 82.5 / 10 = 8.25, m4 = 1208.625 / 10 =
  // 120.8625.
  const double ku = 120.8625 / (8.25 * 8.25) - 3.0;
  EXPECT_TRUE(Near(ku, t.V(Ku), 1e-14));
  // TK = Sk^2 / (6/n) + Ku^2 / (24/n); with Sk = 0 only Ku^2 n / 24 is left.
  EXPECT_TRUE(Near(ku * ku * 10.0 / 24.0, t.V(TK), 1e-13));
  // The chi-square quantile with 2 degrees of freedom at 1 - alfa has the closed form -2 ln alfa.
  EXPECT_TRUE(Near(-2.0 * std::log(0.05), t.V(ChiQ), 1e-14));
  // TK = 0.62 is below ChiQ = 5.99, so the verdict symbol is the accepting one.
  EXPECT_EQ(t.app.reg[Verdict].symbol, " Ano ");
  // alfa moves the critical value, not the statistic.
  const double tk = t.V(TK);
  // Typing alfa reruns the view; TK must come back bit for bit equal, hence EXPECT_EQ rather than
  // Near.
  t.Type(alfa, "0.1");
  EXPECT_TRUE(Near(-2.0 * std::log(0.1), t.V(ChiQ), 1e-14));
  EXPECT_EQ(t.V(TK), tk);
}

TEST(UniTestsNormalitySkewKurt, Formula) {
  // 0.9^2 / (6/30) + 2.5^2 / (24/30) = 4.05 + 7.8125
  const NormalityTest r = SkewKurtTest(30, 0.9, 2.5, 0.05);
  // TK = 11.86 exceeds the 2-degree chi-square value -2 ln 0.05 = 5.99, so the test decides
  // against normality.
  EXPECT_TRUE(Near(11.8625, r.tk, 1e-14));
  EXPECT_TRUE(r.decided);
  EXPECT_FALSE(r.normal);
  // A zero count or a missing Sk or Ku leaves statistic and critical value as NO_VALUE and no
  // decision.
  for (const NormalityTest& none : {SkewKurtTest(0, 0.1, 0.1, 0.05), SkewKurtTest(5, NO_VALUE, 0.1, 0.05),
                                    SkewKurtTest(5, 0.1, NO_VALUE, 0.05)}) {
    EXPECT_EQ(none.tk, NO_VALUE);
    EXPECT_EQ(none.critical, NO_VALUE);
    EXPECT_FALSE(none.decided);
  }
}

// ----- Anderson-Darling -----

struct AndersonDarlingCase {
  const char* name;
  std::vector<double> values;
  // Expected Anderson-Darling statistic and expected critical value for the case.
  double tk, t;
  bool normal;
};

// Parameterised fixture: Statistic runs once for each AndersonDarlingCase below.
class UniTestsNormalityAndersonDarling : public ::testing::TestWithParam<AndersonDarlingCase> {};

// Expected TK computed in Python with mpmath (40 digits) from the sorted
// values, mean and s (divisor n - 1); t = 1.0348 (1 - 1.013/n - 0.93/n^2).
TEST_P(UniTestsNormalityAndersonDarling, Statistic) {
  const AndersonDarlingCase& c = GetParam();
  // The mean and the sample deviation (divisor n - 1) are worked out here and handed in, so only
  // the statistic itself is under test.
  double sum = 0.0;
  for (double v : c.values) sum += v;
  const double mean = sum / c.values.size();
  double ss = 0.0;
  for (double v : c.values) ss += (v - mean) * (v - mean);
  const NormalityTest r = AndersonDarlingTest(c.values, mean, std::sqrt(ss / (c.values.size() - 1.0)));
  // A non-finite TK would make the Near comparison meaningless, so the case stops there.
  ASSERT_TRUE(std::isfinite(r.tk));
  EXPECT_TRUE(Near(c.tk, r.tk, 1e-9));
  // The critical value depends on n alone; for n = 20: 1.0348 (1 - 0.05065 - 0.002325) =
  // 0.97998147.
  EXPECT_TRUE(Near(c.t, r.critical, 1e-15));
  EXPECT_EQ(c.normal, r.normal);
}

// zeros copies of 0 followed by one outlier; 249 zeros make n = 250.
std::vector<double> WithOutlier(int zeros, double outlier) {
  std::vector<double> v(zeros, 0.0);
  v.push_back(outlier);
  return v;
}

// 249 values 3 sin k spread over [-3, 3], then 100 appended, again n = 250.
std::vector<double> SinesWithOutlier() {
  std::vector<double> v;
  for (int k = 1; k < 250; ++k) v.push_back(3.0 * std::sin(k));
  v.push_back(100.0);
  return v;
}

// HighOutlier and LowOutlier are mirror images and share one expected TK, since the statistic is
// unchanged when every value is negated.
INSTANTIATE_TEST_SUITE_P(
    Cases, UniTestsNormalityAndersonDarling,
    ::testing::Values(AndersonDarlingCase{"OneToTwenty", Range(1, 20), 0.22073784165630528, 0.97998147, true},
                      AndersonDarlingCase{"Exponentials", Exponentials(30, 0.2), 3.2693182394839297, 0.99878896, false},
                      // The outlier stands 15.7 deviations out: Phi rounds to exactly
                      // 1 (or 0), and the tail's logarithm comes from its expansion.
                      AndersonDarlingCase{"HighOutlier", WithOutlier(249, 1000.0), 96.23151781764938,
                                          1.0348 * (1 - 1.013 / 250 - 0.93 / 62500), false},
                      AndersonDarlingCase{"LowOutlier", WithOutlier(249, -1000.0), 96.23151781764938,
                                          1.0348 * (1 - 1.013 / 250 - 0.93 / 62500), false},
                      AndersonDarlingCase{"SpreadWithOutlier", SinesWithOutlier(), 39.41972430410599,
                                          1.0348 * (1 - 1.013 / 250 - 0.93 / 62500), false}),
    test::CaseName());

// Compares LogNormalUpperTail with reference values of ln(1 - Phi(a)) for a from 8 to 31.5, far
// past where 1 - Phi(a) can be formed by subtraction in doubles.
TEST(UniTestsNormalityAndersonDarlingTail, ExpansionMatchesTheExactTail) {
  // ln(1 - Phi(a)) from mpmath at 40 digits.
  struct Case {
    double a, logTail;
  };
  for (const Case& c : {Case{8, -35.01343715991455}, Case{10, -53.23128515051247}, Case{14, -101.56303440744996},
                        Case{20, -203.91715537109727}, Case{31.5, -500.4949313628971}}) {
    // Absolute error in the logarithm = relative error of the tail: under 1e-6 at a = 8.
    EXPECT_TRUE(Near(c.logTail, LogNormalUpperTail(c.a), 1e-6 / std::fabs(c.logTail))) << c.a;
  }
}

// Nineteen values are too few: the view shows neither critical value nor statistic and the
// no-decision symbol.
TEST(UniTestsNormalityAndersonDarling, SmallOrFlatSamples) {
  Session t;
  LoadValues(t, Range(1, 19));
  t.Choose("TestNormalitySouboruAD");
  EXPECT_EQ(t.V(P::t), NO_VALUE);
  EXPECT_EQ(t.V(TK), NO_VALUE);
  EXPECT_EQ(t.app.reg[Verdict].symbol, " --- ");

  // Twenty equal values: the critical value exists, the statistic does not,
  // even though their mean leaves a rounding residue in s.
  LoadValues(t, std::vector<double>(20, 0.1));
  t.Choose("TestNormalitySouboruAD");
  // At n = 20 the critical value is the same as for OneToTwenty, because it depends on n only.
  EXPECT_TRUE(Near(0.97998147, t.V(P::t), 1e-15));
  EXPECT_EQ(t.V(TK), NO_VALUE);
  EXPECT_EQ(t.app.reg[Verdict].symbol, " --- ");
}

// ----- Shapiro-Wilk -----

struct ShapiroWilkCase {
  const char* name;
  std::vector<double> values;
  // Expected W statistic and its normalised value z.
  double w, z;
  bool normal;
};

// Parameterised fixture: StatisticAndNormalisedValue runs once for each ShapiroWilkCase below.
class UniTestsNormalityShapiroWilk : public ::testing::TestWithParam<ShapiroWilkCase> {};

// Expected W and z computed in Python from the same approximations with
// the exact normal quantile; NormalQuantile's 3e-10 leaves 1e-8 ample.
TEST_P(UniTestsNormalityShapiroWilk, StatisticAndNormalisedValue) {
  const ShapiroWilkCase& c = GetParam();
  double sum = 0.0;
  for (double v : c.values) sum += v;
  const double mean = sum / c.values.size();
  double ss = 0.0;
  for (double v : c.values) ss += (v - mean) * (v - mean);
  // Unlike the Anderson-Darling path, this call takes the variance with divisor n, not a
  // deviation.
  const ShapiroWilkResult r = ShapiroWilkTest(c.values, ss / c.values.size(), 0.05);
  EXPECT_TRUE(Near(c.w, r.w, 1e-9));
  EXPECT_TRUE(Near(c.z, r.z, 1e-8));
  // The critical value is the upper 0.05 standard normal quantile and does not depend on the
  // sample.
  EXPECT_TRUE(Near(1.6448536269514715, r.t, 1e-9));
  EXPECT_TRUE(r.decided);
  EXPECT_EQ(c.normal, r.normal);
}

// The decision compares z with t = 1.645: Eleven and Exponentials lie above it and are rejected,
// and the other two lie below it.
INSTANTIATE_TEST_SUITE_P(
    Cases, UniTestsNormalityShapiroWilk,
    ::testing::Values(
        ShapiroWilkCase{"Eleven",
                        {148, 154, 158, 160, 161, 162, 166, 170, 182, 195, 236},
                        0.7859634845500519,
                        2.446633424536819,
                        false},
        ShapiroWilkCase{"OneToSeven", Range(1, 7), 0.9755438421528907, -1.5138673284514967, true},
        // n > 20 takes the other polynomials and m = n.
        ShapiroWilkCase{"OneToTwentyFive", Range(1, 25), 0.9568540351119205, 0.33548182623785355, true},
        ShapiroWilkCase{"Exponentials", Exponentials(40, 0.1), 0.8105230510769162, 4.657540422104943, false}),
    test::CaseName());

// The coefficients for n = 11 must form a unit vector, be exactly antisymmetric and have a middle
// entry near 0; asking for 25 and then 11 again must return the same eleven values, so nothing
// kept from the previous n may leak.
TEST(UniTestsNormalityShapiroWilkCoefficients, AntisymmetricUnitVectorReusedPerN) {
  const std::vector<double> eleven = ShapiroWilkCoefficients(11);
  double squares = 0.0;
  for (double a : eleven) squares += a * a;
  EXPECT_TRUE(Near(1.0, squares, 1e-15));
  EXPECT_EQ(eleven.front(), -eleven.back());
  EXPECT_TRUE(Near(0.0, eleven[5], 1e-9));  // the median's normal score
  EXPECT_EQ(ShapiroWilkCoefficients(25).size(), 25u);
  EXPECT_EQ(ShapiroWilkCoefficients(11), eleven);  // recomputed after another n
}

TEST(UniTestsNormalityShapiroWilk, TooFewOrEqualValues) {
  // Six values are too few; seven copies of 5.0 have no spread, and nine copies of 0.1 may leave
  // only a rounding residue in the mean. Each must leave W, z and SW empty.
  for (const std::vector<double>& values : {Range(1, 6), std::vector<double>(7, 5.0), std::vector<double>(9, 0.1)}) {
    Session t;
    LoadValues(t, values);
    t.Choose("TestNormalitySouboruSW");
    // The sample size and entry index are streamed so that a failure names its case.
    for (int entry : {TK, W2, P::t}) EXPECT_EQ(t.V(entry), NO_VALUE) << values.size() << " " << entry;
    EXPECT_EQ(t.app.reg[Verdict].symbol, " --- ");
  }
}

TEST(UniTestsNormalityShapiroWilk, AlfaMovesOnlyTheCriticalValue) {
  Session t;
  LoadValues(t, {148, 154, 158, 160, 161, 162, 166, 170, 182, 195, 236});
  t.Choose("TestNormalitySouboruSW");
  // z = 2.447 exceeds t = 1.645 at the default alfa, so normality is rejected.
  EXPECT_EQ(t.app.reg[Verdict].symbol, " Ne  ");
  const double w = t.V(TK), z = t.V(W2);
  t.Type(alfa, "0.002");  // t = 2.878 > z = 2.447
  // This is the normal quantile at 1 - 0.002.
  EXPECT_TRUE(Near(2.8781617, t.V(P::t), 1e-7));
  EXPECT_EQ(t.V(TK), w);
  EXPECT_EQ(t.V(W2), z);
  // W and z are unchanged, but z now lies below t, so the verdict flips to accept.
  EXPECT_EQ(t.app.reg[Verdict].symbol, " Ano ");
}

// The Shapiro-Wilk view names `TK`, `W2` and `t` W, z and SW; the views
// after it show the registered symbols again, even when the Shapiro-Wilk
// view ran again (an edit) after its menu command.
TEST(UniTestsNormalitySymbols, ShapiroWilkSymbolsStayInItsView) {
  Session t;
  t.Choose("TestNormalitySouboruSW");
  // Rerun replays the view as an edit would; the view's own names W, z and SW must still be in
  // force.
  t.Rerun();
  EXPECT_EQ(t.app.reg[TK].symbol, "W    ");
  EXPECT_EQ(t.app.reg[W2].symbol, "z    ");
  EXPECT_EQ(t.app.reg[P::t].symbol, "SW   ");
  // Each pass reruns the Shapiro-Wilk view before leaving it, so the renamed symbols are live when
  // the other view is chosen.
  for (const char* item : {"TestNormalitySouboruAD", "TestOdlehlychHodnot", "TestNezavislostiDat",
                           "TestCentrovaniProcesu", "TestNormalitySouboruSK"}) {
    t.Choose("TestNormalitySouboruSW");
    t.Rerun();
    t.Choose(item);
    for (const int entry : {TK, P::t}) {
      const std::string& symbol = t.app.reg[entry].symbol;
      // Symbols are padded with spaces, so only the part before the first space is compared.
      EXPECT_EQ(symbol.substr(0, symbol.find(' ')), entry == TK ? "TK" : "t") << item;
    }
  }
}

struct NormalityViewCase {
  const char* item;
  const char* czech;
  const char* english;
  // rows is the expected display order of the entries; inputs is the set of editable ones.
  std::vector<int> rows;
  std::set<int> inputs;
};

// Parameterised fixture: TitleRowsInputsAndConclusion runs once for each NormalityViewCase below.
class UniTestsNormalityViews : public ::testing::TestWithParam<NormalityViewCase> {};

TEST_P(UniTestsNormalityViews, TitleRowsInputsAndConclusion) {
  const NormalityViewCase& c = GetParam();
  Session t;
  t.Typed(30, 10, 1);  // the menu command forces Sample mode
  t.Choose(c.item);
  EXPECT_TRUE(t.app.Sample());
  EXPECT_EQ(t.Titles(), (std::pair<std::string, std::string>(c.czech, c.english)));
  EXPECT_EQ(t.Rows(), c.rows);
  EXPECT_EQ(t.Inputs(), c.inputs);
  EXPECT_EQ(t.app.graph, GraphKind::QQPlot);
  // The Verdict name is padded to a fixed width in both languages, and either English verdict is
  // accepted.
  EXPECT_EQ(t.app.reg[Verdict].name, "Normalita rozdělení:  ");
  t.app.SwitchLanguage();
  EXPECT_EQ(t.app.reg[Verdict].name, "Normality:            ");
  EXPECT_TRUE(t.app.reg[Verdict].symbol == " Yes " || t.app.reg[Verdict].symbol == " No  ");
}

// These cases have no name field, so the menu item string serves as the test name; only the Sk-Ku
// and Shapiro-Wilk views make alfa editable.
INSTANTIATE_TEST_SUITE_P(
    Cases, UniTestsNormalityViews,
    ::testing::Values(
        NormalityViewCase{"TestNormalitySouboruSK", "Univariate PCI: Test normality (Sk,Ku)",
                          "Univariate PCI: Test of normality (Sk,Ku)", {n, Sk, Ku, TK, alfa, ChiQ, Empty, Verdict},
                          {alfa}},
        NormalityViewCase{"TestNormalitySouboruAD", "Univariate PCI: Test normality (Anderson-Darling)",
                          "Univariate PCI: Test of normality (Anderson-Darling)",
                          {n, x, s, Empty, TK, P::t, Empty, Verdict}, {}},
        NormalityViewCase{"TestNormalitySouboruSW", "Univariate PCI: Test normality (Shapiro-Wilk)",
                          "Univariate PCI: Test of normality (Shapiro-Wilk)",
                          {n, x, s, Empty, alfa, TK, W2, P::t, Empty, Verdict}, {alfa}}),
    [](const auto& info) { return std::string(info.param.item); });

// ----- Q-Q plot pieces -----

TEST(UniTestsNormalityQQPlot, PlottingPositions) {
  // p = 1/10: L = ln 9, U = -9.4 ln 9 / (ln 9 + 14) = -1.2751...
  EXPECT_TRUE(Near(-9.4 * std::log(9.0) / (std::log(9.0) + 14.0), QQPlottingPosition(1, 9), 1e-15));
  // With p = i / (n + 1), the middle rank 5 of 9 gives p = 1/2 and a position of exactly 0.
  EXPECT_EQ(QQPlottingPosition(5, 9), 0.0);
  // Ranks i and 10 - i give positions that are negatives of each other, so the Q-Q axis is
  // symmetric.
  for (int i = 1; i <= 9; ++i) EXPECT_TRUE(Near(-QQPlottingPosition(10 - i, 9), QQPlottingPosition(i, 9), 1e-12));
  // The duplicate value 1 must survive the ascending sort.
  EXPECT_EQ(SortedCopy(std::vector<double>{3, 1, 2, 1}), (std::vector<double>{1, 1, 2, 3}));
}

}  // namespace
}  // namespace ketu::testing
