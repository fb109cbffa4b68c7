// The arrow-line commands (35 free start, 29 first segment at right angles)
// driven the way a user draws them: select the lines and arcs, click the
// start (or the start stroke), the bend and the end, answer the text dialog.
#include <gtest/gtest.h>

#include <cmath>

#include "commands/annotate/com29.h"
#include "commands/annotate/com35.h"
#include "commands/annotate/pulloutdlg.h"
#include "commands/vuxsub4.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/support/command_test.h"

using testsupport::CommandBench;
using testsupport::FakeView;

namespace {

using T = CSetPulloutIronText;

// Fixture for the leader tests: the bench chooses commands and pumps, the view takes the clicks,
// and the prompter holds the scripted dialog answers. A script has to be queued before the click
// that completes a leader, because that click leads to the text dialog.
class Arrow : public testsupport::CommandTest {
 protected:
  // Chooses the command and selects the strokes under the clicks (Enter ends the selection).
  void ChooseAndSelect(int number, const std::vector<CDPoint>& picks) {
    bench.Choose(number);
    // A failed ASSERT leaves only this helper and the calling test runs on, so tests that go on to
    // use the command check their own pointer again.
    ASSERT_NE(Command(), nullptr);
    for (const CDPoint& p : picks) view.Click(p.x, p.y);
    view.Enter();
    bench.Pump();
  }

  TestPrompter prompts;
};

TEST_F(Arrow, ThreeParallelLinesGiveThreeSortedArrowPoints) {
  for (double y : {100.0, 120.0, 140.0}) Add(new CLine(CDPoint(50, y), CDPoint(250, y)));
  // The remembered text is a static that outlives a single test, so it is set here to make the
  // first ExpectText independent of what ran before.
  CCom35::s_strLastText = "ここに文字を入力します";
  prompts.ExpectDialog(DialogScript("CSetPulloutIronText")
                           .ExpectText(T::IDC_TEXT, "ここに文字を入力します")
                           .SetText(T::IDC_SECOND, "D")
                           .SetText(T::IDC_THIRD, "13")
                           .SetText(T::IDC_TEXT, "主筋")
                           .SetText(T::IDC_WIDTH, "4")
                           .SetText(T::IDC_HEIGHT, "5")
                           .Press(IDOK));
  bench.Choose(35);
  EXPECT_EQ(Guide(), CString("矢印記号を追加する場所の直線を選択してください。"));
  // Only lines and arcs can be picked while selecting.
  EXPECT_EQ(CText::bAbleSnap, FALSE);
  for (double y : {100.0, 120.0, 140.0}) view.Click(150, y);
  view.Enter();
  bench.Pump();
  EXPECT_EQ(CText::bAbleSnap, TRUE) << "the pick filter is back after the selection";
  EXPECT_EQ(Guide(), CString("矢印記号の先端の位置を指定してください。"));
  view.Click(150, 141);  // the start lands on the line y = 140
  view.Move(150, 80);
  // The height 90 lies between the bend at 80 and the lowest line at 100, so only the leader's own
  // preview can light this spot.
  EXPECT_TRUE(view.Lit(150, 90)) << "the first segment follows the cursor";
  view.Click(150, 80);
  view.Move(200, 80);
  view.Click(200, 80);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr) << "the command ends after one leader";
  ASSERT_EQ(view.StrokeCount(), 4);
  auto* iron = dynamic_cast<CPulloutIron*>(view.StrokeAt(3));
  ASSERT_NE(iron, nullptr);
  const CLine* line = iron->GetLine();
  // Five points are three arrow tips, the bend at (150, 80) and the end of the last segment.
  ASSERT_EQ(line->GetSize(), 5);
  // The lines were added with y rising from 100 to 140, but the leader runs from 140 down to 80.
  // The tips are therefore expected as 140, 120, 100: ordered along the leader, not by their order
  // in the store.
  const CDPoint expected[] = {CDPoint(150, 140), CDPoint(150, 120), CDPoint(150, 100), CDPoint(150, 80)};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(line->GetPt(i)->x, expected[i].x, 1e-9) << i;
    EXPECT_NEAR(line->GetPt(i)->y, expected[i].y, 1e-9) << i;
  }
  // The last segment runs towards the end point (the leader sizes it to its texts).
  EXPECT_NEAR(line->GetPt(4)->y, 80, 1e-9);
  EXPECT_GT(line->GetPt(4)->x, 150);
  EXPECT_EQ(iron->GetArrowCount(), 3);
  EXPECT_EQ(iron->GetText()->GetString(), CString("主筋"));
  EXPECT_EQ(iron->GetText2()->GetString(), CString("D"));
  EXPECT_EQ(iron->GetText3()->GetString(), CString("13"));
  EXPECT_DOUBLE_EQ(iron->GetText3()->GetWidth(), 2.0) << "half the main text's width";
  EXPECT_DOUBLE_EQ(iron->GetText3()->GetHeight(), 2.5);
  EXPECT_DOUBLE_EQ(iron->GetText2()->GetSpace(), 0.0);
  ExpectScreenIsARepaint();

  // The texts come back in the next run of either command.
  EXPECT_EQ(CCom35::s_strLastSecond, CString("D"));
  view.Store().ResetSnapAll(1);
  // Command 35 stored these texts and command 29 now opens the dialog, so finding them here shows
  // that both commands share the remembered values.
  prompts.ExpectDialog(DialogScript("CSetPulloutIronText")
                           .ExpectText(T::IDC_TEXT, "主筋")
                           .ExpectText(T::IDC_SECOND, "D")
                           .ExpectText(T::IDC_THIRD, "13")
                           .Press(IDCANCEL));
  ChooseAndSelect(29, {CDPoint(150, 100)});
  view.Click(150, 100);
  view.Click(150, 60);
  view.Click(180, 60);
  bench.Pump();
  EXPECT_EQ(view.StrokeCount(), 4) << "Cancel adds nothing";
  EXPECT_EQ(Command(), nullptr);
}

TEST_F(Arrow, PerpendicularStartSlidesAlongTheStrokeAndIgnoresAMiss) {
  Add(new CLine(CDPoint(100, 100), CDPoint(300, 100)));
  ChooseAndSelect(29, {CDPoint(200, 100)});
  EXPECT_EQ(Guide(), CString("矢印記号の先端の位置を指定してください。"));
  auto* cmd = dynamic_cast<CCom29*>(Command());
  ASSERT_NE(cmd, nullptr);
  // A click far from the selected line still picks it (the nearest one);
  // with nothing selected that reports a hit, nothing starts.
  view.Click(150, 103);
  EXPECT_EQ(Guide(), CString("引出し線の折れ点を指定してください。"));
  view.Move(170, 140);
  // The first click at x = 150 does not fix the tip. Until the bend is chosen, the tip is the foot
  // of the cursor on the line, so (170, 140) gives (170, 100) and (230, 150) gives (230, 100).
  EXPECT_NEAR(cmd->m_ptStart.x, 170, 1e-9) << "the foot follows the cursor's x";
  EXPECT_NEAR(cmd->m_ptStart.y, 100, 1e-9);
  view.Move(230, 150);
  EXPECT_NEAR(cmd->m_ptStart.x, 230, 1e-9);
  EXPECT_TRUE(view.Lit(230, 125)) << "a vertical first segment";
  view.Escape();
  bench.Pump();
  EXPECT_EQ(view.StrokeCount(), 1);
  ExpectScreenIsARepaint();
}

TEST_F(Arrow, PerpendicularStartOnAnArc) {
  // Arc of 0° to 90°, radius 50, about (300, 300).
  Add(new CArc(CDPoint(300, 300), 50, CArc::ARC, 0.0, kPai / 2));
  // Both offsets of the arc's 45° point from the centre: 50 / √2 is about 35.36, which puts the
  // point near (335.36, 335.36).
  const double q = 50 / std::sqrt(2.0);
  ChooseAndSelect(29, {CDPoint(300 + q, 300 + q)});
  auto* cmd = dynamic_cast<CCom29*>(Command());
  ASSERT_NE(cmd, nullptr);
  view.Click(300 + q, 300 + q);
  struct Case {
    const char* name;
    CDPoint cursor;
    CDPoint tip;
  };
  // The tip lies where the line through cursor and centre meets the arc. A cursor at 225° has its
  // opposite direction, 45°, on the arc and so gives the same tip as the first case. From (220,
  // 300) the arc's ends are about 94.3 away at (300, 350) and 130 away at (350, 300), so the 90°
  // end is expected.
  const Case cases[] = {
      {"45° outside the arc", CDPoint(400, 400), CDPoint(300 + q, 300 + q)},
      {"225°, opposite side of the centre", CDPoint(250, 250), CDPoint(300 + q, 300 + q)},
      {"180°: neither way inside, the nearer end", CDPoint(220, 300), CDPoint(300, 350)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.Move(c.cursor.x, c.cursor.y);
    EXPECT_NEAR(cmd->m_ptStart.x, c.tip.x, 1e-6);
    EXPECT_NEAR(cmd->m_ptStart.y, c.tip.y, 1e-6);
  }
  view.Escape();
  bench.Pump();
  ExpectScreenIsARepaint();
}

TEST_F(Arrow, FirstClickOnNothingStartsNoLeaderFromTheOrigin) {
  Add(new CLine(CDPoint(100, 100), CDPoint(300, 100)));
  ChooseAndSelect(29, {CDPoint(200, 100)});
  auto* cmd = dynamic_cast<CCom29*>(Command());
  ASSERT_NE(cmd, nullptr);
  // The selection is remade from the store: clear it so no line reports a hit.
  cmd->CrearSnapList();
  view.Store().ResetSnapAll(1);
  view.Click(200, 150);
  EXPECT_EQ(Guide(), CString("矢印記号の先端の位置を指定してください。")) << "the click is ignored";
  view.Move(50, 50);
  // (25, 25) is the middle of a segment from (0, 0) to the cursor at (50, 50), so it would light
  // up if an unset start were used as a point.
  EXPECT_FALSE(view.Lit(25, 25)) << "no segment from the paper origin";
  view.Escape();
  bench.Pump();
  EXPECT_EQ(view.StrokeCount(), 1);
}

TEST_F(Arrow, EscInEveryStateHandsOverNothing) {
  Add(new CLine(CDPoint(100, 100), CDPoint(300, 100)));
  for (int number : {35, 29}) {
    // Zero, one and two clicks stop the command while it waits for the tip, the bend and the end.
    // A third click would complete the leader and bring up the text dialog, for which this test
    // queues no answers.
    for (int clicks = 0; clicks <= 2; ++clicks) {
      SCOPED_TRACE(std::to_string(number) + " after " + std::to_string(clicks));
      ChooseAndSelect(number, {CDPoint(200, 100)});
      const CDPoint pts[] = {CDPoint(200, 100), CDPoint(200, 150), CDPoint(250, 150)};
      for (int i = 0; i < clicks; ++i) view.Click(pts[i].x, pts[i].y);
      // Once a start exists, this move draws a preview, which gives Esc something to erase before
      // the screen is compared with a repaint.
      view.Move(260, 170);
      view.Escape();
      bench.Pump();
      EXPECT_EQ(Command(), nullptr);
      EXPECT_EQ(view.StrokeCount(), 1);
      EXPECT_EQ(CText::bAbleSnap, TRUE);
      ExpectScreenIsARepaint();
    }
  }
  // Esc during the selection phase puts the pick filter back as well.
  view.Store().ResetSnapAll(1);
  bench.Choose(35);
  EXPECT_EQ(CText::bAbleSnap, FALSE);
  view.Escape();
  bench.Pump();
  EXPECT_EQ(CText::bAbleSnap, TRUE);
}

TEST_F(Arrow, RebarTextsKeepExactSizesAndAreAtMostTwoCharacters) {
  // The dialog works directly on a leader, so no command, view or store takes part in this test.
  CPulloutIron leader;
  leader.GetText()->SetWidth(2.5);
  leader.GetText()->SetHeight(3.5);
  // One spin step adds 1 to the typed fraction, 2.5 to 3.5, instead of snapping to a whole number.
  // The three characters of "D13" are refused and the dialog stays open with the focus on that
  // field. The two full-width characters then pass, so the limit counts characters and not bytes.
  prompts.ExpectDialog(DialogScript("CSetPulloutIronText")
                           .ExpectText(T::IDC_WIDTH, "2.5")
                           .ExpectText(T::IDC_HEIGHT, "3.5")
                           .Do([](CDialog& d) { static_cast<T&>(d).OnSpinDelta(T::IDC_SPIN_WIDTH, 1); })
                           .ExpectText(T::IDC_WIDTH, "3.5")
                           .SetText(T::IDC_SECOND, "D13")
                           .Press(IDOK)
                           .ExpectMessage("2 文字以内で入力してください。")
                           .ExpectFocus(T::IDC_SECOND)
                           .SetText(T::IDC_SECOND, "Ｄ１")  // two characters, four CP932 bytes
                           .Press(IDOK));
  T dlg(&leader);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(leader.GetText2()->GetString(), CString("Ｄ１"));
  EXPECT_DOUBLE_EQ(leader.GetText()->GetWidth(), 3.5);
  EXPECT_DOUBLE_EQ(leader.GetText()->GetHeight(), 3.5);
  // Half of the spun width 3.5; half of the initial 2.5 would be 1.25, so this also shows that the
  // new width is the one used.
  EXPECT_DOUBLE_EQ(leader.GetText3()->GetWidth(), 1.75);
}

}  // namespace
