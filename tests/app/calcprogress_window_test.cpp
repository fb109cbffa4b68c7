// The progress window of long anchor calculations as the program shows it:
// a new window opens where the user left the last one, and the program's
// pump lets the window system run between the steps.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include "app/vuxwinapp.h"
#include "interfaces/win_qt/dialog_widget.h"
#include "slope/anchors/calcprogressdlg.h"
#include "tests/app/widget_app.h"

namespace {

// Opens the window of a started progress dialog (the off-screen prompter
// makes none by itself) and lets it be shown.
QPointer<DialogWidget> OpenWindow(CCalcProgressDlg& dlg) {
  QPointer<DialogWidget> w = MakeDialogWidget(dlg, nullptr);
  w->show();
  QCoreApplication::processEvents();
  return w;
}

void Close(CCalcProgressDlg& dlg, QPointer<DialogWidget>& w) {
  dlg.DestroyWindow();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());  // the window went with its dialog
}

TEST(CalcProgressWindow, ANewWindowOpensWhereTheLastWasMoved) {
  EnsureWidgetApplication();
  CalcProgressShared shared;
  shared.pump = [] {};
  QPoint left;
  {
    CCalcProgressDlg first(shared);
    first.Start(10, 0);
    QPointer<DialogWidget> w = OpenWindow(first);
    w->move(w->pos() + QPoint(173, 91));
    QCoreApplication::processEvents();
    left = w->pos();
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);  // the work's pump lets nothing else be clicked
    EXPECT_EQ(first.GetWindowRect().left, left.x());
    EXPECT_EQ(first.GetWindowRect().top, left.y());
    Close(first, w);
  }
  EXPECT_EQ(shared.rect.left, left.x());
  EXPECT_EQ(shared.rect.top, left.y());
  CCalcProgressDlg second(shared);
  second.Start(10, 0);
  QPointer<DialogWidget> w = OpenWindow(second);
  EXPECT_EQ(w->pos(), left);
  Close(second, w);
}

TEST(CalcProgressWindow, TheProgramPumpsTheWindowSystemBetweenSteps) {
  EnsureWidgetApplication();
  CVuxWinApp::RegisterStrings();
  bool ran = false;
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&ran] { ran = true; }, Qt::QueuedConnection);
  CCalcProgressDlg dlg;
  EXPECT_FALSE(dlg.PumpMessages());
  EXPECT_TRUE(ran);
}

}  // namespace
