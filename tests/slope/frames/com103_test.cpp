// Command 103 end to end at 1:100 with the default settings: centre lines
// in the drawing, picked by clicks, Enter, the balloons placed by a click;
// the settings dialog (223) and the rounding dialog (157) answered by
// control id.  Places are checked against closed formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/prompter_gtest.h"
#include "slope/frames/com103.h"
#include "slope/frames/com103dlg.h"
#include "slope/frames/labelsequence.h"
#include "framework/viewlink.h"
#include "slope/library/vuxsub5.h"
#include "tests/support/command_test.h"

namespace {

using Dlg = CCom103_Dlg;
using Dlg2 = CCom103_Dlg2;

DialogScript JustOk() { return DialogScript("CCom103_Dlg").Press(IDOK); }

class Com103 : public testsupport::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    AttachVuxsub5();
    view.SetScale(100);
    view.Paint();
  }
  void TearDown() override { bench.Pump(); }

  CLine* Line(std::vector<CDPoint> pts) {
    auto* l = new CLine;
    for (const CDPoint& p : pts) l->AddPt(p);
    // Drawn in the view at 1:100, as a user draws it.
    SetViewProperty(*l, &view);
    return Add(l);
  }
  // Starts 103 with the settings dialog answered by `dialog`.
  void Start(DialogScript dialog = JustOk()) {
    TestPrompter prompts;
    prompts.ExpectDialog(std::move(dialog));
    Choose(103);
    bench.Pump();
  }
  // Picks the strokes at the given points, Enter.
  void Select(const std::vector<CDPoint>& picks) {
    for (const CDPoint& p : picks) view.Click(p.x, p.y);
    view.Enter();
  }
  // Moves the mouse over the drawing to p and clicks there.
  void Place(const CDPoint& p) {
    view.Move(p.x - 3, p.y - 2);
    view.Move(p.x, p.y);
    view.Click(p.x, p.y);
    bench.Pump();
  }
  // The balloons in the drawing, in store order.
  std::vector<CPulloutBalloon*> Balloons() {
    std::vector<CPulloutBalloon*> out;
    for (int i = 0; i < view.StrokeCount(); ++i) {
      CStroke* s = view.StrokeAt(i);
      if (s->GetStrokeType() == STROKE_PULLOUT && static_cast<CPulloutLine*>(s)->GetPulloutType() == 3)
        out.push_back(static_cast<CPulloutBalloon*>(s));
    }
    return out;
  }
  static std::string Label(const CPulloutBalloon* b) { return b->GetText2()->GetString().str(); }
  static std::string Length(const CPulloutBalloon* b) { return b->GetText()->GetString().str(); }
  static CDPoint Start(const CPulloutBalloon* b) { return *b->GetLine()->GetPt(0); }
  // The balloon whose length text is `text`.
  CPulloutBalloon* ByLength(const std::string& text) {
    for (CPulloutBalloon* b : Balloons())
      if (Length(b) == text) return b;
    return nullptr;
  }
  // Labels read from top to bottom of the leader starts' y (or by x).
  std::vector<std::string> LabelsByLength(const std::vector<std::string>& lengths) {
    std::vector<std::string> out;
    for (const std::string& l : lengths) {
      CPulloutBalloon* b = ByLength(l);
      out.push_back(b ? Label(b) : "<none>");
    }
    return out;
  }
  void Clear() {
    while (view.StrokeCount() > 0 && view.Store().OnUndo()) {}
    ASSERT_EQ(view.StrokeCount(), 0);
  }
};

// 123.46 and 45 paper mm at 1:100 are 12.346 and 4.5 m.
TEST_F(Com103, PerLineBalloonsCarryTheRealLengths) {
  Line({{10, 100}, {133.46, 100}});
  Line({{10, 50}, {55, 50}});
  Start();
  EXPECT_EQ(Guide(), CString("のり枠の中心線を選択してください。"));
  Select({{70, 100}, {30, 50}});
  EXPECT_EQ(Guide(), CString("枠長の表示位置を指定してください。"));
  Place({200, 75});
  ASSERT_EQ(Balloons().size(), 2u);
  CPulloutBalloon* a = ByLength("12.35");
  CPulloutBalloon* b = ByLength("4.50");
  ASSERT_TRUE(a && b);
  // The leader starts 5 mm beyond the end nearer the cursor.
  EXPECT_NEAR(Start(a).x, 138.46, 1e-9);
  EXPECT_NEAR(Start(a).y, 100.0, 1e-9);
  EXPECT_NEAR(Start(b).x, 60.0, 1e-9);
  // Spread more across than up: labels from left to right.
  EXPECT_EQ(Label(b), "1");
  EXPECT_EQ(Label(a), "2");
  EXPECT_NE(Command(), nullptr) << "the command waits for the next selection";
  EXPECT_EQ(Guide(), CString("のり枠の中心線を選択してください。"));
  // One undo takes every balloon back.
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_TRUE(Balloons().empty());
}

// The balloons follow the mouse in XOR: Esc while placing leaves the
// screen as it was before the first move.
TEST_F(Com103, RubberBandLeavesNothingBehind) {
  Line({{10, 100}, {133.46, 100}});
  Line({{10, 50}, {55, 50}});
  Start();
  Select({{70, 100}, {30, 50}});
  view.Paint();
  const std::vector<COLORREF> before = view.Pixels();
  for (const CDPoint& p : {CDPoint(200, 75), CDPoint(150, 20), CDPoint(0, 60), CDPoint(90, 140)}) view.Move(p.x, p.y);
  EXPECT_NE(view.Pixels(), before) << "the balloons are shown";
  // A repaint in between: the next moves draw the balloons anew.
  view.Paint();
  for (const CDPoint& p : {CDPoint(220, 75), CDPoint(30, 160)}) view.Move(p.x, p.y);
  view.Escape();
  EXPECT_EQ(view.Pixels(), before);
  bench.Pump();
  EXPECT_TRUE(Balloons().empty());
}

TEST_F(Com103, LeaderStartsOnTheLinePastItsEnd) {
  struct Case {
    std::vector<CDPoint> pts;
    CDPoint cursor;
    CDPoint start;  // end + 5 mm along the end segment
  };
  const Case cases[] = {
      {{{10, 10}, {40, 50}}, {60, 70}, {43, 54}},
      {{{10, 10}, {40, 50}}, {0, 0}, {7, 6}},
      // Equally far from both ends: the last point.
      {{{0, 20}, {100, 20}}, {50, 60}, {105, 20}},
      // A polyline: its last segment decides.
      {{{10, 10}, {50, 10}, {50, 40}}, {60, 80}, {50, 45}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cursor.x << "," << c.cursor.y);
    CLine* l = Line(c.pts);
    const CDPoint pick = (c.pts[0] + c.pts[1]) * 0.5;
    Start();
    Select({pick});
    Place(c.cursor);
    ASSERT_EQ(Balloons().size(), 1u);
    EXPECT_NEAR(Start(Balloons()[0]).x, c.start.x, 1e-9);
    EXPECT_NEAR(Start(Balloons()[0]).y, c.start.y, 1e-9);
    (void)l;
    view.Escape();
    bench.Pump();
    Clear();
  }
}

TEST_F(Com103, TwoLinesWithTheSecondRoundedByItsOwnTab) {
  Line({{10, 100}, {133.46, 100}});
  Start(DialogScript("CCom103_Dlg")
            .SetCheck(Dlg::IDC_KAKKO)
            .Press(Dlg::IDC_ROUNDING)
            .ExpectDialog(DialogScript("CCom103_Dlg2")
                              .Select(Dlg2::IDC_TABS, 1)
                              .ExpectVisible(Dlg2::IDC_SHOWKAKKO)
                              .SetText(Dlg2::IDC_KETA, "1")
                              .SetCheck(Dlg2::IDC_ROUNDDOWN)
                              .Press(IDOK))
            .Press(IDOK));
  Select({{70, 100}});
  Place({200, 110});
  ASSERT_EQ(Balloons().size(), 1u);
  const CText* t = Balloons()[0]->GetText();
  ASSERT_EQ(t->GetLineCount(), 2);
  EXPECT_EQ(t->GetLineString(0).str(), "12.35");
  EXPECT_EQ(t->GetLineString(1).str(), "(12.3)");
  const CCom103Settings& s = CCom103::Settings();
  EXPECT_EQ(s.nKETA1, 2);
  EXPECT_EQ(s.nKETA2, 1);
  EXPECT_EQ(s.nMARUME1, 1);
  EXPECT_EQ(s.nMARUME2, 2);
}

// Stacked lines are labelled from the highest balloon down (reversed: from
// the lowest up), lines side by side from left to right; equal heights and
// x within 0.01 keep the list order.
TEST_F(Com103, LabelsFollowThePlacesOfTheBalloons) {
  struct Case {
    const char* name;
    std::vector<std::vector<CDPoint>> lines;  // in selection order
    bool reverse;
    std::vector<std::string> labels;  // of the lines, in selection order
  };
  // Lengths differ so that each balloon is known by its length text.
  const Case cases[] = {
      {"stacked", {{{10, 40}, {50, 40}}, {{10, 120}, {51, 120}}, {{10, 80}, {52, 80}}}, false, {"3", "1", "2"}},
      {"stacked reversed", {{{10, 40}, {50, 40}}, {{10, 120}, {51, 120}}, {{10, 80}, {52, 80}}}, true, {"1", "3", "2"}},
      {"side by side", {{{90, 10}, {90, 40}}, {{30, 10}, {30, 41}}, {{60, 10}, {60, 42}}}, false, {"3", "1", "2"}},
      {"side by side reversed", {{{90, 10}, {90, 40}}, {{30, 10}, {30, 41}}, {{60, 10}, {60, 42}}}, true, {"1", "3", "2"}},
      // Two balloons at one height among stacked ones: list order.
      {"equal heights", {{{60, 80}, {100, 80}}, {{10, 80}, {40, 80}}, {{10, 150}, {43, 150}}}, false, {"2", "3", "1"}},
      // x within 0.01 of each other: list order.
      {"x within 0.01", {{{30.005, 0}, {30.005, 40}}, {{30, 50}, {30, 80}}, {{80, 10}, {80, 45}}}, false, {"1", "2", "3"}},
      // A chain of x each within 0.01 of the next but not of the one after:
      // the counted ranks repeat (1, 1, 1, 3); every balloon still gets a
      // label of its own, in list order among the tied ones.
      {"chain of near x",
       {{{30.016, 0}, {30.016, 10}}, {{30.008, 20}, {30.008, 31}}, {{30, 40}, {30, 52}}, {{100, 0}, {100, 13}}},
       false,
       {"1", "2", "3", "4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CDPoint> picks;
    std::vector<std::string> lengths;
    for (const auto& pts : c.lines) {
      CLine* l = Line(pts);
      picks.push_back(pts[0] * 0.7 + pts[1] * 0.3);
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.2f", l->GetLength() * 100 / 1000);
      lengths.push_back(buf);
    }
    // The reverse setting lasts for the run: every case sets it.
    Start(DialogScript("CCom103_Dlg").SetCheck(Dlg::IDC_REVERSE, c.reverse ? 1 : 0).Press(IDOK));
    // Picks on the part of each line far from the cursor's ends.
    Select(picks);
    Place({200, 300});
    ASSERT_EQ(Balloons().size(), c.lines.size());
    EXPECT_EQ(LabelsByLength(lengths), c.labels);
    view.Escape();
    bench.Pump();
    Clear();
  }
}

// Enter while placing drops the balloons: nothing reaches the drawing and
// the labels stay where they were.
TEST_F(Com103, EnterWhilePlacingDropsTheBalloons) {
  Line({{10, 100}, {60, 100}});
  Start();
  Select({{20, 100}});
  view.Move(100, 120);
  const int count = view.StrokeCount();
  view.Enter();
  bench.Pump();
  EXPECT_EQ(view.StrokeCount(), count);
  EXPECT_EQ(CCom103::BalloonLabels().m_nStartNumber, 1);
  ASSERT_NE(Command(), nullptr);
  view.Move(120, 130);
  EXPECT_EQ(view.StrokeCount(), count);
}

// Per line the label's text is two widths over its bytes; the one-place
// balloon's label is one width.
TEST_F(Com103, LabelWidthsAndEqualLeaders) {
  struct Case {
    int style;
    const char* start;
    const char* label;
    double width;
  };
  const Case cases[] = {{2, "A", "A", 7.0}, {3, "い", "い", 3.5}, {1, "10", "10", 3.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Line({{10, 100}, {133.46, 100}});
    Line({{10, 60}, {15, 60}});
    Start(DialogScript("CCom103_Dlg")
              .Do([&](CDialog& d) {
                CSpreadSheet6& g = static_cast<Dlg&>(d).LabelGrid();
                ASSERT_TRUE(g.UserClick(1, c.style));
                ASSERT_TRUE(g.UserEditCell(2, c.style, c.start));
              })
              .Press(IDOK));
    Select({{70, 100}, {12, 60}});
    Place({300, 300});
    ASSERT_EQ(Balloons().size(), 2u);
    CPulloutBalloon* first = nullptr;
    for (CPulloutBalloon* b : Balloons())
      if (Label(b) == c.label) first = b;
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(first->GetText2()->GetWidth(), c.width);
    // Every leader as long as the longest: the longer length text's.
    const double a = Balloons()[0]->GetLine()->GetLength(), b = Balloons()[1]->GetLine()->GetLength();
    EXPECT_NEAR(a, b, 1e-9);
    for (CPulloutBalloon* bl : Balloons()) EXPECT_GE(a + 1e-9, bl->GetText()->GetTextWidth());
    view.Escape();
    bench.Pump();
    Clear();
  }
}

TEST_F(Com103, OnePlaceTotalsTheLinesAtTheNearestEnd) {
  Line({{10, 100}, {60, 100}});   // 5 m
  Line({{10, 80}, {40, 80}});     // 3 m
  Line({{10, 60}, {32.35, 60}});  // 2.235 m
  Start(DialogScript("CCom103_Dlg").SetCheck(Dlg::IDC_ONEPOINT).Press(IDOK));
  Select({{20, 100}, {20, 80}, {20, 60}});
  Place({50, 20});
  ASSERT_EQ(Balloons().size(), 1u);
  CPulloutBalloon* b = Balloons()[0];
  EXPECT_EQ(Length(b), "10.24");  // 10.235 half up
  EXPECT_EQ(Label(b), "1");
  EXPECT_DOUBLE_EQ(b->GetText2()->GetWidth(), 3.5);
  // The end nearest (50, 20) is (32.35, 60).
  EXPECT_NEAR(Start(b).x, 37.35, 1e-9);
  EXPECT_NEAR(Start(b).y, 60.0, 1e-9);
  // The sequence moved on by one: the next run starts at 2.
  Select({{20, 100}});
  Place({80, 100});
  ASSERT_EQ(Balloons().size(), 2u);
  EXPECT_EQ(Label(Balloons()[1]), "2");
}

// Labels continue from the drawing's balloons.
TEST_F(Com103, LabelsContinueFromTheDrawing) {
  auto letters = [] {
    return DialogScript("CCom103_Dlg")
        .Do([](CDialog& d) { ASSERT_TRUE(static_cast<Dlg&>(d).LabelGrid().UserClick(1, 2)); })
        .Press(IDOK);
  };
  // A first run chooses letters and labels nothing.
  Start(letters());
  view.Escape();
  bench.Pump();
  for (const char* label : {"A", "B", "C"}) {
    CLine leader;
    leader.AddPt(CDPoint(200, 200));
    leader.AddPt(CDPoint(210, 200));
    Add(new CPulloutBalloon(&leader, 0, "1.00", label));
  }
  Line({{10, 100}, {60, 100}});
  Start();
  Select({{20, 100}});
  Place({80, 100});
  ASSERT_EQ(Balloons().size(), 4u);
  EXPECT_EQ(Label(Balloons()[3]), "D");
  view.Escape();
  bench.Pump();
  // Next run: the drawing's last label is the one this command gave, so
  // the sequence stays where the last run moved it.
  Start();
  Select({{20, 100}});
  Place({80, 100});
  ASSERT_EQ(Balloons().size(), 5u);
  EXPECT_EQ(Label(Balloons()[4]), "E");
}

// Closed polylines, full circles and texts are ignored; a selection of only
// such strokes, or of a whole ellipse, gets the message and selecting goes on.
TEST_F(Com103, StrokesWithoutEndsAreNoCentreLines) {
  CLine* closed = Line({{10, 10}, {40, 10}, {40, 40}, {10, 10}});
  auto* circle = Add(new CArc(CDPoint(100, 100), 10.0));
  auto* text = Add(new CText("abc", CDPoint(150, 150), 5, 5, 0, 0, 0));
  auto* ellipse = Add(new CEllipse(CDPoint(100, 30), 0.0, 0, 0.0, 0.0, 20, 10));
  (void)closed;
  (void)circle;
  (void)text;
  struct Case {
    const char* name;
    std::vector<CDPoint> picks;
  };
  const Case cases[] = {{"closed, circle, text", {{25, 10}, {110, 100}, {151, 151}}}, {"whole ellipse", {{120, 30}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    TestPrompter prompts;
    prompts.AnswerMessageBox(IDOK, "線を指定してください。");
    Select(c.picks);
    EXPECT_EQ(prompts.Shown().size(), 1u);
    EXPECT_EQ(Guide(), CString("のり枠の中心線を選択してください。"));
    view.Move(300, 300);
    EXPECT_TRUE(Balloons().empty());
    view.Escape();
    bench.Pump();
  }
  (void)ellipse;
  // Mixed with a centre line, only the line gets a balloon.
  Line({{200, 100}, {250, 100}});
  Start();
  Select({{25, 10}, {110, 100}, {220, 100}});
  Place({300, 100});
  ASSERT_EQ(Balloons().size(), 1u);
  EXPECT_EQ(Length(Balloons()[0]), "5.00");
}

// An end segment of zero length takes the direction of the segment before
// it; a line whose points all coincide gets no balloon and no NaN.
TEST_F(Com103, ZeroLengthEndSegments) {
  Line({{10, 100}, {50, 100}, {50, 100}});
  Line({{80, 80}, {80, 80}});
  for (int onePlace : {0, 1}) {
    SCOPED_TRACE(onePlace);
    DialogScript d("CCom103_Dlg");
    if (onePlace) d.SetCheck(Dlg::IDC_ONEPOINT);
    Start(d.Press(IDOK));
    Select({{30, 100}, {80, 80}});
    Place({200, 100});
    std::vector<CPulloutBalloon*> all = Balloons();
    ASSERT_EQ(all.size(), 1u);
    for (const CDPoint& p : all[0]->GetLine()->Points()) {
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    EXPECT_NEAR(Start(all[0]).x, 55.0, 1e-9);
    EXPECT_NEAR(Start(all[0]).y, 100.0, 1e-9);
    view.Escape();
    bench.Pump();
    ASSERT_TRUE(view.Store().OnUndo());
  }
}

TEST_F(Com103, SettingsDialogRefusesAFarLeaderAndCancelChangesNothing) {
  const CCom103Settings before = CCom103::Settings();
  const CLabelSequence seq = CCom103::BalloonLabels();
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom103_Dlg")
            .SetText(Dlg::IDC_HANARE, "10.5")
            .Press(IDOK)
            .ExpectMessage("10")
            .ExpectOpen()
            .SetText(Dlg::IDC_HANARE, "3")
            .SetCheck(Dlg::IDC_ONEPOINT)
            .Select(Dlg::IDC_SHAPE, 2)
            .Press(IDCANCEL));
  bench.Choose(103);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr) << "cancel ends the command";
  const CCom103Settings& s = CCom103::Settings();
  EXPECT_EQ(s.dHANARE, before.dHANARE);
  EXPECT_EQ(s.bONEPOINT, before.bONEPOINT);
  EXPECT_EQ(s.nBALLOONTYPE, before.nBALLOONTYPE);
  EXPECT_EQ(s.cFONT, before.cFONT);
  EXPECT_EQ(CCom103::BalloonLabels().m_nStyle, seq.m_nStyle);
}

TEST_F(Com103, SettingsDialogResetAndFontList) {
  Dlg dlg;
  dlg.SetFontFamilies({{"Alpha Sans", 0}, {"Beta 明朝", 128}});
  dlg.m_set.cFONT = "Beta";
  dlg.m_seq.m_nStyle = 3;
  dlg.m_seq.m_strStartIroha = "ろ";
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom103_Dlg")
                           .ExpectSelection(Dlg::IDC_FONT, 2)
                           .ExpectSelection(Dlg::IDC_SHAPE, 0)
                           .Do([](CDialog& d) {
                             CSpreadSheet6& g = static_cast<Dlg&>(d).LabelGrid();
                             EXPECT_EQ(g.GetText(1, 3).str(), "●");
                             EXPECT_EQ(g.GetText(2, 3).str(), "ろ");
                           })
                           .Press(Dlg::IDC_RESET)
                           .Do([](CDialog& d) {
                             CSpreadSheet6& g = static_cast<Dlg&>(d).LabelGrid();
                             EXPECT_EQ(g.GetText(1, 1).str(), "●");
                             EXPECT_EQ(g.GetText(2, 3).str(), "い");
                           })
                           .Select(Dlg::IDC_FONT, 1)
                           .Press(IDOK));
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.Fonts().Get(0)->name.str(), "ＭＳ ゴシック");
  EXPECT_EQ(dlg.m_set.cFONT.str(), "Alpha Sans");
  EXPECT_EQ(dlg.m_set.nFONTSET, 0);
  EXPECT_EQ(dlg.m_seq.m_nStyle, 1);
}

TEST_F(Com103, RoundingDialogKeepsEachTabAndRefusesNegativeDecimals) {
  Dlg2 dlg;
  dlg.m_values.nKETA[0] = 3;
  dlg.m_values.nKETA[1] = 1;
  dlg.m_values.nMARUME[0] = 0;
  dlg.m_values.nMARUME[1] = 2;
  {
    TestPrompter prompts;
    prompts.ExpectDialog(DialogScript("CCom103_Dlg2")
                             .ExpectText(Dlg2::IDC_KETA, "3")
                             .ExpectChecked(Dlg2::IDC_ROUNDUP, 1)
                             .ExpectVisible(Dlg2::IDC_SHOWKAKKO, false)
                             .SetText(Dlg2::IDC_KETA, "4")
                             .Select(Dlg2::IDC_TABS, 1)
                             .ExpectText(Dlg2::IDC_KETA, "1")
                             .ExpectChecked(Dlg2::IDC_ROUNDDOWN, 1)
                             .SetText(Dlg2::IDC_KETA, "-1")
                             .Select(Dlg2::IDC_TABS, 0)
                             .ExpectMessage("0 から 10")
                             .ExpectSelection(Dlg2::IDC_TABS, 1)
                             .SetText(Dlg2::IDC_KETA, "11")
                             .Press(IDOK)
                             .ExpectMessage("0 から 10")
                             .SetText(Dlg2::IDC_KETA, "0")
                             .SetCheck(Dlg2::IDC_SHOWKAKKO, 0)
                             .Select(Dlg2::IDC_TABS, 0)
                             .ExpectText(Dlg2::IDC_KETA, "4")
                             .Press(IDCANCEL));
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
  // Cancel leaves all seven.
  EXPECT_EQ(dlg.m_values.nKETA[0], 3);
  EXPECT_EQ(dlg.m_values.nKETA[1], 1);
  EXPECT_EQ(dlg.m_values.bSHOWKAKKO, 1);
  {
    TestPrompter prompts;
    prompts.ExpectDialog(DialogScript("CCom103_Dlg2")
                             .SetText(Dlg2::IDC_KETA, "4")
                             .Select(Dlg2::IDC_TABS, 1)
                             .SetText(Dlg2::IDC_KETA, "0")
                             .SetCheck(Dlg2::IDC_SHOWKAKKO, 0)
                             .Press(IDOK));
    EXPECT_EQ(dlg.DoModal(), IDOK);
  }
  EXPECT_EQ(dlg.m_values.nKETA[0], 4);
  EXPECT_EQ(dlg.m_values.nKETA[1], 0);
  EXPECT_EQ(dlg.m_values.bSHOWKAKKO, 0);
  EXPECT_EQ(dlg.m_values.nMARUME[0], 0);
  EXPECT_EQ(dlg.m_values.nMARUME[1], 2);
}

}  // namespace
