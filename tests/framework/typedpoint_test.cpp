// Typed points: the reader of the coordinate dialog's texts and the cursor
// read-out it must invert.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/typedpoint.h"

namespace {

TypedPointFrame Frame(int unit, double scale, double ratio = 1.0, CDPoint originPoint = CDPoint(),
                      CDPoint originValue = CDPoint()) {
  TypedPointFrame f;
  f.unit = unit;
  f.scale = scale;
  f.ratio = ratio;
  f.originPoint = originPoint;
  f.originValue = originValue;
  return f;
}

struct ParseCase {
  const char* text;
  TypedPointFrame frame;
  CDPoint last;
  double x, y;
};

class TypedPointAccepted : public ::testing::TestWithParam<ParseCase> {};

TEST_P(TypedPointAccepted, GivesThePaperPoint) {
  const ParseCase& c = GetParam();
  CDPoint out(-999, -999);
  ASSERT_TRUE(ParseTypedPoint(c.text, c.last, c.frame, out)) << c.text;
  EXPECT_NEAR(out.x, c.x, 1e-6) << c.text;
  EXPECT_NEAR(out.y, c.y, 1e-6) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TypedPointAccepted,
    ::testing::Values(
        // Real metres at 1:500, origin (100, 50) standing for (2000, 3000) m.
        ParseCase{"x 2010 ,y 3005", Frame(1, 500, 1.0, CDPoint(100, 50), CDPoint(2000, 3000)), CDPoint(), 120, 60},
        // Real millimetres: the origin value counts in mm.
        ParseCase{"x 2010000 ,y 3005000", Frame(0, 500, 1.0, CDPoint(100, 50), CDPoint(2000, 3000)), CDPoint(), 120,
                  60},
        // Paper units ignore the origin.
        ParseCase{"x 12.5 ,y -3", Frame(2, 500, 1.0, CDPoint(100, 50), CDPoint(2000, 3000)), CDPoint(), 12.5, -3},
        ParseCase{"x 0.1 ,y 0.2", Frame(3, 500, 1.0, CDPoint(100, 50), CDPoint(2000, 3000)), CDPoint(), 100, 200},
        // Distance and angle, relative values.
        ParseCase{"l 5 ,a 90", Frame(2, 1), CDPoint(10, 10), 10, 15},
        ParseCase{"dx 3 ,dy -4", Frame(2, 1), CDPoint(10, 10), 13, 6},
        ParseCase{"DX 3 ,DY -4", Frame(2, 1), CDPoint(10, 10), 13, 6},
        ParseCase{"Dx 3 ,dY -4", Frame(2, 1), CDPoint(10, 10), 13, 6},
        // Width and slope, height and slope, with the vertical ratio 2.
        ParseCase{"w 10 ,wk 0.5", Frame(2, 1, 2.0), CDPoint(0, 0), 10, 10},
        ParseCase{"h 4 ,hk 2", Frame(2, 1, 2.0), CDPoint(0, 0), 8, 8},
        // Real mm at 1:100 with ratio 2: 100 mm up is 2 mm of paper.
        ParseCase{"dx 0 ,dy 100", Frame(0, 100, 2.0), CDPoint(5, 5), 5, 7},
        // Empty fields read as 0: the last point itself.
        ParseCase{"dx  ,dy ", Frame(2, 1), CDPoint(7, 8), 7, 8},
        // One part is enough; the other stays at the last point.
        ParseCase{"x 4", Frame(2, 1), CDPoint(7, 8), 4, 8},
        ParseCase{"y 4", Frame(2, 1), CDPoint(7, 8), 7, 4},
        // Reading stops where a number cannot go on; exponents are numbers.
        ParseCase{"x 12abc ,y 1e1", Frame(2, 1), CDPoint(), 12, 10},
        ParseCase{"x .5 ,y 5.", Frame(2, 1), CDPoint(), 0.5, 5},
        ParseCase{"x +3 ,y -.25", Frame(2, 1), CDPoint(), 3, -0.25},
        // Text that is not a number reads as 0.
        ParseCase{"x abc ,y ?", Frame(2, 1), CDPoint(9, 9), 0, 0},
        // Characters outside ASCII are left alone: the Japanese words around
        // the values are no keywords, and full-width letters are no keywords.
        ParseCase{"座標 x 3 ,y 4 ア", Frame(2, 1), CDPoint(), 3, 4},
        ParseCase{"ｘ５ ,y 4", Frame(2, 1), CDPoint(1, 2), 1, 4}));

class TypedPointRefused : public ::testing::TestWithParam<const char*> {};

TEST_P(TypedPointRefused, NamesNothingReadable) {
  CDPoint out(1, 2);
  EXPECT_FALSE(ParseTypedPoint(GetParam(), CDPoint(5, 5), Frame(3, 1), out)) << GetParam();
  EXPECT_EQ(out, CDPoint(1, 2));
}

INSTANTIATE_TEST_SUITE_P(Texts, TypedPointRefused,
                         ::testing::Values("", "12 34", "hello", "ｘ 5 ,ｙ 6",
                                           // an angle without a length, a slope alone
                                           "a 30", "k 2",
                                           // a length without its angle gives no point
                                           "l 5",
                                           // beyond what a double holds once converted
                                           "x 1e308 ,y 1"));

TEST(TypedPoint, NullTextIsRefused) {
  CDPoint out;
  EXPECT_FALSE(ParseTypedPoint(nullptr, CDPoint(), Frame(2, 1), out));
}

TEST(TypedPoint, ScaleZeroNeverDivides) {
  CDPoint out;
  ASSERT_TRUE(ParseTypedPoint("dx 5 ,dy 5", CDPoint(), Frame(0, 0.0), out));
  EXPECT_TRUE(std::isfinite(out.x));
  EXPECT_DOUBLE_EQ(out.x, 5.0);
  EXPECT_DOUBLE_EQ(ConvUnitToPaper(5, 0.0, 1), 5000.0);
}

// What the read-out shows, typed back, lands on the cursor point: every unit,
// several scales and ratios, an origin away from (0, 0) that stands for a
// real value that is not zero.
TEST(TypedPoint, ReadOutTypedBackLandsOnTheCursor) {
  const CDPoint origin(100, 50), value(2000, 3000);
  const CDPoint cursor(123.456, -78.9), previous(10.5, 20.25);
  for (int unit : {0, 1, 2, 3}) {
    for (double scale : {1.0, 100.0, 500.0, 1234.0}) {
      for (double k : {1.0, 0.5, 2.0, 3.7}) {
        const TypedPointFrame f = Frame(unit, scale, k, origin, value);
        for (int mode : {TP_ABSOLUTE, TP_RELATIVE, TP_POLAR}) {
          double a = 0, b = 0;
          ASSERT_TRUE(ReadOutValues(mode, cursor, &previous, f, a, b));
          const std::string fa = CString::Formatted("%.17g", a).str();
          const std::string fb = CString::Formatted("%.17g", b).str();
          const CString text = MakeTypedPointText(mode, fa.c_str(), fb.c_str());
          CDPoint out;
          ASSERT_TRUE(ParseTypedPoint(text, previous, f, out)) << text.c_str();
          EXPECT_NEAR(out.x, cursor.x, 1e-7) << text.c_str() << " unit " << unit << " scale " << scale << " k " << k;
          EXPECT_NEAR(out.y, cursor.y, 1e-7) << text.c_str() << " unit " << unit << " scale " << scale << " k " << k;
        }
      }
    }
  }
}

// The read-out's own text (three decimals) lands within its rounding.
TEST(TypedPoint, ReadOutTextTypedBackLandsWithinItsRounding) {
  const CDPoint origin(100, 50), value(2000.5, 3000.25);
  const CDPoint cursor(250.1234, 75.9876);
  const double k = 2.5, scale = 200.0;
  for (int unit : {0, 1, 2, 3}) {
    const TypedPointFrame f = Frame(unit, scale, k, origin, value);
    CString shown = ReadOutText(TP_ABSOLUTE, cursor, nullptr, f);
    ASSERT_FALSE(shown.IsEmpty());
    // "x 1234.567 , y 89.000" is itself a coordinate text.
    CDPoint out;
    ASSERT_TRUE(ParseTypedPoint(shown, CDPoint(), f, out)) << shown.c_str();
    // Half a unit of the third decimal, in paper mm, times the ratio for y.
    const double tol = ConvUnitToPaper(0.0005, scale, unit) * k + 1e-9;
    EXPECT_NEAR(out.x, cursor.x, tol) << shown.c_str();
    EXPECT_NEAR(out.y, cursor.y, tol) << shown.c_str();
  }
}

TEST(TypedPoint, ReadOutTextsByMode) {
  const TypedPointFrame f = Frame(2, 1);
  const CDPoint prev(10, 10);
  EXPECT_EQ(ReadOutText(TP_ABSOLUTE, CDPoint(1.5, -2), nullptr, f), CString("x 1.500 , y -2.000"));
  EXPECT_EQ(ReadOutText(TP_RELATIVE, CDPoint(13, 6), &prev, f), CString("x 3.000 , y -4.000"));
  EXPECT_EQ(ReadOutText(TP_POLAR, CDPoint(10, 15), &prev, f), CString("L 5.000 , A 90.000"));
  // Without a previous point the relative forms show nothing, the slope forms never.
  EXPECT_EQ(ReadOutText(TP_RELATIVE, CDPoint(13, 6), nullptr, f), CString());
  EXPECT_EQ(ReadOutText(TP_POLAR, CDPoint(13, 6), nullptr, f), CString());
  EXPECT_EQ(ReadOutText(TP_WIDTH, CDPoint(13, 6), &prev, f), CString());
  EXPECT_EQ(ReadOutText(TP_HEIGHT, CDPoint(13, 6), &prev, f), CString());
  // Real metres relative: the y part divided by the ratio.
  EXPECT_EQ(ReadOutText(TP_RELATIVE, CDPoint(12, 14), &prev, Frame(1, 1000, 2.0)), CString("x 2.000 , y 2.000"));
}

TEST(TypedPoint, DialogTextsKeepTheFieldsAsTyped) {
  EXPECT_EQ(MakeTypedPointText(TP_ABSOLUTE, "1,5", " 2 "), CString("x 1,5 ,y  2 "));
  EXPECT_EQ(MakeTypedPointText(TP_RELATIVE, "3", "-4"), CString("dx 3 ,dy -4"));
  EXPECT_EQ(MakeTypedPointText(TP_POLAR, "5", "90"), CString("l 5 ,a 90"));
  EXPECT_EQ(MakeTypedPointText(TP_WIDTH, "10", "0.5"), CString("w 10 ,wk 0.5"));
  EXPECT_EQ(MakeTypedPointText(TP_HEIGHT, "4", "2"), CString("h 4 ,hk 2"));
  EXPECT_EQ(MakeTypedPointText(7, "4", "2"), CString());
}

}  // namespace
