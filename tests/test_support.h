// Comparison helpers for numeric tests: on failure they print the expected
// and actual values and the relative error to 17 significant digits, so a
// last-bit difference is visible in the log.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace ketu::test {

inline std::string Digits17(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
  return std::string(buffer, result.ptr);
}

// |actual - expected| / |expected|; the absolute difference when expected is 0.
inline double RelativeError(double expected, double actual) {
  const double difference = std::fabs(actual - expected);
  return expected == 0 ? difference : difference / std::fabs(expected);
}

enum class ErrorKind { Relative, Absolute };

inline ::testing::AssertionResult CheckNear(double expected, double actual, double tolerance, ErrorKind kind) {
  const double relative = RelativeError(expected, actual);
  const double absolute = std::fabs(actual - expected);
  const double error = kind == ErrorKind::Relative ? relative : absolute;
  // Written so that a NaN on either side fails.
  if (error <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected " << Digits17(expected) << ", actual " << Digits17(actual)
                                       << ", relative error " << Digits17(relative) << ", absolute error "
                                       << Digits17(absolute) << ", allowed "
                                       << (kind == ErrorKind::Relative ? "relative " : "absolute ")
                                       << Digits17(tolerance);
}

// EXPECT_TRUE(RelativelyNear(expected, actual, 1e-12)) and the like.
inline ::testing::AssertionResult RelativelyNear(double expected, double actual, double tolerance) {
  return CheckNear(expected, actual, tolerance, ErrorKind::Relative);
}
inline ::testing::AssertionResult AbsolutelyNear(double expected, double actual, double tolerance) {
  return CheckNear(expected, actual, tolerance, ErrorKind::Absolute);
}

// For optional quantities: an absent expected value must be absent, a
// present one present and relatively near.
inline ::testing::AssertionResult OptionalNear(std::optional<double> expected, std::optional<double> actual,
                                               double tolerance) {
  if (!expected && !actual) return ::testing::AssertionSuccess();
  if (!expected) return ::testing::AssertionFailure() << "expected null, actual " << Digits17(*actual);
  if (!actual) return ::testing::AssertionFailure() << "expected " << Digits17(*expected) << ", actual null";
  return RelativelyNear(*expected, *actual, tolerance);
}

// Names each case of a parameterised test after its `name` member, as the
// last argument of INSTANTIATE_TEST_SUITE_P.
struct CaseName {
  template <class ParamInfo>
  std::string operator()(const ParamInfo& info) const {
    return std::string(info.param.name);
  }
};

}  // namespace ketu::test
