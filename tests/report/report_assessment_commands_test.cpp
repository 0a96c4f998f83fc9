// The report's assessment on the application model, which ketu-cli's
// `report` and the report window print: App::Assess must read the classic
// views' settings where the views read them (the registry's alfa, degree
// and resample size, the user's limits), and its rows must carry the very
// numbers those views show for the same state. Both sides run the same
// functions on the same values, so they agree to the bit. The assessment
// must leave the registry and the current view as they were; a card row
// opens its view.
#include <gtest/gtest.h>

#include <optional>

#include "core/app.h"
#include "core/computations.h"
#include "nonnormal/nonnormal_session.h"
#include "report/report_assessment.h"

namespace ketu {
namespace {

std::optional<double> Known(double v) {
  if (v == NO_VALUE) return std::nullopt;
  return v;
}

// The built-in column (25 values, LSL 110, T 170, USL 240) with settings
// away from the defaults, so that a setting read from the wrong place shows.
void Prepare(nonnormal_test::Session& s) {
  s.app.V(P::alfa) = 0.1;
  s.app.V(P::kDegree) = 2;
  s.app.V(P::kObs) = 20;
}

TEST(AppAssess, AgreesWithTheClassicViewsOfTheSameSession) {
  constexpr std::uint64_t kSeed = 5;
  nonnormal_test::Session assessed(kSeed), classic(kSeed);
  Prepare(assessed);
  Prepare(classic);
  const Computation shown = assessed.app.current;
  const ReportAssessment a = assessed.app.Assess(assessed.app.Report());
  // Read, never written: the settings and the view stay.
  EXPECT_EQ(assessed.V(P::alfa), 0.1);
  EXPECT_EQ(assessed.V(P::kDegree), 2);
  EXPECT_EQ(assessed.V(P::kObs), 20);
  EXPECT_EQ(assessed.app.current, shown);

  // First the bootstrap: both sessions' generators are still in step.
  classic.Choose("IntervalovyOdhadCpk1");
  const MethodRow& bootstrap = a.methods[static_cast<int>(ComparedMethod::Bootstrap)];
  ASSERT_TRUE(bootstrap.bootstrap);
  EXPECT_EQ(bootstrap.bootstrap->standard.high, classic.V(P::Extra86));
  EXPECT_EQ(bootstrap.bootstrap->percentile.low, classic.V(P::Extra87));
  EXPECT_EQ(bootstrap.bootstrap->percentile.high, classic.V(P::Extra88));
  EXPECT_EQ(bootstrap.bootstrap->level, 1 - 0.1);
  EXPECT_EQ(assessed.app.rng.state(), classic.app.rng.state());

  classic.Choose("ClementsovaMetoda1");
  EXPECT_EQ(a.methods[static_cast<int>(ComparedMethod::Clements)].value, Known(classic.V(P::CpkPrime)));
  classic.Choose("CastagliolovaMetoda1");
  const MethodRow& castagliola = a.methods[static_cast<int>(ComparedMethod::Castagliola)];
  EXPECT_EQ(castagliola.value, Known(classic.V(P::CpkPoly)));
  EXPECT_EQ(castagliola.degree, 2);

  const auto statistic = [&a](AssumptionTest test) { return a.card.Of(test).statistic; };
  classic.Choose("TestStabilityProcesu");
  EXPECT_EQ(statistic(AssumptionTest::Stability), Known(classic.V(P::TK)));
  classic.Choose("TestNormalitySouboruSK");
  EXPECT_EQ(statistic(AssumptionTest::NormalitySkewKurtosis), Known(classic.V(P::TK)));
  EXPECT_EQ(a.card.Of(AssumptionTest::NormalitySkewKurtosis).critical, Known(classic.V(P::ChiQ)));
  classic.Choose("TestNormalitySouboruAD");
  EXPECT_EQ(statistic(AssumptionTest::NormalityAndersonDarling), Known(classic.V(P::TK)));
  EXPECT_EQ(a.card.Of(AssumptionTest::NormalityAndersonDarling).critical, Known(classic.V(P::t)));
  classic.Choose("TestNormalitySouboruSW");
  EXPECT_EQ(statistic(AssumptionTest::NormalityShapiroWilk), Known(classic.V(P::W2)));
  EXPECT_EQ(a.card.Of(AssumptionTest::NormalityShapiroWilk).critical, Known(classic.V(P::t)));
  classic.Choose("TestNezavislostiDat");
  EXPECT_EQ(statistic(AssumptionTest::Independence), Known(classic.V(P::TK)));
  // Last: the outlier view snaps alfa in the registry to its table's level.
  classic.Choose("TestOdlehlychHodnot");
  EXPECT_EQ(a.card.Of(AssumptionTest::Outliers).critical, Known(classic.V(P::t)));
}

// A card row's view is its menu item's; the control chart's tests have no
// classic view and leave the current one.
// File > Open resets the registry, the bootstrap view's resample size with
// it, to 0, where the view computes nothing for more than ten values (its
// editor never leaves k there). The report takes the view's default, 10:
// the very numbers the view shows once k = 10 is typed, from generators in
// step; the view's own k stays as Open left it.
TEST(AppAssess, BootstrapAfterOpenTakesTheViewsDefaultResampleSize) {
  constexpr std::uint64_t kSeed = 9;
  nonnormal_test::Session opened(kSeed), classic(kSeed);
  opened.app.V(P::kObs) = 0;
  classic.app.V(P::kObs) = 10;
  const ReportAssessment a = opened.app.Assess(opened.app.Report());
  EXPECT_EQ(opened.V(P::kObs), 0);
  classic.Choose("IntervalovyOdhadCpk1");
  const MethodRow& bootstrap = a.methods[static_cast<int>(ComparedMethod::Bootstrap)];
  ASSERT_TRUE(bootstrap.bootstrap);
  EXPECT_EQ(bootstrap.missing, MissingReason::None);
  EXPECT_EQ(bootstrap.bootstrap->standard.high, classic.V(P::Extra86));
  EXPECT_EQ(bootstrap.bootstrap->percentile.low, classic.V(P::Extra87));
  EXPECT_EQ(bootstrap.bootstrap->percentile.high, classic.V(P::Extra88));
}

TEST(AppAssess, CardRowsOpenTheirViews) {
  nonnormal_test::Session s;
  const struct {
    AssumptionTest test;
    Computation view;
  } rows[] = {{AssumptionTest::Stability, ProcessStability},
              {AssumptionTest::NormalitySkewKurtosis, NormalitySkewKurt},
              {AssumptionTest::NormalityAndersonDarling, NormalityAndersonDarling},
              {AssumptionTest::NormalityShapiroWilk, NormalityShapiroWilk},
              {AssumptionTest::Outliers, OutlierTest},
              {AssumptionTest::Independence, Independence}};
  for (const auto& row : rows) {
    EXPECT_TRUE(s.app.OpenAssumptionView(row.test)) << TestName(row.test);
    EXPECT_EQ(s.app.current, row.view) << TestName(row.test);
  }
  EXPECT_FALSE(s.app.OpenAssumptionView(AssumptionTest::ControlChart));
  EXPECT_EQ(s.app.current, Independence);
}

}  // namespace
}  // namespace ketu
