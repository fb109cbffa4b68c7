/*
 * Checks the conversion between numbers and text. ToText writes a number, Parse accepts a text
 * only as a whole, and Atof and Atoi take the leading number and ignore the rest. The last test
 * repeats the main cases under the CommaLocaleTest fixture and adds CString formatting, expecting
 * a decimal point throughout.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <sys/stat.h>

#include "interfaces/win/cstring.h"
#include "interfaces/win/numtext.h"
#include "tests/support/comma_locale.h"

namespace {

TEST(NumText, WritesShortestCLocaleText) {
  EXPECT_EQ(numtext::ToText(1.5), "1.5");
  EXPECT_EQ(numtext::ToText(0.1), "0.1");
  EXPECT_EQ(numtext::ToText(-841.0), "-841");
  EXPECT_EQ(numtext::ToText(3.141592654), "3.141592654");
  EXPECT_EQ(numtext::ToText(1e300), "1e+300");
  EXPECT_EQ(numtext::ToText(-12345678901LL), "-12345678901");
  double back = 0;
  // The sum is 0.30000000000000004 as a double, so text cut to fewer digits would read back as a
  // different value.
  ASSERT_TRUE(numtext::Parse(numtext::ToText(0.1 + 0.2), back));
  EXPECT_EQ(back, 0.1 + 0.2);
}

TEST(NumText, ParsesWholeTextsOnly) {
  struct Case { const char* text; bool ok; double value; };
  const Case cases[] = {
      {"1.5", true, 1.5},   {" -2.25\t", true, -2.25}, {"+3", true, 3},   {"1e3", true, 1000},
      {"1,5", false, 0},    {"", false, 0},            {"  ", false, 0},  {"1.5x", false, 0},
      {"+-1", false, 0},    {"--1", false, 0},         {"inf", false, 0}, {"nan", false, 0},
      {"1e999", false, 0},
  };
  for (const Case& c : cases) {
    // No case has the value -7, so it shows whether a failed parse has touched the output.
    double v = -7;
    EXPECT_EQ(numtext::Parse(c.text, v), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(v, c.value) << c.text;
    else EXPECT_EQ(v, -7) << "value changed by a failed parse: " << c.text;
  }
  int i = 0;
  EXPECT_TRUE(numtext::Parse("42", i));
  EXPECT_EQ(i, 42);
  // This is 2 to the power 32, which would wrap to 0 in a 32-bit int; Parse refuses it instead.
  EXPECT_FALSE(numtext::Parse("4294967296", i));
  EXPECT_FALSE(numtext::Parse("4.2", i));
}

TEST(NumText, AtofAndAtoiTakeTheLeadingNumber) {
  struct Case { const char* text; double value; };
  const Case cases[] = {
      {"7.00", 7.0}, {"1.04 DATE", 1.04}, {"  -2.5e1mm", -25}, {"abc", 0},  {"", 0},
      {"--1", 0},    {"+.5", 0.5},        {"1e-400", 0},       {"1,5", 1},  {"ver", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(numtext::Atof(c.text), c.value) << c.text;
  // Atof lets an overflow become infinity, while Parse refuses the same text.
  EXPECT_TRUE(std::isinf(numtext::Atof("1e999")));
  EXPECT_EQ(numtext::Atoi(" 12ab"), 12);
  EXPECT_EQ(numtext::Atoi("-7"), -7);
  EXPECT_EQ(numtext::Atoi("x"), 0);
  EXPECT_EQ(numtext::Atoi("99999999999"), 2147483647);
}

using testsupport::CommaLocaleTest;

TEST_F(CommaLocaleTest, NumbersKeepTheDecimalPoint) {
  EXPECT_EQ(numtext::ToText(1.5), "1.5");
  double v = 0;
  EXPECT_TRUE(numtext::Parse("1.5", v));
  EXPECT_EQ(v, 1.5);
  // A reader that followed a comma locale would accept this text and stop at the point in 1.5.
  EXPECT_FALSE(numtext::Parse("1,5", v));
  EXPECT_EQ(numtext::Atof("1.5"), 1.5);
  EXPECT_EQ(numtext::Atof("7.00"), 7.0);
  EXPECT_EQ(CString::Formatted("%.1f", 1.5), CString("1.5"));
  EXPECT_EQ(CString::Formatted("%g|%lf\t%lf", 1.5, 2.25, -0.5), CString("1.5|2.250000\t-0.500000"));
  CString s;
  s.Format("1:%d %s %.3f", 250, CString("用紙"), 0.125);
  EXPECT_EQ(s, CString("1:250 用紙 0.125"));
}

}  // namespace
