// The two input grids of the slope-face input dialog, driven as a user drives
// them: cells typed, moved to, clicked, keys, the context menu answered
// through the prompter, the tool buttons.  Geometry of the tools is checked
// against closed formulas (law of cosines, the trapezoid's area, shoelace).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "area_fixtures.h"
#include "interfaces/win/numtext.h"
#include "interfaces/win/prompter_gtest.h"
#include "interfaces/win/textclipboard.h"
#include "slope/area/com100dlg.h"
#include "slope/area/com100grids.h"
#include "slope/state/runstate.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// What the dialog hears from the grids.
struct Host : ICom100GridsHost {
  int drawPrev = 0, dispInfo = 0, addButton = 0;
  std::vector<int> dirty;
  void DrawPrev() override { ++drawPrev; }
  void DispInfo() override { ++dispInfo; }
  void UpdateUIAddbutton() override { ++addButton; }
  void SetSlopeDirty(int d) override { dirty.push_back(d); }
};

struct Side3 {
  double a, b, c;
};

// Shoelace area of the vertices 0..3 of a figure (a triangle's vertex 3 is
// its vertex 0, so the formula holds for both shapes).
double Shoelace(const CTriangle& t) {
  double s = 0;
  for (int i = 0; i < 4; ++i) {
    const CDPoint& p = t.Pt[i];
    const CDPoint& q = t.Pt[(i + 1) % 4];
    s += p.x * q.y - q.x * p.y;
  }
  return std::fabs(s) / 2;
}
double Dist(const CDPoint& p, const CDPoint& q) { return std::hypot(q.x - p.x, q.y - p.y); }
double Heron(double a, double b, double c) {
  const double s = (a + b + c) / 2;
  return std::sqrt(s * (s - a) * (s - b) * (s - c));
}

class Com100GridsTest : public SlopeAreaTest {
 public:
  CBlockArray& site = CCom100::Run().trBlockArray;
  Host host;
  CCom100Grids g{&host};
  CSpreadSheet6& side = g.SideGrid();
  CSpreadSheet6& point = g.PointGrid();

  void SetUp() override {
    site.ApplyDefaultSettings(CCom100::Settings());
    site.AddBlock(new CTriangleBlock("1"));
    Open();
  }
  // What the dialog does when it opens on the site.
  void Open() {
    g.m_pArray = &site;
    g.m_CurBlock = site.m_CurBlock;
    g.m_InputMode = Block().m_InputMode;
    g.SetSpreadStyle();
    g.SetSpreadStyle2();
  }
  CTriangleBlock& Block() { return *site.GetCurBlock(); }
  std::string Cell(int c, int r) { return side.GetCellText(c, r).Trim().str(); }
  std::string PCell(int c, int r) { return point.GetCellText(c, r).Trim().str(); }
  void Type(int c, int r, const char* text) { ASSERT_TRUE(side.UserEditCell(c, r, text)) << c << "," << r; }
  void TypeRow(int r, const Side3& s) {
    Type(1, r, std::to_string(s.a).c_str());
    Type(2, r, std::to_string(s.b).c_str());
    Type(3, r, std::to_string(s.c).c_str());
  }
  void TypeRows(const std::vector<Side3>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) TypeRow(int(i) + 1, rows[i]);
  }
  std::vector<Side3> Sides() {
    std::vector<Side3> out;
    for (int i = 0; i < Block().GetSize(); ++i) {
      const CTriangle* t = Block().GetTriangle(i);
      out.push_back({t->A, t->B, t->C});
    }
    return out;
  }
  static void ExpectSides(const std::vector<Side3>& got, const std::vector<Side3>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_DOUBLE_EQ(got[i].a, want[i].a) << what << " figure " << i;
      EXPECT_DOUBLE_EQ(got[i].b, want[i].b) << what << " figure " << i;
      EXPECT_DOUBLE_EQ(got[i].c, want[i].c) << what << " figure " << i;
    }
  }
  // "行削除" on rows r1..r2 of the grid of the input mode, its question
  // answered (0: none expected); the question's text.
  std::string DeleteRows(int r1, int r2, int answer) {
    CSpreadSheet6& ss = *g.GetActiveSpreadCtrl();
    ss.UserSelectBlock(1, r1, g.m_InputMode == 1 ? 3 : 9, r2);
    TestPrompter prompts;
    prompts.AnswerMenu(CCom100Grids::ID_DEL_SPREAD);
    if (answer) prompts.AnswerMessageBox(answer);
    ss.UserRightClick(1, r1, 0, 0);
    EXPECT_EQ(prompts.Shown().size(), answer ? 2u : 1u);
    return answer ? prompts.Last()->text.str() : std::string();
  }
  // The context menu on the grid of the input mode, answered with `id`.
  void Menu(UINT id, int col, int row) {
    TestPrompter prompts;
    prompts.AnswerMenu(id);
    CSpreadSheet6& ss = *g.GetActiveSpreadCtrl();
    ss.UserRightClick(col, row, 10, 10);
    ASSERT_NE(prompts.Last(), nullptr);
    EXPECT_EQ(prompts.Last()->kind, PromptRecord::Kind::Menu);
  }
  void SetPoints(int n) {
    // A zigzag chain on the plane z = 0, typed in.
    for (int i = 0; i < n; ++i) {
      const double x = 10.0 * (i / 2), y = (i % 2) ? 8.0 : 0.0;
      const std::string xs = std::to_string(x + (i % 2 ? 5.0 : 0.0)), ys = std::to_string(y);
      ASSERT_TRUE(point.UserEditCell(1, i + 1, xs.c_str()));
      ASSERT_TRUE(point.UserEditCell(2, i + 1, ys.c_str()));
      ASSERT_TRUE(point.UserEditCell(3, i + 1, "0"));
    }
    ASSERT_TRUE(point.UserMoveTo(1, n + 1));
  }
};

// ---------------------------------------------------------------- set-up

TEST_F(Com100GridsTest, GridsAreSetUpWithTitlesWidthsDefaultsAndRanges) {
  ASSERT_EQ(side.GetMaxRows(), 200);
  ASSERT_EQ(side.GetMaxCols(), 9);
  const char* titles[] = {"A", "B", "C", "( A )", "( B )", "( C )", "方向", "段差", "形状"};
  for (int c = 1; c <= 9; ++c) {
    EXPECT_EQ(side.GetText(c, 0).str(), titles[c - 1]);
    EXPECT_DOUBLE_EQ(side.GetColWidth(c), c >= 7 ? 7.0 : 6.0) << c;
  }
  EXPECT_EQ(Cell(0, 1), "1");
  EXPECT_EQ(Cell(0, 200), "200");
  EXPECT_EQ(Cell(7, 200), "0");
  EXPECT_EQ(Cell(8, 200), "2");
  EXPECT_EQ(Cell(9, 200), "0");
  // Sides from 0 to 999999.999, typed with three decimals.
  EXPECT_FALSE(side.UserEditCell(1, 1, "-1"));
  EXPECT_FALSE(side.UserEditCell(2, 1, "1000000"));
  EXPECT_FALSE(side.UserEditCell(7, 1, "1"));  // the codes are clicked, not typed
  ASSERT_EQ(point.GetMaxRows(), 200);
  ASSERT_EQ(point.GetMaxCols(), 8);
  const char* ptitles[] = {"x", "y", "z", "No.", "A", "B", "C", "方向"};
  const double pwidths[] = {10, 10, 10, 5, 6, 6, 6, 5};
  for (int c = 1; c <= 8; ++c) {
    EXPECT_EQ(point.GetText(c, 0).str(), ptitles[c - 1]);
    EXPECT_DOUBLE_EQ(point.GetColWidth(c), pwidths[c - 1]) << c;
  }
  EXPECT_TRUE(point.UserEditCell(1, 1, "-999999.999"));
  EXPECT_FALSE(point.UserEditCell(1, 1, "-1000000"));
}

// Numbers are typed at once: the grids close the input method on a click
// and on every key.
TEST_F(Com100GridsTest, ClicksAndKeysCloseTheInputMethod) {
  const int before = g.ImmOffCount();
  side.UserClick(1, 1);
  side.UserKeyDown(48);
  g.m_InputMode = 1;
  point.UserClick(1, 1);
  point.UserKeyDown(48);
  EXPECT_EQ(g.ImmOffCount(), before + 4);
}

// ---------------------------------------------------------------- the edge cases

struct EdgeCase {
  const char* name;
  std::function<void(Com100GridsTest&)> run;
};

class Com100GridsEdgeTest : public Com100GridsTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(Com100GridsEdgeTest, Runs) { GetParam().run(*this); }

const EdgeCase kEdgeCases[] = {
    {"StepCellFollowsA",
     [](Com100GridsTest& t) {
       t.TypeRows({{5, 4, 3}, {3, 4, 2}});
       t.ExpectSides(t.Sides(), {{5, 4, 3}, {3, 4, 2}}, "typed");
       EXPECT_EQ(t.Cell(8, 2), "2");  // A equals the C above: no step
       t.Type(1, 2, "3.5");
       EXPECT_EQ(t.Cell(8, 2), "0");  // a step, 'U'
       EXPECT_EQ(t.Block().GetTriangle(1)->UDN, 0);
       t.Type(1, 2, "3");
       EXPECT_EQ(t.Cell(8, 2), "2");
       t.Type(1, 3, "9");  // B still empty: no figure, its step cell left alone
       EXPECT_EQ(t.Block().GetSize(), 2);
       EXPECT_EQ(t.Cell(8, 3), "2");
     }},
    {"RowWithoutBAndCCannotBeLeftDownwards",
     [](Com100GridsTest& t) {
       t.Type(1, 1, "5");
       EXPECT_FALSE(t.side.UserMoveTo(1, 2));
       EXPECT_EQ(t.side.GetActiveRow(), 1);
       EXPECT_TRUE(t.side.UserMoveTo(2, 1));  // sideways is fine
       t.Type(2, 1, "4");
       EXPECT_TRUE(t.side.UserMoveTo(1, 2));
     }},
    {"DeletingRowsAsksWithFigureNumbers",
     [](Com100GridsTest& t) {
       t.Block().m_Head = 10;
       t.Block().m_HeadFlag = 0;
       t.g.ArrayToSpread();
       t.TypeRows({{5, 4, 3}, {3, 4, 3}, {3, 4, 3}, {3, 4, 3}, {3, 4, 3}, {3, 4, 2}});
       EXPECT_EQ(t.DeleteRows(2, 5, IDCANCEL), "No.11～14 を削除してもよろしいですか？");
       EXPECT_EQ(t.Block().GetSize(), 6);
       EXPECT_EQ(t.DeleteRows(2, 5, IDOK), "No.11～14 を削除してもよろしいですか？");
       t.ExpectSides(t.Sides(), {{5, 4, 3}, {3, 4, 2}}, "after deleting 11 to 14");
       EXPECT_EQ(t.Cell(0, 2), "11");
       EXPECT_EQ(t.Cell(3, 2), "2.000");
       EXPECT_EQ(t.Cell(1, 3), "");
       // Of a block of 3 figures, rows 2 to 5 are figures 11 and 12.
       t.TypeRow(3, {2, 4, 3});
       EXPECT_EQ(t.DeleteRows(2, 5, IDOK), "No.11～12 を削除してもよろしいですか？");
       EXPECT_EQ(t.Block().GetSize(), 1);
       // One row: the one-number question; past the figures: no question.
       t.TypeRow(2, {3, 4, 2});
       EXPECT_EQ(t.DeleteRows(2, 2, IDCANCEL), "No.11 を削除してもよろしいですか？");
       EXPECT_EQ(t.DeleteRows(5, 6, 0), "");
       EXPECT_EQ(t.Block().GetSize(), 2);
     }},
    {"DeletingPointsAsksWithPointNumbers",
     [](Com100GridsTest& t) {
       t.g.m_InputMode = 1;
       t.SetPoints(6);
       ASSERT_EQ(t.Block().GetSize(), 4);
       EXPECT_EQ(t.DeleteRows(2, 4, IDOK), "点 2～4 を削除してもよろしいですか？");
       EXPECT_EQ(t.Block().GetPointCount(), 3);
       EXPECT_EQ(t.Block().GetSize(), 1);
       EXPECT_EQ(t.PCell(1, 2), "20.000");  // point 5 moved up to row 2
       EXPECT_EQ(t.DeleteRows(3, 3, IDCANCEL), "点 3 を削除してもよろしいですか？");
       EXPECT_EQ(t.Block().GetPointCount(), 3);
     }},
    {"EnterInCOfRow3CopiesIntoAOfRow4",
     [](Com100GridsTest& t) {
       t.TypeRows({{5, 4, 3}, {3, 4, 3}, {3, 4, 2.5}});
       ASSERT_EQ(t.side.GetActiveCol(), 3);
       ASSERT_EQ(t.side.GetActiveRow(), 3);
       t.side.UserKeyPress(13);
       EXPECT_EQ(t.Cell(1, 4), "2.500");
       EXPECT_EQ(t.side.GetActiveCol(), 2);  // on B of the next row
       EXPECT_EQ(t.side.GetActiveRow(), 4);
       // Without the copy the cursor lands on A.
       t.site.m_CopyCtoA = 0;
       t.side.UserMoveTo(3, 2);
       t.side.UserKeyPress(13);
       EXPECT_EQ(t.Cell(1, 3), "3.000");
       EXPECT_EQ(t.side.GetActiveCol(), 1);
       EXPECT_EQ(t.side.GetActiveRow(), 3);
       // Elsewhere Enter steps one cell to the right.
       t.side.UserKeyPress(13);
       EXPECT_EQ(t.side.GetActiveCol(), 2);
       EXPECT_EQ(t.side.GetActiveRow(), 3);
     }},
    {"EnterInBracketCCopiesIntoBracketA",
     [](Com100GridsTest& t) {
       t.TypeRows({{5, 4, 3}, {3, 4, 2}});
       t.Type(6, 1, "3.1");
       t.side.UserKeyPress(13);
       EXPECT_EQ(t.Cell(4, 2), "3.100");
       EXPECT_EQ(t.side.GetActiveCol(), 5);
       EXPECT_EQ(t.side.GetActiveRow(), 2);
     }},
    {"LROnRow2Alternates",
     [](Com100GridsTest& t) {
       t.TypeRows({{5, 4, 3}, {3, 4, 2}});
       t.side.UserClick(7, 2);  // the direction cell of row 2 to 'R'
       ASSERT_EQ(t.Cell(7, 2), "1");
       t.side.UserMoveTo(1, 2);
       t.g.OnToolButton(CCom100Grids::IDC_LR);
       for (int r = 3; r <= 200; ++r) ASSERT_EQ(t.Cell(7, r), (r % 2) ? "0" : "1") << r;
       EXPECT_EQ(t.Cell(7, 1), "0");
     }},
    {"DeleteFromColumn1ClearsNothing",
     [](Com100GridsTest& t) {
       t.TypeRows({{5, 4, 3}, {3, 4, 2}});
       t.Type(4, 1, "5");
       t.Type(5, 1, "4");
       t.side.UserSelectBlock(1, 1, 5, 2);
       {
         TestPrompter prompts;  // no question
         t.side.UserKeyDown(46);
         EXPECT_TRUE(prompts.Shown().empty());
       }
       EXPECT_EQ(t.Cell(1, 1), "5.000");
       EXPECT_EQ(t.Cell(4, 1), "5.000");
       // Past column 6 neither; within the brackets after the question.
       t.side.UserSelectBlock(5, 1, 7, 2);
       {
         TestPrompter prompts;
         t.side.UserKeyDown(46);
         EXPECT_TRUE(prompts.Shown().empty());
       }
       t.side.UserSelectBlock(4, 1, 6, 2);
       {
         TestPrompter prompts;
         prompts.AnswerMessageBox(IDCANCEL, "選択した数値をクリアします");
         t.side.UserKeyDown(46);
       }
       EXPECT_EQ(t.Cell(4, 1), "5.000");
       {
         TestPrompter prompts;
         prompts.AnswerMessageBox(IDOK, "選択した数値をクリアします");
         t.side.UserKeyDown(46);
       }
       EXPECT_EQ(t.Cell(4, 1), "");
       EXPECT_EQ(t.Cell(5, 1), "");
       EXPECT_LT(t.Block().GetTriangle(0)->KakkoA, 0.0);  // stored: no bracket
       EXPECT_LT(t.Block().GetTriangle(0)->KakkoB, 0.0);
     }},
    {"PointGridFigureNumbersAndComputedColumns",
     [](Com100GridsTest& t) {
       t.g.m_InputMode = 1;
       t.SetPoints(5);
       ASSERT_EQ(t.Block().GetSize(), 3);
       EXPECT_EQ(t.PCell(4, 1), "");
       EXPECT_EQ(t.PCell(4, 2), "");
       EXPECT_EQ(t.PCell(4, 3), "1");
       EXPECT_EQ(t.PCell(4, 4), "2");
       EXPECT_EQ(t.PCell(4, 5), "3");
       EXPECT_EQ(t.PCell(4, 6), "");
       EXPECT_EQ(t.PCell(8, 6), "0");
       // Figure 1 from points (0,0), (5,8), (10,0): sides as the distances
       // (held to the millimetre).
       const CTriangle* f = t.Block().GetTriangle(0);
       const double d01 = std::round(std::hypot(5.0, 8.0) * 1000) / 1000, d12 = d01, d02 = 10.0;
       const double sides[3] = {f->A, f->B, f->C};
       std::vector<double> got(sides, sides + 3), want = {d01, d12, d02};
       std::sort(got.begin(), got.end());
       std::sort(want.begin(), want.end());
       for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[size_t(k)], want[size_t(k)], 1e-9);
       EXPECT_EQ(t.PCell(5, 3), numtext::ToFixed(f->A, 3));
       // The computed columns cannot be entered, typed or pasted into.
       t.point.UserMoveTo(3, 2);
       EXPECT_FALSE(t.point.UserMoveTo(4, 2));
       EXPECT_FALSE(t.point.UserMoveTo(8, 3));
       EXPECT_EQ(t.point.GetActiveCol(), 3);
       EXPECT_FALSE(t.point.UserEditCell(5, 3, "1"));
       EXPECT_FALSE(t.point.Accepts(4, 3, "7"));
     }},
    {"PastedBlockOfRows",
     [](Com100GridsTest& t) {
       SetClipboardText("5\t4\t3\t\t\t\t0\t2\t0\r\n3\t4\t2.5\t\t\t\t0\t2\t0\r\n2.5\t3\t2\t\t\t\t0\t2\t0\r\n");
       t.side.UserMoveTo(1, 1);
       t.Menu(CCom100Grids::ID_CLIPBOARD_PASTE, 1, 1);
       t.ExpectSides(t.Sides(), {{5, 4, 3}, {3, 4, 2.5}, {2.5, 3, 2}}, "pasted");
       EXPECT_EQ(t.g.m_StopIndex, -1);
       EXPECT_EQ(t.host.dirty, std::vector<int>{1});
       // Copied back as tab-separated text, pasted again two rows down.
       t.side.UserSelectBlock(1, 1, 9, 2);
       t.Menu(CCom100Grids::ID_CLIPBOARD_COPY, 1, 1);
       EXPECT_EQ(GetClipboardText().str().substr(0, 26), "5.000\t4.000\t3.000\t\t\t\t0\t2\t0");
       t.side.UserMoveTo(1, 3);
       t.side.ClearBlock();
       t.Menu(CCom100Grids::ID_CLIPBOARD_PASTE, 1, 3);
       t.ExpectSides(t.Sides(), {{5, 4, 3}, {3, 4, 2.5}, {5, 4, 3}, {3, 4, 2.5}}, "pasted twice");
     }},
    {"InsertedRowIsEmptyAndStopsTheLayout",
     [](Com100GridsTest& t) {
       t.TypeRows({{5, 4, 3}, {3, 4, 3}, {3, 4, 2}});
       t.Type(4, 2, "3.3");
       t.side.UserMoveTo(1, 2);
       t.Menu(CCom100Grids::ID_INS_SPREAD, 1, 2);
       for (int c = 1; c <= 6; ++c) EXPECT_EQ(t.Cell(c, 2), "") << c;
       EXPECT_EQ(t.Cell(1, 3), "3.000");
       EXPECT_EQ(t.Cell(4, 3), "3.300");
       ASSERT_EQ(t.Block().GetSize(), 4);
       EXPECT_EQ(t.g.m_StopIndex, 1);  // the empty figure stops the layout
       // The next edit keeps the inserted row empty: no copy of the old sides.
       // (The empty row cannot be left downwards.)
       EXPECT_FALSE(t.side.UserMoveTo(1, 4));
       t.Type(5, 1, "4");
       ASSERT_EQ(t.Block().GetSize(), 4);
       EXPECT_LT(t.Block().GetTriangle(1)->B, 0.0);
       EXPECT_EQ(t.g.m_StopIndex, 1);
       t.TypeRow(2, {3, 4, 3});
       EXPECT_EQ(t.g.m_StopIndex, -1);
       t.ExpectSides(t.Sides(), {{5, 4, 3}, {3, 4, 3}, {3, 4, 3}, {3, 4, 2}}, "filled");
     }},
    {"FaultyRowBetweenFilledRowsStaysAFigure",
     [](Com100GridsTest& t) {
       t.TypeRows({{5, 4, 3}, {3, 4, 3}, {3, 4, 3}, {3, 4, 2}});
       const int infoBefore = t.host.dispInfo;
       t.Type(2, 2, "");  // B of row 2 emptied
       ASSERT_EQ(t.Block().GetSize(), 4);  // the figures after it stay
       EXPECT_LT(t.Block().GetTriangle(1)->B, 0.0);
       EXPECT_DOUBLE_EQ(t.Block().GetTriangle(3)->C, 2.0);
       EXPECT_EQ(t.g.m_StopIndex, 1);
       EXPECT_GT(t.host.dispInfo, infoBefore);
       t.Type(2, 2, "4");
       EXPECT_EQ(t.g.m_StopIndex, -1);
       // Sides that form no triangle stop the layout at that figure too.
       t.Type(3, 3, "9");
       EXPECT_EQ(t.g.m_StopIndex, 2);
       EXPECT_EQ(t.Block().GetSize(), 4);
     }},
    {"StoringOneRowPastTheFiguresLeavesNoEmptyFigures",
     [](Com100GridsTest& t) {
       t.TypeRows({{5, 4, 3}, {3, 4, 2}});
       // Row 4 written by the dialog (no change event), row 3 empty; the
       // step cell of row 4 clicked stores one row.
       t.side.SetText(1, 4, "2");
       t.side.SetText(2, 4, "3");
       t.side.SetText(3, 4, "2");
       t.side.UserClick(8, 4);
       ASSERT_EQ(t.Block().GetSize(), 4);
       for (int i = 0; i < 4; ++i) ASSERT_NE(t.Block().GetTriangle(i), nullptr) << i;
       EXPECT_EQ(t.g.m_StopIndex, 2);  // the empty row 3 is where the layout stops
       t.TypeRow(3, {2, 3, 2});
       EXPECT_EQ(t.g.m_StopIndex, -1);
     }},
    {"StepCellClickTurnsUAndD",
     [](Com100GridsTest& t) {
       t.TypeRows({{5, 4, 3}, {2.5, 4, 2}});
       EXPECT_EQ(t.Cell(8, 2), "0");
       t.side.UserClick(8, 2);
       EXPECT_EQ(t.Cell(8, 2), "1");
       EXPECT_EQ(t.Block().GetTriangle(1)->UDN, 1);
       t.side.UserClick(8, 2);
       EXPECT_EQ(t.Cell(8, 2), "0");
       t.side.UserClick(8, 1);  // the first row has no step
       EXPECT_EQ(t.Cell(8, 1), "2");
     }},
    {"ShapeCellClickMakesATrapezoid",
     [](Com100GridsTest& t) {
       t.TypeRows({{5, 4, 3}});
       t.side.UserClick(9, 1);
       EXPECT_EQ(t.Cell(9, 1), "1");
       EXPECT_EQ(t.Block().GetTriangle(0)->SD, 1);
       EXPECT_NEAR(Shoelace(*t.Block().GetTriangle(0)), (5 + 3) * 4 / 2.0, 1e-9);
     }},
    {"LowerCaseLAndRToggleTheDirection",
     [](Com100GridsTest& t) {
       t.TypeRows({{5, 4, 3}, {3, 4, 2}});
       t.side.UserMoveTo(2, 2);
       t.side.UserKeyPress('r');
       EXPECT_EQ(t.Cell(7, 2), "1");
       EXPECT_EQ(t.Block().GetTriangle(1)->LR, 1);
       t.side.UserKeyPress('l');
       EXPECT_EQ(t.Cell(7, 2), "0");
       t.side.UserKeyPress('x');
       EXPECT_EQ(t.Cell(7, 2), "0");
     }},
};

INSTANTIATE_TEST_SUITE_P(Grid, Com100GridsEdgeTest, ::testing::ValuesIn(kEdgeCases),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the tools

// "台形" from row 2 on: those figures become right trapezoids with A and C
// parallel and B their height.
TEST_F(Com100GridsTest, TrapezoidToolFromTheActiveRow) {
  TypeRows({{5, 4, 3}, {3, 2, 3}, {3, 2, 2}});
  side.UserMoveTo(1, 2);
  g.OnToolButton(CCom100Grids::IDC_DAIKEI);
  EXPECT_EQ(Cell(9, 1), "0");
  for (int r = 2; r <= 200; ++r) ASSERT_EQ(Cell(9, r), "1") << r;
  ASSERT_EQ(g.m_StopIndex, -1);
  EXPECT_EQ(Block().GetTriangle(0)->SD, 0);
  EXPECT_NEAR(Shoelace(*Block().GetTriangle(0)), Heron(5, 4, 3), 1e-9);
  for (int i = 1; i <= 2; ++i) {
    const CTriangle& f = *Block().GetTriangle(i);
    EXPECT_EQ(f.SD, 1);
    EXPECT_NEAR(Dist(f.Pt[0], f.Pt[1]), f.A, 1e-9) << i;
    EXPECT_NEAR(Dist(f.Pt[2], f.Pt[3]), f.C, 1e-9) << i;
    EXPECT_NEAR(Shoelace(f), (f.A + f.C) * f.B / 2, 1e-9) << i;
    // A and C parallel: the cross product of their directions is 0.
    const double ax = f.Pt[1].x - f.Pt[0].x, ay = f.Pt[1].y - f.Pt[0].y;
    const double cx = f.Pt[3].x - f.Pt[2].x, cy = f.Pt[3].y - f.Pt[2].y;
    EXPECT_NEAR(ax * cy - ay * cx, 0.0, 1e-9) << i;
  }
}

// "水平" turns the block so that side B of the active row's figure is drawn
// horizontal: by the law of cosines B leaves vertex 1 at acos((A²+B²-C²)/2AB)
// from side A.
TEST_F(Com100GridsTest, HorizontalToolTurnsSideBLevel) {
  TypeRows({{5, 4, 3}, {3, 4, 2}});
  ASSERT_EQ(g.m_StopIndex, -1);
  struct Case {
    int row;
  } cases[] = {{1}, {2}};
  for (const Case& c : cases) {
    side.UserMoveTo(1, c.row);
    g.OnToolButton(CCom100Grids::IDC_HORIZON);
    const CTriangle& f = *Block().GetTriangle(c.row - 1);
    // Side B of the turned figure: its direction rotated by the block angle.
    const double dx = f.Pt[2].x - f.Pt[1].x, dy = f.Pt[2].y - f.Pt[1].y;
    const double ca = std::cos(Block().m_Angle), sa = std::sin(Block().m_Angle);
    EXPECT_NEAR(dx * sa + dy * ca, 0.0, 1e-9) << c.row;  // no height: level
    EXPECT_GT(dx * ca - dy * sa, 0.0) << c.row;          // drawn left to right
    EXPECT_NEAR(std::hypot(dx, dy), f.B, 1e-9);
  }
  // The first figure by formula: A runs down the y axis from (0, 0); B
  // leaves (0, -5) at acos(0.8) from the upward direction.
  side.UserMoveTo(1, 1);
  g.OnToolButton(CCom100Grids::IDC_HORIZON);
  const double theta = std::acos((25.0 + 16.0 - 9.0) / (2 * 5 * 4));
  const CTriangle& f0 = *Block().GetTriangle(0);
  const double sx = f0.LR == 0 ? 1.0 : -1.0;
  const double expected = -std::atan2(4 * std::cos(theta), sx * 4 * std::sin(theta));
  EXPECT_NEAR(std::cos(Block().m_Angle), std::cos(expected), 1e-9);
  EXPECT_NEAR(std::sin(Block().m_Angle), std::sin(expected), 1e-9);
  // A row without a figure turns nothing.
  const double before = Block().m_Angle;
  side.UserMoveTo(2, 2);
  side.UserMoveTo(1, 3);
  g.OnToolButton(CCom100Grids::IDC_HORIZON);
  EXPECT_EQ(Block().m_Angle, before);
}

// "反転" reverses the strip: the last figure first, A and C exchanged, the
// directions mirrored; laid out again, each figure keeps its sides and the
// strip its area.
TEST_F(Com100GridsTest, ReverseToolTurnsTheStripAround) {
  TypeRows({{5, 4, 3}, {3, 4, 2.5}, {2.5, 3, 2}});
  Type(4, 1, "5.1");
  g.OnToolButton(CCom100Grids::IDC_REVERSE);
  ExpectSides(Sides(), {{2, 3, 2.5}, {2.5, 4, 3}, {3, 4, 5}}, "reversed");
  EXPECT_DOUBLE_EQ(Block().GetTriangle(2)->KakkoC, 5.1);
  EXPECT_EQ(Cell(3, 1), "2.500");
  EXPECT_EQ(Cell(6, 3), "5.100");
  ASSERT_EQ(g.m_StopIndex, -1);
  double total = 0;
  for (int i = 0; i < 3; ++i) {
    const CTriangle& f = *Block().GetTriangle(i);
    EXPECT_NEAR(Dist(f.Pt[0], f.Pt[1]), f.A, 1e-9) << i;
    EXPECT_NEAR(Dist(f.Pt[1], f.Pt[2]), f.B, 1e-9) << i;
    EXPECT_NEAR(Dist(f.Pt[2], f.Pt[0]), f.C, 1e-9) << i;
    total += Shoelace(f);
  }
  EXPECT_NEAR(total, Heron(5, 4, 3) + Heron(3, 4, 2.5) + Heron(2.5, 3, 2), 1e-9);
  // Twice gives the strip back.
  g.OnToolButton(CCom100Grids::IDC_REVERSE);
  ExpectSides(Sides(), {{5, 4, 3}, {3, 4, 2.5}, {2.5, 3, 2}}, "reversed twice");
}

// "（  ）　にコピー" copies every side into its bracket, rounded as a
// bracketed side (kind 2: two digits, rounded up by default).
TEST_F(Com100GridsTest, CopyToBracketsRoundsAsBracketedSides) {
  TypeRows({{5.123, 4.001, 3.5}});
  g.OnToolButton(CCom100Grids::IDC_COPYKAKKO);
  const CTriangle& f = *Block().GetTriangle(0);
  EXPECT_DOUBLE_EQ(f.KakkoA, 5.13);
  EXPECT_DOUBLE_EQ(f.KakkoB, 4.01);
  EXPECT_DOUBLE_EQ(f.KakkoC, 3.5);
  EXPECT_EQ(Cell(4, 1), "5.130");
  EXPECT_EQ(Cell(6, 1), "3.500");
}

// Every change of the grids marks the site unsaved; looking around does not.
TEST_F(Com100GridsTest, EveryChangeMarksTheSiteUnsaved) {
  struct Case {
    const char* name;
    std::function<void()> act;
    bool dirty;
    std::function<void()> prepare = [] {};
  };
  const Case cases[] = {
      {"moving about", [&] { side.UserMoveTo(2, 1), side.UserMoveTo(1, 2); }, false},
      {"typing", [&] { Type(2, 3, "3.9"); }, true},
      {"LR", [&] { side.UserMoveTo(1, 1), g.OnToolButton(CCom100Grids::IDC_LR); }, true},
      {"台形", [&] { g.OnToolButton(CCom100Grids::IDC_DAIKEI); }, true},
      {"水平", [&] { g.OnToolButton(CCom100Grids::IDC_HORIZON); }, true},
      {"反転", [&] { g.OnToolButton(CCom100Grids::IDC_REVERSE); }, true},
      {"にコピー", [&] { g.OnToolButton(CCom100Grids::IDC_COPYKAKKO); }, true},
      {"行挿入", [&] { side.UserMoveTo(1, 2), Menu(CCom100Grids::ID_INS_SPREAD, 1, 2); }, true},
      {"行削除", [&] { DeleteRows(2, 2, IDOK); }, true},
      {"行削除 cancelled", [&] { DeleteRows(2, 2, IDCANCEL); }, false},
      {"貼り付け",
       [&] {
         SetClipboardText("6\t5\t4\r\n");
         side.UserMoveTo(1, 1);
         Menu(CCom100Grids::ID_CLIPBOARD_PASTE, 1, 1);
       },
       true},
      {"コピー", [&] { Menu(CCom100Grids::ID_CLIPBOARD_COPY, 1, 1); }, false},
      {"step cell", [&] { side.UserClick(8, 3); }, true},
      {"direction key", [&] { side.UserMoveTo(1, 1), side.UserKeyPress('r'); }, true},
  };
  for (const Case& c : cases) {
    site.RemoveAllBlocks();
    site.AddBlock(new CTriangleBlock("1"));
    Open();
    TypeRows({{5, 4, 3}, {3, 4, 2.5}, {2, 3, 2}});
    side.UserMoveTo(1, 3);
    c.prepare();
    host.dirty.clear();
    c.act();
    EXPECT_EQ(!host.dirty.empty(), c.dirty) << c.name;
    for (int d : host.dirty) EXPECT_EQ(d, 1) << c.name;
  }
}

// The point grid stores its points when a cell is left: a changed point
// marks the site unsaved and rebuilds the figures; leaving unchanged does not.
TEST_F(Com100GridsTest, PointGridStoresOnLeavingACell) {
  Block().m_InputMode = 1;
  Open();
  SetPoints(4);
  EXPECT_EQ(Block().GetPointCount(), 4);
  EXPECT_EQ(Block().GetSize(), 2);
  EXPECT_FALSE(host.dirty.empty());
  host.dirty.clear();
  point.UserMoveTo(1, 1);
  point.UserMoveTo(2, 1);
  EXPECT_TRUE(host.dirty.empty());
  // Enter in z goes to x of the next row.
  point.UserMoveTo(3, 2);
  point.UserKeyDown(13);
  EXPECT_EQ(point.GetActiveCol(), 1);
  EXPECT_EQ(point.GetActiveRow(), 3);
  // "行挿入" on a point: an unset point, the chain ends before it.
  point.UserMoveTo(1, 2);
  Menu(CCom100Grids::ID_INS_SPREAD, 1, 2);
  EXPECT_EQ(Block().GetPointCount(), 1);
  EXPECT_EQ(Block().GetSize(), 0);
  EXPECT_EQ(PCell(1, 2), "");
  EXPECT_EQ(PCell(1, 3), "5.000");
  EXPECT_FALSE(host.dirty.empty());
}

// The grids inside the input dialog: typing into the side grid lays the
// block out, shows its area on the information line ("エラー" while a row
// between filled rows is faulty) and marks the run's site unsaved; a tool
// pressed by its control id reaches the grids.
TEST_F(SlopeAreaTest, GridsInsideTheInputDialog) {
  CBlockArray& site = CCom100::Run().trBlockArray;
  site.AddBlock(new CTriangleBlock("1"));
  auto side = [](CDialog& d) -> CGridCtrl& { return *d.GridControl(CCom100_Dlg::IDC_SIDEGRID); };
  const double area = 6.0 + std::ceil(Heron(3, 4, 2) * 100) / 100;  // rounded up to two places by default
  char text[64];
  std::snprintf(text, sizeof text, "面積: %.2f", area);
  DialogScript s("CCom100_Dlg");
  s.ExpectVisible(CCom100_Dlg::IDC_SIDEGRID, true)
      .Do([&](CDialog& d) {
        const char* cells[2][3] = {{"5", "4", "3"}, {"3", "4", "2"}};
        for (int r = 1; r <= 2; ++r)
          for (int c = 1; c <= 3; ++c) ASSERT_TRUE(side(d).UserEditCell(c, r, cells[r - 1][c - 1]));
      })
      .ExpectText(CCom100_Dlg::IDC_INFO, text)
      .ExpectEnabled(CCom100_Dlg::IDC_ADDSTROKE, true)
      .Do([&](CDialog& d) {
        EXPECT_EQ(CCom100::Run().unsaved, 1);
        ASSERT_TRUE(side(d).UserEditCell(1, 3, "2"));
        ASSERT_TRUE(side(d).UserEditCell(2, 3, "3"));
        ASSERT_TRUE(side(d).UserEditCell(3, 3, "2"));
        ASSERT_TRUE(side(d).UserEditCell(2, 2, ""));  // row 2 faulty between filled rows
      })
      .ExpectText(CCom100_Dlg::IDC_INFO, "エラー")
      .Do([&](CDialog& d) { ASSERT_TRUE(side(d).UserEditCell(2, 2, "4")); })
      .Press(CCom100_Dlg::IDC_REVERSE)
      .Do([&](CDialog& d) {
        EXPECT_EQ(side(d).GetText(1, 1).Trim(), CString("2.000"));
        EXPECT_EQ(side(d).GetText(3, 3).Trim(), CString("5.000"));
      })
      .Close();
  TestPrompter prompts;
  prompts.ExpectDialog(std::move(s));
  CCom100_Dlg dlg;
  dlg.SetBlockArray(&site);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(site.GetBlock(0)->GetSize(), 3);
  EXPECT_DOUBLE_EQ(site.GetBlock(0)->GetTriangle(0)->A, 2.0);
}

}  // namespace
