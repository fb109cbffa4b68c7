// The dimension commands (36 to 39, 41 to 43) driven the way a user draws:
// choose the command, click and move in paper coordinates, press Enter or
// Esc; then the dimensions in the store, the undo record and the screen
// (after every figure it is what a repaint shows).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "commands/annotate/com41.h"
#include "commands/vuxsub4.h"
#include "framework/commandregistry.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "tests/support/command_test.h"

using testsupport::CommandBench;
using testsupport::FakeView;

namespace {

// std::to_string prints six decimals, so a smaller miss shows only in the text that EXPECT_NEAR
// itself prints.
std::string Str(const CDPoint& p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

// Uses EXPECT for both coordinates, so a wrong x does not hide a wrong y, and each message carries
// the whole point.
void ExpectPoint(const CDPoint& got, const CDPoint& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-9) << what << " " << Str(got);
  EXPECT_NEAR(got.y, want.y, 1e-9) << what << " " << Str(got);
}

// Fixture for the dimension tests. The text defaults of CSizeObj are statics shared across the
// process, so they are set to known values before a test and put back after it; otherwise the
// expected texts would depend on which tests ran earlier.
class Dimension : public testsupport::CommandTest {
 protected:
  void SetUp() override {
    testsupport::CommandTest::SetUp();
    // The order of these four values must match the indices used in TearDown.
    saved = {CSizeObj::defTextLDigit, CSizeObj::defTextLBUnit, CSizeObj::defTextADigit, CSizeObj::defTextABUnit};
    // With these settings the expected length texts are whole numbers, such as "79" for an arc of
    // 78.54, and the angle text ends in a degree sign.
    CSizeObj::defTextLDigit = 0;
    CSizeObj::defTextLBUnit = 0;
    CSizeObj::defTextADigit = 0;
    CSizeObj::defTextABUnit = 1;
    view.SetScale(1);  // dimensions read paper millimetres
    view.Paint();
  }
  void TearDown() override {
    CSizeObj::defTextLDigit = saved[0];
    CSizeObj::defTextLBUnit = saved[1];
    CSizeObj::defTextADigit = saved[2];
    CSizeObj::defTextABUnit = saved[3];
  }
  template <class T>
  T* StrokeAs(int i) {
    // Yields null when the stroke is of another kind, so a wrong type shows up as a null pointer.
    return dynamic_cast<T*>(view.StrokeAt(i));
  }

  std::array<int, 4> saved{};
};

// ------------------------------------------------------------ 41, 42, 43

struct LinearCase {
  int number;
  CDPoint cursor;
  // Expected ends of the dimension line itself; the feet being measured are the same in each case.
  CDPoint lineStart, lineEnd;
  double measure;
};

TEST_F(Dimension, LinearDimensionLinesFollowTheirKind) {
  // Feet (100, 100) and (130, 110); the position click as given.
  // 43: the cursor (110, 125) stands off the feet's line by (p - q) with q
  // its foot there: (110, 125) - (116.5, 105.5) = (-6.5, 19.5).
  const LinearCase cases[] = {
      {41, CDPoint(115, 125), CDPoint(100, 125), CDPoint(130, 125), 30},
      {42, CDPoint(140, 105), CDPoint(140, 100), CDPoint(140, 110), 10},
      {43, CDPoint(110, 125), CDPoint(93.5, 119.5), CDPoint(123.5, 129.5), std::sqrt(1000.0)},
  };
  // Command 41 takes y = 125 from the cursor and measures 130 - 100 = 30 along x; 42 takes x = 140
  // and measures 110 - 100 = 10 along y. Command 43 shifts both feet by (-6.5, 19.5), giving
  // (93.5, 119.5) and (123.5, 129.5), and measures √(30² + 10²), about 31.62.
  for (const LinearCase& c : cases) {
    SCOPED_TRACE(c.number);
    // Each case starts from an empty store, so the new dimension is stroke 0 and the counts below
    // hold.
    view.Store().RemoveAllStrokes();
    view.Paint();
    Choose(c.number);
    EXPECT_EQ(Guide(), CString("寸法線の下部 １ を指定してください。"));
    view.Click(100, 100);
    EXPECT_EQ(Guide(), CString("寸法線の下部 ２ を指定してください。"));
    view.Move(120, 110);
    EXPECT_TRUE(view.Lit(110, 105)) << "the band from foot 1 to the cursor";
    view.Click(130, 110);
    EXPECT_EQ(Guide(), CString("寸法線の上部を指定してください。"));
    // The first move draws a preview 3 mm off in x and y, and the second has to replace it; any
    // remains would fail the repaint comparison below.
    view.Move(c.cursor.x + 3, c.cursor.y + 3);
    view.Move(c.cursor.x, c.cursor.y);
    view.Click(c.cursor.x, c.cursor.y);
    EXPECT_EQ(Guide(), CString("寸法線の分割位置を指定してください。"));
    EXPECT_EQ(view.StrokeCount(), 0) << "Enter confirms, not the position click";
    view.Enter();
    bench.Pump();
    ASSERT_EQ(view.StrokeCount(), 1);
    auto* d = StrokeAs<CSizeLine>(0);
    ASSERT_NE(d, nullptr);
    ExpectPoint(d->GetLineStart(), c.lineStart, "line start");
    ExpectPoint(d->GetLineEnd(), c.lineEnd, "line end");
    ExpectPoint(d->GetFoot(0), CDPoint(100, 100), "foot 1");
    ExpectPoint(d->GetFoot(1), CDPoint(130, 110), "foot 2");
    EXPECT_NEAR(d->GetMeasure(), c.measure, 1e-9);
    ExpectScreenIsARepaint();
    EXPECT_NE(Command(), nullptr) << "the command stays";
    EXPECT_EQ(Guide(), CString("寸法線の下部 １ を指定してください。"));
    ASSERT_TRUE(view.Store().OnUndo());
    EXPECT_EQ(view.StrokeCount(), 0);
    view.Escape();
    bench.Pump();
  }
}

TEST_F(Dimension, TwoDivisionClicksHandOverThreePartsInOneStep) {
  Choose(41);
  view.Click(100, 100);
  view.Click(160, 100);
  view.Click(130, 120);
  view.Move(110, 90);
  EXPECT_TRUE(view.Lit(110, 110)) << "the division preview from the line to the cursor";
  // The dimension line runs from x = 100 to 160 at y = 120. This click drops onto it at x = 110
  // and splits it into 10 and 50.
  view.Click(110, 90);
  // Beside the dimension line: its foot lies in no part, nothing is divided.
  view.Click(170, 90);
  // Drops at x = 140, inside the 110 to 160 part, and splits that into 30 and 20. The parts
  // already made can thus be divided again until Enter.
  view.Click(140, 95);
  view.Enter();
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 3);
  struct Part {
    double from, to, foot0, foot1;
  };
  // The feet are divided along with the line, so each part measures only its own stretch: 10, 30
  // and 20, together the original 60.
  const Part parts[] = {{100, 110, 100, 110}, {110, 140, 110, 140}, {140, 160, 140, 160}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto* d = StrokeAs<CSizeLine>(i);
    ASSERT_NE(d, nullptr);
    ExpectPoint(d->GetLineStart(), CDPoint(parts[i].from, 120), "start");
    ExpectPoint(d->GetLineEnd(), CDPoint(parts[i].to, 120), "end");
    EXPECT_NEAR(d->GetFoot(0).x, parts[i].foot0, 1e-9);
    EXPECT_NEAR(d->GetFoot(1).x, parts[i].foot1, 1e-9);
  }
  EXPECT_EQ(StrokeAs<CSizeLine>(0)->GetText()->GetString(), CString("10"));
  ExpectScreenIsARepaint();
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), 0) << "one undo step for all parts";
}

TEST_F(Dimension, SearchFindsOnlyAPartThatHoldsTheFoot) {
  Choose(41);
  view.Click(100, 100);
  view.Click(160, 100);
  view.Click(130, 120);
  auto* cmd = dynamic_cast<CCom41*>(Command());
  ASSERT_NE(cmd, nullptr);
  // On a horizontal line only x decides: (130, 50) drops to (130, 120), which lies between 100 and
  // 160 however far off the point is.
  EXPECT_NE(cmd->SearchDividedSizeLine(CDPoint(130, 50)), nullptr);
  EXPECT_EQ(cmd->SearchDividedSizeLine(CDPoint(99, 50)), nullptr) << "before the start";
  EXPECT_EQ(cmd->SearchDividedSizeLine(CDPoint(161, 50)), nullptr) << "beyond the end";
  EXPECT_EQ(cmd->SearchDividedSizeLine(CDPoint(160, 50)), nullptr) << "on the end: no part of no length";
}

TEST_F(Dimension, SecondClickOnFootOneIsIgnored) {
  Choose(42);
  view.Click(100, 100);
  // The repeated point would leave two feet with no distance between them, so the command goes on
  // waiting for foot 2.
  view.Click(100, 100);
  EXPECT_EQ(Guide(), CString("寸法線の下部 ２ を指定してください。"));
  view.Click(100, 140);
  view.Click(80, 120);
  view.Enter();
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 1);
  // The ignored click left foot 1 in place: from y = 100 to y = 140 is 40.
  EXPECT_NEAR(StrokeAs<CSizeLine>(0)->GetMeasure(), 40, 1e-9);
}

// Esc (or Enter too early) in every state hands over nothing and leaves the
// screen clean.
TEST_F(Dimension, EscInEveryStateHandsOverNothing) {
  struct Case {
    int number;
    std::vector<CDPoint> clicks;
  };
  // Commands 36 and 37 need an existing line and arc to pick. These two strokes are also why the
  // count must stay at 2 in each case.
  Add(new CLine(CDPoint(100, 300), CDPoint(300, 300)));
  Add(new CArc(CDPoint(400, 300), 50, CArc::ARC, 0.0, kPai / 2));
  // Each row stops the command in one of its waiting states. Commands 36 to 39 hand over on their
  // last click, so their rows end before it; 41 and 43 hand over on Enter, so they may go past the
  // position click and even make a division.
  const Case cases[] = {
      {41, {}},
      {41, {CDPoint(100, 100)}},
      {41, {CDPoint(100, 100), CDPoint(150, 100)}},
      {43, {CDPoint(100, 100), CDPoint(150, 100), CDPoint(120, 130)}},
      {43, {CDPoint(100, 100), CDPoint(150, 100), CDPoint(120, 130), CDPoint(130, 90)}},
      {36, {CDPoint(200, 300)}},
      {37, {CDPoint(400 + 50 / std::sqrt(2.0), 300 + 50 / std::sqrt(2.0))}},
      {38, {CDPoint(100, 100)}},
      {39, {CDPoint(100, 100)}},
      {39, {CDPoint(100, 100), CDPoint(150, 100)}},
      {39, {CDPoint(100, 100), CDPoint(150, 100), CDPoint(100, 150)}},
  };
  for (bool escape : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.number) + " after " + std::to_string(c.clicks.size()) + " clicks" +
                   (escape ? ", Esc" : ", Enter"));
      Choose(c.number);
      for (const CDPoint& p : c.clicks) view.Click(p.x, p.y);
      view.Move(125, 160);
      // The second move makes the preview redraw itself, so a band left over from the first would
      // show in the repaint check.
      view.Move(127, 170);
      if (escape) view.Escape();
      else if (c.number < 41 || c.clicks.size() < 3) view.Enter();
      else view.Escape();
      bench.Pump();
      EXPECT_EQ(view.StrokeCount(), 2) << "nothing handed over";
      ExpectScreenIsARepaint();
      // Enter pressed too early may leave the command running; it has to be ended before the next
      // row chooses its own.
      if (!escape && Command()) {
        view.Escape();
        bench.Pump();
      }
      EXPECT_EQ(Command(), nullptr);
    }
  }
}

// ------------------------------------------------------------ 36 to 39

TEST_F(Dimension, ChainedDimensionFollowsAPolylineParallelThroughTheCursor) {
  Add(new CLine(std::vector<CDPoint>{CDPoint(100, 100), CDPoint(200, 100), CDPoint(200, 200)}));
  Add(new CArc(CDPoint(400, 400), 20));
  Choose(36);
  EXPECT_EQ(Guide(), CString("寸法線の対象の線を選択してください。"));
  view.Click(420, 400);
  EXPECT_EQ(Guide(), CString("寸法線の対象の線を選択してください。")) << "a circle is no line";
  view.Click(150, 100);
  EXPECT_EQ(Guide(), CString("寸法線の位置を指定してください。"));
  view.Move(150, 80);
  // The click at 88 differs from the last move at 80, so the offset checked below has to come from
  // the click itself.
  view.Click(150, 88);
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 3);
  auto* d = StrokeAs<CSizeJntLine>(2);
  ASSERT_NE(d, nullptr);
  // The first segment runs towards +x with its left side towards +y, so a click 12 below it counts
  // as negative.
  EXPECT_NEAR(d->m_dOffset, -12, 1e-9) << "right of the line, through the click";
  std::vector<std::vector<CDPoint>> locus;
  d->GetLocus(locus);
  ASSERT_FALSE(locus.empty());
  ExpectPoint(locus[0][0], CDPoint(100, 88), "first dimension line start");
  EXPECT_TRUE(view.Lit(150, 88));
  // The second segment runs towards +y, so its right side is +x, and the same offset puts its
  // dimension line at x = 200 + 12.
  EXPECT_TRUE(view.Lit(212, 150)) << "the second segment's dimension line, on the same side";
  EXPECT_EQ(d->GetText()->GetString(), CString("100"));
  ExpectScreenIsARepaint();
  EXPECT_NE(Command(), nullptr);
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), 2);
}

TEST_F(Dimension, ArcLengthAtTheClickedRadius) {
  Add(new CArc(CDPoint(300, 300), 50, CArc::ARC, 0.0, kPai / 2));
  Add(new CArc(CDPoint(100, 100), 20));  // a circle: no arc length
  Choose(37);
  view.Click(120, 100);
  EXPECT_EQ(Guide(), CString("寸法線の対象の円弧を選択してください。"));
  view.Click(300 + 50 / std::sqrt(2.0), 300 + 50 / std::sqrt(2.0));
  EXPECT_EQ(Guide(), CString("寸法線の位置を指定してください。"));
  view.Move(370, 300);
  view.Click(360, 300);
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 3);
  auto* d = StrokeAs<CSizeArc>(2);
  ASSERT_NE(d, nullptr);
  // The click at (360, 300) is 60 from the centre (300, 300) and sets the radius of the dimension
  // arc.
  EXPECT_NEAR(Hypot(d->Points()[0], d->Points()[3]), 60, 1e-9);
  // The text gives the length of the picked arc, 50 · π / 2 = 78.54, rounded to 79; measured at
  // the dimension's radius 60 it would be about 94.
  EXPECT_EQ(d->GetText()->GetString(), CString("79"));
  EXPECT_TRUE(view.Lit(300, 360)) << "the dimension arc at radius 60";
  ExpectScreenIsARepaint();
}

TEST_F(Dimension, RadiusFromCentreToArrowTip) {
  Choose(38);
  EXPECT_EQ(Guide(), CString("半径寸法の中心位置を指定してください。"));
  view.Click(100, 100);
  EXPECT_EQ(Guide(), CString("矢印記号の先端を指定してください。"));
  view.Move(130, 140);
  // The middle of the segment from the centre (100, 100) to the cursor (130, 140).
  EXPECT_TRUE(view.Lit(115, 120));
  view.Click(130, 140);
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 1);
  auto* d = StrokeAs<CSizeRadius>(0);
  ASSERT_NE(d, nullptr);
  // The offsets 30 and 40 make a distance of 50.
  EXPECT_EQ(d->GetText()->GetString(), CString("R50"));
  ExpectScreenIsARepaint();
  EXPECT_NE(Command(), nullptr);
}

TEST_F(Dimension, AngleFanOpensCounterClockwiseEvenForAClockwiseEndRay) {
  Choose(39);
  view.Click(200, 200);
  EXPECT_EQ(Guide(), CString("角度寸法の開始角度を指定してください。"));
  view.Move(250, 200);
  view.Click(250, 200);
  EXPECT_EQ(Guide(), CString("角度寸法の終了角度を指定してください。"));
  // The end ray 90° clockwise of the start ray: the fan covers 270°.
  view.Move(200, 150);
  EXPECT_TRUE(view.Lit(200, 250)) << "the fan at 90°";
  EXPECT_TRUE(view.Lit(150, 200)) << "the fan at 180°";
  const double q = 50 / std::sqrt(2.0);
  // The point at 315° has the same distance 50 from the centre as the two lit ones, so it is dark
  // only because of its angle: the fan runs from 0° through 90° and 180° to 270°.
  EXPECT_FALSE(view.Lit(200 + q, 200 - q)) << "nothing at 315°, outside the fan";
  view.Click(200, 150);
  EXPECT_EQ(Guide(), CString("角度寸法の半径を指定してください。"));
  view.Move(200, 240);
  // This click sets only the radius, 240 - 200 = 40. It lies at 90°, yet the measured angle below
  // stays 270°.
  view.Click(200, 240);
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 1);
  auto* d = StrokeAs<CSizeAngle>(0);
  ASSERT_NE(d, nullptr);
  EXPECT_NEAR(d->GetMeasure(), 1.5 * kPai, 1e-9);
  EXPECT_EQ(d->GetText()->GetString(), CString("270°"));
  EXPECT_NEAR(Hypot(d->Points()[0], d->Points()[3]), 40, 1e-9);
  ExpectScreenIsARepaint();
}

TEST_F(Dimension, CaptionsNameWhatIsMeasured) {
  // The captions must agree with the linear cases above, where 41 measures along x and 42 along y.
  // FindCommand's result is used directly, so both numbers have to be registered.
  EXPECT_STREQ(FindCommand(41)->caption, "寸法線（水平）");
  EXPECT_STREQ(FindCommand(42)->caption, "寸法線（垂直）");
}

}  // namespace
