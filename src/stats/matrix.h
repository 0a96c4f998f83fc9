// Dense linear algebra on fixed 10 x 10 matrices (indices from 1, the leading
// p x p block in use) and the stable ascending sort.
#pragma once

#include <array>
#include <span>

namespace ketu {

using Matrix10 = std::array<std::array<double, 11>, 11>;  // [i][j], 1..10
using Vector10 = std::array<double, 11>;                  // [i], 1..10

Matrix10 TransposeMatrix(const Matrix10& a, int p);
Matrix10 MultiplyMatrices(const Matrix10& a, const Matrix10& b, int p);
Vector10 MultiplyMatrixVector(const Matrix10& a, const Vector10& x, int p);
double QuadraticForm(const Matrix10& a, const Vector10& x, int p);
double MatrixNorm(const Matrix10& a, int p);

struct Inversion {
  Matrix10 inverse{};
  double cond = 0.0;  // ConditionNumber
  bool ok = true;
};
Inversion InvertSymmetricMatrix(const Matrix10& a, int p);
Vector10 SolveNormalEquations(const Matrix10& x, const Vector10& y, int p);
Vector10 SolveLinearSystem(const Matrix10& a, const Vector10& b, int p);

// Stable ascending sort, duplicates kept.
void SortAscending(std::span<double> values);

}  // namespace ketu
