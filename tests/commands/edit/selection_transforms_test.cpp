// Commands 19 to 27, 51 and 53 driven the way a user works: select strokes
// by clicks, choose the command, click in paper coordinates, press Enter or
// Esc, answer the factor dialog; then the store, its selection, group ids
// and undo steps.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "commands/edit/com21.h"
#include "commands/edit/com51dlg.h"
#include "edit_fixture.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/vuxsub2/widgets/sizeinput.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/prompter_gtest.h"

using edittest::EditCommand;
using edittest::PointsOf;
using edittest::Same;

namespace {

// Runs commands on selected strokes and checks what they leave in the store. A test draws strokes,
// calls Settle(), selects them, chooses a command by number and clicks; bench.Pump() then lets
// pending work finish before strokes are read by store index or through Selected(). The set-up
// drawing does not count in Steps(), which is 0 after a cancelled command. Many commands replace
// the strokes they change by new objects at the end of the store, so indices shift and a pointer
// taken before the command may no longer be the stroke in the drawing.
constexpr double kPi = std::numbers::pi;

class SelectionTransforms : public EditCommand {
 protected:
  // Two lines of group 5 and a free one; the first two are selected before
  // the command starts.
  void Drawing() {
    a = AddLine({CDPoint(100, 100), CDPoint(200, 100)}, 5);
    b = AddLine({CDPoint(100, 150), CDPoint(200, 150)}, 5);
    c = AddLine({CDPoint(300, 300), CDPoint(350, 350)});
    Settle();
  }
  // Clicks the middle of a and of b. With false the selection is left unconfirmed; true also
  // confirms it, as a command that asks for its own selection needs.
  void SelectAB() { SelectAt({CDPoint(150, 100), CDPoint(150, 150)}, false); }
  // Drawing() sets these to the strokes first added. After a move a and b are the objects in the
  // undo record, so moved strokes are read through Selected() or At().
  CLine *a = nullptr, *b = nullptr, *c = nullptr;
};

// The base point (100,100) is the start of a, so each copy of a starts exactly on its target. The
// end of b, (200,150), lies (100,50) from the base and must lie as far from the target.
TEST_F(SelectionTransforms, CopyToThreeTargetsGivesThreeCopiesWithNewGroupsAndKeepsTheSelection) {
  Drawing();
  SelectAB();
  Choose(21);
  EXPECT_EQ(Guide(), CString("コピー元の位置を指定してください。"));
  view.Click(100, 100);
  EXPECT_EQ(Guide(), CString("コピー先の位置を指定してください。"));
  const CDPoint targets[] = {CDPoint(100, 300), CDPoint(400, 100), CDPoint(500, 400)};
  for (const CDPoint& t : targets) {
    // Stopping 5 short of the target first makes the command follow the cursor at another place,
    // so anything left on the screen there fails the repaint check at the end.
    view.Move(t.x - 5, t.y - 5);
    view.Move(t.x, t.y);
    view.Click(t.x, t.y);
  }
  // This move has no click after it: Enter must not turn the pending position into a fourth copy.
  view.Move(600, 500);
  view.Enter();
  bench.Pump();
  // Three originals and three times two copies. Copies go to the end of the store, so round k
  // finds its pair at 3 + 2k and 4 + 2k.
  ASSERT_EQ(view.StrokeCount(), 3 + 6);
  EXPECT_EQ(Steps(), 3) << "one undo step per copy";
  std::vector<int> groups;
  for (int k = 0; k < 3; ++k) {
    const CStroke* ca = At(3 + 2 * k);
    const CStroke* cb = At(4 + 2 * k);
    EXPECT_TRUE(Same(PointsOf(ca)[0], targets[k]));
    EXPECT_TRUE(Same(PointsOf(cb)[1], CDPoint(targets[k].x + 100, targets[k].y + 50)));
    EXPECT_EQ(ca->GetGroupID(), cb->GetGroupID()) << "a copied group stays one group";
    EXPECT_NE(ca->GetGroupID(), 5);
    // Copies arrive unselected; otherwise the next use of the selection would take them along with
    // the originals.
    EXPECT_EQ(ca->GetSnap(), 0);
    groups.push_back(ca->GetGroupID());
  }
  EXPECT_NE(groups[0], groups[1]);
  EXPECT_NE(groups[1], groups[2]);
  EXPECT_EQ(Selected(), (std::vector<CStroke*>{a, b})) << "the originals stay selected";
  EXPECT_EQ(a->GetGroupID(), 5);
  EXPECT_NE(Command(), nullptr) << "Enter ends the series, not the command";
  EXPECT_EQ(Guide(), CString("コピー元の位置を指定してください。"));
  ExpectScreenIsARepaint();
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), 3);
}

// With nothing selected the command asks for strokes before the base point. From (300,300) to
// (310,300) the offset is (10,0), so the end of c goes from (350,350) to (360,350).
TEST_F(SelectionTransforms, CopyWithoutSelectionSelectsFirst) {
  Drawing();
  Choose(21);
  EXPECT_EQ(Guide(), CString("コピーする図形を選択してください。"));
  view.Click(50, 50);  // nothing there
  EXPECT_EQ(view.StrokeCount(), 3);
  SelectAt({CDPoint(325, 325)}, true);
  EXPECT_EQ(Guide(), CString("コピー元の位置を指定してください。"));
  view.Click(300, 300);
  view.Click(310, 300);
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 4);
  EXPECT_TRUE(Same(PointsOf(At(3))[1], CDPoint(360, 350)));
}

TEST_F(SelectionTransforms, GroupIdsOfCopiesNeverOverflow) {
  // The store's largest id leaves no room: the ids are renumbered first.
  a = AddLine({CDPoint(100, 100), CDPoint(200, 100)}, CObjManage::MAX_GROUP_ID - 1);
  // The same id as a: both must end up in one group after renumbering, while c holds the largest
  // id there is.
  b = AddLine({CDPoint(100, 150), CDPoint(200, 150)}, CObjManage::MAX_GROUP_ID - 1);
  c = AddLine({CDPoint(300, 300), CDPoint(350, 350)}, CObjManage::MAX_GROUP_ID);
  Settle();
  SelectAB();
  Choose(21);
  view.Click(100, 100);
  view.Click(100, 400);
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 5);
  EXPECT_EQ(At(3)->GetGroupID(), At(4)->GetGroupID());
  // Id 0 marks a stroke without a group, and a sum that wrapped round would typically be negative,
  // so a usable new id is above 0.
  EXPECT_GT(At(3)->GetGroupID(), 0);
  // Compares with the ids the originals have now, after renumbering, not with those given above.
  for (int i = 0; i < 3; ++i) EXPECT_NE(At(3)->GetGroupID(), At(i)->GetGroupID()) << i;
  // Renumbering must not merge two groups that were separate before.
  EXPECT_NE(a->GetGroupID(), c->GetGroupID());
}

// The first move is by (50,30), which takes the end of b from (200,150) to (250,180). The second
// is by (0,-100), counted from where the strokes then are, so a starts at (150,30).
TEST_F(SelectionTransforms, MoveKeepsGroupIdsAndTheMovedStrokesStaySelectedForTheNextMove) {
  Drawing();
  SelectAB();
  Choose(22);
  EXPECT_EQ(Guide(), CString("移動元の位置を指定してください。"));
  view.Click(100, 100);
  view.Move(120, 120);
  view.Click(150, 130);
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 3);
  EXPECT_EQ(Steps(), 1);
  std::vector<CStroke*> sel = Selected();
  ASSERT_EQ(sel.size(), 2u);
  EXPECT_TRUE(Same(PointsOf(sel[0])[0], CDPoint(150, 130)));
  EXPECT_TRUE(Same(PointsOf(sel[1])[1], CDPoint(250, 180)));
  EXPECT_EQ(sel[0]->GetGroupID(), 5);
  EXPECT_EQ(sel[1]->GetGroupID(), 5);
  // The next click starts another move of the same strokes.
  view.Click(150, 130);
  view.Click(150, 30);
  bench.Pump();
  // The selection has to be read again, because the second move put new objects in place of those
  // in sel.
  sel = Selected();
  ASSERT_EQ(sel.size(), 2u);
  EXPECT_TRUE(Same(PointsOf(sel[0])[0], CDPoint(150, 30)));
  EXPECT_EQ(Steps(), 2);
  EXPECT_TRUE(Same(PointsOf(c)[0], CDPoint(300, 300))) << "the free line stays";
  ASSERT_TRUE(view.Store().OnUndo());
  ASSERT_TRUE(view.Store().OnUndo());
  // Two undos take back both moves, and a is again the first stroke in the store.
  EXPECT_TRUE(Same(PointsOf(At(0))[0], CDPoint(100, 100)));
}

// The move hands its working copies over themselves: the strokes at the
// target are new objects (the originals wait in the undo record), every
// defining point moved by target - base, and undo and redo trade the two
// sets of objects back and forth.
TEST_F(SelectionTransforms, AMoveUndoesToTheOriginalStrokesAndRedoesToTheMovedOnes) {
  Drawing();
  // Centre (300,100) and radius 20, so the click at (320,100) below hits the circle itself. The
  // centre is its first defining point.
  CArc* arc = Add(new CArc(CDPoint(300, 100), 20.0), 7);
  Settle();
  // The arc is clicked between a and b on purpose: the results are expected in store order, not in
  // the order of the clicks.
  SelectAt({CDPoint(150, 100), CDPoint(320, 100), CDPoint(150, 150)}, false);
  // Listed in store order, so an index here is also the store index before the move and after an
  // undo.
  const std::vector<CStroke*> before = {a, b, c, arc};
  std::vector<std::vector<CDPoint>> points;
  for (CStroke* s : before) points.push_back(PointsOf(s));
  Choose(22);
  view.Click(100, 100);
  view.Move(120, 150);
  view.Click(130, 160);
  bench.Pump();
  // Target minus base: (130,160) - (100,100).
  const CDPoint d(30, 60);
  ASSERT_EQ(view.StrokeCount(), 4);
  // The selected strokes leave their places and the moved ones are added at the end, so c slides
  // from index 2 to 0.
  EXPECT_EQ(At(0), c) << "the free line keeps its place and object";
  std::vector<CStroke*> moved = {At(1), At(2), At(3)};
  const std::vector<size_t> from = {0, 1, 3};  // a, b, arc in store order
  for (size_t k = 0; k < moved.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_NE(moved[k], before[from[k]]) << "a new object";
    const std::vector<CDPoint> got = PointsOf(moved[k]);
    ASSERT_EQ(got.size(), points[from[k]].size());
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_TRUE(Same(got[i], CDPoint(points[from[k]][i].x + d.x, points[from[k]][i].y + d.y)))
          << edittest::Describe(got);
    EXPECT_EQ(moved[k]->GetGroupID(), before[from[k]]->GetGroupID());
    EXPECT_EQ(moved[k]->GetSnap(), 1);
  }
  EXPECT_EQ(Selected(), moved);
  EXPECT_EQ(Steps(), 1);
  // The second round shows that undo and redo hand back the same objects again, not fresh copies
  // of them.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(view.Store().OnUndo());
    bench.Pump();
    ASSERT_EQ(view.StrokeCount(), 4);
    for (int i = 0; i < 4; ++i) {
      // Undo must restore the order too: c returns from index 0 to 2.
      EXPECT_EQ(At(i), before[size_t(i)]) << i;
      EXPECT_EQ(PointsOf(At(i)).size(), points[size_t(i)].size());
      EXPECT_TRUE(Same(PointsOf(At(i))[0], points[size_t(i)][0])) << i;
    }
    EXPECT_EQ(Selected(), (std::vector<CStroke*>{a, b, arc})) << "the originals come back selected";
    ASSERT_TRUE(view.Store().OnRedo());
    bench.Pump();
    ASSERT_EQ(view.StrokeCount(), 4);
    EXPECT_EQ((std::vector<CStroke*>{At(1), At(2), At(3)}), moved);
    EXPECT_TRUE(Same(PointsOf(At(3))[0], CDPoint(330, 160)));
  }
}

// The cursor has already carried the strokes to (300,100) when Esc comes, so this shows that
// following the cursor changes neither the store nor the undo record.
TEST_F(SelectionTransforms, EscapeDropsAPendingMove) {
  Drawing();
  SelectAB();
  Choose(22);
  view.Click(100, 100);
  view.Move(300, 100);
  view.Escape();
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(Steps(), 0);
  EXPECT_TRUE(Same(PointsOf(At(0))[0], CDPoint(100, 100)));
}

// The line runs 100 units from the later centre (300,200) along direction 0, so after a turn its
// end point gives the angle directly: (300,300) for 90 degrees, (200,200) for 180.
class Rotation : public EditCommand {
 protected:
  void SetUp() override {
    EditCommand::SetUp();
    line = AddLine({CDPoint(300, 200), CDPoint(400, 200)}, 3);
    Settle();
    SelectAt({CDPoint(350, 200)}, false);
  }
  // Null when no command runs, so callers check it before use.
  CSizeInput1* Window() { return Command() ? Command()->m_pSizeInput : nullptr; }
  // Enters a direction in degrees and confirms it with OK. A failing ASSERT leaves this helper but
  // not the test that called it.
  void Type(const char* text) {
    ASSERT_NE(Window(), nullptr);
    ASSERT_TRUE(Window()->UserSetText(CSizeInput1::IDC_VALUE, text));
    ASSERT_TRUE(Window()->UserPress(IDOK));
    bench.Pump();
  }
  CLine* line = nullptr;
};

// The typed value is the direction to turn to, not the turn itself. The click at (400,300) lies
// (100,100) from the centre, which is 45 degrees, so the line's end goes from (400,200) to about
// (370.7, 270.7).
TEST_F(Rotation, ATypedNinetyTurnsByNinetyMinusTheReferenceDirection) {
  Choose(23);
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->GetValCaption(), CString("角度"));
  view.Click(300, 200);  // centre
  EXPECT_EQ(Guide(), CString("回転元の角度を指定してください。"));
  // A point on the centre gives no direction, so the command must stay at this step and ask again.
  view.Click(300, 200);  // on the centre: ignored
  EXPECT_EQ(Guide(), CString("回転元の角度を指定してください。"));
  view.Click(400, 300);  // reference at 45 degrees
  EXPECT_EQ(Guide(), CString("回転先の角度を指定してください。"));
  EXPECT_TRUE(Window()->IsWindowVisible());
  view.Move(300, 300);
  Type("90");
  ASSERT_EQ(view.StrokeCount(), 1);
  std::vector<CStroke*> sel = Selected();
  ASSERT_EQ(sel.size(), 1u);
  // Turned by 90 - 45 = 45 degrees about (300, 200).
  const CDPoint end = PointsOf(sel[0])[1];
  EXPECT_TRUE(Same(end, CDPoint(300 + 100 * std::cos(kPi / 4), 200 + 100 * std::sin(kPi / 4)))) << end.x << "," << end.y;
  EXPECT_EQ(sel[0]->GetGroupID(), 3);
  EXPECT_EQ(Steps(), 1);
  // The hidden window and the first guide text show the command back at its start, ready for
  // another rotation.
  EXPECT_FALSE(Window()->IsWindowVisible());
  EXPECT_EQ(Guide(), CString("回転の中心を指定してください。"));
}

// Both angles count from the reference at 0 degrees. Were the second added to the first, 90 + 180
// = 270 would put the end at (300,100) instead of (200,200).
TEST_F(Rotation, RotatedCopiesAtNinetyAndOneEightyTurnFromTheSameReference) {
  Choose(24);
  view.Click(300, 200);
  view.Click(400, 200);  // reference at 0 degrees
  view.Move(300, 300);
  view.Click(300, 300);  // 90
  view.Move(200, 200);
  view.Click(200, 200);  // 180
  view.Enter();
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 3);
  EXPECT_EQ(Steps(), 2);
  EXPECT_TRUE(Same(PointsOf(At(1))[1], CDPoint(300, 300)));
  EXPECT_TRUE(Same(PointsOf(At(2))[1], CDPoint(200, 200)));
  EXPECT_NE(At(1)->GetGroupID(), 3);
  EXPECT_NE(At(2)->GetGroupID(), At(1)->GetGroupID());
  EXPECT_EQ(Selected(), std::vector<CStroke*>{line}) << "the original stays selected";
  ExpectScreenIsARepaint();
}

// Direction 270 points to smaller y, so the second copy ends at (300,100). Esc ends the command
// but keeps the copies already made.
TEST_F(Rotation, TypedDirectionsMakeRotatedCopiesToo) {
  Choose(24);
  view.Click(300, 200);
  view.Click(400, 200);
  Type("90");
  Type("270");
  view.Escape();
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 3);
  EXPECT_TRUE(Same(PointsOf(At(1))[1], CDPoint(300, 300)));
  EXPECT_TRUE(Same(PointsOf(At(2))[1], CDPoint(300, 100)));
}

// The axis is the horizontal y = 250, so y becomes 500 - y: the start of a goes from 100 to 400,
// the end of b from 150 to 350. The x values stay.
TEST_F(SelectionTransforms, MirrorCopyOnceAndTheCommandEnds) {
  Drawing();
  SelectAB();
  Choose(25);
  EXPECT_EQ(Guide(), CString("ミラーの中心線の開始点を指定してください。"));
  view.Click(0, 250);
  EXPECT_EQ(Guide(), CString("ミラーの中心線の終了点を指定してください。"));
  view.Move(300, 250);
  view.Click(500, 250);
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 5);
  EXPECT_TRUE(Same(PointsOf(At(3))[0], CDPoint(100, 400)));
  EXPECT_TRUE(Same(PointsOf(At(4))[1], CDPoint(200, 350)));
  EXPECT_NE(At(3)->GetGroupID(), 5);
  EXPECT_EQ(At(3)->GetGroupID(), At(4)->GetGroupID());
  EXPECT_EQ(Selected().size(), 2u);
  EXPECT_EQ(Command(), nullptr) << "one mirror copy per run";
}

// Copying or placing the selection runs under the wait cursor: the strokes
// reach the document while it shows, and the cursor shown before comes back.
TEST_F(SelectionTransforms, CopiesAndPlacementsRunUnderTheWaitCursor) {
  struct Case {
    const char* name;
    int command;
    // The last click is the one that hands the strokes over; those before it set the base, centre,
    // reference or axis start.
    std::vector<CDPoint> clicks;
  };
  const Case cases[] = {
      {"copy", 21, {{100, 100}, {100, 300}}},
      {"move", 22, {{100, 100}, {150, 130}}},
      {"rotated copy", 24, {{300, 200}, {400, 200}, {300, 300}}},
      {"mirror copy", 25, {{0, 250}, {500, 250}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    view.Store().RemoveAllStrokes();
    // Sets a, b and c anew, since the strokes of the previous round have just been removed.
    Drawing();
    SelectAB();
    Choose(k.command);
    // Stops one short of the end, so the cursor can be noted and the records cleared before the
    // deciding click.
    for (size_t i = 0; i + 1 < k.clicks.size(); ++i) view.Click(k.clicks[i].x, k.clicks[i].y);
    const int before = bench.frame.cursorKind;
    ASSERT_NE(before, CURSOR_WAIT);
    bench.frame.cursorKinds.clear();
    view.entryCursorKinds.clear();
    view.Click(k.clicks.back().x, k.clicks.back().y);
    bench.Pump();
    // One entry for two selected strokes: they reach the document in a single handover.
    ASSERT_EQ(view.entryCursorKinds.size(), 1u);
    EXPECT_EQ(view.entryCursorKinds[0], CURSOR_WAIT) << "the strokes are handed over under the wait cursor";
    // The kind set right after the wait cursor is the one shown before (a
    // command that ends may then set its own).
    const std::vector<int>& kinds = bench.frame.cursorKinds;
    // Searches backwards for the last time the wait cursor was set. In a reverse range std::prev
    // steps towards later entries, so it yields the kind set right after it.
    const auto wait = std::find(kinds.rbegin(), kinds.rend(), int(CURSOR_WAIT));
    ASSERT_NE(wait, kinds.rend());
    // Also guards the std::prev below, which must not step before rbegin().
    ASSERT_NE(wait, kinds.rbegin()) << "the wait cursor stayed";
    EXPECT_EQ(*std::prev(wait), before) << "and the cursor is back after";
    // Copy, move and rotated copy still run at this point and have to end before the next round;
    // the mirror copy has already ended.
    view.Escape();
    bench.Pump();
  }
}

// Two equal points give no direction to mirror in. The refused click must keep the start point:
// with (250,0) the axis becomes x = 250, so x turns into 500 - x and a starts at 400.
TEST_F(SelectionTransforms, AMirrorAxisOfZeroLengthIsRefused) {
  Drawing();
  SelectAB();
  Choose(25);
  view.Click(250, 250);
  view.Click(250, 250);
  bench.Pump();
  EXPECT_EQ(view.StrokeCount(), 3) << "no mirror in a point";
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Guide(), CString("ミラーの中心線の終了点を指定してください。"));
  view.Click(250, 0);  // a real axis still works
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 5);
  EXPECT_TRUE(Same(PointsOf(At(3))[0], CDPoint(400, 100)));
}

// ---------------------------------------------------------------- resize

class Resize : public EditCommand {
 protected:
  // Chooses 51 with the selection made and answers the dialog.
  void Start(DialogScript script) {
    // The script has to be queued first, since with strokes selected the dialog opens while the
    // command is being chosen.
    prompts.ExpectDialog(std::move(script));
    Choose(51);
  }
  TestPrompter prompts;
};

// Each point goes to target + factor * (point - base). With 2 in both directions (200,150) lands
// on (300 + 2 * 100, 100 + 2 * 50) = (500,200); had the 3 left in the locked Y field counted, y
// would be 250.
TEST_F(Resize, SameFactorTakesXWhateverYHolds) {
  CLine* l = AddLine({CDPoint(100, 100), CDPoint(200, 150)});
  Settle();
  SelectAt({CDPoint(150, 125)}, false);
  Start(DialogScript("CCom51Dlg")
            .ExpectText(CCom51Dlg::IDC_XFACTOR, "1")
            .ExpectChecked(CCom51Dlg::IDC_SAMEFACTOR, 1)
            .ExpectEnabled(CCom51Dlg::IDC_YFACTOR, false)
            .SetCheck(CCom51Dlg::IDC_SAMEFACTOR, 0)
            .SetText(CCom51Dlg::IDC_YFACTOR, "3")
            .SetCheck(CCom51Dlg::IDC_SAMEFACTOR, 1)
            .ExpectEnabled(CCom51Dlg::IDC_YFACTOR, false)
            .SetText(CCom51Dlg::IDC_XFACTOR, "2")
            .Press(IDOK));
  EXPECT_EQ(Guide(), CString("サイズ変更の中心位置を指定してください。"));
  view.Click(100, 100);
  EXPECT_EQ(Guide(), CString("サイズ変更後の表示位置を指定してください。"));
  view.Move(150, 150);
  view.Click(300, 100);
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 1);
  const std::vector<CDPoint> pts = PointsOf(At(0));
  EXPECT_TRUE(Same(pts[0], CDPoint(300, 100)));
  EXPECT_TRUE(Same(pts[1], CDPoint(500, 200))) << edittest::Describe(pts);
  // The resized line is a new object in the place of l.
  EXPECT_NE(At(0), l);
  EXPECT_EQ(Selected().size(), 1u);
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(Command(), nullptr) << "one resize per run";
  // Checks the last command sent, so the request to update the scale list has to come after any
  // other.
  EXPECT_EQ(view.sentCommands.back(), UINT(ID_UPDATE_SCALELIST));
  EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
}

// After the refusal the same dialog must accept 0.5. Base and target are the same point, so the
// line shrinks in place and its end goes from (200,150) to (150,125).
TEST_F(Resize, AFactorOutOfRangeIsRefusedAndTheDialogStays) {
  AddLine({CDPoint(100, 100), CDPoint(200, 150)});
  Settle();
  SelectAt({CDPoint(150, 125)}, false);
  Start(DialogScript("CCom51Dlg")
            .SetText(CCom51Dlg::IDC_XFACTOR, "0.005")
            .Press(IDOK)
            .ExpectMessage("")
            .ExpectOpen()
            .SetText(CCom51Dlg::IDC_XFACTOR, "0.5")
            .Press(IDOK));
  ASSERT_NE(Command(), nullptr);
  view.Click(100, 100);
  view.Click(100, 100);
  bench.Pump();
  EXPECT_TRUE(Same(PointsOf(At(0))[1], CDPoint(150, 125)));
}

// No guide text or clicks follow: cancelling must end the command before it asks for a centre.
TEST_F(Resize, CancelEndsTheCommandAndChangesNothing) {
  AddLine({CDPoint(100, 100), CDPoint(200, 150)});
  Settle();
  SelectAt({CDPoint(150, 125)}, false);
  prompts.ExpectDialog(DialogScript("CCom51Dlg").Press(IDCANCEL));
  Run(51);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(Steps(), 0);
}

// With factors 2 and 1 about (200,200) the radius 50 becomes 100 along x and stays 50 along y. The
// text's origin (300,300) goes to (200 + 2 * 100, 200 + 1 * 100) = (400,300), while its height
// stays 5.
TEST_F(Resize, UnevenFactorsMakeACircleAnEllipseAndTextsKeepTheirSizeWhenUnchecked) {
  Add(new CArc(CDPoint(200, 200), 50));
  Add(new CText(CString("文字"), CDPoint(300, 300), 5.0, 5.0, 0.0, 0.0));
  Settle();
  SelectAt({CDPoint(250, 200), CDPoint(301, 301)}, false);
  // Makes sure both clicks hit, one on the circle and one on the text; a miss would otherwise show
  // up as a wrong resize.
  ASSERT_EQ(Selected().size(), 2u);
  Start(DialogScript("CCom51Dlg")
            .SetCheck(CCom51Dlg::IDC_SAMEFACTOR, 0)
            .ExpectEnabled(CCom51Dlg::IDC_YFACTOR, true)
            .SetCheck(CCom51Dlg::IDC_TEXTSIZE, 0)
            .SetText(CCom51Dlg::IDC_XFACTOR, "2")
            .SetText(CCom51Dlg::IDC_YFACTOR, "1")
            .Press(IDOK));
  view.Click(200, 200);
  view.Click(200, 200);
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 2);
  auto* e = dynamic_cast<CEllipse*>(At(0));
  ASSERT_NE(e, nullptr) << "a circle scaled 2 x 1 is an ellipse";
  EXPECT_NEAR(e->GetLongRadius(), 100.0, 1e-9);
  EXPECT_NEAR(e->GetShortRadius(), 50.0, 1e-9);
  EXPECT_TRUE(Same(e->GetOri(), CDPoint(200, 200)));
  auto* t = dynamic_cast<CText*>(At(1));
  ASSERT_NE(t, nullptr);
  EXPECT_DOUBLE_EQ(t->GetHeight(), 5.0);
  EXPECT_TRUE(Same(t->GetOri(), CDPoint(400, 300))) << "the place still scales";
}

TEST_F(Resize, WithoutASelectionTheDialogComesAfterTheSelection) {
  AddLine({CDPoint(100, 100), CDPoint(200, 100)});
  Settle();
  Choose(51);
  EXPECT_EQ(Guide(), CString("サイズ変更する図形を選択してください。"));
  SelectAt({CDPoint(150, 100)}, true);
  // Queued after the selection is confirmed and before the next mouse event, so the dialog has to
  // open from here on. The factor 3 takes the end from x = 200 to 100 + 3 * 100 = 400.
  prompts.ExpectDialog(DialogScript("CCom51Dlg").SetText(CCom51Dlg::IDC_XFACTOR, "3").Press(IDOK));
  view.Move(100, 100);
  view.Click(100, 100);
  view.Click(100, 100);
  bench.Pump();
  EXPECT_TRUE(Same(PointsOf(At(0))[1], CDPoint(400, 100)));
  EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
}

// ---------------------------------------------------------------- group, line type, erase, paste

TEST_F(SelectionTransforms, GroupAndUngroup) {
  Drawing();
  SelectAt({CDPoint(325, 325)}, false);
  Run(26);  // one stroke: nothing changes, the command ends
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(c->GetGroupID(), 0);
  EXPECT_EQ(Steps(), 0);

  // Drops the selection of c, so that the command now starts by asking for strokes.
  view.Store().ResetSnapAll(0);
  Choose(26);  // selection first, then Enter
  EXPECT_EQ(Guide(), CString("グループ化する図形を選択してください。"));
  SelectAt({CDPoint(150, 100), CDPoint(330, 330)}, true);
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(Steps(), 1);
  ASSERT_EQ(view.StrokeCount(), 3);
  // The grouped a and c were replaced at the end of the store, which leaves b at index 0 with the
  // old group 5.
  EXPECT_EQ(At(1)->GetGroupID(), 6) << "largest + 1 for both";
  EXPECT_EQ(At(2)->GetGroupID(), 6);
  EXPECT_EQ(At(0)->GetGroupID(), 5);

  view.Store().ResetSnapAll(0);
  // The two picked lines now belong to different groups, 6 and 5; one run of the command must free
  // both.
  SelectAt({CDPoint(150, 100), CDPoint(150, 150)}, false);
  Run(27);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  for (int i = 0; i < 3; ++i) {
    // The order in the store has changed again, so a and b are recognised by their start at x =
    // 100; c starts at 300.
    if (PointsOf(At(i))[0].x == 100) {
      EXPECT_EQ(At(i)->GetGroupID(), 0) << i;
    }
  }
  EXPECT_EQ(Steps(), 2);
}

// Largest id plus one would be MAX_GROUP_ID itself, and the new id has to stay below that, so the
// ids must be renumbered before the new group is made.
TEST_F(SelectionTransforms, AGroupIdNeverOverflows) {
  AddLine({CDPoint(100, 100), CDPoint(200, 100)}, CObjManage::MAX_GROUP_ID - 1);
  AddLine({CDPoint(100, 150), CDPoint(200, 150)});
  Settle();
  SelectAt({CDPoint(150, 100), CDPoint(150, 150)}, false);
  Run(26);
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 2);
  EXPECT_EQ(At(0)->GetGroupID(), At(1)->GetGroupID());
  EXPECT_GT(At(0)->GetGroupID(), 0);
  EXPECT_LT(At(0)->GetGroupID(), CObjManage::MAX_GROUP_ID);
}

TEST_F(SelectionTransforms, LineTypeAndLayerChange) {
  struct Case {
    const char* name;
    int lineType;  // the view's current line type (1-based number, 0 = none chosen yet)
    int expected;
  };
  // The stored line type counts from 0, so number 3 becomes 2. Number 0 must become 0 as well, not
  // -1.
  const Case cases[] = {{"a chosen line type", 3, 2}, {"none chosen yet: the first entry", 0, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    view.Store().RemoveAllStrokes();
    AddLine({CDPoint(100, 100), CDPoint(200, 100)}, 4);
    AddLine({CDPoint(100, 150), CDPoint(200, 150)});
    Settle();
    view.SetCurLType(k.lineType);
    view.SetActiveLayer(7);
    SelectAt({CDPoint(150, 100)}, false);
    Run(19);
    bench.Pump();
    EXPECT_EQ(Command(), nullptr);
    ASSERT_EQ(view.StrokeCount(), 2);
    // The changed line is a new object behind the untouched one, though it was added first.
    CStroke* changed = At(1);
    EXPECT_EQ(changed->GetProperty(PROP_LTYPE), k.expected);
    EXPECT_EQ(changed->GetProperty(PROP_LAYER), 7);
    EXPECT_EQ(changed->GetGroupID(), 4);
    EXPECT_EQ(At(0)->GetProperty(PROP_LAYER), 0);
    // Expected to be 1 in both rounds, so the count starts over with each new drawing.
    EXPECT_EQ(Steps(), 1);
  }
}

TEST_F(SelectionTransforms, NewStrokesNeverTakeLineTypeMinusOne) {
  // The precondition of this test: the view itself reports -1, and SetViewProperty() must not pass
  // that on to the stroke.
  ASSERT_EQ(view.GetDrawingValue(DV_LINETYPE), -1);  // none chosen yet
  CLine l(CDPoint(0, 0), CDPoint(1, 1));
  SetViewProperty(l);
  EXPECT_EQ(l.GetProperty(PROP_LTYPE), 0);
}

// A selection made beforehand needs no Enter. The two lines go in one undo step, so a single undo
// brings both back.
TEST_F(SelectionTransforms, EraseWithASelectionErasesAtOnceAndEnds) {
  Drawing();
  SelectAB();
  Run(20);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  ASSERT_EQ(view.StrokeCount(), 1);
  EXPECT_EQ(At(0), c);
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), 3);
}

TEST_F(SelectionTransforms, EveryConfirmedSelectionOfOneEraseRunIsErased) {
  Drawing();
  Choose(20);
  EXPECT_EQ(Guide(), CString("消去する図形を選択してください。"));
  SelectAt({CDPoint(150, 100)}, true);
  EXPECT_EQ(view.StrokeCount(), 2);
  SelectAt({CDPoint(150, 150)}, true);
  EXPECT_EQ(view.StrokeCount(), 1) << "the second selection is erased too";
  // Selected but not confirmed, so the Esc that follows must leave c in the drawing.
  SelectAt({CDPoint(325, 325)}, false);
  view.Escape();
  bench.Pump();
  EXPECT_EQ(view.StrokeCount(), 1) << "Esc erases nothing";
  EXPECT_EQ(Command(), nullptr);
  // Each confirmed selection is an undo step of its own.
  EXPECT_EQ(Steps(), 2);
}

TEST_F(SelectionTransforms, PasteAsksTheViewAndEnds) {
  Run(53);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  ASSERT_FALSE(view.sentCommands.empty());
  // Looks for the request anywhere among the sent commands, so others may be sent before or after
  // it.
  EXPECT_THAT(view.sentCommands, ::testing::Contains(UINT(ID_PASTE_STROKES)));
}

}  // namespace
