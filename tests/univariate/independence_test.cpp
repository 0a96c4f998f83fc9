// Independence of observations by the autocorrelations of lags 1 to 5.
#include "univariate/independence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "univariate_session.h"

namespace ketu::testing {
namespace {

using namespace P;

// Expected r and sd computed in Python with exact fractions for r and the
// Bartlett variance; sd = sqrt of that variance in double.
struct AutocorrelationCase {
  const char* name;
  std::vector<double> values;
  double mean;
  // Holds the expected values by lag, with lag 1 at position 0, whereas the result arrays are
  // indexed by the lag itself. A shorter vector means the lags past its end are expected to be
  // NO_VALUE.
  std::vector<double> r, sd;  // the computed lags only
  // Every case's expected tk is the largest |r[k]| / sd[k] over the computed lags. For Trend that
  // is lag 1: 0.7 / 0.31623 = 2.2136. In these cases, a tk below the 1.96 the view shows as t goes
  // with independent = true, and a tk above it with false.
  double tk;
  bool independent;
};

class UniTestsIndependence : public ::testing::TestWithParam<AutocorrelationCase> {};

TEST_P(UniTestsIndependence, Lags) {
  const AutocorrelationCase& c = GetParam();
  const Autocorrelation a = AutocorrelationTest(c.values, c.mean);
  // Starts at 1 because a.r and a.sd are read by lag number, so their slot 0 is never checked.
  for (int k = 1; k <= AUTOCORRELATION_LAGS; ++k) {
    // Splits the computed lags from the rest. The cases bear out that n values give lags 1 to n -
    // 1, capped at AUTOCORRELATION_LAGS: Three gives 2 lags, Four gives 3, Six gives 5.
    if (k <= static_cast<int>(c.r.size())) {
      EXPECT_TRUE(Near(c.r[k - 1], a.r[k], 1e-13)) << "r" << k;
      // The expected sd follows the Bartlett variance (1 + 2 sum of r[i]^2 for i < k) / n. For
      // Trend, lag 2 gives (1 + 2 * 0.49) / 10 = 0.198, and sqrt 0.198 = 0.44497.
      EXPECT_TRUE(Near(c.sd[k - 1], a.sd[k], 1e-14)) << "sd" << k;
    } else {
      EXPECT_EQ(a.r[k], NO_VALUE) << k;
      EXPECT_EQ(a.sd[k], NO_VALUE) << k;
    }
  }
  EXPECT_TRUE(Near(c.tk, a.tk, 1e-13));
  EXPECT_TRUE(a.decided);
  EXPECT_EQ(c.independent, a.independent);
}

// r[k] is the lagged product sum of deviations from the given mean over their sum of squares.
// Trend has squares summing to 82.5 and a lag-1 product sum of 57.75, so r[1] = 0.7.
INSTANTIATE_TEST_SUITE_P(
    Cases, UniTestsIndependence,
    ::testing::Values(
        AutocorrelationCase{"Trend",
                            {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                            5.5,
                            {0.7, 0.4121212121212121, 0.1484848484848485, -0.07878787878787878, -0.25757575757575757},
                            {0.31622776601683794, 0.4449719092257398, 0.481631372209132, 0.4861875448239754,
                             0.4874626495545518},
                            2.2135943621178655,
                            false},
        AutocorrelationCase{"Alternating",
                            {5, 3, 6, 2, 7, 4, 5, 3, 6, 4},
                            4.5,
                            {-0.8111111111111111, 0.5777777777777777, -0.5222222222222223, 0.4666666666666667,
                             -0.36666666666666664},
                            {0.31622776601683794, 0.48122785342660734, 0.5462102882703196, 0.5940445175985457,
                             0.6296383441662717},
                            2.564958546581019,
                            false},
        AutocorrelationCase{"Three", {1, 2, 3}, 2, {0, -0.5}, {0.5773502691896257, 0.5773502691896257},
                            0.8660254037844387, true},
        // n = 4 computes lags 1 to 3, n = 6 all five.
        AutocorrelationCase{"Four", {1, 3, 2, 4}, 2.5, {-0.35, 0.3, -0.45},
                            {0.5, 0.557897840110535, 0.5968668193156661}, 0.7539370349250519, true},
        AutocorrelationCase{"Six",
                            {5, 3, 6, 2, 7, 4},
                            4.5,
                            {-0.8142857142857143, 0.5428571428571428, -0.32857142857142857, 0.11428571428571428,
                             -0.014285714285714285},
                            {0.408248290463863, 0.6226452238875136, 0.6970784513574773, 0.7224297626100145,
                             0.7254367673349349},
                            1.9945845048377306,
                            false}),
    test::CaseName());

TEST(UniTestsIndependenceEdges, SingleOrEqualValues) {
  const Autocorrelation one = AutocorrelationTest(std::vector<double>{3}, 3);
  // One value gives tk = NO_VALUE, but equal values below give tk = 0.0. The two cases stop at
  // different points.
  EXPECT_EQ(one.tk, NO_VALUE);
  EXPECT_FALSE(one.decided);
  // Ten times 0.1 have the mean 0.09999999999999999: the residue is no spread.
  for (const auto& [values, mean] : {std::pair{std::vector<double>{2, 2, 2, 2}, 2.0},
                                     std::pair{std::vector<double>(10, 0.1), 0.09999999999999999}}) {
    // The second pair shows that a rounding residue between the values and their mean counts as no
    // spread. No coefficients are formed, and tk stays 0.
    const Autocorrelation flat = AutocorrelationTest(values, mean);
    EXPECT_EQ(flat.tk, 0.0);
    EXPECT_EQ(flat.r[1], NO_VALUE);
    EXPECT_FALSE(flat.decided);
  }
  // A typed mean away from equal values is a real offset (r[k] = (n - k)/n).
  const Autocorrelation offset = AutocorrelationTest(std::vector<double>{2, 2, 2, 2}, 1.0);
  EXPECT_EQ(offset.r[1], 0.75);
}

// Spreads beyond the doubles leave no coefficients rather than NaN; tiny
// and subnormal spreads either compute or stop, but never leave NaN.
TEST(UniTestsIndependenceEdges, ExtremeValuesLeaveFiniteOrNoValue) {
  const std::vector<double> sample = {4.1, 5.3, 4.8, 5.9, 5.0, 4.4, 5.6, 4.9, 5.2, 3.8};
  // Appends one extreme value to ten ordinary ones, so a single term dominates the sum of squares.
  auto with = [&sample](double extra) {
    std::vector<double> v = sample;
    v.push_back(extra);
    return v;
  };
  // Builds 25 evenly spaced values, so the spread is set by step alone, whatever the start.
  auto ramp = [](double start, double step) {
    std::vector<double> v;
    for (int i = 0; i < 25; ++i) v.push_back(start + step * i);
    return v;
  };
  // Computes a plain mean here, so the function under test gets the same mean a caller would pass.
  auto meanOf = [](const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return sum / static_cast<double>(v.size());
  };
  struct Case {
    const char* name;
    std::vector<double> values;
    bool decided;
  };
  const Case cases[] = {
      {"outlier 1e300", with(1e300), false},
      {"outlier -1e300", with(-1e300), false},
      {"largest doubles", {-1.7976931348623157e308, 0, 1.7976931348623157e308, 1, 2}, false},
      {"subnormal spread", ramp(0, 1e-310), false},
      {"spread 1e-12", ramp(1, 1e-12), true},
      {"spread 1e-6 at 1e6", ramp(1e6, 1e-6), true},
  };
  for (const Case& c : cases) {
    const Autocorrelation a = AutocorrelationTest(c.values, meanOf(c.values));
    EXPECT_EQ(a.decided, c.decided) << c.name;
    // Undecided cases expect r == NO_VALUE and also isfinite, so together these checks require
    // NO_VALUE to be a finite double.
    EXPECT_TRUE(std::isfinite(a.tk)) << c.name;
    for (int k = 1; k <= AUTOCORRELATION_LAGS; ++k) {
      EXPECT_TRUE(std::isfinite(a.r[k])) << c.name << " r" << k;
      EXPECT_TRUE(std::isfinite(a.sd[k])) << c.name << " sd" << k;
      if (!c.decided) {
        EXPECT_EQ(a.r[k], NO_VALUE) << c.name << " r" << k;
      }
    }
  }
}

TEST(UniTestsIndependenceView, RowsTextsAndVerdict) {
  Session t;
  t.Data({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  t.Choose("TestNezavislostiDat");
  // Extra119 and Extra120 are the two header rows of the coefficient block. sr1 to sr5 hold one
  // lag each.
  EXPECT_EQ(t.Rows(), (std::vector<int>{n, x, Empty, Extra119, Extra120, sr1, sr2, sr3, sr4, sr5, Empty, P::t, TK,
                                        Empty, Verdict}));
  // The view takes no typed entries in Sample mode, since every row is computed from the data.
  EXPECT_TRUE(t.Inputs().empty());
  EXPECT_EQ(t.app.graph, GraphKind::None);
  EXPECT_EQ(t.Titles(), (std::pair<std::string, std::string>("Univariate PCI:  Test nezávislosti dat",
                                                             "Univariate PCI:  Independence of observation")));
  // The critical value is a fixed 1.96, compared with TK = 2.2136 from the Trend data. That gives
  // the " Ne  " verdict below.
  EXPECT_EQ(t.V(P::t), 1.96);
  EXPECT_TRUE(Near(2.2135943621178655, t.V(TK), 1e-13));
  EXPECT_EQ(t.app.reg[sr1].symbol, "r[1] ");
  EXPECT_EQ(t.app.reg[sr5].symbol, "r[5] ");
  // sd[1] = sqrt(1/10) with 6 decimals in a field of 14, leading blanks doubled.
  EXPECT_EQ(t.app.reg[sr1].name, "  (            0.316228 )");
  EXPECT_TRUE(Near(0.7, t.V(sr1), 1e-14));
  EXPECT_EQ(t.app.reg[Extra119].name, "Autocorelation coefficients  r");
  EXPECT_EQ(t.app.reg[Extra120].name, "  (a jejich směrodatné odchylky");
  EXPECT_EQ(t.app.reg[Extra120].symbol, " s) :");
  EXPECT_EQ(t.V(Extra119), NO_VALUE);
  EXPECT_EQ(t.V(Extra120), NO_VALUE);
  EXPECT_EQ(t.app.reg[Verdict].name, "Data jsou nezávislá :");
  EXPECT_EQ(t.app.reg[Verdict].symbol, " Ne  ");
  t.app.SwitchLanguage();
  EXPECT_EQ(t.app.reg[Extra120].name, "  (and their standard deviations");
  EXPECT_EQ(t.app.reg[Verdict].name, "Independence of observation :");
  EXPECT_EQ(t.app.reg[Verdict].symbol, " No  ");

  // Three values: lags 3 to 5 show nothing in the name or the value.
  t.Data({1, 2, 3});
  // Choose must run again after Data so the view recomputes from the three new values.
  t.Choose("TestNezavislostiDat");
  EXPECT_EQ(t.app.reg[Verdict].symbol, " Yes ");
  // Lags beyond n - 1 blank both the sd text and the value, so nothing from the ten-value run
  // stays behind.
  EXPECT_EQ(t.app.reg[sr3].name, "  ( )");
  EXPECT_EQ(t.V(sr3), NO_VALUE);
}

TEST(UniTestsIndependenceView, StatisticsModeReadsOnlyStoredValues) {
  Session t;
  t.Data({5, 3, 6, 2, 7, 4, 5, 3, 6, 4});
  // Fewer typed than stored: the first six, centred on the typed mean.
  t.Choose("TestNezavislostiDat");
  // Typed switches to Statistics mode. n = 6 then takes the first six stored values, which are
  // exactly the Six case, so TK matches it.
  t.Typed(6, 4.5, 1);
  t.Rerun();
  ASSERT_FALSE(t.app.Sample());
  EXPECT_EQ(t.V(n), 6);
  EXPECT_TRUE(Near(1.9945845048377306, t.V(TK), 1e-13));
  // More typed than stored: only the ten stored values count (centred on 5).
  t.Typed(12, 5, 1);
  t.Rerun();
  EXPECT_EQ(t.V(n), 12);
  EXPECT_TRUE(Near(-0.64, t.V(sr1), 1e-13));
  EXPECT_TRUE(Near(2.0238577025077626, t.V(TK), 1e-13));
  // Typed n = 1: nothing.
  t.Typed(1, 5, 1);
  t.Rerun();
  EXPECT_EQ(t.V(TK), NO_VALUE);
  EXPECT_EQ(t.app.reg[Verdict].symbol, " --- ");
}

}  // namespace
}  // namespace ketu::testing
