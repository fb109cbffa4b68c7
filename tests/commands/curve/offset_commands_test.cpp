// The offset, orthogonal and tangent commands (5, 57, 54, 6) driven the way a
// user works: the settings dialogs answered through the prompter, clicks in
// paper coordinates, Enter and Esc; then the new strokes, their group, the
// undo record and the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "commands/curve/com05.h"
#include "commands/curve/com05dlg.h"
#include "commands/curve/com06.h"
#include "commands/curve/com54.h"
#include "commands/curve/com54dlg.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/commands/curve/curve_fixture.h"

namespace {

// Runs the offset, orthogonal and tangent commands with their dialogs answered by a script, then
// checks the strokes they add. A test queues the dialog script before the step that opens the
// dialog, picks a base or circles, moves and clicks, and compares the sorted positions of the new
// lines with hand-computed ones. The settings are static members of the command classes and pass
// from one run to the next, so SetUp puts the defaults back before each test. Base strokes take
// the first indexes in the store, and the helpers count from the first index after them.
struct Settings05 {
  const char* pitch;
  int unit;
  const char* count;
  UINT mode;
};

// The mode is set first, and the fields it does not use are left alone: no pitch or unit when the
// count is fixed, no count when the pitch is. The empty pitch and the count of 1 in such cases
// therefore never reach the dialog.
DialogScript Com05Script(const Settings05& s, const char* name = "CCom05_Dlg") {
  DialogScript script(name);
  script.SetCheck(s.mode, 1);
  if (s.mode != CCom05_Dlg::IDC_MODE_COUNT) script.SetText(CCom05_Dlg::IDC_PITCH, s.pitch).Select(CCom05_Dlg::IDC_UNIT, s.unit);
  if (s.mode != CCom05_Dlg::IDC_MODE_PITCH) script.SetText(CCom05_Dlg::IDC_COUNT, s.count);
  return script.Press(IDOK);
}

class OffsetCommand : public curvetest::CommandTest {
 protected:
  // The settings live for the run: every test starts from the defaults.
  void SetUp() override {
    curvetest::CommandTest::SetUp();
    for (auto* s : {&CCom05::m_value, &CCom57::m_value}) *s = 1000.0;
    CCom05::m_tanni = CCom57::m_tanni = 0;
    CCom05::m_hon = CCom57::m_hon = 1;
    CCom05::m_haichi = CCom57::m_haichi = 0;
    CCom54::m_pitch = CCom54::m_length1 = CCom54::m_length2 = 1000.0;
    CCom54::m_bKotei = 1;
    CCom54::m_tanni = 0;
  }
  // The y of every new line (strokes from `from` on), sorted; their first x too.
  std::vector<double> NewYs(int from) {
    // Strokes that are not lines are skipped, so one of the wrong kind shows as a list that is too
    // short. Sorting frees the check from the order in which the command adds its copies.
    std::vector<double> ys;
    for (int i = from; i < view.StrokeCount(); ++i)
      if (auto* l = Added<CLine>(i)) ys.push_back(l->GetPt(0)->y);
    std::sort(ys.begin(), ys.end());
    return ys;
  }
  std::set<int> GroupsFrom(int from) {
    std::set<int> g;
    for (int i = from; i < view.StrokeCount(); ++i) g.insert(view.StrokeAt(i)->GetGroupID());
    return g;
  }
  // (The orthogonals turn by 1.570796327, a quarter turn to 4e-10: 1e-6 over 1000 mm.)
  void ExpectNear(const std::vector<double>& got, const std::vector<double>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-6) << i;
  }
};

// ---------------------------------------------------------------- command 5

TEST_F(OffsetCommand, Com05CopiesOnTheCursorSideAsOneGroup) {
  // The mode decides what the cursor gives. Count fixed divides its distance, 30 / 3 = 10. Fixed
  // takes the side alone, so a cursor at 105 still gives a copy at 130. Pitch fixed takes the
  // whole pitches that fit, 35 / 10 giving 3.
  struct Case {
    const char* name;
    Settings05 settings;
    int scale;
    double cursorY;  // the base runs along y = 100
    std::vector<double> expected;
  } cases[] = {
      {"count fixed: 3 copies across 30 mm", {"", 0, "3", CCom05_Dlg::IDC_MODE_COUNT}, 1, 130, {110, 120, 130}},
      {"count fixed, below the base", {"", 0, "3", CCom05_Dlg::IDC_MODE_COUNT}, 1, 70, {70, 80, 90}},
      {"fixed: 10 paper mm, 3 copies", {"10", 2, "3", CCom05_Dlg::IDC_MODE_FIXED}, 1, 105, {110, 120, 130}},
      {"fixed: 1000 real mm at 1:100", {"1000", 0, "3", CCom05_Dlg::IDC_MODE_FIXED}, 100, 105, {110, 120, 130}},
      {"fixed: 1 real m at 1:100", {"1", 1, "3", CCom05_Dlg::IDC_MODE_FIXED}, 100, 105, {110, 120, 130}},
      {"fixed: 0.01 paper m", {"0.01", 3, "3", CCom05_Dlg::IDC_MODE_FIXED}, 1, 105, {110, 120, 130}},
      {"pitch fixed: as many as fit", {"10", 2, "1", CCom05_Dlg::IDC_MODE_PITCH}, 1, 135, {110, 120, 130}},
      {"pitch fixed, closer than one pitch: none", {"10", 2, "1", CCom05_Dlg::IDC_MODE_PITCH}, 1, 108, {}},
      {"pitch 0, pitch fixed: none", {"0", 2, "1", CCom05_Dlg::IDC_MODE_PITCH}, 1, 130, {}},
      {"pitch 0, fixed: none", {"0", 2, "3", CCom05_Dlg::IDC_MODE_FIXED}, 1, 130, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.Store().RemoveAllStrokes();
    // 1000 real mm, or 1 real m, at 1:100 is 10 mm on paper, which is why these cases expect the
    // same lines as a typed pitch of 10 paper mm.
    view.SetScale(c.scale);
    AddLine({CDPoint(50, 100), CDPoint(350, 100)});
    {
      TestPrompter prompts;
      prompts.ExpectDialog(Com05Script(c.settings));
      Choose(5);
    }
    EXPECT_EQ(bench.frame.Guide(), CString("平行線の基になる図形を選択してください。"));
    view.Click(200, 101);
    EXPECT_EQ(Guide(), CString("平行線を追加する位置を指定してください。"));
    // Stops 5 above the final place first. With the pitch fixed at 10 and the cursor at 140 four
    // copies fit, and back at 135 three, so the copies placed must follow the last move.
    view.Move(220, c.cursorY + 5);
    view.Move(200, c.cursorY);
    view.Click(200, c.cursorY);
    bench.Pump();
    ExpectNear(NewYs(1), c.expected);
    if (!c.expected.empty()) {
      const std::set<int> groups = GroupsFrom(1);
      ASSERT_EQ(groups.size(), 1u) << "one new group";
      EXPECT_GT(*groups.begin(), 0);
      ASSERT_TRUE(view.Store().OnUndo());
      EXPECT_EQ(view.StrokeCount(), 1) << "one undo step";
      ASSERT_TRUE(view.Store().OnRedo());
    }
    EXPECT_EQ(view.StrokeAt(0)->GetSnap(), 0) << "the base is no longer selected";
    view.Paint();
    ExpectEscapeLeavesNothing(view.StrokeCount());
  }
  view.SetScale(1);
}

TEST_F(OffsetCommand, Com05OnAPolylineMeasuresFromThePickedSegmentsLine) {
  AddLine({CDPoint(100, 100), CDPoint(200, 100), CDPoint(200, 200)});
  TestPrompter prompts;
  prompts.ExpectDialog(Com05Script({"", 0, "1", CCom05_Dlg::IDC_MODE_COUNT}));
  Choose(5);
  view.Click(150, 101);
  // The cursor is past the end of the picked segment, so its distance is measured to the segment's
  // endless line: 130 - 100 = 30.
  view.Move(300, 130);  // 30 mm above the segment's line, 100 mm from the polyline
  view.Click(300, 130);
  ASSERT_EQ(view.StrokeCount(), 2);
  auto* copy = Added<CLine>(1);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->GetSize(), 3);
  EXPECT_NEAR(copy->GetPt(0)->x, 100, 1e-9);
  EXPECT_NEAR(copy->GetPt(0)->y, 130, 1e-9);
  // The corner moves with both segments: the upright one shifts left from x = 200 to 170, and the
  // two meet at (170, 130), where the copy is cut.
  EXPECT_NEAR(copy->GetPt(1)->x, 170, 1e-9);
  EXPECT_NEAR(copy->GetPt(1)->y, 130, 1e-9);
  EXPECT_NEAR(copy->GetPt(2)->x, 170, 1e-9);
  EXPECT_NEAR(copy->GetPt(2)->y, 200, 1e-9);
  ExpectScreenIsARepaint();
}

TEST_F(OffsetCommand, Com05CountsAreCappedAndArcsStopAtTheirCentre) {
  view.Store().AddTail(new CArc(CDPoint(300, 300), 25));
  view.Store().CountOneUp();
  view.Paint();
  TestPrompter prompts;
  // A count above the limit brings a message and leaves the dialog open, so the same script can go
  // on with a good count.
  prompts.ExpectDialog(DialogScript("CCom05_Dlg")
                           .ExpectChecked(CCom05_Dlg::IDC_MODE_FIXED, 1)
                           .SetText(CCom05_Dlg::IDC_COUNT, "10001")
                           .Press(IDOK)
                           .ExpectMessage("10000")
                           .SetText(CCom05_Dlg::IDC_COUNT, "4")
                           .SetText(CCom05_Dlg::IDC_PITCH, "10")
                           .Select(CCom05_Dlg::IDC_UNIT, 2)
                           .Press(IDOK));
  Choose(5);
  view.Click(325, 300);
  view.Move(310, 300);  // inside: radii 15 and 5; 25 - 30 and 25 - 40 do not exist
  view.Click(310, 300);
  ASSERT_EQ(view.StrokeCount(), 3);
  EXPECT_NEAR(Added<CArc>(1)->GetRad(), 15, 1e-9);
  EXPECT_NEAR(Added<CArc>(2)->GetRad(), 5, 1e-9);
  ExpectScreenIsARepaint();
}

// A fixed pitch takes its count from the cursor and not from the dialog's field, so the check in
// the dialog cannot cap it and the limit has to hold when the copies are made.
TEST_F(OffsetCommand, Com05CountsAreCappedAtTenThousand) {
  AddLine({CDPoint(195, 100), CDPoint(205, 100)});
  TestPrompter prompts;
  // Pitch fixed at a thousandth of a millimetre, 20 mm away: 20000 would fit.
  prompts.ExpectDialog(Com05Script({"0.001", 2, "1", CCom05_Dlg::IDC_MODE_PITCH}));
  Choose(5);
  view.Click(200, 101);
  view.Move(200, 120);
  view.Click(200, 120);
  EXPECT_EQ(view.StrokeCount(), 1 + CCom05::kMaxCount);
}

TEST_F(OffsetCommand, Com05TheCountSpinStepsWithinItsRangeAndRestsWhilePitchIsFixed) {
  AddLine({CDPoint(100, 100), CDPoint(300, 100)});
  TestPrompter prompts;
  // The spin is treated as 10 wide and 20 high: y = 2 falls in the upper half and steps up, y = 18
  // in the lower half and steps down.
  auto up = [](CDialog& d) { EXPECT_TRUE(d.UserClickAt(CCom05_Dlg::IDC_SPIN, CPoint(5, 2), CSize(10, 20))); };
  auto down = [](CDialog& d) { EXPECT_TRUE(d.UserClickAt(CCom05_Dlg::IDC_SPIN, CPoint(5, 18), CSize(10, 20))); };
  prompts.ExpectDialog(DialogScript("CCom05_Dlg")
                           .SetCheck(CCom05_Dlg::IDC_MODE_FIXED, 1)
                           .SetText(CCom05_Dlg::IDC_PITCH, "10")
                           .Select(CCom05_Dlg::IDC_UNIT, 2)
                           .SetText(CCom05_Dlg::IDC_COUNT, "1")
                           .Do(down)  // already at 1: stays
                           .Do(up)
                           .Do(up)
                           .Do(up)
                           .Do(down)  // 3
                           .Do([](CDialog& d) {
                             // With the pitch fixed the count and its spin rest.
                             d.UserSetCheck(CCom05_Dlg::IDC_MODE_PITCH, 1);
                             EXPECT_FALSE(d.UserClickAt(CCom05_Dlg::IDC_SPIN, CPoint(5, 2), CSize(10, 20)));
                             // Back to a mode that uses the count. It still reads 3 afterwards, so
                             // the refused click did not change it: 1, 1, 2, 3, 4, 3.
                             d.UserSetCheck(CCom05_Dlg::IDC_MODE_FIXED, 1);
                           })
                           .ExpectText(CCom05_Dlg::IDC_COUNT, "3")
                           .Press(IDOK));
  Choose(5);
  view.Click(200, 101);
  view.Move(200, 130);
  view.Click(200, 130);
  EXPECT_EQ(NewYs(1), (std::vector<double>{110, 120, 130}));
}

TEST_F(OffsetCommand, Com05CancelEndsTheCommand) {
  TestPrompter prompts;
  // The settings are asked as soon as the command is chosen, so Cancel ends it before a base is
  // picked.
  prompts.ExpectDialog(DialogScript("CCom05_Dlg").Press(IDCANCEL));
  bench.Choose(5);
  EXPECT_EQ(Command(), nullptr);
}

// ---------------------------------------------------------------- command 57

TEST_F(OffsetCommand, Com57TwoBasesCountTwoGiveEightLinesInOneGroup) {
  // Two bases, two sides and a count of 2 give 2 * 2 * 2 = 8 lines, at 10 and 20 on either side of
  // y = 200 and y = 300.
  AddLine({CDPoint(100, 200), CDPoint(300, 200)});
  AddLine({CDPoint(100, 300), CDPoint(300, 300)});
  Choose(57);
  EXPECT_EQ(Guide(), CString("平行線の基の線を選択してください。複数選択可能"));
  view.Click(150, 201);
  view.Click(150, 301);
  {
    TestPrompter prompts;
    prompts.ExpectDialog(DialogScript("CCom05_Dlg")
                             .ExpectText(CCom05_Dlg::IDC_COUNT, "1")
                             .Do([](CDialog& d) { EXPECT_EQ(d.GetWindowText(), CString("平行線（両側）")); })
                             .SetText(CCom05_Dlg::IDC_PITCH, "10")
                             .Select(CCom05_Dlg::IDC_UNIT, 2)
                             .SetText(CCom05_Dlg::IDC_COUNT, "2")
                             .Press(IDOK));
    // Enter closes the selection and opens the dialog, so the prompter has to be alive at this
    // point.
    view.Enter();
  }
  EXPECT_EQ(Guide(), CString("平行線の間隔を指定、１点目を指定してください。"));
  view.Click(200, 201);
  EXPECT_EQ(Guide(), CString("平行線の間隔を指定、２点目を指定してください。"));
  view.Move(200, 230);
  // The two points are 29 apart, but the default mode is fixed and the typed pitch of 10 holds.
  view.Click(200, 230);
  ASSERT_EQ(view.StrokeCount(), 10);
  ExpectNear(NewYs(2), {180, 190, 210, 220, 280, 290, 310, 320});
  EXPECT_EQ(GroupsFrom(2).size(), 1u);
  EXPECT_GT(*GroupsFrom(2).begin(), 0);
  EXPECT_EQ(view.Store().IsSnaped(), 0) << "the selection is cleared";
  ExpectScreenIsARepaint();
  // The same bases again: a further click adds further pairs.
  view.Click(200, 301);
  view.Move(200, 310);
  view.Click(200, 310);
  EXPECT_EQ(view.StrokeCount(), 18);
  // Each click is one undo step; an undo also ends the command.
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), 10);
  EXPECT_EQ(Command(), nullptr);
  // The command has ended, yet the undo works on, because the record belongs to the store: 18, 10,
  // 2 strokes.
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), 2);
}

TEST_F(OffsetCommand, Com57RefusesASelectionOfTextsOnly) {
  auto* text = new CText;
  text->SetOri(CDPoint(200, 200));
  text->SetString("文字");
  view.Store().AddTail(text);
  view.Paint();
  Choose(57);
  view.Click(200, 200);
  // A text can be selected like another stroke; it is refused at Enter, and then the command stays
  // in its choosing step.
  ASSERT_EQ(view.Store().IsSnaped(), 1);
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDOK, "直線、円、または 曲線 を選択してください。");
  view.Enter();
  EXPECT_EQ(Command()->m_bSelecting, 1) << "choosing goes on";
  EXPECT_EQ(view.StrokeCount(), 1);
}

// ---------------------------------------------------------------- command 54

class OrthogonalLines : public OffsetCommand {
 protected:
  // Picks the base at `pick` and answers the dialog with fixed lengths.
  void Start(CDPoint pick, const char* pitch, const char* l1, const char* l2) {
    // Unchecking the box makes the typed lengths count. The captions depend on the base, so the
    // dialog comes with the pick, and the prompter must live until the click is done.
    TestPrompter prompts;
    prompts.ExpectDialog(DialogScript("CCom54Dlg")
                             .SetCheck(CCom54Dlg::IDC_KOTEI, 0)
                             .SetText(CCom54Dlg::IDC_PITCH, pitch)
                             .SetText(CCom54Dlg::IDC_LENGTH1, l1)
                             .SetText(CCom54Dlg::IDC_LENGTH2, l2)
                             .Select(CCom54Dlg::IDC_UNIT, 2)
                             .Press(IDOK));
    Choose(54);
    view.Click(pick.x, pick.y);
  }
  // An orthogonal of a level base has one x for both ends, so the first point is enough to place
  // it.
  std::vector<double> NewXs(int from) {
    std::vector<double> xs;
    for (int i = from; i < view.StrokeCount(); ++i)
      if (auto* l = Added<CLine>(i)) xs.push_back(l->GetPt(0)->x);
    std::sort(xs.begin(), xs.end());
    return xs;
  }
};

TEST_F(OrthogonalLines, StationsForwardAndBackward) {
  // Stations start at the first click and step by the pitch towards the second. Backward from 205
  // the last is 155, since 145 would pass the end at 150; the start is kept and the rest falls at
  // the end.
  struct Case {
    const char* name;
    CDPoint baseA, baseB;
    double startX, endX;
    const char* pitch;
    std::vector<double> expected;
  } cases[] = {
      {"forward", CDPoint(100, 100), CDPoint(400, 100), 150, 200, "10", {150, 160, 170, 180, 190, 200}},
      {"backward: s, s - pitch, ... not below the end", CDPoint(100, 100), CDPoint(400, 100), 205, 150, "10",
       {155, 165, 175, 185, 195, 205}},
      {"a pitch below 0.0001: exactly one line", CDPoint(100, 100), CDPoint(400, 100), 150, 300, "0", {150}},
      {"base drawn right to left", CDPoint(400, 100), CDPoint(100, 100), 150, 170, "10", {150, 160, 170}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.Store().RemoveAllStrokes();
    AddLine({c.baseA, c.baseB});
    Start(CDPoint(250, 101), c.pitch, "20", "30");
    ASSERT_NE(Command(), nullptr);
    EXPECT_EQ(Guide(), CString("直交線の書出し位置を指定してください。"));
    view.Move(c.startX, 120);
    view.Click(c.startX, 120);
    EXPECT_EQ(Guide(), CString("作成範囲を指定してください。"));
    view.Move(c.endX, 90);
    view.Click(c.endX, 90);
    bench.Pump();
    EXPECT_EQ(Command(), nullptr) << "the command ends after one set";
    ExpectNear(NewXs(1), c.expected);
    // Length 1 ("上の長さ") above the base whichever way it was drawn.
    for (int i = 1; i < view.StrokeCount(); ++i) {
      auto* l = Added<CLine>(i);
      ASSERT_NE(l, nullptr);
      // 20 above and 30 below the base at y = 100 give the ends 120 and 70. Maximum and minimum
      // are taken because the first point may be either end.
      EXPECT_NEAR(std::max(l->GetPt(0)->y, l->GetPt(1)->y), 120, 1e-9);
      EXPECT_NEAR(std::min(l->GetPt(0)->y, l->GetPt(1)->y), 70, 1e-9);
    }
    EXPECT_EQ(GroupsFrom(1).size(), 1u);
    ExpectScreenIsARepaint();
  }
}

TEST_F(OrthogonalLines, TypedStartAndTheCaptionsOfAHorizontalBase) {
  AddLine({CDPoint(100, 100), CDPoint(400, 100)});
  TestPrompter prompts;
  // The box starts checked, as SetUp leaves it, and the length fields are disabled until it is
  // cleared.
  prompts.ExpectDialog(DialogScript("CCom54Dlg")
                           .ExpectText(CCom54Dlg::IDC_LABEL1, "上の長さ")
                           .ExpectText(CCom54Dlg::IDC_LABEL2, "下の長さ")
                           .ExpectEnabled(CCom54Dlg::IDC_LENGTH1, false)
                           .SetCheck(CCom54Dlg::IDC_KOTEI, 0)
                           .ExpectEnabled(CCom54Dlg::IDC_LENGTH1, true)
                           .SetText(CCom54Dlg::IDC_PITCH, "25")
                           .Select(CCom54Dlg::IDC_UNIT, 2)
                           .Press(IDOK));
  Choose(54);
  view.Click(250, 101);
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Window()->IsWindowVisible());
  EXPECT_EQ(Window()->GetValCaption(), CString("書出し位置"));
  // The typed start is measured along the base from its end at x = 100, so 50 gives 150. With a
  // pitch of 25 the last line is at 200, as 225 would pass 210.
  Type("50", 2);
  EXPECT_EQ(Guide(), CString("作成範囲を指定してください。"));
  view.Move(210, 100);
  view.Click(210, 100);
  bench.Pump();
  ExpectNear(NewXs(1), {150, 175, 200});
}

TEST_F(OrthogonalLines, ExtendModeRunsToTheRangeLines) {
  AddLine({CDPoint(100, 100), CDPoint(400, 100)});
  AddLine({CDPoint(100, 150), CDPoint(400, 150)});  // range above
  AddLine({CDPoint(100, 60), CDPoint(175, 60)});    // range below, short
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom54Dlg")
                           .SetCheck(CCom54Dlg::IDC_KOTEI, 1)
                           .SetText(CCom54Dlg::IDC_PITCH, "50")
                           .Select(CCom54Dlg::IDC_UNIT, 2)
                           .Press(IDOK));
  Choose(54);
  view.Click(250, 101);
  EXPECT_EQ(Guide(), CString("範囲を示す線を指定してください。"));
  view.Click(300, 151);
  view.Click(120, 61);
  // Enter ends the choice of range lines; clicks before it pick lines, clicks after it set the
  // start and the end.
  view.Enter();
  EXPECT_EQ(Guide(), CString("直交線の書出し位置を指定してください。"));
  view.Click(150, 100);
  view.Click(250, 100);
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 6);
  // x = 150 meets both range lines; 200 and 250 only the upper one.
  for (int i = 3; i < 6; ++i) {
    auto* l = Added<CLine>(i);
    const double lo = std::min(l->GetPt(0)->y, l->GetPt(1)->y), hi = std::max(l->GetPt(0)->y, l->GetPt(1)->y);
    EXPECT_NEAR(hi, 150, 1e-9);
    // The lower range line ends at x = 175. At 150 the orthogonal reaches it at y = 60; at 200 and
    // 250 it misses and the orthogonal stops on the base at y = 100.
    EXPECT_NEAR(lo, l->GetPt(0)->x < 160 ? 60 : 100, 1e-9);
  }
}

TEST_F(OrthogonalLines, NoRangeLineWithinReachGivesNoLine) {
  AddLine({CDPoint(100, 100), CDPoint(400, 100)});
  AddLine({CDPoint(350, 150), CDPoint(400, 150)});
  TestPrompter prompts;
  // The box is not touched, so the default from SetUp applies and the lines run to the range line.
  // Stations fall at 200, 300 and 400, and the last meets the range line right at its end.
  prompts.ExpectDialog(DialogScript("CCom54Dlg").SetText(CCom54Dlg::IDC_PITCH, "100").Select(CCom54Dlg::IDC_UNIT, 2).Press(IDOK));
  Choose(54);
  view.Click(250, 101);
  view.Click(380, 151);
  view.Enter();
  view.Click(200, 100);
  view.Click(400, 100);
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 3) << "only the station at x = 400 meets the range line";
  EXPECT_NEAR(Added<CLine>(2)->GetPt(0)->x, 400, 1e-7);
}

TEST_F(OrthogonalLines, CancelOrEscapeEndTheCommandWithoutLines) {
  AddLine({CDPoint(100, 100), CDPoint(400, 100)});
  {
    TestPrompter prompts;
    prompts.ExpectDialog(DialogScript("CCom54Dlg").Press(IDCANCEL));
    Choose(54);
    view.Click(250, 101);
    bench.Pump();
  }
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(view.StrokeCount(), 1);
  for (int clicks = 0; clicks <= 2; ++clicks) {
    SCOPED_TRACE(clicks);
    // Cancel or Esc ended the command before, so each round picks the base and answers the dialog
    // anew.
    Start(CDPoint(250, 101), "10", "20", "30");
    if (clicks >= 1) view.Click(150, 120);
    view.Move(200, 130);
    ExpectEscapeLeavesNothing(1);
    EXPECT_EQ(view.StrokeAt(0)->GetSnap(), 0);
  }
}

// ---------------------------------------------------------------- command 6

TEST_F(OffsetCommand, Com06FourTangentsOfTwoEqualCircles) {
  const CDPoint c1(100, 200), c2(200, 200);
  const double r = 20;
  view.Store().AddTail(new CArc(c1, r));
  view.Store().AddTail(new CArc(c2, r));
  view.Store().CountOneUp();
  view.Paint();
  Choose(6);
  EXPECT_EQ(Guide(), CString("接円 １ を選択してください。"));
  view.Click(120, 200);
  view.Click(120, 201);  // the same circle again
  EXPECT_EQ(Guide(), CString("接円 ２ を選択してください。"));
  view.Click(220, 200);
  EXPECT_EQ(Guide(), CString("接線の位置を指定してください。"));
  auto* cmd = dynamic_cast<CCom06*>(Command());
  ASSERT_NE(cmd, nullptr);
  ASSERT_EQ(cmd->m_nSessen, 4);
  // The analytic tangents: y = 180 and y = 220, and the two through the
  // midpoint at the slopes +-tan(asin(r / 50)).
  const double inner = std::tan(std::asin(r / 50.0));
  // Crossing tangents pass the midpoint (150, 200), 50 from each centre, so the sine of their
  // angle is 20 / 50 = 0.4 and the slope about 0.436.
  int outer = 0, crossing = 0;
  for (int i = 0; i < 4; ++i) {
    const CVect& v = cmd->m_vSessen[i];
    SCOPED_TRACE(i);
    EXPECT_NEAR(Hypot(v.start, c1), r, 1e-9) << "starts on circle 1";
    EXPECT_NEAR(Hypot(v.end, c2), r, 1e-9) << "ends on circle 2";
    EXPECT_NEAR(GetDistLP(v.start, v.end, c1), r, 1e-9);
    EXPECT_NEAR(GetDistLP(v.start, v.end, c2), r, 1e-9);
    // Dx cannot be zero: the starts have x up to 120 and the ends from 180 on.
    const double slope = v.GetDy() / v.GetDx();
    if (std::fabs(slope) < 1e-12) {
      ++outer;
      EXPECT_NEAR(std::fabs(v.start.y - 200), r, 1e-9);
    } else {
      ++crossing;
      EXPECT_NEAR(std::fabs(slope), inner, 1e-9);
      EXPECT_NEAR(GetDistLP(v.start, v.end, CDPoint(150, 200)), 0, 1e-9);
    }
  }
  EXPECT_EQ(outer, 2);
  EXPECT_EQ(crossing, 2);
  view.Move(150, 225);
  // The upper outer tangent at y = 220 is 5 away, the crossing ones about 22.9 and the lower outer
  // one 45, so the nearest is placed.
  view.Click(150, 225);
  ASSERT_EQ(view.StrokeCount(), 3);
  auto* line = Added<CLine>(2);
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(line->GetPt(0)->y, 220, 1e-9);
  EXPECT_NEAR(line->GetPt(1)->y, 220, 1e-9);
  EXPECT_EQ(view.StrokeAt(0)->GetSnap(), 0);
  ExpectScreenIsARepaint();
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), 2);
}

TEST_F(OffsetCommand, Com06OffersEachTangentOnceAndNoneOfNoLength) {
  struct Case {
    const char* name;
    CDPoint c2;
    double r2;
    int tangents;  // of length above 0
  };
  // The inside case has centres 20 apart, equal to 40 - 20, so the common tangent touches both
  // circles at (240, 200) and has no length. Apart, the distance 100 exceeds 40 + 30, which gives
  // two outer and two crossing tangents.
  const Case cases[] = {
      {"touching outside: the two outer tangents", CDPoint(250, 200), 30, 2},
      {"touching inside: the one common tangent has no length", CDPoint(220, 200), 20, 0},
      {"apart: four", CDPoint(300, 200), 30, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.Store().RemoveAllStrokes();
    const CDPoint c1(200, 200);
    view.Store().AddTail(new CArc(c1, 40));  // touches at (240, 200)
    view.Store().AddTail(new CArc(c.c2, c.r2));
    view.Store().CountOneUp();
    view.Paint();
    Choose(6);
    view.Click(200, 160);
    // The picks are at the lowest points, away from (240, 200), where the circles of the inside
    // case share a point and a pick could take either.
    view.Click(c.c2.x, c.c2.y - c.r2);
    auto* cmd = dynamic_cast<CCom06*>(Command());
    ASSERT_NE(cmd, nullptr);
    if (c.tangents == 0) {
      EXPECT_EQ(cmd->m_nCT, 1) << "the second circle is refused";
    } else {
      ASSERT_EQ(cmd->m_nSessen, c.tangents);
      for (int i = 0; i < cmd->m_nSessen; ++i) {
        const CVect& v = cmd->m_vSessen[i];
        EXPECT_GT(Hypot(v.start, v.end), 1.0) << i;
        // Tangent to both circles: the centres lie their radius away from the line.
        EXPECT_NEAR(GetDistLP(v.start, v.end, c1), 40, 1e-9) << i;
        EXPECT_NEAR(GetDistLP(v.start, v.end, c.c2), c.r2, 1e-9) << i;
        for (int j = 0; j < i; ++j) {
          const CVect& w = cmd->m_vSessen[j];
          EXPECT_FALSE(Hypot(v.start, w.start) < 1e-6 && Hypot(v.end, w.end) < 1e-6) << i << " repeats " << j;
        }
      }
    }
    bench.Choose(6);  // ends it
    bench.Pump();
  }
}

TEST_F(OffsetCommand, Com06RefusesNestedCircles) {
  view.Store().AddTail(new CArc(CDPoint(200, 200), 50));
  // The centres are 10 apart, less than 50 - 20 = 30, so the smaller circle lies wholly inside the
  // larger and touches it nowhere.
  view.Store().AddTail(new CArc(CDPoint(210, 200), 20));
  view.Paint();
  Choose(6);
  view.Click(250, 200);
  view.Click(230, 200);
  EXPECT_EQ(Command()->m_nCT, 1) << "no common tangent: the second pick is refused";
  ExpectEscapeLeavesNothing(2);
}

}  // namespace
