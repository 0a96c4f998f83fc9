// A study row is the capability report of the same values: the same
// functions, so the same numbers to the last bit. On top of them the
// verdict against the goal, the goal-plot point and the normalized box plot.
#include "study/study_row.h"

#include <gtest/gtest.h>

#include <cmath>

#include "capability/capability_report.h"
#include "study/box_plot.h"
#include "study_fixtures.h"
#include "test_support.h"

namespace ketu::study {
namespace {

using test::FormDeviations;
using test::NormalValues;
using test::SameBits;

const ToleranceLimits kBore{12.0, 12.009, 12.018};
const ToleranceLimits kUpperOnly{std::nullopt, std::nullopt, 0.05};

struct RowCase {
  const char* name;
  std::vector<double> values;
  ToleranceLimits limits;
  StudySettings settings;
};

class RowEqualsReport : public ::testing::TestWithParam<RowCase> {};

// Every number of the row against the report that App::Report builds from
// the same values and settings (ComputeReport, then FitReportDistributions).
TEST_P(RowEqualsReport, ToTheLastBit) {
  const RowCase& c = GetParam();
  const StudyRow row = ComputeStudyRow(c.values, c.limits, c.settings);

  ReportSettings settings;
  settings.subgroupSize = c.settings.subgroupSize;
  settings.method = c.settings.method;
  CapabilityReport report = ComputeReport(c.values, c.limits, settings);
  FitReportDistributions(c.values, report);

  EXPECT_EQ(row.n, report.n);
  EXPECT_TRUE(SameBits(row.mean, report.mean));
  EXPECT_TRUE(SameBits(row.sd, report.overall.sigma));
  EXPECT_TRUE(SameBits(row.withinSigma, report.within.sigma));
  EXPECT_TRUE(SameBits(row.Cp, report.within.indices.Cp));
  EXPECT_TRUE(SameBits(row.Cpk, report.within.indices.Cpk));
  EXPECT_TRUE(SameBits(row.withinPpmTotal, report.within.indices.ppm.total));
  EXPECT_TRUE(SameBits(row.Pp, report.overall.indices.Cp));
  EXPECT_TRUE(SameBits(row.Ppk, report.overall.indices.Cpk));
  EXPECT_TRUE(SameBits(row.overallPpmTotal, report.overall.indices.ppm.total));
  EXPECT_TRUE(SameBits(row.normalP, report.distributions.Of(DistributionFamily::Normal).p));
  const DistributionFit& best = report.distributions.table.front();
  ASSERT_EQ(row.bestFit.has_value(), best.ad.has_value());
  if (row.bestFit) {
    EXPECT_EQ(row.bestFit->family, best.family);
    ASSERT_TRUE(best.capability);
    EXPECT_TRUE(SameBits(row.bestFit->Ppk, best.capability->Cpk));
    EXPECT_TRUE(SameBits(row.bestFit->ppmTotal, best.capability->ppm.total));
  }
}

StudySettings Settings(int m, WithinMethod method, double goal = kDefaultGoal) { return {m, method, goal}; }

INSTANTIATE_TEST_SUITE_P(
    Study, RowEqualsReport,
    ::testing::Values(
        RowCase{"BoreMovingRange", NormalValues(1, 125, 12.009, 0.0015, 1e-4), kBore,
                Settings(1, WithinMethod::MovingRange)},
        RowCase{"BoreMedianMovingRange", NormalValues(2, 60, 12.008, 0.002, 1e-4), kBore,
                Settings(1, WithinMethod::MovingRangeMedian)},
        RowCase{"BorePooledFives", NormalValues(3, 100, 12.01, 0.0015, 1e-4), kBore, Settings(5, WithinMethod::Pooled)},
        RowCase{"BoreRangesOfFourLastShort", NormalValues(4, 50, 12.009, 0.0015, 1e-4), kBore,
                Settings(4, WithinMethod::RBar)},
        RowCase{"BoreSbar", NormalValues(5, 75, 12.009, 0.0015, 1e-4), kBore, Settings(3, WithinMethod::SBar)},
        RowCase{"FlatnessUpperLimitOnly", FormDeviations(6, 200, 0.008), kUpperOnly,
                Settings(1, WithinMethod::MovingRange)},
        RowCase{"NegativeValuesLowerLimitOnly", NormalValues(7, 40, -3, 0.2, 1e-3),
                ToleranceLimits{-4, std::nullopt, std::nullopt}, Settings(1, WithinMethod::MovingRange)},
        RowCase{"NoLimits", NormalValues(8, 30, 80, 0.05, 1e-3), ToleranceLimits{},
                Settings(1, WithinMethod::MovingRange)},
        RowCase{"Constant", std::vector<double>(8, 5.0), ToleranceLimits{4.9, std::nullopt, 5.1},
                Settings(1, WithinMethod::MovingRange)},
        RowCase{"SingleValue", {3.25}, ToleranceLimits{3, std::nullopt, 3.5}, Settings(1, WithinMethod::MovingRange)}),
    test::CaseName());

// ----- the verdict -----

enum class PpkOf { Overall, BestFit, None };

struct VerdictCase {
  const char* name;
  std::vector<double> values;
  ToleranceLimits limits;
  double goal;
  std::optional<Verdict> verdict;
  std::optional<VerdictBasis> basis;
  PpkOf ppkOf;
};

class VerdictRules : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictRules, FollowTheBasis) {
  const VerdictCase& c = GetParam();
  const StudyRow row = ComputeStudyRow(c.values, c.limits, Settings(1, WithinMethod::MovingRange, c.goal));
  EXPECT_EQ(row.verdict, c.verdict);
  EXPECT_EQ(row.verdictBasis, c.basis);
  switch (c.ppkOf) {
    case PpkOf::Overall: EXPECT_TRUE(SameBits(row.verdictPpk, row.Ppk)); break;
    case PpkOf::BestFit:
      ASSERT_TRUE(row.bestFit);
      EXPECT_NE(row.bestFit->family, DistributionFamily::Normal);
      EXPECT_TRUE(SameBits(row.verdictPpk, row.bestFit->Ppk));
      break;
    case PpkOf::None: EXPECT_FALSE(row.verdictPpk); break;
  }
  // The basis is normal exactly where normality is not rejected at 5 % or
  // the normal fits best.
  if (row.verdictBasis == VerdictBasis::Normal) {
    EXPECT_TRUE((row.normalP && *row.normalP >= 0.05) || row.bestFit->family == DistributionFamily::Normal);
  }
  if (row.verdictBasis == VerdictBasis::BestFit) {
    EXPECT_LT(*row.normalP, 0.05);
  }
}

// The bore: Ppk about 0.009 / (3 * 0.0015) = 2, normality holds (seeded
// normal values). The flatness: Weibull of shape 1.3, 200 values, which the
// Anderson-Darling test rejects as normal; its percentile Ppk decides.
INSTANTIATE_TEST_SUITE_P(
    Study, VerdictRules,
    ::testing::Values(
        VerdictCase{"NormalBasisMeets", NormalValues(1, 125, 12.009, 0.0015, 1e-4), kBore, 1.33, Verdict::Meets,
                    VerdictBasis::Normal, PpkOf::Overall},
        VerdictCase{"NormalBasisFailsAHigherGoal", NormalValues(1, 125, 12.009, 0.0015, 1e-4), kBore, 3,
                    Verdict::Fails, VerdictBasis::Normal, PpkOf::Overall},
        VerdictCase{"OneSidedUpper", NormalValues(9, 80, 12.009, 0.0015, 1e-4),
                    ToleranceLimits{std::nullopt, std::nullopt, 12.018}, 1.33, Verdict::Meets, VerdictBasis::Normal,
                    PpkOf::Overall},
        VerdictCase{"SkewedBestFitBasis", FormDeviations(6, 200, 0.008), kUpperOnly, 1.33, Verdict::Meets,
                    VerdictBasis::BestFit, PpkOf::BestFit},
        VerdictCase{"SkewedBestFitBasisFails", FormDeviations(6, 200, 0.008), kUpperOnly, 4, Verdict::Fails,
                    VerdictBasis::BestFit, PpkOf::BestFit},
        VerdictCase{"NoLimits", NormalValues(8, 30, 80, 0.05, 1e-3), ToleranceLimits{}, 1.33, Verdict::NoLimits,
                    std::nullopt, PpkOf::None},
        VerdictCase{"TargetAloneIsNoLimit", NormalValues(8, 30, 80, 0.05, 1e-3),
                    ToleranceLimits{std::nullopt, 80, std::nullopt}, 1.33, Verdict::NoLimits, std::nullopt,
                    PpkOf::None},
        VerdictCase{"OneValue", {3.25}, ToleranceLimits{3, std::nullopt, 3.5}, 1.33, std::nullopt, std::nullopt,
                    PpkOf::None},
        VerdictCase{"ZeroSpread", std::vector<double>(8, 5.0), ToleranceLimits{4.9, std::nullopt, 5.1}, 1.33,
                    std::nullopt, std::nullopt, PpkOf::None}),
    test::CaseName());

TEST(StudyRow, OneSidedPpkIsTheIndexOfThatSide) {
  const std::vector<double> values = NormalValues(9, 80, 12.009, 0.0015, 1e-4);
  const StudyRow row = ComputeStudyRow(values, {std::nullopt, std::nullopt, 12.018}, {});
  ASSERT_TRUE(row.Ppk && row.mean && row.sd);
  // PPU = (USL - mean) / (3 s), as the report computes it (same operations).
  EXPECT_TRUE(test::RelativelyNear((12.018 - *row.mean) / (3 * *row.sd), *row.Ppk, 1e-15));
  EXPECT_FALSE(row.Pp);
  EXPECT_FALSE(row.goalPoint);  // the plot needs both limits
}

// ----- the goal plot -----

TEST(StudyRow, GoalPointIsMeanShiftAndSpreadOverTheWidth) {
  const std::vector<double> values = NormalValues(1, 125, 12.0105, 0.0015, 1e-4);
  const StudyRow row = ComputeStudyRow(values, kBore, {});
  ASSERT_TRUE(row.goalPoint && row.mean && row.sd && row.Ppk && row.Pp);
  // (x̄ - M) / W and s / W with M = (LSL + USL)/2, W = USL - LSL, in these operations.
  EXPECT_EQ(row.goalPoint->x, (*row.mean - (12.0 + 12.018) / 2) / (12.018 - 12.0));
  EXPECT_EQ(row.goalPoint->y, *row.sd / (12.018 - 12.0));
  // Ppk = (1/2 - |x|) / (3y), Pp = 1/(6y): identities of the definitions;
  // 1e-12 allows the rounding of the three divisions on each side.
  EXPECT_TRUE(test::RelativelyNear(*row.Ppk, (0.5 - std::fabs(row.goalPoint->x)) / (3 * row.goalPoint->y), 1e-12));
  EXPECT_TRUE(test::RelativelyNear(*row.Pp, 1 / (6 * row.goalPoint->y), 1e-12));
}

// The point lies in the closed triangle (-1/2, 0), (1/2, 0), (0, 1/(6G))
// exactly when the normal Ppk reaches G, over characteristics spread from
// well inside to outside the limits (means beyond them included).
TEST(StudyRow, GoalTriangleHoldsExactlyTheCharacteristicsThatMeetTheGoal) {
  Random rng(77);
  int inside = 0, outside = 0;
  for (int k = 0; k < 300; ++k) {
    const double shift = (rng.Uniform01() - 0.5) * 0.03;  // up to 0.015 off the middle, beyond 0.009
    const double sd = 0.0005 + rng.Uniform01() * 0.004;
    const double goal = 0.5 + rng.Uniform01() * 1.5;
    const std::vector<double> values = NormalValues(1000 + k, 12, 12.009 + shift, sd, 1e-5);
    const StudyRow row = ComputeStudyRow(values, kBore, {1, WithinMethod::MovingRange, goal});
    ASSERT_TRUE(row.goalPoint && row.Ppk);
    const double x = row.goalPoint->x, y = row.goalPoint->y;
    const double edge = (0.5 - std::fabs(x)) / (3 * goal);
    if (std::fabs(y - edge) <= 1e-12 * std::fabs(edge)) continue;  // on the edge to rounding
    const bool inTriangle = y <= edge;
    EXPECT_EQ(inTriangle, *row.Ppk >= goal) << "x " << x << " y " << y << " Ppk " << *row.Ppk << " goal " << goal;
    (inTriangle ? inside : outside)++;
  }
  EXPECT_GT(inside, 30);  // both sides of the edge were tried
  EXPECT_GT(outside, 30);
}

// ----- the normalized box plot -----

// z = (x - 10)/20 of 2 4 5 7 8 9 10 11 30 -25 (LSL 0, USL 20). Expected
// from numpy: quantile(z, method="weibull") (R's type 6) gives -0.325,
// -0.125, 0.0125; fences -0.83125 and 0.51875; whiskers -0.4 and 0.05;
// beyond them -1.75 and 1. Each z and quartile is a few exact operations:
// 1e-15 absolute.
TEST(NormalizedBox, QuartilesWhiskersAndPointsBeyond) {
  const std::vector<double> values = {2, 4, 5, 7, 8, 9, 10, 11, 30, -25};
  const std::optional<NormalizedBox> box = NormalizedBoxOf(values, {0, std::nullopt, 20});
  ASSERT_TRUE(box && box->box);
  EXPECT_TRUE(test::AbsolutelyNear(-0.325, box->box->q1, 1e-15));
  EXPECT_TRUE(test::AbsolutelyNear(-0.125, box->box->median, 1e-15));
  EXPECT_TRUE(test::AbsolutelyNear(0.0125, box->box->q3, 1e-15));
  EXPECT_TRUE(test::AbsolutelyNear(-0.4, box->box->lowerWhisker, 1e-15));
  EXPECT_TRUE(test::AbsolutelyNear(0.05, box->box->upperWhisker, 1e-15));
  ASSERT_EQ(box->points.size(), 2u);
  EXPECT_EQ(box->points[0], -1.75);
  EXPECT_EQ(box->points[1], 1.0);
}

TEST(NormalizedBox, LimitsMapToMinusAndPlusOneHalf) {
  const std::optional<NormalizedBox> box = NormalizedBoxOf(std::vector<double>{12.0, 12.018}, kBore);
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->box);  // two values: Q6(0.25) has h = 0.75 < 1
  EXPECT_EQ(box->points, (std::vector<double>{-0.5, 0.5}));
  EXPECT_FALSE(NormalizedBoxOf(std::vector<double>{1, 2, 3}, kUpperOnly));
  EXPECT_FALSE(NormalizedBoxOf(std::vector<double>{1, 2, 3}, ToleranceLimits{}));
  // Three values: h = 1 at 0.25 and 3 at 0.75, the box spans them all.
  const std::optional<NormalizedBox> three = NormalizedBoxOf(std::vector<double>{12.003, 12.009, 12.0}, kBore);
  ASSERT_TRUE(three && three->box);
  EXPECT_EQ(three->box->q1, three->box->lowerWhisker);
  EXPECT_TRUE(three->points.empty());
}

TEST(NormalizedBox, OrderIsWorstFirstWithoutOnesMissingALimit) {
  Study study = test::MixedStudy(6, 40);  // kinds in order: bore, bore, flatness, no limits, constant, single
  study.characteristics[1].values = NormalValues(5, 40, 12.014, 0.0015, 1e-4);  // off centre: the worst bore
  std::vector<StudyRow> rows;
  for (const Characteristic& c : study.characteristics) rows.push_back(ComputeStudyRow(c.values, c.limits, {}));
  ASSERT_TRUE(rows[0].verdictPpk && rows[1].verdictPpk);
  ASSERT_LT(*rows[1].verdictPpk, *rows[0].verdictPpk);
  // The flatness and the one without limits have no box; the constant and
  // the single value have no Ppk and come last, in study order.
  EXPECT_EQ(BoxPlotOrder(study, rows), (std::vector<std::size_t>{1, 0, 4, 5}));
}

}  // namespace
}  // namespace ketu::study
