// Both gauge studies against an independent computation on realistic and
// degenerate studies: tools/msa_reference/reference.py, exact fractions for
// the means and sums of squares, mpmath at 40 digits for the roots and the
// t and F tails, each ANOVA table also checked there against statsmodels'
// two-way ANOVA. The gauge cases include Montgomery's Example 13.1, whose
// printed digits msa_examples_test.cpp checks on their own.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "msa/gauge_rr.h"
#include "msa/type1_study.h"
#include "test_support.h"

namespace ketu::msa {
namespace {

using test::OptionalNear;
using test::RelativelyNear;

// The reference is exact to 40 digits; ours rounds in doubles (two-pass
// sums from deviations, Boost's tails good to a few ulps) and agrees to
// 2.5e-14 on these cases. 1e-12 leaves room for another compiler's last
// bits, is far inside the 1e-9 the studies are accepted at, and fails the
// faults that matter (a bias taken as the rounded mean minus the reference
// already costs a p-value 2e-11).
constexpr double kTolerance = 1e-12;

struct Type1Expected {
  long long n;
  std::optional<double> mean, sd, bias, tolerance, studyVariation, Cg, Cgk, pctVarRepeatability,
      pctVarRepeatabilityBias, t;
  std::optional<long long> df;
  std::optional<double> p;
};

struct Type1Case {
  const char* name;
  std::vector<double> values;
  double reference;
  std::optional<double> LSL, USL;
  double K, L;
  Type1Expected expected;
};

struct AnovaRowCase {
  long long df;
  double SS;
  std::optional<double> MS, F, p;
};

struct AnovaTableCase {
  AnovaRowCase parts, operators;
  std::optional<AnovaRowCase> interaction;
  AnovaRowCase repeatability, total;
};

struct ComponentCase {
  double variance;
  std::optional<double> pctContribution;
  double sd, studyVariation;
  std::optional<double> pctStudyVariation, pctTolerance;
};

struct GaugeCase {
  const char* name;
  std::vector<std::string> parts, operators;
  std::size_t replicates;
  std::vector<double> values;  // part by part, each part's operators in turn, their replicates
  std::optional<double> LSL, USL;
  double k, alpha;
  std::vector<double> partMeans, operatorMeans;
  double mean;
  AnovaTableCase anova;
  bool interactionRemoved;
  std::optional<AnovaTableCase> reduced;
  // repeatability, reproducibility, operator, part x operator, gauge R&R, part, total
  std::vector<std::optional<ComponentCase>> components;
  std::optional<long long> ndc;
};

#include "msa/msa_reference_cases.inc"

// Failure messages name the case rather than dump its bytes.
void PrintTo(const Type1Case& c, std::ostream* os) { *os << c.name; }
void PrintTo(const GaugeCase& c, std::ostream* os) { *os << c.name; }

// ----- type 1 -----------------------------------------------------------------

class Type1Reference : public ::testing::TestWithParam<Type1Case> {};

TEST_P(Type1Reference, EveryQuantity) {
  const Type1Case& c = GetParam();
  const Type1Study s = ComputeType1Study(c.values, c.reference, {c.LSL, c.USL}, {c.K, c.L});
  const Type1Expected& e = c.expected;
  EXPECT_EQ(e.n, s.n);
  EXPECT_TRUE(OptionalNear(e.mean, s.mean, kTolerance)) << "mean";
  EXPECT_TRUE(OptionalNear(e.sd, s.sd, kTolerance)) << "sd";
  EXPECT_TRUE(OptionalNear(e.bias, s.bias, kTolerance)) << "bias";
  EXPECT_TRUE(OptionalNear(e.tolerance, s.tolerance, kTolerance)) << "tolerance";
  EXPECT_TRUE(OptionalNear(e.studyVariation, s.studyVariation, kTolerance)) << "study variation";
  EXPECT_TRUE(OptionalNear(e.Cg, s.Cg, kTolerance)) << "Cg";
  EXPECT_TRUE(OptionalNear(e.Cgk, s.Cgk, kTolerance)) << "Cgk";
  EXPECT_TRUE(OptionalNear(e.pctVarRepeatability, s.pctVarRepeatability, kTolerance)) << "%Var repeatability";
  EXPECT_TRUE(OptionalNear(e.pctVarRepeatabilityBias, s.pctVarRepeatabilityBias, kTolerance))
      << "%Var repeatability and bias";
  EXPECT_TRUE(OptionalNear(e.t, s.biasTest.t, kTolerance)) << "t";
  EXPECT_EQ(e.df, s.biasTest.df);
  EXPECT_TRUE(OptionalNear(e.p, s.biasTest.p, kTolerance)) << "p";
}

INSTANTIATE_TEST_SUITE_P(Cases, Type1Reference, ::testing::ValuesIn(kType1Cases), test::CaseName());

// ----- gauge R&R ----------------------------------------------------------------

GaugeTable TableOf(const GaugeCase& c) {
  GaugeTable table{c.parts, c.operators, {}};
  auto value = c.values.begin();
  for (std::size_t cell = 0; cell < c.parts.size() * c.operators.size(); ++cell) {
    table.cells.emplace_back(value, value + static_cast<std::ptrdiff_t>(c.replicates));
    value += static_cast<std::ptrdiff_t>(c.replicates);
  }
  return table;
}

void ExpectRow(const AnovaRowCase& e, const AnovaRow& row, const std::string& what) {
  EXPECT_EQ(e.df, row.df) << what;
  EXPECT_TRUE(RelativelyNear(e.SS, row.SS, kTolerance)) << what << " SS";
  EXPECT_TRUE(OptionalNear(e.MS, row.MS, kTolerance)) << what << " MS";
  EXPECT_TRUE(OptionalNear(e.F, row.F, kTolerance)) << what << " F";
  EXPECT_TRUE(OptionalNear(e.p, row.p, kTolerance)) << what << " p";
}

void ExpectTable(const AnovaTableCase& e, const AnovaTable& t, const std::string& what) {
  ExpectRow(e.parts, t.parts, what + " part");
  ExpectRow(e.operators, t.operators, what + " operator");
  ASSERT_EQ(e.interaction.has_value(), t.interaction.has_value()) << what << " interaction row";
  if (e.interaction) ExpectRow(*e.interaction, *t.interaction, what + " part x operator");
  ExpectRow(e.repeatability, t.repeatability, what + " repeatability");
  ExpectRow(e.total, t.total, what + " total");
}

void ExpectComponent(const std::optional<ComponentCase>& e, const std::optional<VarianceComponent>& c,
                     const std::string& what) {
  ASSERT_EQ(e.has_value(), c.has_value()) << what;
  if (!e) return;
  EXPECT_TRUE(RelativelyNear(e->variance, c->variance, kTolerance)) << what << " variance";
  EXPECT_TRUE(OptionalNear(e->pctContribution, c->pctContribution, kTolerance)) << what << " %contribution";
  EXPECT_TRUE(RelativelyNear(e->sd, c->sd, kTolerance)) << what << " sd";
  EXPECT_TRUE(RelativelyNear(e->studyVariation, c->studyVariation, kTolerance)) << what << " study variation";
  EXPECT_TRUE(OptionalNear(e->pctStudyVariation, c->pctStudyVariation, kTolerance)) << what << " %study variation";
  EXPECT_TRUE(OptionalNear(e->pctTolerance, c->pctTolerance, kTolerance)) << what << " %tolerance";
}

class GaugeReference : public ::testing::TestWithParam<GaugeCase> {};

TEST_P(GaugeReference, EveryQuantity) {
  const GaugeCase& c = GetParam();
  const GaugeRRResult result = ComputeGaugeRR(TableOf(c), {c.LSL, c.USL}, {c.k, c.alpha});
  ASSERT_TRUE(std::holds_alternative<GaugeRRStudy>(result)) << "refused";
  const GaugeRRStudy& s = std::get<GaugeRRStudy>(result);
  EXPECT_EQ(static_cast<long long>(c.parts.size()), s.parts);
  EXPECT_EQ(static_cast<long long>(c.operators.size()), s.operators);
  EXPECT_EQ(static_cast<long long>(c.replicates), s.replicates);
  EXPECT_EQ(static_cast<long long>(c.values.size()), s.n);
  ASSERT_EQ(c.partMeans.size(), s.partMeans.size());
  for (std::size_t i = 0; i < c.partMeans.size(); ++i) {
    EXPECT_EQ(c.parts[i], s.partMeans[i].label);
    EXPECT_TRUE(RelativelyNear(c.partMeans[i], s.partMeans[i].mean, kTolerance)) << "part " << c.parts[i];
  }
  ASSERT_EQ(c.operatorMeans.size(), s.operatorMeans.size());
  for (std::size_t j = 0; j < c.operatorMeans.size(); ++j) {
    EXPECT_EQ(c.operators[j], s.operatorMeans[j].label);
    EXPECT_TRUE(RelativelyNear(c.operatorMeans[j], s.operatorMeans[j].mean, kTolerance)) << "operator " << c.operators[j];
  }
  EXPECT_TRUE(RelativelyNear(c.mean, s.mean, kTolerance)) << "mean";

  ExpectTable(c.anova, s.anova, "anova");
  ASSERT_EQ(c.interactionRemoved, s.interactionRemoved);
  ASSERT_EQ(c.reduced.has_value(), s.reduced.has_value());
  if (c.reduced) ExpectTable(*c.reduced, *s.reduced, "reduced");

  const VarianceComponents& v = s.components;
  const std::optional<VarianceComponent> actual[] = {v.repeatability, v.reproducibility, v.operators, v.interaction,
                                                     v.gaugeRR,       v.parts,           v.total};
  const char* names[] = {"repeatability", "reproducibility", "operator", "part x operator",
                         "gauge R&R",     "part",            "total"};
  ASSERT_EQ(c.components.size(), std::size(actual));
  for (std::size_t k = 0; k < c.components.size(); ++k) ExpectComponent(c.components[k], actual[k], names[k]);
  EXPECT_EQ(c.ndc, s.ndc);
}

INSTANTIATE_TEST_SUITE_P(Cases, GaugeReference, ::testing::ValuesIn(kGaugeCases), test::CaseName());

}  // namespace
}  // namespace ketu::msa
