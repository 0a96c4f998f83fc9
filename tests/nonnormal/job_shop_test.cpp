// Job shop: the relative positions Q, the index and the message views;
// attributes: the index equivalent to a nonconforming fraction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/computations.h"
#include "nonnormal/job_shop.h"
#include "nonnormal_session.h"
#include "test_support.h"

namespace ketu {
namespace {

using test::AbsolutelyNear;

TEST(NonnormalJobShop, RelativePositionOnEachSide) {
  EXPECT_EQ(RelativePosition(11, 10, 8, 12), 50.0);
  EXPECT_EQ(RelativePosition(9.5, 10, 8, 12), -25.0);
  EXPECT_EQ(RelativePosition(10, 10, 8, 12), 0.0);
  // 7.9 − 10 is inexact in binary, so this one needs a tolerance.
  EXPECT_TRUE(AbsolutelyNear(-105.0, RelativePosition(7.9, 10, 8, 12), 1e-12));
  EXPECT_EQ(RelativePosition(11, 10, 10, 10), Q_UNDEFINED);  // no tolerance above T
  EXPECT_EQ(RelativePosition(9, 10, 10, 12), Q_UNDEFINED);   // none below
}

struct Case {
  std::string name;
  std::vector<double> values;
  JobShopView view;
  double Qmin, Qmean, Qmax, CpT;
};

// Qmean is the mean of |Q| and CpT is 100 over the largest |Q|: Q of −25, 0, 75 gives Qmean 100/3
// and CpT 100/75; all values on target give 1e37.
TEST(NonnormalJobShop, IndexAndMessageCases) {
  // T = 10 inside [8, 12].
  const Case cases[] = {
      {"symmetric", {9, 10, 11}, JobShopView::Index, -50, 100.0 / 3, 50, 2},
      {"longer upper deviation", {9.5, 10, 11.5}, JobShopView::Index, -25, 100.0 / 3, 75, 100.0 / 75},
      {"one value off target", {11}, JobShopView::Index, 50, 50, 50, 2},
      {"below LSL", {7.9, 9, 10}, JobShopView::NonConforming, -105, NO_VALUE, 0, NO_VALUE},
      {"above USL", {10, 12.5}, JobShopView::NonConforming, 0, NO_VALUE, 125, NO_VALUE},
      {"all on target", {10, 10, 10}, JobShopView::AllAtTarget, 0, 0, 0, 1e37},
      {"one on target", {10}, JobShopView::SingleAtTarget, 0, 0, 0, 1e37},
      {"no values", {}, JobShopView::NoValues, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE},
  };
  for (const auto& c : cases) {
    // Arguments are the values, T 10, LSL 8 and USL 12.
    const JobShopResult r = JobShopIndex(c.values, 10, 8, 12);
    EXPECT_EQ(r.view, c.view) << c.name;
    EXPECT_TRUE(AbsolutelyNear(c.Qmin, r.Qmin, 1e-12)) << c.name;
    EXPECT_TRUE(AbsolutelyNear(c.Qmean, r.Qmean, 1e-12)) << c.name;
    // Qmax is compared exactly, including NO_VALUE for no values.
    EXPECT_EQ(r.Qmax, c.Qmax) << c.name;
    EXPECT_TRUE(AbsolutelyNear(c.CpT, r.CpT, 1e-12)) << c.name;
  }
}

using nonnormal_test::Session;

TEST(NonnormalJobShopView, IndexViewAndMessageViews) {
  Session t;
  t.Data({9, 10, 11});
  t.Limits(10, 8, 12);
  t.Choose("KusovaVyroba1");
  EXPECT_EQ(t.Rows(), (std::vector<int>{P::n, P::x, P::s, P::LSL, P::T, P::USL, P::Empty, P::CpT, P::Qmin,
                                        P::Qmean, P::Qmax}));
  EXPECT_EQ(t.Inputs(), (std::vector<int>{P::LSL, P::T, P::USL}));
  EXPECT_EQ(t.app.graph, GraphKind::Histogram);
  EXPECT_EQ(t.V(P::CpT), 2.0);
  EXPECT_EQ(t.Titles(), (std::pair<std::string, std::string>{"Univariate PCI, NoN rozdělení: Kusová výroba",
                                                              "Univariate PCI, NoN distribution: Job shop environment"}));

  // Message views replace the index rows with three empty rows and one message row.
  const std::vector<int> messageRows{P::n, P::x, P::s, P::LSL, P::T, P::USL, P::Empty, P::Empty, P::Empty,
                                     P::Extra85};
  struct Message {
    std::vector<double> values;
    std::string name, symbol;
    double value;
  };
  const Message messages[] = {
      {{7.9, 9, 10}, "   Non conform product", "", NO_VALUE},
      {{}, "      N = 0           ", "", NO_VALUE},
      {{10}, "Q(1)                  ", "    ", 0},
      {{10, 10, 10}, "Q                     ", "    ", 0},
  };
  for (const auto& m : messages) {
    t.Data(m.values);
    t.Choose("KusovaVyroba1");
    EXPECT_EQ(t.Rows(), messageRows) << m.name;
    EXPECT_EQ(t.Row(P::Extra85).name, m.name);
    // An empty expected symbol leaves the symbol unchecked.
    if (!m.symbol.empty()) {
      EXPECT_EQ(t.Row(P::Extra85).symbol, m.symbol) << m.name;
    }
    EXPECT_EQ(t.V(P::Extra85), m.value) << m.name;
    EXPECT_EQ(t.Inputs(), (std::vector<int>{P::LSL, P::T, P::USL})) << m.name;
  }
  // Nonconforming data still yields Qmin.
  t.Data({7.9, 9, 10});
  t.Choose("KusovaVyroba1");
  EXPECT_TRUE(AbsolutelyNear(-105.0, t.V(P::Qmin), 1e-12));
}

// Z is the normal quantile of 1 − NC and Cpk is Z/3 clamped at 0: NC 0.0027 gives Z 2.78215 and
// Cpk 0.92738; NC 1 gives Z −11.
TEST(NonnormalAttributes, IndexFromTheNonconformingFraction) {
  struct Row {
    double NC, Z, Cpk;
  };
  // NormalQuantile(0.5) is -1.4e-10, so the index is clamped to 0.
  const Row rows[] = {{0.0027, 2.78215, 0.92738}, {0.5, 0.0, 0.0}, {1.0, -11.0, 0.0}};
  for (const auto& r : rows) {
    const AttributesResult a = AttributesIndex(r.NC);
    EXPECT_FALSE(a.perfect);
    EXPECT_TRUE(AbsolutelyNear(r.Z, a.Z, 5e-6)) << r.NC;
    EXPECT_TRUE(AbsolutelyNear(r.Cpk, a.Cpk, 5e-6)) << r.NC;
    EXPECT_GE(a.Cpk, 0.0);
  }
  // A zero fraction sets perfect and leaves Z and Cpk empty.
  const AttributesResult perfect = AttributesIndex(0);
  EXPECT_TRUE(perfect.perfect);
  EXPECT_EQ(perfect.Z, NO_VALUE);
  EXPECT_EQ(perfect.Cpk, NO_VALUE);
}

TEST(NonnormalAttributesView, RowsAndTheFullQualityMessage) {
  Session t;
  t.Choose("Atributy");
  t.Type(P::NC, "0.0027");
  EXPECT_EQ(t.Rows(), (std::vector<int>{P::NC, P::Empty, P::Z, P::CpkPoly, P::Extra119}));
  EXPECT_EQ(t.Inputs(), (std::vector<int>{P::NC}));
  EXPECT_EQ(t.app.graph, GraphKind::None);
  EXPECT_TRUE(AbsolutelyNear(0.92738, t.V(P::CpkPoly), 5e-6));
  EXPECT_EQ(t.Row(P::Extra119).name, "");
  // Typing 0 switches to the full quality message and empties Z.
  t.Type(P::NC, "0");
  EXPECT_EQ(t.Row(P::Extra119).name, "                 100% Quality");
  EXPECT_EQ(t.V(P::Z), NO_VALUE);
  EXPECT_EQ(t.V(P::Extra119), NO_VALUE);
  EXPECT_EQ(t.Titles(), (std::pair<std::string, std::string>{"Univariate PCI, NoN rozdělení: Atributy",
                                                              "Univariate PCI, NoN distribution: Attributes"}));
}

}  // namespace
}  // namespace ketu
