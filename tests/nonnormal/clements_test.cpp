// Clements' method: the table interpolation at and between nodes, next to
// missing entries and at the edges, the indices of the worked examples, and
// the view in both modes and languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/computations.h"
#include "nonnormal/clements.h"
#include "nonnormal_session.h"
#include "test_support.h"

namespace ketu {
namespace {

using test::AbsolutelyNear;

double At(const PearsonTable& table, int J, int I) { return table[J + PEARSON_ROW_OFFSET][I]; }

TEST(NonnormalClementsInterp, MissingNeighbourLeavesOnlyTheNode) {
  struct Case {
    double e0, e1, t, expected;
  };
  const Case cases[] = {
      {1.0, 2.0, 0.25, 1.25},     {2.0, 1.0, 1.0, 1.0},           {1.0, -1.0, 0.0, 1.0},
      {1.0, -1.0, 1e-12, NO_VALUE}, {-1.0, 2.0, 1.0, 2.0},          {-1.0, 2.0, 0.999, NO_VALUE},
      {NO_VALUE, 2.0, 0.5, NO_VALUE}, {-1.0, -1.0, 0.0, NO_VALUE}, {0.0, 0.0, 0.5, 0.0},
  };
  for (const auto& c : cases) EXPECT_EQ(Interp(c.e0, c.e1, c.t), c.expected) << c.e0 << " " << c.e1 << " " << c.t;
}

TEST(NonnormalClementsLookup, NodesCellsAndEdges) {
  // Between nodes: Sk 0.25, Ku 0.1 averages four published entries.
  EXPECT_TRUE(AbsolutelyNear(2.669, TableLookup(kPearsonLower, 0.25, 0.1), 1e-12));
  EXPECT_TRUE(AbsolutelyNear(3.3345, TableLookup(kPearsonUpper, 0.25, 0.1), 1e-12));
  EXPECT_TRUE(AbsolutelyNear(0.042, TableLookup(kPearsonMedian, 0.25, 0.1), 1e-12));
  // Negative kurtosis: Ku -0.1 lies between the rows -0.2 and 0.0, not -0.0 and 0.2.
  EXPECT_TRUE(AbsolutelyNear((At(kPearsonLower, -1, 0) + 3.0) / 2, TableLookup(kPearsonLower, 0.0, -0.1), 1e-12));
  // An integral negative row is reached from the row below with weight 1.
  EXPECT_TRUE(AbsolutelyNear(At(kPearsonLower, -1, 0), TableLookup(kPearsonLower, 0.0, -0.2), 1e-12));
  EXPECT_TRUE(AbsolutelyNear(1.512, TableLookup(kPearsonLower, 0.0, -1.4), 1e-12));
  EXPECT_EQ(TableLookup(kPearsonLower, 0.0, -1.41), NO_VALUE);
  // The last row and column are reached from the cell before them.
  EXPECT_TRUE(AbsolutelyNear(At(kPearsonUpper, 61, 15), TableLookup(kPearsonUpper, 1.5, 12.2), 1e-12));
  EXPECT_EQ(TableLookup(kPearsonUpper, 1.5, 12.21), NO_VALUE);
  EXPECT_EQ(TableLookup(kPearsonMedian, 2.0, 4.0), At(kPearsonMedian, 20, 20));
  EXPECT_EQ(TableLookup(kPearsonMedian, 2.05, 4.0), NO_VALUE);
  // Missing entries: the node itself, and every point next to it.
  EXPECT_EQ(TableLookup(kPearsonUpper, 2.0, 0.0), NO_VALUE);
  EXPECT_EQ(TableLookup(kPearsonLower, 1.45, 0.0), NO_VALUE);  // 0.531 beside -1
}

TEST(NonnormalClementsLookup, NegativeSkewnessMirrorsTheCurve) {
  EXPECT_EQ(PearsonPercentile(false, 0.5, 1.0), 2.727);
  EXPECT_EQ(PearsonPercentile(true, 0.5, 1.0), 3.991);
  EXPECT_EQ(PearsonPercentile(false, -0.5, 1.0), 3.991);
  EXPECT_EQ(PearsonPercentile(true, -0.5, 1.0), 2.727);
  EXPECT_EQ(PearsonMedian(0.5, 1.0), -0.068);
  EXPECT_EQ(PearsonMedian(-0.5, 1.0), 0.068);
  EXPECT_EQ(PearsonMedian(0.0, 0.0), 0.0);
  EXPECT_EQ(PearsonMedian(0.5, 12.5), NO_VALUE);
}

struct IndexCase {
  std::string name;
  ClementsInput in;
  double Cp, Cpk, Cpm, CpmStar, Cpmk;
};

TEST(NonnormalClementsIndices, WorkedExamples) {
  // Published results to five decimals.
  const IndexCase cases[] = {
      {"table node", {10, 1, 0.5, 1.0, 6, 10, 16}, 1.48854, 1.47875, 1.48580, 1.18864, 1.47442},
      {"mirrored skewness", {10, 1, -0.5, 1.0, 6, 10, 16}, 1.48854, 1.00222, NO_VALUE, NO_VALUE, NO_VALUE},
  };
  for (const auto& c : cases) {
    const ClementsResult r = ClementsIndices(c.in);
    EXPECT_TRUE(AbsolutelyNear(c.Cp, r.Cp, 5e-6)) << c.name;
    EXPECT_TRUE(AbsolutelyNear(c.Cpk, r.Cpk, 5e-6)) << c.name;
    if (c.Cpm != NO_VALUE) {
      EXPECT_TRUE(AbsolutelyNear(c.Cpm, r.Cpm, 5e-6)) << c.name;
      EXPECT_TRUE(AbsolutelyNear(c.CpmStar, r.CpmStar, 5e-6)) << c.name;
      EXPECT_TRUE(AbsolutelyNear(c.Cpmk, r.Cpmk, 5e-6)) << c.name;
    }
  }
  const ClementsResult node = ClementsIndices({10, 1, 0.5, 1.0, 6, 10, 16});
  EXPECT_EQ(node.Lp, 10 - 2.727);
  EXPECT_EQ(node.Up, 10 + 3.991);
  EXPECT_EQ(node.M, 10 - 0.068);
}

TEST(NonnormalClementsIndices, NormalCurveGivesOneEverywhere) {
  const ClementsResult r = ClementsIndices({10, 1, 0, 0, 7, 10, 13});
  EXPECT_EQ(r.zL, 3.0);
  EXPECT_EQ(r.zU, 3.0);
  EXPECT_EQ(r.zM, 0.0);
  for (double index : {r.Cp, r.Cpk, r.Cpm, r.CpmStar, r.Cpmk, r.Cpl, r.Cpu}) EXPECT_EQ(index, 1.0);
}

TEST(NonnormalClementsIndices, WithoutPercentilesNothingIsComputed) {
  const ClementsInput inputs[] = {
      {10, 1, 2.0, 0.0, 6, 10, 16},       // missing table entry
      {10, 1, 2.05, 4.0, 6, 10, 16},      // beyond the table
      {10, 1, NO_VALUE, NO_VALUE, 6, 10, 16},  // all values equal
      {10, NO_VALUE, 0.5, 1.0, 6, 10, 16},     // a single value
  };
  for (const auto& in : inputs) {
    const ClementsResult r = ClementsIndices(in);
    for (double v : {r.Lp, r.Up, r.Cp, r.Cpk, r.Cpm, r.CpmStar, r.Cpmk}) EXPECT_EQ(v, NO_VALUE) << in.Sk;
  }
}

TEST(NonnormalClementsIndices, ZeroSpreadLeavesTheDividingIndicesOpen) {
  // s = 0 puts all three points on the mean; with the mean on T every
  // denominator is zero.
  const ClementsResult r = ClementsIndices({10, 0, 0.5, 1.0, 6, 10, 16});
  EXPECT_EQ(r.M, 10.0);
  for (double v : {r.Cpl, r.Cpu, r.Cpk, r.Cp, r.Cpm, r.CpmStar, r.Cpmk}) EXPECT_EQ(v, NO_VALUE);
}

using nonnormal_test::Session;

TEST(NonnormalClementsView, StatisticsModeTypedAsTheUserDoes) {
  Session t;
  t.Choose("ClementsovaMetoda1");
  t.app.ModeSwitchClicked(CalcMode::Statistics);
  t.Type(P::n, "25");
  t.Type(P::x, "10");
  t.Type(P::s, "1");
  t.Type(P::Sk, "0.5");
  t.Type(P::Ku, "1");
  t.Type(P::USL, "16");
  t.Type(P::T, "10");
  t.Type(P::LSL, "6");
  EXPECT_TRUE(t.ui.messages.empty());
  EXPECT_EQ(t.Rows(), (std::vector<int>{P::n, P::x, P::s, P::Sk, P::Ku, P::LSL, P::T, P::USL, P::CpPrime,
                                        P::CpkPrime, P::Cpm, P::CpmStar, P::Cpmk}));
  EXPECT_EQ(t.Inputs(), (std::vector<int>{P::n, P::x, P::s, P::Sk, P::Ku, P::LSL, P::T, P::USL}));
  EXPECT_TRUE(AbsolutelyNear(1.48854, t.V(P::CpPrime), 5e-6));
  EXPECT_TRUE(AbsolutelyNear(1.47875, t.V(P::CpkPrime), 5e-6));
  EXPECT_TRUE(AbsolutelyNear(1.48580, t.V(P::Cpm), 5e-6));
  EXPECT_TRUE(AbsolutelyNear(1.18864, t.V(P::CpmStar), 5e-6));
  EXPECT_TRUE(AbsolutelyNear(1.47442, t.V(P::Cpmk), 5e-6));
  EXPECT_EQ(t.V(P::LpPrime), 2.727);
  EXPECT_EQ(t.V(P::MPrime), -0.068);
  EXPECT_EQ(t.V(P::Up), 13.991);
  EXPECT_EQ(t.app.graph, GraphKind::Histogram);
  EXPECT_EQ(t.Titles(), (std::pair<std::string, std::string>{"Univariate PCI, NoN rozdělení: Clementsova metoda",
                                                              "Univariate PCI, NoN distribution: Clement`s method"}));
}

TEST(NonnormalClementsView, SampleModeUsesTheSampleMoments) {
  Session t;
  t.Data({9.1, 9.7, 10.0, 10.2, 10.4, 10.6, 11.3, 12.8, 9.9, 10.1});
  t.Limits(10, 6, 16);
  t.Choose("ClementsovaMetoda1");
  EXPECT_EQ(t.Inputs(), (std::vector<int>{P::LSL, P::T, P::USL}));
  const ClementsResult r =
      ClementsIndices({t.V(P::x), t.V(P::s), t.V(P::Sk), t.V(P::Ku), t.V(P::LSL), t.V(P::T), t.V(P::USL)});
  ASSERT_NE(r.Cpk, NO_VALUE);
  EXPECT_EQ(t.V(P::n), 10.0);
  EXPECT_EQ(t.V(P::CpkPrime), r.Cpk);
  EXPECT_EQ(t.V(P::CpPrime), r.Cp);
  EXPECT_EQ(t.V(P::Cpm), r.Cpm);  // the classical value is replaced
  EXPECT_EQ(t.V(P::M), r.M);
  // Equal values have no skewness: the statistics stay, the indices go.
  t.Data({10, 10, 10, 10});
  t.Choose("ClementsovaMetoda1");
  EXPECT_EQ(t.V(P::x), 10.0);
  for (int entry : {P::CpPrime, P::CpkPrime, P::Cpm, P::CpmStar, P::Cpmk}) EXPECT_EQ(t.V(entry), NO_VALUE);
}

}  // namespace
}  // namespace ketu
