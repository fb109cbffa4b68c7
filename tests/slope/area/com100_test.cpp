// Command 100 end to end: chosen as the menu does, its input dialog
// scripted by control id, then the development drawing and the area table
// placed by clicks in paper coordinates; the document's strokes, groups and
// undo steps checked afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/prompter_gtest.h"
#include "slope/area/com100.h"
#include "slope/area/com100dlg.h"
#include "slope/library/vuxsub5.h"
#include "slope/state/runstate.h"
#include "tests/support/command_test.h"
#include "tests/support/temp_dir.h"

namespace {

// One block "A" of one figure: sides 3, 4 and 5 m (a right angle between A
// and B), at 1:100.
const char* const kOneFigure =
    "GBNAME site\r\n"
    "GBCOUNT 1\r\n"
    "GBSCALE 100.000000\r\n"
    "GBXYZTYPE 0\r\n"
    " BLOCKNAME A\r\n"
    " BLOCKANGLE    0.000\r\n"
    " BHEADFLAG 1\r\n"
    " BLOCKHEAD 1\r\n"
    " BLOCKGROUP -1\r\n"
    " BLOCKNUMSYMBOLCODE 1\r\n"
    " BLOCKNUMMOJICODE 0\r\n"
    " BLOCKINPUTMODE 0\r\n"
    " BLOCKSIZE 1\r\n"
    "    1    3.000    4.000    5.000   -1.000   -1.000   -1.000 L N S\r\n"
    " POINTSIZE 0\r\n";

// The box round a set of points (paper mm, y up).
struct Box {
  double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
  void Add(const CDPoint& p) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  double Width() const { return right - left; }
  double Height() const { return top - bottom; }
};

class Com100 : public testsupport::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    AttachVuxsub5();
    view.SetScale(100);
    // Enough line types for the default output indexes (up to 11).
    for (int k = 0; k < 12; ++k) view.GetLTypeArray()->Add(new CLineType2(CString::Formatted("線種%d", k), 0, 1, 0, 0));
    // A stroke of an earlier group, so that the new groups come above it.
    auto* old = new CLine(CDPoint(300, 300), CDPoint(310, 300));
    old->SetGroupID(7);
    Add(old);
    m_before = view.StrokeCount();
    testsupport::WriteBytes(m_dir / "one.txn", kOneFigure);
  }
  void TearDown() override { bench.Pump(); }

  // The dialog opens the site file, sets the two check boxes and presses
  // "図面に追加".
  DialogScript OpenAndAdd(int drawing, int table) {
    DialogScript s("CCom100_Dlg");
    s.Press(CCom100_Dlg::IDC_FILEREAD).ExpectFile(CString(m_dir / "one.txn"));
    if (!drawing) s.SetCheck(CCom100_Dlg::IDC_ADDDATA1, 0);
    if (!table) s.SetCheck(CCom100_Dlg::IDC_ADDDATA2, 0);
    return s.Press(CCom100_Dlg::IDC_ADDSTROKE);
  }
  // The strokes added since the set-up, by group.
  std::map<int, std::vector<CStroke*>> AddedGroups() {
    std::map<int, std::vector<CStroke*>> out;
    for (int i = m_before; i < view.StrokeCount(); ++i) out[view.StrokeAt(i)->GetGroupID()].push_back(view.StrokeAt(i));
    return out;
  }
  static Box LineBox(const std::vector<CStroke*>& strokes) {
    Box box;
    for (CStroke* s : strokes)
      if (auto* l = dynamic_cast<CLine*>(s))
        for (int i = 0; i < l->GetSize(); ++i) box.Add(*l->GetPt(i));
    return box;
  }
  // The lengths of the line segments, rounded to whole paper mm, sorted,
  // each length once.
  static std::vector<int> SideLengths(const std::vector<CStroke*>& strokes) {
    std::set<int> lengths;
    for (CStroke* s : strokes)
      if (auto* l = dynamic_cast<CLine*>(s))
        for (int i = 0; i + 1 < l->GetSize(); ++i) {
          const CDPoint a = *l->GetPt(i), b = *l->GetPt(i + 1);
          lengths.insert(int(std::lround(std::hypot(b.x - a.x, b.y - a.y))));
        }
    return {lengths.begin(), lengths.end()};
  }
  static bool HasText(const std::vector<CStroke*>& strokes, const std::string& text) {
    for (CStroke* s : strokes)
      if (auto* t = dynamic_cast<CText*>(s))
        if (t->GetString().str().find(text) != std::string::npos) return true;
    return false;
  }

  testsupport::TempDir m_dir{"zorek5-com100"};
  int m_before = 0;
};

TEST_F(Com100, BothListsArePlacedOneClickEachAsGroupsAndUndoSteps) {
  TestPrompter prompts;
  prompts.ExpectDialog(OpenAndAdd(1, 1));
  Choose(100);
  EXPECT_EQ(Guide(), CString("のり面求積図の表示位置を指定してください。"));
  // The drawing follows the mouse in XOR.
  const int lit = view.LitPixelCount();
  view.Move(100, 100);
  EXPECT_GT(view.LitPixelCount(), lit);
  view.Click(100, 100);
  EXPECT_EQ(Guide(), CString("のり面求積表の表示位置を指定してください。"));
  view.Move(200, 150);
  view.Click(200, 150);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr) << "the command ends after the second list";
  ExpectScreenIsARepaint();

  const auto groups = AddedGroups();
  ASSERT_EQ(groups.size(), 2u);
  ASSERT_TRUE(groups.count(8) && groups.count(9)) << "groups max + 1 and max + 2";
  // The drawing: the sides of the 3-4-5 figure at 1:100 are 30, 40 and
  // 50 paper mm; its legs lie along the axes (the block is not turned), so
  // its box is 30 by 40 mm, centred on the click.
  EXPECT_EQ(SideLengths(groups.at(8)), (std::vector<int>{30, 40, 50}));
  const Box box = LineBox(groups.at(8));
  EXPECT_NEAR(std::min(box.Width(), box.Height()), 30.0, 1e-6);
  EXPECT_NEAR(std::max(box.Width(), box.Height()), 40.0, 1e-6);
  EXPECT_NEAR((box.left + box.right) / 2, 100.0, 1e-6);
  EXPECT_NEAR((box.top + box.bottom) / 2, 100.0, 1e-6);
  // The table: Heron's area of the 3-4-5 figure, sqrt(6·3·2·1) = 6 m².
  EXPECT_TRUE(HasText(groups.at(9), "6.00"));
  // Its top-left corner is at the second click.
  const Box table = LineBox(groups.at(9));
  EXPECT_NEAR(table.left, 200.0, 1e-6);
  EXPECT_NEAR(table.top, 150.0, 1e-6);
  // The scale list was rebuilt after each list.
  EXPECT_EQ(std::count(view.sentCommands.begin(), view.sentCommands.end(), UINT(ID_UPDATE_SCALELIST)), 2);

  // One undo step per placed list.
  view.Store().OnUndo();
  EXPECT_EQ(AddedGroups().size(), 1u);
  EXPECT_TRUE(AddedGroups().count(8));
  view.Store().OnUndo();
  EXPECT_EQ(view.StrokeCount(), m_before);
}

// What ends the command early, and what stays in the drawing.
TEST_F(Com100, EndingBeforeEveryListIsPlaced) {
  struct Case {
    const char* name;
    int drawing, table;
    int clicks;        // placements before the ending key
    bool escape;       // Esc (else Enter)
    CString guide;     // the guide text before the clicks
    size_t groups;     // groups added
  } cases[] = {
      {"only the table, one click", 0, 1, 1, false, "のり面求積表の表示位置を指定してください。", 1},
      {"Esc after the first placement", 1, 1, 1, true, "のり面求積図の表示位置を指定してください。", 1},
      // The table that waits is dropped, as Esc does.
      {"Enter while the table waits", 1, 1, 1, false, "のり面求積図の表示位置を指定してください。", 1},
      {"Enter before the first click", 1, 1, 0, false, "のり面求積図の表示位置を指定してください。", 0},
      {"Esc before the first click", 1, 1, 0, true, "のり面求積図の表示位置を指定してください。", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallSlopeRunState();
    TestPrompter prompts;
    prompts.ExpectDialog(OpenAndAdd(c.drawing, c.table));
    Choose(100);
    EXPECT_EQ(Guide(), c.guide);
    for (int i = 0; i < c.clicks; ++i) {
      view.Move(100, 100 + 60 * i);
      view.Click(100, 100 + 60 * i);
    }
    bench.Pump();
    if (Command()) {
      view.Move(250, 250);
      if (c.escape)
        view.Escape();
      else
        view.Enter();
      bench.Pump();
    }
    EXPECT_EQ(Command(), nullptr);
    ExpectScreenIsARepaint();
    const auto groups = AddedGroups();
    EXPECT_EQ(groups.size(), c.groups);
    if (c.groups == 1 && c.drawing) {
      EXPECT_EQ(SideLengths(groups.begin()->second), (std::vector<int>{30, 40, 50}));
    }
    if (c.groups == 1 && !c.drawing) {
      EXPECT_TRUE(HasText(groups.begin()->second, "6.00"));
    }
    while (view.StrokeCount() > m_before) view.Store().OnUndo();
  }
}

TEST_F(Com100, ClosingTheDialogEndsTheCommandAndKeepsItsCheckBoxes) {
  {
    TestPrompter prompts;
    prompts.ExpectDialog(DialogScript("CCom100_Dlg")
                             .ExpectChecked(CCom100_Dlg::IDC_ADDDATA1, 1)
                             .SetCheck(CCom100_Dlg::IDC_ADDDATA1, 0)
                             .Press(IDCANCEL));
    bench.Choose(100);
    bench.Pump();
    EXPECT_EQ(Command(), nullptr);
  }
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom100_Dlg")
                           .ExpectChecked(CCom100_Dlg::IDC_ADDDATA1, 0)
                           .ExpectChecked(CCom100_Dlg::IDC_ADDDATA2, 1)
                           .Press(IDCANCEL));
  bench.Choose(100);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(view.StrokeCount(), m_before);
}

// "図面から\nABCを代入": the dialog closes, the outline is picked, Enter
// makes its blocks and the dialog opens again on them.
TEST_F(Com100, PickedOutlinesReopenTheDialogOnTheirBlocks) {
  const std::vector<CDPoint> pts = {{0, 0}, {30, 0}, {30, 10}, {0, 10}};
  std::vector<CDPoint> picks;
  for (size_t i = 0; i < pts.size(); ++i) {
    auto* l = new CLine(pts[i], pts[(i + 1) % pts.size()]);
    l->SetProperty(PROP_SCALE, 1000);
    Add(l);
    picks.push_back((pts[i] + pts[(i + 1) % pts.size()]) / 2.0);
  }
  const int drawn = view.StrokeCount();
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom100_Dlg")
                           .ExpectEnabled(CCom100_Dlg::IDC_ADDSTROKE, false)
                           .Press(CCom100_Dlg::IDC_TRIANGLEGET));
  prompts.ExpectDialog(DialogScript("CCom100_Dlg")
                           .Do([](CDialog& d) {
                             auto& dlg = static_cast<CCom100_Dlg&>(d);
                             EXPECT_EQ(dlg.GetTriangleCount(), 2);  // 30 x 10 m in two triangles
                             EXPECT_EQ(dlg.GetCurBlockIndex(), 0);
                           })
                           .ExpectEnabled(CCom100_Dlg::IDC_ADDSTROKE, true)
                           .Press(IDCANCEL));
  Choose(100);
  ASSERT_NE(Command(), nullptr) << "picking outlines";
  for (const CDPoint& p : picks) view.Click(p.x, p.y);
  view.Enter();
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(CCom100::Run().unsaved, 1) << "the picked outlines changed the site";
  EXPECT_EQ(view.StrokeCount(), drawn) << "nothing is drawn by the pick";
}

// The output line types between their profile strings and a drawing's table.
TEST_F(Com100, LineTypeProfileStrings) {
  CLTypeArray table;
  for (int k = 0; k < 3; ++k) table.Add(new CLineType2(CString::Formatted("線種%d", k), 0, 1, 0, 0));
  CCom100Settings& s = CCom100::Settings();
  const CString named = table.GetLtype(2)->MakeProfileString();
  const CString earlier = table.GetLtype(0)->MakeProfileString();
  struct Case {
    int index;
    CString before, after;
  } cases[] = {
      {-1, "", "レイヤ基本線種"},
      {2, "", named},
      {2, earlier, named},
      // An index beyond the table keeps the string it had.
      {9, earlier, earlier},
      {9, "", ""},
  };
  for (const Case& c : cases) {
    *s.LTypeIndex(0) = c.index;
    *s.LTypeStr(0) = c.before;
    CCom100::SetCom100LinetypeProfileStr(&table);
    EXPECT_EQ(*s.LTypeStr(0), c.after) << c.index << " " << c.before.c_str();
  }
  // And back: the layer's line type is -1, an empty string is not set.
  *s.LTypeStr(0) = "レイヤ基本線種";
  EXPECT_EQ(CCom100::SetCom100Linetypes(&table)[0], -1);
  *s.LTypeStr(0) = "";
  *s.LTypeIndex(0) = 1;
  EXPECT_EQ(CCom100::SetCom100Linetypes(&table)[0], 1);
  EXPECT_EQ(table.GetSize(), 3);
}

}  // namespace
