// The capability report's settings on the application model: what each
// operation accepts, the message and the unchanged state on bad input, and
// how the limits live with the column so that the classic views, a save
// and a later report all see the user's limits.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/app.h"
#include "files/data_file.h"
#include "report/report_assessment.h"
#include "report/report_texts.h"
#include "support/recording_ui.h"

namespace ketu {
namespace {

using testing::RecordingUi;

struct ReportCommandsTest : ::testing::Test {
  RecordingUi ui;
  App app{ui, 1};  // the built-in data: column 1 has 25 values, LSL 110, T 170, USL 240

  // The settings and everything the limits touch, to prove nothing changed.
  struct State {
    int size;
    WithinMethod method;
    double confidence;
    std::optional<SampleSizePlan> plan;
    ToleranceLimits limits;
    double lsl, t, usl;
    bool operator==(const State& o) const {
      const auto samePlan =
          plan.has_value() == o.plan.has_value() &&
          (!plan || (plan->plannedCpk == o.plan->plannedCpk && plan->lowerBound == o.plan->lowerBound));
      return size == o.size && method == o.method && confidence == o.confidence && samePlan &&
             limits.LSL == o.limits.LSL && limits.T == o.limits.T && limits.USL == o.limits.USL && lsl == o.lsl &&
             t == o.t && usl == o.usl;
    }
  };
  State Now() {
    return {app.report.subgroupSize, app.report.method, app.report.confidence, app.report.plan,
            app.ReportLimits(),      app.V(P::LSL),     app.V(P::T),           app.V(P::USL)};
  }
};

TEST_F(ReportCommandsTest, StartsWithSingleValuesAndNoPlan) {
  EXPECT_EQ(app.report.subgroupSize, 1);
  EXPECT_EQ(app.report.method, WithinMethod::MovingRange);
  EXPECT_EQ(app.report.confidence, 0.95);
  EXPECT_FALSE(app.report.plan);
  // The column's own limits, not the symmetric view's mirrored LSL 100.
  const ToleranceLimits l = app.ReportLimits();
  EXPECT_EQ(*l.LSL, 110);
  EXPECT_EQ(*l.T, 170);
  EXPECT_EQ(*l.USL, 240);
  EXPECT_EQ(app.V(P::LSL), 100);
}

TEST_F(ReportCommandsTest, SubgroupsKeepAFittingMethodAndDefaultOtherwise) {
  ASSERT_TRUE(app.SetReportSubgroups("5", ""));
  EXPECT_EQ(app.report.method, WithinMethod::Pooled);  // mr does not fit 5
  ASSERT_TRUE(app.SetReportSubgroups("4", "rbar"));
  ASSERT_TRUE(app.SetReportSubgroups("3", ""));
  EXPECT_EQ(app.report.method, WithinMethod::RBar);  // still fits
  ASSERT_TRUE(app.SetReportSubgroups("1", ""));
  EXPECT_EQ(app.report.method, WithinMethod::MovingRange);
  ASSERT_TRUE(app.SetReportSubgroups("1", "mrmedian"));
  ASSERT_TRUE(app.SetReportSubgroups("25", "sbar"));  // all values in one subgroup
  EXPECT_TRUE(ui.errors.empty());
  EXPECT_EQ(app.Report().subgroupCount, 1);
}

struct BadInput {
  const char* name;
  void (*apply)(App&);
  const Text& message;
};

const BadInput kBadInputs[] = {
    {"SubgroupZero", [](App& a) { a.SetReportSubgroups("0", ""); }, report_text::BadSubgroupSize},
    {"SubgroupAboveCount", [](App& a) { a.SetReportSubgroups("26", ""); }, report_text::BadSubgroupSize},
    {"SubgroupFraction", [](App& a) { a.SetReportSubgroups("2.5", ""); }, report_text::BadSubgroupSize},
    {"SubgroupText", [](App& a) { a.SetReportSubgroups("five", ""); }, report_text::BadSubgroupSize},
    {"MovingRangeWithSubgroups", [](App& a) { a.SetReportSubgroups("5", "mr"); }, report_text::MethodNeedsSingleValues},
    {"RBarWithSingleValues", [](App& a) { a.SetReportSubgroups("1", "rbar"); }, report_text::MethodNeedsSubgroups},
    {"UnknownMethod", [](App& a) { a.SetReportSubgroups("5", "xbar"); }, report_text::UnknownMethod},
    {"ConfidenceHalf", [](App& a) { a.SetReportConfidence("0.5"); }, report_text::BadConfidence},
    {"ConfidenceOne", [](App& a) { a.SetReportConfidence("1"); }, report_text::BadConfidence},
    {"ConfidencePercent", [](App& a) { a.SetReportConfidence("95"); }, report_text::BadConfidence},
    {"ConfidenceText", [](App& a) { a.SetReportConfidence("high"); }, report_text::BadConfidence},
    {"LimitsReversed", [](App& a) { a.SetReportLimits("10.3", "10", "9.7"); }, report_text::LimitsOrder},
    {"LimitsEqual", [](App& a) { a.SetReportLimits("10", "10", "10"); }, report_text::LimitsOrder},
    {"TargetAboveUsl", [](App& a) { a.SetReportLimits("9.7", "10.5", "10.3"); }, report_text::TargetOutside},
    {"TargetBelowLsl", [](App& a) { a.SetReportLimits("9.7", "9", "-"); }, report_text::TargetOutside},
    {"TargetAlone", [](App& a) { a.SetReportLimits("-", "10", "-"); }, report_text::TargetWithoutLimits},
    {"LimitNotANumber", [](App& a) { a.SetReportLimits("9,7x", "10", "10.3"); }, report_text::LimitNotNumber},
    {"LimitInfinite", [](App& a) { a.SetReportLimits("9.7", "10", "1e37"); }, report_text::LimitTooLarge},
    {"PlanZero", [](App& a) { a.SetReportPlan("0", "1"); }, report_text::BadPlan},
    {"PlanNegativeBound", [](App& a) { a.SetReportPlan("1.33", "-1"); }, report_text::BadPlan},
    {"PlanHalf", [](App& a) { a.SetReportPlan("1.33", "-"); }, report_text::BadPlan},
};

class ReportBadInputTest : public ReportCommandsTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(ReportBadInputTest, MessageInTheCurrentLanguageAndNothingChanges) {
  app.SetReportSubgroups("5", "sbar");
  app.SetReportPlan("1.33", "1");
  const State before = Now();
  GetParam().apply(app);
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(ui.errors[0].substr(0, 20), GetParam().message.cs.substr(0, 20));
  EXPECT_TRUE(Now() == before);
  app.SwitchLanguage();
  GetParam().apply(app);
  ASSERT_EQ(ui.errors.size(), 2u);
  EXPECT_EQ(ui.errors[1].substr(0, 20), GetParam().message.en.substr(0, 20));
}

INSTANTIATE_TEST_SUITE_P(Inputs, ReportBadInputTest, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportCommandsTest, SubgroupMessageNamesTheCount) {
  app.SetReportSubgroups("30", "");
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_NE(ui.errors[0].find("od 1 do 25"), std::string::npos) << ui.errors[0];
}

TEST_F(ReportCommandsTest, ConfidenceAndPlanAsTyped) {
  ASSERT_TRUE(app.SetReportConfidence("0,9"));  // a decimal comma as in every editor
  EXPECT_EQ(app.report.confidence, 0.9);
  ASSERT_TRUE(app.SetReportPlan("1.33", "1"));
  EXPECT_EQ(app.Report().sampleSize->n, 16);  // mpmath: 15 gives 0.98953, 16 gives 1.00099 at 90 %
  ASSERT_TRUE(app.SetReportPlan("-", ""));    // no plan
  EXPECT_FALSE(app.report.plan);
  EXPECT_FALSE(app.Report().sampleSize);
}

// After `limits`, the classic views work with the new limits, a tolerance
// view's own display values (a mirrored LSL, an infinite USL) never replace
// them, and a save writes them.
TEST_F(ReportCommandsTest, LimitsLiveWithTheColumn) {
  ASSERT_TRUE(app.SetReportLimits("150", "180", "220"));
  EXPECT_EQ(app.V(P::T), 180);
  EXPECT_EQ(app.V(P::USL), 220);
  EXPECT_EQ(app.V(P::LSL), 140);  // the symmetric view mirrors it for its display
  ASSERT_TRUE(app.MenuCommand("TolNeSym"));
  EXPECT_EQ(app.V(P::LSL), 150);
  ASSERT_TRUE(app.MenuCommand("TolUSL_inf"));
  EXPECT_GT(app.V(P::USL), 1e36);
  EXPECT_EQ(*app.ReportLimits().USL, 220);

  const auto file = std::filesystem::temp_directory_path() / "ketu-report-limits.ktd";
  ui.saveName = file.string();
  app.SaveAs();
  DataMatrix saved;
  ASSERT_EQ(ReadDataFile(file.string(), ".KTD", saved).outcome, ReadOutcome::Ok);
  std::filesystem::remove(file);
  EXPECT_EQ(saved.LSL[1], 150);
  EXPECT_EQ(saved.T[1], 180);
  EXPECT_EQ(saved.USL[1], 220);
  ASSERT_TRUE(app.MenuCommand("TolSym"));
  EXPECT_EQ(*app.ReportLimits().LSL, 150);
  EXPECT_TRUE(ui.errors.empty());
}

// The limits are data: a change is one undo step, and the target's absence
// comes back with it. The other settings are no data and leave no step.
TEST_F(ReportCommandsTest, LimitsAreUndoneLikeOtherData) {
  ASSERT_TRUE(app.SetReportLimits("150", "-", "220"));
  ASSERT_TRUE(app.SetReportSubgroups("5", "rbar"));
  app.Undo();
  const ToleranceLimits l = app.ReportLimits();
  EXPECT_EQ(*l.LSL, 110);
  EXPECT_EQ(*l.T, 170);
  EXPECT_EQ(*l.USL, 240);
  EXPECT_EQ(app.report.subgroupSize, 5);
  app.Redo();
  EXPECT_EQ(*app.ReportLimits().LSL, 150);
  EXPECT_FALSE(app.ReportLimits().T);
  EXPECT_TRUE(app.DataChanged());
}

// An absent limit is stored as the views keep a missing one; an absent
// target as the middle of the limits, absent for the report until a target
// is typed in a view.
TEST_F(ReportCommandsTest, AbsentLimitsAndTarget) {
  ASSERT_TRUE(app.SetReportLimits("150", "-", "-"));
  EXPECT_EQ(app.V(P::USL), INFINITE_LIMIT);
  EXPECT_EQ(app.V(P::T), 150);
  ToleranceLimits l = app.ReportLimits();
  EXPECT_TRUE(l.LSL && !l.T && !l.USL);
  const CapabilityReport oneSided = app.Report();
  EXPECT_FALSE(oneSided.within.indices.Cp);
  EXPECT_EQ(oneSided.within.indices.Cpk, oneSided.within.indices.CPL);

  ASSERT_TRUE(app.SetReportLimits("150", " ", "220"));  // blank is absent too
  EXPECT_EQ(app.V(P::T), 185);
  EXPECT_FALSE(app.ReportLimits().T);
  ASSERT_TRUE(app.MenuCommand("TolNeSym"));
  app.SelectGridRow(1);  // T
  app.SetParameterEditorText("190");
  app.ConfirmParameterEdit();
  EXPECT_EQ(*app.ReportLimits().T, 190);

  ASSERT_TRUE(app.SetReportLimits("-", "-", "-"));  // as a text table leaves them
  EXPECT_EQ(app.data.LSL[1], 0);
  EXPECT_EQ(app.data.USL[1], 0);
  l = app.ReportLimits();
  EXPECT_TRUE(!l.LSL && !l.T && !l.USL);
  EXPECT_EQ(*app.Report().within.indices.ppm.total, 0.0);
}

// The report reads the stored values, whatever n was typed in Statistics
// mode, and follows edits and the active column.
TEST_F(ReportCommandsTest, ReportReadsTheStoredValuesOfTheActiveColumn) {
  ASSERT_TRUE(app.MenuCommand("TolNeSym"));
  app.ModeSwitchClicked(CalcMode::Statistics);
  app.SelectGridRow(0);  // n
  app.SetParameterEditorText("5");
  app.ConfirmParameterEdit();
  EXPECT_EQ(app.Report().n, 25);
  app.ModeSwitchClicked(CalcMode::Sample);
  app.SetValueEditorText("300");
  app.StoreEditedValue();
  const CapabilityReport r = app.Report();
  EXPECT_EQ(r.n, 26);
  EXPECT_EQ(*r.observed.above, 1e6 / 26);

  app.MatrixViewOpened();
  app.MatrixViewScrolled(2);
  app.MatrixViewClosed();
  const CapabilityReport second = app.Report();
  EXPECT_EQ(second.column, 2);
  EXPECT_EQ(*second.limits.LSL, 20);
  EXPECT_EQ(*second.limits.USL, 80);
}

// The built-in column (25 positive values) fits every family but the
// 3-parameter lognormal, gamma and loglogistic; the Weibull has the lowest
// A^2, and every assumption holds: the report recommends the normal
// (ketu-cli's report of the same column).
TEST_F(ReportCommandsTest, TheDistributionShownIsTheChoiceWhenItFits) {
  const CapabilityReport r = app.Report();
  const ReportAssessment assessed = app.Assess(r);
  ASSERT_EQ(assessed.recommendation, "normal");
  EXPECT_EQ(app.ReportDistribution(r, assessed), DistributionFamily::Normal);
  // Without a recommended family (Box-Cox, or none), the lowest A^2.
  ReportAssessment boxCox, lev;
  boxCox.recommendation = "box-cox";
  lev.recommendation = "lev";
  EXPECT_EQ(app.ReportDistribution(r, boxCox), DistributionFamily::Weibull);
  EXPECT_EQ(app.ReportDistribution(r, ReportAssessment{}), DistributionFamily::Weibull);
  EXPECT_EQ(app.ReportDistribution(r, lev), DistributionFamily::Lev);

  ASSERT_TRUE(app.SetReportDistribution("gamma"));
  EXPECT_EQ(app.ReportDistribution(r, assessed), DistributionFamily::Gamma);
  EXPECT_EQ(App::AutomaticReportDistribution(r, assessed), DistributionFamily::Normal);
  // A choice the values cannot take is kept, and shown again once they can.
  ASSERT_TRUE(app.SetReportDistribution("gamma3"));
  EXPECT_EQ(app.report.distribution, DistributionFamily::Gamma3);
  EXPECT_EQ(app.ReportDistribution(r, assessed), DistributionFamily::Normal);
  ASSERT_TRUE(app.SetReportDistribution("auto"));
  EXPECT_FALSE(app.report.distribution);

  ASSERT_TRUE(app.SetReportDistribution("weibull3"));
  for (const char* bad : {"weibull4", "Weibull3", "normal "}) {
    ui.errors.clear();
    EXPECT_FALSE(app.SetReportDistribution(bad)) << bad;
    ASSERT_EQ(ui.errors.size(), 1u) << bad;
    EXPECT_EQ(ui.errors[0], report_text::UnknownDistribution.cs);
    EXPECT_EQ(app.report.distribution, DistributionFamily::Weibull3) << bad;
  }
}

}  // namespace
}  // namespace ketu
