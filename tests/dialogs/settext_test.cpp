// The text dialog and its position picker, driven as a user does.
#include <gtest/gtest.h>

#include <cmath>

#include "dialogs/settextdlg.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/prompter_gtest.h"

namespace {

using D = CSettextDlg;

// The run-wide settings back to their start values, for each test.
class SettextDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The three settings are static members that a dialog closed with OK leaves changed for the
    // next one. Without this reset, a test that turns the link off or ticks the mouse angle would
    // change what the tests after it see.
    D::m_bLinkSizes = 1;
    D::m_bMouseAngle = 0;
    // -1 stands for no standard size chosen, the same value the list reports when nothing is
    // selected in it.
    D::m_nStandardSize = -1;
  }
};

// A code is the sum of a row part and a column part: top 8, middle 16, bottom 0, and left 2,
// centre 6, right 0. The click at (5, 5) lies in the top row and left column, so it gives 8 + 2 =
// 10; the one at (45, 30) gives 16 + 6 = 22. The points avoid the exact borders between the
// thirds, except none is claimed for a border itself.
TEST(TextPosWnd, ClickThirdsGiveTheNineCodes) {
  // 90 × 60 client: thirds at 30/60 and 20/40.
  const struct {
    int x, y, code;
  } cases[] = {
      {5, 5, 10},  {45, 5, 14},  {85, 5, 8},    // top row
      {5, 30, 18}, {45, 30, 22}, {85, 30, 16},  // middle
      {5, 55, 2},  {45, 55, 6},  {85, 55, 0},   // bottom
  };
  for (const auto& c : cases) {
    // A new picker for each case, so a code left by the case before cannot pass for the result of
    // this click.
    CTextPosWnd pick;
    EXPECT_TRUE(pick.OnLButtonDown(CPoint(c.x, c.y), CSize(90, 60)));
    EXPECT_EQ(pick.GetPosition(), c.code) << c.x << "," << c.y;
    EXPECT_EQ(pick.IsSet(), 1);
  }
  CTextPosWnd outside;
  outside.SetPosition(14);
  // x = 95 lies outside the 90 wide client. The click has to be refused and must leave the code
  // set before it alone, here 14.
  EXPECT_FALSE(outside.OnLButtonDown(CPoint(95, 5), CSize(90, 60)));
  EXPECT_EQ(outside.GetPosition(), 14);
}

// Dark pixels (the sample text) in a quadrant of the picture, dotted lines left out.
int InkIn(CDC& dc, int x0, int y0, int x1, int y1, int cx, int cy) {
  // The ranges are half-open: x1 and y1 are not looked at. Callers start at 1 and stop one short
  // of the edge to keep the frame out. The dots of the cross have the grey value 100, which is
  // below the limit of 128 and would count as ink, so the column cx and the row cy are skipped by
  // position. The background of 200 stays above the limit.
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (x != cx && y != cy && GetRValue(dc.GetPixel(x, y)) < 128) ++n;
  return n;
}

TEST(TextPosWnd, SampleIsDrawnOnTheChosenSideOfTheCross) {
  CDC dc;
  // The cross of a 120 × 80 picture lies at x = 60 and y = 40, the values passed as cx and cy
  // below.
  dc.CreateImage(120, 80, RGB(200, 200, 200));
  const CRect r(0, 0, 120, 80);
  CTextPosWnd pick;
  pick.OnPaint(dc, r);
  // Unset: only the frame and the dotted cross.
  EXPECT_EQ(InkIn(dc, 1, 1, 119, 79, 60, 40), 0);
  int dots = 0;
  // Adds one for each pixel of the centre column that has the grey of the dots. The loop covers 78
  // pixels, so a full line would give 78; the two limits below accept a line with gaps only.
  for (int y = 1; y < 79; ++y) dots += dc.GetPixel(60, y) == RGB(100, 100, 100);
  EXPECT_GT(dots, 10);
  EXPECT_LT(dots, 78);  // dotted, not solid

  // The thirds of this client lie at x = 40 and at about y = 26.7, so (5, 5) is in the upper left
  // field.
  pick.OnLButtonDown(CPoint(5, 5), CSize(120, 80));  // upper left: code 10
  ASSERT_EQ(pick.GetPosition(), 10);
  // The picture starts plain again before each painting. Otherwise ink from an earlier position
  // would be counted with the new one.
  dc.CreateImage(120, 80, RGB(200, 200, 200));
  pick.OnPaint(dc, r);
  // The three areas leave out the cross itself and together cover the rest of the picture. Ink in
  // the first and none in the other two means that the sample ends before the cross in both
  // directions.
  EXPECT_GT(InkIn(dc, 1, 1, 60, 40, 60, 40), 20);     // upper left of the cross
  EXPECT_EQ(InkIn(dc, 61, 1, 119, 79, 60, 40), 0);    // nothing right of it
  EXPECT_EQ(InkIn(dc, 1, 41, 119, 79, 60, 40), 0);    // nothing below it

  pick.SetPosition(16);  // right of the origin, vertically centred
  dc.CreateImage(120, 80, RGB(200, 200, 200));
  pick.OnPaint(dc, r);
  // Code 16 is the middle row (16) with the right column (0). A vertically centred sample has to
  // reach both above and below row 40, so ink is asked for in both right quadrants and ruled out
  // in the whole left half.
  EXPECT_GT(InkIn(dc, 61, 1, 119, 40, 60, 40), 0);
  EXPECT_GT(InkIn(dc, 61, 41, 119, 79, 60, 40), 0);
  EXPECT_EQ(InkIn(dc, 1, 1, 59, 79, 60, 40), 0);
}

TEST_F(SettextDlgTest, FirstUseShowsTheDefaults) {
  // A record with empty text makes LoadParams take the default values instead of the record's own.
  // The script reads them from the controls, and the checks after OK read them from the record, so
  // both ways are covered.
  TEXTPARAMS params;  // empty text: first use
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CSettextDlg")
                           .ExpectText(D::IDC_TEXT, "ここに文字列を入力します")
                           .ExpectText(D::IDC_HEIGHT, "5")
                           .ExpectText(D::IDC_WIDTH, "5")
                           .ExpectText(D::IDC_SPACING, "0")
                           .ExpectText(D::IDC_ANGLE, "0")
                           .ExpectText(D::IDC_FONT, "ＭＳ ゴシック")
                           .ExpectChecked(D::IDC_LINK, 1)
                           .ExpectChecked(D::IDC_MOUSE_ANGLE, 0)
                           .ExpectSelection(D::IDC_STANDARD, -1)
                           .ExpectEnabled(D::IDC_CLEAR, false)
                           .ExpectFocus(D::IDC_TEXT)
                           .Press(IDOK));
  D dlg;
  dlg.LoadParams(params);
  // 14 is the top row (8) with the centre column (6). It is already set by LoadParams, before the
  // dialog opens.
  EXPECT_EQ(dlg.m_wndPos.GetPosition(), 14);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  // DoModal leaves the record as it was; the values get there only through this call, made after
  // OK.
  dlg.StoreParams(params);
  EXPECT_EQ(params.text, CString("ここに文字列を入力します"));
  EXPECT_DOUBLE_EQ(params.height, 5.0);
  EXPECT_DOUBLE_EQ(params.width, 5.0);
  EXPECT_EQ(params.position, 14);
  EXPECT_EQ(params.fontName, CString("ＭＳ ゴシック"));
  EXPECT_EQ(params.charSet, -1);
  EXPECT_EQ(dlg.GetMouseAngle(), 0);
  // The font also has to be the current one of CText once the dialog is done, not just a value in
  // the record.
  EXPECT_EQ(CText::GetCurFontname(), CString("ＭＳ ゴシック"));
}

TEST_F(SettextDlgTest, RecordValuesComeBackWithTheAngleInDegrees) {
  TEXTPARAMS params;
  params.text = "測点";
  params.height = 3.5;
  params.width = 2.5;
  params.spacing = 0.5;
  // The record holds radians and the dialog shows degrees: half of 3.141592654 appears as 90, and
  // the typed 45 goes back as a quarter of it.
  params.angle = 3.141592654 / 2;
  // 22 is the middle row and the centre column. The picker is not clicked in this test, so the
  // code has to come back unchanged.
  params.position = 22;
  params.fontName = "ＭＳ ゴシック";
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript()
                           .ExpectText(D::IDC_TEXT, "測点")
                           .ExpectText(D::IDC_ANGLE, "90")
                           .ExpectText(D::IDC_HEIGHT, "3.5")
                           .SetText(D::IDC_ANGLE, "45")
                           .Press(IDOK));
  D dlg;
  dlg.LoadParams(params);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  dlg.StoreParams(params);
  // The constant is the shortened 3.141592654 on purpose of the comparison: it differs from pi by
  // about 4e-10, a quarter of that is 1e-10, and the tolerance is 1e-12. The conversion has to use
  // the same constant in order to pass.
  EXPECT_NEAR(params.angle, 3.141592654 / 4, 1e-12);
  EXPECT_DOUBLE_EQ(params.width, 2.5);  // "連動" changes nothing until a size is edited
  EXPECT_EQ(params.position, 22);
}

TEST_F(SettextDlgTest, StandardSizeThenTypingClearsItAndLinksTheWidth) {
  TestPrompter prompts;
  // Item 3 of the standard sizes is 7 and fills both fields. Typing 12 as the height then does two
  // things: the link copies it to the width, and the standard choice falls back to -1, as 12 was
  // typed and not chosen. With the link off, the width 3 leaves the height at 12.
  prompts.ExpectDialog(DialogScript()
                           .Select(D::IDC_STANDARD, 3)
                           .ExpectText(D::IDC_STANDARD, "7")
                           .ExpectText(D::IDC_HEIGHT, "7")
                           .ExpectText(D::IDC_WIDTH, "7")
                           .ExpectSelection(D::IDC_STANDARD, 3)
                           .SetText(D::IDC_HEIGHT, "12")
                           .ExpectText(D::IDC_WIDTH, "12")
                           .ExpectSelection(D::IDC_STANDARD, -1)
                           .Press(D::IDC_LINK)  // off
                           .SetText(D::IDC_WIDTH, "3")
                           .ExpectText(D::IDC_HEIGHT, "12")
                           .Select(D::IDC_STANDARD, 6)
                           .Press(IDOK));
  D dlg;
  dlg.LoadParams(TEXTPARAMS());
  ASSERT_EQ(dlg.DoModal(), IDOK);
  // Item 6 is 20. It sets both sizes although the link is off by then, so a standard size does not
  // depend on the link.
  EXPECT_DOUBLE_EQ(dlg.m_dHeight, 20);
  EXPECT_DOUBLE_EQ(dlg.m_dWidth, 20);
  // Kept for the next dialog of the run.
  EXPECT_EQ(D::m_nStandardSize, 6);
  EXPECT_EQ(D::m_bLinkSizes, 0);
}

TEST_F(SettextDlgTest, LinkClickedCopiesHeightAndKeepsTheStandardChoice) {
  // The link starts off here, so each size can be typed without changing the other.
  D::m_bLinkSizes = 0;
  TestPrompter prompts;
  // Item 2 gives 5 for both sizes; typing 9 as the width clears the choice and leaves the height
  // at 5. Item 4 then gives 10. Ticking the link writes the height into the width, and this write
  // must not count as typing: the choice stays at 4.
  prompts.ExpectDialog(DialogScript()
                           .Select(D::IDC_STANDARD, 1)
                           .SetText(D::IDC_HEIGHT, "8")  // clears the choice
                           .Select(D::IDC_STANDARD, 2)
                           .SetText(D::IDC_WIDTH, "9")   // and again
                           .ExpectText(D::IDC_HEIGHT, "5")
                           .Select(D::IDC_STANDARD, 4)
                           .SetCheck(D::IDC_LINK, 1)
                           .ExpectText(D::IDC_WIDTH, "10")
                           .ExpectSelection(D::IDC_STANDARD, 4)
                           .Press(IDCANCEL));
  D dlg;
  dlg.LoadParams(TEXTPARAMS());
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // Cancel keeps the run's settings.
  EXPECT_EQ(D::m_bLinkSizes, 0);
  // Item 4 was still selected when the dialog was cancelled, yet the static keeps the value from
  // before it opened.
  EXPECT_EQ(D::m_nStandardSize, -1);
}

// The four spins take clicks on their arrows as a user gives them; the
// angle's spin rests while the angle is given with the mouse.
TEST_F(SettextDlgTest, SpinsTakeClicksOnTheirArrows) {
  // On arrows 10 wide and 20 high, y = 2 falls in the upper half and y = 18 in the lower half.
  const CPoint up(5, 2), down(5, 18);
  const CSize arrows(10, 20);
  TestPrompter prompts;
  // The sizes move by 0.5, the spacing by 0.1 and the angle by 5. The height goes from 5 to 5.5
  // and takes the width along; the step down on the width takes both back to 5. Once the mouse
  // angle is ticked, a click on the angle's spin returns false and -5 stays. The lambdas hold
  // references to the points above, which is fine because the script runs inside DoModal below.
  prompts.ExpectDialog(DialogScript()
                           .Do([&](CDialog& d) { EXPECT_TRUE(d.UserClickAt(D::IDC_SPIN_HEIGHT, up, arrows)); })
                           .ExpectText(D::IDC_HEIGHT, "5.5")
                           .ExpectText(D::IDC_WIDTH, "5.5")  // linked
                           .Do([&](CDialog& d) { EXPECT_TRUE(d.UserClickAt(D::IDC_SPIN_WIDTH, down, arrows)); })
                           .ExpectText(D::IDC_WIDTH, "5")
                           .ExpectText(D::IDC_HEIGHT, "5")
                           .Do([&](CDialog& d) { EXPECT_TRUE(d.UserClickAt(D::IDC_SPIN_SPACING, up, arrows)); })
                           .ExpectText(D::IDC_SPACING, "0.1")
                           .Do([&](CDialog& d) { EXPECT_TRUE(d.UserClickAt(D::IDC_SPIN_ANGLE, down, arrows)); })
                           .ExpectText(D::IDC_ANGLE, "-5")
                           .SetCheck(D::IDC_MOUSE_ANGLE)
                           .Do([&](CDialog& d) { EXPECT_FALSE(d.UserClickAt(D::IDC_SPIN_ANGLE, up, arrows)); })
                           .ExpectText(D::IDC_ANGLE, "-5")
                           .Press(IDOK));
  D dlg;
  dlg.LoadParams(TEXTPARAMS());
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_DOUBLE_EQ(dlg.m_dHeight, 5.0);
  EXPECT_DOUBLE_EQ(dlg.m_dWidth, 5.0);
  EXPECT_DOUBLE_EQ(dlg.m_dSpacing, 0.1);
}

TEST_F(SettextDlgTest, SpinStepsStopAtTheirFloors) {
  TEXTPARAMS params;
  params.text = "a";
  // The text is not empty, so these values are loaded instead of the defaults. The spacing of 0.05
  // is less than one step, which makes the step down end at 0 and not at -0.05.
  params.height = 0.5;
  params.width = 0.5;
  params.spacing = 0.05;
  TestPrompter prompts;
  // OnSpinDelta is called directly, without the mouse, with -1 or 1 as the direction. The cast is
  // needed because the script hands over the base class. Stepping the height from 2.5 to 2 also
  // clears the standard choice, just as typing does.
  prompts.ExpectDialog(DialogScript()
                           .Select(D::IDC_STANDARD, 0)  // 2.5
                           .Do([](CDialog& d) { static_cast<D&>(d).OnSpinDelta(D::IDC_SPIN_HEIGHT, -1); })
                           .ExpectText(D::IDC_HEIGHT, "2")
                           .ExpectSelection(D::IDC_STANDARD, -1)
                           .Do([](CDialog& d) {
                             // Starting at 2, three steps give 1.5, 1 and 0.5. The fourth has to
                             // stay at 0.5, the floor of the height.
                             for (int i = 0; i < 4; ++i) static_cast<D&>(d).OnSpinDelta(D::IDC_SPIN_HEIGHT, -1);
                           })
                           .ExpectText(D::IDC_HEIGHT, "0.5")
                           .Do([](CDialog& d) { static_cast<D&>(d).OnSpinDelta(D::IDC_SPIN_SPACING, -1); })
                           .ExpectText(D::IDC_SPACING, "0")
                           .Do([](CDialog& d) { static_cast<D&>(d).OnSpinDelta(D::IDC_SPIN_SPACING, 1); })
                           .ExpectText(D::IDC_SPACING, "0.1")
                           .Do([](CDialog& d) { static_cast<D&>(d).OnSpinDelta(D::IDC_SPIN_HEIGHT, 1); })
                           .ExpectText(D::IDC_HEIGHT, "1")
                           .ExpectText(D::IDC_WIDTH, "1")  // linked
                           .Do([](CDialog& d) { static_cast<D&>(d).OnSpinDelta(D::IDC_SPIN_ANGLE, 1); })
                           .ExpectText(D::IDC_ANGLE, "5")
                           .Press(IDOK));
  D dlg;
  dlg.LoadParams(params);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_DOUBLE_EQ(dlg.m_dSpacing, 0.1);
  EXPECT_DOUBLE_EQ(dlg.m_dAngle, 5);
}

TEST_F(SettextDlgTest, MouseAngleDisablesTheAngleAndIsRemembered) {
  // Both scripts are queued before the first dialog runs and are used up in order, one for each
  // DoModal.
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript()
                           .ExpectEnabled(D::IDC_ANGLE, true)
                           .SetCheck(D::IDC_MOUSE_ANGLE, 1)
                           .ExpectEnabled(D::IDC_ANGLE, false)
                           .ExpectEnabled(D::IDC_ANGLE_LABEL, false)
                           .Press(IDOK));
  prompts.ExpectDialog(DialogScript().ExpectChecked(D::IDC_MOUSE_ANGLE, 1).ExpectEnabled(D::IDC_ANGLE, false).Press(IDOK));
  D first;
  first.LoadParams(TEXTPARAMS());
  ASSERT_EQ(first.DoModal(), IDOK);
  EXPECT_EQ(first.GetMouseAngle(), 1);
  // A second object, so the tick can reach it only through the static setting that OK wrote, not
  // through a member of the first dialog.
  D second;
  second.LoadParams(TEXTPARAMS());
  ASSERT_EQ(second.DoModal(), IDOK);
  EXPECT_EQ(second.GetMouseAngle(), 1);
}

TEST_F(SettextDlgTest, EmptyTextDisablesOkAndOutOfRangeIsRefused) {
  TestPrompter prompts;
  // The angle of 400 is refused first, with the focus put on its field and the dialog left open.
  // It has to be corrected before the height of 0 can be the value that is refused. Cancel then
  // closes the dialog without the range check, although the height is still out of range.
  prompts.ExpectDialog(DialogScript()
                           .SetText(D::IDC_TEXT, "")
                           .ExpectEnabled(IDOK, false)
                           .SetText(D::IDC_TEXT, "x")
                           .ExpectEnabled(IDOK, true)
                           .SetText(D::IDC_ANGLE, "400")
                           .Press(IDOK)
                           .ExpectMessage("-360 から 360")
                           .ExpectFocus(D::IDC_ANGLE)
                           .SetText(D::IDC_ANGLE, "0")
                           .SetText(D::IDC_HEIGHT, "0")
                           .Press(IDOK)
                           .ExpectMessage("0.1 から 999")
                           .ExpectOpen()
                           .Press(IDCANCEL));
  D dlg;
  dlg.LoadParams(TEXTPARAMS());
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(SettextDlgTest, RegisterAndClearWorkOnTheStringList) {
  // The first and the third word both begin with the text of the record. The search compares
  // beginnings and reaches the third before it comes round to the first, so the longer word
  // replaces the exact one in the field.
  std::vector<CString> words = {"道路", "測点No.1", "道路中心線"};
  TEXTPARAMS params;
  params.text = "道路";
  params.height = params.width = 5;
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript()
                           // Searched from the second item on: "道路中心線" is found first.
                           .ExpectSelection(D::IDC_TEXT, 2)
                           .ExpectText(D::IDC_TEXT, "道路中心線")
                           .SetText(D::IDC_TEXT, "測点No.1")
                           .Press(D::IDC_REGISTER)  // already there
                           .SetText(D::IDC_TEXT, "水路")
                           .Press(D::IDC_REGISTER)
                           .Press(IDOK));
  D dlg;
  // The dialog gets the address of the list, so the vector has to outlive it. The new word is in
  // this vector after OK.
  dlg.SetStringList(&words);
  dlg.LoadParams(params);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  // Registering a word that is already there adds nothing, and a new one goes to the end.
  EXPECT_EQ(words, (std::vector<CString>{"道路", "測点No.1", "道路中心線", "水路"}));
  dlg.StoreParams(params);
  EXPECT_EQ(params.text, CString("水路"));

  // "クリア": Cancel in the question keeps the list; OK empties it.
  prompts.ExpectDialog(DialogScript()
                           .Press(D::IDC_CLEAR)
                           .ExpectMessage("文字リストを空にします。", IDCANCEL)
                           .Press(D::IDC_CLEAR)
                           .ExpectMessage("文字リストを空にします。", IDOK)
                           .ExpectEnabled(D::IDC_CLEAR, false)
                           .Press(IDOK));
  D again;
  again.SetStringList(&words);
  again.LoadParams(params);
  ASSERT_EQ(again.DoModal(), IDOK);
  EXPECT_TRUE(words.empty());
  // The loop keeps the last message box, the one answered with OK. The pointer goes into the
  // prompter's own records, so it is used before anything else is shown.
  const PromptRecord* box = nullptr;
  for (const PromptRecord& r : prompts.Shown())
    if (r.kind == PromptRecord::Kind::MessageBox) box = &r;
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, CString("クリア"));
  EXPECT_EQ(box->type, UINT(MB_OKCANCEL | MB_ICONWARNING));
}

TEST_F(SettextDlgTest, CancelAfterRegisterLeavesTheListAndRecord) {
  // The registered word must reach the caller's list only through OK; after Cancel the list has
  // its one word. The record is likewise untouched, since StoreParams is not called after a
  // cancelled dialog.
  std::vector<CString> words = {"道路"};
  TEXTPARAMS params;
  params.text = "old";
  params.height = 7;
  params.width = 7;
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript()
                           .SetText(D::IDC_TEXT, "新しい語")
                           .Press(D::IDC_REGISTER)
                           .SetText(D::IDC_HEIGHT, "9")
                           .Press(IDCANCEL));
  D dlg;
  dlg.SetStringList(&words);
  dlg.LoadParams(params);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(words, std::vector<CString>{"道路"});
  EXPECT_EQ(params.text, CString("old"));
  EXPECT_DOUBLE_EQ(params.height, 7);
}

}  // namespace
