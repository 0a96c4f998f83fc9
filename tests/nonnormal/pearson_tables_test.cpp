// The generated Pearson-curve tables against the published rows they must
// reproduce, the missing regions, and nodes with closed-form percentiles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nonnormal/pearson_tables.h"
#include "test_support.h"

namespace ketu {
namespace {

double At(const PearsonTable& table, int J, int I) { return table[J + PEARSON_ROW_OFFSET][I]; }

// The curve exists only inside beta2 > beta1 + 1; with beta1 = (I/10)^2 and
// beta2 = J/5 + 3 that is I^2 < 20 J + 200 in integers.
bool Admissible(int J, int I) { return I * I < 20 * J + 200; }

struct PublishedRow {
  std::string name;
  const PearsonTable* table;
  int J;
  std::vector<double> values;  // from |Sk| = 0.0 on; the rest of the row is missing
};

// The published rows, as printed in the source tables.
const std::vector<PublishedRow> kPublishedRows = {
    {"median Ku 0.0", &kPearsonMedian, 0,
     {0.000, 0.017, 0.034, 0.053, 0.073, 0.097, 0.126, 0.161, 0.206, 0.266, 0.347, 0.456, 0.579, 0.621, 0.531}},
    {"lower Ku 0.0", &kPearsonLower, 0,
     {3.000, 2.856, 2.689, 2.500, 2.289, 2.059, 1.817, 1.578, 1.356, 1.163, 1.000, 0.861, 0.739, 0.630, 0.531}},
    {"upper Ku 0.0", &kPearsonUpper, 0,
     {3.000, 3.123, 3.224, 3.303, 3.358, 3.387, 3.385, 3.345, 3.259, 3.116, 2.914, 2.665, 2.405, 2.169, 1.960}},
    {"median Ku -1.4", &kPearsonMedian, -7, {0.000, 0.053, 0.111, 0.184, 0.282, 0.424, 0.627, 0.754}},
    {"lower Ku -1.4", &kPearsonLower, -7, {1.512, 1.412, 1.317, 1.206, 1.092, 0.979, 0.868, 0.762}},
    {"upper Ku -1.4", &kPearsonUpper, -7, {1.512, 1.548, 1.632, 1.655, 1.653, 1.626, 1.579, 1.516}},
};

TEST(NonnormalPearsonTables, PublishedRowsAreReproduced) {
  for (const auto& row : kPublishedRows) {
    for (int I = 0; I < PEARSON_COLUMNS; ++I) {
      const double expected = I < static_cast<int>(row.values.size()) ? row.values[I] : -1.0;
      EXPECT_EQ(At(*row.table, row.J, I), expected) << row.name << ", |Sk| column " << I;
    }
  }
}

TEST(NonnormalPearsonTables, PublishedNodesOfTheWorkedExamples) {
  // The node Sk 0.5, Ku 1.0.
  EXPECT_EQ(At(kPearsonLower, 5, 5), 2.727);
  EXPECT_EQ(At(kPearsonUpper, 5, 5), 3.991);
  EXPECT_EQ(At(kPearsonMedian, 5, 5), 0.068);
  // Row Ku 0.2, Sk 0.2 and 0.3: their averages are the published 2.7435,
  // 3.4055 and 0.0405 (three-decimal entries, so the sums are exact to 1e-12).
  EXPECT_TRUE(test::AbsolutelyNear(5.487, At(kPearsonLower, 1, 2) + At(kPearsonLower, 1, 3), 1e-12));
  EXPECT_TRUE(test::AbsolutelyNear(6.811, At(kPearsonUpper, 1, 2) + At(kPearsonUpper, 1, 3), 1e-12));
  EXPECT_TRUE(test::AbsolutelyNear(0.081, At(kPearsonMedian, 1, 2) + At(kPearsonMedian, 1, 3), 1e-12));
}

TEST(NonnormalPearsonTables, MedianIsMissingExactlyOutsideTheAdmissibleRegion) {
  for (int J = -7; J <= 61; ++J) {
    for (int I = 0; I < PEARSON_COLUMNS; ++I) {
      const double v = At(kPearsonMedian, J, I);
      if (Admissible(J, I)) {
        EXPECT_GE(v, 0.0) << "J " << J << " I " << I;
      } else {
        EXPECT_EQ(v, -1.0) << "J " << J << " I " << I;
      }
    }
  }
  // On the boundary itself the curve is a two-point distribution: no value.
  EXPECT_EQ(At(kPearsonMedian, 10, 20), -1.0);  // Sk 2.0, Ku 2.0
  EXPECT_EQ(At(kPearsonMedian, -5, 10), -1.0);  // Sk 1.0, Ku -1.0
  EXPECT_GE(At(kPearsonMedian, 11, 20), 0.0);   // from Ku 2.2 on the whole row exists
}

// Largest missing |Sk| column of a tail table in row J below the boundary; -1: none.
int TailGapEnd(const PearsonTable& table, int J) {
  int end = -1;
  for (int I = 0; I < PEARSON_COLUMNS; ++I) {
    if (At(table, J, I) < 0) end = I;
  }
  return end;
}

TEST(NonnormalPearsonTables, TailTablesLeaveTheHighKurtosisCornerEmpty) {
  for (const PearsonTable* table : {&kPearsonLower, &kPearsonUpper}) {
    // Outside the corner they exist exactly where the median does.
    for (int J = -7; J <= 50; ++J) {
      for (int I = 0; I < PEARSON_COLUMNS; ++I) {
        EXPECT_EQ(At(*table, J, I) >= 0, At(kPearsonMedian, J, I) >= 0) << "J " << J << " I " << I;
      }
    }
    EXPECT_EQ(TailGapEnd(*table, 50), -1);  // Ku 10.0
    EXPECT_EQ(TailGapEnd(*table, 51), 3);   // Ku 10.2: |Sk| 0.0 .. 0.3
    EXPECT_EQ(TailGapEnd(*table, 61), 11);  // Ku 12.2: |Sk| 0.0 .. 1.1
    for (int J = 51; J <= 61; ++J) {
      const int end = TailGapEnd(*table, J);
      EXPECT_GE(end, TailGapEnd(*table, J - 1)) << "the corner narrows at J " << J;
      for (int I = 0; I < PEARSON_COLUMNS; ++I) EXPECT_EQ(At(*table, J, I) < 0, I <= end) << "J " << J << " I " << I;
    }
  }
}

TEST(NonnormalPearsonTables, NodesWithClosedFormPercentiles) {
  const double p = 0.00135;
  // Sk 0, Ku -1.2: the uniform distribution on [-sqrt 3, sqrt 3].
  const double uniform = std::sqrt(3.0) * (1 - 2 * p);
  // Sk 2, Ku 6: the exponential distribution shifted to mean 0, x = -1 - ln(1 - F).
  const double expLower = 1 + std::log1p(-p), expUpper = -std::log(p) - 1, expMedian = 1 - std::log(2.0);
  struct Case {
    const char* name;
    const PearsonTable* table;
    int J, I;
    double exact;
  };
  const Case cases[] = {
      {"uniform lower", &kPearsonLower, -6, 0, uniform},     {"uniform upper", &kPearsonUpper, -6, 0, uniform},
      {"uniform median", &kPearsonMedian, -6, 0, 0.0},       {"exponential lower", &kPearsonLower, 30, 20, expLower},
      {"exponential upper", &kPearsonUpper, 30, 20, expUpper}, {"exponential median", &kPearsonMedian, 30, 20, expMedian},
  };
  // Entries are rounded to three decimals.
  for (const auto& c : cases) EXPECT_TRUE(test::AbsolutelyNear(c.exact, At(*c.table, c.J, c.I), 0.0005)) << c.name;
}

TEST(NonnormalPearsonTables, SymmetricColumnIsSymmetricAndHeavierTailedWithKurtosis) {
  for (int J = -7; J <= 50; ++J) {
    EXPECT_EQ(At(kPearsonLower, J, 0), At(kPearsonUpper, J, 0)) << "J " << J;
    EXPECT_EQ(At(kPearsonMedian, J, 0), 0.0) << "J " << J;
    if (J > -7) {
      EXPECT_GT(At(kPearsonLower, J, 0), At(kPearsonLower, J - 1, 0)) << "J " << J;
    }
  }
}

}  // namespace
}  // namespace ketu
