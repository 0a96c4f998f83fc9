// SortAscending against std::stable_sort, bit for bit: the sort distributes
// order-preserving integer keys into buckets by value range, so its agreement
// is checked on the inputs where such keys could go wrong (signs, zeros of
// both signs, ties, extreme magnitudes, denormals, infinities), on data that
// crowds into one bucket and is distributed again, and on both sides of the
// bucket size left to insertion sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "stats/matrix.h"
#include "stats/random.h"

namespace ketu {
namespace {

std::vector<std::uint64_t> Bits(const std::vector<double>& values) {
  std::vector<std::uint64_t> bits;
  for (double v : values) bits.push_back(std::bit_cast<std::uint64_t>(v));
  return bits;
}

void ExpectSameAsStableSort(std::vector<double> values) {
  std::vector<double> expected = values;
  std::stable_sort(expected.begin(), expected.end());
  SortAscending(values);
  EXPECT_EQ(Bits(values), Bits(expected)) << "size " << values.size();
}

TEST(StatsSortAscendingRadix, MatchesStableSortOnMeasuredLikeData) {
  Random rng(11);
  for (std::size_t n : {0u, 1u, 2u, 31u, 32u, 33u, 34u, 64u, 65u, 100u, 1000u}) {
    std::vector<double> values;
    for (std::size_t i = 0; i < n; ++i) values.push_back(std::round((170 + 20 * (rng.Uniform01() - 0.5)) * 100) / 100);
    ExpectSameAsStableSort(values);
  }
}

TEST(StatsSortAscendingRadix, MatchesStableSortAcrossSignsAndMagnitudes) {
  Random rng(12);
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double special[] = {0.0, -0.0, 1e-310, -1e-310, 1e300, -1e300, kInf, -kInf, 1.0, -1.0, 0.5, -0.5};
  for (std::size_t n : {10u, 60u, 1000u}) {
    std::vector<double> values;
    for (std::size_t i = 0; i < n; ++i) {
      const double u = rng.Uniform01();
      if (u < 0.3)
        values.push_back(special[rng.Below(std::size(special))]);
      else
        values.push_back((u - 0.65) * std::pow(10.0, static_cast<int>(rng.Below(40)) - 20));
    }
    ExpectSameAsStableSort(values);
  }
}

// One gross outlier puts all other values into one bucket of the first
// distribution; they are distributed again, level after level.
TEST(StatsSortAscendingRadix, CrowdedBucketsAreDistributedAgain) {
  Random rng(13);
  for (double outlier : {1e6, -1e6, 1e300, 1e-300}) {
    std::vector<double> values;
    for (int i = 0; i < 1000; ++i) values.push_back(10 + std::round(rng.Uniform01() * 1e6) * 1e-9);
    values[500] = outlier;
    ExpectSameAsStableSort(values);
  }
  // Geometric spread: every binade holds a few values.
  std::vector<double> geometric;
  for (int i = 0; i < 600; ++i) geometric.push_back(std::ldexp(1.0 + (i * 37 % 101) / 101.0, (i * 13) % 700 - 350));
  ExpectSameAsStableSort(geometric);
}

// Zeros of both signs compare equal and must keep their input order.
TEST(StatsSortAscendingRadix, ZerosOfBothSignsKeepTheirOrder) {
  std::vector<double> values;
  for (int i = 0; i < 200; ++i) values.push_back(i % 3 == 0 ? -0.0 : (i % 3 == 1 ? 0.0 : (i % 7) - 3.0));
  ExpectSameAsStableSort(values);
}

TEST(StatsSortAscendingRadix, AllEqualAndAlreadySorted) {
  ExpectSameAsStableSort(std::vector<double>(500, 2.5));
  std::vector<double> ascending, descending;
  for (int i = 0; i < 500; ++i) {
    ascending.push_back(i * 0.1 - 20);
    descending.push_back(20 - i * 0.1);
  }
  ExpectSameAsStableSort(ascending);
  ExpectSameAsStableSort(descending);
}

}  // namespace
}  // namespace ketu
