// The development drawing of a block and its preview.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "area_fixtures.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/dc.h"

namespace {

using List = std::unique_ptr<CMyObList, void (*)(CMyObList*)>;
// Deletes the strokes first and then the list object, since plain deletion of the list is not
// relied on to free what its pointers refer to. The null check lets a drawing that returned no
// list be wrapped and tested like any other.
List Own(CMyObList* l) {
  return List(l, [](CMyObList* p) {
    if (p) p->DeleteAll();
    delete p;
  });
}

// Works in whatever unit the points carry: metres for figure corners, paper millimetres for drawn
// strokes.
double Dist(const CDPoint& p, const CDPoint& q) { return std::hypot(p.x - q.x, p.y - q.y); }

// Keeps list order, so an index into the result follows the drawing order. The pointers are
// borrowed and become invalid when the owning List goes out of scope.
std::vector<const CLine*> Lines(const CStrokeList& list) {
  std::vector<const CLine*> out;
  for (const CStroke* s : list)
    if (const auto* l = dynamic_cast<const CLine*>(s)) out.push_back(l);
  return out;
}
std::vector<const CText*> Texts(const CStrokeList& list) {
  std::vector<const CText*> out;
  for (const CStroke* s : list)
    if (const auto* t = dynamic_cast<const CText*>(s)) out.push_back(t);
  return out;
}
// Compares the whole string, so "3" does not match "3.000" and a trailing space counts. The first
// match wins, and null means the text was not drawn.
const CText* TextOf(const CStrokeList& list, const std::string& s) {
  for (const CText* t : Texts(list))
    if (t->GetString().str() == s) return t;
  return nullptr;
}
// The length is in paper millimetres, so a 5 m side at 1:100 is looked up as 50. With two sides of
// equal length the one drawn first is returned.
const CLine* LineOfLength(const CStrokeList& list, double mm) {
  for (const CLine* l : Lines(list))
    if (std::fabs(Dist(*l->GetPt(0), *l->GetPt(1)) - mm) < 1e-6) return l;
  return nullptr;
}
// Which side of the line a-b the point p lies on: +1 left, -1 right.
int SideOf(const CDPoint& a, const CDPoint& b, const CDPoint& p) {
  // The sign of the cross product gives the side. With a = (0,0), b = (10,0) and p = (5,1) it is
  // 10 * 1 - 0 * 5 = 10, so the result is +1. A point exactly on the line counts as -1, so callers
  // should pass points clearly off it.
  const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  return cross > 0 ? 1 : -1;
}

class DevelopmentTest : public SlopeAreaTest {
 protected:
  // GoogleTest builds a new fixture object for each test, so figures and settings put into this
  // block do not carry over to the next one.
  CTriangleBlock block;
};

TEST_F(DevelopmentTest, OneTriangle) {
  // Code 0 draws the figure number as a plain text stroke. Codes 1 to 3 put it into a balloon
  // instead, and TextOf would then not find it.
  block.m_NumSymbolCode = 0;
  Add(block, 3, 4, 5);
  // -1 means that no figure failed. Otherwise the result is the index of the first figure that
  // could not be placed, so the corners must not be relied on before this check.
  ASSERT_EQ(block.LayOutFromSides(), -1);
  // Passing null for the site settings exercises the drawing's own defaults, which the line types,
  // layers and font below pin down.
  List list = Own(block.MakeDevelopmentDrawing(100.0, nullptr));
  ASSERT_TRUE(list);
  // Three lines of 30, 40 and 50 mm at 1:100; side A is an outline side.
  const auto lines = Lines(*list);
  ASSERT_EQ(lines.size(), 3u);
  for (double mm : {30.0, 40.0, 50.0}) {
    const CLine* l = LineOfLength(*list, mm);
    ASSERT_TRUE(l) << mm;
    EXPECT_EQ(l->GetProperty(PROP_LTYPE), 1) << mm;
    EXPECT_EQ(l->GetProperty(PROP_LAYER), 2) << mm;
    EXPECT_EQ(l->GetProperty(PROP_SCALE), 100) << mm;
  }
  // Three length texts and the number.
  const auto texts = Texts(*list);
  ASSERT_EQ(texts.size(), 4u);
  for (const char* v : {"3.000", "4.000", "5.000"}) {
    const CText* t = TextOf(*list, v);
    ASSERT_TRUE(t) << v;
    EXPECT_EQ(t->GetProperty(PROP_LTYPE), 2);
    EXPECT_EQ(t->GetProperty(PROP_LAYER), 3);
    EXPECT_EQ(t->GetPosition(), 14);
    EXPECT_EQ(t->GetHeight(), 2.5);
  }
  const CText* number = TextOf(*list, "1");
  ASSERT_TRUE(number);
  EXPECT_EQ(number->GetPosition(), 22);
  EXPECT_EQ(number->GetHeight(), 5.0);
  EXPECT_EQ(number->GetWidth(), 10.0);  // the whole number as wide as the mark size
  EXPECT_EQ(number->GetProperty(PROP_LTYPE), -1);
  EXPECT_EQ(number->GetFontName().str(), "ＭＳ ゴシック");
  EXPECT_EQ(number->GetCharSet(), -1);
  // The number at the centroid of the three corners.
  const CLine* a = LineOfLength(*list, 30);
  const CLine* b = LineOfLength(*list, 40);
  // Takes the corners from the drawn lines: both ends of A, then the far end of B. This relies on
  // B being drawn from corner 1 to corner 2; drawn the other way, corner 1 would be counted twice
  // and the centroid would be off.
  CDPoint corners[3] = {*a->GetPt(0), *a->GetPt(1), *b->GetPt(1)};
  EXPECT_NEAR(number->GetOri().x, (corners[0].x + corners[1].x + corners[2].x) / 3, 1e-9);
  EXPECT_NEAR(number->GetOri().y, (corners[0].y + corners[1].y + corners[2].y) / 3, 1e-9);
  // Centred on the origin.
  const CVect e = list->GetMinMax();
  // Opposite limits of the box add up to zero when its middle is at the origin, whatever its size.
  EXPECT_NEAR(e.start.x + e.end.x, 0.0, 1e-9);
  EXPECT_NEAR(e.start.y + e.end.y, 0.0, 1e-9);
}

TEST_F(DevelopmentTest, SiteSettingsGiveLineTypesAndTheSharedSideIsDrawnOnce) {
  CBlockArray site;
  site.ApplyDefaultSettings(CCom100::Settings());
  // Distinct values per entry show which setting reaches which line: 21 for outline sides and 22
  // for the shared side. The 24 in entry 4 must not turn up here, because a line that is not 22 is
  // expected to be 21.
  site.m_LType[0] = 21;
  site.m_LType[1] = 22;
  site.m_LType[4] = 24;
  site.m_Font = "IPAGothic";
  site.m_CharSet = 128;
  block.m_NumSymbolCode = 0;
  Add(block, 3, 4, 5);
  // Side A is 5, as long as the side C it sits on, so the whole side is shared. Two triangles have
  // six sides, and drawing the common one once leaves five lines.
  Add(block, 5, 4, 3, 1, 2);
  ASSERT_EQ(block.LayOutFromSides(), -1);
  List list = Own(block.MakeDevelopmentDrawing(200.0, &site));
  ASSERT_TRUE(list);
  // A and B of the first, the shared side, B and C of the second.
  const auto lines = Lines(*list);
  ASSERT_EQ(lines.size(), 5u);
  int shared = 0;
  for (const CLine* l : lines) {
    const double len = Dist(*l->GetPt(0), *l->GetPt(1));
    // The line type identifies the shared side, because lengths cannot: the two figures have the
    // same side lengths.
    if (l->GetProperty(PROP_LTYPE) == 22) {
      ++shared;
      EXPECT_NEAR(len, 25.0, 1e-9);  // 5 m at 1:200
    } else {
      EXPECT_EQ(l->GetProperty(PROP_LTYPE), 21);
    }
    EXPECT_EQ(l->GetProperty(PROP_SCALE), 200);
  }
  EXPECT_EQ(shared, 1);
  // One "5.000" on the shared side (not the first figure's C again).
  int fives = 0;
  for (const CText* t : Texts(*list)) {
    // Both figures have a 5 m side, so drawing lengths figure by figure would write this text
    // twice.
    if (t->GetString().str() == "5.000") ++fives;
    EXPECT_EQ(t->GetFontName().str(), "IPAGothic");
    EXPECT_EQ(t->GetCharSet(), 128);
  }
  EXPECT_EQ(fives, 1);
}

TEST_F(DevelopmentTest, AStepSplitsTheSideAndPutsItsLengthsOnOppositeSides) {
  block.m_NumSymbolCode = 0;
  Add(block, 3.5, 4, 3);
  // Side A covers 2 m of the 3 m side before it, which leaves 1 m of that side as outline. The
  // drawing must therefore split it into 20 mm and 10 mm at 1:100.
  Add(block, 2, 2.5, 2.5, 1, 0);  // 'U': 2.0 along the previous 3.0
  ASSERT_EQ(block.LayOutFromSides(), -1);
  List list = Own(block.MakeDevelopmentDrawing(100.0, nullptr));
  ASSERT_TRUE(list);
  const CLine* shared = nullptr;
  const CLine* rest = nullptr;
  for (const CLine* l : Lines(*list)) {
    const double len = Dist(*l->GetPt(0), *l->GetPt(1));
    // Requires the shared line type as well as the length. Type 6 is what the drawing uses for a
    // shared side when no settings are given, while the 10 mm remainder stays an ordinary outline
    // of type 1.
    if (std::fabs(len - 20) < 1e-6 && l->GetProperty(PROP_LTYPE) == 6) shared = l;
    if (std::fabs(len - 10) < 1e-6) rest = l;
  }
  ASSERT_TRUE(shared);
  ASSERT_TRUE(rest);
  EXPECT_EQ(rest->GetProperty(PROP_LTYPE), 1);
  // The two parts make one straight side of 30 mm.
  EXPECT_EQ(*shared->GetPt(1), *rest->GetPt(0));
  const CText* whole = TextOf(*list, "3.000");
  const CText* part = TextOf(*list, "2.000");
  ASSERT_TRUE(whole);
  ASSERT_TRUE(part);
  // Spans the full 30 mm from the start of the shared part to the end of the rest. This works
  // because the end of the first was just shown to be the start of the second.
  const CDPoint a = *shared->GetPt(0), b = *rest->GetPt(1);
  // The 3.000 of the whole side and the 2.000 of the shared part would otherwise compete for the
  // same strip beside the line.
  EXPECT_NE(SideOf(a, b, whole->GetOri()), SideOf(a, b, part->GetOri()));
  // Both texts read along the side.
  EXPECT_NEAR(std::fabs(std::sin(whole->GetAngle() - std::atan2(b.y - a.y, b.x - a.x))), 0.0, 1e-9);
}

TEST_F(DevelopmentTest, ASideMeetingNothingOfThePreviousIsDrawnAsAPlainSharedSide) {
  block.m_NumSymbolCode = 0;
  Add(block, 3, 4, 3);
  CTriangle* t = Add(block, 2, 2.5, 2.5, 1, 0);
  ASSERT_EQ(block.LayOutFromSides(), -1);
  // Moves the four corners by the same amount after the layout, so the figure keeps its shape but
  // its side A no longer lies on the previous side C. The drawing has to work from these corners
  // as they stand.
  for (CDPoint& p : t->Pt) p = p + CDPoint(0.25, 0.5);  // off the previous far side
  List list = Own(block.MakeDevelopmentDrawing(100.0, nullptr));
  ASSERT_TRUE(list);
  int shared = 0;
  for (const CLine* l : Lines(*list)) {
    // There is no step to cut out of the previous side here, so the ends are checked for
    // infinities and NaN that a failed split could produce.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(std::isfinite(l->GetPt(i)->x) && std::isfinite(l->GetPt(i)->y));
    if (l->GetProperty(PROP_LTYPE) == 6) {
      ++shared;
      EXPECT_NEAR(Dist(*l->GetPt(0), *l->GetPt(1)), 20.0, 1e-6);
    }
  }
  EXPECT_EQ(shared, 1);
  EXPECT_TRUE(TextOf(*list, "2.000"));
}

TEST_F(DevelopmentTest, ALayoutStopLeavesTheLaterFiguresOut) {
  block.m_NumSymbolCode = 0;
  Add(block, 3, 4, 5);
  Add(block, 5, 4, 3, 1, 2);
  // 1 + 1 is less than 3, so the sides cannot close. The layout stops at index 2 with the two
  // figures before it already placed.
  Add(block, 3, 1, 1);  // no triangle
  EXPECT_EQ(block.LayOutFromSides(), 2);
  // The stop index returned by the layout is passed on as the third argument. Figures from that
  // index on are left out, because their corners were never set.
  List list = Own(block.MakeDevelopmentDrawing(100.0, nullptr, 2));
  ASSERT_TRUE(list);
  // Two triangles with one common side give 3 + 3 - 1 = 5 lines, so nothing of the third figure
  // was drawn.
  EXPECT_EQ(Lines(*list).size(), 5u);
  EXPECT_FALSE(TextOf(*list, "3"));
  // A stop at the very first figure leaves nothing to draw, and the result is null rather than an
  // empty list.
  EXPECT_FALSE(block.MakeDevelopmentDrawing(100.0, nullptr, 0));
}

TEST_F(DevelopmentTest, LeftwardSidesTurnTheirTextAndBracketPositions) {
  CBlockArray site;
  site.ApplyDefaultSettings(CCom100::Settings());
  struct Case {
    int pos;
    CDPoint p0, p1;
    // Expected heights on paper in millimetres, measured from the side at y = 0. Positive values
    // lie above it.
    double plainY, bracketY;
    int bracketBase;
  };
  // Text height 2.5 (defaults); a horizontal side at y = 0 of 10 m at 1:100.
  const Case cases[] = {
      {0, CDPoint(0, 0), CDPoint(10, 0), 0.25, 2.5, 14},   // bracketed beyond the value
      {1, CDPoint(0, 0), CDPoint(10, 0), 2.5, 0.25, 14},   // the value beyond the bracketed
      {2, CDPoint(0, 0), CDPoint(10, 0), 0.25, -0.25, 6},  // hanging below the line
      {0, CDPoint(10, 0), CDPoint(0, 0), 0.25, 2.5, 14},   // leftward: turned, still above
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    site.m_KakkoPos = c.pos;
    // Rounding and drawing settings reach DrawLength through the shared area engine, not through
    // its arguments, so they are handed over for each case before drawing.
    AreaEngine().CopyRounding(site);
    AreaEngine().SetDrawingSettings(&site);
    // Value 10.0 is written with three decimals and bracket value 9.5 with two. The middle of the
    // side at 5 m comes out at 5 * 1000 / 100 = 50 mm.
    List list = Own(block.DrawLength(c.p0, c.p1, 100.0, 10.0, 9.5, 0));
    const CText* plain = TextOf(*list, "10.000");
    const CText* bracket = TextOf(*list, "(9.50) ");
    ASSERT_TRUE(plain);
    ASSERT_TRUE(bracket);
    // Holds for the leftward case too: its direction is half a turn, and the text is turned back
    // so that it is not upside down.
    EXPECT_NEAR(plain->GetAngle(), 0.0, 1e-9);
    EXPECT_NEAR(plain->GetOri().x, 50.0, 1e-9);
    EXPECT_NEAR(plain->GetOri().y, c.plainY, 1e-9);
    EXPECT_NEAR(bracket->GetOri().y, c.bracketY, 1e-9);
    EXPECT_EQ(bracket->GetPosition(), c.bracketBase);
    EXPECT_EQ(bracket->GetProperty(PROP_LAYER), 4);
  }
  // The other side: both texts below, the value farther out.
  site.m_KakkoPos = 0;
  // The changed bracket position is given to the engine again before the next drawing, as in the
  // loop above.
  AreaEngine().SetDrawingSettings(&site);
  // The last argument selects the side of the line. With 1 the texts go below: the bracketed one
  // at one text height, 2.5, and the plain value at two, 5.0.
  List other = Own(block.DrawLength(CDPoint(0, 0), CDPoint(10, 0), 100.0, 10.0, 9.5, 1));
  EXPECT_NEAR(TextOf(*other, "10.000")->GetOri().y, -5.0, 1e-9);
  EXPECT_NEAR(TextOf(*other, "(9.50) ")->GetOri().y, -2.5, 1e-9);
  // A side pointing down and to the left reads from left to right.
  List down = Own(block.DrawLength(CDPoint(10, 10), CDPoint(0, 0), 100.0, 10.0, -1, 0));
  // The side itself runs at -135 degrees. Adding half a turn gives the expected 45 degrees, which
  // is atan2(1, 1).
  EXPECT_NEAR(TextOf(*down, "10.000")->GetAngle(), std::atan2(1.0, 1.0), 1e-9);
}

TEST_F(DevelopmentTest, NumberMarksFromTheSymbolCode) {
  Add(block, 3, 4, 5);
  ASSERT_EQ(block.LayOutFromSides(), -1);
  // One layout serves all three codes, since the symbol code matters only when the drawing is
  // made.
  for (int code : {1, 2, 3}) {
    SCOPED_TRACE(code);
    block.m_NumSymbolCode = code;
    List list = Own(block.MakeDevelopmentDrawing(100.0, nullptr));
    const CPulloutBalloon* balloon = nullptr;
    for (const CStroke* s : *list)
      if (const auto* b = dynamic_cast<const CPulloutBalloon*>(s)) balloon = b;
    ASSERT_TRUE(balloon);
    // Balloon types count from 0 while the codes count from 1, code 0 being taken by the plain
    // number.
    EXPECT_EQ(balloon->GetBalloonType(), code - 1);
    EXPECT_EQ(balloon->GetText2()->GetString().str(), "1");
    EXPECT_EQ(balloon->GetText2()->GetHeight(), 5.0);
    EXPECT_EQ(balloon->GetProperty(PROP_LAYER), 3);
    // TextOf looks at the strokes of the list itself, not inside a balloon, so a hit here would
    // mean that the number was drawn a second time as loose text.
    EXPECT_FALSE(TextOf(*list, "1"));
  }
}

TEST_F(DevelopmentTest, SiteDrawingIsTheCurrentBlocks) {
  CBlockArray site;
  site.ApplyDefaultSettings(CCom100::Settings());
  // A site without blocks has no current one, and the result is null.
  EXPECT_FALSE(site.MakeDevelopmentDrawing());
  auto* b = new CTriangleBlock("A");
  Add(*b, 3, 4, 5);
  b->LayOutFromSides();
  site.AddBlock(b);
  site.m_Scale = 50;
  List list = Own(site.MakeDevelopmentDrawing());
  ASSERT_TRUE(list);
  EXPECT_TRUE(LineOfLength(*list, 100.0));  // 5 m at 1:50
  // With null settings an outline side had type 1. Getting 11 shows that the site passes its own
  // default settings to the block's drawing.
  EXPECT_EQ(Lines(*list)[0]->GetProperty(PROP_LTYPE), 11);
}

// Random chains of figures: where the layout places them, the laid-out
// corners enclose the area of Heron's formula or of the trapezoid rule.
TEST_F(DevelopmentTest, LaidOutAreasMatchTheClosedFormulas) {
  // The fixed seed makes the generator deliver the same sequence in each run, so a failure can be
  // repeated from the round and figure printed with it.
  std::mt19937 rng(41);
  std::uniform_real_distribution<double> side(1.0, 6.0);
  int checked = 0;
  for (int round = 0; round < 60; ++round) {
    CTriangleBlock b;
    double c = side(rng);
    for (int i = 0; i < 6; ++i) {
      const bool trapezoid = i > 0 && rng() % 4 == 0;
      // Side A takes the length of the previous side C, so figures join along whole sides and no
      // steps occur in these chains.
      const double a = c;
      double bb = side(rng), cc;
      if (trapezoid) {
        cc = side(rng);
      } else {
        // A triangle: the third side between |a - b| and a + b.
        std::uniform_real_distribution<double> t(std::fabs(a - bb) + 0.2, a + bb - 0.2);
        // The margin of 0.2 keeps triangles from being nearly flat. For a = 3 and bb = 4 the third
        // side is drawn from 1.2 to 6.8.
        cc = t(rng);
      }
      Add(b, a, bb, cc, int(rng() % 2), 2, trapezoid ? 1 : 0);
      c = cc;
    }
    const int stop = b.LayOutFromSides();
    // A stopped layout still leaves usable corners before the stop index, and only those figures
    // are measured.
    const int placed = stop < 0 ? b.GetSize() : stop;
    for (int i = 0; i < placed; ++i) {
      const CTriangle* t = b.GetTriangle(i);
      double shoelace = 0;
      // Four corners serve both shapes. In a triangle corner 3 repeats corner 0, so the edge
      // between them adds p.x * p.y - p.x * p.y = 0.
      for (int k = 0; k < 4; ++k) {
        const CDPoint& p = t->Pt[k];
        const CDPoint& q = t->Pt[(k + 1) % 4];
        shoelace += p.x * q.y - q.x * p.y;
      }
      // The sign of the sum depends on which way round the corners run, and that changes with the
      // random turn flag.
      shoelace = std::fabs(shoelace) / 2;
      double expected;
      if (t->SD == 1) {
        // A and C are the parallel sides and B is their distance, so A = 5, B = 2, C = 4 gives (5
        // + 4) * 2 / 2 = 9.
        expected = (t->A + t->C) * t->B / 2;
      } else {
        const double h = (t->A + t->B + t->C) / 2;
        // Heron's formula with h as half the perimeter: for 3, 4, 5 it is h = 6 and sqrt(6 * 3 * 2
        // * 1) = 6.
        expected = std::sqrt(h * (h - t->A) * (h - t->B) * (h - t->C));
      }
      EXPECT_NEAR(shoelace, expected, 1e-9 * (1 + expected)) << round << " " << i;
      ++checked;
    }
  }
  // Up to 60 * 6 = 360 figures can be placed. This lower limit keeps the test from passing when
  // nearly all chains stop early.
  EXPECT_GT(checked, 150);
}

// ---------------------------------------------------------------------------
// Preview

class PreviewTest : public DevelopmentTest {
 protected:
  // Four equilateral triangles with alternating turns form a straight strip. The function returns
  // void because ASSERT_EQ needs that.
  void Chain() {
    Add(block, 4, 4, 4);
    Add(block, 4, 4, 4, 1);
    Add(block, 4, 4, 4, 0);
    Add(block, 4, 4, 4, 1);
    ASSERT_EQ(block.LayOutFromSides(), -1);
  }
  // Pixels of the fill of the current figure.
  static std::vector<CPoint> Grey(const CDC& dc, const CRect& r) {
    // Matches the exact fill colour, so pixels covered by lines or by the number are left out. The
    // right and bottom edges of the rectangle are excluded.
    std::vector<CPoint> out;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (dc.GetPixel(x, y) == RGB(192, 192, 192)) out.emplace_back(x, y);
    return out;
  }
  const CRect client{0, 0, 240, 160};
};

TEST_F(PreviewTest, AStopIndexPaintsOnlyTheFiguresBeforeIt) {
  Chain();
  for (int current : {0, 3}) {
    // The grey fill marks the current figure, so its presence tells whether that figure was
    // painted. Of the four combinations only current 3 with stop 3 must stay without grey.
    block.m_CurTriangle = current;
    for (int stop : {-1, 3}) {
      CDC dc;
      // A blue background tells untouched pixels from those the preview paints white.
      dc.CreateImage(client.Width(), client.Height(), RGB(0, 0, 255));
      block.DrawPreview(dc, client, stop);
      const bool shown = stop < 0 || current < stop;
      EXPECT_EQ(!Grey(dc, client).empty(), shown) << current << " " << stop;
      // The frame pixel stays, the inside is white where nothing is drawn.
      EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 255));
      EXPECT_EQ(dc.GetPixel(1, 1), RGB(255, 255, 255));
    }
  }
}

TEST_F(PreviewTest, HitTestFindsEveryFigureAtAnyAngle) {
  Chain();
  for (double angle : {0.0, 0.7, 2.0, -2.6}) {
    block.m_Angle = angle;
    for (int i = 0; i < block.GetSize(); ++i) {
      SCOPED_TRACE(std::to_string(angle) + " " + std::to_string(i));
      block.m_CurTriangle = i;
      CDC dc;
      dc.CreateImage(client.Width(), client.Height());
      // Drawing and hit test get the same client rectangle, because each has to arrive at the same
      // scale and offset for a pixel to mean the same figure.
      block.DrawPreview(dc, client, -1);
      const std::vector<CPoint> grey = Grey(dc, client);
      // Besides showing that a real area was filled, this keeps the division by the pixel count
      // below from being a division by zero.
      ASSERT_GT(grey.size(), 50u);
      double x = 0, y = 0;
      for (const CPoint& p : grey) x += p.x, y += p.y;
      // A triangle is convex, so the mean of its fill pixels lies inside it even where the number
      // or an edge covers some of them. That pixel must lead back to the same index.
      EXPECT_EQ(block.HitTestPreview(int(std::lround(x / grey.size())), int(std::lround(y / grey.size())), client), i);
    }
    EXPECT_EQ(block.HitTestPreview(0, 0, client), -1);
  }
}

TEST_F(PreviewTest, FlatOrEmptyBlocks) {
  CDC dc;
  dc.CreateImage(client.Width(), client.Height(), RGB(0, 0, 255));
  // An empty block still gets its white inside painted, and no pixel of it belongs to a figure.
  block.DrawPreview(dc, client, -1);
  EXPECT_EQ(dc.GetPixel(100, 80), RGB(255, 255, 255));
  EXPECT_EQ(block.HitTestPreview(100, 80, client), -1);
  // All corners on one vertical line: no width; one point: neither.
  CTriangle* t = Add(block, 1, 1, 2);
  // Corners are set by hand instead of by the layout, with corner 3 repeating corner 0 as in any
  // triangle.
  t->Pt[0] = CDPoint(0, 0);
  t->Pt[1] = CDPoint(0, -1);
  t->Pt[2] = CDPoint(0, -2);
  t->Pt[3] = t->Pt[0];
  block.DrawPreview(dc, client, -1);
  EXPECT_EQ(block.HitTestPreview(60, 80, client), -1);
  EXPECT_EQ(dc.GetPixel(60, 80), RGB(255, 255, 255));
  // With no width to fit, the line ends up in the middle column, 240 / 2 = 120, while pixel 60
  // beside it stays white.
  EXPECT_NE(dc.GetPixel(120, 80), RGB(255, 255, 255));  // the line itself
  // With all corners on one point the extent is zero in both directions, so no scale can be
  // derived from it. The preview and the hit test must still return.
  for (CDPoint& p : t->Pt) p = CDPoint(5, 5);
  block.DrawPreview(dc, client, -1);
  EXPECT_EQ(block.HitTestPreview(20, 30, client), -1);
  // A client area too small to hold anything.
  block.DrawPreview(dc, CRect(0, 0, 2, 2), -1);
  EXPECT_EQ(block.HitTestPreview(0, 0, CRect(0, 0, 2, 2)), -1);
}

}  // namespace
