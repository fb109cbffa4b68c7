// The main frame's tool windows and modes with the real view: points typed
// in the coordinate window draw a line, the read-out follows the cursor, the
// snap filter shows the flags, and a change of the selection mode abandons a
// window selection half entered.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <deque>
#include <tuple>
#include <functional>

#include "app/childframe.h"
#include "app/mainframe.h"
#include "app/vuxwinapp.h"
#include "document/vuxwindoc.h"
#include "framework/commandsset.h"
#include "framework/snapfilterdlg.h"
#include "framework/xydialog.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "tests/app/main_window_fixture.h"
#include "tests/app/widget_app.h"
#include "view/vuxwinview.h"

namespace {

// Drives the coordinate window, the snap filter and the view's command holder by calls that stand
// for typing, clicking and moving the mouse. Typed points and clicks both feed the command that is
// running, so the command, the snap mode and the window's unit, mode and ratio are set before the
// first point. Results are read from the document's store once Pump has run what was posted. The
// ratio and the strokes' snap flags are static and outlast a test, so a test that changes them
// puts them back.
class ToolWindows : public MainWindowTest {
 protected:
  CObjManage* Store() { return child->GetDocument()->GetObjManage(); }
  CPoint ToClient(double x, double y) { return view->GetViewInfo()->PapToView(x, y); }
  // Takes paper coordinates and turns them into whole client pixels, so a point is only as exact
  // as a pixel unless a snap mode corrects it. The move goes first, as a real pointer arrives
  // before it presses.
  void Click(double x, double y) {
    view->GetCommands()->OnMouseMove(ToClient(x, y));
    view->GetCommands()->OnLButtonDown(ToClient(x, y));
    view->GetCommands()->OnLButtonUp(ToClient(x, y));
  }

};

TEST_F(ToolWindows, PointsTypedInTheCoordinateWindowDrawALine) {
  frame->ShowCoordDialog();
  CXYDialog* dlg = frame->GetCoordDialog();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsWindowVisible());
  ASSERT_TRUE(dlg->UserSelect(CXYDialog::IDC_UNIT, 2));  // paper mm
  frame->SetCurrentCommand(1);
  // Each pair is the x and y of one point, with an Enter after each value; four Enters give the
  // line its ends (10, 20) and (50, 20).
  for (const char* const* p : {(const char* const[]){"10", "20"}, (const char* const[]){"50", "20"}}) {
    ASSERT_TRUE(dlg->UserSetText(CXYDialog::IDC_VALUE1, p[0]));
    ASSERT_TRUE(dlg->UserEnter());
    ASSERT_TRUE(dlg->UserSetText(CXYDialog::IDC_VALUE2, p[1]));
    ASSERT_TRUE(dlg->UserEnter());
  }
  Pump();
  ASSERT_EQ(Store()->GetStrokeList()->GetCount(), 1);
  auto* line = dynamic_cast<CLine*>(Store()->GetStrokeList()->GetAt(0));
  ASSERT_NE(line, nullptr);
  EXPECT_DOUBLE_EQ(line->GetPt(0)->x, 10.0);
  EXPECT_DOUBLE_EQ(line->GetPt(0)->y, 20.0);
  EXPECT_DOUBLE_EQ(line->GetPt(1)->x, 50.0);
  // The read-out follows the cursor; the relative modes measure from the last point.
  ASSERT_TRUE(dlg->UserSelect(CXYDialog::IDC_MODE, 0));
  frame->ShowCursorPoint(view, CDPoint(12.5, 7));
  EXPECT_EQ(dlg->GetDlgItemText(CXYDialog::IDC_READOUT), CString("x 12.500 , y 7.000"));
  view->GetCommands()->SetLastPoint(CDPoint(10, 5));
  ASSERT_TRUE(dlg->UserSelect(CXYDialog::IDC_MODE, 1));
  // Measured from the last point (10, 5): 12.5 - 10 = 2.5 and 7 - 5 = 2.
  frame->ShowCursorPoint(view, CDPoint(12.5, 7));
  EXPECT_EQ(dlg->GetDlgItemText(CXYDialog::IDC_READOUT), CString("x 2.500 , y 2.000"));
  // Closing hides; the menu shows the same window again.
  dlg->UserClose();
  EXPECT_FALSE(dlg->IsWindowVisible());
  frame->ShowCoordDialog();
  EXPECT_EQ(frame->GetCoordDialog(), dlg);
  EXPECT_TRUE(dlg->IsWindowVisible());
  // The mode chosen before closing is still set, since the window was hidden and not made anew.
  EXPECT_EQ(dlg->GetCurSel(CXYDialog::IDC_MODE), 1);
}

TEST_F(ToolWindows, AViewThatGainsTheFocusGivesTheCoordinateWindowItsLastPoint) {
  frame->ShowCoordDialog();
  CXYDialog* dlg = frame->GetCoordDialog();
  ASSERT_NE(dlg, nullptr);
  CChildFrame* second = frame->NewDocument();
  CVuxWinView* other = second->GetView();
  // The two views get different last points, so the values below tell which view the window was
  // given.
  view->GetCommands()->SetLastPoint(CDPoint(10, 5));
  other->GetCommands()->SetLastPoint(CDPoint(30, 40));
  // The focus goes to the new view and then back to the first, so a window that merely kept the
  // newest view's point would fail the second round. The events are sent directly and need no real
  // focus from the platform.
  for (auto [focused, x, y] : {std::tuple{other, 30.0, 40.0}, std::tuple{view, 10.0, 5.0}}) {
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(focused, &in);
    ASSERT_NE(dlg->m_pPrevPoint, nullptr);
    EXPECT_DOUBLE_EQ(dlg->m_pPrevPoint->x, x);
    EXPECT_DOUBLE_EQ(dlg->m_pPrevPoint->y, y);
  }
  second->GetDocument()->SetModifiedFlag(false);
}

TEST_F(ToolWindows, TypedRealHeightsFollowTheWindowsVerticalRatio) {
  frame->ShowCoordDialog();
  CXYDialog* dlg = frame->GetCoordDialog();
  ASSERT_TRUE(dlg->UserSelect(CXYDialog::IDC_UNIT, 0));  // real mm
  ASSERT_TRUE(dlg->UserSelect(CXYDialog::IDC_MODE, 1));  // relative
  ASSERT_TRUE(dlg->UserSetText(CXYDialog::IDC_RATIO, "2"));
  const double scale = view->GetDrawingValue(DV_SCALE);
  ASSERT_GT(scale, 0);
  // The grid snap turns the click's rounded pixel back into exactly (10, 10), on which the sums
  // below rest.
  frame->SetSnapMode(COORD_GRID);
  frame->SetCurrentCommand(1);
  Click(10, 10);
  // In relative mode 0 and 100 are offsets from the clicked point, so the line goes straight up.
  ASSERT_TRUE(dlg->UserSetText(CXYDialog::IDC_VALUE1, "0"));
  ASSERT_TRUE(dlg->UserEnter());
  ASSERT_TRUE(dlg->UserSetText(CXYDialog::IDC_VALUE2, "100"));
  ASSERT_TRUE(dlg->UserEnter());
  Pump();
  ASSERT_EQ(Store()->GetStrokeList()->GetCount(), 1);
  auto* line = dynamic_cast<CLine*>(Store()->GetStrokeList()->GetAt(0));
  ASSERT_NE(line, nullptr);
  EXPECT_DOUBLE_EQ(line->GetPt(1)->x, 10.0);
  // Real lengths are divided by the scale and heights multiplied by the ratio: at 1:50 the end
  // would lie at 10 + 100 * 2 / 50 = 14.
  EXPECT_NEAR(line->GetPt(1)->y, 10.0 + 100.0 * 2 / scale, 1e-9);  // k = 2: twice as far up
  // The ratio belongs to the class and not to this window, so a 2 left behind would carry over
  // into later tests.
  ASSERT_TRUE(dlg->UserSetText(CXYDialog::IDC_RATIO, "1"));
  ASSERT_TRUE(dlg->UserEnter(CXYDialog::IDC_VALUE2));  // the ratio goes back to 1 with the next point
  EXPECT_DOUBLE_EQ(CXYDialog::GetRatio(), 1.0);
}

TEST_F(ToolWindows, SnapFilterShowsTheFlagsAndChangesThem) {
  const BOOL arc = CArc::bAbleSnap;
  // The flag is switched off before the window is shown, so the empty check box proves that it was
  // read from the flag.
  CArc::bAbleSnap = FALSE;
  frame->ShowSnapFilterDialog();
  CSnapFilterDlg* dlg = frame->GetSnapFilterDialog();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->IsDlgButtonChecked(CSnapFilterDlg::IDC_ARC), 0);
  EXPECT_EQ(dlg->IsDlgButtonChecked(CSnapFilterDlg::IDC_LINE), CLine::bAbleSnap ? 1 : 0);
  // The check box acts on the flag at once, with no button to confirm it.
  ASSERT_TRUE(dlg->UserSetCheck(CSnapFilterDlg::IDC_ARC, 1));
  EXPECT_TRUE(CArc::bAbleSnap);
  CArc::bAbleSnap = arc;
}

TEST_F(ToolWindows, ChangingTheSelectionModeAbandonsAHalfEnteredWindow) {
  Store()->AddTail(new CLine(CDPoint(100, 100), CDPoint(110, 110)));
  frame->SetSnapMode(COORD_GRID);
  frame->SetSelectMode(SELECT_RECT);
  Click(0, 0);  // the window's first corner …
  frame->SetSelectMode(SELECT_ONE);
  frame->SetSelectMode(SELECT_RECT);
  // … is forgotten: these two clicks are a new window round the line.
  Click(90, 90);
  // Had (0, 0) been kept, the click at (90, 90) would have closed a window that misses the line,
  // and this one would only have begun another. As it is, the window from 90 to 120 encloses the
  // line from 100 to 110, and one stroke is selected.
  Click(120, 120);
  Pump();
  EXPECT_EQ(Store()->IsSnaped(), 1);
}

}  // namespace
