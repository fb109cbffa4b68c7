// Strokes from vanlisk's record file: the records of each tag, the units,
// the line types met, the join of nearly meeting table lines (the grid
// against comparing every pair), one group in one undo step.  Record files
// are written here as vanlisk writes them (tag lines and values, CR LF).
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/vuxwindoc.h"
#include "exchange/emfstrokes/emfrecords.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/cp932.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;

// A record file: each record a tag and its values.
std::string Records(std::initializer_list<std::pair<const char*, std::vector<std::string>>> records) {
  std::string out;
  for (const auto& [tag, values] : records) {
    // Each record becomes its tag line followed by one line per value, so {"#_LINETO", {"10",
    // "10"}} gives "#_LINETO", "10" and "10", each closed by CR LF. The values are strings so that
    // a test can also write one that is no number.
    out += std::string(tag) + "\r\n";
    for (const std::string& v : values) out += v + "\r\n";
  }
  return out;
}

// Bounds 0..1000 and a frame 100 times as wide: one unit is 1 mm, and a
// point (x, y) lands at (x, 1000 - y).
const std::pair<const char*, std::vector<std::string>> kBounds{"#_BOUNDS", {"0", "0", "1000", "1000"}};
// Frame over bounds is 100000 / 1000 = 100, and times 0.01 that makes the unit exactly 1. The
// expected coordinates in the tests below can therefore be whole numbers, compared exactly.
const std::pair<const char*, std::vector<std::string>> kFrame{"#_FRAME", {"0", "0", "100000", "100000"}};

// Holds what one build produced. The list keeps bare pointers, so the destructor deletes the
// strokes. A test must not use a stroke after its Built has gone.
struct Built {
  CLTypeArray ltypes;
  CMyObList strokes;
  double tolerance = 0;
  ~Built() { strokes.DeleteAll(); }
};

// Runs the builder on a text without any file or drawing. The result is handed out by pointer, so
// the destructor that deletes the strokes runs once, when the test drops it.
std::unique_ptr<Built> Build(const std::string& text) {
  auto b = std::make_unique<Built>();
  // The built-in types go in first, so the types that the records add stand behind them. The pen
  // test relies on this when it looks at the last two entries.
  b->ltypes.SetBuiltIn();
  b->tolerance = BuildEmfRecordStrokes(text, b->ltypes, b->strokes);
  return b;
}

// The cast is unchecked: the caller must pass only strokes that are CLine objects. Rectangles are
// read through it as well, as closed lines of five points, but a text must not be.
std::vector<std::pair<double, double>> Points(const CStroke* s) {
  std::vector<std::pair<double, double>> out;
  for (const CDPoint& p : static_cast<const CLine*>(s)->Points()) out.emplace_back(p.x, p.y);
  return out;
}
using P = std::vector<std::pair<double, double>>;

// The unit is frame / bounds * 0.01, here 5000 / 999 * 0.01 = 0.05005. The y axis is turned over
// against the bounds, so y = 0 in the records lands at 999 units. The LINETO is the last record,
// with no tag behind it to close it, and must still give its line.
TEST(EmfRecordFile, TheUnitComesFromTheFrameOverTheBoundsAndTheLastRecordCounts) {
  auto b = Build(Records({{"#_BOUNDS", {"0", "0", "999", "999"}},
                          {"#_FRAME", {"0", "0", "5000", "5000"}},
                          {"#_MOVETO", {"0", "0"}},
                          {"#_LINETO", {"100", "0"}}}));
  ASSERT_EQ(b->strokes.GetCount(), 1);
  const double u = 5000.0 / 999.0 * 0.01;
  EXPECT_NEAR(u, 0.05005, 1e-5);
  const P pts = Points(b->strokes.GetAt(0));
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_DOUBLE_EQ(pts[0].first, 0.0);
  EXPECT_DOUBLE_EQ(pts[0].second, 999 * u);
  EXPECT_DOUBLE_EQ(pts[1].first, 100 * u);
  EXPECT_DOUBLE_EQ(pts[1].second, 999 * u);
  // The join tolerance is 2.5 record units, here about 0.125, so it grows and shrinks with the
  // unit.
  EXPECT_DOUBLE_EQ(b->tolerance, u * 2.5);
}

// Pens 1 and 2 differ only in their first value and share one line type. Pen 3 differs in its
// second value and gets a type of its own, twice as wide.
TEST(EmfRecordFile, APenRegistersItsLineTypeOnce) {
  auto b = Build(Records({{"#_PEN", {"1", "0", "255", "0"}}, {"#_PEN", {"2", "0", "255", "0"}},
                          {"#_PEN", {"3", "1", "255", "0"}}}));
  const int size = b->ltypes.GetSize();
  CLTypeArray builtIn;
  builtIn.SetBuiltIn();
  // Three pens add two entries. A fresh array gives the base count, so the test does not depend on
  // how many built-in types there are.
  ASSERT_EQ(size, builtIn.GetSize() + 2);
  const CLineType2* first = b->ltypes.GetLtype(size - 2);
  // The name carries the colour in hex: 255 is FF.
  EXPECT_EQ(first->GetName(), CString("solid_FF"));
  EXPECT_EQ(first->GetColor(), COLORREF(255));
  EXPECT_DOUBLE_EQ(first->GetLineWidth(), 0.13);
  EXPECT_DOUBLE_EQ(b->ltypes.GetLtype(size - 1)->GetLineWidth(), 0.26);
}

// Colour 32768 is 0x8000, a green in COLORREF order. With the green pen a level piece of 9 units
// is dropped and one of 10 is kept, while an upright piece of 5 stays. With the red pen a level
// piece of 2 units stays, so the limit of 10 does not hold for it, but the step of one unit both
// ways is dropped as a dot.
TEST(EmfRecordFile, ShortGreenPiecesAndDotsAreLeftOut) {
  const std::vector<std::string> green{"1", "0", "32768", "0"}, red{"2", "0", "255", "0"};
  auto b = Build(Records({kBounds, kFrame, {"#_PEN", green}, {"#_PEN", red}, {"#_SELSTYLE", {"1"}},
                          {"#_MOVETO", {"100", "100"}}, {"#_LINETO", {"109", "100"}},  // 9 units: left out
                          {"#_MOVETO", {"100", "200"}}, {"#_LINETO", {"110", "200"}},  // 10: kept
                          {"#_MOVETO", {"100", "300"}}, {"#_LINETO", {"100", "305"}},  // upright: kept
                          {"#_SELSTYLE", {"2"}},
                          {"#_MOVETO", {"100", "400"}}, {"#_LINETO", {"101", "401"}},  // a dot: left out
                          {"#_MOVETO", {"100", "500"}}, {"#_LINETO", {"102", "500"}}}));
  // Five pieces go in and three come out, in file order. With a unit of 1, record y = 200 lands at
  // 1000 - 200 = 800.
  ASSERT_EQ(b->strokes.GetCount(), 3);
  EXPECT_EQ(Points(b->strokes.GetAt(0)), (P{{100, 800}, {110, 800}}));
  EXPECT_EQ(Points(b->strokes.GetAt(1)), (P{{100, 700}, {100, 695}}));
  EXPECT_EQ(Points(b->strokes.GetAt(2)), (P{{100, 500}, {102, 500}}));
  // Stroke 2 was drawn after pen 2 was selected and stroke 0 under pen 1. This shows that SELSTYLE
  // picks a pen by its first value and not by the order of the pen records.
  EXPECT_EQ(b->strokes.GetAt(2)->GetProperty(PROP_LTYPE), b->ltypes.find_same_linetype("", 255, 0.13));
  EXPECT_EQ(b->strokes.GetAt(0)->GetProperty(PROP_LTYPE), b->ltypes.find_same_linetype("", 32768, 0.13));
}

// Each faulty record is passed over and reading goes on with the next. A LINETO also uses up its
// MOVETO: the line to (50, 0) is made, but the following LINETO to (50, 50) finds no start point
// and adds nothing.
TEST(EmfRecordFile, RecordsOutOfOrderOrShortOfValuesAddNothing) {
  auto b = Build(Records({kBounds, kFrame,
                          {"#_LINETO", {"10", "10"}},                                  // no move before it
                          {"#_MOVETO", {"0", "0"}}, {"#_LINETO", {"50", "0"}}, {"#_LINETO", {"50", "50"}},
                          {"#_MOVETO", {"0", "0"}}, {"#_LINETO", {"50"}},              // one value
                          {"#_RECTANGLE", {"0", "0", "10"}},
                          {"#_TEXT", {"x", "0", "0"}},
                          {"#_MOVETO", {"0", "zero"}}, {"#_LINETO", {"50", "50"}}}));
  ASSERT_EQ(b->strokes.GetCount(), 1);
  EXPECT_EQ(Points(b->strokes.GetAt(0)), (P{{0, 1000}, {50, 1000}}));
}

// One SELSTYLE number space serves brushes and pens: selecting 2 sets the fill and selecting 1
// then sets the line type without losing the fill. The stock object is 2147483655 = 0x80000007,
// with the high bit that marks stock objects in a metafile.
TEST(EmfRecordFile, ARectangleTakesTheBrushAsFillAndThePensLineType) {
  auto b = Build(Records({kBounds, kFrame, {"#_CREATEBRUSHINDIRECT", {"2", "0", "16711680"}}, {"#_SELSTYLE", {"2"}},
                          {"#_PEN", {"1", "0", "255", "0"}}, {"#_SELSTYLE", {"1"}},
                          {"#_SELSTYLE", {"2147483655"}},  // a stock object changes nothing
                          {"#_RECTANGLE", {"10", "20", "30", "60"}},
                          {"#_CREATEBRUSHINDIRECT", {"5", "0", "255"}},
                          {"#_RECTANGLE", {"0", "0", "1", "1"}}}));
  // The second rectangle measures only 1 by 1 and is still kept; the dot rule for lines does not
  // reach rectangles.
  ASSERT_EQ(b->strokes.GetCount(), 2);
  const CStroke* r = b->strokes.GetAt(0);
  // Corners (10, 20) and (30, 60) become y = 980 and y = 940. The first point is repeated at the
  // end to close the outline.
  EXPECT_EQ(Points(r), (P{{10, 980}, {30, 980}, {30, 940}, {10, 940}, {10, 980}}));
  EXPECT_EQ(r->GetFillColor(), COLORREF(0xFF0000));
  EXPECT_EQ(r->GetProperty(PROP_LTYPE), b->ltypes.find_same_linetype("", 255, 0.13));
  EXPECT_EQ(b->strokes.GetAt(1)->GetFillColor(), COLORREF(0xFF0000));  // brush 5 was never selected
}

// The full-width letters of the font name come out in half width, "ＭＳ 明朝" as "MS 明朝". The height
// of -4 counts by its size, 4, and the first value of the world transform scales the height while
// the second scales the width.
TEST(EmfRecordFile, TextsTakeTheSelectedFontTheTextColourAndTheWorldScale) {
  auto b = Build(Records({kBounds, kFrame, {"#_FONT", {"3", "128", "ＭＳ 明朝", "-4", "0"}}, {"#_SELSTYLE", {"3"}},
                          {"#_TXTCOLOR", {"1193046"}},
                          {"#_WORLDTRANSFORM", {"2", "1.5"}},
                          {"#_TEXT", {"法面展開図", "10", "20", "110", "60"}},
                          {"#_FONT", {"4", "0", "ＭＳ Ｐ明朝", "-3", "0"}}, {"#_SELSTYLE", {"4"}},
                          {"#_TEXT", {"ＡＢＣ", "0", "0", "10", "10"}}}));
  ASSERT_EQ(b->strokes.GetCount(), 2);
  const auto* t = static_cast<const CText*>(b->strokes.GetAt(0));
  EXPECT_EQ(t->GetString(), CString("法面展開図"));
  EXPECT_EQ(t->GetFontName(), CString("MS 明朝"));
  EXPECT_EQ(t->GetCharSet(), 128);
  EXPECT_DOUBLE_EQ(t->GetHeight(), 4 * 2);  // SY
  EXPECT_DOUBLE_EQ(t->GetWidth(), 4 * 1.5);  // SX
  EXPECT_EQ(t->GetPosition(), 8);
  // The base point is the text box's bottom left, without the world scale.
  EXPECT_DOUBLE_EQ(t->GetOri().x, 10);
  EXPECT_DOUBLE_EQ(t->GetOri().y, 1000 - 60);
  // 1193046 is 0x123456. The text colour registers a line type for itself and makes it the current
  // one, and the text then takes that type.
  const int colour = b->ltypes.find_samecolor_linetype(0x123456, 0);
  // The index is used in the next lines, so a failed search has to end the test here.
  ASSERT_GE(colour, 0);
  EXPECT_EQ(b->ltypes.GetLtype(colour)->GetName(), CString("solid_123456"));
  EXPECT_EQ(b->ltypes.GetCurrent(), colour);
  EXPECT_EQ(t->GetProperty(PROP_LTYPE), colour);
  EXPECT_EQ(static_cast<const CText*>(b->strokes.GetAt(1))->GetFontName(), CString("MS P明朝"));
}

// ---- joining

std::vector<CStroke*> Lines(std::initializer_list<std::vector<CDPoint>> lines) {
  // The lines are made with new and nobody owns them yet. The caller has to put them into a list
  // and call DeleteAll on it at the end.
  std::vector<CStroke*> out;
  for (const auto& pts : lines) out.push_back(new CLine(pts));
  return out;
}

// Every line after the first is upright and is tried against the level line from (0, 0) to (100,
// 0). The distance must be strictly below 2.5: an end 2 away moves, one exactly 2.5 away stays. It
// also counts along the line, so x = 102 is near enough to the end at 100, while x = 120 is not,
// although it too lies only 1 off in y.
TEST(JoinAxisLineEnds, EndsNearerThanTheToleranceMoveOntoTheLineTheyNearlyMeet) {
  CMyObList list;
  for (CStroke* s : Lines({{{0, 0}, {100, 0}},
                           {{50, 2}, {50, 50}},        // 2 from the meeting point: moves
                           {{60, 2.5}, {60, 50}},      // exactly the tolerance: stays
                           {{70, 0}, {70, 50}},        // on it: stays
                           {{80, 40}, {80, -1}},       // the second end moves
                           {{102, 1}, {102, 30}},      // meets 2 beyond A's end, within the tolerance
                           {{120, 1}, {120, 30}}}))    // too far beyond the end
    list.AddTail(s);
  JoinAxisLineEnds(list, 2.5);
  EXPECT_EQ(Points(list.GetAt(1)), (P{{50, 0}, {50, 50}}));
  EXPECT_EQ(Points(list.GetAt(2)), (P{{60, 2.5}, {60, 50}}));
  EXPECT_EQ(Points(list.GetAt(3)), (P{{70, 0}, {70, 50}}));
  EXPECT_EQ(Points(list.GetAt(4)), (P{{80, 40}, {80, 0}}));
  EXPECT_EQ(Points(list.GetAt(5)), (P{{102, 0}, {102, 30}}));
  EXPECT_EQ(Points(list.GetAt(6)), (P{{120, 1}, {120, 30}}));
  list.DeleteAll();
}

// Tables of axis-parallel lines with ends off by up to twice the tolerance,
// rectangles among them: the grid gives what comparing every pair gives.
TEST(JoinAxisLineEnds, TheGridAgreesWithComparingEveryPair) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    // The seed is the loop number, so a failing table can be built again from the seed printed in
    // the message.
    std::mt19937 rng(seed);
    // The offsets reach 2 to either side, beyond both tolerances, so each table can hold ends that
    // join and ends that are too far off.
    std::uniform_real_distribution<double> jitter(-2.0, 2.0);
    std::uniform_int_distribution<int> cell(0, 30);
    // Seeds 3, 6, 9 and 12 run with 0.7 and the others with 1.3.
    const double tolerance = seed % 3 == 0 ? 0.7 : 1.3;
    CMyObList grid, pairs;
    for (int i = 0; i < 400; ++i) {
      // Positions are multiples of 10 from 0 to 300 and lengths run from 10 to 50, so many lines
      // cross or meet. Only the coordinate along a line gets an offset below; the other stays
      // exact, which keeps the line parallel to its axis.
      const double a = cell(rng) * 10.0, b0 = cell(rng) * 10.0, b1 = b0 + 10.0 * (1 + cell(rng) % 5);
      CLine* line;
      // Every 40th line is a closed rectangle, ten in a table of 400.
      if (i % 40 == 0) {
        line = new CLine(std::vector<CDPoint>{{a, b0}, {a + 20, b0}, {a + 20, b1}, {a, b1}, {a, b0}});
      } else if (i % 2 == 0) {
        line = new CLine(CDPoint(b0 + jitter(rng), a), CDPoint(b1 + jitter(rng), a));
      } else {
        line = new CLine(CDPoint(a, b0 + jitter(rng)), CDPoint(a, b1 + jitter(rng)));
      }
      grid.AddTail(line);
      // The second list gets a copy instead of a line made from new random numbers. Both lists
      // start out equal, yet each has its own objects to move and delete.
      pairs.AddTail(new CLine(*line));
    }
    JoinAxisLineEnds(grid, tolerance);
    JoinAxisLineEndsPairwise(pairs, tolerance);
    for (int i = 0; i < grid.GetCount(); ++i) {
      const CLine* g = static_cast<const CLine*>(grid.GetAt(i));
      const CLine* p = static_cast<const CLine*>(pairs.GetAt(i));
      ASSERT_EQ(g->GetSize(), p->GetSize());
      for (int k = 0; k < g->GetSize(); ++k) {
        // The comparison is exact on purpose: both ways must pick the same target for an end and
        // write the same coordinate, without any rounding difference.
        ASSERT_EQ(g->GetPt(k)->x, p->GetPt(k)->x) << "seed " << seed << " line " << i;
        ASSERT_EQ(g->GetPt(k)->y, p->GetPt(k)->y) << "seed " << seed << " line " << i;
      }
    }
    grid.DeleteAll();
    pairs.DeleteAll();
  }
}

// ---- into the drawing

class EmfRecordFileIntoDrawing : public ::testing::Test {
 protected:
  // The literals of this test are turned into code page 932 before they are written, which is the
  // encoding the reader gets from a real record file.
  std::string WriteRecords(const std::string& text) {
    std::string bytes;
    EXPECT_TRUE(cp932::Encode(text, bytes));
    const std::string path = dir / "~tmp.tx_";
    EXPECT_TRUE(testsupport::WriteBytes(path, bytes));
    return path;
  }
  TempDir dir{"zorek5-emfrecords"};
};

TEST_F(EmfRecordFileIntoDrawing, OneNewGroupMovedToTheCornerInOneUndoStep) {
  CVuxWinDoc doc;
  CObjManage* store = doc.GetObjManage();
  auto* old = new CLine(CDPoint(0, 0), CDPoint(1, 1));
  old->SetGroupID(4);
  store->AddTail(old);
  // The old line gets an undo step of its own, so the single undo at the end takes back the
  // reading and not this line.
  store->CountOneUp();
  const int types = doc.GetLTypeArray()->GetSize();
  // The second byte of 表 in code page 932 is 0x5C, the same as a backslash, so this text also goes
  // through the reader with such a byte in it.
  const std::string path = WriteRecords(Records({kBounds, kFrame, {"#_PEN", {"1", "0", "1193046", "0"}},
                                                 {"#_SELSTYLE", {"1"}}, {"#_MOVETO", {"0", "1000"}},
                                                 {"#_LINETO", {"100", "1000"}}, {"#_TEXT", {"表", "0", "990", "10", "1000"}}}));
  // The result is the number of strokes added, here one line and one text.
  ASSERT_EQ(ReadEmfRecordFile(CString(path), CDPoint(-20, -30), *doc.GetLTypeArray(), *store), 2);
  ASSERT_EQ(store->GetCount(), 3);
  // The highest group in the drawing was 4, so both new strokes get 5.
  for (int i = 1; i < 3; ++i) EXPECT_EQ(store->GetStrokeList()->GetAt(i)->GetGroupID(), 5);
  // The line first lands at (0, 0) to (100, 0). The given point (-20, -30) is then subtracted,
  // which gives (20, 30) to (120, 30).
  EXPECT_EQ(Points(store->GetStrokeList()->GetAt(1)), (P{{20, 30}, {120, 30}}));
  EXPECT_EQ(doc.GetLTypeArray()->GetSize(), types + 1);
  ASSERT_TRUE(store->CanUndo());
  // A single undo must remove line and text together and leave the old stroke, as the same object,
  // in the list.
  store->OnUndo();
  EXPECT_EQ(store->GetCount(), 1);
  EXPECT_EQ(store->GetStrokeList()->GetAt(0), old);
}

// The second input is the telling one: its pen and text colour would register line types and
// change the current one, but without a stroke none of that may reach the drawing. No undo step
// may appear either.
TEST_F(EmfRecordFileIntoDrawing, AFileWithoutStrokesChangesNothing) {
  CVuxWinDoc doc;
  const int types = doc.GetLTypeArray()->GetSize();
  const int current = doc.GetLTypeArray()->GetCurrent();
  for (const std::string& text :
       {std::string(), Records({kBounds, kFrame, {"#_PEN", {"1", "0", "12345", "0"}}, {"#_TXTCOLOR", {"999"}}}),
        std::string("no tag\r\n1\r\n")}) {
    const std::string path = WriteRecords(text);
    EXPECT_EQ(ReadEmfRecordFile(CString(path), CDPoint(0, 0), *doc.GetLTypeArray(), *doc.GetObjManage()), 0);
    EXPECT_EQ(doc.GetObjManage()->GetCount(), 0);
    EXPECT_EQ(doc.GetLTypeArray()->GetSize(), types);
    EXPECT_EQ(doc.GetLTypeArray()->GetCurrent(), current);
    EXPECT_FALSE(doc.GetObjManage()->CanUndo());
  }
  // A file that cannot be opened gives -1, which keeps it apart from a readable file without
  // strokes, which gives 0.
  EXPECT_EQ(ReadEmfRecordFile(CString(dir / "missing.tx_"), CDPoint(0, 0), *doc.GetLTypeArray(),
                              *doc.GetObjManage()),
            -1);
}

}  // namespace
