// The rockfall-net quantity tally: rows from entity names, rope lengths with
// fold-back, grips per location, the wire-mesh area from the main-rope
// cells (against the closed formula of each cell), sort order, units kept by
// position, names that find no row, and the drawn table as a dump.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "slope/area/netsuuryou.h"

namespace {

// A stroke list that deletes its strokes.
struct Strokes {
  CMyObList list;
  // The list holds raw pointers, so the strokes made below are freed here together, after the
  // tally that reads them is done.
  ~Strokes() { list.DeleteAll(); }
  // A line from (x1, y1) to (x2, y2) in metres at 1:scale.
  Strokes& Line(const char* name, double x1, double y1, double x2, double y2, int scale = 200) {
    // Converts metres to paper millimetres: 12 m at 1:200 becomes 12 * 1000 / 200 = 60. The scale
    // is stored with the stroke so that the tally can turn the drawn length back into metres.
    auto* l = new CLine(CDPoint(x1 * 1000 / scale, y1 * 1000 / scale), CDPoint(x2 * 1000 / scale, y2 * 1000 / scale));
    l->SetProperty(PROP_SCALE, scale);
    l->SetEntName(name);
    list.AddTail(l);
    return *this;
  }
  // n pieces (any stroke that is neither a line nor a hatch).
  Strokes& Piece(const char* name, int n = 1) {
    // The text itself is irrelevant. The tally finds its row by the entity name, so n strokes of
    // one name should count as n.
    for (int i = 0; i < n; ++i) {
      auto* t = new CText("x", CDPoint(i, 0), 1, 1, 0, 0);
      t->SetEntName(name);
      list.AddTail(t);
    }
    return *this;
  }
  Strokes& Hatch(const char* name) {
    auto* h = new CHatch;
    h->SetEntName(name);
    list.AddTail(h);
    return *this;
  }
};

// Returns a pointer into the tally's own rows, or null if the name got no row. A new tally may
// change what it points to, so look the row up again afterwards.
const NET_SUURYOU_ROW* Row(const CNetSuuryouHyou& t, const char* name) {
  for (const NET_SUURYOU_ROW& r : t.m_rows)
    if (r.name == name) return &r;
  return nullptr;
}

TEST(NetTally, RopesAddTheirLengthsAtTheirOwnScaleWithFoldBack) {
  struct Case {
    int useFoldBack;
    double expected;
    const char* remark;
  } cases[] = {{0, 20.0, ""}, {1, 24.0, "折返し長 1.0m×2 @ 2本"}};
  for (const Case& c : cases) {
    Strokes s;
    // The ropes are drawn 60 mm and 80 mm long at different scales and add up to 12 + 8 = 20 m.
    // Reading both at 1:200 would give 28.
    s.Line("ROPE#φ16#MAIN", 0, 0, 0, 12, 200).Line("ROPE#φ16#MAIN", 0, 0, 8, 0, 100);
    CNetSuuryouHyou t;
    t.m_useFoldBack = c.useFoldBack;
    t.Tally(&s.list, 1);
    const NET_SUURYOU_ROW* r = Row(t, "ROPE#φ16#MAIN");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, 1);
    // Fold-back adds 1.0 m at both ends of each rope, so two ropes go from 20 to 20 + 2 * 2 * 1.0
    // = 24.
    EXPECT_NEAR(r->quantity, c.expected, 1e-9);
    EXPECT_EQ(r->count, 2);
    EXPECT_EQ(r->remark, c.remark);
    EXPECT_EQ(r->unit, "m");
    EXPECT_EQ(t.GetRowCount(), 1);
  }
}

TEST(NetTally, GripsAreMultipliedByTheirNumberPerLocation) {
  // The main and sub factors are independent: five locations with 2 grips give 10, three with 3
  // give 9. The remark appears only for a factor above 1, since otherwise the count already is the
  // number of locations.
  struct Case {
    int main, sub;
    int mainCount, subCount;
    const char *mainRemark, *subRemark;
  } cases[] = {
      {2, 1, 10, 3, "1箇所当り2個 @ 5箇所", ""},
      {1, 3, 5, 9, "", "1箇所当り3個 @ 3箇所"},
      {1, 1, 5, 3, "", ""},
  };
  for (const Case& c : cases) {
    Strokes s;
    s.Piece("グリップ#G10#MAIN", 5).Piece("グリップ#G10#SUB", 3).Piece("アンカー#D16", 4);
    CNetSuuryouHyou t;
    t.m_gripsMain = c.main;
    t.m_gripsSub = c.sub;
    t.Tally(&s.list, 1);
    EXPECT_EQ(Row(t, "グリップ#G10#MAIN")->count, c.mainCount);
    EXPECT_EQ(Row(t, "グリップ#G10#MAIN")->remark, c.mainRemark);
    EXPECT_EQ(Row(t, "グリップ#G10#SUB")->count, c.subCount);
    EXPECT_EQ(Row(t, "グリップ#G10#SUB")->remark, c.subRemark);
    EXPECT_EQ(Row(t, "アンカー#D16")->count, 4);  // not a grip: never multiplied
    EXPECT_EQ(Row(t, "アンカー#D16")->unit, "個");
  }
}

// The wire mesh: every cell contributes w·h + h·overlap, a top cell also
// (w + overlap)·top fold-back (closed formula, metres).
double Expected(const std::vector<double>& xs, const std::vector<double>& ys, double overlap, double top) {
  double sum = 0.0;
  for (size_t j = 0; j + 1 < ys.size(); ++j)
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      const double w = xs[i + 1] - xs[i], h = ys[j + 1] - ys[j];
      // A cell of 4 by 10 with an overlap of 0.3 gives 40 + 3 = 43, the overlap running along its
      // height.
      sum += w * h + h * overlap;
      // True for the last row of cells, the one below the highest rope. There a 4 wide cell adds
      // (4 + 0.3) * 0.2 = 0.86 for the fold-back.
      if (j + 2 == ys.size()) sum += (w + overlap) * top;
    }
  return sum;
}

TEST(NetTally, TheMeshAreaComesFromTheMainRopeCells) {
  struct Case {
    const char* what;
    std::vector<double> xs, ys;
    double overhang;
    int scale;
    double overlap, top;
  } cases[] = {
      {"two cells side by side", {0, 4, 8}, {0, 10}, 0.0, 200, 0.3, 0.2},
      {"three by two with overhangs", {0, 4, 8, 12}, {0, 10, 25}, 5.0, 200, 0.3, 0.2},
      {"uneven spacing at 1:500", {0, 3, 7.5}, {0, 6, 8, 14}, 2.0, 500, 0.5, 0.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Strokes s;
    // A note of another scale first: the cells keep the ropes' scale.
    s.Piece("注記");
    // The note stands first in the list, so a tally that took its scale from the first stroke
    // would get the wrong area.
    s.list.GetAt(0)->SetProperty(PROP_SCALE, 100);
    // The vertical ropes run past the top edge and the horizontal ones past both sides, so cells
    // have to come from the crossings and not from the rope ends.
    for (double x : c.xs) s.Line("ROPE#φ16#MAIN", x, c.ys.back() + c.overhang, x, c.ys.front(), c.scale);
    for (double y : c.ys)
      s.Line("ROPE#φ18#MAIN", c.xs.front() - c.overhang, y, c.xs.back() + c.overhang, y, c.scale);
    // Auxiliary ropes and a slanted main rope bound no cells.
    s.Line("ROPE#φ12#SUB", c.xs[0] + 1, c.ys.front(), c.xs[0] + 1, c.ys.back(), c.scale);
    // A corner-to-corner rope has the name of a main rope and is excluded by its direction alone.
    // The auxiliary rope before it is vertical and is excluded by its name; counted, it would
    // split a cell and add overlap twice.
    s.Line("ROPE#φ16#MAIN", c.xs.front(), c.ys.front(), c.xs.back(), c.ys.back(), c.scale);
    s.Hatch("NET#φ2.6×50");
    CNetSuuryouHyou t;
    t.m_overlap = c.overlap;
    t.m_topFoldBack = c.top;
    t.Tally(&s.list, 1);
    const NET_SUURYOU_ROW* r = Row(t, "NET#φ2.6×50");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, 2);
    // The mesh row is measured as an area, and -1 marks that it has no number of pieces.
    EXPECT_EQ(r->count, -1);
    EXPECT_NEAR(r->quantity, Expected(c.xs, c.ys, c.overlap, c.top), 1e-6);
    CString remark;
    remark.Format("重ねしろ %.1lfm  上端折返し %.1lfm", c.overlap, c.top);
    EXPECT_EQ(r->remark, remark);
    EXPECT_EQ(r->unit, "㎡");
  }
}

TEST(NetTally, TwoCellsMakeTheRowOf87_7) {
  Strokes s;
  for (double x : {0.0, 4.0, 8.0}) s.Line("ROPE#φ16#MAIN", x, 10, x, 0);
  for (double y : {0.0, 10.0}) s.Line("ROPE#φ16#MAIN", 0, y, 8, y);
  s.Hatch("NET#φ2.6×50");
  CNetSuuryouHyou t;
  t.Tally(&s.list, 1);
  // Uses the default overlap and fold-back: two cells of 4 * 10 + 10 * 0.3 + 4.3 * 0.2 = 43.86
  // make 87.72.
  EXPECT_NEAR(Row(t, "NET#φ2.6×50")->quantity, 87.72, 1e-9);
  CMyObList cells;
  // Given a second list, the calculation also puts the cells it found into it. They belong to the
  // caller, who has to delete them as done at the end.
  EXPECT_NEAR(t.CalcNetArea(&s.list, &cells), 87.72, 1e-9);
  ASSERT_EQ(cells.GetCount(), 2);
  for (CStroke* c : cells) EXPECT_EQ(c->GetFillColor(), COLORREF(0x400000));
  // Both cells lie in the same single row, so both are top cells.
  for (CStroke* c : cells) EXPECT_EQ(CNetSuuryouHyou::IsTopCell(static_cast<CLine*>(c), &cells), 1);
  cells.DeleteAll();
}

TEST(NetTally, RowsComeOutInTheirOrder) {
  Strokes s;
  // The strokes go in out of order, so the expected sequence can come only from the sorting.
  s.Piece("ターンバックル#T1").Piece("アンカー#D16").Piece("その他#X").Piece("クロスクリップ#C1#SUB");
  s.Piece("クロスクリップ#C1#MAIN").Piece("クロスクリップ#C1#EXT").Piece("グリップ#G1#MAIN");
  s.Piece("結合コイル#K1").Piece("支柱#P1").Hatch("NET#φ2.6×50");
  s.Line("ROPE#φ12#SUB", 0, 0, 0, 1).Line("ROPE#φ14#HUNG", 0, 0, 0, 1).Line("ROPE#φ16#MAIN", 0, 0, 0, 1);
  s.Piece("");  // no name: never a row
  CNetSuuryouHyou t;
  t.Tally(&s.list, 1);
  // Ropes come first, main before hung before sub, then the mesh, the other names and the
  // fittings. Clips of one type are ordered main, sub, extra.
  const std::vector<std::string> expected = {
      "ROPE#φ16#MAIN",       "ROPE#φ14#HUNG",          "ROPE#φ12#SUB",          "NET#φ2.6×50",
      "その他#X",            "クロスクリップ#C1#MAIN", "クロスクリップ#C1#SUB", "クロスクリップ#C1#EXT",
      "グリップ#G1#MAIN",    "アンカー#D16",           "結合コイル#K1",         "支柱#P1",
      "ターンバックル#T1"};
  std::vector<std::string> got;
  // Skips free rows, so the comparison covers the order of the names. The row count after it shows
  // that the unnamed piece added none.
  for (const NET_SUURYOU_ROW& r : t.m_rows)
    if (!r.name.IsEmpty()) got.push_back(r.name.str());
  EXPECT_EQ(got, expected);
  EXPECT_EQ(t.GetRowCount(), int(expected.size()));
}

TEST(NetTally, UnitsTypedByHandStayByPositionWithSetUnits0) {
  Strokes s;
  s.Line("ROPE#φ16#MAIN", 0, 0, 0, 10).Piece("アンカー#D16", 2);
  CNetSuuryouHyou t;
  t.Tally(&s.list, 1);
  t.m_rows[0].unit = "本";
  t.m_rows[1].unit = "";
  // With 0 the units stay with the row number and not with the name. An emptied unit also counts
  // as typed and is not filled in again.
  t.Tally(&s.list, 0);
  EXPECT_EQ(t.m_rows[0].unit, "本");
  EXPECT_EQ(t.m_rows[1].unit, "");
  // With 1 the units are set afresh from the kind of row, which overwrites what was typed.
  t.Tally(&s.list, 1);
  EXPECT_EQ(t.m_rows[0].unit, "m");
  EXPECT_EQ(t.m_rows[1].unit, "個");
  // No list: nothing changes.
  t.m_rows[0].quantity = 99;
  // A null list leaves the old result in place instead of clearing it.
  t.Tally(nullptr, 1);
  EXPECT_EQ(t.m_rows[0].quantity, 99);
}

TEST(NetTally, RowIndexEditedAndEmptiness) {
  CNetSuuryouHyou t;
  EXPECT_EQ(t.IsEmpty(), 1);
  EXPECT_EQ(t.GetRowIndex(""), -1);
  // Leaves rows 0 to 4 free, a gap that shows how the functions differ: IsEmpty looks at all rows,
  // while GetRowCount stops at the first free one.
  t.m_rows[5].name = "支柱#P1";
  t.m_rows[5].kind = 0;
  EXPECT_EQ(t.IsEmpty(), 0);  // row 0 empty, a later one not
  EXPECT_EQ(t.GetRowCount(), 0);
  EXPECT_EQ(t.GetRowIndex("支柱#P1"), 5);
  // A name not yet in the table gets the first free row, here 0. A known name is found behind the
  // gap, as row 5 was.
  EXPECT_EQ(t.GetRowIndex("アンカー#D16"), 0);
  EXPECT_EQ(t.m_rows[0].kind, 0);
  t.SetEdited(3, 1);
  // Index 20 is just past the last row. It and -1 must be ignored rather than written to.
  t.SetEdited(20, 1);
  t.SetEdited(-1, 1);
  EXPECT_EQ(t.m_rows[3].edited, 1);
  t.m_rows[2].unit = "式";
  t.m_rows[2].quantityText = "3";
  // Clears the tallied contents but keeps unit, quantity text and edited mark, which belong to the
  // row position.
  t.Clear();
  EXPECT_EQ(t.IsEmpty(), 1);
  EXPECT_EQ(t.m_rows[2].unit, "式");
  EXPECT_EQ(t.m_rows[2].quantityText, "3");
  EXPECT_EQ(t.m_rows[3].edited, 1);
}

TEST(NetTally, NamesBeyondTwentyRowsAreReported) {
  Strokes s;
  std::vector<CString> names;
  for (int i = 0; i < 23; ++i) names.push_back(CString::Formatted("アンカー#D%02d", i));
  // Two pieces per name make sure that a name without a row is reported once and not once per
  // piece.
  for (const CString& n : names) s.Piece(n.c_str(), 2);
  CNetSuuryouHyou t;
  t.Tally(&s.list, 1);
  EXPECT_EQ(t.GetRowCount(), 20);
  // 23 names compete for 20 rows in the order they appear, so those with index 20 to 22 are left
  // over.
  ASSERT_EQ(t.LostNames().size(), 3u);
  EXPECT_EQ(t.LostNames()[0], names[20]);
  EXPECT_EQ(t.LostNames()[2], names[22]);
  const CString msg = t.LostNamesMessage();
  for (int i = 20; i < 23; ++i) EXPECT_GE(msg.Find(names[size_t(i)].c_str()), 0);
  // A tally that fits reports nothing.
  Strokes few;
  few.Piece("アンカー#D16");
  t.Tally(&few.list, 1);
  // The list of lost names is started anew by each tally, so the names from the first run must be
  // gone.
  EXPECT_TRUE(t.LostNames().empty());
  EXPECT_TRUE(t.LostNamesMessage().IsEmpty());
}

TEST(NetTally, SettingsGoToAndComeFromTheProgramWideTally) {
  CNetSuuryouHyou a;
  a.m_overlap = 0.5;
  a.m_topFoldBack = 0.7;
  a.m_ropeFoldBack = 1.5;
  a.m_useFoldBack = 1;
  a.m_gripsMain = 3;
  a.m_gripsSub = 4;
  // The saved values are program-wide and outlive this object and this test.
  a.SaveSettings();
  CNetSuuryouHyou b;
  // A new tally starts with the built-in default even after settings were saved. They take effect
  // only when it loads them.
  EXPECT_EQ(b.m_overlap, 0.3);
  b.LoadSettings();
  EXPECT_EQ(b.m_overlap, 0.5);
  EXPECT_EQ(b.m_topFoldBack, 0.7);
  EXPECT_EQ(b.m_ropeFoldBack, 1.5);
  EXPECT_EQ(b.m_useFoldBack, 1);
  EXPECT_EQ(b.m_gripsMain, 3);
  EXPECT_EQ(b.m_gripsSub, 4);
}

// The drawn table, one line per stroke: lines by their end points, texts by
// point, alignment and string.
std::vector<std::string> Dump(CMyObList* list) {
  std::vector<std::string> out;
  for (CStroke* s : *list) {
    CString line;
    // A stroke that is neither a line nor a text leaves an empty string, so an unexpected kind
    // still makes the comparison fail.
    if (s->GetStrokeType() == STROKE_LINE) {
      auto* l = static_cast<CLine*>(s);
      line.Format("L %g,%g %g,%g", l->GetPt(0)->x, l->GetPt(0)->y, l->GetPt(1)->x, l->GetPt(1)->y);
    } else if (s->GetStrokeType() == STROKE_TEXT) {
      auto* t = static_cast<CText*>(s);
      line.Format("T %g,%g %d %s", t->GetOri().x, t->GetOri().y, t->GetPosition(), t->GetString().c_str());
      // Size and font are checked here because the dumped string does not contain them.
      EXPECT_EQ(t->GetHeight(), 3.5);
      EXPECT_EQ(t->GetWidth(), 3.5);
      EXPECT_EQ(t->GetFontName(), "ＭＳ ゴシック");
    }
    out.push_back(line.str());
  }
  return out;
}

TEST(NetTally, TheTableAsLinesAndTexts) {
  CNetSuuryouHyou t;
  // The lengths have two decimals so that the rounding shows: 24.04 must be drawn as 24.0, and
  // 87.72 in the next row as 87.7.
  t.m_rows[0] = {"ROPE#φ16#MAIN", 1, 24.04, 2, "", "", "折返し長 1.0m×2 @ 2本", 0};
  t.m_rows[1] = {"NET#φ2.6×50", 2, 87.72, -1, "", "", "重ねしろ", 0};
  t.m_rows[2] = {"アンカー#D16", 0, 0, 12, "", "本", "", 0};
  // Row 3 free: the rows after it are drawn too, closed up.
  t.m_rows[4] = {"グリップ#G10#MAIN", 0, 0, -1, "", "", "", 0};
  // The smart pointer frees only the list object, so the strokes are deleted separately after the
  // comparison.
  std::unique_ptr<CMyObList> list(t.MakeHyouList());
  // Four used rows and the header, 10 mm high each, end at -50. Centred texts stand in the middle
  // of their column, such as 25 between 0 and 50; others keep 2 mm from the column's edge. The
  // last row shows "-" because its count is -1.
  const std::vector<std::string> expected = {
      "L 0,0 220,0", "L 0,-10 220,-10", "L 0,-20 220,-20", "L 0,-30 220,-30", "L 0,-40 220,-40",
      "L 0,-50 220,-50",
      "L 0,0 0,-50", "L 50,0 50,-50", "L 100,0 100,-50", "L 130,0 130,-50", "L 140,0 140,-50",
      "L 220,0 220,-50",
      "T 25,-9 14 部材", "T 75,-9 14 規格", "T 115,-9 14 合計数量", "T 135,-9 14 単位", "T 180,-9 14 備考",
      "T 2,-19 8 主ロープ", "T 52,-19 8 φ16", "T 128,-19 10 24.0", "T 135,-19 14 m",
      "T 142,-19 8 折返し長 1.0m×2 @ 2本",
      "T 2,-29 8 金網", "T 52,-29 8 φ2.6×50", "T 128,-29 10 87.7", "T 135,-29 14 ㎡", "T 142,-29 8 重ねしろ",
      "T 2,-39 8 アンカー", "T 52,-39 8 D16", "T 128,-39 10 12", "T 135,-39 14 本",
      "T 2,-49 8 グリップ", "T 52,-49 8 G10", "T 128,-49 10 -"};
  EXPECT_EQ(Dump(list.get()), expected);
  list->DeleteAll();
  // Default units are written back; kind 0 with count -1 has none.
  EXPECT_EQ(t.m_rows[0].unit, "m");
  EXPECT_EQ(t.m_rows[1].unit, "㎡");
  EXPECT_EQ(t.m_rows[4].unit, "");
}

TEST(NetTally, AnEmptyTableIsItsHeaderOnly) {
  CNetSuuryouHyou t;
  std::unique_ptr<CMyObList> list(t.MakeHyouList());
  // Two horizontal lines enclose the header, six vertical ones bound its five columns, and each
  // column has one title: 13 strokes.
  EXPECT_EQ(list->GetCount(), 2 + 6 + 5);
  list->DeleteAll();
}

}  // namespace
