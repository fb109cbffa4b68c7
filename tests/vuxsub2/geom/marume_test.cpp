#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "interfaces/vuxsub2/base/geom.h"

namespace {

struct MarumeCase {
  double value;
  int exponent;
  int mode;
  int five;
  double expected;
};

void PrintTo(const MarumeCase& c, std::ostream* os) {
  *os << c.value << "_e" << c.exponent << "_m" << c.mode << "_f" << c.five;
}

class MarumeTable : public ::testing::TestWithParam<MarumeCase> {};

TEST_P(MarumeTable, RoundsToExpected) {
  const MarumeCase& c = GetParam();
  const double got = Marume45(c.value, c.exponent, c.mode, c.five);
  // The result must be the double nearest the decimal result, not merely
  // close to it: results are printed and compared by callers.
  EXPECT_DOUBLE_EQ(got, c.expected)
      << "Marume45(" << c.value << ", " << c.exponent << ", " << c.mode << ", " << c.five << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, MarumeTable,
    ::testing::Values(
        // round up
        MarumeCase{1.21, -1, 0, 0, 1.3}, MarumeCase{1.2, -1, 0, 0, 1.2},
        MarumeCase{0.01, 0, 0, 0, 1.0}, MarumeCase{7.0, 0, 0, 0, 7.0},
        MarumeCase{7.000001, 0, 0, 0, 8.0}, MarumeCase{1234.0, 2, 0, 0, 1300.0},
        // round half up
        MarumeCase{1.25, -1, 1, 0, 1.3}, MarumeCase{1.249, -1, 1, 0, 1.2},
        MarumeCase{2.5, 0, 1, 0, 3.0}, MarumeCase{2.4999, 0, 1, 0, 2.0},
        MarumeCase{12.3456, -2, 1, 0, 12.35}, MarumeCase{0.123456789, -5, 1, 0, 0.12346},
        MarumeCase{1250.0, 2, 1, 0, 1300.0}, MarumeCase{1249.0, 2, 1, 0, 1200.0},
        // round down
        MarumeCase{1.29, -1, 2, 0, 1.2}, MarumeCase{1.3, -1, 2, 0, 1.3},
        MarumeCase{9.999, 0, 2, 0, 9.0},
        // unknown mode behaves as half up
        MarumeCase{1.25, -1, 7, 0, 1.3}, MarumeCase{1.24, -1, -1, 0, 1.2},
        // five units of the last kept place
        MarumeCase{12.1, 0, 0, 1, 15.0}, MarumeCase{12.4, 0, 1, 1, 10.0},
        MarumeCase{12.5, 0, 1, 1, 15.0}, MarumeCase{14.9, 0, 2, 1, 10.0},
        MarumeCase{1.26, -1, 1, 1, 1.5}, MarumeCase{1.24, -1, 1, 1, 1.0},
        MarumeCase{1.01, -1, 0, 1, 1.5}, MarumeCase{1.5, -1, 0, 1, 1.5},
        MarumeCase{12.000000000000002, -1, 0, 1, 12.0},
        // negatives round on the magnitude
        MarumeCase{-1.21, -1, 0, 0, -1.3}, MarumeCase{-1.25, -1, 1, 0, -1.3},
        MarumeCase{-1.24, -1, 1, 0, -1.2}, MarumeCase{-1.29, -1, 2, 0, -1.2},
        MarumeCase{-12.5, 0, 1, 1, -15.0},
        // zero stays zero in every mode
        MarumeCase{0.0, -2, 0, 0, 0.0}, MarumeCase{0.0, -2, 1, 1, 0.0},
        MarumeCase{-0.0001, -1, 2, 0, 0.0}));

// Values whose binary form lies a hair beside a decimal boundary.
INSTANTIATE_TEST_SUITE_P(
    FloatingNoise, MarumeTable,
    ::testing::Values(
        MarumeCase{1.1, -2, 0, 0, 1.1},                   // 1.1 * 100 = 110.00000000000001
        MarumeCase{0.1 + 0.2, -1, 0, 0, 0.3},             // 0.30000000000000004
        MarumeCase{0.7 + 0.1, -1, 0, 0, 0.8},             // 0.7999999999999999
        MarumeCase{0.7 + 0.1, -1, 2, 0, 0.8},             // must not fall to 0.7
        MarumeCase{12.000000000000002, 0, 0, 0, 12.0},
        MarumeCase{11.999999999999998, 0, 2, 0, 12.0},
        MarumeCase{2.675, -2, 1, 0, 2.68},                // binary 2.67499999999999982
        MarumeCase{1.005, -2, 1, 0, 1.01},                // binary 1.00499999999999989
        MarumeCase{0.15 * 3.0, -2, 1, 0, 0.45},
        MarumeCase{4.35 * 100.0 / 100.0, -1, 1, 0, 4.4},
        MarumeCase{-1.1, -2, 0, 0, -1.1},
        MarumeCase{-2.675, -2, 1, 0, -2.68},
        MarumeCase{1e-17, -2, 0, 0, 0.0}));               // residue of a cancelled sum

TEST(Marume45, NonFiniteValuesPassThrough) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(Marume45(inf, -1, 0, 0), inf);
  EXPECT_EQ(Marume45(-inf, -1, 1, 0), -inf);
  EXPECT_TRUE(std::isnan(Marume45(std::nan(""), -1, 2, 0)));
}

TEST(Marume45, HugeValuesAreAlreadyWhole) {
  EXPECT_EQ(Marume45(1e300, -5, 0, 0), 1e300);
  EXPECT_EQ(Marume45(-9e32, -1, 1, 0), -9e32);
}

TEST(Marume45, ResultIsNeverNegativeZero) {
  EXPECT_FALSE(std::signbit(Marume45(-0.04, -1, 1, 0)));
  EXPECT_FALSE(std::signbit(Marume45(-0.0, 0, 0, 0)));
}

}  // namespace
