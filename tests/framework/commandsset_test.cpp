// The command holder driven through the fake view: which object gets the
// input, when command objects are made and deleted, Shift and grid snapping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/commandregistry.h"
#include "framework/commandsset.h"
#include "tests/support/fake_view.h"

using testsupport::CommandBench;

namespace {

// What the probe commands saw, in order, across their lives.
std::vector<std::string> g_log;

// Logs its life and its input to g_log, which survives the object. Moves go to `last` instead, so
// a test that checks them must read the live command.
class Probe : public CComBase {
 public:
  Probe() {
    m_bPreConv = 1;
    g_log.push_back("new");
  }
  ~Probe() override { g_log.push_back("delete"); }
  unsigned long OnLButtonDown(CDC*, CDPoint p) override {
    g_log.push_back("down " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    if (m_bEndOnClick) {
      // Ends itself at once through the frame, as some commands do: the
      // holder must not delete it while this handler runs.
      if (IMainFrame* frame = FindMainFrame()) frame->SetCommand(0);
      m_nCT = 7;  // still alive
      g_log.push_back("handler returns");
    }
    return 0;
  }
  void OnMouseMove(CDC*, CDPoint p) override { last = p; }
  void OnCommandChoice() override { g_log.push_back("choice"); }
  void OnCommandEnd() override { g_log.push_back("end"); }
  CString GetComCaption() override { return CString("probe"); }
  void GetGuideString(CString& guide) override { guide = "guide"; }
  CDPoint last;
  bool m_bEndOnClick = false;
};

// The Probe constructor runs first and logs "new"; the flag set here takes effect at the first
// click.
class SelfEnding : public Probe {
 public:
  SelfEnding() { m_bEndOnClick = true; }
};

// Adds m_bAutoSet to the m_bPreConv set by Probe, so that the grid test gets its points snapped
// before the handlers see them.
class Snapped : public Probe {
 public:
  Snapped() { m_bAutoSet = 1; }
};

const CommandRegistrar kProbe5({.number = 5, .className = "Probe", .create = MakeCommand<Probe>, .caption = "probe"});
const CommandRegistrar kProbe6({.number = 6, .className = "SelfEnding", .create = MakeCommand<SelfEnding>});
const CommandRegistrar kProbe7({.number = 7, .className = "Snapped", .create = MakeCommand<Snapped>});

class Holder : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  CCommandsSet& holder() { return bench.view.Holder(); }
  CommandBench bench;
};

TEST_F(Holder, TheSameNumberAgainChangesNothing) {
  holder().SetCommand(5, 0);
  // Guide changes go to the frame and not to g_log, so their count is compared separately.
  size_t guides = bench.frame.guides.size();
  g_log.clear();
  holder().SetCommand(5, 5);
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(bench.frame.guides.size(), guides);
}

TEST_F(Holder, ANumberWithoutClassEndsTheCommandAndKeepsItsCaption) {
  holder().SetCommand(5, 0);
  // Number 18 has no class to create: the old command is ended and deleted, 18 becomes the last
  // command, but the repeat name stays "probe".
  holder().SetCommand(18, 5);
  EXPECT_EQ(g_log, (std::vector<std::string>{"new", "choice", "end", "delete"}));
  EXPECT_EQ(holder().GetCurrent(), nullptr);
  EXPECT_EQ(holder().GetLastCommand(), 18);
  EXPECT_STREQ(holder().GetRepeatName(), "probe");
}

TEST_F(Holder, NumberZeroKeepsTheLastCommandForRepeat) {
  holder().SetCommand(5, 0);
  // Unlike 18 in the test above, 0 does not replace the last command, which stays 5 and can be
  // repeated.
  holder().SetCommand(0, 5);
  EXPECT_EQ(holder().GetCurrent(), nullptr);
  EXPECT_EQ(holder().GetLastCommand(), 5);
  // The repeat command starts it again through the frame.
  bench.view.SendCommand(ID_COMMAND_REPEAT);
  ASSERT_NE(holder().GetCurrent(), nullptr);
  EXPECT_EQ(bench.frame.command, 5);
}

TEST_F(Holder, TheGuideIsClearedThenShown) {
  bench.Choose(5);
  ASSERT_GE(bench.frame.guides.size(), 2u);
  EXPECT_EQ(bench.frame.guides[bench.frame.guides.size() - 2], CString());
  EXPECT_EQ(bench.frame.Guide(), CString("guide"));
}

TEST_F(Holder, ACommandEndingItselfInItsHandlerIsDeletedAfterTheHandler) {
  bench.Choose(6);
  g_log.clear();
  bench.view.Click(10, 20);
  // "end" stands between the two handler entries because OnCommandEnd runs inside the nested
  // SetCommand(0), while "delete" waits until the handler has returned.
  EXPECT_EQ(g_log, (std::vector<std::string>{"down 10,20", "end", "handler returns", "delete"}));
  EXPECT_EQ(holder().GetCurrent(), nullptr);
}

TEST_F(Holder, ClicksArriveInPaperMillimetres) {
  bench.Choose(5);
  bench.view.Click(120, 80);
  bench.view.Click(333, 17);
  EXPECT_EQ(g_log.back(), "down 333,17");
  EXPECT_EQ(g_log[g_log.size() - 2], "down 120,80");
}

TEST_F(Holder, ShiftSnapsHorizontallyOrVerticallyFromTheLastPoint) {
  struct Case {
    double x, y;
    double ex, ey;
  } cases[] = {
      {3, 3, 0, 3},  // equal distances: vertical
      {4, 3, 4, 0},  // wider than high: horizontal
      {2, 5, 0, 5},
  };
  // The last point is put back to the origin for each case, since snapping measures from it. For
  // (4, 3) the x distance 4 exceeds 3, so y falls back to 0; for (3, 3) neither is larger and x
  // falls back to 0. SnapPoint changes p in place.
  for (const Case& c : cases) {
    CDPoint p(c.x, c.y);
    holder().SetLastPoint(CDPoint(0, 0));
    bench.view.SetShift(true);
    EXPECT_EQ(holder().SnapPoint(p, 1), 1);
    EXPECT_DOUBLE_EQ(p.x, c.ex) << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(p.y, c.ey) << c.x << "," << c.y;
  }
}

TEST_F(Holder, GridModeSnapsToTheFinerOfTheViewsPitches) {
  bench.frame.snapMode = COORD_GRID;
  bench.Choose(7);
  // The expected values rule out other pitches: a pitch of 5 would give 105,95 here, and one of 50
  // would take the move to 37 up to 50 instead of 40.
  bench.view.Click(104, 96);
  EXPECT_EQ(g_log.back(), "down 100,100");
  bench.view.Move(37, 22);
  auto* probe = static_cast<Probe*>(holder().GetCurrent());
  EXPECT_DOUBLE_EQ(probe->last.x, 40.0);
  EXPECT_DOUBLE_EQ(probe->last.y, 20.0);
}

TEST_F(Holder, EscapeEndsTheCommandOnlyAfterThePostedEndRuns) {
  bench.Choose(5);
  // Escape just posts the end, so the object must still be there until Pump() handles the message;
  // then the frame's command number is 0 as well.
  bench.view.Escape();
  EXPECT_NE(holder().GetCurrent(), nullptr);
  bench.Pump();
  EXPECT_EQ(holder().GetCurrent(), nullptr);
  EXPECT_EQ(bench.frame.command, 0);
}

}  // namespace
