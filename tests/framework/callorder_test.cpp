// The order in which the command holder calls a command's operations, for
// every kind of input, seen by a command that records each call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/commandregistry.h"
#include "framework/commandsset.h"
#include "tests/support/fake_view.h"

using testsupport::CommandBench;

namespace {

// Shared by the recorders and the fixture because it must outlive the command: the destructor
// still appends to it while the object goes away. Tests compare the log as a whole list, so an
// extra or missing call fails just as a wrong order does.
std::vector<std::string> g_log;

class CRecorder : public CComBase {
 public:
  // With both flags set, the tests expect the CDPoint overloads. The CPoint overloads log under a
  // different label, so input arriving by that path would show up in the comparison.
  CRecorder() {
    m_bAutoSet = 1;
    m_bPreConv = 1;
    g_log.push_back("constructor");
  }
  ~CRecorder() override { g_log.push_back("destructor"); }
  unsigned long OnLButtonDown(CDC*, CPoint) override { return Log("OnLButtonDown(CPoint)"), 0; }
  unsigned long OnLButtonDown(CDC*, CDPoint) override { return Log("OnLButtonDown"), 0; }
  void OnMouseMove(CDC*, CPoint) override { Log("OnMouseMove(CPoint)"); }
  void OnMouseMove(CDC*, CDPoint) override { Log("OnMouseMove"); }
  void OnLButtonUp(CDC*, CPoint) override { Log("OnLButtonUp(CPoint)"); }
  void OnLButtonUp(CDC*, CDPoint) override { Log("OnLButtonUp"); }
  // Forwards to the base after logging, so that virtual calls the base makes are logged behind
  // this entry.
  void OnContextMenu(IVuxView* owner, CPoint p) override {
    Log("OnContextMenu");
    CComBase::OnContextMenu(owner, p);
  }
  CStroke* OnEntryStroke() override {
    Log("OnEntryStroke");
    return CComBase::OnEntryStroke();
  }
  void OnBackPoint() override { Log("OnBackPoint"); }
  void DrawTemp(CDC*) override { Log("DrawTemp"); }
  void OnCommandChoice() override { Log("OnCommandChoice"); }
  void OnCommandEnd() override { Log("OnCommandEnd"); }
  int IsSetCounter() override { return Log("IsSetCounter"), 1; }
  void OnInputParam(double) override { Log("OnInputParam"); }
  int GetEnBack() override { return Log("GetEnBack"), 0; }
  void SetSelectEnter() override { Log("SetSelectEnter"); }
  void GetGuideString(CString& g) override {
    Log("GetGuideString");
    g = "guide";
  }
  int IsEntryQuiq() override { return Log("IsEntryQuiq"), 0; }
  CString GetComCaption() override { return Log("GetComCaption"), CString("rec"); }
  int IsEndTrue() override { return Log("IsEndTrue"), 1; }

 private:
  void Log(const char* s) { g_log.push_back(s); }
};

const CommandRegistrar kRecorder({.number = 991, .className = "CRecorder", .create = MakeCommand<CRecorder>});

using Log = std::vector<std::string>;

class CallOrder : public ::testing::Test {
 protected:
  // Choosing 991 already logs the constructor and the opening calls. Clearing afterwards gives
  // each test a live command and an empty log.
  void SetUp() override {
    bench.Choose(991);
    g_log.clear();
  }
  void TearDown() override { bench.Choose(0); }
  // Empties the log as it copies it, so an expectation covers just the calls since the previous
  // Take().
  Log Take() {
    Log l = g_log;
    g_log.clear();
    return l;
  }
  CommandBench bench;
};

TEST_F(CallOrder, ChoosingACommand) {
  bench.Choose(0);
  EXPECT_EQ(Take(), (Log{"OnCommandEnd", "destructor"}));
  bench.Choose(991);
  EXPECT_EQ(Take(), (Log{"constructor", "GetComCaption", "OnCommandChoice", "GetGuideString"}));
}

TEST_F(CallOrder, MouseInput) {
  CCommandsSet& h = bench.view.Holder();
  h.OnLButtonDown(bench.view.ToClient(10, 10));
  EXPECT_EQ(Take(), (Log{"OnLButtonDown", "GetGuideString"}));
  h.OnMouseMove(bench.view.ToClient(20, 20));
  EXPECT_EQ(Take(), (Log{"OnMouseMove"}));
  h.OnLButtonUp(bench.view.ToClient(20, 20));
  EXPECT_EQ(Take(), (Log{"OnLButtonUp"}));
  bench.view.RightClick(20, 20);
  EXPECT_EQ(Take(), (Log{"OnContextMenu", "GetEnBack"}));
}

TEST_F(CallOrder, Keys) {
  bench.view.Enter();
  // The hand-over asks the view to redraw the band: one move reaches the command.
  EXPECT_EQ(Take(), (Log{"IsSetCounter", "OnEntryStroke", "OnMouseMove", "GetGuideString"}));
  bench.view.BackPoint();
  EXPECT_EQ(Take(), (Log{"OnBackPoint"}));
  // Escape leaves the command alive: the end is posted, so OnCommandEnd and the destructor are
  // absent here and appear after Pump().
  bench.view.Escape();
  EXPECT_EQ(Take(), (Log{"IsEndTrue", "OnEntryStroke", "OnMouseMove"}));
  bench.Pump();  // the posted end
  EXPECT_EQ(Take(), (Log{"OnCommandEnd", "destructor"}));
}

TEST_F(CallOrder, EnterClosingASelectionPhase) {
  CComBase* c = bench.view.Holder().GetCurrent();
  // Puts the command into a selection phase by hand. Enter then goes to SetSelectEnter instead of
  // OnEntryStroke and flips both flags: 1 and 0 become 0 and 1.
  c->m_bSelecting = 1;
  c->m_bPointInput = 0;
  bench.view.Enter();
  EXPECT_EQ(Take(), (Log{"IsSetCounter", "SetSelectEnter", "GetGuideString", "IsEntryQuiq"}));
  EXPECT_EQ(c->m_bSelecting, 0);
  EXPECT_EQ(c->m_bPointInput, 1);
}

TEST_F(CallOrder, RepaintTypedPointAndTypedValue) {
  CCommandsSet& h = bench.view.Holder();
  h.DrawTemp(&bench.view.Screen());
  EXPECT_EQ(Take(), (Log{"DrawTemp"}));
  // A typed point reaches the command as a move followed by a press, with no button release and no
  // new guide, and becomes the last point.
  h.InputPoint(CDPoint(5, 5));
  EXPECT_EQ(Take(), (Log{"OnMouseMove", "OnLButtonDown"}));
  EXPECT_EQ(h.GetLastPoint(), CDPoint(5, 5));
  h.InputParam(2.5);
  EXPECT_EQ(Take(), (Log{"OnInputParam"}));
}

}  // namespace
