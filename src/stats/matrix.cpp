#include "stats/matrix.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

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

namespace {

// The order of doubles as the order of unsigned integers: negative values
// have every bit flipped, the others only the sign bit. The map is one to
// one, so the values come back from their keys bit for bit.
std::uint64_t OrderKey(double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  return (bits >> 63) != 0 ? ~bits : bits | 0x8000000000000000ull;
}

double FromOrderKey(std::uint64_t key) {
  return std::bit_cast<double>((key >> 63) != 0 ? key & 0x7FFFFFFFFFFFFFFFull : ~key);
}

// Buckets of at most this many keys are left to the final insertion sort.
constexpr std::size_t kSmallBucket = 32;
constexpr int kMaxBucketBits = 11;

// Distributes keys[0, n) stably into about 2n buckets (at most 2048) of
// equal width between the smallest and the largest key, then distributes
// every bucket that is still large in the same way. Each level narrows the
// key range by at least 2^6, so the depth stays below 11.
void DistributeKeys(std::uint64_t* keys, std::uint64_t* scratch, std::size_t n) {
  std::uint64_t lo = keys[0], hi = keys[0];
  for (std::size_t i = 1; i < n; ++i) {
    lo = std::min(lo, keys[i]);
    hi = std::max(hi, keys[i]);
  }
  if (lo == hi) return;
  const int bits = std::min(kMaxBucketBits, static_cast<int>(std::bit_width(n)));
  const int shift = std::max(0, static_cast<int>(std::bit_width(hi - lo)) - bits);
  const std::size_t buckets = static_cast<std::size_t>((hi - lo) >> shift) + 1;
  // end[b]: first the count of bucket b, then where it starts, and after
  // the scatter where it ends.
  // Only the buckets in use are cleared: a whole table per call would cost
  // more than the distribution itself.
  std::array<std::uint32_t, (1u << kMaxBucketBits) + 1> end;
  std::fill_n(end.begin(), buckets, 0u);
  for (std::size_t i = 0; i < n; ++i) ++end[(keys[i] - lo) >> shift];
  std::uint32_t start = 0;
  for (std::size_t b = 0; b < buckets; ++b) {
    const std::uint32_t count = end[b];
    end[b] = start;
    start += count;
  }
  for (std::size_t i = 0; i < n; ++i) scratch[end[(keys[i] - lo) >> shift]++] = keys[i];
  std::copy(scratch, scratch + n, keys);
  std::uint32_t from = 0;
  for (std::size_t b = 0; b < buckets; ++b) {
    if (end[b] - from > kSmallBucket) DistributeKeys(keys + from, scratch + from, end[b] - from);
    from = end[b];
  }
}

// Stable, and quick when every key is already near its place.
void InsertionSortKeys(std::uint64_t* keys, std::size_t n) {
  for (std::size_t i = 1; i < n; ++i) {
    const std::uint64_t key = keys[i];
    std::size_t j = i;
    for (; j > 0 && key < keys[j - 1]; --j) keys[j] = keys[j - 1];
    keys[j] = key;
  }
}

}  // namespace

// Stable: values that compare equal keep their order. Without NaN the
// result is bit for bit that of std::stable_sort. The keys are put in order
// by their value range first, with no comparison branches: a comparison sort
// loses most of its time to mispredicted branches on measured data (about
// four times as long for 1000 values).
void SortAscending(std::span<double> values) {
  const std::size_t n = values.size();
  if (n < 2) return;
  // The keys, then scratch space; every element is written before it is read.
  const auto storage = std::make_unique_for_overwrite<std::uint64_t[]>(2 * n);
  std::uint64_t* keys = storage.get();
  std::size_t zeroCount = 0, negativeZeros = 0;
  for (std::size_t i = 0; i < n; ++i) {
    keys[i] = OrderKey(values[i]);
    if (values[i] == 0) {
      ++zeroCount;
      if (std::signbit(values[i])) ++negativeZeros;
    }
  }
  if (n > kSmallBucket) DistributeKeys(keys, keys + n, n);
  InsertionSortKeys(keys, n);
  // The keys order -0 before +0; a comparison sort keeps the two (equal)
  // zeros in their original order, so that order is put back.
  const bool mixedZeros = negativeZeros > 0 && negativeZeros < zeroCount;
  std::vector<double> zeros;
  if (mixedZeros) {
    for (double v : values)
      if (v == 0) zeros.push_back(v);
  }
  for (std::size_t i = 0; i < n; ++i) values[i] = FromOrderKey(keys[i]);
  if (mixedZeros) {
    const auto firstZero = std::find(values.begin(), values.end(), 0.0);
    std::copy(zeros.begin(), zeros.end(), firstZero);
  }
}

}  // namespace ketu
