// The polyline, rectangle and segment-length commands driven the way a user
// draws: choose the command, click and move in paper coordinates, press
// Enter, Esc or Ctrl+W, type into the value window; then the store, the undo
// record and the picture (after every figure the screen is what a repaint
// shows: no rubber band is left behind).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/line/com02.h"
#include "commands/line/com03.h"
#include "commands/line/com55.h"
#include "framework/commandregistry.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/widgets/sizeinput.h"
#include "tests/support/command_test.h"

namespace {

// Draws with the polyline, rectangle and segment-length commands and compares the corners of the
// resulting lines with expected ones. ExpectLine() reads a stored line through Points(), matches
// it with PointsAre and prints it with Describe() on failure. Commands 2 and 3 are chosen in
// SetUp(), while command 55 needs a line to work on, so its tests add one first and choose the
// command themselves. Besides the store, the tests probe single pixels and compare the screen with
// a fresh repaint, which catches temporary drawing left behind.
std::vector<CDPoint> Points(CLine* line) {
  std::vector<CDPoint> out;
  // A null line gives an empty list, so a stroke that is no line fails the comparison and not the
  // test program.
  if (line)
    for (int i = 0; i < line->GetSize(); ++i) out.push_back(*line->GetPt(i));
  return out;
}

// Corners must agree in number and order, each coordinate to within 1e-9. The size check comes
// first because the loop indexes both lists.
MATCHER_P(PointsAre, expected, "") {
  if (arg.size() != expected.size()) return false;
  for (size_t i = 0; i < arg.size(); ++i)
    if (std::abs(arg[i].x - expected[i].x) > 1e-9 || std::abs(arg[i].y - expected[i].y) > 1e-9) return false;
  return true;
}

std::string Describe(const std::vector<CDPoint>& pts) {
  std::string s;
  for (const CDPoint& p : pts) s += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
  return s;
}

class LineCommand : public testsupport::CommandTest {
 protected:
  // The running command's own guide text.
  CString Guide() {
    CString g;
    // Without a running command the text stays empty.
    if (Command()) Command()->GetGuideString(g);
    return g;
  }
  // The index is checked before the stroke is fetched. The ASSERT ends this helper only, so
  // callers check StrokeCount() themselves where the rest depends on it.
  void ExpectLine(int i, const std::vector<CDPoint>& expected) {
    ASSERT_LT(i, view.StrokeCount());
    std::vector<CDPoint> got = Points(view.LineAt(i));
    EXPECT_THAT(got, PointsAre(expected)) << Describe(got);
  }
};

// ---------------------------------------------------------------- command 2

class Com02 : public LineCommand {
 protected:
  void SetUp() override {
    LineCommand::SetUp();
    Choose(2);
  }
};

TEST_F(Com02, ThreeClicksAndEnterGiveOnePolylineAsOneUndoStep) {
  EXPECT_EQ(bench.frame.Guide(), CString("連続線の開始位置を指定してください。"));
  view.Click(100, 100);
  EXPECT_EQ(bench.frame.Guide(), CString("連続線の折れ点の位置を指定してください。"));
  view.Click(200, 100);
  view.Click(200, 250);
  // Moves the band away from the last corner without a click; (300,300) must not become a fourth
  // corner on Enter.
  view.Move(300, 300);
  EXPECT_EQ(view.StrokeCount(), 0) << "a polyline needs Enter";
  view.Enter();
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 1);
  ExpectLine(0, {CDPoint(100, 100), CDPoint(200, 100), CDPoint(200, 250)});
  EXPECT_NE(Command(), nullptr) << "the command stays";
  EXPECT_EQ(bench.frame.Guide(), CString("連続線の開始位置を指定してください。"));
  EXPECT_TRUE(view.Lit(150, 100));
  EXPECT_TRUE(view.Lit(200, 200));
  // The middle of the band from the last corner (200,250) to the cursor at (300,300).
  EXPECT_FALSE(view.Lit(250, 275)) << "the band to the cursor is gone";
  ExpectScreenIsARepaint();
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), 0);
}

TEST_F(Com02, CtrlWTakesTheLastCornerBack) {
  struct Case {
    const char* name;
    int clicks;      // corners clicked: (100,100), (200,100), (200,200), (100,200)
    int backs;       // Ctrl+W presses
    int expectSize;  // corners handed over by Enter, 0 = nothing
  };
  // One corner left over makes no line, hence nothing in the first row. The last row presses
  // Ctrl+W more often than there are corners, which must do no harm to the Enter that follows.
  const Case cases[] = {
      {"A, B, Ctrl+W, Enter: nothing", 2, 1, 0},
      {"A, B, C, Ctrl+W, Enter: A-B", 3, 1, 2},
      {"A, B, C, D, Ctrl+W twice, Enter: A-B", 4, 2, 2},
      {"A, Ctrl+W twice, Enter: nothing", 1, 2, 0},
  };
  const CDPoint corners[] = {CDPoint(100, 100), CDPoint(200, 100), CDPoint(200, 200), CDPoint(100, 200)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.Store().RemoveAllStrokes();
    // Clears the picture as well as the store, since the rows that expect nothing count lit
    // pixels.
    view.Paint();
    for (int i = 0; i < c.clicks; ++i) view.Click(corners[i].x, corners[i].y);
    // Puts a band on the screen, so each Ctrl+W has one to redraw from the corner before.
    view.Move(150, 150);
    for (int i = 0; i < c.backs; ++i) view.BackPoint();
    view.Enter();
    bench.Pump();
    if (c.expectSize == 0) {
      EXPECT_EQ(view.StrokeCount(), 0);
      EXPECT_EQ(view.LitPixelCount(), 0);
    } else {
      ASSERT_EQ(view.StrokeCount(), 1);
      ExpectLine(0, std::vector<CDPoint>(corners, corners + c.expectSize));
    }
    ExpectScreenIsARepaint();
    // Back at 0 after Enter, whether or not a line came out. The call relies on the command still
    // running.
    EXPECT_EQ(Command()->GetEnBack(), 0);
  }
}

TEST_F(Com02, ARepaintInTheMiddleLeavesNothingBehind) {
  view.Click(100, 100);
  view.Click(200, 100);
  view.Move(250, 200);
  view.Paint();  // the entered edge comes back, the band does not
  EXPECT_TRUE(view.Lit(150, 100));
  // A third corner is entered and taken back after the repaint, so Enter gives just the first
  // edge.
  view.Click(250, 200);
  view.BackPoint();
  view.Enter();
  ASSERT_EQ(view.StrokeCount(), 1);
  ExpectLine(0, {CDPoint(100, 100), CDPoint(200, 100)});
  ExpectScreenIsARepaint();
}

// The two corners would make a line on Enter; Esc must drop them and clear the edge already shown.
TEST_F(Com02, EscapeDiscardsThePolylineAndEndsTheCommand) {
  view.Click(100, 100);
  view.Click(200, 100);
  view.Move(300, 300);
  view.Escape();
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(view.StrokeCount(), 0);
  EXPECT_EQ(view.LitPixelCount(), 0);
}

TEST_F(Com02, ThePolylineTakesTheCurrentLayer) {
  // Set after SetUp() has chosen the command, so the layer must not be fixed at the moment of
  // choosing.
  view.SetActiveLayer(7);
  view.Click(100, 100);
  view.Click(200, 100);
  view.Enter();
  ASSERT_EQ(view.StrokeCount(), 1);
  EXPECT_EQ(view.StrokeAt(0)->GetProperty(PROP_LAYER), 7);
}

// ---------------------------------------------------------------- command 3

class Com03 : public LineCommand {
 protected:
  void SetUp() override {
    LineCommand::SetUp();
    Choose(3);
  }
};

TEST_F(Com03, TheSecondClickHandsOverTheRectangleOfTheLastMove) {
  EXPECT_EQ(bench.frame.Guide(), CString("４角形の対角線を指定してください。"));
  view.Click(0, 0);
  view.Move(10, 5);
  // The second click moves no corner: the rectangle is the one drawn last.
  view.Holder().OnLButtonDown(view.ToClient(10, 5));
  ASSERT_EQ(view.StrokeCount(), 1);
  // A rectangle is a closed line of five points, the first repeated at the end. From the first
  // corner it goes along x, then along y.
  ExpectLine(0, {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 5), CDPoint(0, 5), CDPoint(0, 0)});
  EXPECT_NE(Command(), nullptr);
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), 0);
}

TEST_F(Com03, TheBandFollowsTheCursorAndLeavesOnlyTheRectangle) {
  view.Click(100, 100);
  view.Move(300, 200);
  // On the edge y = 200 of the rectangle to (300,200). The next one spans x 100 to 150 and y 100
  // to 250, so this pixel must go dark and (150,200) on its right edge light up.
  EXPECT_TRUE(view.Lit(200, 200));
  view.Move(150, 250);
  EXPECT_FALSE(view.Lit(200, 200)) << "the old rectangle is erased";
  EXPECT_TRUE(view.Lit(150, 200));
  view.Click(150, 250);
  ASSERT_EQ(view.StrokeCount(), 1);
  ExpectLine(0, {CDPoint(100, 100), CDPoint(150, 100), CDPoint(150, 250), CDPoint(100, 250), CDPoint(100, 100)});
  ExpectScreenIsARepaint();
}

TEST_F(Com03, EnterOrEscapeBeforeTheSecondClickGiveNothing) {
  view.Click(100, 100);
  view.Move(300, 200);
  // Repaints while the rectangle is still pending, after which Enter must still leave an empty
  // screen.
  view.Paint();
  view.Enter();
  EXPECT_EQ(view.StrokeCount(), 0);
  EXPECT_EQ(view.LitPixelCount(), 0);
  // Works without choosing the command again, since Enter dropped the rectangle but not the
  // command.
  view.Click(100, 100);
  view.Move(300, 200);
  view.Escape();
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(view.StrokeCount(), 0);
  EXPECT_EQ(view.LitPixelCount(), 0);
}

// ---------------------------------------------------------------- command 55

class Com55 : public LineCommand {
 protected:
  // A-B-C: (100,100) (200,100) (200,200), at the given scale.
  CLine* AddPolyline(int scale = 1) {
    auto* line = new CLine(std::vector<CDPoint>{CDPoint(100, 100), CDPoint(200, 100), CDPoint(200, 200)});
    // The scale has to be on the line before the command picks it, because a typed length is
    // converted with it.
    line->SetProperty(PROP_SCALE, scale);
    view.Store().AddTail(line);
    // Closes the undo step of the drawing, so undoing the command's change brings the line back
    // and does not remove it.
    view.Store().CountOneUp();
    view.Paint();
    return line;
  }
  CSizeInput1* Window() { return Command() ? Command()->m_pSizeInput : nullptr; }
  // unit is the index in the window's unit list. With 0, 1000 at scale 500 gives 2 on paper; with
  // 2, 30 at scale 1 gives 30.
  void Type(const char* text, int unit) {
    ASSERT_NE(Window(), nullptr);
    ASSERT_TRUE(Window()->UserSelect(CSizeInput1::IDC_UNIT, unit));
    ASSERT_TRUE(Window()->UserSetText(CSizeInput1::IDC_VALUE, text));
    ASSERT_TRUE(Window()->UserPress(IDOK));
    bench.Pump();
  }
};

TEST_F(Com55, ASecondClickMovesTheNearerEndAndWhatLiesBeyondIt) {
  struct Case {
    const char* name;
    CDPoint pick, click;
    std::vector<CDPoint> expected;
  };
  // The click counts by its position along the picked segment: (40,130) gives x = 40 and y stays
  // 100. When B moves, C takes the same offset, in the last row 50 - 200 = -150, which puts it at
  // (50,200).
  const Case cases[] = {
      {"near A: A moves alone", CDPoint(110, 101), CDPoint(40, 130),
       {CDPoint(40, 100), CDPoint(200, 100), CDPoint(200, 200)}},
      {"near B: B and C move together", CDPoint(190, 101), CDPoint(260, 90),
       {CDPoint(100, 100), CDPoint(260, 100), CDPoint(260, 200)}},
      {"past the fixed end: the end goes to the other side", CDPoint(190, 99), CDPoint(50, 100),
       {CDPoint(100, 100), CDPoint(50, 100), CDPoint(50, 200)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.Store().RemoveAllStrokes();
    AddPolyline();
    // Chosen anew in each round, because the undo at the end of the round ends the command.
    bench.Choose(55);
    EXPECT_EQ(bench.frame.Guide(), CString("長さを変更する直線を選択してください。"));
    view.Click(c.pick.x, c.pick.y);
    EXPECT_EQ(bench.frame.Guide(), CString("長さを入力してください"));
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->IsWindowVisible());
    view.Move(c.click.x + 5, c.click.y);
    view.Click(c.click.x, c.click.y);
    bench.Pump();
    ASSERT_EQ(view.StrokeCount(), 1) << "the changed line replaces the picked one";
    ExpectLine(0, c.expected);
    EXPECT_FALSE(Window()->IsWindowVisible());
    view.Paint();
    ExpectScreenIsARepaint();
    // One undo step brings the picked line back (and ends the command).
    ASSERT_TRUE(view.Store().OnUndo());
    ASSERT_EQ(view.StrokeCount(), 1);
    ExpectLine(0, {CDPoint(100, 100), CDPoint(200, 100), CDPoint(200, 200)});
    EXPECT_EQ(Command(), nullptr);
    bench.Pump();
  }
}

TEST_F(Com55, ATypedLengthIsTakenAtTheLinesOwnScale) {
  AddPolyline(500);
  Choose(55);
  view.Click(190, 101);  // near B: B and C move
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->GetDlgItemText(CSizeInput1::IDC_VALUE), CString("50000")) << "100 mm at 1:500";
  // B goes from x = 200 to 102, and C moves by the same -98.
  Type("1000", 0);  // 1000 real mm at 1:500 is 2 mm of paper
  ASSERT_EQ(view.StrokeCount(), 1);
  ExpectLine(0, {CDPoint(100, 100), CDPoint(102, 100), CDPoint(102, 200)});
  // The line that replaces the picked one must keep its scale, or later lengths would be converted
  // wrongly.
  EXPECT_EQ(view.StrokeAt(0)->GetProperty(PROP_SCALE), 500);
}

TEST_F(Com55, ALengthOfZeroIsRefused) {
  AddPolyline();
  Choose(55);
  view.Click(190, 101);
  Type("0", 2);
  EXPECT_EQ(view.StrokeCount(), 1);
  ExpectLine(0, {CDPoint(100, 100), CDPoint(200, 100), CDPoint(200, 200)});
  EXPECT_TRUE(Window()->IsWindowVisible()) << "the window waits for another length";
  EXPECT_EQ(Guide(), CString("長さを入力してください"));
  // A click on the fixed end is a length of zero too.
  view.Click(100, 100);
  bench.Pump();
  ExpectLine(0, {CDPoint(100, 100), CDPoint(200, 100), CDPoint(200, 200)});
  // The pick survives both refusals, so a valid length still applies: B moves to x = 130 and C
  // follows.
  Type("30", 2);
  ExpectLine(0, {CDPoint(100, 100), CDPoint(130, 100), CDPoint(130, 200)});
}

// The picked segment lies on y = 100, so the clicks at y = 117 and 116 are 17 and 16 away. The
// limit itself still counts as a hit.
TEST_F(Com55, OnlyLinesWithinSixteenPixelsArePicked) {
  AddPolyline();
  Choose(55);
  view.Click(150, 117);  // 17 pixels away
  EXPECT_EQ(Guide(), CString("長さを変更する直線を選択してください。"));
  // The window already exists while a line is being chosen, but stays hidden until one is picked.
  EXPECT_FALSE(Window()->IsWindowVisible());
  view.Click(150, 116);  // exactly 16: picked
  EXPECT_EQ(Guide(), CString("長さを入力してください"));
  EXPECT_EQ(view.Store().GetSnapLev(), 1);
}

TEST_F(Com55, EnterOrEscapeWithoutALengthLeaveTheDrawingAsItWas) {
  CLine* first = AddPolyline();
  auto* second = new CLine(CDPoint(300, 300), CDPoint(400, 300));
  view.Store().AddTail(second);
  view.Store().CountOneUp();
  view.Paint();
  Choose(55);
  view.Click(190, 101);
  // Shows the changed line with B and C at x = 250. The pixels checked below lie on its moved edge
  // and on the part beyond the old B at x = 200.
  view.Move(250, 120);
  view.Enter();
  bench.Pump();
  EXPECT_EQ(view.StrokeCount(), 2);
  // Reading through first works because no length was given, so the line was not replaced.
  EXPECT_EQ(first->GetSnap(), 0) << "the picked line is no longer selected";
  EXPECT_EQ(view.Store().GetSnapLev(), 0);
  // The displaced copy (B and C at x = 250) is off the screen; the line's
  // highlight goes with the next repaint.
  EXPECT_FALSE(view.Lit(250, 150));
  EXPECT_FALSE(view.Lit(225, 100));
  view.Paint();
  // The next pick changes that line only: the first one stays in the drawing.
  view.Click(390, 301);
  // Near the right end of the second line, so its end moves from x = 400 to 450. A first line
  // still held from the earlier pick would change here too.
  view.Click(450, 300);
  ASSERT_EQ(view.StrokeCount(), 2);
  ExpectLine(0, {CDPoint(100, 100), CDPoint(200, 100), CDPoint(200, 200)});
  ExpectLine(1, {CDPoint(300, 300), CDPoint(450, 300)});
  // Esc after a pick: nothing changes, the command ends with its window.
  view.Click(190, 101);
  view.Move(230, 100);
  view.Escape();
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  ExpectLine(0, {CDPoint(100, 100), CDPoint(200, 100), CDPoint(200, 200)});
  // On the moved edge of the displaced copy, now at x = 230; the next pixel lies on its stretch
  // beyond x = 200.
  EXPECT_FALSE(view.Lit(230, 150));
  EXPECT_FALSE(view.Lit(215, 100));
}

}  // namespace
