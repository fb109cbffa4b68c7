// Command 120 driven as a user drives it: the anchor dialog answered, then
// one click in the drawing (paper mm) per table, against the fake view; the
// drawing's strokes, groups and undo steps checked after each click.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/prompter_gtest.h"
#include "slope/anchors/com120.h"
#include "slope/anchors/com120dlg.h"
#include "slope/library/vuxsub5.h"
#include "slope/state/runstate.h"
#include "tests/slope/anchors/anchor_fixtures.h"
#include "tests/support/command_test.h"

namespace {

using Dlg = CCom120_Dlg;
const CString kPlaceSpec("アンカー工規格一覧の追加する位置をクリックしてください");

// OK on the standards-list page with the tiers first..last (0: all tiers).
DialogScript SpecOk(int first = 0, int last = 0) {
  DialogScript s("CCom120_Dlg");
  s.ShowPage(2);
  if (first > 0)
    s.SetCheck(Dlg::IDC_ALLDAN, 0)
        .SetText(Dlg::IDC_STDAN, CString::Formatted("%d", first))
        .SetText(Dlg::IDC_EDDAN, CString::Formatted("%d", last));
  return s.Press(IDOK);
}

class Com120 : public testsupport::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    AttachVuxsub5();
    view.Paint();
  }
  void TearDown() override { bench.Pump(); }

  SlopeAnchorsRun& Run() { return CCom120::Run(); }
  void Face(int tiers, int columns) {
    const CAncArray face = anctest::Face(tiers, columns);
    Run().m_anchor.Copy(&face);
  }
  void Start() {
    Choose(120);
    bench.Pump();
  }
  // Moves the table at the cursor about, then clicks at `at`.
  void Place(const CDPoint& at) {
    view.Move(at.x + 40.0, at.y + 30.0);
    view.Move(at.x, at.y);
    view.Click(at.x, at.y);
    bench.Pump();
  }
  // The titles of the standards tables in the drawing, with their places.
  std::vector<std::pair<std::string, CDPoint>> Titles() {
    std::vector<std::pair<std::string, CDPoint>> out;
    for (int i = 0; i < view.StrokeCount(); ++i) {
      CStroke* s = view.StrokeAt(i);
      if (s->GetStrokeType() != STROKE_TEXT) continue;
      const std::string t = static_cast<CText*>(s)->GetString().GetString();
      if (t.rfind("アンカー工規格一覧表", 0) == 0) out.push_back({t, static_cast<CText*>(s)->GetOri()});
    }
    return out;
  }
  std::set<int> GroupsFrom(int first) {
    std::set<int> g;
    for (int i = first; i < view.StrokeCount(); ++i) g.insert(view.StrokeAt(i)->GetGroupID());
    return g;
  }
};

// Three tiers: three clicks, each table one new group above the largest and
// one undo step, the guide unchanged, then the dialog again on page 2.
TEST_F(Com120, EachTierTakesOneClickAndTheDialogComesBack) {
  Face(3, 4);
  Add(new CLine(CDPoint(10, 10), CDPoint(20, 20)))->SetGroupID(7);
  TestPrompter prompts;
  prompts.ExpectDialog(SpecOk());
  prompts.ExpectDialog(DialogScript("CCom120_Dlg").ExpectPage(2).Close());
  Start();
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Guide(), kPlaceSpec);
  const CDPoint at[3] = {{50, 400}, {60, 250}, {300, 400}};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const int before = view.StrokeCount();
    const int steps = view.Store().GetSubOpCount();
    Place(at[k]);
    EXPECT_GT(view.StrokeCount(), before);
    EXPECT_EQ(GroupsFrom(before), std::set<int>{8 + k});
    EXPECT_EQ(view.Store().GetSubOpCount(), steps + 1);
    ExpectScreenIsARepaint();
    if (k < 2) {
      EXPECT_EQ(Guide(), kPlaceSpec);
      ASSERT_NE(Command(), nullptr);
    }
  }
  EXPECT_EQ(Command(), nullptr) << "the dialog came back and was closed";
  // Each title 1.8 above its table's top-left corner, the clicked point.
  const std::vector<std::pair<std::string, CDPoint>> titles = Titles();
  ASSERT_EQ(titles.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(titles[size_t(k)].first, "アンカー工規格一覧表 " + std::to_string(k + 1) + "段目");
    EXPECT_NEAR(titles[size_t(k)].second.x, at[k].x, 1e-9);
    EXPECT_NEAR(titles[size_t(k)].second.y, at[k].y + 1.8, 1e-9);
  }
  EXPECT_EQ(Run().dlgNo, 2);
  // One undo takes the last table away, alone.
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(Titles().size(), 2u);
}

// The dialog ending with OK on a page without tables (its OK button shows on
// the table pages only, so the ending is forced here) ends the command and
// keeps the settings; the close box ends it without them.
TEST_F(Com120, OkWithoutTablesWritesTheSettingsCloseDoesNot) {
  struct Case {
    const char* name;
    bool ok;
  };
  for (const Case& c : {Case{"OK", true}, Case{"close", false}}) {
    SCOPED_TRACE(c.name);
    CAncSettei fresh;
    fresh.WriteSettei();
    Face(2, 3);
    TestPrompter prompts;
    DialogScript s("CCom120_Dlg");
    s.ShowPage(0).Do([](CDialog&) { CCom120::Run().m_ancSettei.ancCad1_5 = 1; });
    if (c.ok)
      s.Do([](CDialog& d) { d.EndDialog(IDOK); });
    else
      s.Close();
    prompts.ExpectDialog(s);
    bench.Choose(120);
    bench.Pump();
    EXPECT_EQ(Command(), nullptr);
    EXPECT_EQ(view.StrokeCount(), 0);
    CAncSettei stored;
    stored.LoadSettei();
    EXPECT_EQ(stored.ancCad1_5, c.ok ? 1 : 0);
  }
}

// A second cycle with nothing to place ends the command; the first cycle's
// table stays.
TEST_F(Com120, ASecondCycleWithoutTablesEndsAndKeepsTheFirst) {
  Face(2, 3);
  TestPrompter prompts;
  prompts.ExpectDialog(SpecOk(2, 2));
  prompts.ExpectDialog(
      DialogScript("CCom120_Dlg").ExpectPage(2).ShowPage(0).Do([](CDialog& d) { d.EndDialog(IDOK); }));
  Start();
  Place({100, 300});
  EXPECT_EQ(Command(), nullptr);
  ASSERT_EQ(Titles().size(), 1u);
  EXPECT_EQ(Titles()[0].first, "アンカー工規格一覧表 2段目");
  ExpectScreenIsARepaint();
}

// Enter discards the table at the cursor; the next one follows the cursor.
TEST_F(Com120, EnterDiscardsTheTableAtTheCursor) {
  Face(2, 3);
  TestPrompter prompts;
  prompts.ExpectDialog(SpecOk());
  prompts.ExpectDialog(DialogScript("CCom120_Dlg").Close());
  Start();
  view.Move(200, 300);
  view.Move(150, 320);
  view.Enter();
  bench.Pump();
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(view.StrokeCount(), 0);
  ExpectScreenIsARepaint();
  EXPECT_EQ(Guide(), kPlaceSpec);
  Place({80, 350});
  EXPECT_EQ(Command(), nullptr);
  ASSERT_EQ(Titles().size(), 1u);
  EXPECT_EQ(Titles()[0].first, "アンカー工規格一覧表 2段目");
}

// Enter on the last pending table: the next click brings the dialog back.
TEST_F(Com120, EnterOnTheLastTableThenAClickOpensTheDialog) {
  Face(1, 3);
  TestPrompter prompts;
  prompts.ExpectDialog(SpecOk());
  prompts.ExpectDialog(DialogScript("CCom120_Dlg").ExpectPage(2).Close());
  Start();
  view.Move(200, 300);
  view.Enter();
  bench.Pump();
  ASSERT_NE(Command(), nullptr);
  view.Click(100, 100);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(view.StrokeCount(), 0);
}

// Esc on the second of three: the first stays, the rest go, the command ends.
TEST_F(Com120, EscapeKeepsThePlacedTablesOnly) {
  Face(3, 3);
  TestPrompter prompts;
  prompts.ExpectDialog(SpecOk());
  Start();
  Place({50, 400});
  view.Move(150, 300);
  view.Escape();
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  ASSERT_EQ(Titles().size(), 1u);
  EXPECT_EQ(Titles()[0].first, "アンカー工規格一覧表 1段目");
  ExpectScreenIsARepaint();
}

// Another command chosen while tables wait: none reaches the drawing.
TEST_F(Com120, AnotherCommandDropsThePendingTables) {
  Face(2, 3);
  TestPrompter prompts;
  prompts.ExpectDialog(SpecOk());
  Start();
  view.Move(150, 300);
  Choose(1);
  bench.Pump();
  EXPECT_EQ(view.StrokeCount(), 0);
  EXPECT_EQ(Titles().size(), 0u);
}

// A tier of "－" only gives a table without strokes: it takes its click and
// counts no undo step.
TEST_F(Com120, AnEmptyTableTakesItsClickWithoutAnUndoStep) {
  Face(2, 3);
  for (int c = 1; c <= 3; ++c) Run().m_anchor.FindAnc(1, c)->m_nKind = ANC_NONE;
  TestPrompter prompts;
  prompts.ExpectDialog(SpecOk());
  prompts.ExpectDialog(DialogScript("CCom120_Dlg").Close());
  Start();
  const int steps = view.Store().GetSubOpCount();
  Place({50, 400});
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(view.StrokeCount(), 0);
  EXPECT_EQ(view.Store().GetSubOpCount(), steps);
  Place({50, 300});
  EXPECT_EQ(Command(), nullptr);
  ASSERT_EQ(Titles().size(), 1u);
  EXPECT_EQ(Titles()[0].first, "アンカー工規格一覧表 2段目");
  EXPECT_EQ(view.Store().GetSubOpCount(), steps + 1);
}

// OK on the type page: one type table, its own guide, placed at the click;
// its numbers and totals are the type list's.
TEST_F(Com120, TheTypePagePlacesTheTypeTable) {
  Face(2, 3);
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom120_Dlg").ShowPage(3).Press(IDOK));
  prompts.ExpectDialog(DialogScript("CCom120_Dlg").ExpectPage(3).Close());
  Start();
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Guide(), CString("アンカータイプ別集計表を追加する位置をクリックしてください"));
  const CAncTypeArray& types = Run().m_ancType;
  ASSERT_GT(types.GetSize(), 0) << "the type page made the types";
  const CDPoint at(40, 450);
  Place(at);
  EXPECT_EQ(Command(), nullptr);
  ExpectScreenIsARepaint();
  EXPECT_EQ(Run().dlgNo, 3);
  int counts = 0;
  for (int i = 0; i < types.GetSize(); ++i) counts += types.GetType(i)->m_nCount;
  EXPECT_EQ(counts, 6) << "every anchor of the face is of some type";
  // Title, the numbers 1..n in column No (right edge 10 − 2) and the count
  // total under 本数 (right edge 55 − 2) in the total row.
  const int n = types.GetSize();
  bool title = false, total = false;
  std::set<int> numbers;
  for (int i = 0; i < view.StrokeCount(); ++i) {
    CStroke* st = view.StrokeAt(i);
    if (st->GetStrokeType() != STROKE_TEXT) continue;
    auto* t = static_cast<CText*>(st);
    const CDPoint p = t->GetOri();
    const std::string text = t->GetString().GetString();
    if (text == "アンカータイプ別集計表" && std::abs(p.x - at.x) < 1e-9 && std::abs(p.y - at.y - 1.8) < 1e-9)
      title = true;
    if (std::abs(p.x - at.x - 8.0) < 1e-9 && p.y < at.y - 18.0) numbers.insert(std::stoi(text));
    if (std::abs(p.x - at.x - 53.0) < 1e-9 && std::abs(p.y - (at.y - 18.0 - 12.0 * n - 5.0)) < 1e-9)
      total = text == std::to_string(counts);
  }
  EXPECT_TRUE(title);
  EXPECT_TRUE(total);
  EXPECT_EQ(int(numbers.size()), n);
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), n);
}

}  // namespace
