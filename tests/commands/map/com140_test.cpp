// Command 140 (contour settings) driven as a user does: choose it, work the
// modeless dialog by steps, draw a line meanwhile, close the dialog; then
// look at the program-wide contour settings, the store and the undo record.
#include <gtest/gtest.h>

#include "commands/map/com140.h"
#include "commands/map/com140dlg.h"
#include "commands/vuxsub4.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/support/fake_view.h"

using testsupport::CommandBench;

namespace {

// Runs command 140 on a bench of view, frame and command holder. SetUp seeds the contour settings
// kept by CLine with known values and then chooses the command, so the dialog opens on those
// values. The dialog tests play a script against the modeless dialog and read the settings back
// from CLine; the other two work the view and the holder while the dialog is open. Ending is
// deferred, so a test must call Pump before it checks that the command is gone.
class Com140 : public ::testing::Test {
 protected:
  void SetUp() override {
    AttachVuxsub4();
    // The settings are program-wide, so they are saved before being overwritten. TearDown restores
    // them even when an ASSERT here fails, which keeps the seeded values out of other tests.
    CLine::GetContourParam(saved);
    CContourSettings s;
    s.dHigh = 120.0;
    s.dLow = 40.0;
    s.dPitch = 5.0;
    s.nNumberSize = 2;
    CLine::SetContourParam(s);
    bench.Choose(140);
    ASSERT_NE(Command(), nullptr);
    ASSERT_NE(Command()->GetDialog(), nullptr);
  }
  void TearDown() override { CLine::SetContourParam(saved); }
  // The cast gives null both for an empty holder and for a command of another class, so tests that
  // need to tell these apart ask the holder directly.
  CCom140* Command() { return dynamic_cast<CCom140*>(bench.view.Holder().GetCurrent()); }
  CContourSettings Settings() {
    CContourSettings s;
    CLine::GetContourParam(s);
    return s;
  }
  CContourSettings saved;
  CommandBench bench;
  TestPrompter prompts;
};

TEST_F(Com140, DialogShowsTheSettingsAndClosingStoresThemAndEndsTheCommand) {
  CCom140Dlg& dlg = *Command()->GetDialog();
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(dlg.GetWindowText(), CString("等高線の設定"));
  // The first OK meets "x" in the low field: the message appears, the focus goes to that field and
  // the dialog stays open, so the script can correct it and press OK again. Only the second OK
  // stores anything.
  ASSERT_TRUE(prompts.Drive(dlg, DialogScript("CCom140Dlg")
                                     .ExpectText(CCom140Dlg::IDC_HIGH, "120")
                                     .ExpectText(CCom140Dlg::IDC_LOW, "40")
                                     .ExpectText(CCom140Dlg::IDC_PITCH, "5")
                                     .ExpectSelection(CCom140Dlg::IDC_NUMBERSIZE, 2)
                                     .ExpectSelection(CCom140Dlg::IDC_MAINLTYPE, 0)
                                     .ExpectText(CCom140Dlg::IDC_DIRECTION, "↑")
                                     .SetCheck(CCom140Dlg::IDC_TAKEFIRST, 1)
                                     .SetText(CCom140Dlg::IDC_HIGH, "250.5")
                                     .SetText(CCom140Dlg::IDC_LOW, "x")
                                     .Press(IDOK)
                                     .ExpectMessage("数値を入力してください")
                                     .ExpectFocus(CCom140Dlg::IDC_LOW)
                                     .SetText(CCom140Dlg::IDC_LOW, "100")
                                     .SetText(CCom140Dlg::IDC_PITCH, "2.5")
                                     .Press(IDOK)));
  EXPECT_FALSE(dlg.IsWindowVisible());
  const CContourSettings s = Settings();
  EXPECT_EQ(s.bTakeFirstElevation, 1);
  EXPECT_DOUBLE_EQ(s.dHigh, 250.5);
  EXPECT_DOUBLE_EQ(s.dLow, 100.0);
  EXPECT_DOUBLE_EQ(s.dPitch, 2.5);
  // The script only checked this selection, so it must come back as seeded.
  EXPECT_EQ(s.nNumberSize, 2);
  // The end comes after the dialog's handler, through the main frame.
  EXPECT_NE(Command(), nullptr);
  bench.Pump();
  EXPECT_EQ(bench.view.Holder().GetCurrent(), nullptr);
  EXPECT_EQ(bench.frame.command, 0);
}

TEST_F(Com140, ClearDirectionAndNumberSizeAreStoredAtOnceEscStoresNothingElse) {
  CCom140Dlg& dlg = *Command()->GetDialog();
  // Choosing the command may already have invalidated the view, so only an increase over this
  // count shows that the dialog's changes cause a repaint.
  const int paints = bench.view.invalidations;
  // The pitch is typed before the clear box disables its field. Closing must drop that 7 and keep
  // the seeded 5, while the three values changed through controls are already stored.
  ASSERT_TRUE(prompts.Drive(dlg, DialogScript("CCom140Dlg")
                                     .SetText(CCom140Dlg::IDC_PITCH, "7")
                                     .SetCheck(CCom140Dlg::IDC_CLEAR, 1)
                                     .ExpectEnabled(CCom140Dlg::IDC_TAKEFIRST, false)
                                     .ExpectEnabled(CCom140Dlg::IDC_HIGH, false)
                                     .ExpectEnabled(CCom140Dlg::IDC_LOW, false)
                                     .ExpectEnabled(CCom140Dlg::IDC_PITCH, false)
                                     .Press(CCom140Dlg::IDC_DIRECTION)
                                     .ExpectText(CCom140Dlg::IDC_DIRECTION, "↓")
                                     .Select(CCom140Dlg::IDC_NUMBERSIZE, 4)
                                     .Close()));
  const CContourSettings s = Settings();
  EXPECT_EQ(s.bClearElevations, 1);
  EXPECT_EQ(s.nDirection, 1);
  EXPECT_EQ(s.nNumberSize, 4);
  EXPECT_DOUBLE_EQ(s.dPitch, 5.0);  // not stored by Esc
  EXPECT_GT(bench.view.invalidations, paints);
  bench.Pump();
  EXPECT_EQ(bench.view.Holder().GetCurrent(), nullptr);
}

TEST_F(Com140, ALineDrawnMeanwhileAddsNothingAndCountsNoUndoStep) {
  // The two clicks are the ends of a line, and the move between them makes the rubber band appear.
  bench.view.Click(100, 100);
  bench.view.Move(200, 150);
  EXPECT_GT(bench.view.LitPixelCount(), 0);  // the band
  bench.view.Click(200, 150);
  bench.Pump();
  EXPECT_EQ(bench.view.StrokeCount(), 0);
  EXPECT_EQ(bench.view.Store().GetSubOpCount(), 0);
  EXPECT_EQ(bench.view.LitPixelCount(), 0);  // the band is wiped
  EXPECT_GT(bench.frame.layerDlgRefreshes, 0);
  ASSERT_NE(Command(), nullptr);  // the command stays with its dialog
  EXPECT_TRUE(Command()->GetDialog()->IsWindowVisible());
}

TEST_F(Com140, AnotherCommandEndsItWithItsDialog) {
  bench.Choose(1);
  bench.Pump();
  // Null here means only that the current command is not a CCom140; the next check shows that the
  // new command has taken its place.
  EXPECT_EQ(Command(), nullptr);
  EXPECT_NE(bench.view.Holder().GetCurrent(), nullptr);
}

}  // namespace
