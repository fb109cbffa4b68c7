// Command 108 end to end: outlines drawn and picked in paper coordinates,
// Enter, then the site's blocks, the marks and the table in the drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/prompter_gtest.h"
#include "slope/area/com100.h"
#include "slope/area/com108.h"
#include "slope/library/vuxsub5.h"
#include "slope/state/runstate.h"
#include "tests/support/command_test.h"

namespace {

using Points = std::vector<CDPoint>;

class Com108 : public testsupport::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    AttachVuxsub5();
    view.SetScale(100);
    for (int k = 0; k < 7; ++k) view.GetLTypeArray()->Add(new CLineType2(CString::Formatted("線種%d", k), 0, 1, 0, 0));
    view.Paint();
  }
  void TearDown() override { bench.Pump(); }

  // An outline's sides as lines of the drawing at 1:1000 (paper mm to metres
  // one to one), remembered for picking.
  void DrawOutline(const Points& pts) {
    for (size_t i = 0; i < pts.size(); ++i) {
      auto* l = new CLine(pts[i], pts[(i + 1) % pts.size()]);
      l->SetProperty(PROP_SCALE, 1000);
      Add(l);
      m_picks.push_back((pts[i] + pts[(i + 1) % pts.size()]) / 2.0);
    }
    m_before = view.StrokeCount();
  }
  void Run() {
    Choose(108);
    for (const CDPoint& p : m_picks) view.Click(p.x, p.y);
    view.Enter();
    bench.Pump();
    EXPECT_EQ(Command(), nullptr) << "the command ends itself";
  }
  std::vector<CStroke*> Added() {
    std::vector<CStroke*> out;
    for (int i = m_before; i < view.StrokeCount(); ++i) out.push_back(view.StrokeAt(i));
    return out;
  }
  CBlockArray& Site() { return CCom100::Run().trBlockArray; }

  std::vector<CDPoint> m_picks;
  int m_before = 0;
};

TEST_F(Com108, TwoOutlinesGiveBlocksMarksAndTableInOneStep) {
  // The upper outline is drawn first; the lower one is stored first.
  DrawOutline({{0, 30}, {20, 30}, {20, 40}, {0, 40}});
  DrawOutline({{0, 0}, {30, 0}, {30, 10}, {0, 10}});
  const int drawn = view.StrokeCount();
  Run();
  CBlockArray& site = Site();
  ASSERT_EQ(site.GetSize(), 2);
  EXPECT_EQ(site.GetBlock(0)->m_Group, -1);
  EXPECT_EQ(site.GetBlock(1)->m_Group, 0);
  EXPECT_EQ(site.m_CurBlock, 0);
  EXPECT_EQ(CCom100::Run().unsaved, 1);
  // The lower outline first: 30 x 10 m, two triangles of 150 m² each.
  const CTriangleBlock* lower = site.GetBlock(0);
  ASSERT_EQ(lower->GetSize(), 2);
  double area = 0;
  for (int i = 0; i < lower->GetSize(); ++i) {
    const CTriangle* t = lower->GetTriangle(i);
    const double s = (t->A + t->B + t->C) / 2;
    area += std::sqrt(s * (s - t->A) * (s - t->B) * (s - t->C));
  }
  EXPECT_NEAR(area, 300.0, 1e-2);
  EXPECT_EQ(site.GetBlock(1)->GetSize(), 2);

  // Marks in one group, the table in the next; balloons numbered on.
  std::set<int> markGroups, tableGroups;
  std::vector<std::string> numbers;
  int lines = 0;
  for (CStroke* s : Added()) {
    if (auto* b = dynamic_cast<CPulloutBalloon*>(s)) {
      numbers.push_back(b->GetText2()->GetString().GetString());
      markGroups.insert(s->GetGroupID());
    } else if (s->GetStrokeType() == STROKE_LINE && static_cast<CLine*>(s)->GetSize() == 2 &&
               markGroups.count(s->GetGroupID())) {
      ++lines;
    }
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3", "4"}));
  ASSERT_EQ(markGroups.size(), 1u);
  const int g = *markGroups.begin();
  for (CStroke* s : Added())
    if (s->GetGroupID() != g) tableGroups.insert(s->GetGroupID());
  EXPECT_EQ(tableGroups, std::set<int>{g + 1});
  // Undo takes the whole run back.
  view.Store().OnUndo();
  EXPECT_EQ(view.StrokeCount(), drawn);
}

TEST_F(Com108, WithoutAnOutlineItSaysSoAndAddsNothing) {
  auto* open = new CLine(CDPoint(0, 0), CDPoint(10, 0));
  Add(open);
  m_picks.push_back(CDPoint(5, 0));
  m_before = view.StrokeCount();
  CBlockArray& site = Site();
  site.AddBlock(new CTriangleBlock("既存"));
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDOK, "外周線が認識できないため数値の代入ができません");
  Run();
  EXPECT_EQ(view.StrokeCount(), m_before);
  EXPECT_EQ(site.GetSize(), 1);
  EXPECT_EQ(CCom100::Run().unsaved, 0);
  // No undo step was added: undo takes back the line itself.
  view.Store().OnUndo();
  EXPECT_EQ(view.StrokeCount(), m_before - 1);
}

// A run that would refill another block with figures asks first.
TEST_F(Com108, RefillingAnotherBlockAsksFirst) {
  struct Case {
    int answer;
    bool replaced;
  } cases[] = {{IDCANCEL, false}, {IDOK, true}};
  double x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    InstallSlopeRunState();
    m_picks.clear();
    DrawOutline({{x, 0}, {x + 15, 0}, {x + 15, 10}, {x, 10}});
    // Far enough apart that no side lies between the two on all four
    // diagonal probes (such a side would count as an inner line).
    DrawOutline({{x, 35}, {x + 15, 35}, {x + 15, 45}, {x, 45}});
    x += 40;
    CBlockArray& site = Site();
    for (const char* name : {"一", "二"}) {
      auto* b = new CTriangleBlock(name);
      b->AddTriangle(new CTriangle(3, 4, 5));
      site.AddBlock(b);
    }
    site.m_CurBlock = 0;
    const int before = view.StrokeCount();
    TestPrompter prompts;
    prompts.AnswerMessageBox(c.answer, "二");
    Run();
    EXPECT_EQ(site.GetSize(), 2);
    EXPECT_EQ(site.GetBlock(1)->GetSize(), c.replaced ? 2 : 1);
    EXPECT_EQ(site.GetBlock(0)->GetSize(), c.replaced ? 2 : 1);
    EXPECT_EQ(view.StrokeCount() > before, c.replaced);
    EXPECT_EQ(CCom100::Run().unsaved, c.replaced ? 1 : 0);
  }
}

}  // namespace
