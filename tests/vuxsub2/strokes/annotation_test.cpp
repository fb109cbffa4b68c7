// Automatic dimension texts, text layout and leader layout.
#include <gtest/gtest.h>

#include <cmath>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "samples.h"

namespace {

// Takes a copy of the six unit and digit defaults on construction and puts them back when the
// scope ends, even when an ASSERT returns early. The defaults are static members shared by all
// tests in the program, so declare the guard before the first assignment to them.
struct DefaultsGuard {
  int lu = CSizeObj::defTextLUnit, ld = CSizeObj::defTextLDigit, lb = CSizeObj::defTextLBUnit;
  int au = CSizeObj::defTextAUnit, ad = CSizeObj::defTextADigit, ab = CSizeObj::defTextABUnit;
  ~DefaultsGuard() {
    CSizeObj::defTextLUnit = lu; CSizeObj::defTextLDigit = ld; CSizeObj::defTextLBUnit = lb;
    CSizeObj::defTextAUnit = au; CSizeObj::defTextADigit = ad; CSizeObj::defTextABUnit = ab;
  }
};

// Paper length times scale is the real length in mm, which is then divided down to the unit. With
// unit 1, 25 at scale 10 is 250 mm, shown as "25.0cm" with one digit and the symbol switched on.
struct LengthCase {
  double paper;  // paper mm
  int scale, unit, digits, symbol;
  const char* text;
};

}  // namespace

class AutoLengthText : public ::testing::TestWithParam<LengthCase> {};

// The defaults must be set before the dimension is constructed, because it takes its unit, digits
// and symbol setting at that moment. The stored text and the freshly computed one must then agree.
TEST_P(AutoLengthText, FromTheDefaultsAtCreation) {
  DefaultsGuard g;
  const auto& c = GetParam();
  CSizeObj::defTextLUnit = c.unit;
  CSizeObj::defTextLDigit = c.digits;
  CSizeObj::defTextLBUnit = c.symbol;
  CSizeObj d(CDPoint(0, 0), CDPoint(c.paper, 0), CDPoint(0, 5));
  d.SetProperty(PROP_SCALE, c.scale);
  d.SetIsAuto(1);
  EXPECT_EQ(d.GetText()->GetString(), CString(c.text));
  EXPECT_EQ(d.GetAutoText(), CString(c.text));
}

// Units 0 to 3 come out as mm, cm, m and km. The row with 0.5 and no digits expects "1", so a half
// is rounded up; printf's usual rounding to even would give "0". Trailing zeros are kept, as in
// "10.000000".
INSTANTIATE_TEST_SUITE_P(
    Table, AutoLengthText,
    ::testing::Values(LengthCase{80, 100, 0, 0, 0, "8000"}, LengthCase{80, 100, 0, 0, 1, "8000mm"},
                      LengthCase{12.345, 1, 0, 2, 0, "12.35"}, LengthCase{12.344, 1, 0, 2, 0, "12.34"},
                      LengthCase{1.1, 1, 0, 2, 1, "1.10mm"}, LengthCase{25, 10, 1, 1, 1, "25.0cm"},
                      LengthCase{30, 500, 2, 3, 1, "15.000m"}, LengthCase{30, 500, 2, 0, 0, "15"},
                      LengthCase{123.4, 1000, 3, 4, 1, "0.1234km"}, LengthCase{0.5, 1, 0, 0, 0, "1"},
                      LengthCase{10, 1, 0, 6, 0, "10.000000"}, LengthCase{3, 1, 2, 6, 1, "0.003000m"}));

// The rays at right angles measure 90 degrees, or pi / 2 = 1.571 rad. The two objects are built
// under different defaults, so each shows the settings in force when it was made.
TEST(AutoText, AnglesRadiusAndLaterDefaultChanges) {
  DefaultsGuard g;
  CSizeObj::defTextADigit = 1;
  CSizeObj::defTextABUnit = 1;
  CSizeObj::defTextAUnit = 0;
  CSizeAngle a(CDPoint(0, 0), CDPoint(5, 0), CDPoint(0, 5), CDPoint(3, 0));
  EXPECT_EQ(a.GetText()->GetString(), CString("90.0°"));
  CSizeObj::defTextAUnit = 1;
  CSizeObj::defTextADigit = 3;
  CSizeAngle r(CDPoint(0, 0), CDPoint(5, 0), CDPoint(0, 5), CDPoint(3, 0));
  EXPECT_EQ(r.GetText()->GetString(), CString("1.571rad"));
  // The first one keeps the settings it was made with.
  a.SetIsAuto(1);
  // By now the defaults say radians and three digits. Asking for the automatic text again still
  // gives degrees with one digit, so the settings must come from the object itself.
  EXPECT_EQ(a.GetText()->GetString(), CString("90.0°"));

  CSizeObj::defTextLDigit = 1;
  CSizeObj::defTextLBUnit = 0;
  // The point (3, 4) lies 5 from the centre, which gives "R5.0".
  CSizeRadius rad(CDPoint(0, 0), CDPoint(3, 4));
  rad.SetProperty(PROP_SCALE, 1);
  EXPECT_EQ(rad.GetText()->GetString(), CString("R5.0"));
  // A half circle of radius 2 is 2 × pi = 6.28 long, shown as 6.3. The last point, at distance 3,
  // does not enter the measure: with it as radius the text would be 9.4.
  CSizeArc arc(CDPoint(0, 0), CDPoint(2, 0), CDPoint(-2, 0), CDPoint(3, 0));
  arc.SetProperty(PROP_SCALE, 1);
  EXPECT_EQ(arc.GetText()->GetString(), CString("6.3"));
}

TEST(AutoText, TypedTextStaysUntilAutoIsAskedFor) {
  CSizeObj d(CDPoint(0, 0), CDPoint(10, 0), CDPoint(0, 5));
  // Automatic text is switched off before the typed text is set. The move then changes the
  // geometry without rebuilding the text, and switching automatic on again discards what was
  // typed.
  d.SetIsAuto(0);
  d.GetText()->SetString("typed");
  d.Move(CDPoint(1, 1));
  EXPECT_EQ(d.GetText()->GetString(), CString("typed"));
  d.SetIsAuto(1);
  EXPECT_NE(d.GetText()->GetString(), CString("typed"));
  EXPECT_TRUE(d.GetIsAuto());
}

TEST(Dimension, LinearGeometry) {
  // Only the height of the third point counts here: the dimension line runs at y = 5 over the
  // whole measured width, and x = 3 leaves no trace in its ends.
  CSizeObj d(CDPoint(0, 0), CDPoint(10, 0), CDPoint(3, 5));
  std::vector<std::vector<CDPoint>> l;
  d.GetLocus(l);
  ASSERT_EQ(l.size(), 3u);  // dimension line and two extension lines
  EXPECT_EQ(l[0][0], CDPoint(0, 5));
  EXPECT_EQ(l[0][1], CDPoint(10, 5));
  EXPECT_NEAR(d.GetText()->GetOri().x, 5, 1e-12);
  EXPECT_GT(d.GetText()->GetOri().y, 5);
  // A fixed direction measures one coordinate difference, not the distance between the points: 10
  // across and 4 up, where the slanted distance would be about 10.77.
  CSizeObj h(CDPoint(0, 0), CDPoint(10, 4), CDPoint(3, 8), CSizeObj::DIRECT_HORIZONTAL);
  EXPECT_DOUBLE_EQ(h.GetMeasure(), 10);
  CSizeObj v(CDPoint(0, 0), CDPoint(10, 4), CDPoint(15, 0), CSizeObj::DIRECT_VERTICAL);
  EXPECT_DOUBLE_EQ(v.GetMeasure(), 4);
}

// Fitting to a width: characters of the given size spread by the spacing,
// or made narrower when the text is already wider; the longest line fits.
TEST(Text, FittedToAWidth) {
  struct Case {
    const char* text;
    double width;
    double charWidth, spacing;  // what the fit gives
  };
  // "型枠": 2 × 3.5 + s = 29; "あ" alone is not spread; ten full-width cells
  // in 27: 2.7 each; "AB": 1.75 + 1.75 + s = 10; the second line decides.
  for (const Case& c : {Case{"型枠", 29, 3.5, 22}, Case{"あ", 29, 3.5, 0}, Case{"ああああああああああ", 27, 2.7, 0},
                        Case{"AB", 10, 3.5, 6.5}, Case{"A\nあいう", 17.5, 3.5, 3.5}}) {
    SCOPED_TRACE(c.text);
    // The starting width 1.0 and spacing 9.0 match none of the expected results, so a fit that
    // left either of them alone would fail.
    CText t(c.text, CDPoint(0, 0), 3.5, 1.0, 9.0, 0, 14);
    // The first argument is the wanted full-width character size, the second the width to fill.
    // For "A\nあいう" the second line needs 3 × 3.5 = 10.5; the remaining 7 is shared by its two
    // gaps, 3.5 each. Ten characters would need 35, more than 27, so the spacing drops to 0 and
    // the characters shrink to 2.7.
    t.SetSpaceWidthAuto(3.5, c.width);
    EXPECT_DOUBLE_EQ(t.GetWidth(), c.charWidth);
    EXPECT_DOUBLE_EQ(t.GetSpace(), c.spacing);
    // A single character has no gap to widen, so it stays 3.5 wide and does not reach the
    // requested 29.
    if (CString(c.text) != "あ") {
      EXPECT_DOUBLE_EQ(t.GetTextWidth(), c.width);
    }
  }
  // Nothing to fit: left as it was.
  CText empty("", CDPoint(0, 0), 3.5, 2.0, 1.0, 0, 14);
  // With no characters to fit, the character width stays 2.0 and does not take the requested 3.5.
  empty.SetSpaceWidthAuto(3.5, 20);
  EXPECT_DOUBLE_EQ(empty.GetWidth(), 2.0);
  CText none("AB", CDPoint(0, 0), 3.5, 2.0, 1.0, 0, 14);
  // A target width of 0 is ignored as well; the spacing keeps its 1.0.
  none.SetSpaceWidthAuto(3.5, 0);
  EXPECT_DOUBLE_EQ(none.GetSpace(), 1.0);
}

TEST(Text, ExtentFollowsCellsLinesAndPosition) {
  // Two half-width and one full-width character, spacing 1: 2 + 2 + 4 + 2 × 1.
  CText t("ABあ", CDPoint(0, 0), 3, 4, 1, 0, 0);
  EXPECT_DOUBLE_EQ(t.GetTextWidth(), 10);
  EXPECT_DOUBLE_EQ(t.GetTextHeight(), 3);
  // The longer second line now decides the width: 3 × 4 + 2 × 1 = 14. The pair \r\n counts as one
  // line break.
  t.SetString("AB\r\nあいう");
  EXPECT_TRUE(t.IsMultilineText());
  EXPECT_EQ(t.GetLineCount(), 2);
  EXPECT_DOUBLE_EQ(t.GetTextWidth(), 14);
  // One line is 3 high and the second adds 1.5 times that, 4.5, which makes 7.5.
  EXPECT_DOUBLE_EQ(t.GetTextHeight(), 3 * 2.5);
  // Each code is a horizontal part (0 left, 2 right, 6 centre) plus a vertical part (0 top, 8
  // bottom, 16 middle) naming the spot of the text that sits on its origin. For 22 = 16 + 6 the
  // box of 14 by 7.5 is centred there, so its lower left corner is (-7, -3.75).
  struct { int code; double lx, ly; } cases[] = {{0, 0, -7.5}, {2, -14, -7.5}, {6, -7, -7.5}, {8, 0, 0}, {16, 0, -3.75}, {22, -7, -3.75}};
  for (auto c : cases) {
    t.SetPosition(c.code);
    CDPoint lo, hi;
    t.GetMinMax(lo, hi);
    EXPECT_DOUBLE_EQ(lo.x, c.lx) << c.code;
    EXPECT_DOUBLE_EQ(lo.y, c.ly) << c.code;
  }
  // A line that has been given no line type of its own reports -1.
  EXPECT_EQ(t.GetMultitextLType(1), -1);
  t.SetMultitextLType(1, 3);
  EXPECT_EQ(t.GetMultitextLType(1), 3);
}

TEST(Leader, LastSegmentCarriesTheText) {
  // Restored by hand further down. The checks up to there are EXPECTs, which do not leave the
  // function, so the old value is put back even when one of them fails.
  double keep = CSizeObj::defTextDist;
  CSizeObj::defTextDist = 1.0;
  CLine l(std::vector<CDPoint>{{0, 0}, {5, 5}, {6, 5}});
  CText t("", CDPoint(), 3, 4, 0, 0);
  CPulloutLine p(&l, &t);
  p.SetPulloutStr("ABCD");  // width 8
  EXPECT_DOUBLE_EQ(p.GetTextWidth(), 8);
  // The last segment starts at (5, 5) and is stretched from length 1 to the text width 8, so it
  // ends at x = 13. The text starts above that bend, defTextDist = 1 higher.
  EXPECT_EQ(*p.GetLine()->GetPt(2), CDPoint(13, 5));
  EXPECT_EQ(p.GetText()->GetOri(), CDPoint(5, 6));
  EXPECT_NEAR(p.GetMarkPoint()->m_pt.x, 0, 1e-12);
  // The mark sits on the first point and faces away from the line: from (5, 5) towards (0, 0) is
  // -135 degrees, or -3 × pi / 4.
  EXPECT_NEAR(p.GetMarkPoint()->m_dDirection, -3 * std::atan(1.0), 1e-12);
  // Pointing left the text still reads left to right.
  CLine left(std::vector<CDPoint>{{0, 0}, {-5, 5}, {-6, 5}});
  CPulloutLine q(&left, &t);
  q.SetPulloutStr("ABCD");
  EXPECT_NEAR(q.GetLine()->GetPt(2)->x, -13, 1e-12);
  EXPECT_NEAR(q.GetLine()->GetPt(2)->y, 5, 1e-12);
  EXPECT_NEAR(q.GetText()->GetAngle(), 0, 1e-12);
  // The segment runs from -5 to -13, so text reading left to right has to start at the far end,
  // not at the bend.
  EXPECT_NEAR(q.GetText()->GetOri().x, -13, 1e-12);
  CSizeObj::defTextDist = keep;

  CPulloutIron r(&l, &t, &t, &t);
  r.SetPulloutStr("A", "BB", "CC");
  // The widths of all three texts are added up: one half-width character of 2, then two texts of
  // 4.
  EXPECT_DOUBLE_EQ(r.GetTextWidth(), 2 + 4 + 4);
  EXPECT_EQ(r.GetPulloutType(), 2);

  CPulloutBalloon b(&l, CPulloutBalloon::BALLOON_CIRCLE, "L=1", "A1");
  EXPECT_EQ(b.GetPulloutType(), 3);
  EXPECT_EQ(b.SetBaloonNameAuto(""), CString("A1"));
  EXPECT_EQ(b.GetEntName(), CString("A1"));
  std::vector<CDPoint> o;
  b.GetBalloonOutline(o);
  ASSERT_FALSE(o.empty());
  // The balloon touches the end of the last segment.
  const CDPoint* end = b.GetLine()->GetLastPoint();
  // The outline is a list of points, so a round balloon is only approximated by straight pieces;
  // the small tolerance allows for that.
  EXPECT_LT(CLine(o).GetDistance(*end), 0.02);
}

TEST(SecondLineType, RemappedThroughAPartsTable) {
  CLTypeArray table;
  table.SetBuiltIn();
  ASSERT_GE(table.GetSize(), 2);
  // The IDs are made different from the positions, so the results show which of the two the lookup
  // uses.
  table.GetLtype(0)->SetID(5);
  table.GetLtype(1)->SetID(9);
  CSizeObj d(CDPoint(0, 0), CDPoint(10, 0), CDPoint(0, 5));
  d.GetStartMark()->SetProperty(PROP_LTYPE, 1);
  d.GetEndMark()->SetProperty(PROP_LTYPE, 0);
  d.GetText()->SetProperty(PROP_LTYPE, 77);
  d.m_n2ndLType = 1;
  // Each stored line type is taken as a position in the table and replaced by the ID found there:
  // 1 becomes 9 and 0 becomes 5, while 77 finds no entry and becomes -1. The replacement is made
  // in place, so a second call would take the new IDs for positions.
  d.Set2ndLineType(&table);
  EXPECT_EQ(d.GetStartMark()->GetProperty(PROP_LTYPE), 9);
  EXPECT_EQ(d.GetEndMark()->GetProperty(PROP_LTYPE), 5);
  EXPECT_EQ(d.GetText()->GetProperty(PROP_LTYPE), -1);
  EXPECT_EQ(d.m_n2ndLType, 9);

  CLine l(CDPoint(0, 0), CDPoint(5, 0));
  CText t("A", CDPoint(), 3, 3, 0, 0);
  t.SetProperty(PROP_LTYPE, 1);
  CPulloutLine p(&l, &t);
  p.GetMarkPoint()->SetProperty(PROP_LTYPE, 0);
  p.Set2ndLineType(&table);
  EXPECT_EQ(p.GetText()->GetProperty(PROP_LTYPE), 9);
  EXPECT_EQ(p.GetMarkPoint()->GetProperty(PROP_LTYPE), 5);

  // A part keeps the tables it carries through a round trip.
  CStrokeList strokes;
  strokes.AddTail(new CLine(CDPoint(0, 0), CDPoint(1, 0)));
  CBlock b("p", &strokes);
  b.SetLineTypeArray(&table);
  auto back = samples::Load(samples::Store(&b));
  auto* bb = static_cast<CBlock*>(back.get());
  ASSERT_TRUE(bb->GetLineTypeArray());
  EXPECT_EQ(bb->GetLineTypeArray()->GetSize(), table.GetSize());
  // A table that the part never had comes back as null, not as an empty table.
  EXPECT_EQ(bb->GetLayers(), nullptr);
  EXPECT_EQ(bb->GetSourceList()->GetCount(), 1);
}

// ---- dimensions made by the dimension commands ----

namespace {
// Does for the header, font and text sizes what DefaultsGuard does for units and digits; a test
// that changes both groups needs both guards.
struct HeaderGuard {
  CString header = CSizeObj::defTextHeader, font = CSizeObj::defTextFont;
  double x = CSizeObj::defTextXSize, y = CSizeObj::defTextYSize, blank = CSizeObj::defTextBlank;
  ~HeaderGuard() {
    CSizeObj::defTextHeader = header;
    CSizeObj::defTextFont = font;
    CSizeObj::defTextXSize = x;
    CSizeObj::defTextYSize = y;
    CSizeObj::defTextBlank = blank;
  }
};
}  // namespace

TEST(AutoText, HeaderFontAndSizesComeFromTheDefaultsAndSurviveSaving) {
  HeaderGuard g;
  DefaultsGuard d;
  CSizeObj::defTextHeader = "L=";
  CSizeObj::defTextFont = "ＭＳ 明朝";
  CSizeObj::defTextXSize = 2.5;
  CSizeObj::defTextYSize = 4.0;
  CSizeObj::defTextBlank = 0.5;
  CSizeObj::defTextLDigit = 1;
  CSizeObj::defTextLBUnit = 0;
  CSizeLine line(CDPoint(0, 0), CDPoint(12, 0));
  line.SetProperty(PROP_SCALE, 1);
  EXPECT_EQ(line.GetText()->GetString(), CString("L=12.0"));
  EXPECT_EQ(line.GetText()->GetFontName(), CString("ＭＳ 明朝"));
  EXPECT_DOUBLE_EQ(line.GetText()->GetWidth(), 2.5);
  EXPECT_DOUBLE_EQ(line.GetText()->GetHeight(), 4.0);
  EXPECT_DOUBLE_EQ(line.GetText()->GetSpace(), 0.5);
  CSizeRadius rad(CDPoint(0, 0), CDPoint(3, 4));
  rad.SetProperty(PROP_SCALE, 1);
  // The header goes in front of the radius sign, not between it and the number.
  EXPECT_EQ(rad.GetText()->GetString(), CString("L=R5.0"));

  // A later header does not change it; a reloaded dimension keeps its own
  // header when its geometry changes.
  CSizeObj::defTextHeader = "W=";
  std::unique_ptr<CStroke> back = samples::Load(samples::Store(&line));
  auto* loaded = dynamic_cast<CSizeLine*>(back.get());
  ASSERT_NE(loaded, nullptr);
  // The new geometry forces the text to be rebuilt while the default header is already "W=".
  // Getting "L=" shows that the header was read from the record.
  loaded->SetSizeLine(CDPoint(0, 0), CDPoint(20, 0));
  EXPECT_EQ(loaded->GetText()->GetString(), CString("L=20.0"));
}

TEST(AutoText, ChainedDimensionShowsEachSegmentsOwnLength) {
  DefaultsGuard d;
  CSizeObj::defTextLDigit = 0;
  CSizeObj::defTextLBUnit = 0;
  CLine l(std::vector<CDPoint>{CDPoint(0, 0), CDPoint(30, 0), CDPoint(30, 10)});
  CSizeJntLine j(&l, 5.0);
  j.SetProperty(PROP_SCALE, 1);
  // The main text stands on the first segment: its length, not the whole 40.
  EXPECT_EQ(j.GetText()->GetString(), CString("30"));
  // The measure is still the sum over all segments, 30 + 10.
  EXPECT_DOUBLE_EQ(j.GetMeasure(), 40);
}

TEST(Dimension, LinearWithFeetDividesAtTheFootOfAPoint) {
  CSizeLine d;
  d.SetFoot(0, CDPoint(0, 0));
  d.SetFoot(1, CDPoint(30, 10));
  d.SetSizeLine(CDPoint(0, 25), CDPoint(30, 25));
  // The feet stand at different heights, but only the dimension line is measured, so the result is
  // its length of 30.
  EXPECT_DOUBLE_EQ(d.GetMeasure(), 30);
  std::vector<std::vector<CDPoint>> l;
  d.GetLocus(l);
  ASSERT_EQ(l.size(), 3u) << "dimension line and two extension lines";

  // The point is projected at right angles onto the dimension line, giving (10, 25). The object
  // keeps the piece before it and returns a new one, owned by the caller, for the rest; the point
  // itself becomes the foot that both share.
  std::unique_ptr<CSizeLine> part(d.DivideAt(CDPoint(10, 5)));
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(d.GetLineEnd(), CDPoint(10, 25));
  EXPECT_EQ(d.GetFoot(1), CDPoint(10, 5));
  EXPECT_EQ(part->GetLineStart(), CDPoint(10, 25));
  EXPECT_EQ(part->GetLineEnd(), CDPoint(30, 25));
  EXPECT_EQ(part->GetFoot(0), CDPoint(10, 5));
  EXPECT_EQ(part->GetFoot(1), CDPoint(30, 10));
  EXPECT_DOUBLE_EQ(d.GetMeasure() + part->GetMeasure(), 30);
  // Outside the line or on its ends: nothing to divide.
  EXPECT_EQ(d.DivideAt(CDPoint(-5, 0)), nullptr);
  // x = 10 is an end only because of the division above, after which this dimension runs from 0 to
  // 10.
  EXPECT_EQ(d.DivideAt(CDPoint(10, 0)), nullptr);

  // A stored dimension with feet reads back with them.
  std::unique_ptr<CStroke> back = samples::Load(samples::Store(part.get()));
  auto* loaded = dynamic_cast<CSizeLine*>(back.get());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetFoot(1), CDPoint(30, 10));
}

TEST(Dimension, ArcAndAngleRadiusSetLater) {
  CArc arc(CDPoint(0, 0), 10, CArc::ARC, 0.0, kPai / 2);
  CSizeArc a(&arc);
  a.SetProperty(PROP_SCALE, 1);
  EXPECT_NEAR(a.GetMeasure(), 10 * kPai / 2, 1e-6);
  a.SetRad(14);
  // The distance from the centre to the point that places the drawn arc follows SetRad, while the
  // measured arc keeps its own radius of 10.
  EXPECT_NEAR(Hypot(a.Points()[0], a.Points()[3]), 14, 1e-12);
  EXPECT_NEAR(a.GetMeasure(), 10 * kPai / 2, 1e-6) << "the radius drawn does not change the length";

  // Clockwise end ray: the angle still opens counter-clockwise from the start ray.
  CSizeAngle g(CDPoint(0, 0), CDPoint(10, 0), CDPoint(0, -10));
  // The end ray points to -90 degrees; turning counter-clockwise from 0 it is reached after 270
  // degrees, or 1.5 × pi, not 90.
  EXPECT_NEAR(g.GetMeasure(), 1.5 * kPai, 1e-6);
  g.SetRad(5);
  EXPECT_NEAR(Hypot(g.Points()[0], g.Points()[3]), 5, 1e-12);
}
