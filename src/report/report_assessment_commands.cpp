// The report's assessment of the method, and the page header's free fields.
#include "core/app.h"
#include "report/report_assessment.h"

namespace ketu {

ReportAssessment App::Assess(const CapabilityReport& r) {
  const std::span<const double> values = ReportValues();
  // The limits as the classic views read them: the user's, whatever a
  // tolerance view shows for its own display.
  const ClassicLimits limits{UserTolerance(P::LSL, saved.LSL), UserTolerance(P::T, saved.T),
                             UserTolerance(P::USL, saved.USL)};
  // File > Open resets the registry, the bootstrap view's resample size
  // with it, to 0, where the view computes nothing for more than 10
  // values; its editor never leaves it there (a typed k stays between 10
  // and n). The report takes the view's default instead, the view itself
  // keeps what it shows.
  constexpr double kDefaultResampleSize = 10;
  const double resampleSize = reg.v(P::kObs) >= 1 ? reg.v(P::kObs) : kDefaultResampleSize;
  const ClassicSettings settings{reg.v(P::alfa), reg.v(P::kDegree), resampleSize};
  // The fits are the report's own: the card's recommendation and the
  // comparison's rows name the distribution its table shows.
  return AssessReport(values, r, r.distributions, r.boxCox, limits, settings, rng);
}

bool App::OpenAssumptionView(AssumptionTest test) {
  switch (test) {
    case AssumptionTest::Stability: return MenuCommand("TestStabilityProcesu");
    case AssumptionTest::NormalitySkewKurtosis: return MenuCommand("TestNormalitySouboruSK");
    case AssumptionTest::NormalityAndersonDarling: return MenuCommand("TestNormalitySouboruAD");
    case AssumptionTest::NormalityShapiroWilk: return MenuCommand("TestNormalitySouboruSW");
    case AssumptionTest::Outliers: return MenuCommand("TestOdlehlychHodnot");
    case AssumptionTest::Independence: return MenuCommand("TestNezavislostiDat");
    case AssumptionTest::ControlChart: return false;
  }
  return false;
}

void App::SetReportHeaderField(HeaderField field, const std::string& text) {
  reportHeader.Of(field) = HeaderFieldText(text);
}

}  // namespace ketu
