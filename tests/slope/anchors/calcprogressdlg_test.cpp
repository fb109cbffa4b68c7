#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "interfaces/win/prompter_gtest.h"
#include "slope/anchors/calcprogressdlg.h"

namespace {

// A window with its own shared state and a clock the test turns.
struct ProgressFixture {
  TestPrompter prompts;
  std::time_t now = 1000;
  int pumped = 0;
  CalcProgressShared shared;
  ProgressFixture() {
    shared.clock = [this] { return now; };
    shared.pump = [this] { ++pumped; };
  }
};

TEST(CalcProgressDlg, StartShowsTheWindowWithAnIntRangeAndPumpsOnce) {
  ProgressFixture f;
  CCalcProgressDlg dlg(f.shared);
  dlg.SetShowRemain(true);
  dlg.Start(100000, 1);  // more steps than 16 bits hold
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(dlg.GetWindowText(), CString("集計中"));
  EXPECT_EQ(dlg.Progress().GetRangeLower(), 0);
  EXPECT_EQ(dlg.Progress().GetRangeUpper(), 100000);
  EXPECT_EQ(f.pumped, 1);
  EXPECT_FALSE(dlg.PumpMessages());
  EXPECT_EQ(f.pumped, 2);
  dlg.Start(5, 0);
  EXPECT_EQ(f.pumped, 2);
  dlg.DestroyWindow();
}

TEST(CalcProgressDlg, PositionZeroResetsTheSmoothingAndShowsNothingNew) {
  ProgressFixture f;
  f.shared.sum = 77;
  f.shared.count = 3;
  f.shared.lastAverage = 500;
  CCalcProgressDlg dlg(f.shared);
  dlg.Start(10, 0);
  f.now = 1004;
  dlg.SetPos(0);
  EXPECT_EQ(dlg.Progress().GetPos(), 0);
  EXPECT_EQ(f.shared.sum, 0);
  EXPECT_EQ(f.shared.count, 0);
  EXPECT_EQ(f.shared.lastAverage, 0);
  EXPECT_EQ(f.shared.lastSecond, 1004);
  EXPECT_EQ(dlg.RemainText(), CString());
  EXPECT_EQ(dlg.PercentText(), CString());
  EXPECT_EQ(dlg.GetDlgItemText(CCalcProgressDlg::IDC_PERCENT), CString());
  dlg.DestroyWindow();
}

TEST(CalcProgressDlg, PastTheTotalSaysTheRangeGrew) {
  ProgressFixture f;
  CCalcProgressDlg dlg(f.shared);
  dlg.Start(10, 0);
  dlg.SetPos(0);
  f.now += 5;
  dlg.SetPos(12);  // 5 s for 12 of 10 steps: the estimate is below 0
  EXPECT_EQ(dlg.GetDlgItemText(CCalcProgressDlg::IDC_REMAIN), CString("集計範囲が拡張されました。"));
  EXPECT_EQ(dlg.GetDlgItemText(CCalcProgressDlg::IDC_PERCENT), CString("120%"));
  dlg.DestroyWindow();
}

TEST(CalcProgressDlg, NoStepsAtAllNeverDividesByZero) {
  ProgressFixture f;
  CCalcProgressDlg dlg(f.shared);
  dlg.Start(0, 0);
  dlg.SetPos(0);
  f.now += 2;
  dlg.SetPos(1);
  EXPECT_EQ(dlg.PercentText(), CString("100%"));
  EXPECT_EQ(dlg.RemainText(), CString("集計範囲が拡張されました。"));
  dlg.DestroyWindow();
}

// The text shows the average of the previous second's estimates, in hours
// and minutes from one hour on, else in minutes and seconds.
TEST(CalcProgressDlg, ShowsTheLastSecondsAverageEstimate) {
  struct Case {
    int total;
    std::vector<int> sameSecond;  // steps 5 s after the start: estimate trunc(5 × total / n) − 5
    const char* text;
  } cases[] = {
      {746, {1}, "残りおよそ 01時間 02分 で終了"},  // 3725 s
      {26, {1}, "残りおよそ 02分 05秒 で終了"},     // 125 s
      {26, {1, 2}, "残りおよそ 01分 32秒 で終了"},  // (125 + 60) / 2 = 92 s
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ProgressFixture f;
    CCalcProgressDlg dlg(f.shared);
    dlg.Start(c.total, 0);
    dlg.SetPos(0);
    f.now += 5;
    dlg.SetPos(1);  // a new second: no average yet, no remaining text
    EXPECT_EQ(dlg.RemainText(), CString());
    const CString percent = dlg.PercentText();
    for (int n : c.sameSecond) dlg.SetPos(n);  // summed, nothing refreshed
    EXPECT_EQ(dlg.PercentText(), percent);
    EXPECT_EQ(dlg.RemainText(), CString());
    f.now += 1;
    dlg.SetPos(3);
    EXPECT_EQ(dlg.GetDlgItemText(CCalcProgressDlg::IDC_REMAIN), CString(c.text));
    dlg.DestroyWindow();
  }
}

TEST(CalcProgressDlg, ANewWindowComesBackWhereTheLastWasLeft) {
  ProgressFixture f;
  {
    CCalcProgressDlg first(f.shared);
    first.Start(3, 0);
    EXPECT_TRUE(first.GetWindowRect().IsRectEmpty());
    first.MoveWindow(CRect(300, 200, 540, 290));
    first.DestroyWindow();
  }
  CCalcProgressDlg second(f.shared);
  second.Start(3, 0);
  EXPECT_EQ(second.GetWindowRect().left, 300);
  EXPECT_EQ(second.GetWindowRect().top, 200);
  EXPECT_EQ(second.GetWindowRect().right, 540);
  EXPECT_EQ(second.GetWindowRect().bottom, 290);
  second.DestroyWindow();
}

}  // namespace
