// Undo and redo while a command holds strokes it picked: the command ends
// without finishing its step, nothing it picked is used afterwards (the
// sanitizer build runs these), and the drawing is exactly what the undo or
// redo alone gives.
#include <gtest/gtest.h>

#include <string>

#include "commands/curve/com05dlg.h"
#include "commands/curve/com54dlg.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/commands/edit/edit_fixture.h"

using edittest::EditCommand;
using edittest::PointsOf;
using edittest::Same;

namespace {

// A command that picks the line (100,100)-(400,100) and holds it.
struct Holding {
  int number;
  const char* name;
};

class StoreChangeInCommand : public EditCommand {
 protected:
  // Step 1: the crossing line; step 2: the line the commands pick; step 3
  // (redo cases): a third line.
  void Drawing() {
    AddLine({CDPoint(300, 50), CDPoint(300, 250)});
    picked = AddLine({CDPoint(100, 100), CDPoint(400, 100)});
  }
  void Pick(const Holding& h) {
    TestPrompter prompts;
    if (h.number == 5) prompts.ExpectDialog(DialogScript("CCom05_Dlg").Press(IDOK));
    if (h.number == 54) prompts.ExpectDialog(DialogScript("CCom54Dlg").Press(IDOK));
    if (h.number == 32) SelectAt({CDPoint(150, 101)}, false);
    Choose(h.number);
    if (h.number == 31) {
      view.Click(150, 101);
      view.Move(200, 100);
      view.Click(200, 100);  // a cut point
    } else if (h.number == 32) {
      view.Move(300, 200);
    } else {
      view.Click(150, 101);
    }
    bench.Pump();
  }
  bool HasLine(const CDPoint& a, const CDPoint& b) {
    for (int i = 0; i < view.StrokeCount(); ++i) {
      const auto pts = PointsOf(At(i));
      if (pts.size() == 2 && Same(pts[0], a) && Same(pts[1], b)) return true;
    }
    return false;
  }
  CLine* picked = nullptr;
};

const Holding kHolding[] = {
    {31, "cut at points"}, {32, "cut at crossings"}, {33, "trim"},
    {5, "parallel"},       {54, "orthogonal lines"}, {55, "segment length"},
};

TEST_F(StoreChangeInCommand, UndoEndsTheCommandAndItsStepIsNotFinishedAfterwards) {
  for (const Holding& h : kHolding) {
    for (bool enter : {true, false}) {
      SCOPED_TRACE(std::string(h.name) + (enter ? ", then Enter" : ", then Esc"));
      view.Store().RemoveAllStrokes();
      view.Store().ClearUndoList();
      Drawing();
      Pick(h);
      ASSERT_TRUE(view.Store().OnUndo());  // the picked line goes
      bench.Pump();
      EXPECT_EQ(Command(), nullptr) << "the command ended";
      EXPECT_EQ(bench.frame.command, 0);
      if (enter) view.Enter();
      else view.Escape();
      bench.Pump();
      ASSERT_EQ(view.StrokeCount(), 1) << "only the crossing line";
      EXPECT_TRUE(HasLine(CDPoint(300, 50), CDPoint(300, 250)));
      view.Paint();
      // The line comes back whole.
      ASSERT_TRUE(view.Store().OnRedo());
      ASSERT_EQ(view.StrokeCount(), 2);
      EXPECT_TRUE(HasLine(CDPoint(100, 100), CDPoint(400, 100)));
      // Undone again, then a new step drops the redo record and frees the line.
      ASSERT_TRUE(view.Store().OnUndo());
      AddLine({CDPoint(100, 500), CDPoint(200, 500)});
      view.Paint();
      EXPECT_EQ(view.StrokeCount(), 2);
    }
  }
}

TEST_F(StoreChangeInCommand, RedoEndsTheCommandToo) {
  for (const Holding& h : kHolding) {
    SCOPED_TRACE(h.name);
    view.Store().RemoveAllStrokes();
    view.Store().ClearUndoList();
    Drawing();
    AddLine({CDPoint(100, 400), CDPoint(400, 400)});
    ASSERT_TRUE(view.Store().OnUndo());
    view.Paint();
    Pick(h);
    ASSERT_TRUE(view.Store().OnRedo());
    bench.Pump();
    EXPECT_EQ(Command(), nullptr);
    view.Enter();
    bench.Pump();
    ASSERT_EQ(view.StrokeCount(), 3);
    EXPECT_TRUE(HasLine(CDPoint(100, 100), CDPoint(400, 100)));
    EXPECT_TRUE(HasLine(CDPoint(100, 400), CDPoint(400, 400)));
    ASSERT_TRUE(view.Store().OnUndo());
    ASSERT_TRUE(view.Store().OnUndo());
    EXPECT_EQ(view.StrokeCount(), 1);
    AddLine({CDPoint(100, 500), CDPoint(200, 500)});
  }
}

// Erase (command 20) chosen while a command holds strokes: the holding
// command ends first, as any other command chosen ends it, while what it
// picked is still there.  Undoing everything afterwards reads nothing freed.
TEST_F(StoreChangeInCommand, EraseChosenMeanwhileEndsTheCommandFirst) {
  for (const Holding& h : kHolding) {
    SCOPED_TRACE(h.name);
    view.Store().RemoveAllStrokes();
    view.Store().ClearUndoList();
    Drawing();
    Pick(h);
    Run(20);
    bench.Pump();
    if (Command()) {
      SelectAt({CDPoint(300, 60)}, true);  // the crossing line goes
      bench.Pump();
      EXPECT_FALSE(HasLine(CDPoint(300, 50), CDPoint(300, 250)));
      Run(20);
      bench.Pump();
    }
    while (view.Store().OnUndo()) view.Paint();
    EXPECT_EQ(view.StrokeCount(), 0);
  }
}

}  // namespace
