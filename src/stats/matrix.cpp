#include "stats/matrix.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ketu {

namespace {

constexpr int kMaxSize = 10;

// A size outside 0..10 is a caller's bug; stop rather than read past the
// fixed storage.
void CheckSize(int p) {
  if (p < 0 || p > kMaxSize) throw std::out_of_range("matrix size outside 0..10");
}

// The symmetric matrix of the upper triangle, inverted in place by cyclic
// Gauss-Jordan steps (Bauer and Reinsch): the pivot is always W[1][1] and
// the matrix is rotated one row and column per step, so no pivot search is
// made. Returns false on an exactly zero pivot.
bool InvertCyclic(Matrix10& w, int p) {
  Vector10 h{};
  for (int cycle = 1; cycle <= p; ++cycle) {
    if (w[1][1] == 0) return false;
    const double r = 1 / w[1][1];
    for (int i = 2; i <= p; ++i) h[i - 1] = w[1][i];
    for (int i = 1; i <= p - 1; ++i) {
      const double q = -h[i] * r;
      w[i][p] = q;
      for (int j = i; j <= p - 1; ++j) w[i][j] = h[j] * q + w[i + 1][j + 1];
    }
    w[p][p] = -r;
  }
  for (int k = 1; k <= p; ++k) {
    for (int l = k; l <= p; ++l) {
      w[k][l] = -w[k][l];
      if (l != k) w[l][k] = w[k][l];
    }
  }
  return true;
}

}  // namespace

// Outputs start from zero: entries outside the leading block are not
// defined by these products and no caller reads them.
Matrix10 TransposeMatrix(const Matrix10& a, int p) {
  CheckSize(p);
  Matrix10 t{};
  for (int i = 1; i <= p; ++i) {
    for (int j = 1; j <= p; ++j) t[i][j] = a[j][i];
  }
  return t;
}

Matrix10 MultiplyMatrices(const Matrix10& a, const Matrix10& b, int p) {
  CheckSize(p);
  Matrix10 c{};
  for (int i = 1; i <= p; ++i) {
    for (int j = 1; j <= p; ++j) {
      double sum = 0;
      for (int k = 1; k <= p; ++k) sum += a[i][k] * b[k][j];
      c[i][j] = sum;
    }
  }
  return c;
}

Vector10 MultiplyMatrixVector(const Matrix10& a, const Vector10& x, int p) {
  CheckSize(p);
  Vector10 y{};
  for (int i = 1; i <= p; ++i) {
    double sum = 0;
    for (int k = 1; k <= p; ++k) sum += a[i][k] * x[k];
    y[i] = sum;
  }
  return y;
}

double QuadraticForm(const Matrix10& a, const Vector10& x, int p) {
  CheckSize(p);
  double total = 0;
  for (int i = 1; i <= p; ++i) {
    double row = 0;
    for (int k = 1; k <= p; ++k) row += a[i][k] * x[k];
    total += x[i] * row;
  }
  return total;
}

// Frobenius norm that skips huge elements and stops growing at 1e20, so the
// condition number stays finite for the nearly singular matrices it is
// meant to flag.
double MatrixNorm(const Matrix10& a, int p) {
  CheckSize(p);
  double sum = 0;
  for (int i = 1; i <= p; ++i) {
    for (int j = 1; j <= p; ++j) {
      if (sum < 1e20 && std::fabs(a[i][j]) < 1e7) sum += a[i][j] * a[i][j];
    }
  }
  return std::sqrt(sum);
}

Inversion InvertSymmetricMatrix(const Matrix10& a, int p) {
  CheckSize(p);
  // Zero padding outside the block: callers read the whole matrix.
  Matrix10 padded{};
  for (int i = 1; i <= p; ++i) {
    for (int j = 1; j <= p; ++j) padded[i][j] = a[i][j];
  }
  Inversion result;
  result.inverse = padded;
  Matrix10 w = padded;
  if (!InvertCyclic(w, p)) {
    // The padded input stands in for the inverse.
    result.ok = false;
    result.cond = 0;
    return result;
  }
  result.inverse = w;
  result.cond = MatrixNorm(padded, p) * MatrixNorm(w, p);
  return result;
}

// Least squares through the normal equations X'X beta = X'y; a failed
// inversion is not signalled here (callers that care invert themselves).
Vector10 SolveNormalEquations(const Matrix10& x, const Vector10& y, int p) {
  const Matrix10 xt = TransposeMatrix(x, p);
  const Matrix10 normal = MultiplyMatrices(xt, x, p);
  const Vector10 c = MultiplyMatrixVector(xt, y, p);
  const Inversion inverted = InvertSymmetricMatrix(normal, p);
  return MultiplyMatrixVector(inverted.inverse, c, p);
}

// A must be symmetric: only its upper triangle is used.
Vector10 SolveLinearSystem(const Matrix10& a, const Vector10& b, int p) {
  const Inversion inverted = InvertSymmetricMatrix(a, p);
  return MultiplyMatrixVector(inverted.inverse, b, p);
}

void SortAscending(std::span<double> values) { std::stable_sort(values.begin(), values.end()); }

}  // namespace ketu
