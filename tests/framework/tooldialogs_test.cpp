// The main frame's small tool windows, scripted by control id: the
// coordinate window (read-out of the cursor, typed points sent to the
// command through the frame and the view) and the snap filter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/commandregistry.h"
#include "framework/snapfilterdlg.h"
#include "framework/xydialog.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/support/fake_view.h"

using testsupport::CommandBench;

namespace {

// Scripts two tool windows and a view lookup, and checks what they change outside themselves. In
// the coordinate tests a pair of typed fields becomes a keyword text, which the bench's frame
// records in keyIns, and the resulting point arrives at the current command's OnLButtonDown, which
// appends it to g_clicks. The snap filter tests go through static flags on the stroke classes, so
// their fixture saves and restores them. The last test installs process-wide view links and must
// clear them again before its local views go away.
std::vector<CDPoint> g_clicks;

// Receives the points as the current command. It is made by the registration's create function and
// the fixture keeps no pointer to it, so it leaves what it gets in a global.
class CClickTaker : public CComBase {
 public:
  CClickTaker() { m_bPreConv = 1; }
  unsigned long OnLButtonDown(CDC*, CDPoint p) override {
    g_clicks.push_back(p);
    return 0;
  }
};

// Registered during static initialisation, before any test runs. The number must match the one
// SetUp passes to Choose.
const CommandRegistrar kTaker({.number = 986, .className = "CClickTaker", .create = MakeCommand<CClickTaker>});

class CoordinateWindow : public ::testing::Test {
 protected:
  // The command is chosen before anything is typed, so that a sent point has a receiver; the list
  // is emptied first because it outlives each fixture.
  void SetUp() override {
    g_clicks.clear();
    bench.Choose(986);
    ASSERT_TRUE(dlg.Create());
    dlg.ShowWindow(true);
  }
  // The user types the two fields and presses Enter twice, as in the window.
  void Type(const char* first, const char* second) {
    // The first Enter moves to the second field, the second one sends. A failed ASSERT in here
    // leaves Type but not the calling test, whose later checks still run.
    ASSERT_TRUE(dlg.UserSetText(CXYDialog::IDC_VALUE1, first));
    ASSERT_TRUE(dlg.UserEnter());
    ASSERT_TRUE(dlg.UserSetText(CXYDialog::IDC_VALUE2, second));
    ASSERT_TRUE(dlg.UserEnter());
  }
  // Declared before the dialog, so it is destroyed after it: the frame and view outlast the window
  // that sends to them.
  CommandBench bench;
  CXYDialog dlg;
};

TEST_F(CoordinateWindow, OpensInModeZeroWithItsLabels) {
  EXPECT_EQ(dlg.GetWindowText(), CString("座標入力"));
  EXPECT_EQ(dlg.m_nMode, 0);
  EXPECT_EQ(dlg.GetCurSel(CXYDialog::IDC_MODE), 0);
  EXPECT_EQ(dlg.GetCurSel(CXYDialog::IDC_UNIT), 0);
  EXPECT_EQ(dlg.GetDlgItemText(CXYDialog::IDC_LABEL1), CString("X ="));
  EXPECT_EQ(dlg.GetFocusId(), UINT(CXYDialog::IDC_VALUE1));
  // The row index is the mode number. The padding inside the strings is compared too.
  const char* const labels[][2] = {
      {"X =", "Y ="}, {"DX =", "DY ="}, {"距離 L=", "角度 A="}, {"幅　 W=", "高さ W:H = 1:"}, {"高さ H=", "幅   H:W = 1:"}};
  for (int mode = 0; mode < 5; ++mode) {
    ASSERT_TRUE(dlg.UserSelect(CXYDialog::IDC_MODE, mode));
    EXPECT_EQ(dlg.GetDlgItemText(CXYDialog::IDC_LABEL1), CString(labels[mode][0]));
    EXPECT_EQ(dlg.GetDlgItemText(CXYDialog::IDC_LABEL2), CString(labels[mode][1]));
    EXPECT_EQ(dlg.m_nMode, mode);
  }
}

TEST_F(CoordinateWindow, EnterInTheFirstFieldOnlyMovesOnTheSecondSends) {
  // Unit 2 is paper units, so the numbers typed are the coordinates that arrive, with no scale or
  // origin applied.
  ASSERT_TRUE(dlg.UserSelect(CXYDialog::IDC_UNIT, 2));
  ASSERT_TRUE(dlg.UserSetText(CXYDialog::IDC_VALUE1, "10"));
  ASSERT_TRUE(dlg.UserEnter());
  EXPECT_EQ(dlg.GetFocusId(), UINT(CXYDialog::IDC_VALUE2));
  EXPECT_TRUE(g_clicks.empty());
  ASSERT_TRUE(dlg.UserSetText(CXYDialog::IDC_VALUE2, "20"));
  ASSERT_TRUE(dlg.UserEnter());
  ASSERT_EQ(g_clicks.size(), 1u);
  EXPECT_DOUBLE_EQ(g_clicks[0].x, 10.0);
  EXPECT_DOUBLE_EQ(g_clicks[0].y, 20.0);
  EXPECT_EQ(bench.frame.keyIns.back(), CString("x 10 ,y 20"));
  EXPECT_EQ(bench.frame.keyInUnits.back(), 2);
  EXPECT_EQ(dlg.GetFocusId(), UINT(CXYDialog::IDC_VALUE1));  // ready for the next point
  // The button sends whichever field has the focus.
  ASSERT_TRUE(dlg.UserSetText(CXYDialog::IDC_VALUE1, "30"));
  // From the first field Enter would just move on, while the button sends at once, without the
  // second field being typed again.
  ASSERT_TRUE(dlg.UserPress(IDOK));
  ASSERT_EQ(g_clicks.size(), 2u);
  EXPECT_DOUBLE_EQ(g_clicks[1].x, 30.0);
}

TEST_F(CoordinateWindow, EachModeSendsItsKeywordsWithTheFieldsAsTyped) {
  ASSERT_TRUE(dlg.UserSelect(CXYDialog::IDC_UNIT, 2));
  // The base for the relative mode below: 10 + 3 = 13 and 10 - 4 = 6.
  bench.view.Holder().SetLastPoint(CDPoint(10, 10));
  ASSERT_TRUE(dlg.UserSelect(CXYDialog::IDC_MODE, 1));
  Type("3", "-4");
  EXPECT_EQ(bench.frame.keyIns.back(), CString("dx 3 ,dy -4"));
  ASSERT_EQ(g_clicks.size(), 1u);
  EXPECT_DOUBLE_EQ(g_clicks[0].x, 13.0);
  EXPECT_DOUBLE_EQ(g_clicks[0].y, 6.0);
  ASSERT_TRUE(dlg.UserSelect(CXYDialog::IDC_MODE, 2));
  Type("5", "90");
  EXPECT_EQ(bench.frame.keyIns.back(), CString("l 5 ,a 90"));
  ASSERT_TRUE(dlg.UserSelect(CXYDialog::IDC_MODE, 3));
  // The fields are passed on untouched: the leading blank survives, giving two spaces after w, and
  // a text that is no number is neither refused nor replaced.
  Type(" 1.50", "x");
  EXPECT_EQ(bench.frame.keyIns.back(), CString("w  1.50 ,wk x"));
}

TEST_F(CoordinateWindow, ShowsTheCursorInTheUnitAndMode) {
  const CDPoint origin(100, 50), value(2000, 3000);
  ASSERT_TRUE(dlg.UserSelect(CXYDialog::IDC_UNIT, 1));
  // In metres at 1:500, x is 2000 + (120 - 100) * 500 / 1000 = 2010 and y is 3000 + (60 - 50) *
  // 500 / 1000 = 3005.
  dlg.ShowPoint(CDPoint(120, 60), 500, origin, value);
  EXPECT_EQ(dlg.GetDlgItemText(CXYDialog::IDC_READOUT), CString("x 2010.000 , y 3005.000"));
  // The relative modes need a previous point.
  ASSERT_TRUE(dlg.UserSelect(CXYDialog::IDC_MODE, 1));
  dlg.ShowPoint(CDPoint(120, 60), 500, origin, value);
  EXPECT_EQ(dlg.GetDlgItemText(CXYDialog::IDC_READOUT), CString());
  const CDPoint previous(110, 60);
  dlg.SetPrevPoint(&previous);
  ASSERT_TRUE(dlg.UserSelect(CXYDialog::IDC_UNIT, 2));
  dlg.ShowPoint(CDPoint(120, 60), 500, origin, value);
  // Paper units measured from the previous point: 120 - 110 = 10 and 60 - 60 = 0. Origin and scale
  // play no part.
  EXPECT_EQ(dlg.GetDlgItemText(CXYDialog::IDC_READOUT), CString("x 10.000 , y 0.000"));
  ASSERT_TRUE(dlg.UserSelect(CXYDialog::IDC_MODE, 3));
  dlg.ShowPoint(CDPoint(120, 60), 500, origin, value);
  // Mode 3 takes a width and a slope and has no read-out, even with a previous point set.
  EXPECT_EQ(dlg.GetDlgItemText(CXYDialog::IDC_READOUT), CString());
  CXYDialog notShown;  // no window yet: nothing to show, nothing breaks
  notShown.ShowPoint(CDPoint(1, 1), 100, origin, value);
  EXPECT_FALSE(notShown.IsCreated());
}

TEST_F(CoordinateWindow, RatioIsCheckedAndSharedWithTheViews) {
  TestPrompter prompts;
  ASSERT_TRUE(dlg.UserSetText(CXYDialog::IDC_RATIO, "2"));
  Type("0", "0");
  EXPECT_DOUBLE_EQ(CXYDialog::GetRatio(), 2.0);
  // A ratio out of range is reported; the typed point still goes, with the ratio before.
  prompts.AnswerMessageBox(IDOK, "0.0001");
  ASSERT_TRUE(dlg.UserSetText(CXYDialog::IDC_RATIO, "0"));
  const size_t before = g_clicks.size();
  Type("1", "1");
  EXPECT_EQ(g_clicks.size(), before + 1);
  EXPECT_DOUBLE_EQ(CXYDialog::GetRatio(), 2.0);
  // The ratio is static and outlives this dialog, so it is put back to 1 for the tests that count
  // on undistorted y values.
  ASSERT_TRUE(dlg.UserSetText(CXYDialog::IDC_RATIO, "1"));
  Type("0", "0");
  EXPECT_DOUBLE_EQ(CXYDialog::GetRatio(), 1.0);
}

TEST_F(CoordinateWindow, OriginMarkGoesToTheFrameAndClosingOnlyHides) {
  ASSERT_TRUE(dlg.UserSetCheck(CXYDialog::IDC_ORIGINMARK, 1));
  EXPECT_EQ(bench.frame.originMark, 1);
  // Values other than 0, so that a kept selection can be told from a reset one.
  ASSERT_TRUE(dlg.UserSelect(CXYDialog::IDC_UNIT, 3));
  ASSERT_TRUE(dlg.UserSelect(CXYDialog::IDC_MODE, 2));
  ASSERT_TRUE(dlg.UserPress(IDCANCEL));
  EXPECT_FALSE(dlg.IsWindowVisible());
  dlg.ShowWindow(true);
  EXPECT_EQ(dlg.GetCurSel(CXYDialog::IDC_UNIT), 3);
  EXPECT_EQ(dlg.GetCurSel(CXYDialog::IDC_MODE), 2);
  // A new window starts in mode 0 again; the unit stays.
  dlg.DestroyWindow();
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.GetCurSel(CXYDialog::IDC_MODE), 0);
  EXPECT_EQ(dlg.GetCurSel(CXYDialog::IDC_UNIT), 3);
}

TEST(ToolWindowPlace, PulledBackInsideTheScreen) {
  const CRect screen(0, 0, 1920, 1080);
  const CSize size(200, 100);
  struct Case {
    CPoint remembered, placed;
  };
  // The largest allowed corner is 1920 - 200 - 2 = 1718 across and 1080 - 100 - 2 = 978 down. The
  // 2 pixel margin applies at the right and bottom; at the left and top the window may touch 0.
  const Case cases[] = {
      {{100, 100}, {100, 100}},    // inside: kept
      {{1800, 100}, {1718, 100}},  // beyond the right edge: 2 pixels inside
      {{100, 1000}, {100, 978}},   // beyond the bottom edge
      {{1719, 979}, {1718, 978}},  // one pixel too far each way
      {{-50, -20}, {0, 0}},        // off the left and top
  };
  for (const Case& c : cases) {
    const CPoint p = PullInsideScreen(c.remembered, size, screen);
    EXPECT_EQ(p.x, c.placed.x) << c.remembered.x;
    EXPECT_EQ(p.y, c.placed.y) << c.remembered.y;
  }
}

// ---------------------------------------------------------------- snap filter

class SnapFilter : public ::testing::Test {
 protected:
  // Maps an index to a class's static flag. The order matters, since a test below expects CLine at
  // 1, and the loops' bound of 10 must follow the array's length.
  static BOOL* Flags(int i) {
    static BOOL* const all[] = {&CText::bAbleSnap,   &CLine::bAbleSnap,         &CArc::bAbleSnap,
                                &CEllipse::bAbleSnap, &CSpline::bAbleSnap,      &CHatch::bAbleSnap,
                                &CSizeObj::bAbleSnap, &CPulloutLine::bAbleSnap, &CPointMark::bAbleSnap,
                                &CStroke::bAbleSnap};
    return all[i];
  }
  void SetUp() override {
    // Saved before the ASSERT: TearDown runs even when SetUp fails, and would otherwise write the
    // zeros of saved into the flags.
    for (int i = 0; i < 10; ++i) saved[i] = *Flags(i);
    ASSERT_TRUE(dlg.Create());
  }
  void TearDown() override {
    for (int i = 0; i < 10; ++i) *Flags(i) = saved[i];
  }
  BOOL saved[10] = {};
  CSnapFilterDlg dlg;
};

TEST_F(SnapFilter, OffThenLinesLeavesOnlyLinesPickable) {
  dlg.ShowWindow(true);
  EXPECT_EQ(dlg.GetWindowText(), CString("選択限定"));
  ASSERT_TRUE(dlg.UserPress(CSnapFilterDlg::IDC_ALLOFF));
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(*Flags(i)) << i;
  ASSERT_TRUE(dlg.UserSetCheck(CSnapFilterDlg::IDC_LINE, 1));
  // Checks both directions at once: the flag at index 1, CLine, is on and the other nine are still
  // off.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(*Flags(i) != 0, i == 1) << i;
  // The store's picking asks the same flags: a line can be picked, an arc cannot.
  const CLine line(CDPoint(0, 0), CDPoint(100, 0));
  const CArc arc(CDPoint(50, 50), 10.0);
  EXPECT_TRUE(IsAbleSnap(&line));
  EXPECT_FALSE(IsAbleSnap(&arc));
  ASSERT_TRUE(dlg.UserPress(CSnapFilterDlg::IDC_ALLON));
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(*Flags(i)) << i;
  // The buttons update the check boxes as well as the flags; IDC_PART is the box that follows
  // CStroke's flag.
  EXPECT_EQ(dlg.IsDlgButtonChecked(CSnapFilterDlg::IDC_PART), 1);
}

TEST_F(SnapFilter, ShowingAgainShowsTheFlagsAsTheyAreNow) {
  dlg.ShowWindow(true);
  // Gives a known start with every flag on, whatever earlier code left.
  ASSERT_TRUE(dlg.UserPress(CSnapFilterDlg::IDC_ALLON));
  dlg.UserClose();
  EXPECT_FALSE(dlg.IsWindowVisible());
  CArc::bAbleSnap = FALSE;  // another part of the program
  CStroke::bAbleSnap = FALSE;
  EXPECT_EQ(dlg.IsDlgButtonChecked(CSnapFilterDlg::IDC_ARC), 1);  // still hidden
  // Showing is what reads the flags again; a change made while the window is hidden does not reach
  // its boxes until then.
  dlg.ShowWindow(true);
  EXPECT_EQ(dlg.IsDlgButtonChecked(CSnapFilterDlg::IDC_ARC), 0);
  EXPECT_EQ(dlg.IsDlgButtonChecked(CSnapFilterDlg::IDC_PART), 0);
  EXPECT_EQ(dlg.IsDlgButtonChecked(CSnapFilterDlg::IDC_LINE), 1);
  // Closing changes no flag.
  dlg.UserClose();
  EXPECT_TRUE(CLine::bAbleSnap);
  EXPECT_FALSE(CArc::bAbleSnap);
}

}  // namespace

namespace {

TEST(FindingTheView, TheTopmostWindowsViewElseTheFirstDocumentsView) {
  testsupport::FakeView top, first;
  IVuxView* topmost = nullptr;
  ViewLinks links;
  // Captured by reference, so assigning topmost later changes the answer without installing the
  // links again.
  links.activeView = [&topmost] { return topmost; };
  links.firstView = [&first]() -> IVuxView* { return &first; };
  SetViewLinks(links);
  // With no topmost window the child lookup gives null, while FindActiveView falls back to the
  // first document's view.
  EXPECT_EQ(FindActiveChildView(), nullptr);
  EXPECT_EQ(FindActiveView(), &first);
  topmost = &top;
  EXPECT_EQ(FindActiveChildView(), &top);
  EXPECT_EQ(FindActiveView(), &top);
  // Also drops the lambdas that refer to this test's locals, which would dangle in the shared
  // links once it returns.
  SetViewLinks({});
  EXPECT_EQ(FindActiveView(), nullptr);  // no program: no view
}

}  // namespace
