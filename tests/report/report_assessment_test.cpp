// The assumption card and the method comparison against the classic views:
// each menu command runs on the same stored values with the same settings,
// and the card must show the view's own numbers and verdict. Both sides run
// the same functions on the same values, so they must agree to the bit.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "nonnormal/castagliola.h"
#include "nonnormal/clements.h"
#include "nonnormal/nonnormal_session.h"
#include "report/assumption_card.h"
#include "capability/capability_report.h"
#include "report/method_comparison.h"
#include "report/report_assessment.h"
#include "capability/report_test_support.h"
#include "core/sample_statistics.h"
#include "test_support.h"

namespace ketu {
namespace {

using test::OptionalNear;

std::optional<double> Known(double v) {
  if (v == NO_VALUE) return std::nullopt;
  return v;
}

// A deterministic stand-in for measured data: a linear congruential
// sequence turned into roughly normal values (sum of four uniforms).
std::vector<double> NormalLike(int n, double mean, double sd, unsigned seed) {
  std::vector<double> v;
  unsigned state = seed;
  for (int i = 0; i < n; ++i) {
    double sum = 0;
    for (int k = 0; k < 4; ++k) {
      state = state * 1103515245u + 12345u;
      sum += ((state >> 8) & 0xFFFF) / 65536.0;
    }
    v.push_back(mean + sd * (sum - 2) * std::sqrt(3.0));
  }
  return v;
}

// Lognormal with a skewness inside the Pearson tables (about 1.8).
std::vector<double> Skewed(int n) {
  std::vector<double> v = NormalLike(n, 0, 0.5, 7);
  for (double& x : v) x = 10 + std::exp(x);
  return v;
}

std::vector<double> WithOutlier(std::vector<double> v, double outlier) {
  v[v.size() / 2] = outlier;
  return v;
}

std::vector<double> Trend(int n) {
  std::vector<double> v = NormalLike(n, 0, 0.3, 3);
  for (int i = 0; i < n; ++i) v[i] += 50 + 0.1 * i;
  return v;
}

struct CardCase {
  std::string name;
  std::vector<double> values;
  double alfa;
};

class ReportAssumptionCard : public ::testing::TestWithParam<CardCase> {};

// The verdict the classic view writes into its conclusion row: its yes
// word as Pass, its no word as Fail.
TestVerdict ViewVerdict(nonnormal_test::Session& s, int entry) {
  const std::string& symbol = s.app.reg[entry].symbol;
  if (symbol == s.app.YesWord()) return TestVerdict::Pass;
  if (symbol == s.app.NoWord()) return TestVerdict::Fail;
  return TestVerdict::Undecided;
}

TEST_P(ReportAssumptionCard, AgreesWithTheClassicViews) {
  const CardCase& c = GetParam();
  nonnormal_test::Session s;
  s.Data(c.values);
  s.app.V(P::alfa) = c.alfa;
  const AssumptionCard card = BuildAssumptionCard(c.values, {c.alfa, 1, 10}, ControlChart{});
  const auto expect = [&](AssumptionTest test, double statistic, double critical, TestVerdict verdict) {
    const AssumptionRow& row = card.Of(test);
    EXPECT_EQ(row.statistic, Known(statistic)) << TestName(test);
    EXPECT_EQ(row.critical, Known(critical)) << TestName(test);
    EXPECT_FALSE(row.p) << TestName(test);
    EXPECT_EQ(row.verdict, verdict) << TestName(test);
  };

  s.Choose("TestStabilityProcesu");
  expect(AssumptionTest::Stability, s.V(P::TK), 3, ViewVerdict(s, P::Verdict));
  s.Choose("TestNormalitySouboruSK");
  expect(AssumptionTest::NormalitySkewKurtosis, s.V(P::TK), s.V(P::ChiQ), ViewVerdict(s, P::Verdict));
  s.Choose("TestNormalitySouboruAD");
  expect(AssumptionTest::NormalityAndersonDarling, s.V(P::TK), s.V(P::t), ViewVerdict(s, P::Verdict));
  s.Choose("TestNormalitySouboruSW");
  expect(AssumptionTest::NormalityShapiroWilk, s.V(P::W2), s.V(P::t), ViewVerdict(s, P::Verdict));
  s.Choose("TestNezavislostiDat");
  expect(AssumptionTest::Independence, s.V(P::TK), 1.96, ViewVerdict(s, P::Verdict));
  // Last: the outlier view snaps alfa in the registry to its table's level.
  s.Choose("TestOdlehlychHodnot");
  const double largest = s.V(P::U1) == NO_VALUE ? NO_VALUE : std::max(s.V(P::U1), s.V(P::Un));
  // Its rows answer "is an outlier?": a yes fails the card's test.
  const TestVerdict minOutlier = ViewVerdict(s, P::X1Outlier), maxOutlier = ViewVerdict(s, P::XnOutlier);
  const TestVerdict outliers = minOutlier == TestVerdict::Undecided                               ? TestVerdict::Undecided
                           : minOutlier == TestVerdict::Pass || maxOutlier == TestVerdict::Pass ? TestVerdict::Fail
                                                                                          : TestVerdict::Pass;
  expect(AssumptionTest::Outliers, largest, s.V(P::t), outliers);
}

// Cases chosen so that every test both passes and fails somewhere, and the
// level matters: 0.07 snaps to the table's 0.075 up to 20 values.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportAssumptionCard,
    ::testing::Values(CardCase{"normal_like_50", NormalLike(50, 10, 0.2, 11), 0.05},
                      CardCase{"skewed_40", Skewed(40), 0.05},
                      CardCase{"outlier_30", WithOutlier(NormalLike(30, 5, 1, 5), 12), 0.1},
                      CardCase{"trend_25", Trend(25), 0.05},
                      CardCase{"small_outlier_12_level_snapped", WithOutlier(NormalLike(12, 1, 0.1, 9), 1.45), 0.07},
                      CardCase{"three_values", {1, 2, 4}, 0.05},
                      CardCase{"equal_values", std::vector<double>(25, 3.5), 0.05},
                      CardCase{"one_value", {2}, 0.05}),
    test::CaseName{});

TEST(ReportAssumptionCardNoValues, EveryTestUndecided) {
  const AssumptionCard card = BuildAssumptionCard({}, {}, ControlChart{});
  for (const AssumptionRow& row : card.rows) {
    EXPECT_EQ(row.verdict, TestVerdict::Undecided) << TestName(row.test);
    EXPECT_FALSE(row.statistic) << TestName(row.test);
  }
  EXPECT_FALSE(card.AllPass());
}

// The control chart's row counts the signalled points of the location
// chart; without limits (no within sigma) it cannot decide.
TEST(ReportAssumptionCardControlChart, CountsSignalledPoints) {
  ControlChart chart;
  chart.points = {1.0, 2.0, 9.0, 2.0};
  chart.segments = {{0, 4, 2.0, -1.0, 5.0}};
  EXPECT_EQ(BuildAssumptionCard({}, {}, chart).Of(AssumptionTest::ControlChart).verdict, TestVerdict::Pass);
  EXPECT_EQ(BuildAssumptionCard({}, {}, chart).Of(AssumptionTest::ControlChart).statistic, 0.0);

  chart.signalled = {{3, 0b1}, {4, 0b10001}};
  const AssumptionRow signalled = BuildAssumptionCard({}, {}, chart).Of(AssumptionTest::ControlChart);
  EXPECT_EQ(signalled.verdict, TestVerdict::Fail);
  EXPECT_EQ(signalled.statistic, 2.0);
  EXPECT_EQ(signalled.critical, 0.0);

  chart.segments = {{0, 4, 2.0, std::nullopt, std::nullopt}};
  const AssumptionRow noLimits = BuildAssumptionCard({}, {}, chart).Of(AssumptionTest::ControlChart);
  EXPECT_EQ(noLimits.verdict, TestVerdict::Undecided);
  EXPECT_FALSE(noLimits.statistic);
}

TEST(ReportAssumptionCardControlChart, ReadsTheReportsChart) {
  // A jump after ten values: the I chart's test 1 (and later 2) signals.
  std::vector<double> values = NormalLike(30, 10, 0.1, 21);
  for (int i = 20; i < 30; ++i) values[i] += 2;
  const CapabilityReport r = ComputeReport(values, {9.0, 10.0, 13.0}, ReportSettings{});
  ASSERT_FALSE(r.charts.location.signalled.empty());
  const AssumptionRow row = BuildAssumptionCard(values, {}, r.charts.location).Of(AssumptionTest::ControlChart);
  EXPECT_EQ(row.verdict, TestVerdict::Fail);
  EXPECT_EQ(row.statistic, static_cast<double>(r.charts.location.signalled.size()));
}

// ----- the method comparison -----

struct ComparisonCase {
  std::string name;
  std::vector<double> values;
  double LSL, T, USL;
  double degree, resampleSize, alfa;
};

class ReportMethodComparison : public ::testing::TestWithParam<ComparisonCase> {};

TEST_P(ReportMethodComparison, AgreesWithTheClassicViews) {
  const ComparisonCase& c = GetParam();
  constexpr std::uint64_t kSeed = 77;
  nonnormal_test::Session s(kSeed);
  s.Data(c.values);
  s.Limits(c.T, c.LSL, c.USL);
  s.app.V(P::alfa) = c.alfa;
  s.app.V(P::kDegree) = c.degree;
  s.app.V(P::kObs) = c.resampleSize;

  const ClassicSettings settings{c.alfa, c.degree, c.resampleSize};
  const ReportSettings reportSettings{};
  const CapabilityReport report =
      ComputeReport(c.values, LimitsFromStored(c.LSL, c.T, c.USL), reportSettings);
  Random rng = s.app.rng;  // the state the bootstrap view will start from
  const MethodComparison rows =
      CompareMethods(c.values, report, {c.LSL, c.T, c.USL}, settings, std::nullopt, std::nullopt, rng);

  s.Choose("ClementsovaMetoda1");
  EXPECT_EQ(rows[2].value, Known(s.V(P::CpkPrime)));
  s.Choose("CastagliolovaMetoda1");
  EXPECT_EQ(rows[3].value, Known(s.V(P::CpkPoly)));
  s.Choose("IntervalovyOdhadCpk1");
  ASSERT_TRUE(rows[4].bootstrap);
  // The view shows each upper limit as its row's value; the last lower
  // limit it formatted (the percentile one) stays in record #87.
  EXPECT_EQ(rows[4].bootstrap->standard.high, s.V(P::Extra86));
  EXPECT_EQ(rows[4].bootstrap->percentile.high, s.V(P::Extra88));
  EXPECT_EQ(rows[4].bootstrap->percentile.low, s.V(P::Extra87));
  EXPECT_EQ(rows[4].bootstrap->level, 1 - c.alfa);
  // Both drew the same numbers from the same state.
  EXPECT_EQ(rng.state(), s.app.rng.state());

  // The normal rows are the report's own.
  EXPECT_EQ(rows[0].value, report.within.indices.Cpk);
  EXPECT_EQ(rows[0].ppm, report.within.indices.ppm.total);
  EXPECT_EQ(rows[1].value, report.overall.indices.Cpk);
  ASSERT_TRUE(rows[1].interval && report.overall.intervals.Cpk);
  EXPECT_EQ(rows[1].interval->low, report.overall.intervals.Cpk->low);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportMethodComparison,
    ::testing::Values(ComparisonCase{"normal_like_degree_1", NormalLike(50, 10, 0.2, 11), 9.2, 10, 10.8, 1, 10, 0.05},
                      ComparisonCase{"skewed_degree_3_m_20", Skewed(60), 10, 12, 25, 3, 20, 0.1},
                      ComparisonCase{"few_values_all_resampled", NormalLike(8, 5, 1, 2), 1, 5, 9, 2, 30, 0.05}),
    test::CaseName{});

// Castagliola's fitted distribution gives the expected ppm: with degree 1
// F(x) = 1 / (1 + exp(-(c0 + c1 t))), so the sum of the two tails can be
// checked against the logistic function at the limits directly.
TEST(ReportMethodComparisonCastagliola, PpmFromTheFittedTails) {
  const std::vector<double> values = NormalLike(40, 10, 1, 17);
  const double LSL = 8, USL = 12.5;
  const CapabilityReport report = ComputeReport(values, {LSL, 10.0, USL}, ReportSettings{});
  Random rng(1);
  const MethodComparison rows = CompareMethods(values, report, {LSL, 10, USL}, {}, std::nullopt, std::nullopt, rng);
  const CastagliolaResult r = CastagliolaIndices(values, 1, LSL, USL);
  const auto logistic = [&](double x) {
    const double t = (x - r.fit.centre) / r.fit.scale;
    return 1 / (1 + std::exp(-(r.fit.c[0] + r.fit.c[1] * t)));
  };
  // Rounding of 1 - F near 1 (F about 0.99): a few units of 1e-16 in ppm of ~1e4.
  EXPECT_TRUE(OptionalNear(1e6 * logistic(LSL) + 1e6 * (1 - logistic(USL)), rows[3].ppm, 1e-12));
}

TEST(ReportMethodComparisonLimits, NoLimitsLeaveTheClassicMethodsEmpty) {
  const std::vector<double> values = NormalLike(30, 10, 1, 4);
  const CapabilityReport report = ComputeReport(values, {}, ReportSettings{});
  Random rng(1);
  const Random before = rng;
  const MethodComparison rows = CompareMethods(values, report, {0, 0, 0}, {}, std::nullopt, std::nullopt, rng);
  for (const MethodRow& row : rows) {
    EXPECT_FALSE(row.value) << MethodName(row.method);
    EXPECT_FALSE(row.bootstrap) << MethodName(row.method);
  }
  EXPECT_EQ(rng.state(), before.state());  // nothing drawn for an interval not shown
}

TEST(ReportMethodComparisonLimits, OneLimitGivesTheOneSidedClassicIndex) {
  // USL only, the LSL stored as -1e37: Clements' Cpk is his CPU.
  const std::vector<double> values = Skewed(40);
  const double USL = 25;
  const CapabilityReport report = ComputeReport(values, {std::nullopt, 20.0, USL}, ReportSettings{});
  Random rng(1);
  const MethodComparison rows =
      CompareMethods(values, report, {-INFINITE_LIMIT, 20, USL}, {}, std::nullopt, std::nullopt, rng);
  ParameterRegistry stats;
  SampleStatistics(true, values, 40, stats);
  const ClementsResult clements = ClementsIndices(
      {stats.v(P::x), stats.v(P::s), stats.v(P::Sk), stats.v(P::Ku), -INFINITE_LIMIT, 20, USL});
  ASSERT_TRUE(rows[2].value);
  EXPECT_EQ(*rows[2].value, clements.Cpu);
  ASSERT_TRUE(rows[3].ppm);
  EXPECT_GT(*rows[3].ppm, 0);  // the upper tail only
}

// An empty classic row says why: no limit (every classic method), or too
// few values for the bootstrap to resample.
TEST(ReportMethodComparisonGaps, EmptyClassicRowsSayWhy) {
  const auto row = [](const MethodComparison& rows, ComparedMethod m) { return rows[static_cast<int>(m)]; };
  const std::vector<double> values = Skewed(40);
  Random rng(1);
  const MethodComparison unlimited = CompareMethods(values, ComputeReport(values, {}, ReportSettings{}), {0, 0, 0},
                                                    {}, std::nullopt, std::nullopt, rng);
  for (ComparedMethod m : {ComparedMethod::Clements, ComparedMethod::Castagliola, ComparedMethod::Bootstrap}) {
    EXPECT_FALSE(row(unlimited, m).value) << MethodName(m);
    EXPECT_EQ(row(unlimited, m).missing, MissingReason::NoLimits) << MethodName(m);
  }
  EXPECT_EQ(row(unlimited, ComparedMethod::NormalOverall).missing, MissingReason::None);
  const std::vector<double> one = {5.0};
  const MethodComparison single = CompareMethods(one, ComputeReport(one, {4.0, 5.0, 6.0}, ReportSettings{}),
                                                 {4, 5, 6}, {}, std::nullopt, std::nullopt, rng);
  EXPECT_EQ(row(single, ComparedMethod::Bootstrap).missing, MissingReason::TooFewValues);
}

TEST(ReportMethodComparisonFits, RowsCarryTheFittedNumbers) {
  const std::vector<double> values = NormalLike(30, 10, 1, 4);
  const CapabilityReport report = ComputeReport(values, {7.0, 10.0, 13.0}, ReportSettings{});
  Random rng(1);
  const MethodComparison rows = CompareMethods(values, report, {7, 10, 13}, {}, FittedCapability{"", 1.1, 500.0, std::nullopt},
                                               FittedCapability{"weibull", 0.9, 2000.0, std::nullopt}, rng);
  EXPECT_EQ(rows[5].method, ComparedMethod::BoxCox);
  EXPECT_EQ(rows[5].index, "Ppk");
  EXPECT_EQ(rows[5].value, 1.1);
  const MethodRow& bestFit = rows[static_cast<int>(ComparedMethod::BestFit)];
  EXPECT_EQ(bestFit.distribution, "weibull");
  EXPECT_EQ(bestFit.ppm, 2000.0);
}

// ----- the recommendation -----

AssumptionCard CardWith(TestVerdict verdict) {
  AssumptionCard card;
  for (AssumptionRow& row : card.rows) row.verdict = verdict;
  return card;
}

struct RecommendationCase {
  std::string name;
  TestVerdict everyTest;
  std::vector<FitCandidate> table;
  std::optional<double> boxCoxP;
  std::optional<std::string> expected;
  bool johnsonAccepted = false;
};

class ReportRecommendation : public ::testing::TestWithParam<RecommendationCase> {};

TEST_P(ReportRecommendation, FollowsTheCardAndTheTable) {
  const RecommendationCase& c = GetParam();
  EXPECT_EQ(Recommend(CardWith(c.everyTest), c.table, 0.05, c.boxCoxP, c.johnsonAccepted), c.expected);
}

const std::vector<FitCandidate> kNormalFirstRejected{
    {"normal", 0.2, 0.01}, {"lognormal", 0.25, 0.04}, {"weibull", 0.3, std::nullopt}, {"gamma", 0.4, std::nullopt}};

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportRecommendation,
    ::testing::Values(
        RecommendationCase{"every_test_passes", TestVerdict::Pass, kNormalFirstRejected, std::nullopt, "normal"},
        RecommendationCase{"undecided_is_no_pass", TestVerdict::Undecided, kNormalFirstRejected, std::nullopt, "weibull"},
        RecommendationCase{"first_without_p", TestVerdict::Fail, {{"sev", 0.1, std::nullopt}, {"normal", 0.2, 0.5}},
                           std::nullopt, "sev"},
        RecommendationCase{"p_at_alfa_is_enough", TestVerdict::Fail, {{"normal", 0.2, 0.05}, {"sev", 0.3, std::nullopt}},
                           std::nullopt, "normal"},
        RecommendationCase{"rejected_skipped", TestVerdict::Fail, kNormalFirstRejected, 0.9, "weibull"},
        RecommendationCase{"no_fit_missing_a2_skipped", TestVerdict::Fail,
                           {{"lognormal3", std::nullopt, std::nullopt}, {"exponential", 0.5, 0.2}}, std::nullopt,
                           "exponential"},
        RecommendationCase{"all_rejected_lowest_a2", TestVerdict::Fail,
                           {{"normal", 0.9, 0.01}, {"exponential", 1.5, 0.001}}, 0.01, "normal"},
        RecommendationCase{"all_rejected_box_cox_passes", TestVerdict::Fail,
                           {{"normal", 0.9, 0.01}, {"exponential", 1.5, 0.001}}, 0.3, "box-cox"},
        RecommendationCase{"nothing_fitted", TestVerdict::Undecided, {{"normal", std::nullopt, std::nullopt}},
                           std::nullopt, std::nullopt},
        // Johnson comes after Box-Cox and before the lowest A^2.
        RecommendationCase{"all_rejected_johnson_accepted", TestVerdict::Fail,
                           {{"normal", 0.9, 0.01}, {"exponential", 1.5, 0.001}}, 0.01, "johnson", true},
        RecommendationCase{"box_cox_before_johnson", TestVerdict::Fail,
                           {{"normal", 0.9, 0.01}, {"exponential", 1.5, 0.001}}, 0.3, "box-cox", true},
        RecommendationCase{"adequate_fit_before_johnson", TestVerdict::Fail, kNormalFirstRejected, std::nullopt,
                           "weibull", true},
        RecommendationCase{"normal_before_johnson", TestVerdict::Pass, kNormalFirstRejected, std::nullopt, "normal",
                           true}),
    test::CaseName{});

}  // namespace
}  // namespace ketu

namespace ketu {
namespace {

// ----- the whole assessment -----

// The fits' own table decides the best fit, and its rows reach the
// comparison unchanged.
TEST(ReportAssessmentWhole, SkewedValuesGetTheBestAdequateFit) {
  const std::vector<double> values = Skewed(60);
  const ToleranceLimits limits{10.0, 11.0, 16.0};
  const CapabilityReport report = ComputeReport(values, limits, ReportSettings{});
  const DistributionIdentification fits = IdentifyDistributions(values, limits);
  const std::optional<BoxCoxResult> boxCox = FitBoxCox(values, limits);
  Random rng(5);
  const ReportAssessment a = AssessReport(values, report, fits, boxCox, {10, 11, 16}, {}, rng);

  ASSERT_FALSE(a.card.AllPass());  // the normality tests fail on these values
  // The first row of the table with no p-value or one of at least alfa.
  const DistributionFit* expected = nullptr;
  for (const DistributionFit& fit : fits.table)
    if (fit.ad && (!fit.p || *fit.p >= 0.05)) {
      expected = &fit;
      break;
    }
  ASSERT_NE(expected, nullptr);
  EXPECT_EQ(a.recommendation, std::string(DistributionName(expected->family)));
  EXPECT_EQ(a.bestFit, expected->family);
  const MethodRow& best = a.methods[static_cast<int>(ComparedMethod::BestFit)];
  EXPECT_EQ(best.distribution, DistributionName(expected->family));
  ASSERT_TRUE(expected->capability);
  EXPECT_EQ(best.value, expected->capability->Cpk);
  EXPECT_EQ(best.ppm, expected->capability->ppm.total);
  ASSERT_TRUE(boxCox);
  EXPECT_EQ(a.methods[5].value, boxCox->capability.Cpk);
  EXPECT_EQ(a.methods[5].ppm, boxCox->capability.ppm.total);
  // The Johnson row carries the assessment's own transformation; 60 values
  // are too few for the percentile method.
  ASSERT_TRUE(a.johnson);
  const MethodRow& johnson = a.methods[static_cast<int>(ComparedMethod::Johnson)];
  EXPECT_EQ(johnson.value, a.johnson->capability.Cpk);
  EXPECT_EQ(johnson.ppm, a.johnson->capability.ppm.total);
  EXPECT_EQ(johnson.distribution, JohnsonFamilyName(a.johnson->transformation.family));
  EXPECT_FALSE(a.percentile);
  EXPECT_FALSE(a.methods[static_cast<int>(ComparedMethod::Percentile)].value);
  EXPECT_EQ(a.methods[static_cast<int>(ComparedMethod::Percentile)].missing, MissingReason::FewerThan740);
}

TEST(ReportAssessmentWhole, NormalWhenEveryTestPasses) {
  // Values that pass every test of the card, the chart's included: with
  // seed 11 the I chart signals, with seed 13 nothing does.
  const std::vector<double> values = NormalLike(50, 10, 0.2, 13);
  const ToleranceLimits limits{9.0, 10.0, 11.0};
  const CapabilityReport report = ComputeReport(values, limits, ReportSettings{});
  Random rng(5);
  const ReportAssessment a = AssessReport(values, report, IdentifyDistributions(values, limits),
                                          FitBoxCox(values, limits), {9, 10, 11}, {}, rng);
  ASSERT_TRUE(a.card.AllPass());
  EXPECT_EQ(a.recommendation, "normal");
}

}  // namespace
}  // namespace ketu
