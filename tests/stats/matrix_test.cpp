// Fixed-size linear algebra and the ascending sort.
#include "stats/matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "test_support.h"

namespace ketu {
namespace {

using test::AbsolutelyNear;
using test::RelativelyNear;

// Rows of a p x p block, 1-based in the result, everything else 0.
Matrix10 MakeMatrix(std::initializer_list<std::initializer_list<double>> rows) {
  Matrix10 m{};
  int i = 1;
  for (const auto& row : rows) {
    int j = 1;
    for (double value : row) m[i][j++] = value;
    ++i;
  }
  return m;
}

Vector10 MakeVector(std::initializer_list<double> values) {
  Vector10 v{};
  int i = 1;
  for (double value : values) v[i++] = value;
  return v;
}

// ---------------------------------------------------- InvertSymmetricMatrix

TEST(StatsInvertSymmetricMatrix, OneByOne) {
  const Inversion result = InvertSymmetricMatrix(MakeMatrix({{4.0}}), 1);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.inverse[1][1], 0.25);
  EXPECT_EQ(result.cond, 1.0);
}

// [[a, b], [b, c]]^-1 = [[c, -b], [-b, a]] / (ac - b^2); with a = 4, b = 2,
// c = 3 every intermediate is a binary fraction, so the result is exact.
TEST(StatsInvertSymmetricMatrix, TwoByTwoClosedForm) {
  const Inversion result = InvertSymmetricMatrix(MakeMatrix({{4, 2}, {2, 3}}), 2);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.inverse[1][1], 0.375);
  EXPECT_EQ(result.inverse[1][2], -0.25);
  EXPECT_EQ(result.inverse[2][1], -0.25);
  EXPECT_EQ(result.inverse[2][2], 0.5);
  // Frobenius norms: sqrt(33) and sqrt(0.515625).
  EXPECT_TRUE(RelativelyNear(std::sqrt(33.0) * std::sqrt(0.515625), result.cond, 4.5e-16));
}

// The second-difference matrix tridiag(-1, 2, -1) of size 3 has the inverse
// [[3, 2, 1], [2, 4, 2], [1, 2, 3]] / 4.
TEST(StatsInvertSymmetricMatrix, KnownThreeByThree) {
  const Inversion result = InvertSymmetricMatrix(MakeMatrix({{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}}), 3);
  ASSERT_TRUE(result.ok);
  const double expected[3][3] = {{0.75, 0.5, 0.25}, {0.5, 1.0, 0.5}, {0.25, 0.5, 0.75}};
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      EXPECT_TRUE(AbsolutelyNear(expected[i - 1][j - 1], result.inverse[i][j], 1e-15)) << i << ", " << j;
    }
  }
}

// A 10 x 10 positive definite matrix (a covariance-like Kac-Murdock-Szego
// matrix rho^|i-j| plus a diagonal term): A times its inverse must be the
// identity. Its condition number is about 25, so 1e-14 leaves room for the
// rounding of 10 cycles and the product.
TEST(StatsInvertSymmetricMatrix, TenByTenTimesItsInverseIsTheIdentity) {
  Matrix10 a{};
  for (int i = 1; i <= 10; ++i) {
    for (int j = 1; j <= 10; ++j) a[i][j] = std::pow(0.7, std::abs(i - j)) + (i == j ? 0.1 * i : 0.0);
  }
  const Inversion result = InvertSymmetricMatrix(a, 10);
  ASSERT_TRUE(result.ok);
  const Matrix10 product = MultiplyMatrices(a, result.inverse, 10);
  for (int i = 1; i <= 10; ++i) {
    for (int j = 1; j <= 10; ++j) {
      EXPECT_TRUE(AbsolutelyNear(i == j ? 1.0 : 0.0, product[i][j], 1e-14)) << i << ", " << j;
      EXPECT_EQ(result.inverse[i][j], result.inverse[j][i]) << i << ", " << j;
    }
  }
  EXPECT_GT(result.cond, 1.0);
}

TEST(StatsInvertSymmetricMatrix, OnlyTheUpperTriangleIsRead) {
  const Inversion result = InvertSymmetricMatrix(MakeMatrix({{4, 2}, {99, 3}}), 2);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.inverse[1][2], -0.25);
  EXPECT_EQ(result.inverse[2][1], -0.25);
  EXPECT_EQ(result.inverse[2][2], 0.5);
}

// No pivot search: a zero in the corner fails although the matrix is
// regular, and so does a pivot that becomes exactly zero in a later cycle.
// The inverse then holds the padded input.
TEST(StatsInvertSymmetricMatrix, ExactlyZeroPivotFails) {
  Matrix10 swap = MakeMatrix({{0, 1}, {1, 0}});
  swap[3][3] = 7.0;  // outside the block
  const Inversion first = InvertSymmetricMatrix(swap, 2);
  EXPECT_FALSE(first.ok);
  EXPECT_EQ(first.cond, 0.0);
  Matrix10 padded = MakeMatrix({{0, 1}, {1, 0}});
  EXPECT_EQ(first.inverse, padded);

  const Inversion singular = InvertSymmetricMatrix(MakeMatrix({{1, 1}, {1, 1}}), 2);
  EXPECT_FALSE(singular.ok);
  EXPECT_EQ(singular.cond, 0.0);
  EXPECT_EQ(singular.inverse, MakeMatrix({{1, 1}, {1, 1}}));
}

// Any non-zero pivot is accepted, also a negative one.
TEST(StatsInvertSymmetricMatrix, IndefiniteMatrixIsInverted) {
  const Inversion result = InvertSymmetricMatrix(MakeMatrix({{-2, 0}, {0, 4}}), 2);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.inverse[1][1], -0.5);
  EXPECT_EQ(result.inverse[2][2], 0.25);
  EXPECT_EQ(result.inverse[1][2], 0.0);
}

// cond of the identity of size p is sqrt(p) * sqrt(p): p up to one rounding.
TEST(StatsInvertSymmetricMatrix, IdentityHasConditionP) {
  for (int p = 1; p <= 10; ++p) {
    Matrix10 identity{};
    for (int i = 1; i <= p; ++i) identity[i][i] = 1.0;
    const Inversion result = InvertSymmetricMatrix(identity, p);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.inverse, identity) << "p = " << p;
    EXPECT_TRUE(RelativelyNear(p, result.cond, 2.3e-16)) << "p = " << p;
  }
}

// Entries outside the leading block, index 0 included, are zero in the
// result whatever the input held there.
TEST(StatsInvertSymmetricMatrix, ResultIsPaddedWithZeros) {
  Matrix10 a{};
  for (auto& row : a) row.fill(5.0);
  a[1][1] = 4.0;
  a[1][2] = 2.0;
  a[2][1] = 2.0;
  a[2][2] = 3.0;
  const Inversion result = InvertSymmetricMatrix(a, 2);
  ASSERT_TRUE(result.ok);
  for (int i = 0; i <= 10; ++i) {
    for (int j = 0; j <= 10; ++j) {
      if (i >= 1 && i <= 2 && j >= 1 && j <= 2) continue;
      EXPECT_EQ(result.inverse[i][j], 0.0) << i << ", " << j;
    }
  }
  EXPECT_EQ(result.inverse[1][1], 0.375);
}

TEST(StatsInvertSymmetricMatrix, SizeZeroComputesNothing) {
  Matrix10 a{};
  a[1][1] = 3.0;
  const Inversion result = InvertSymmetricMatrix(a, 0);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.cond, 0.0);
  EXPECT_EQ(result.inverse, Matrix10{});
}

TEST(StatsMatrix, SizeBeyondTheStorageIsARangeError) {
  const Matrix10 a{};
  const Vector10 v{};
  EXPECT_THROW(InvertSymmetricMatrix(a, 11), std::out_of_range);
  EXPECT_THROW(InvertSymmetricMatrix(a, -1), std::out_of_range);
  EXPECT_THROW(MultiplyMatrixVector(a, v, 11), std::out_of_range);
  EXPECT_THROW(QuadraticForm(a, v, 12), std::out_of_range);
}

// ---------------------------------------------------------- the other routines

TEST(StatsMatrix, NormSkipsHugeElements) {
  EXPECT_EQ(MatrixNorm(MakeMatrix({{3, 0}, {0, 4}}), 2), 5.0);
  // 1e7 and more adds nothing at all (not 1e14); just below it counts.
  EXPECT_EQ(MatrixNorm(MakeMatrix({{3, 1e7}, {-1e7, 4}}), 2), 5.0);
  EXPECT_TRUE(RelativelyNear(std::sqrt(25.0 + 9.9e6 * 9.9e6), MatrixNorm(MakeMatrix({{3, 9.9e6}, {0, 4}}), 2), 2.3e-16));
  // Only the leading block.
  EXPECT_EQ(MatrixNorm(MakeMatrix({{3, 0, 9}, {0, 4, 9}, {9, 9, 9}}), 2), 5.0);
}

TEST(StatsMatrix, ProductsUseOnlyTheLeadingBlock) {
  const Matrix10 a = MakeMatrix({{1, 2, 100}, {3, 4, 100}, {100, 100, 100}});
  const Matrix10 b = MakeMatrix({{5, 6, 100}, {7, 8, 100}, {100, 100, 100}});
  const Matrix10 c = MultiplyMatrices(a, b, 2);
  EXPECT_EQ(c[1][1], 19.0);
  EXPECT_EQ(c[1][2], 22.0);
  EXPECT_EQ(c[2][1], 43.0);
  EXPECT_EQ(c[2][2], 50.0);

  const Matrix10 t = TransposeMatrix(a, 2);
  EXPECT_EQ(t[1][2], 3.0);
  EXPECT_EQ(t[2][1], 2.0);
  EXPECT_EQ(t[1][1], 1.0);

  const Vector10 y = MultiplyMatrixVector(a, MakeVector({1, -1, 100}), 2);
  EXPECT_EQ(y[1], -1.0);
  EXPECT_EQ(y[2], -1.0);
}

// x' A x, with the whole block of A (not only one triangle).
TEST(StatsMatrix, QuadraticForm) {
  EXPECT_EQ(QuadraticForm(MakeMatrix({{2, 1}, {1, 3}}), MakeVector({1, 2}), 2), 18.0);  // 2 + 4 + 12
  EXPECT_EQ(QuadraticForm(MakeMatrix({{1, 2}, {0, 1}}), MakeVector({1, 1}), 2), 4.0);
  EXPECT_EQ(QuadraticForm(MakeMatrix({{5}}), MakeVector({3}), 1), 45.0);
}

TEST(StatsMatrix, SolveLinearSystem) {
  const Vector10 x = SolveLinearSystem(MakeMatrix({{4, 2}, {2, 3}}), MakeVector({2, 1}), 2);
  EXPECT_EQ(x[1], 0.5);
  EXPECT_EQ(x[2], 0.0);

  // A x = b for a regular symmetric 3 x 3 matrix, checked by substitution.
  const Matrix10 a = MakeMatrix({{6, 2, 1}, {2, 5, 2}, {1, 2, 4}});
  const Vector10 b = MakeVector({1, -2, 3});
  const Vector10 solution = SolveLinearSystem(a, b, 3);
  const Vector10 back = MultiplyMatrixVector(a, solution, 3);
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(AbsolutelyNear(b[i], back[i], 1e-14)) << i;
}

// A failed inversion is not signalled: the padded input stands in for the
// inverse, so the "solution" is A b.
TEST(StatsMatrix, SolveLinearSystemWithAZeroPivotReturnsTheInputProduct) {
  const Vector10 x = SolveLinearSystem(MakeMatrix({{0, 1}, {1, 0}}), MakeVector({1, 2}), 2);
  EXPECT_EQ(x[1], 2.0);
  EXPECT_EQ(x[2], 1.0);
}

// For a regular square X the least-squares solution solves X beta = y:
// [[1, 2], [3, 4]]^-1 (5, 6) = (-4, 4.5). X'X squares the condition number
// (about 15 -> 225), hence 1e-13.
TEST(StatsMatrix, SolveNormalEquations) {
  const Vector10 beta = SolveNormalEquations(MakeMatrix({{1, 2}, {3, 4}}), MakeVector({5, 6}), 2);
  EXPECT_TRUE(AbsolutelyNear(-4.0, beta[1], 1e-13));
  EXPECT_TRUE(AbsolutelyNear(4.5, beta[2], 1e-13));

  const Matrix10 x = MakeMatrix({{1, 0.5, 2}, {0, 1, -1}, {3, 1, 1}});
  const Vector10 y = MakeVector({2, 1, 0});
  const Vector10 solution = SolveNormalEquations(x, y, 3);
  const Vector10 back = MultiplyMatrixVector(x, solution, 3);
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(AbsolutelyNear(y[i], back[i], 1e-13)) << i;
}

// ------------------------------------------------------------ SortAscending

TEST(StatsSortAscending, SortsAndKeepsDuplicates) {
  std::vector<double> values = {3, 1, 2, 1};
  SortAscending(values);
  EXPECT_EQ(values, (std::vector<double>{1, 1, 2, 3}));

  std::vector<double> sorted = {-2.5, -1, 0, 0, 4, 1e300};
  const std::vector<double> copy = sorted;
  SortAscending(sorted);
  EXPECT_EQ(sorted, copy);

  std::vector<double> descending = {5, 4, 3, 2, 1};
  SortAscending(descending);
  EXPECT_EQ(descending, (std::vector<double>{1, 2, 3, 4, 5}));
}

TEST(StatsSortAscending, TouchesOnlyTheGivenCount) {
  std::vector<double> values = {3, 1, 2, 0, -1};
  SortAscending(std::span<double>(values).first(3));
  EXPECT_EQ(values, (std::vector<double>{1, 2, 3, 0, -1}));
  SortAscending(std::span<double>(values).first(0));
  EXPECT_EQ(values, (std::vector<double>{1, 2, 3, 0, -1}));
}

// 1000 values with many ties: the same multiset comes back in non-decreasing
// order (compared with an independent sort of a copy).
TEST(StatsSortAscending, LargeInputWithTies) {
  std::vector<double> values;
  for (int i = 0; i < 1000; ++i) values.push_back(static_cast<double>((i * 7919) % 37) - 18.0 + (i % 3) * 0.25);
  std::vector<double> expected = values;
  std::sort(expected.begin(), expected.end());
  SortAscending(values);
  EXPECT_EQ(values, expected);
}

}  // namespace
}  // namespace ketu
