// The leader commands (34 leader, 58 survey line, 62 balloon leader) driven
// the way a user draws them, with their text dialogs answered by script.
#include <gtest/gtest.h>

#include <memory>

#include "commands/annotate/com34.h"
#include "commands/annotate/com58.h"
#include "commands/annotate/com62.h"
#include "commands/annotate/pulloutdlg.h"
#include "commands/vuxsub4.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/support/command_test.h"

using testsupport::CommandBench;
using testsupport::FakeView;

namespace {

// The tests queue the dialog answers in prompts first, then choose a command on the bench, give it
// clicks and keys through the view, pump the posted messages and look at the strokes left in the
// store. The script has to be queued before the step that opens the dialog: commands 34 and 62 ask
// for their text after the points are finished, command 58 asks as soon as it is chosen. The
// commands keep their last settings in statics, so a second run in the same test shows what was
// remembered.
class Leader : public testsupport::CommandTest {
 protected:
  // Gives nullptr when the stroke is of another type, so callers assert the result before they use
  // it.
  CPulloutLine* LeaderAt(int i) { return dynamic_cast<CPulloutLine*>(view.StrokeAt(i)); }

  TestPrompter prompts;
};

using D = CSetPulloutTextDlg;
using B = CSetPulloutBalloonTextDlg;

TEST_F(Leader, LeaderTextIsRememberedForTheNextRun) {
  // The last text is static and outlives the command and the test, so it is set here to make the
  // first expected dialog text independent of the tests that ran before.
  CCom34::s_strLastText = "ここに文字を入力します";
  prompts.ExpectDialog(DialogScript("CSetPulloutTextDlg")
                           .ExpectText(D::IDC_TEXT, "ここに文字を入力します")
                           .ExpectVisible(D::IDC_OFFSET, false)
                           .ExpectVisible(D::IDC_OFFSET_LABEL, false)
                           .SetText(D::IDC_TEXT, "擁壁 A")
                           .Press(IDOK));
  bench.Choose(34);
  EXPECT_EQ(Guide(), CString("引出し線の先端の位置を指定してください。"));
  view.Click(100, 100);
  EXPECT_EQ(Guide(), CString("引出し線の折れ点を指定してください。"));
  view.Move(150, 150);
  // (125, 125) is halfway between the tip and the cursor, and no second point has been clicked
  // yet, so only the rubber band can light it.
  EXPECT_TRUE(view.Lit(125, 125)) << "the band from the tip";
  view.Click(150, 150);
  view.Click(200, 150);
  // Moves the cursor on without a click. The position must not become a fourth point, which the
  // size of 3 below confirms, but it does leave a band that has to be erased.
  view.Move(220, 170);
  view.Enter();
  bench.Pump();
  EXPECT_EQ(Command(), nullptr) << "the command ends after one leader";
  ASSERT_EQ(view.StrokeCount(), 1);
  CPulloutLine* leader = LeaderAt(0);
  ASSERT_NE(leader, nullptr);
  ASSERT_EQ(leader->GetLine()->GetSize(), 3);
  EXPECT_EQ(*leader->GetLine()->GetPt(0), CDPoint(100, 100));
  EXPECT_EQ(*leader->GetLine()->GetPt(1), CDPoint(150, 150));
  // The last segment runs towards the last click (the leader sizes it to its text).
  EXPECT_DOUBLE_EQ(leader->GetLine()->GetPt(2)->y, 150);
  EXPECT_GT(leader->GetLine()->GetPt(2)->x, 150);
  EXPECT_EQ(leader->GetText()->GetString(), CString("擁壁 A"));
  // (210, 160) is halfway between the last click (200, 150) and the last cursor position (220,
  // 170).
  EXPECT_FALSE(view.Lit(210, 160)) << "no band left to the cursor";
  EXPECT_EQ(view.dispGuides.back(), CString("引出し線の文字を入力してください。"));
  // A single undo takes back the whole leader, line and text together.
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), 0);

  // The undo above removed the leader but not the remembered text, so the second dialog must open
  // with what was typed in the first. Two points are enough for a leader this time.
  prompts.ExpectDialog(DialogScript("CSetPulloutTextDlg").ExpectText(D::IDC_TEXT, "擁壁 A").Press(IDOK));
  bench.Choose(34);
  view.Click(100, 100);
  view.Click(120, 100);
  view.Enter();
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 1);
  // Nothing left over means that both scripted dialogs were really opened.
  EXPECT_EQ(prompts.UnusedAnswers(), 0u);
}

// Runs both leader commands through every way of giving up and expects the same end: no command,
// no stroke and a clean picture.
TEST_F(Leader, NothingIsAddedWithoutTwoPointsOrOnCancel) {
  struct Case {
    const char* name;
    int clicks;
    bool escape;
    bool cancelDialog;
  };
  // Only the last case has enough points and ends with Enter, so it is the only one that scripts a
  // dialog. Esc after three points must drop the leader even though there would be enough points
  // to finish it.
  const Case cases[] = {
      {"Esc before any click", 0, true, false},
      {"Enter after one point", 1, false, false},
      {"Esc after one point", 1, true, false},
      {"Esc after three points", 3, true, false},
      {"Cancel in the dialog", 2, false, true},
  };
  for (int number : {34, 62}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(number) + ": " + c.name);
      if (c.cancelDialog) prompts.ExpectDialog(DialogScript().Press(IDCANCEL));
      bench.Choose(number);
      // Each click lands on a new place, (100, 100), (130, 110), (160, 120), so no click repeats
      // an earlier point.
      for (int i = 0; i < c.clicks; ++i) view.Click(100 + 30 * i, 100 + 10 * i);
      // Gives the command a chance to draw a band to the cursor, so that the screen check below
      // would notice one left behind.
      view.Move(300, 300);
      if (c.escape) view.Escape();
      else view.Enter();
      bench.Pump();
      EXPECT_EQ(Command(), nullptr);
      EXPECT_EQ(view.StrokeCount(), 0);
      ExpectScreenIsARepaint();
    }
  }
  // Two dialogs were scripted, one cancel for each command, and both must have been used.
  EXPECT_EQ(prompts.UnusedAnswers(), 0u);
}

TEST_F(Leader, BalloonShapeIsRememberedAndItsTextHasNoSpacing) {
  prompts.ExpectDialog(DialogScript("CSetPulloutBalloonTextDlg")
                           .Select(B::IDC_SHAPE, 1)
                           .SetText(B::IDC_TEXT, "No.1")
                           .SetText(B::IDC_BALLOON_TEXT, "A")
                           .SetText(B::IDC_SPACING, "1.5")
                           .SetText(B::IDC_HEIGHT, "3")
                           .Press(IDOK));
  bench.Choose(62);
  view.Click(100, 100);
  view.Click(150, 150);
  view.Enter();
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 1);
  auto* balloon = dynamic_cast<CPulloutBalloon*>(view.StrokeAt(0));
  ASSERT_NE(balloon, nullptr);
  // Entry 1 of the shape list stands for the square balloon, so a change in the list order shows
  // up here.
  EXPECT_EQ(balloon->GetBalloonType(), CPulloutBalloon::BALLOON_SQUARE);
  EXPECT_EQ(balloon->GetText()->GetString(), CString("No.1"));
  EXPECT_EQ(balloon->GetText2()->GetString(), CString("A"));
  EXPECT_DOUBLE_EQ(balloon->GetText()->GetSpace(), 1.5);
  // The spacing of 1.5 goes to the leader text alone; the text inside the balloon keeps 0, while
  // the height of 3 reaches it as well.
  EXPECT_DOUBLE_EQ(balloon->GetText2()->GetSpace(), 0.0);
  EXPECT_DOUBLE_EQ(balloon->GetText2()->GetHeight(), 3.0);

  // The second run must open with the shape, both texts and the spacing of the first. It is
  // cancelled, so the count below stays at the one balloon already made.
  prompts.ExpectDialog(DialogScript("CSetPulloutBalloonTextDlg")
                           .ExpectSelection(B::IDC_SHAPE, 1)
                           .ExpectText(B::IDC_TEXT, "No.1")
                           .ExpectText(B::IDC_BALLOON_TEXT, "A")
                           .ExpectText(B::IDC_SPACING, "1.5")
                           .Press(IDCANCEL));
  bench.Choose(62);
  view.Click(100, 100);
  view.Click(150, 150);
  view.Enter();
  bench.Pump();
  EXPECT_EQ(view.StrokeCount(), 1);
}

TEST_F(Leader, SurveyLineContinuesTheBaseDirectionPastTheGap) {
  // Both statics are set so that the dialog text and the end points below can be worked out: a gap
  // of 5 after the second base point, then a line of 25.
  CCom58::hanare = 5.0;
  CCom58::length = 25.0;
  prompts.ExpectDialog(DialogScript("CSetPulloutTextDlg")
                           .ExpectVisible(D::IDC_OFFSET, true)
                           .ExpectText(D::IDC_OFFSET, "5")
                           .ExpectText(D::IDC_TEXT, "NO.0 +0.00")
                           .Press(IDOK));
  bench.Choose(58);
  // The dialog has already been answered before the first point is asked for, unlike in commands
  // 34 and 62.
  ASSERT_EQ(prompts.Shown().size(), 1u);
  EXPECT_EQ(prompts.Shown()[0].caption, CString("測線の文字設定"));
  EXPECT_EQ(Guide(), CString("測線の基準点 １ を指定してください。"));
  view.Click(100, 100);
  EXPECT_EQ(Guide(), CString("測線の基準点 ２ を指定してください。"));
  view.Click(100, 100);  // the same point again: ignored
  EXPECT_EQ(Guide(), CString("測線の基準点 ２ を指定してください。"));
  // With the second base point at the cursor, the line would start at y = 120 + 5 = 125 and end at
  // 125 + 25 = 150, so (100, 140) lies on it and (100, 110) between the base points.
  view.Move(100, 120);
  EXPECT_TRUE(view.Lit(100, 110)) << "between the base points";
  EXPECT_TRUE(view.Lit(100, 140)) << "the survey line";
  view.Click(100, 110);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  ASSERT_EQ(view.StrokeCount(), 1);
  CPulloutLine* leader = LeaderAt(0);
  ASSERT_NE(leader, nullptr);
  ASSERT_EQ(leader->GetLine()->GetSize(), 2);
  // The base points (100, 100) and (100, 110) give the upward direction. The line starts 5 past
  // the second one, at y = 115, and ends 25 further on, at y = 140. The base points themselves are
  // not part of the stroke.
  EXPECT_EQ(*leader->GetLine()->GetPt(0), CDPoint(100, 115));
  EXPECT_EQ(*leader->GetLine()->GetPt(1), CDPoint(100, 140));
  EXPECT_EQ(leader->GetText()->GetString(), CString("NO.0 +0.00"));
  EXPECT_EQ(leader->GetMarkPoint()->GetMarkType(), 0);
  ExpectScreenIsARepaint();

  // A new gap from the dialog is kept for the next run.
  prompts.ExpectDialog(DialogScript("CSetPulloutTextDlg")
                           .SetText(D::IDC_OFFSET, "1001")
                           .Press(IDOK)
                           .ExpectMessage("1000")
                           .SetText(D::IDC_OFFSET, "8")
                           .Press(IDOK));
  // The first OK with 1001 is refused with a message that names 1000, and the dialog stays open,
  // so the script can enter 8 and press OK again.
  bench.Choose(58);
  // The gap was accepted with the dialog, so it is kept even though the run ends here without a
  // line.
  view.Escape();
  bench.Pump();
  EXPECT_DOUBLE_EQ(CCom58::hanare, 8.0);
  EXPECT_EQ(view.StrokeCount(), 1);
  // Puts the static gap back, since it would otherwise carry over into later tests.
  CCom58::hanare = 5.0;
}

TEST_F(Leader, SpinStepsAndRangeChecks) {
  // The start values lie off the spin steps on purpose. Width 0.6 goes down to 0.5, stays there on
  // the next press and goes up to 1; spacing 0.05 goes down to 0, and three presses up make 0.3.
  CPulloutLine leader;
  leader.GetText()->SetWidth(0.6);
  leader.GetText()->SetSpace(0.05);
  prompts.ExpectDialog(DialogScript("CSetPulloutTextDlg")
                           .Do([](CDialog& d) { static_cast<D&>(d).OnSpinDelta(D::IDC_SPIN_WIDTH, -1); })
                           .ExpectText(D::IDC_WIDTH, "0.5")
                           .Do([](CDialog& d) { static_cast<D&>(d).OnSpinDelta(D::IDC_SPIN_WIDTH, -1); })
                           .ExpectText(D::IDC_WIDTH, "0.5")
                           .Do([](CDialog& d) { static_cast<D&>(d).OnSpinDelta(D::IDC_SPIN_WIDTH, 1); })
                           .ExpectText(D::IDC_WIDTH, "1")
                           .Do([](CDialog& d) { static_cast<D&>(d).OnSpinDelta(D::IDC_SPIN_SPACING, -1); })
                           .ExpectText(D::IDC_SPACING, "0")
                           .Do([](CDialog& d) { static_cast<D&>(d).OnSpinDelta(D::IDC_SPIN_SPACING, 1); })
                           .Do([](CDialog& d) { static_cast<D&>(d).OnSpinDelta(D::IDC_SPIN_SPACING, 1); })
                           .Do([](CDialog& d) { static_cast<D&>(d).OnSpinDelta(D::IDC_SPIN_SPACING, 1); })
                           .ExpectText(D::IDC_SPACING, "0.3")
                           .SetText(D::IDC_HEIGHT, "0.05")
                           .Press(IDOK)
                           .ExpectMessage("0.1")
                           .ExpectFocus(D::IDC_HEIGHT)
                           .SetText(D::IDC_HEIGHT, "4")
                           .Press(IDOK));
  // The dialog edits the leader it is given. The height of 0.05 is refused and the focus goes to
  // its field; after 4 is entered, OK writes all the values back.
  D dlg(&leader);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_DOUBLE_EQ(leader.GetText()->GetWidth(), 1.0);
  EXPECT_DOUBLE_EQ(leader.GetText()->GetHeight(), 4.0);
  // Three steps of 0.1 need not add up to exactly the double 0.3, hence the tolerance.
  EXPECT_NEAR(leader.GetText()->GetSpace(), 0.3, 1e-12);
}

// The size spins of the three leader text dialogs take clicks on their
// arrows as a user gives them (the upper half steps up, the lower half down),
// each by its dialog's step.
TEST_F(Leader, SizeSpinsStepTheirFieldsWhenTheirArrowsAreClicked) {
  using B = CSetPulloutBalloonTextDlg;
  using I = CSetPulloutIronText;
  // The arrow area is 20 high, so its halves meet at y = 10: y = 2 hits the upper arrow and y = 18
  // the lower one.
  const CPoint up(5, 2), down(5, 18);
  const CSize arrows(10, 20);
  // One row for each dialog, as control ids and steps differ: the spacing goes up by 0.1 in the
  // first two and by 1 in the third.
  const struct {
    const char* dialog;
    UINT height, spinHeight, spacing, spinSpacing;
    const char* heightUp;   // after one press up
    const char* spacingUp;  // after one press up
  } cases[] = {
      {"CSetPulloutTextDlg", D::IDC_HEIGHT, D::IDC_SPIN_HEIGHT, D::IDC_SPACING, D::IDC_SPIN_SPACING, "3.5", "0.1"},
      {"CSetPulloutBalloonTextDlg", B::IDC_HEIGHT, B::IDC_SPIN_HEIGHT, B::IDC_SPACING, B::IDC_SPIN_SPACING, "2.5", "0.1"},
      {"CSetPulloutIronText", I::IDC_HEIGHT, I::IDC_SPIN_HEIGHT, I::IDC_SPACING, I::IDC_SPIN_SPACING, "4", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialog);
    std::unique_ptr<CDialog> dlg;
    // Looks the dialog up by class name among the registered ones, so a single loop can create all
    // three types. A name that is not registered stops the test at the assertion below.
    for (const DialogRegistration& r : RegisteredDialogs())
      if (r.className == c.dialog) dlg = r.create();
    ASSERT_TRUE(dlg);
    // The steps capture c by reference. That holds because DoModal plays the script within the
    // same pass of the loop.
    prompts.ExpectDialog(DialogScript(c.dialog)
                             .Do([&](CDialog& d) { EXPECT_TRUE(d.UserClickAt(c.spinHeight, up, arrows)); })
                             .ExpectText(c.height, c.heightUp)
                             .Do([&](CDialog& d) { EXPECT_TRUE(d.UserClickAt(c.spinSpacing, up, arrows)); })
                             .ExpectText(c.spacing, c.spacingUp)
                             .Do([&](CDialog& d) { EXPECT_TRUE(d.UserClickAt(c.spinSpacing, down, arrows)); })
                             .ExpectText(c.spacing, "0")
                             .Press(IDCANCEL));
    EXPECT_EQ(dlg->DoModal(), IDCANCEL);
  }
}

TEST_F(Leader, FontListStartsWithTheDefaultFaceAndFindsTheLeadersFont) {
  CPulloutLine leader;
  // This is the same face that the list must show as entry 0, so the expected selection is 0.
  leader.GetText()->SetFontName("ＭＳ ゴシック");
  prompts.ExpectDialog(DialogScript("CSetPulloutTextDlg")
                           .Do([](CDialog& d) {
                             EXPECT_GE(d.GetCount(D::IDC_FONT), 1);
                             EXPECT_EQ(d.GetLBText(D::IDC_FONT, 0), CString("ＭＳ ゴシック"));
                             EXPECT_LE(d.GetCount(D::IDC_FONT), CFontList::kMaxEntries);
                           })
                           .ExpectSelection(D::IDC_FONT, 0)
                           .Press(IDOK));
  D dlg(&leader);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(leader.GetText()->GetCharSet(), -1);
}

}  // namespace
