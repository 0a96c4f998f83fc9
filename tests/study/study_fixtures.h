// Characteristics as a CMM or an in-line gauge gives them, drawn from a
// seeded generator so that every run sees the same values.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "stats/distributions.h"
#include "stats/random.h"
#include "study/study.h"

namespace ketu::test {

// Normal values around `mean`, read to `resolution`.
inline std::vector<double> NormalValues(std::uint64_t seed, int n, double mean, double sd, double resolution) {
  Random rng(seed);
  std::vector<double> values;
  for (int i = 0; i < n; ++i) {
    const double u = (rng.Below(1u << 30) + 0.5) / (1u << 30);
    values.push_back(std::round((mean + sd * NormalQuantile(u)) / resolution) * resolution);
  }
  return values;
}

// A form deviation (flatness, runout): bounded by zero, skewed to the right
// (Weibull of shape 1.3), read to 0.1 um.
inline std::vector<double> FormDeviations(std::uint64_t seed, int n, double scale) {
  Random rng(seed);
  std::vector<double> values;
  for (int i = 0; i < n; ++i) {
    const double u = 1.0 - rng.Uniform01();  // (0, 1]
    values.push_back(std::round(scale * std::pow(-std::log(u), 1 / 1.3) * 1e4) / 1e4);
  }
  return values;
}

// A study of `count` characteristics of varied kinds and sizes: two-sided
// normal ones, one-sided skewed ones, ones without limits, a constant one
// and a single value, so that every branch of a row is taken.
inline study::Study MixedStudy(int count, int baseN) {
  study::Study s;
  for (int k = 0; k < count; ++k) {
    study::Characteristic c;
    c.name = "C" + std::to_string(k + 1);
    c.column = k + 2;
    const int n = baseN + (k * 37) % (baseN + 1);
    switch (k % 6) {
      case 0:
      case 1:
        c.values = NormalValues(100 + k, n, 12.009, 0.0015 * (1 + k % 3), 1e-4);
        c.limits = {12.0, 12.009, 12.018};
        break;
      case 2:
        c.values = FormDeviations(200 + k, n, 0.008);
        c.limits = {std::nullopt, std::nullopt, 0.05};
        break;
      case 3:
        c.values = NormalValues(300 + k, n, 80, 0.05, 1e-3);
        break;
      case 4:
        c.values.assign(static_cast<std::size_t>(n), 5.0);
        c.limits = {4.9, std::nullopt, 5.1};
        break;
      default:
        c.values = {3.25};
        c.limits = {3.0, std::nullopt, 3.5};
        break;
    }
    s.characteristics.push_back(std::move(c));
  }
  return s;
}

// The same double to the last bit, or both absent.
inline bool SameBits(std::optional<double> a, std::optional<double> b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || std::memcmp(&*a, &*b, sizeof(double)) == 0;
}

}  // namespace ketu::test
