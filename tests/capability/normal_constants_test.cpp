// The control-chart constants against values computed independently: closed
// forms where they exist (sizes 2 and 3), elsewhere mpmath at 20 or more
// digits (tests/capability/normal_constants_reference.py, which evaluates d3
// both from its double integral and from the variance of the range).
#include "capability/normal_constants.h"

#include <gtest/gtest.h>

#include <cmath>

#include "test_support.h"

namespace ketu {
namespace {

using test::RelativelyNear;

struct ConstantsCase {
  const char* name;
  int j;
  double c4, d2, d3;
};

constexpr double kPi = 3.14159265358979323846;

// Size 2: c4 = sqrt(2/pi), d2 = 2/sqrt(pi), d3^2 = 2 - 4/pi (the range of two
// is |X1 - X2| with X1 - X2 ~ N(0, 2)). Size 3: c4 = sqrt(pi)/2,
// d2 = 3/sqrt(pi), E R^2 = 2 + 3 sqrt(3)/pi. Larger sizes: mpmath.
const ConstantsCase kCases[] = {
    {"two", 2, 0.7978845608028653558799, 1.128379167095512573896, 0.8525024664274217299837},
    {"three", 3, 0.8862269254527580136491, 1.692568750643268860844, 0.8883680040452042893994},
    {"five", 5, 0.9399856029866251884059, 2.325928947281039225543, 0.8640819410995040746170},
    {"ten", 10, 0.9726592741215882433583, 3.077505461670345712056, 0.7970506735194112451979},
    {"twentyfive", 25, 0.9896403755857030838917, 3.930629219507113161516, 0.7084407658886550276175},
    {"hundred", 100, 0.9974779760712635107808, 5.015187272883368745034, 0.6051791094878537817059},
    {"thousand", 1000, 0.999749781101513203211, 6.482871538266881722770, 0.4967351857828871525799},
};

class NormalConstantsTest : public ::testing::TestWithParam<ConstantsCase> {};

// The report's numbers are checked to 1e-9 and its constants to 1e-12; the
// computation reaches about 1e-15, and 1e-13 still fails on a quadrature
// that stops early or a term that cancels.
TEST_P(NormalConstantsTest, AgreeWithIndependentValues) {
  const ConstantsCase& c = GetParam();
  EXPECT_TRUE(RelativelyNear(c.c4, C4(c.j), 1e-13));
  EXPECT_TRUE(RelativelyNear(c.d2, D2(c.j), 1e-13));
  EXPECT_TRUE(RelativelyNear(c.d3, D3(c.j), 1e-13));
}

INSTANTIATE_TEST_SUITE_P(Sizes, NormalConstantsTest, ::testing::ValuesIn(kCases), test::CaseName{});

TEST(NormalConstants, ClosedFormsOfSizeTwo) {
  EXPECT_TRUE(RelativelyNear(2 / std::sqrt(kPi), D2(2), 1e-15));
  EXPECT_TRUE(RelativelyNear(std::sqrt(2 - 4 / kPi), D3(2), 1e-14));
}

TEST(NormalConstants, UndefinedBelowTwo) {
  for (int j : {-1, 0, 1}) {
    EXPECT_TRUE(std::isnan(C4(j)));
    EXPECT_TRUE(std::isnan(D2(j)));
    EXPECT_TRUE(std::isnan(D3(j)));
  }
}

}  // namespace
}  // namespace ketu
