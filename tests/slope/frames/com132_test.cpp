// Command 132 end to end: a small net of named strokes selected by window
// clicks in paper coordinates, the tally dialog (195) scripted by control
// id, and the quantity table placed by a click; lengths against the closed
// sums of the ropes drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/prompter_gtest.h"
#include "interfaces/win/textclipboard.h"
#include "slope/area/com132.h"
#include "slope/area/com132dlg.h"
#include "slope/area/netsuuryou.h"
#include "slope/library/vuxsub5.h"
#include "tests/support/command_test.h"

namespace {

using Dlg = CCom132Dlg;
// The tests compare these three texts with the command's guide line and message box character for
// character, so a changed wording in the command has to be changed here too.
const CString kSelectGuide = "落石防護網の図形全体を選択してください";
const CString kPlaceGuide = "集計表を追加する位置をクリックしてください";
const CString kAsk = "選択された図形を集計して、表を更新しますか？";
// COLORREF keeps red in its low byte (0x00BBGGRR), so 0x0000FF is pure red.
constexpr COLORREF kRed = 0x0000FF;

using SheetRow = std::array<std::string, 5>;

// The net at 1:100 (paper mm; 10 mm = 1 m): main ropes on a 100 × 50 mm
// frame with a middle post, one auxiliary rope, four main grips.
//   main: 2 × 10 m + 3 × 5 m = 35 m in 5 ropes; auxiliary 5 m in 1 rope.
constexpr double kMainMetres = 2 * 10.0 + 3 * 5.0;
// Kept apart from the metres because a fold-back allowance grows with the number of rope ends, two
// for each rope, and not with the length.
constexpr int kMainRopes = 5;
constexpr double kSubMetres = 5.0;

// Draws the net, selects it, runs the command under a scripted dialog, and reads back the sheet
// and the strokes added. The helpers that take a dialog are static because the script steps call
// them from lambdas that capture no test object.
class Com132 : public testsupport::CommandTest {
 protected:
  // The base fixture goes first because the view is used right after it. The scale of 100 is what
  // turns 10 mm on paper into 1 m in the tally; with another scale the expected lengths no longer
  // hold.
  void SetUp() override {
    CommandTest::SetUp();
    AttachVuxsub5();
    view.SetScale(100);
    view.Paint();
  }
  void TearDown() override { bench.Pump(); }

  // The tally gets its rows from the entity name: "ROPE#φ18#MAIN" comes back as member 主ロープ with
  // grade φ18. The length comes from the two end points, so 50 mm of paper gives 5.0 m.
  void Rope(const char* name, double x1, double y1, double x2, double y2) {
    auto* l = new CLine(CDPoint(x1, y1), CDPoint(x2, y2));
    SetViewProperty(*l, &view);
    l->SetEntName(name);
    Add(l);
  }
  void DrawNet() {
    for (double y : {100.0, 150.0}) Rope("ROPE#φ18#MAIN", 100, y, 200, y);
    for (double x : {100.0, 150.0, 200.0}) Rope("ROPE#φ18#MAIN", x, 100, x, 150);
    Rope("ROPE#φ12#SUB", 125, 100, 125, 150);
    // The grips stand at x = 110, 130, 150 and 170 on y = 120. The third is on the middle post, 5
    // mm below the point (150, 125) where another test clicks to pick that rope alone.
    for (int i = 0; i < 4; ++i) {
      auto* t = new CText("G", CDPoint(110 + 20 * i, 120), 2, 2, 0, 0);
      SetViewProperty(*t, &view);
      t->SetEntName("グリップ#G18#MAIN");
      Add(t);
    }
  }
  // A window round the whole net, as the user drags it.
  void SelectNet() {
    // The two clicks are opposite corners, 10 mm outside the net on each side, so no rope touches
    // the window's edge.
    bench.frame.selectMode = SELECT_RECT;
    view.Click(90, 90);
    view.Click(210, 160);
    // Back to single selection, so that the next click in a test is a plain one and does not open
    // a new window.
    bench.frame.selectMode = SELECT_ONE;
    view.Paint();  // the screen from here on is what the command leaves on it
  }
  // The script is queued before the command is chosen, since the dialog may come up while the
  // command starts. The prompter belongs to the caller, who can queue further dialogs on it
  // afterwards.
  void Start(DialogScript script, TestPrompter& prompts) {
    prompts.ExpectDialog(std::move(script));
    bench.Choose(132);
    bench.Pump();
  }
  static DialogScript Script() { return DialogScript("CCom132Dlg"); }
  // An unchecked downcast: valid only for the dialog that command 132 opens.
  static Dlg& D(CDialog& d) { return static_cast<Dlg&>(d); }
  // The sheet's named rows (member, grade, quantity, unit, remark).
  static std::vector<SheetRow> Rows(CDialog& d) {
    std::vector<SheetRow> out;
    for (int r = 1; r <= Dlg::kRows; ++r) {
      SheetRow row;
      // The sheet takes the column first and counts from 1; the array counts from 0.
      for (int c = 1; c <= 5; ++c) row[size_t(c - 1)] = D(d).Sheet().GetCellText(c, r).str();
      // Rows without member and grade are skipped, so an index in the result is not a sheet row.
      // Use SheetRowOf to find a row to edit.
      if (row[0].empty() && row[1].empty()) continue;
      out.push_back(row);
    }
    return out;
  }
  // Sheet rows start at 1, which leaves 0 free to mean that no row has this member.
  static int SheetRowOf(CDialog& d, const char* member) {
    for (int r = 1; r <= Dlg::kRows; ++r)
      if (D(d).Sheet().GetCellText(1, r) == member) return r;
    return 0;
  }
  // Relies on new strokes being appended: with the count taken beforehand as the start index, the
  // rest of the list is what the command added.
  std::vector<CStroke*> NewStrokes(int from) {
    std::vector<CStroke*> out;
    for (int i = from; i < view.StrokeCount(); ++i) out.push_back(view.StrokeAt(i));
    return out;
  }
  static std::vector<std::string> Texts(const std::vector<CStroke*>& strokes) {
    std::vector<std::string> out;
    for (CStroke* s : strokes)
      if (s->GetStrokeType() == STROKE_TEXT) out.push_back(static_cast<CText*>(s)->GetString().str());
    return out;
  }
  static bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
};

std::string Fixed1(double v) { return CString::Formatted("%.1f", v).str(); }

// Lengths carry one decimal (2 × 10 + 3 × 5 gives "35.0") while the grips are a bare count, "4".
// The order of the rows is not part of the expectation, so tests sort both sides before comparing.
const std::vector<SheetRow> kFullTally = {
    {"主ロープ", "φ18", Fixed1(kMainMetres), "m", ""},
    {"補助ロープ", "φ12", Fixed1(kSubMetres), "m", ""},
    {"グリップ", "G18", "4", "個", ""},
};

// Takes a copy, so sorting leaves the constant tally as it is.
std::vector<SheetRow> Sorted(std::vector<SheetRow> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// ---------------------------------------------------------------- start with a selection

TEST_F(Com132, TheNetSelectedBeforeTheCommandIsTalliedAndPlacedAtTheClick) {
  DrawNet();
  SelectNet();
  const int before = view.StrokeCount();
  TestPrompter prompts;
  Start(Script()
            .Do([](CDialog& d) { EXPECT_EQ(Sorted(Rows(d)), Sorted(kFullTally)); })
            .ExpectText(Dlg::IDC_GRIPS_MAIN, "1")
            .ExpectEnabled(Dlg::IDC_FOLDBACK, false)
            .Press(IDOK),
        prompts);
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Guide(), kPlaceGuide);
  // Two moves make the table appear and then shift. The last one ends at y = 420, away from the
  // click at y = 400, so the corner check below tells the click from the last cursor position.
  view.Move(250, 300);
  view.Move(300, 420);
  EXPECT_EQ(view.StrokeCount(), before) << "the table is not in the drawing while it follows the cursor";
  view.Click(300, 400);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  const std::vector<CStroke*> table = NewStrokes(before);
  ASSERT_FALSE(table.empty());
  std::set<int> groups;
  double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
  for (CStroke* s : table) {
    groups.insert(s->GetGroupID());
    // Only the ruled lines count for the extent; texts give just their group number.
    if (s->GetStrokeType() != STROKE_LINE) continue;
    for (const CDPoint& p : static_cast<CLine*>(s)->Points()) {
      xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
      ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    }
  }
  EXPECT_EQ(groups.size(), 1u);
  EXPECT_NE(*groups.begin(), 0);
  // Top-left corner on the click; 220 mm wide, a header and three rows of 10 mm.
  EXPECT_DOUBLE_EQ(xmin, 300.0);
  EXPECT_DOUBLE_EQ(ymax, 400.0);
  EXPECT_DOUBLE_EQ(xmax, 520.0);
  // y grows upwards, so the bottom is the click less four rows: 400 - 4 × 10 = 360.
  EXPECT_DOUBLE_EQ(ymin, 360.0);
  const std::vector<std::string> texts = Texts(table);
  for (const char* t : {"主ロープ", "補助ロープ", "グリップ", "35.0", "5.0", "4", "φ18", "G18"}) EXPECT_TRUE(Has(texts, t)) << t;
  ExpectScreenIsARepaint();
  // One undo step takes the whole table.
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), before);
}

TEST_F(Com132, ATableOfAnEarlierUseIsReplacedOnlyWhenTheUserSaysYes) {
  DrawNet();
  // Each answer gets a full round of two uses: a small tally to be replaced, then the whole net
  // with the question.
  for (int answer : {IDNO, IDYES}) {
    // The first use counts one main rope, picked by a click on it.
    view.Store().ResetSnapAll(0);
    // Hits the middle post, a main rope from y = 100 to 150: 50 mm, hence the single row of 5.0 m.
    view.Click(150, 125);
    {
      TestPrompter prompts;
      Start(Script()
                .Do([](CDialog& d) {
                  EXPECT_EQ(Rows(d), (std::vector<SheetRow>{{"主ロープ", "φ18", "5.0", "m", ""}}));
                })
                .Press(IDCANCEL),
            prompts);
    }
    // Cancelling ends the command but the tally stays in the shared table, which is why the next
    // use has something to ask about.
    ASSERT_EQ(Command(), nullptr);
    view.Store().ResetSnapAll(0);
    SelectNet();
    TestPrompter prompts;
    prompts.ExpectDialog(Script()
                             .Do([answer](CDialog& d) {
                               // Yes replaces and does not add: 35.0 m, not 40.0. No keeps the 5.0
                               // m although the whole net is selected.
                               if (answer == IDYES)
                                 EXPECT_EQ(Sorted(Rows(d)), Sorted(kFullTally));
                               else
                                 EXPECT_EQ(Rows(d), (std::vector<SheetRow>{{"主ロープ", "φ18", "5.0", "m", ""}}));
                             })
                             .Press(IDCANCEL));
    prompts.AnswerMessageBox(answer, kAsk);
    bench.Choose(132);
    bench.Pump();
    EXPECT_EQ(Command(), nullptr);
    EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
    // The next round starts from an empty table again.
    theNetSuuryouHyou().Clear();
  }
}

// ---------------------------------------------------------------- selecting on request

TEST_F(Com132, SelectingOnRequestTalliesAndEscReopensUntallied) {
  DrawNet();
  // Esc comes first because it leaves the tally empty, as the next round's first dialog expects.
  // The other way round, the full tally would still be there.
  for (bool esc : {true, false}) {
    TestPrompter prompts;
    Start(Script().Do([](CDialog& d) { EXPECT_TRUE(Rows(d).empty()); }).Press(Dlg::IDC_SELECT), prompts);
    ASSERT_NE(Command(), nullptr);
    EXPECT_EQ(Guide(), kSelectGuide);
    SelectNet();
    // This is the second dialog of the same command, opened when Enter or Esc ends the selecting.
    prompts.ExpectDialog(Script()
                             .Do([esc](CDialog& d) {
                               if (esc)
                                 EXPECT_TRUE(Rows(d).empty());
                               else
                                 EXPECT_EQ(Sorted(Rows(d)), Sorted(kFullTally));
                             })
                             .Press(IDCANCEL));
    if (esc)
      view.Escape();
    else
      view.Enter();
    bench.Pump();
    EXPECT_EQ(Command(), nullptr);
    EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
    // A selection left over would make the next round start with a tally instead of an empty
    // sheet.
    view.Store().ResetSnapAll(0);
  }
}

// ---------------------------------------------------------------- editing and recalculating

TEST_F(Com132, RecalculationKeepsATypedUnitAppliesNewSettingsAndClearsTheRed) {
  DrawNet();
  SelectNet();
  TestPrompter prompts;
  Start(Script()
            .Do([](CDialog& d) {
              const int r = SheetRowOf(d, "主ロープ");
              ASSERT_GT(r, 0);
              EXPECT_NE(D(d).Sheet().GetForeColor(1, r), kRed);
              // The full-width ｍ differs from the tallied "m", so finding it after the
              // recalculation proves that the typed unit was kept.
              ASSERT_TRUE(D(d).Sheet().UserEditCell(Dlg::COL_UNIT, r, "ｍ"));
              for (int c = 1; c <= 5; ++c) EXPECT_EQ(D(d).Sheet().GetForeColor(c, r), kRed) << c;
              // Sheet row r is element r - 1 of the shared table.
              EXPECT_EQ(theNetSuuryouHyou().m_rows[r - 1].edited, 1);
            })
            .SetCheck(Dlg::IDC_USE_FOLDBACK, 1)
            .ExpectEnabled(Dlg::IDC_FOLDBACK, true)
            .SetText(Dlg::IDC_FOLDBACK, "1.5")
            .SetText(Dlg::IDC_GRIPS_MAIN, "2")
            .Press(Dlg::IDC_RECALC)
            .Do([](CDialog& d) {
              const int r = SheetRowOf(d, "主ロープ");
              ASSERT_GT(r, 0);
              // Every rope end gets 1.5 m: 35 + 5 × 2 × 1.5.
              EXPECT_EQ(D(d).Sheet().GetCellText(3, r).str(), Fixed1(kMainMetres + kMainRopes * 2 * 1.5));
              EXPECT_EQ(D(d).Sheet().GetCellText(4, r).str(), "ｍ");
              EXPECT_EQ(D(d).Sheet().GetForeColor(1, r), COLORREF(0));
              const int s = SheetRowOf(d, "補助ロープ");
              // One rope has two ends: 5.0 + 2 × 1.5 = 8.0.
              EXPECT_EQ(D(d).Sheet().GetCellText(3, s).str(), Fixed1(kSubMetres + 2 * 1.5));
              const int g = SheetRowOf(d, "グリップ");
              // Four grip places with two grips each give 8; the remark spells out the same
              // product.
              EXPECT_EQ(D(d).Sheet().GetCellText(3, g).str(), "8");
              EXPECT_EQ(D(d).Sheet().GetCellText(5, g).str(), "1箇所当り2個 @ 4箇所");
            })
            .Press(IDCANCEL),
        prompts);
  EXPECT_EQ(Command(), nullptr);
  // The settings stay with the table for the next use.
  EXPECT_EQ(theNetSuuryouHyou().m_gripsMain, 2);
  EXPECT_DOUBLE_EQ(theNetSuuryouHyou().m_ropeFoldBack, 1.5);
}

TEST_F(Com132, CountUnitsMakeARowACount) {
  DrawNet();
  SelectNet();
  const int before = view.StrokeCount();
  // Each case has a unit of its own, so the rows can be found by unit later. 本 and 式 make a count;
  // m keeps the row a length.
  const struct {
    const char* member;
    const char* unit;
    const char* typed;
    const char* shown;
  } cases[] = {{"補助ロープ", "本", "3", "3"}, {"グリップ", "式", "1", "1"}, {"主ロープ", "m", "12.4", "12.4"}};
  TestPrompter prompts;
  Start(Script()
            .Do([&](CDialog& d) {
              for (const auto& c : cases) {
                const int r = SheetRowOf(d, c.member);
                ASSERT_GT(r, 0) << c.member;
                ASSERT_TRUE(D(d).Sheet().UserEditCell(Dlg::COL_UNIT, r, c.unit));
                // Typed after the unit, so the number goes into a row whose unit is already the
                // new one.
                ASSERT_TRUE(D(d).Sheet().UserEditCell(Dlg::COL_QUANTITY, r, c.typed));
              }
            })
            .Press(IDOK),
        prompts);
  ASSERT_NE(Command(), nullptr);
  for (const auto& c : cases) {
    const NET_SUURYOU_ROW* row = nullptr;
    for (const NET_SUURYOU_ROW& r : theNetSuuryouHyou().m_rows)
      if (r.unit == c.unit) row = &r;
    ASSERT_NE(row, nullptr) << c.unit;
    // Kind 1 is a length in metres, kind 0 a count.
    EXPECT_EQ(row->kind, CString(c.unit) == "m" ? 1 : 0) << c.unit;
  }
  view.Click(300, 400);
  bench.Pump();
  const std::vector<std::string> texts = Texts(NewStrokes(before));
  for (const auto& c : cases) {
    EXPECT_TRUE(Has(texts, c.shown)) << c.member;
    EXPECT_TRUE(Has(texts, c.unit)) << c.member;
  }
  // With a count unit the 3 is printed without the decimal that a length gets; no other row could
  // produce "3.0".
  EXPECT_FALSE(Has(texts, "3.0"));
}

// A row typed by hand and then dropped by a recalculation does not come
// back when the sheet is read for the table.
TEST_F(Com132, ARowDroppedByARecalculationStaysGone) {
  DrawNet();
  SelectNet();
  const int before = view.StrokeCount();
  TestPrompter prompts;
  Start(Script()
            .Do([](CDialog& d) {
              const char* const typed[4] = {"アンカー", "D16", "2", "本"};
              // Row 10 lies well below the three tallied rows, so no selected stroke stands behind
              // it.
              for (int c = 1; c <= 4; ++c) ASSERT_TRUE(D(d).Sheet().UserEditCell(c, 10, typed[c - 1]));
              EXPECT_EQ(D(d).Sheet().GetForeColor(1, 10), kRed);
            })
            .Press(Dlg::IDC_RECALC)
            .Do([](CDialog& d) {
              for (int c = 1; c <= 5; ++c) EXPECT_EQ(D(d).Sheet().GetText(c, 10), CString()) << c;
              EXPECT_NE(D(d).Sheet().GetForeColor(1, 10), kRed);
            })
            .Press(IDOK),
        prompts);
  view.Click(300, 400);
  bench.Pump();
  const std::vector<std::string> texts = Texts(NewStrokes(before));
  EXPECT_FALSE(Has(texts, "アンカー"));
  // Shows that a table was really placed; without it the missing anchor row could just mean no
  // table.
  EXPECT_TRUE(Has(texts, "主ロープ"));
}

TEST_F(Com132, AQuantityThatIsNoNumberKeepsTheDialogOpenOnItsRow) {
  DrawNet();
  SelectNet();
  TestPrompter prompts;
  // The first OK is refused and leaves the dialog open, so the script goes on in the same dialog,
  // corrects the cell and presses OK again.
  Start(Script()
            .Do([](CDialog& d) { D(d).Sheet().SetCellText(3, 2, "12..5"); })
            .Press(IDOK)
            .ExpectMessage("2行目の合計数量が数値ではありません。")
            .ExpectOpen()
            .ExpectFocus(Dlg::IDC_SHEET)
            .Do([](CDialog& d) {
              EXPECT_EQ(D(d).Sheet().GetCurrentRow(), 2);
              EXPECT_EQ(D(d).Sheet().GetCurrentCol(), 3);
              D(d).Sheet().SetCellText(3, 2, "12.5");
            })
            .Press(IDOK),
        prompts);
  // The corrected quantity is accepted: the command now waits for the place, and Esc ends it.
  ASSERT_NE(Command(), nullptr);
  view.Escape();
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
}

TEST_F(Com132, EnterInTheSheetMovesTheFocusInsteadOfAddingTheTable) {
  DrawNet();
  SelectNet();
  TestPrompter prompts;
  Start(Script()
            .Do([](CDialog& d) {
              // Enter in the sheet must not act as the default button: the dialog stays open and
              // the focus goes to another control.
              ASSERT_TRUE(d.UserEnter(Dlg::IDC_SHEET));
              EXPECT_TRUE(d.IsOpen());
              EXPECT_NE(d.GetFocusId(), UINT(Dlg::IDC_SHEET));
            })
            .Press(IDCANCEL),
        prompts);
  EXPECT_EQ(Command(), nullptr);
}

// ---------------------------------------------------------------- placing

TEST_F(Com132, EnterOrEscWithoutAClickPlacesNothing) {
  DrawNet();
  for (bool esc : {false, true}) {
    SelectNet();
    const int before = view.StrokeCount();
    TestPrompter prompts;
    Start(Script().Press(IDOK), prompts);
    ASSERT_NE(Command(), nullptr);
    // The table already exists here but is held by the command, not by the drawing.
    ASSERT_NE(static_cast<CCom132*>(Command())->GetPendingTable(), nullptr);
    // The moves put the table on the screen, so that ending the command has something to wipe
    // away.
    view.Move(300, 300);
    view.Move(320, 310);
    if (esc)
      view.Escape();
    else
      view.Enter();
    bench.Pump();
    EXPECT_EQ(Command(), nullptr);
    EXPECT_EQ(view.StrokeCount(), before);
    ExpectScreenIsARepaint();
    view.Store().ResetSnapAll(0);
    // Without this the second round would find the old tally and ask whether to replace it, a
    // question this script has no answer for.
    theNetSuuryouHyou().Clear();
  }
}

TEST_F(Com132, TheSheetGoesToTheClipboardAsTabSeparatedText) {
  DrawNet();
  SelectNet();
  TestPrompter prompts;
  Start(Script()
            .Do([](CDialog& d) {
              const int r = SheetRowOf(d, "補助ロープ");
              // Columns 1 to 4 leave out the remark, so the copied line has three tabs and ends in
              // CR LF.
              D(d).Sheet().SelectBlock(1, r, 4, r);
            })
            .Press(Dlg::IDC_COPY)
            .Do([](CDialog& d) {
              EXPECT_EQ(GetClipboardText().str(), "補助ロープ\tφ12\t5.0\tm\r\n");
              SetClipboardText("アンカー\tD16\t6\t本");
              D(d).Sheet().ClearBlock();
              // The pasted line starts at the active cell and fills row 12 from column 1 on.
              D(d).Sheet().SetActiveCell(1, 12);
            })
            .Press(Dlg::IDC_PASTE)
            .Do([](CDialog& d) {
              EXPECT_EQ(D(d).Sheet().GetText(1, 12), CString("アンカー"));
              EXPECT_EQ(D(d).Sheet().GetText(3, 12), CString("6.0"));
              EXPECT_EQ(D(d).Sheet().GetText(4, 12), CString("本"));
              EXPECT_EQ(D(d).Sheet().GetForeColor(1, 12), kRed);
              // Pasting marks the row as edited just as typing does; sheet row 12 is element 11.
              EXPECT_EQ(theNetSuuryouHyou().m_rows[11].edited, 1);
            })
            .Press(IDCANCEL),
        prompts);
}

}  // namespace
