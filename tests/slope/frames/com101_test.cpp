// Command 101 end to end: centre lines put into the drawing, picked by
// clicks, Enter, the frame dialog answered; the drawing's new strokes are
// checked against closed formulas (areas of beams, places of anchors).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/prompter_gtest.h"
#include "slope/frames/com101.h"
#include "slope/frames/com101dlg.h"
#include "slope/library/vuxsub5.h"
#include "tests/support/command_test.h"

namespace {

struct Centre {
  CDPoint a, b;
  const char* name = nullptr;
};

class Com101 : public testsupport::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    AttachVuxsub5();
    view.SetScale(100);
    view.Paint();
  }
  void TearDown() override { bench.Pump(); }

  // Centre lines the drawing holds, each its own undo step.
  void Draw(const std::vector<Centre>& lines) {
    for (const Centre& c : lines) {
      auto* l = new CLine(c.a, c.b);
      if (c.name) l->SetEntName(c.name);
      Add(l);
      m_picks.push_back(Pick(c));
    }
    m_before = view.StrokeCount();
  }
  // Where a user clicks to pick a centre line: near its end, off the
  // crossings of the lattices used here.
  static CDPoint Pick(const Centre& c) { return c.a + (c.b - c.a) * 0.95; }
  // Undoes everything: the command's step and the centre lines, for the
  // next case.
  void Clear() {
    while (view.StrokeCount() > 0 && view.Store().OnUndo()) {}
    ASSERT_EQ(view.StrokeCount(), 0);
    m_picks.clear();
  }

  // Chooses 101, picks every centre line, Enter; the frame dialog follows
  // `dialog` (just OK when empty).
  void Run(DialogScript dialog = DialogScript("CCom101_Dlg").Press(IDOK)) {
    TestPrompter prompts;
    prompts.ExpectDialog(std::move(dialog));
    Choose(101);
    for (const CDPoint& p : m_picks) view.Click(p.x, p.y);
    view.Enter();
    bench.Pump();
    EXPECT_EQ(Command(), nullptr) << "the command ends itself";
  }
  // The strokes the command added.
  std::vector<CStroke*> Added() {
    std::vector<CStroke*> out;
    for (int i = m_before; i < view.StrokeCount(); ++i) out.push_back(view.StrokeAt(i));
    return out;
  }
  std::vector<CLine*> Outlines() {
    std::vector<CLine*> out;
    for (CStroke* s : Added())
      if (s->GetStrokeType() == STROKE_LINE && static_cast<CLine*>(s)->IsClosed())
        out.push_back(static_cast<CLine*>(s));
    return out;
  }
  std::vector<CArc*> Circles(double radius) {
    std::vector<CArc*> out;
    for (CStroke* s : Added())
      if (s->GetStrokeType() == STROKE_ARC && std::abs(static_cast<CArc*>(s)->GetRad() - radius) < 1e-9)
        out.push_back(static_cast<CArc*>(s));
    return out;
  }
  // The area of the frame: outer outlines counted, openings taken off.
  double FrameArea() {
    double a = 0.0;
    for (CLine* l : Outlines()) a += l->GetArea();
    return a;
  }
  static double MinX(const std::vector<CLine*>& lines) {
    double m = 1e300;
    for (const CLine* l : lines)
      for (const CDPoint& p : l->Points()) m = std::min(m, p.x);
    return m;
  }

  std::vector<CDPoint> m_picks;
  int m_before = 0;
};

TEST_F(Com101, LinesThatDoNotCrossGiveOneBeamEachAndNoMarks) {
  Draw({{{10, 50}, {60, 50}}, {{10, 80}, {60, 80}}});
  Run(DialogScript("CCom101_Dlg").SetCheck(CCom101_Dlg::IDC_ANCHOR).SetCheck(CCom101_Dlg::IDC_SKELMARK).Press(IDOK));
  const std::vector<CLine*> beams = Outlines();
  ASSERT_EQ(beams.size(), 2u);
  for (CLine* b : beams) EXPECT_NEAR(b->GetArea(), 50.0 * 3.0, 1e-9);  // w = 300 / 100
  EXPECT_EQ(Added().size(), 2u) << "no anchors, no marks";
  EXPECT_EQ(beams[0]->GetGroupID(), beams[1]->GetGroupID());
  EXPECT_GT(beams[0]->GetGroupID(), 0);
}

// An end past a crossing by at most 0.75 w (2.25 mm) is cut back to it.
TEST_F(Com101, ShortOverhangsAreCutBackLongerOnesStay) {
  struct Case {
    double overhang;
    double area;  // vertical 60 x 3, horizontal from its start to x = 70, less the overlap
    double minX;
  };
  for (const Case& c : {Case{2.0, 180.0 + 40.0 * 3.0 - 1.5 * 3.0, 28.5}, Case{2.5, 180.0 + 42.5 * 3.0 - 9.0, 27.5}}) {
    SCOPED_TRACE(c.overhang);
    Draw({{{30, 20}, {30, 80}}, {{30 - c.overhang, 50}, {70, 50}}});
    Run();
    ASSERT_EQ(Outlines().size(), 1u);
    EXPECT_NEAR(FrameArea(), c.area, 1e-9);
    EXPECT_NEAR(MinX(Outlines()), c.minX, 1e-9);
    Clear();
  }
}

TEST_F(Com101, ALineDrawnTwiceGivesOneBeamEitherWay) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    Draw({{{10, 50}, {60, 50}},
          {reversed ? CDPoint(60, 50) : CDPoint(10, 50), reversed ? CDPoint(10, 50) : CDPoint(60, 50)}});
    // The second line is picked where the first lies too: a click picks one.
    m_picks = {CDPoint(15, 50), CDPoint(40, 50)};
    Run();
    ASSERT_EQ(Outlines().size(), 1u);
    EXPECT_NEAR(FrameArea(), 150.0, 1e-9);
    Clear();
  }
}

TEST_F(Com101, CrossingsCloserThanATenthGiveOneAnchor) {
  Draw({{{30, 20}, {30, 80}}, {{30.05, 20}, {30.05, 80}}, {{10, 50}, {70, 50}}});
  m_picks = {CDPoint(30, 25), CDPoint(30.05, 75), CDPoint(15, 50)};
  Run(DialogScript("CCom101_Dlg").SetCheck(CCom101_Dlg::IDC_ANCHOR).Press(IDOK));
  const std::vector<CArc*> anchors = Circles(1.0);  // 200 mm across at 1:100
  ASSERT_EQ(anchors.size(), 1u);
  EXPECT_NEAR(anchors[0]->GetOri().y, 50.0, 1e-9);
}

// Anchor names join the names of the centre lines through them in
// ascending CP932 byte order ("Ａ" 0x8260 comes before "あ" 0x82A0, the
// other way round in UTF-8); unnamed lines add nothing.
TEST_F(Com101, AnchorsAreNamedAfterTheirCentreLines) {
  struct Case {
    const char* vertical;
    const char* horizontal;
    const char* name;
  };
  for (const Case& c :
       {Case{"B", "A", "A-B"}, Case{"あ", "Ａ", "Ａ-あ"}, Case{nullptr, "A", "A"}, Case{nullptr, nullptr, ""}}) {
    SCOPED_TRACE(c.name);
    Draw({{{30, 20}, {30, 80}, c.vertical}, {{10, 50}, {70, 50}, c.horizontal}, {{10, 30}, {50, 70}}});
    Run(DialogScript("CCom101_Dlg").SetCheck(CCom101_Dlg::IDC_ANCHOR).Press(IDOK));
    const std::vector<CArc*> anchors = Circles(1.0);
    ASSERT_EQ(anchors.size(), 1u) << "three lines through one point";
    EXPECT_EQ(anchors[0]->GetEntName(), CString(c.name));
    Clear();
  }
}

// Spans between vertical lines of 2000, 1500 and 980 real mm: auxiliary
// anchors at 500/1000/1500, 500/1000 and none.
TEST_F(Com101, AuxiliaryAnchorsDivideEachSpanAbove490mm) {
  Draw({{{10, 40}, {10, 60}},
        {{30, 40}, {30, 60}},
        {{45, 40}, {45, 60}},
        {{54.8, 40}, {54.8, 60}},
        {{8, 50}, {56.8, 50}}});
  m_picks = {CDPoint(10, 42), CDPoint(30, 42), CDPoint(45, 42), CDPoint(54.8, 42), CDPoint(9, 50)};
  Run(DialogScript("CCom101_Dlg")
          .SetCheck(CCom101_Dlg::IDC_ANCHOR)
          .Press(CCom101_Dlg::IDC_OPTIONS)
          .ExpectDialog(DialogScript("CCom101_Dlg2").SetCheck(CCom101_Dlg2::IDC_SUBANC).Press(IDOK))
          .Press(IDOK));
  std::vector<double> xs;
  for (CArc* a : Circles(0.25)) {
    EXPECT_NEAR(a->GetOri().y, 50.0, 1e-9);
    xs.push_back(a->GetOri().x);
  }
  std::sort(xs.begin(), xs.end());
  const std::vector<double> expected = {15, 20, 25, 35, 40};
  ASSERT_EQ(xs.size(), expected.size());
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-9);
  EXPECT_EQ(Circles(1.0).size(), 4u) << "the main anchors";
}

// Water-cut lines: the parallels of the horizontal centre lines at
// (200 + 300 / 2) / 100 = 3.5 mm above, where they lie in an opening.
TEST_F(Com101, WaterCutLinesLieInTheOpeningsAboveTheHorizontalFrames) {
  std::vector<Centre> lattice;
  for (double x : {10.0, 30.0, 50.0}) lattice.push_back({{x, 5}, {x, 55}});
  for (double y : {10.0, 30.0, 50.0}) lattice.push_back({{55, y}, {5, y}});  // drawn right to left
  Draw(lattice);
  Run(DialogScript("CCom101_Dlg").SetCheck(CCom101_Dlg::IDC_MIZUKIRI).Press(IDOK));
  std::vector<std::pair<double, double>> cuts;  // (y, x start) of the open lines
  for (CStroke* s : Added()) {
    auto* l = static_cast<CLine*>(s);
    if (s->GetStrokeType() != STROKE_LINE || l->IsClosed()) continue;
    ASSERT_EQ(l->GetSize(), 2);
    EXPECT_NEAR(l->GetPt(0)->y, l->GetPt(1)->y, 1e-9);
    EXPECT_NEAR(l->GetLength(), 17.0, 1e-9);  // across an opening, 20 - 3
    EXPECT_EQ(s->GetProperty(PROP_LTYPE), 1);
    cuts.emplace_back(l->GetPt(0)->y, std::min(l->GetPt(0)->x, l->GetPt(1)->x));
  }
  std::sort(cuts.begin(), cuts.end());
  const std::vector<std::pair<double, double>> expected = {{13.5, 11.5}, {13.5, 31.5}, {33.5, 11.5}, {33.5, 31.5}};
  ASSERT_EQ(cuts.size(), expected.size());
  for (size_t i = 0; i < cuts.size(); ++i) {
    EXPECT_NEAR(cuts[i].first, expected[i].first, 1e-9);
    EXPECT_NEAR(cuts[i].second, expected[i].second, 1e-9);
  }
}

TEST_F(Com101, OnlyLinesRunningMoreAcrossThanUpGiveWaterCutCandidates) {
  CCom101 command;
  CMyObList lines;
  for (double degrees : {44.0, 46.0, 0.0, 90.0, 180.0 - 44.0}) {
    const double a = degrees * M_PI / 180.0;
    lines.AddTail(new CLine(CDPoint(0, 0), CDPoint(10 * std::cos(a), 10 * std::sin(a))));
  }
  std::unique_ptr<CMyObList> found(command.MakeMizukiriTemp1(&lines, 1.0));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetCount(), 3);  // 44°, 0° and 136° (turned to run towards larger x)
  for (CStroke* s : found->Items()) {
    const CLine* l = static_cast<const CLine*>(s);
    EXPECT_LT(l->GetPt(0)->x, l->GetLastPoint()->x);
    EXPECT_GT(l->GetPt(0)->y, 0.0) << "above: left of the way the line runs";
  }
  found->DeleteAll();
  lines.DeleteAll();
}

// Grid-point marks take the options' line type and layer; line type -1
// leaves them with the line type they were made with (the view's).
TEST_F(Com101, MarkLineTypeMinusOneKeepsTheLineTypeTheMarkWasMadeWith) {
  for (int k = 0; k < 7; ++k) view.GetLTypeArray()->Add(new CLineType2(CString::Formatted("線種%d", k), 0, 1, 0, 0));
  struct Case {
    int comboIndex;  // item k + 1 stands for line type k
    int lineType;    // expected; -2: the outlines' own
  };
  for (const Case& c : {Case{-1, 6}, Case{0, -2}, Case{3, 2}}) {
    SCOPED_TRACE(c.comboIndex);
    DialogScript options("CCom101_Dlg2");
    if (c.comboIndex >= 0) options.Select(CCom101_Dlg2::IDC_MARK_LTYPE, c.comboIndex);
    options.Select(CCom101_Dlg2::IDC_MARK_LAYER, 3).Press(IDOK);
    Draw({{{30, 20}, {30, 80}}, {{10, 50}, {70, 50}}});
    Run(DialogScript("CCom101_Dlg")
            .SetCheck(CCom101_Dlg::IDC_SKELMARK)
            .Press(CCom101_Dlg::IDC_OPTIONS)
            .ExpectDialog(options)
            .Press(IDOK));
    const std::vector<CArc*> marks = Circles(2.0);
    ASSERT_EQ(marks.size(), 1u);
    ASSERT_EQ(Outlines().size(), 1u);
    const int expected = c.lineType == -2 ? Outlines()[0]->GetProperty(PROP_LTYPE) : c.lineType;
    EXPECT_EQ(marks[0]->GetProperty(PROP_LTYPE), expected);
    EXPECT_EQ(marks[0]->GetProperty(PROP_LAYER), 3);
    EXPECT_EQ(marks[0]->GetGroupID(), Outlines()[0]->GetGroupID() + 1) << "the marks are a group of their own";
    Clear();
  }
}

TEST_F(Com101, CancelAddsNothing) {
  Draw({{{30, 20}, {30, 80}}, {{10, 50}, {70, 50}}});
  Run(DialogScript("CCom101_Dlg").SetCheck(CCom101_Dlg::IDC_ANCHOR).Press(IDCANCEL));
  EXPECT_TRUE(Added().empty());
  EXPECT_EQ(CCom101::Settings().anchorOn, 0) << "nothing stored";
}

TEST_F(Com101, OneUndoTakesEverythingBack) {
  std::vector<Centre> lattice;
  for (double x : {10.0, 30.0, 50.0}) lattice.push_back({{x, 5}, {x, 55}});
  for (double y : {10.0, 30.0, 50.0}) lattice.push_back({{5, y}, {55, y}});
  Draw(lattice);
  Run(DialogScript("CCom101_Dlg")
          .SetCheck(CCom101_Dlg::IDC_ANCHOR)
          .SetCheck(CCom101_Dlg::IDC_HAUNCH)
          .SetCheck(CCom101_Dlg::IDC_SKELMARK)
          .SetCheck(CCom101_Dlg::IDC_MIZUKIRI)
          .Press(IDOK));
  EXPECT_EQ(Circles(1.0).size(), 9u);
  EXPECT_EQ(Circles(2.0).size(), 9u);
  EXPECT_EQ(Outlines().size(), 5u) << "the outer outline and four openings";
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), m_before);
}

TEST_F(Com101, ASelectionMadeBeforeIsTakenAtOnce) {
  Draw({{{10, 50}, {60, 50}}});
  view.Click(m_picks[0].x, m_picks[0].y);  // picked without a command
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom101_Dlg").Press(IDOK));
  bench.Choose(101);
  bench.Pump();
  EXPECT_EQ(Outlines().size(), 1u);
  EXPECT_EQ(Command(), nullptr);
}

TEST_F(Com101, EnterWithNothingPickedKeepsSelecting) {
  Choose(101);
  EXPECT_EQ(Guide(), CString("ﾌﾚｰﾑの中心線を選択してください。"));
  view.Enter();
  bench.Pump();
  EXPECT_NE(Command(), nullptr);
  view.Escape();
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
}

}  // namespace
