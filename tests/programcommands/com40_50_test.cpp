// Commands 40 (text) and 50 (coordinate origin) driven the way a user does:
// the command chosen, its dialogs answered, clicks in paper coordinates.
#include <gtest/gtest.h>

#include <cmath>

#include "programcommands/com40.h"
#include "programcommands/com50.h"
#include "dialogs/settextdlg.h"
#include "dialogs/setcoordoridlg.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/support/fake_view.h"

using testsupport::CommandBench;

namespace {

using D = CSettextDlg;

// The text parameters and the dialog's switches are static, so they outlive a test. SetUp puts
// them back to known values first. Without that, the text typed in one test would be the starting
// text of the next, and the check of the stored defaults would depend on the order in which the
// tests run.
class Com40 : public ::testing::Test {
 protected:
  void SetUp() override {
    CCom40::TextParams() = TEXTPARAMS();
    // With linked sizes a height typed in the dialog also sets the width; the first test types
    // only a height of 10 and expects a width of 10.
    D::m_bLinkSizes = 1;
    D::m_bMouseAngle = 0;
    D::m_nStandardSize = -1;
  }
  // Gives null when the stroke is not a text, so check the count and the pointer before using the
  // result.
  CText* TextAt(int i) { return dynamic_cast<CText*>(bench.view.StrokeAt(i)); }
  CommandBench bench;
  TestPrompter prompts;
};

TEST_F(Com40, OneClickPlacesTheTextAndEndsTheCommand) {
  // The script is queued before the command is chosen, because Choose opens the dialog at once and
  // needs its answer ready.
  prompts.ExpectDialog(DialogScript("CSettextDlg").SetText(D::IDC_TEXT, "測点No.1").SetText(D::IDC_HEIGHT, "10").Press(IDOK));
  bench.Choose(40);
  ASSERT_NE(bench.view.Holder().GetCurrent(), nullptr);
  EXPECT_EQ(bench.frame.Guide(), CString("文字の位置を指定してください。"));
  // The frame of the text follows the cursor (XOR) ...
  bench.view.Move(100, 100);
  // Only the number of lit pixels is kept, not their places. A frame that moved cleanly lights the
  // same number again, while one left behind at (100, 100) would raise the count.
  const int lit = bench.view.LitPixelCount();
  EXPECT_GT(lit, 0);
  bench.view.Move(200, 150);
  EXPECT_EQ(bench.view.LitPixelCount(), lit);  // moved, not left behind
  EXPECT_FALSE(bench.view.Lit(100, 100));
  // ... and the click places it.
  bench.view.Click(200, 150);
  // The stroke and the end of the command are checked only after the pump, as in the other tests
  // here.
  bench.Pump();
  ASSERT_EQ(bench.view.StrokeCount(), 1);
  CText* text = TextAt(0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetString(), CString("測点No.1"));
  EXPECT_DOUBLE_EQ(text->GetOri().x, 200);
  EXPECT_DOUBLE_EQ(text->GetOri().y, 150);
  EXPECT_DOUBLE_EQ(text->GetHeight(), 10);
  EXPECT_DOUBLE_EQ(text->GetWidth(), 10);  // linked
  EXPECT_EQ(text->GetPosition(), 14);
  EXPECT_EQ(text->GetRectMode(), 0);
  // The text went in as a single operation of the store, the unit that OnUndo takes back.
  EXPECT_EQ(bench.view.Store().GetSubOpCount(), 1);
  EXPECT_EQ(bench.view.Holder().GetCurrent(), nullptr);  // one text per command
  // Only the text itself is drawn now: a repaint shows the same picture.
  const int drawn = bench.view.LitPixelCount();
  // The repaint draws from the store alone. Remains of the XOR frame on the screen would disappear
  // here and change the count.
  bench.view.Paint();
  EXPECT_EQ(bench.view.LitPixelCount(), drawn);

  // The next text starts with the last settings.
  EXPECT_EQ(CCom40::TextParams().text, CString("測点No.1"));
  // ExpectText checks what the dialog shows before anything is typed. Cancel then ends the
  // command, and the stroke count stays at 1.
  prompts.ExpectDialog(DialogScript().ExpectText(D::IDC_TEXT, "測点No.1").ExpectText(D::IDC_HEIGHT, "10").Press(IDCANCEL));
  bench.Choose(40);
  bench.Pump();
  EXPECT_EQ(bench.view.Holder().GetCurrent(), nullptr);
  EXPECT_EQ(bench.view.StrokeCount(), 1);
}

// With the mouse angle on, the command needs two clicks: the first fixes the origin, and the
// second gives the direction from there. Until the second click nothing is in the store and the
// command stays active with a new guide text.
TEST_F(Com40, WithMouseAngleTheSecondClickTurnsTheText) {
  prompts.ExpectDialog(DialogScript().SetText(D::IDC_TEXT, "A").SetCheck(D::IDC_MOUSE_ANGLE, 1).Press(IDOK));
  bench.Choose(40);
  bench.view.Click(100, 100);
  bench.Pump();
  EXPECT_EQ(bench.view.StrokeCount(), 0);
  EXPECT_EQ(bench.frame.Guide(), CString("文字の角度を指定してください。"));
  bench.view.Move(100, 200);
  EXPECT_GT(bench.view.LitPixelCount(), 0);
  // From (100, 100) to (100, 200) the step is 0 across and 100 up, so the angle is a quarter turn.
  // It is held in radians: acos(-1) / 2 is about 1.5708.
  bench.view.Click(100, 200);  // straight up: 90°
  bench.Pump();
  ASSERT_EQ(bench.view.StrokeCount(), 1);
  EXPECT_NEAR(TextAt(0)->GetAngle(), std::acos(-1.0) / 2, 1e-9);
  // The second click only turns the text; its origin stays at the first click.
  EXPECT_DOUBLE_EQ(TextAt(0)->GetOri().x, 100);
  EXPECT_EQ(bench.view.Holder().GetCurrent(), nullptr);
}

TEST_F(Com40, EscapeBeforeTheClickAddsNothingAndWipesTheFrame) {
  // Nothing is typed, so OK accepts the dialog's own starting text, which the last check finds in
  // the stored parameters even though no text was placed.
  prompts.ExpectDialog(DialogScript().Press(IDOK));
  bench.Choose(40);
  bench.view.Move(300, 300);
  EXPECT_GT(bench.view.LitPixelCount(), 0);
  bench.view.Escape();
  bench.Pump();
  EXPECT_EQ(bench.view.StrokeCount(), 0);
  // The store is empty, so a pixel still lit could only come from the frame.
  EXPECT_EQ(bench.view.LitPixelCount(), 0);
  EXPECT_EQ(bench.view.Holder().GetCurrent(), nullptr);
  // First use of the run: the dialog's defaults were stored.
  EXPECT_EQ(CCom40::TextParams().text, CString("ここに文字列を入力します"));
}

// The fixture starts with the paper point (10, 10) carrying the coordinate value (100, 200). Point
// and value differ in each part, so a mix-up of the two, or of X and Y in the value, shows up in
// the checks.
class Com50 : public ::testing::Test {
 protected:
  void SetUp() override {
    bench.view.originPoint = CDPoint(10, 10);
    bench.view.originValue = CDPoint(100, 200);
    // Adds up the modified marks of the store's change notices; a sum of 0 means that no notice
    // reported a modification.
    bench.view.Store().SetOnChange([this](const CStoreChange& c) { modified += c.modified; });
  }
  CommandBench bench;
  TestPrompter prompts;
  int modified = 0;
};

// Yes asks for a new point first: the message box comes on choosing the command, and the value
// dialog only after the click. That is why the dialog's script is queued between the two.
TEST_F(Com50, YesThenAClickMovesTheOriginAsOneUndoStep) {
  prompts.AnswerMessageBox(IDYES, "現在の原点を変更しますか？");
  bench.Choose(50);
  EXPECT_EQ(prompts.Last()->caption, CString("座標原点"));
  EXPECT_EQ(prompts.Last()->type, UINT(MB_YESNOCANCEL | MB_ICONINFORMATION));
  prompts.ExpectDialog(DialogScript("CSetCoordOriDlg")
                           .ExpectText(CSetCoordOriDlg::IDC_X, "100")
                           .ExpectText(CSetCoordOriDlg::IDC_Y, "200")
                           .SetText(CSetCoordOriDlg::IDC_X, "1500.5")
                           .SetText(CSetCoordOriDlg::IDC_Y, "-20")
                           .Press(IDOK));
  // The click supplies the new paper point, and the dialog, which starts from the old value 100 /
  // 200, supplies the value that point now carries.
  bench.view.Click(40, 30);
  bench.Pump();
  EXPECT_EQ(bench.view.originPoint.x, 40);
  EXPECT_EQ(bench.view.originPoint.y, 30);
  EXPECT_EQ(bench.view.originValue.x, 1500.5);
  EXPECT_EQ(bench.view.originValue.y, -20);
  EXPECT_GT(modified, 0);
  EXPECT_EQ(bench.view.Holder().GetCurrent(), nullptr);
  // Point and value are one operation: a single undo brings back both 10 and 100, and a single
  // redo sets both again.
  ASSERT_EQ(bench.view.Store().GetSubOpCount(), 1);
  bench.view.Store().OnUndo();
  EXPECT_EQ(bench.view.originPoint.x, 10);
  EXPECT_EQ(bench.view.originValue.x, 100);
  bench.view.Store().OnRedo();
  EXPECT_EQ(bench.view.originPoint.x, 40);
  EXPECT_EQ(bench.view.originValue.y, -20);
}

// No keeps the point and goes straight to the value dialog, so no click is needed. Only X is
// typed; Y keeps its 200.
TEST_F(Com50, NoChangesOnlyTheValueOfTheCurrentPoint) {
  prompts.AnswerMessageBox(IDNO);
  prompts.ExpectDialog(DialogScript().SetText(CSetCoordOriDlg::IDC_X, "7").Press(IDOK));
  bench.Choose(50);
  bench.Pump();
  EXPECT_EQ(bench.view.originPoint.x, 10);
  EXPECT_EQ(bench.view.originPoint.y, 10);
  EXPECT_EQ(bench.view.originValue.x, 7);
  EXPECT_EQ(bench.view.originValue.y, 200);
  EXPECT_EQ(bench.view.Holder().GetCurrent(), nullptr);
}

TEST_F(Com50, CancelInEitherQuestionChangesNothing) {
  prompts.AnswerMessageBox(IDCANCEL);
  bench.Choose(50);
  bench.Pump();
  EXPECT_EQ(bench.view.Holder().GetCurrent(), nullptr);

  // The second way out comes later: Yes, a click at (50, 50), then Cancel in the value dialog. The
  // clicked point must not have been applied by then, so neither the point nor the undo count may
  // have changed.
  prompts.AnswerMessageBox(IDYES);
  bench.Choose(50);
  prompts.ExpectDialog(DialogScript().SetText(CSetCoordOriDlg::IDC_X, "9").Press(IDCANCEL));
  bench.view.Click(50, 50);
  bench.Pump();
  EXPECT_EQ(bench.view.originPoint.x, 10);
  EXPECT_EQ(bench.view.originValue.x, 100);
  EXPECT_EQ(bench.view.Store().GetSubOpCount(), 0);
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(bench.view.Holder().GetCurrent(), nullptr);
}

}  // namespace
