// A command's value window end to end: the command shows it, the cursor's
// value appears in it, a typed value reaches the command's OnInputParam in
// paper millimetres through the view, and a command that ends itself on
// that value is deleted, window and all, only after the handlers returned.
#include <gtest/gtest.h>

#include <vector>

#include "framework/commandregistry.h"
#include "framework/valuewindow.h"
#include "tests/support/fake_view.h"

using testsupport::CommandBench;

namespace {

std::vector<double> g_values;
int g_alive = 0;

class CLengthTaker : public CComBase {
 public:
  CLengthTaker() {
    m_bPreConv = 1;
    ++g_alive;
  }
  ~CLengthTaker() override {
    delete m_pSizeInput;
    --g_alive;
  }
  void OnCommandChoice() override {
    m_pSizeInput = new CSizeInput1("長さ");
    m_pSizeInput->Create(CSizeInput1::IDD, ViewInputTarget());
    m_pSizeInput->ShowWindow(true);
  }
  void OnMouseMove(CDC*, CDPoint p) override { SendCursorValue(m_pSizeInput, p.x, 100); }
  void OnInputParam(double value) override {
    g_values.push_back(value);
    // Done: hide the window and end, as the length commands do.
    m_pSizeInput->ShowWindow(false);
    PostSetCommand(0);
  }
};

const CommandRegistrar kTaker({.number = 985, .className = "CLengthTaker", .create = MakeCommand<CLengthTaker>});

TEST(ValueWindow, ATypedValueReachesTheCommandInPaperMillimetres) {
  g_values.clear();
  CommandBench bench;
  bench.view.SetScale(100);
  bench.Choose(985);
  CComBase* command = bench.view.Holder().GetCurrent();
  ASSERT_NE(command, nullptr);
  CSizeInput1* window = command->m_pSizeInput;
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsWindowVisible());
  bench.view.Move(12, 40);
  EXPECT_EQ(window->GetDlgItemText(CSizeInput1::IDC_VALUE), CString("1200"));  // real mm at 1:100

  ASSERT_TRUE(window->UserSelect(CSizeInput1::IDC_UNIT, 1));  // real metres
  ASSERT_TRUE(window->UserSetText(CSizeInput1::IDC_VALUE, "2.5"));
  ASSERT_TRUE(window->UserPress(IDOK));
  // Posted: the command hears of it after the window's handler returned.
  EXPECT_TRUE(g_values.empty());
  bench.Pump();
  ASSERT_EQ(g_values.size(), 1u);
  EXPECT_DOUBLE_EQ(g_values[0], 25.0);  // 2.5 m at 1:100 is 25 mm of paper
  // The command ended itself on the value: deleted with its window.
  EXPECT_EQ(bench.view.Holder().GetCurrent(), nullptr);
  EXPECT_EQ(g_alive, 0);
  EXPECT_EQ(bench.frame.command, 0);
}

TEST(ValueWindow, AValueForACommandThatIsGoneGoesNowhere) {
  g_values.clear();
  CommandBench bench;
  bench.Choose(985);
  CSizeInput1* window = bench.view.Holder().GetCurrent()->m_pSizeInput;
  window->ReaveClose(FALSE);
  ASSERT_TRUE(window->UserSetText(CSizeInput1::IDC_VALUE, "7"));
  ASSERT_TRUE(window->UserPress(IDOK));
  bench.Choose(985);  // the command ends (with its window) before the value arrives
  bench.Pump();
  EXPECT_TRUE(g_values.empty());
  EXPECT_EQ(g_alive, 0);
}

}  // namespace
