/*
 * Builds the assumption card for a column's values. The sample statistics are first computed into
 * a scratch registry, then each classic test runs on those statistics and the test's row is stored
 * at its position in AssumptionTest's order, with a last row counting the control chart's signals.
 * A row keeps the statistic and critical value, with NO_VALUE turned into an absent optional, and
 * a verdict that stays undecided unless its test decided. AllPass reads the finished rows.
 */
#include "report/assumption_card.h"

#include <algorithm>

#include "core/registry.h"
#include "core/sample_statistics.h"
#include "univariate/independence.h"
#include "univariate/normality.h"
#include "univariate/outliers.h"
#include "univariate/shapiro_wilk.h"
#include "univariate/stability.h"

namespace ketu {

namespace {

// NO_VALUE marks a number a test could not compute; as an absent optional it leaves that cell
// empty.
std::optional<double> Known(double v) {
  if (v == NO_VALUE) return std::nullopt;
  return v;
}

TestVerdict VerdictOf(bool decided, bool passed) {
  // Undecided wins over `passed`, so a test that did not decide never shows as Fail.
  if (!decided) return TestVerdict::Undecided;
  return passed ? TestVerdict::Pass : TestVerdict::Fail;
}

AssumptionRow Row(AssumptionTest test, double statistic, double critical, bool decided, bool passed) {
  // `p` stays absent, as no classic test gives a p-value.
  return {test, Known(statistic), Known(critical), std::nullopt, VerdictOf(decided, passed)};
}

// The statistics the classic views compute first, in Sample mode: the
// registry they write is a scratch copy, so the user's stays as it is.
struct ColumnStatistics {
  // Filled by SampleStatistics; the tests below read the mean, deviations, skewness and kurtosis
  // from it.
  ParameterRegistry reg;
  Extremes extremes;
};

ColumnStatistics StatisticsOf(std::span<const double> values) {
  ColumnStatistics c;
  // `true` selects Sample mode; the returned extremes give the outlier test its minimum and
  // maximum.
  c.extremes = SampleStatistics(true, values, static_cast<int>(values.size()), c.reg);
  return c;
}

AssumptionRow OutlierRow(const ColumnStatistics& c, int n, double alfa) {
  // The outlier view looks its critical value up at the table's level.
  const double level = n <= OUTLIER_TABLE_MAX_N ? SnapToGrubbsLevel(alfa) : alfa;
  const OutlierResult r = OutlierStatistics(n, c.reg.v(P::x), c.reg.v(P::s), c.extremes.min, c.extremes.max, level);
  // The larger of U1 and Un is the row's statistic; a missing U1 leaves it absent.
  const double largest = r.u1 == NO_VALUE ? NO_VALUE : std::max(r.u1, r.un);
  return Row(AssumptionTest::Outliers, largest, r.t, r.decided, !r.minIsOutlier && !r.maxIsOutlier);
}

// The chart can test only where it has limits, which need the within sigma.
AssumptionRow ControlChartRow(const ControlChart& location) {
  // An empty chart, or any segment lacking a centre line or either limit, gives an undecided row
  // with both cells empty.
  const bool limits = !location.segments.empty() &&
                      std::all_of(location.segments.begin(), location.segments.end(),
                                  [](const LimitSegment& s) { return s.center && s.lcl && s.ucl; });
  if (!limits || location.points.empty()) return Row(AssumptionTest::ControlChart, NO_VALUE, NO_VALUE, false, false);
  // Counts the points whose test mask is non-zero: 2 signalled points give statistic 2 against
  // critical 0, so Fail.
  const auto signalled = static_cast<double>(std::count_if(location.signalled.begin(), location.signalled.end(),
                                                           [](const ChartSignal& s) { return s.tests != 0; }));
  return Row(AssumptionTest::ControlChart, signalled, 0, true, signalled == 0);
}

}  // namespace

bool AssumptionCard::AllPass() const {
  // An undecided row counts as not passed, so one test that could not decide makes this false.
  return std::all_of(rows.begin(), rows.end(), [](const AssumptionRow& r) { return r.verdict == TestVerdict::Pass; });
}

AssumptionCard BuildAssumptionCard(std::span<const double> values, const ClassicSettings& settings,
                                   const ControlChart& location) {
  const int n = static_cast<int>(values.size());
  const ColumnStatistics c = StatisticsOf(values);
  const ParameterRegistry& reg = c.reg;
  AssumptionCard card;
  auto& rows = card.rows;

  const StabilityTest stability = TestStability(values, reg.v(P::s2));
  // Decided only when TK was computed; rows are filled by position, which must follow
  // AssumptionTest's order.
  rows[0] = Row(AssumptionTest::Stability, stability.TK, STABILITY_CRITICAL, stability.TK != NO_VALUE,
                stability.stable);

  // Skewness and kurtosis come from the scratch registry filled above.
  const NormalityTest skewKurt = SkewKurtTest(n, reg.v(P::Sk), reg.v(P::Ku), settings.alfa);
  rows[1] = Row(AssumptionTest::NormalitySkewKurtosis, skewKurt.tk, skewKurt.critical, skewKurt.decided,
                skewKurt.normal);

  const NormalityTest ad = AndersonDarlingTest(values, reg.v(P::x), reg.v(P::s));
  rows[2] = Row(AssumptionTest::NormalityAndersonDarling, ad.tk, ad.critical, ad.decided, ad.normal);

  const ShapiroWilkResult sw = ShapiroWilkTest(values, reg.v(P::sgm2), settings.alfa);
  rows[3] = Row(AssumptionTest::NormalityShapiroWilk, sw.z, sw.t, sw.decided, sw.normal);

  rows[4] = OutlierRow(c, n, settings.alfa);

  const Autocorrelation independence = AutocorrelationTest(values, reg.v(P::x));
  rows[5] = Row(AssumptionTest::Independence, independence.tk, INDEPENDENCE_CRITICAL, independence.decided,
                independence.independent);

  rows[6] = ControlChartRow(location);
  return card;
}

}  // namespace ketu
