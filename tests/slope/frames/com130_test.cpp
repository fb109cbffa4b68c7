// Command 130 end to end: the net dialog answered by control id, the
// development drawing and the quantity table following the mouse and placed
// by clicks in paper coordinates, the drawing's strokes checked (groups,
// centre, the table's totals against the closed lengths and areas of the
// default net), the composition failure, Esc and Enter while a list follows.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/prompter_gtest.h"
#include "slope/area/com130.h"
#include "slope/area/com130dlg.h"
#include "slope/area/com130setting.h"
#include "slope/library/vuxsub5.h"
#include "tests/support/command_test.h"
#include "tests/support/temp_dir.h"

namespace {

using M = CCom130_MainDlg;
const CString kPlaceNet = "防護網の表示位置を指定してください。";
const CString kPlaceTable = "数量表の表示位置を指定してください。";

class Com130 : public testsupport::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    AttachVuxsub5();
    CCom130Setting::SetPartsFolder(ZOREK5_SOURCE_DIR "/data/RocknetParts");
    view.Paint();
  }
  void TearDown() override { bench.Pump(); }

  // Chooses 130 with the dialog script (and answers to what follows it).
  void Start(DialogScript dialog, TestPrompter& prompts) {
    prompts.ExpectDialog(std::move(dialog));
    bench.Choose(130);
    bench.Pump();
  }
  std::vector<CStroke*> Range(int from, int to) {
    std::vector<CStroke*> out;
    for (int i = from; i < to; ++i) out.push_back(view.StrokeAt(i));
    return out;
  }
  static std::set<int> Groups(const std::vector<CStroke*>& strokes) {
    std::set<int> g;
    for (CStroke* s : strokes) g.insert(s->GetGroupID());
    return g;
  }
  static std::vector<CString> Texts(const std::vector<CStroke*>& strokes) {
    std::vector<CString> out;
    for (CStroke* s : strokes)
      if (s->GetStrokeType() == STROKE_TEXT) out.push_back(static_cast<CText*>(s)->GetString());
    return out;
  }
  static bool Has(const std::vector<CString>& texts, const char* t) {
    return std::find(texts.begin(), texts.end(), CString(t)) != texts.end();
  }
};

TEST_F(Com130, BothOutputsArePlacedByTwoClicksAsTwoGroups) {
  TestPrompter prompts;
  Start(DialogScript("CCom130_MainDlg").Press(IDOK), prompts);
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Guide(), kPlaceNet);
  EXPECT_EQ(view.StrokeCount(), 0);
  view.Move(300, 300);
  view.Move(400, 320);
  EXPECT_EQ(view.StrokeCount(), 0) << "the following drawing is not in the drawing yet";
  EXPECT_GT(view.LitPixelCount(), 0);
  view.Click(400, 300);
  bench.Pump();
  ASSERT_NE(Command(), nullptr) << "the table is still to come";
  EXPECT_EQ(Guide(), kPlaceTable);
  const int net = view.StrokeCount();
  ASSERT_GT(net, 0);
  // The drawing stands centred on the click.
  CMyObList placed;
  for (CStroke* s : Range(0, net)) placed.AddTail(s);
  placed.SetMinMax();
  const CVect box = placed.GetMinMax();
  placed.RemoveAll();
  EXPECT_NEAR((box.start.x + box.end.x) / 2, 400.0, 1e-6);
  EXPECT_NEAR((box.start.y + box.end.y) / 2, 300.0, 1e-6);
  view.Move(90, 480);
  view.Click(100, 500);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr) << "the second click ends the command";
  const std::vector<CStroke*> table = Range(net, view.StrokeCount());
  ASSERT_FALSE(table.empty());
  const std::set<int> g1 = Groups(Range(0, net)), g2 = Groups(table);
  ASSERT_EQ(g1.size(), 1u);
  ASSERT_EQ(g2.size(), 1u);
  EXPECT_NE(*g1.begin(), *g2.begin());
  // The table's top-left corner at the click.
  auto* top = static_cast<CLine*>(table.front());
  ASSERT_EQ(top->GetStrokeType(), STROKE_LINE);
  EXPECT_NEAR(top->GetPt(0)->x, 100.0, 1e-9);
  EXPECT_NEAR(top->GetPt(0)->y, 500.0, 1e-9);
  // The default net: every rope φ12; main ropes 6 × (30 + 10) + 4 × (20 + 2 × 5)
  // = 360 m, auxiliary 5 × 30 + 3 × 20 = 210 m; wire mesh 15 cells of
  // 4 × 10 m: 15 × (40 + 10 × 0.3) + 5 × (4 + 0.3) × 0.2 = 649.3 ㎡.
  const std::vector<CString> texts = Texts(table);
  for (const char* t : {"主ロープ", "補助ロープ", "金網", "360.0", "210.0", "649.3", "φ12", "φ2.6×50"})
    EXPECT_TRUE(Has(texts, t)) << t;
  ExpectScreenIsARepaint();
  // Two undo steps take both away.
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), net);
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), 0);
}

// The table alone counts a drawing composed now from the dialog's
// settings, never one composed before with other counts.
TEST_F(Com130, OnlyTheTableIsPlacedByOneClick) {
  CCom130Setting& settings = theCom130Setting();
  settings.m_nVCount = 3;
  ASSERT_NE(settings.MakeBlockData(), nullptr);
  settings.m_nVCount = 6;
  TestPrompter prompts;
  Start(DialogScript("CCom130_MainDlg").SetCheck(M::IDC_ADD_DRAWING, 0).Press(IDOK), prompts);
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Guide(), kPlaceNet) << "the guide follows the click counter";
  view.Move(50, 500);
  view.Click(50, 550);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  const std::vector<CString> texts = Texts(Range(0, view.StrokeCount()));
  EXPECT_TRUE(Has(texts, "360.0"));
  EXPECT_EQ(Groups(Range(0, view.StrokeCount())).size(), 1u);
}

TEST_F(Com130, BothChecksClearedEndAtOnce) {
  TestPrompter prompts;
  Start(DialogScript("CCom130_MainDlg").SetCheck(M::IDC_ADD_DRAWING, 0).SetCheck(M::IDC_ADD_TABLE, 0).Press(IDOK),
        prompts);
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(view.StrokeCount(), 0);
}

TEST_F(Com130, CancelEndsAtOnce) {
  TestPrompter prompts;
  Start(DialogScript("CCom130_MainDlg").Press(IDCANCEL), prompts);
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(view.StrokeCount(), 0);
}

// Without part files nothing can be composed: the message says so, for the
// drawing and for a table alone, and the command stays until Esc.
TEST_F(Com130, ACompositionFailureSaysSoAndTheCommandStays) {
  testsupport::TempDir empty;
  CCom130Setting::SetPartsFolder(CString(empty.path().string()));
  for (int drawing : {1, 0}) {
    SCOPED_TRACE(drawing);
    TestPrompter prompts;
    prompts.ExpectDialog(DialogScript("CCom130_MainDlg").SetCheck(M::IDC_ADD_DRAWING, drawing).Press(IDOK));
    prompts.AnswerMessageBox(IDOK, CCom130Setting::kNoPartsMessage);
    Choose(130);
    bench.Pump();
    ASSERT_NE(Command(), nullptr) << "the command stays";
    view.Click(200, 200);
    bench.Pump();
    EXPECT_EQ(view.StrokeCount(), 0) << "nothing to place";
    ASSERT_NE(Command(), nullptr);
    view.Escape();
    bench.Pump();
    EXPECT_EQ(Command(), nullptr);
  }
}

// A quantity table of more mesh cells than the tally may count is refused
// before anything is composed, with the counts; the command stays.
TEST_F(Com130, ATableOfTooManyCellsIsRefusedWithItsCounts) {
  TestPrompter prompts;
  prompts.ExpectDialog(
      DialogScript("CCom130_MainDlg").SetText(M::IDC_VCOUNT, "250").SetText(M::IDC_HCOUNT, "250").Press(IDOK));
  prompts.AnswerMessageBox(IDOK, "縦主ロープ 250 本、横主ロープ 250 本");
  Choose(130);
  bench.Pump();
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(theCom130Setting().GetBlockData(), nullptr) << "nothing composed";
  view.Escape();
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(view.StrokeCount(), 0);
}

TEST_F(Com130, EscOrEnterWhileAListFollowsPlaceNothingAndEnd) {
  for (bool esc : {true, false}) {
    SCOPED_TRACE(esc ? "Esc" : "Enter");
    TestPrompter prompts;
    Start(DialogScript("CCom130_MainDlg").Press(IDOK), prompts);
    ASSERT_NE(Command(), nullptr);
    view.Move(300, 300);
    view.Move(310, 320);
    if (esc)
      view.Escape();
    else
      view.Enter();
    bench.Pump();
    EXPECT_EQ(Command(), nullptr);
    EXPECT_EQ(view.StrokeCount(), 0);
    ExpectScreenIsARepaint();
  }
  // Started again, the command composes a new drawing.
  TestPrompter prompts;
  Start(DialogScript("CCom130_MainDlg").SetCheck(M::IDC_ADD_TABLE, 0).Press(IDOK), prompts);
  view.Move(300, 300);
  view.Click(300, 300);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  EXPECT_GT(view.StrokeCount(), 0);
}

}  // namespace
