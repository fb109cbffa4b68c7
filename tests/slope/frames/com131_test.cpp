// Command 131 end to end: the part dialog (197, modeless) scripted by
// control id, clicks in paper coordinates into the command holder, and the
// parts placed in the drawing against the closed form of a row: pitch
// p = spacing · 1000 / scale, n = ⌊L / p⌋, parts at i·p (+ (L − n·p) / 2
// when centred) from P0 for i = 0 … n.
//
// The part is the dialog's first rope: the vertical main rope of 10 m,
// drawn from its origin (the click) upwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/post_queue.h"
#include "interfaces/win/prompter_gtest.h"
#include "slope/area/com131.h"
#include "slope/area/com131dlg.h"
#include "slope/library/vuxsub5.h"
#include "tests/support/command_test.h"

namespace {

using Dlg = CCom131Dlg1;
const CString kPositionGuide = "部材の設定を行い、部材を追加する位置をクリックしてください";
const CString kEndGuide = "部材を追加する終点をクリックしてください";
constexpr double kRopeMetres = 10.0;  // the rope page's first length

// Records what happens to a dialog's window.
class WindowRecord : public DialogSite {
 public:
  void DialogChanged(DialogChange what, UINT) override {
    if (what == DialogChange::Destroyed) destroyed = true;
  }
  bool destroyed = false;
};

class Com131 : public testsupport::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    AttachVuxsub5();
    view.SetScale(200);
    view.Paint();
  }
  void TearDown() override { Pump(); }

  // What the event loop runs after the current event: the holder's and the
  // dialog's posted calls.
  void Pump() {
    for (int round = 0; round < 20; ++round)
      if (bench.Pump() + PumpPosted() == 0) break;
  }
  CCom131* Com() { return static_cast<CCom131*>(Command()); }
  Dlg& D() { return *Com()->GetDialog(); }
  void Start() {
    bench.Choose(131);
    Pump();
    ASSERT_NE(Command(), nullptr);
    ASSERT_NE(Com()->GetDialog(), nullptr);
    ASSERT_TRUE(D().IsWindowVisible());
  }
  static DialogScript Script() { return DialogScript("CCom131Dlg1"); }
  void Drive(const DialogScript& script) {
    TestPrompter prompts;
    EXPECT_TRUE(prompts.Drive(D(), script));
  }
  void RowMode(const char* spacing, int centring) {
    Drive(Script().Press(Dlg::IDC_MULTI).SetText(Dlg::IDC_INTERVAL, spacing).SetCheck(Dlg::IDC_CENTERING, centring));
  }
  // A whole row as the user places it: to P0, click, to P1, click.
  void PlaceRow(CDPoint p0, CDPoint p1) {
    view.Move(p0.x, p0.y);
    view.Click(p0.x, p0.y);
    view.Move((p0.x + p1.x) / 2, (p0.y + p1.y) / 2);
    view.Click(p1.x, p1.y);
  }
  // The insertion points of the ropes placed from stroke `first` on: each
  // rope's lower end.
  std::vector<CDPoint> Origins(int first) {
    std::vector<CDPoint> out;
    for (CStroke* s : StrokesFrom(first)) {
      auto* l = dynamic_cast<CLine*>(s);
      if (!l || l->GetSize() != 2) {
        ADD_FAILURE() << "not a rope";
        continue;
      }
      const CDPoint a = *l->GetPt(0), b = *l->GetPt(1);
      out.push_back(a.y < b.y ? a : b);
    }
    return out;
  }
  static double RopeMm(int scale) { return kRopeMetres * 1000.0 / scale; }
  // Adds line types to the drawing's table (the fake view starts with one).
  void AddLineTypes(int count) {
    for (int i = 0; i < count; ++i)
      view.GetLTypeArray()->Add(new CLineType2(CString::Formatted("線種%d", i + 2), 0, 1, RGB(255, 255, 255),
                                               RGB(255, 255, 255)));
  }
};

// ---------------------------------------------------------------- rows against the closed form

// i · p for i = 0 … n.
std::vector<double> Pitches(double p, int n) {
  std::vector<double> out;
  for (int i = 0; i <= n; ++i) out.push_back(i * p);
  return out;
}

TEST_F(Com131, RowsLayTheirPartsAtThePitchFromTheFirstPointOrCentred) {
  struct Case {
    const char* name;
    int scale;
    const char* spacing;
    int centring;
    CDPoint p0, p1;
    std::vector<double> at;  // distances from P0 along the row (paper mm)
  };
  const Case cases[] = {
      // 4.0 m at 1:200: a pitch of 20 mm.
      {"50 mm", 200, "4.0", 0, {100, 100}, {150, 100}, {0, 20, 40}},
      {"50 mm centred", 200, "4.0", 1, {100, 100}, {150, 100}, {5, 25, 45}},
      {"coincident points", 200, "4.0", 0, {120, 140}, {120, 140}, {0}},
      {"coincident points centred", 200, "4.0", 1, {120, 140}, {120, 140}, {0}},
      {"shorter than the pitch", 200, "4.0", 0, {100, 100}, {112, 100}, {0}},
      {"shorter than the pitch centred", 200, "4.0", 1, {100, 100}, {112, 100}, {6}},
      // Leftwards and down a 3-4-5 slope: 50 mm, 1.0 m at 1:100 is 10 mm;
      // the far end gets its part.
      {"whole pitches on a slope", 100, "1.0", 0, {160, 150}, {130, 110}, {0, 10, 20, 30, 40, 50}},
      {"vertical, centred", 100, "1.5", 1, {300, 100}, {300, 137}, {3.5, 18.5, 33.5}},
      // 1.1 m at 1:250 is 4.4 mm, which 66 mm holds 15 times, though 66 / 4.4
      // comes out just below 15 in binary.
      {"fifteen pitches of an inexact decimal", 250, "1.1", 0, {100, 300}, {166, 300}, Pitches(4.4, 15)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.SetScale(c.scale);
    Start();
    RowMode(c.spacing, c.centring);
    const int before = view.StrokeCount();
    PlaceRow(c.p0, c.p1);
    const std::vector<CDPoint> got = Origins(before);
    ASSERT_EQ(got.size(), c.at.size());
    const double length = std::hypot(c.p1.x - c.p0.x, c.p1.y - c.p0.y);
    for (size_t i = 0; i < got.size(); ++i) {
      const double t = length > 0 ? c.at[i] / length : 0.0;
      EXPECT_NEAR(got[i].x, c.p0.x + (c.p1.x - c.p0.x) * t, 1e-9) << i;
      EXPECT_NEAR(got[i].y, c.p0.y + (c.p1.y - c.p0.y) * t, 1e-9) << i;
    }
    // Each part is the rope, upright, its length at the drawing's scale.
    for (CStroke* s : StrokesFrom(before)) {
      auto* l = static_cast<CLine*>(s);
      EXPECT_NEAR(std::fabs(l->GetPt(0)->y - l->GetPt(1)->y), RopeMm(c.scale), 1e-9);
      EXPECT_EQ(l->GetEntName(), CString("ROPE#φ12#MAIN"));
    }
    EXPECT_EQ(Com()->GetEnBack(), 0) << "the next click starts a new row";
    view.Escape();
    Pump();
    ASSERT_EQ(Command(), nullptr);
  }
}

TEST_F(Com131, ARowIsOneNewGroupAndASinglePartNone) {
  auto* grouped = new CLine(CDPoint(10, 10), CDPoint(20, 10));
  grouped->SetGroupID(7);
  Add(grouped);
  Start();
  RowMode("4.0", 0);
  for (int expected : {8, 9}) {
    const int before = view.StrokeCount();
    PlaceRow({100, 100 + 10.0 * expected}, {150, 100 + 10.0 * expected});
    std::set<int> groups;
    for (CStroke* s : StrokesFrom(before)) groups.insert(s->GetGroupID());
    EXPECT_EQ(groups, std::set<int>{expected});
    EXPECT_EQ(view.StrokeCount() - before, 3);
  }
  Drive(Script().Press(Dlg::IDC_SINGLE));
  const int before = view.StrokeCount();
  view.Click(300, 100);
  view.Click(320, 100);
  ASSERT_EQ(view.StrokeCount() - before, 2);
  for (CStroke* s : StrokesFrom(before)) EXPECT_EQ(s->GetGroupID(), 0);
  EXPECT_EQ(Origins(before), (std::vector<CDPoint>{{300, 100}, {320, 100}}));
}

TEST_F(Com131, EachClickThatPlacesPartsIsOneUndoStep) {
  Start();
  RowMode("4.0", 0);
  PlaceRow({100, 100}, {150, 100});
  Drive(Script().Press(Dlg::IDC_SINGLE));
  view.Click(300, 100);
  ASSERT_EQ(view.StrokeCount(), 4);
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), 3) << "the single part";
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), 0) << "the whole row";
}

// A Shift click fixes the row's end level with its first point.
TEST_F(Com131, ShiftMakesTheRowHorizontal) {
  Start();
  RowMode("4.0", 0);
  view.Click(100, 100);
  view.SetShift(true);
  view.Move(150, 104);
  view.Click(150, 104);
  view.SetShift(false);
  EXPECT_EQ(Origins(0), (std::vector<CDPoint>{{100, 100}, {120, 100}, {140, 100}}));
}

// ---------------------------------------------------------------- the counter

TEST_F(Com131, CtrlWAfterTheFirstPointDropsItAndTakesThePreviewOff) {
  Start();
  EXPECT_EQ(Guide(), kPositionGuide);
  EXPECT_EQ(Com()->GetEnBack(), 0);
  view.Click(100, 100);
  EXPECT_EQ(Guide(), kEndGuide);
  EXPECT_EQ(Com()->GetEnBack(), 1);
  EXPECT_EQ(view.StrokeCount(), 0);
  view.Move(150, 100);
  EXPECT_TRUE(view.Lit(120, 120)) << "the row follows the cursor";
  EXPECT_TRUE(view.Lit(110, 100)) << "with its line";
  view.BackPoint();
  EXPECT_EQ(Com()->GetEnBack(), 0);
  EXPECT_EQ(Guide(), kPositionGuide);
  ExpectScreenIsARepaint();
  // The next click is a new first point.
  view.Click(200, 200);
  EXPECT_EQ(view.StrokeCount(), 0);
  view.Click(250, 200);
  EXPECT_EQ(Origins(0), (std::vector<CDPoint>{{200, 200}, {220, 200}, {240, 200}}));
}

TEST_F(Com131, SingleModeChosenAfterTheFirstPointPlacesOnePartAtTheNextClick) {
  Start();
  view.Click(100, 100);
  ASSERT_EQ(Com()->GetEnBack(), 1);
  Drive(Script().Press(Dlg::IDC_SINGLE).ExpectEnabled(Dlg::IDC_INTERVAL, false));
  EXPECT_EQ(Com()->GetEnBack(), 1) << "the first point stays until the next click";
  view.Move(180, 100);
  EXPECT_TRUE(view.Lit(180, 120)) << "the part follows the cursor";
  EXPECT_FALSE(view.Lit(140, 100)) << "no row line in single mode";
  view.Click(200, 100);
  EXPECT_EQ(Origins(0), (std::vector<CDPoint>{{200, 100}}));
  EXPECT_EQ(Com()->GetEnBack(), 0);
  view.Click(220, 100);
  EXPECT_EQ(Origins(0), (std::vector<CDPoint>{{200, 100}, {220, 100}}));
}

// ---------------------------------------------------------------- line types

TEST_F(Com131, ARowTakesTheViewsLineTypeWhileASinglePartKeepsItsOwn) {
  AddLineTypes(2);
  view.SetCurLType(3);  // the line-type combo: the third entry
  ASSERT_EQ(view.GetDrawingValue(DV_LINETYPE), 2);
  Start();
  const int own = D().GetPart()->GetProperty(PROP_LTYPE);
  ASSERT_NE(own, 2);
  RowMode("4.0", 0);
  PlaceRow({100, 100}, {150, 100});
  ASSERT_EQ(view.StrokeCount(), 3);
  for (CStroke* s : StrokesFrom(0)) EXPECT_EQ(s->GetProperty(PROP_LTYPE), 2);
  Drive(Script().Press(Dlg::IDC_SINGLE));
  view.Click(300, 100);
  ASSERT_EQ(view.StrokeCount(), 4);
  EXPECT_EQ(view.StrokeAt(3)->GetProperty(PROP_LTYPE), own);
}

// Accessories are part blocks: a row of them is one group in the view's
// line type like a row of ropes.
TEST_F(Com131, ARowOfAccessoriesIsOneGroupOfBlocks) {
  AddLineTypes(1);
  view.SetCurLType(2);
  Start();
  Drive(Script().ShowPage(1));
  ASSERT_NE(D().GetPart(), nullptr);
  ASSERT_EQ(D().GetPart()->GetStrokeType(), STROKE_BLOCK);
  RowMode("4.0", 1);
  PlaceRow({100, 100}, {100, 150});
  ASSERT_EQ(view.StrokeCount(), 3);
  const CDPoint origin = static_cast<CBlock*>(D().GetPart())->GetInsertPoint();
  std::set<int> groups;
  double y = 105;  // centred: 5, 25 and 45 mm up the row
  for (CStroke* s : StrokesFrom(0)) {
    ASSERT_EQ(s->GetStrokeType(), STROKE_BLOCK);
    const CDPoint at = static_cast<CBlock*>(s)->GetInsertPoint();
    EXPECT_NEAR(at.x, 100 + origin.x, 1e-9);
    EXPECT_NEAR(at.y, y + origin.y, 1e-9);
    y += 20;
    EXPECT_EQ(s->GetProperty(PROP_LTYPE), 1);
    groups.insert(s->GetGroupID());
  }
  EXPECT_EQ(groups, std::set<int>{1});
}

// ---------------------------------------------------------------- the preview

TEST_F(Com131, ThePartFollowsTheCursorAndLeavesNothingBehind) {
  Start();
  Drive(Script().Press(Dlg::IDC_SINGLE));
  const double top = RopeMm(200);
  view.Move(200, 200);
  EXPECT_TRUE(view.Lit(200, 200 + top / 2));
  view.Move(300, 250);
  EXPECT_FALSE(view.Lit(200, 200 + top / 2));
  EXPECT_TRUE(view.Lit(300, 250 + top / 2));
  // A repaint wipes it; the next move draws it afresh, once.
  view.Paint();
  view.Move(310, 250);
  EXPECT_TRUE(view.Lit(310, 250 + top / 2));
  view.Move(320, 250);
  EXPECT_FALSE(view.Lit(310, 250 + top / 2));
  // The mouse over the dialog takes it off the view.
  D().UserMouseOver();
  ExpectScreenIsARepaint();
  D().UserMouseLeave();
  view.Move(330, 250);
  EXPECT_TRUE(view.Lit(330, 250 + top / 2));
  EXPECT_EQ(view.StrokeCount(), 0);
}

// ---------------------------------------------------------------- the end

TEST_F(Com131, EveryWayToEndClosesTheDialogAndTakesThePreviewOff) {
  enum class End { Enter, Esc, Ok, CloseBox, OtherCommand };
  const struct {
    const char* name;
    End end;
  } cases[] = {{"Enter", End::Enter},
               {"Esc", End::Esc},
               {"OK", End::Ok},
               {"close box", End::CloseBox},
               {"another command", End::OtherCommand}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    WindowRecord record;
    D().SetSite(&record);
    view.Click(100, 100);
    view.Move(150, 100);
    ASSERT_TRUE(view.Lit(120, 120));
    switch (c.end) {
      case End::Enter: view.Enter(); break;
      case End::Esc: view.Escape(); break;
      case End::Ok: Drive(Script().Press(IDOK)); break;
      case End::CloseBox: Drive(Script().Close()); break;
      case End::OtherCommand: bench.Choose(1); break;
    }
    Pump();
    EXPECT_TRUE(record.destroyed);
    if (c.end == End::OtherCommand) {
      ASSERT_NE(Command(), nullptr);
      EXPECT_EQ(dynamic_cast<CCom131*>(Command()), nullptr);
      EXPECT_EQ(bench.frame.command, 1);
    } else {
      EXPECT_EQ(Command(), nullptr);
      EXPECT_EQ(bench.frame.command, 0);
    }
    ExpectScreenIsARepaint();
    EXPECT_EQ(view.StrokeCount(), 0) << "ending places nothing";
    // Moves and clicks after the end reach no dialog.
    view.Move(200, 200);
    bench.Choose(0);
    Pump();
  }
}

// The dialog may end the command from its own OK handler: its window goes
// at once, the object only after the handler (clean under the sanitizers).
TEST_F(Com131, TheDialogOutlivesTheHandlerThatEndsTheCommand) {
  Start();
  CCom131* com = Com();
  Drive(Script().Do([com](CDialog& d) {
    com->OnEntryStroke();
    EXPECT_EQ(com->GetDialog(), nullptr);
    EXPECT_FALSE(d.IsCreated());
    EXPECT_EQ(d.GetWindowText(), CString("防護網付属品を追加"));
  }));
  Pump();
  EXPECT_EQ(Command(), nullptr);
}

// ---------------------------------------------------------------- the limit of a row

TEST_F(Com131, ARowOfMoreThanTenThousandPartsIsRefused) {
  view.SetScale(1000);  // 1 m of spacing is 1 mm on paper
  Start();
  // 100 mm at 0.01 mm: 10 001 parts.
  RowMode("0.01", 0);
  view.Click(100, 100);
  view.Move(200, 100);
  EXPECT_EQ(Guide(), CString(CCom131::kTooManyParts)) << "said while the row is too long";
  EXPECT_FALSE(view.Lit(150, 105)) << "no parts in the preview";
  EXPECT_TRUE(view.Lit(150, 100)) << "the row's line only";
  {
    TestPrompter prompts;
    prompts.AnswerMessageBox(IDOK, "多すぎます");
    view.Click(200, 100);
    EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
  }
  EXPECT_EQ(view.StrokeCount(), 0);
  EXPECT_EQ(Com()->GetEnBack(), 1) << "the first point stays";
  EXPECT_EQ(Guide(), kEndGuide);
  // A shorter row is placed.
  view.Move(150, 100);
  EXPECT_EQ(Guide(), kEndGuide);
  view.Click(150, 100);
  EXPECT_EQ(view.StrokeCount(), 5001);
  // 100 mm at 0.010001 mm: 9 999 pitches, 10 000 parts.
  Drive(Script().SetText(Dlg::IDC_INTERVAL, "0.010001"));
  const int before = view.StrokeCount();
  PlaceRow({100, 200}, {200, 200});
  const std::vector<CDPoint> got = Origins(before);
  ASSERT_EQ(got.size(), 10000u);
  EXPECT_DOUBLE_EQ(got.front().x, 100.0);
  EXPECT_NEAR(got.back().x, 100.0 + 9999 * 0.010001, 1e-9);
}

}  // namespace
