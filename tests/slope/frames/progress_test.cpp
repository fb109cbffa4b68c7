// The progress window of long constructions, and a construction that it
// stops: the cutting of strokes by outlines, cancelled at a chosen position.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/widgets/progressdlg.h"
#include "interfaces/win/prompter_gtest.h"
#include "slope/frames/com101.h"

namespace {

TEST(ProgressDlg, ShowsStatusAndPositionAndKeepsTheCancel) {
  TestPrompter prompts;
  CProgressDlg dlg;
  std::vector<int> pumped;
  dlg.pump = [&](CProgressDlg& d) { pumped.push_back(d.GetPos()); };
  ASSERT_TRUE(dlg.Create(nullptr));
  EXPECT_TRUE(dlg.IsWindowVisible());
  dlg.SetStatus("ﾌﾚｰﾑ作成中...");
  dlg.SetRange(0, 380);
  dlg.SetStep(10);
  // SetPos and StepIt both return the position before the move: 0, then 20, with the bar at 30
  // afterwards.
  EXPECT_EQ(dlg.SetPos(20), 0);
  EXPECT_EQ(dlg.StepIt(), 20);
  EXPECT_EQ(dlg.GetPos(), 30);
  EXPECT_EQ(dlg.GetDlgItemText(CProgressDlg::IDC_STATUS), CString("ﾌﾚｰﾑ作成中..."));
  EXPECT_EQ(dlg.Bar().GetRangeUpper(), 380);
  EXPECT_EQ(dlg.CheckCancelButton(), 0);
  // 20 comes from SetPos, the first 30 from StepIt and the second from CheckCancelButton, which
  // handles events without moving the bar.
  EXPECT_EQ(pumped, (std::vector<int>{0, 20, 30, 30})) << "events handled at each position and look";
  ASSERT_TRUE(prompts.Drive(dlg, DialogScript("CProgressDlg").Press(IDCANCEL)));
  // Looking does not use the cancel up, so work that checks at several depths sees it each time.
  EXPECT_EQ(dlg.CheckCancelButton(), 1);
  EXPECT_EQ(dlg.CheckCancelButton(), 1);
  EXPECT_TRUE(dlg.IsWindowVisible()) << "the work closes it";
  dlg.DestroyWindow();
}

// The command with a progress window, as the frames in an outline make it.
class WithProgress : public CCom101 {
 public:
  explicit WithProgress(CProgressDlg* dlg) { m_pProgress = dlg; }
  // This body runs before the base destructor, which therefore no longer finds the dialog; the
  // test owns that one.
  ~WithProgress() override { m_pProgress = nullptr; }
  int Position() const { return m_nProgressPos; }
};

// Ten horizontal lines across a square 10..20: mode 0 keeps the parts
// inside (10 long each), mode 1 the parts outside (two each).
struct Cutting {
  CMyObList lines, clip;
  Cutting() {
    // The heights run from 11 to 15.5, clear of the square's corners and edges, so each line
    // crosses it at x = 10 and x = 20 and falls into three pieces of 10.
    for (int i = 0; i < 10; ++i) lines.AddTail(new CLine(CDPoint(0, 11 + 0.5 * i), CDPoint(30, 11 + 0.5 * i)));
    // The first point is repeated at the end to close the outline.
    clip.AddTail(new CLine({CDPoint(10, 10), CDPoint(20, 10), CDPoint(20, 20), CDPoint(10, 20), CDPoint(10, 10)}));
  }
  // Done in the destructor because a failed ASSERT leaves the test early.
  ~Cutting() {
    lines.DeleteAll();
    clip.DeleteAll();
  }
};

TEST(ProgressDlg, CuttingRunsThePositionsAndKeepsTheChosenSide) {
  Cutting c;
  CProgressDlg dlg;
  std::vector<int> positions;
  dlg.pump = [&](CProgressDlg& d) { positions.push_back(d.GetPos()); };
  dlg.Create(nullptr);
  dlg.SetRange(0, 380);
  WithProgress command(&dlg);
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    positions.clear();
    // 100 and 150 are this step's share of the window's 0 to 380: the first position seen is 100
    // and the command ends at 150.
    std::unique_ptr<CMyObList> kept(command.MakeBoolListSpecial(&c.lines, &c.clip, 100, 150, mode));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetCount(), mode == 0 ? 10 : 20);
    // One length serves both modes: 10 to 20 is kept inside, 0 to 10 and 20 to 30 outside.
    for (CStroke* s : kept->Items()) EXPECT_NEAR(s->GetLength(), 10.0, 1e-9);
    EXPECT_EQ(command.Position(), 150);
    ASSERT_GE(positions.size(), 10u);
    EXPECT_EQ(positions.front(), 100);
    kept->DeleteAll();
  }
  EXPECT_EQ(c.lines.GetCount(), 10) << "the input is not changed";
  dlg.DestroyWindow();
}

TEST(ProgressDlg, ACancelStopsTheCuttingAndLeavesNothing) {
  // Cancels at the very first position, on the way and near the end.
  for (int cancelAt : {0, 40, 90}) {
    SCOPED_TRACE(cancelAt);
    Cutting c;
    TestPrompter prompts;
    CProgressDlg dlg;
    std::vector<int> positions;
    dlg.pump = [&](CProgressDlg& d) {
      positions.push_back(d.GetPos());
      // The cancel test keeps the button from being pressed again when events are handled after
      // the click.
      if (d.GetPos() >= cancelAt && !d.IsCancelled()) prompts.Drive(d, DialogScript("CProgressDlg").Press(IDCANCEL));
    };
    dlg.Create(nullptr);
    dlg.SetRange(0, 100);
    WithProgress command(&dlg);
    // A cancelled run returns null, so the caller has no partial list to delete.
    EXPECT_EQ(command.MakeBoolListSpecial(&c.lines, &c.clip, 0, 100, 0), nullptr);
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(dlg.GetPos(), cancelAt) << "stopped at the position of the click";
    EXPECT_EQ(command.Position(), 0);
    dlg.DestroyWindow();
  }
}

}  // namespace
