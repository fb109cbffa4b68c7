// The part dialog of command 131 (197) with its rope page (240) and its
// accessory page (239, add mode), driven by control id against the fake
// view's scale: rope ends in paper mm against the closed form
// metres × 1000 / scale, accessory turns and sizes against the stored part's
// points turned and magnified by formula, the grade lists of the catalogue,
// the enabling, the values kept for the run and the end posted by OK and
// the close box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/partfile.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/prompter_gtest.h"
#include "slope/area/com130dlg.h"
#include "slope/area/com130setting.h"
#include "slope/area/com131.h"
#include "slope/area/com131dlg.h"
#include "slope/area/com131page1.h"
#include "slope/area/com131page2.h"
#include "slope/library/vuxsub5.h"
#include "slope/state/runstate.h"
#include "tests/support/command_test.h"
#include "tests/support/fake_view.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::CommandBench;
using testsupport::TempDir;
using D = CCom131Dlg1;
using R = CCom131PageDlg1;
using A = CCom131PageDlg2;

// A part file holding one closed polyline through `pts` (paper mm around
// the part's origin), its extent the points' box.
std::string PolygonPart(const std::vector<CDPoint>& pts) {
  CDPoint lo = pts[0], hi = pts[0];
  for (const CDPoint& p : pts) {
    lo.x = std::min(lo.x, p.x), lo.y = std::min(lo.y, p.y);
    hi.x = std::max(hi.x, p.x), hi.y = std::max(hi.y, p.y);
  }
  std::vector<CDPoint> ring = pts;
  ring.push_back(pts[0]);
  CMyObList l;
  l.AddTail(new CLine(ring));
  std::string bytes = partfile::Encode("p.zrp", CDib(), lo, hi, l, nullptr, nullptr);
  l.DeleteAll();
  return bytes;
}

// An arrow-like shape pointing up, off-centre so that every turn shows.
const std::vector<CDPoint> kArrow = {CDPoint(-1, 0), CDPoint(1, 0), CDPoint(1, 4), CDPoint(3, 4), CDPoint(0, 7),
                                     CDPoint(-1, 4)};
// The anchor stands above the origin's line: its bottom goes to the click.
const std::vector<CDPoint> kAnchor = {CDPoint(-1, 2), CDPoint(1, 2), CDPoint(1, 6), CDPoint(-1, 6)};

// The placed points of a part (its one polyline), or of a rope.
std::vector<CDPoint> Points(const CStroke* s) {
  std::vector<std::vector<CDPoint>> locus;
  s->GetLocus(locus);
  std::vector<CDPoint> out;
  for (const auto& run : locus) out.insert(out.end(), run.begin(), run.end());
  return out;
}

// The shown page's kind radios share ids with the dialog's own mode radios
// (1046, 1047): they are pressed and read on the page itself.
std::function<void(CDialog&)> PressOnPage(UINT id) {
  return [id](CDialog& d) {
    auto& dlg = static_cast<CCom131Dlg1&>(d);
    CDialog* page = dlg.GetPageDialog(dlg.GetActiveIndex());
    EXPECT_TRUE(page->UserPress(id)) << page->UserError().c_str();
  };
}
std::function<void(CDialog&)> ExpectCheckedOnPage(UINT id, int check) {
  return [id, check](CDialog& d) {
    auto& dlg = static_cast<CCom131Dlg1&>(d);
    EXPECT_EQ(dlg.GetPageDialog(dlg.GetActiveIndex())->IsDlgButtonChecked(id), check) << id;
  };
}

class Com131Dlg : public ::testing::Test {
 protected:
  void SetUp() override {
    bench.view.SetScale(200);
    // Cross clips A and B, grips C and one without a grade, an anchor; no
    // joint coil, post or turnbuckle.
    for (const char* n : {"クロスクリップ#B.zrp", "クロスクリップ#A.zrp", "グリップ#C.zrp", "グリップ.zrp"})
      ASSERT_TRUE(testsupport::WriteBytes(dir / n, PolygonPart(kArrow)));
    ASSERT_TRUE(testsupport::WriteBytes(dir / "アンカー#D16.zrp", PolygonPart(kAnchor)));
    CCom130Setting::SetPartsFolder(CString(dir.path().string()));
  }
  void TearDown() override {
    dlg.reset();
    bench.Pump();
    CCom130Setting::SetPartsFolder(CString());
  }
  // The dialog made as the command makes it (no command: a dialog alone).
  D& Open() {
    dlg = std::make_unique<D>();
    dlg->SetCommand(nullptr);
    EXPECT_TRUE(dlg->Create(nullptr));
    EXPECT_TRUE(dlg->IsWindowVisible());
    return *dlg;
  }
  void Drive(DialogScript script) { EXPECT_TRUE(prompts.Drive(*dlg, script)); }
  static DialogScript Script() { return DialogScript("CCom131Dlg1"); }

  CommandBench bench;
  TempDir dir{"zorek5-com131dlg"};
  TestPrompter prompts;
  std::unique_ptr<D> dlg;
};

// ---------------------------------------------------------------- ropes

TEST_F(Com131Dlg, EachRopeKindGivesItsLineInPaperMillimetresAtTheViewScale) {
  // 1:200: a metre is 5 mm.  Vertical ropes rise from the insertion point
  // (their lower end); the horizontal main rope has its origin `o` metres
  // from its left end; the auxiliary horizontal one starts there.
  struct Case {
    int kind;
    const char* length;
    const char* origin;
    int grade;
    double x1, y1, x2, y2;  // metres
    const char* name;
  } cases[] = {
      {0, "12", "0", 0, 0, 12, 0, 0, "ROPE#φ12#MAIN"},
      {1, "20", "5", 2, -5, 0, 15, 0, "ROPE#φ16#MAIN"},
      {1, "20", "0", 3, 0, 0, 20, 0, "ROPE#φ18#MAIN"},
      {2, "7.5", "5", 1, 0, 7.5, 0, 0, "ROPE#φ14#SUB"},
      {3, "8", "5", 0, 0, 0, 8, 0, "ROPE#φ12#SUB"},
      {4, "30", "5", 3, 0, 30, 0, 0, "ROPE#φ18#HUNG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    D& d = Open();
    Drive(Script().ShowPage(0).ExpectPage(0));
    Drive(Script()
              .Do(PressOnPage(R::kRadioIds[c.kind]))
              .SetText(R::kLengthIds[c.kind], c.length)
              .Do([&](CDialog& dd) {
                // The origin field takes a value only while the horizontal main rope is chosen.
                if (c.kind == 1) {
                  EXPECT_TRUE(dd.ControlOwner(R::IDC_ORIGIN).UserSetText(R::IDC_ORIGIN, c.origin));
                }
                EXPECT_TRUE(dd.UserLeave(R::kLengthIds[c.kind]));
              })
              .Select(R::kGradeIds[c.kind], c.grade));
    const CStroke* part = d.GetPart();
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->GetStrokeType(), STROKE_LINE);
    EXPECT_EQ(part->GetEntName(), c.name);
    EXPECT_EQ(part->GetProperty(PROP_SCALE), 200);
    const std::vector<CDPoint> p = Points(part);
    ASSERT_EQ(p.size(), 2u);
    const double k = 1000.0 / 200.0;
    EXPECT_NEAR(p[0].x, c.x1 * k, 1e-9);
    EXPECT_NEAR(p[0].y, c.y1 * k, 1e-9);
    EXPECT_NEAR(p[1].x, c.x2 * k, 1e-9);
    EXPECT_NEAR(p[1].y, c.y2 * k, 1e-9);
  }
}

TEST_F(Com131Dlg, TheHorizontalMainRopeReachesFiveMetresLeftAndFifteenRightAtAnyScale) {
  for (int scale : {100, 250, 500}) {
    SCOPED_TRACE(scale);
    bench.view.SetScale(scale);
    D& d = Open();
    Drive(Script()
              .Do(PressOnPage(R::kRadioIds[1]))
              .SetText(R::kLengthIds[1], "20")
              .SetText(R::IDC_ORIGIN, "5")
              .Do([](CDialog& dd) { dd.UserMouseOver(); })
              .Do([](CDialog& dd) { dd.UserMouseLeave(); }));
    ASSERT_NE(d.GetPart(), nullptr);
    const std::vector<CDPoint> p = Points(d.GetPart());
    ASSERT_EQ(p.size(), 2u);
    EXPECT_NEAR(std::min(p[0].x, p[1].x), -5.0 * 1000.0 / scale, 1e-9);
    EXPECT_NEAR(std::max(p[0].x, p[1].x), 15.0 * 1000.0 / scale, 1e-9);
  }
}

TEST_F(Com131Dlg, OnlyTheChosenRopeKindIsEditableAndOnlyTheHorizontalMainRopeHasAnOrigin) {
  Open();
  for (int kind = 0; kind < R::kKinds; ++kind) {
    SCOPED_TRACE(kind);
    DialogScript s = Script();
    s.Do(PressOnPage(R::kRadioIds[kind])).ExpectEnabled(R::IDC_ORIGIN, kind == 1);
    for (int k = 0; k < R::kKinds; ++k) s.ExpectEnabled(R::kLengthIds[k], k == kind).ExpectEnabled(R::kGradeIds[k], k == kind);
    Drive(s);
  }
}

TEST_F(Com131Dlg, ARopeOfNoLengthOrOfANegativeOneMakesNoPart) {
  D& d = Open();
  for (const char* length : {"0", "-3", "10"}) {
    SCOPED_TRACE(length);
    Drive(Script().SetText(R::kLengthIds[0], length).Do([](CDialog& dd) { dd.UserLeave(R::kLengthIds[0]); }));
    EXPECT_EQ(d.GetPart() != nullptr, std::string(length) == "10");
  }
}

TEST_F(Com131Dlg, ALengthThatIsNoNumberIsRefusedAndKeepsThePart) {
  D& d = Open();
  prompts.AnswerMessageBox(IDOK, "数値を入力してください");
  Drive(Script()
            .SetText(R::kLengthIds[0], "abc")
            .Do([](CDialog& dd) { dd.UserLeave(R::kLengthIds[0]); })
            .ExpectFocus(R::kLengthIds[0]));
  ASSERT_NE(d.GetPart(), nullptr);
  const std::vector<CDPoint> p = Points(d.GetPart());
  EXPECT_NEAR(p[0].y, 10.0 * 1000.0 / 200.0, 1e-9) << "the 10 m of the start";
}

TEST_F(Com131Dlg, EnterOnTheRopePageMovesTheFocusOnAndLeavesTheDialogOpen) {
  // The main vertical rope chosen: its length and grade are the page's only
  // enabled fields after the radios, and the focus goes round.
  struct Case {
    UINT from, to;
  } cases[] = {{R::kLengthIds[0], R::kGradeIds[0]}, {R::kGradeIds[0], R::kRadioIds[0]}, {R::kRadioIds[2], R::kRadioIds[3]}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    Drive(Script()
              .Do([&](CDialog& dd) {
                EXPECT_TRUE(dd.UserEnter(c.from));
                EXPECT_EQ(dd.ControlOwner(c.from).GetFocusId(), c.to);
              })
              .ExpectOpen());
  }
  EXPECT_EQ(bench.pump.Pending(), 0u) << "no end of a command was posted";
}

// ---------------------------------------------------------------- accessories

// The accessory page's lists as the user sees them.
std::vector<std::string> Items(CDialog& page, UINT id) {
  std::vector<std::string> out;
  for (int i = 0; i < page.GetCount(id); ++i) out.push_back(page.GetLBText(id, i).str());
  return out;
}

TEST_F(Com131Dlg, GradeListsComeFromTheCatalogueWithSharedClipAndGripFiles) {
  D& d = Open();
  Drive(Script().ShowPage(1).ExpectPage(1));
  using V = std::vector<std::string>;
  const V clips = {"A", "B"}, grips = {"C", "-"};
  const V expected[A::kKinds] = {clips, clips, clips, grips, grips, {"D16"}, {}, {}, {}};
  for (int k = 0; k < A::kKinds; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Items(d.PartPage(), A::kGradeIds[k]), expected[k]);
    EXPECT_EQ(Items(d.PartPage(), A::kSizeIds[k]), (V{"大", "中", "小"}));
    EXPECT_EQ(Items(d.PartPage(), A::kDirectionIds[k]), (V{"↑", "→", "←"}));
  }
}

TEST_F(Com131Dlg, AccessoryPartsAreTheirFilesTurnedAndMagnifiedByTheirLists) {
  // The stored arrow's points turned and magnified as the lists say: "→"
  // a quarter turn clockwise (x, y) → (y, −x), "←" counter-clockwise
  // (x, y) → (−y, x); 大/中/小 × 1.5, 1.0, 0.5.
  struct Case {
    int kind, grade, direction, size;
    const char* name;
  } cases[] = {
      {0, 0, 0, 1, "クロスクリップ#A#MAIN"}, {0, 1, 1, 1, "クロスクリップ#B#MAIN"}, {0, 0, 2, 1, "クロスクリップ#A#MAIN"},
      {1, 1, 1, 0, "クロスクリップ#B#SUB"},  {2, 0, 2, 2, "クロスクリップ#A#EXT"},  {3, 0, 0, 0, "グリップ#C#MAIN"},
      {4, 0, 2, 0, "グリップ#C#SUB"},
      // "-" (a file without a grade) places the kind's first file
      {4, 1, 1, 2, "グリップ#C#SUB"},
  };
  D& d = Open();
  Drive(Script().ShowPage(1).ExpectPage(1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drive(Script()
              .Do(PressOnPage(A::kRadioIds[c.kind]))
              .Select(A::kGradeIds[c.kind], c.grade)
              .Select(A::kDirectionIds[c.kind], c.direction)
              .Select(A::kSizeIds[c.kind], c.size));
    const CStroke* part = d.GetPart();
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->GetStrokeType(), STROKE_BLOCK);
    EXPECT_EQ(part->GetEntName(), c.name);
    const double m = c.size == 0 ? 1.5 : c.size == 2 ? 0.5 : 1.0;
    std::vector<CDPoint> expected;
    for (const CDPoint& q : kArrow) {
      const double x = q.x * m, y = q.y * m;
      expected.push_back(c.direction == 1 ? CDPoint(y, -x) : c.direction == 2 ? CDPoint(-y, x) : CDPoint(x, y));
    }
    expected.push_back(expected.front());
    const std::vector<CDPoint> got = Points(part);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      // The turns are the dialog's ten-digit radians.
      EXPECT_NEAR(got[i].x, expected[i].x, 1e-7) << i;
      EXPECT_NEAR(got[i].y, expected[i].y, 1e-7) << i;
    }
  }
}

TEST_F(Com131Dlg, AnAnchorStandsOnTheClickAndAKindWithoutFilesMakesNoPart) {
  D& d = Open();
  Drive(Script().ShowPage(1).ExpectPage(1));
  Drive(Script().Do(PressOnPage(A::kRadioIds[5])));
  ASSERT_NE(d.GetPart(), nullptr);
  const std::vector<CDPoint> p = Points(d.GetPart());
  double ymin = 1e9, xmin = 1e9;
  for (const CDPoint& q : p) ymin = std::min(ymin, q.y), xmin = std::min(xmin, q.x);
  EXPECT_NEAR(ymin, 0.0, 1e-9) << "the bottom of its extent on the insertion point";
  EXPECT_NEAR(xmin, -1.0, 1e-9) << "its origin kept across";
  for (int kind : {6, 7, 8}) {
    SCOPED_TRACE(kind);
    Drive(Script().Do(PressOnPage(A::kRadioIds[kind])).ExpectEnabled(A::kGradeIds[kind]).ExpectEnabled(A::kGradeIds[5], false));
    EXPECT_EQ(d.GetPart(), nullptr);
  }
}

TEST_F(Com131Dlg, TheTabChoosesWhichPageMakesThePart) {
  D& d = Open();
  ASSERT_NE(d.GetPart(), nullptr);
  EXPECT_EQ(d.GetPart()->GetStrokeType(), STROKE_LINE);
  Drive(Script().ShowPage(1).ExpectPage(1));
  ASSERT_NE(d.GetPart(), nullptr);
  EXPECT_EQ(d.GetPart()->GetStrokeType(), STROKE_BLOCK);
  EXPECT_EQ(d.GetPart()->GetEntName(), "クロスクリップ#A#MAIN");
  Drive(Script().ShowPage(0).ExpectPage(0));
  EXPECT_EQ(d.GetPart()->GetStrokeType(), STROKE_LINE);
}

TEST_F(Com131Dlg, AKindChosenOnTheRopePageIsInThePartOnceTheMouseLeavesTheDialog) {
  D& d = Open();
  Drive(Script().Do(PressOnPage(R::kRadioIds[3])));
  EXPECT_EQ(d.GetPart()->GetEntName(), "ROPE#φ12#MAIN") << "not yet: the mouse is still over the dialog";
  d.UserMouseLeave();
  EXPECT_EQ(d.GetPart()->GetEntName(), "ROPE#φ12#MAIN") << "a leave without having been over it";
  d.UserMouseOver();
  d.UserMouseLeave();
  EXPECT_EQ(d.GetPart()->GetEntName(), "ROPE#φ12#SUB");
}

// ---------------------------------------------------------------- the dialog's own controls

TEST_F(Com131Dlg, SingleModeTurnsSpacingAndCentringOffRowModeOn) {
  D& d = Open();
  Drive(Script()
            .ExpectChecked(D::IDC_MULTI, 1)
            .ExpectText(D::IDC_INTERVAL, "4")
            .ExpectChecked(D::IDC_CENTERING, 0)
            .Press(D::IDC_SINGLE)
            .ExpectEnabled(D::IDC_INTERVAL, false)
            .ExpectEnabled(D::IDC_CENTERING, false));
  EXPECT_EQ(d.IsMultiAdd(), 0);
  Drive(Script()
            .Press(D::IDC_MULTI)
            .ExpectEnabled(D::IDC_INTERVAL)
            .SetText(D::IDC_INTERVAL, "2.5")
            .SetCheck(D::IDC_CENTERING, 1));
  EXPECT_EQ(d.IsMultiAdd(), 1);
  EXPECT_EQ(d.GetInterval(), 2.5);
  EXPECT_EQ(d.IsCentering(), 1);
  // A spacing that is no number keeps the one before, and leaving the field says so.
  prompts.AnswerMessageBox(IDOK, "数値を入力してください");
  Drive(Script()
            .SetText(D::IDC_INTERVAL, "x")
            .Do([](CDialog& dd) { dd.UserLeave(D::IDC_INTERVAL); })
            .ExpectFocus(D::IDC_INTERVAL));
  EXPECT_EQ(d.GetInterval(), 2.5);
}

TEST_F(Com131Dlg, ValuesAreKeptForTheRunButModeSpacingAndCentringStartAgain) {
  enum class How { OK, CloseBox, Destroyed };
  for (How how : {How::OK, How::CloseBox, How::Destroyed}) {
    SCOPED_TRACE(int(how));
    dlg.reset();
    InstallSlopeRunState();
    CCom130Setting::SetPartsFolder(CString(dir.path().string()));
    Open();
    DialogScript s = Script();
    s.Do(PressOnPage(R::kRadioIds[4]))
        .SetText(R::kLengthIds[4], "33")
        .Do(PressOnPage(R::kRadioIds[1]))
        .SetText(R::kLengthIds[1], "20")
        .SetText(R::IDC_ORIGIN, "5")
        .Select(R::kGradeIds[1], 2)
        .ShowPage(1)
        .Do(PressOnPage(A::kRadioIds[4]))
        .Select(A::kGradeIds[4], 1)
        .Select(A::kDirectionIds[4], 2)
        .Select(A::kSizeIds[4], 2)
        .SetCheck(D::IDC_CENTERING, 1)
        .SetText(D::IDC_INTERVAL, "6")
        .Press(D::IDC_SINGLE);
    if (how == How::OK) s.Press(IDOK).ExpectOpen(false);
    if (how == How::CloseBox) s.Close().ExpectOpen(false);
    Drive(s);
    dlg.reset();
    D& d = Open();
    Drive(Script()
              .ExpectPage(1)
              .Do(ExpectCheckedOnPage(A::kRadioIds[4], 1))
              .ExpectSelection(A::kGradeIds[4], 1)
              .ExpectSelection(A::kDirectionIds[4], 2)
              .ExpectSelection(A::kSizeIds[4], 2)
              .ExpectSelection(A::kSizeIds[8], 0)
              .ExpectChecked(D::IDC_MULTI, 1)
              .ExpectText(D::IDC_INTERVAL, "4")
              .ExpectChecked(D::IDC_CENTERING, 0)
              .ShowPage(0)
              .Do(ExpectCheckedOnPage(R::kRadioIds[1], 1))
              .ExpectText(R::kLengthIds[1], "20")
              .ExpectText(R::IDC_ORIGIN, "5")
              .ExpectSelection(R::kGradeIds[1], 2)
              .ExpectText(R::kLengthIds[4], "33")
              .ExpectText(R::kLengthIds[0], "10"));
    EXPECT_EQ(d.GetPart()->GetEntName(), "ROPE#φ16#MAIN");
  }
}

TEST_F(Com131Dlg, OKWithASpacingThatIsNoNumberStaysOpen) {
  Open();
  Drive(Script().SetText(D::IDC_INTERVAL, "").Press(IDOK).ExpectMessage("数値を入力してください").ExpectOpen());
}

// ---------------------------------------------------------------- settings mode

TEST_F(Com131Dlg, InSettingsModeThePageShowsCheckBoxesAndMakesNoPart) {
  D& d = Open();
  Drive(Script().ShowPage(1).ExpectPage(1));
  const CStroke* made = d.GetPart();
  ASSERT_NE(made, nullptr);
  // The same page in the accessory settings of command 130: no radios or
  // directions, and a new choice there reaches no dialog's part.
  CCom130Setting settings;
  settings.SetPatternID(0, 1);
  DialogScript s("CCom130Dlg1");
  s.ShowPage(1)
      .ExpectVisible(A::kRadioIds[0], false)
      .ExpectVisible(A::kDirectionIds[0], false)
      .ExpectVisible(A::IDC_DIRECTION_CAPTION, false)
      .ExpectVisible(A::kCheckIds[0])
      .Select(A::kGradeIds[0], 1)
      .Press(IDOK);
  TestPrompter inner;
  inner.ExpectDialog(s);
  CCom130Dlg1 settingsDlg(&settings);
  EXPECT_EQ(settingsDlg.DoModal(), IDOK);
  EXPECT_EQ(CCom130Setting::GetProfValue(2, 1, 0), 1);
  EXPECT_EQ(d.GetPart(), made);
  EXPECT_EQ(SlopeRun().nets.partAdd.partGrade[0], 0) << "the add mode's choices are its own";
}


// ---------------------------------------------------------------- through the command

// The dialog as command 131 opens it, the parts placed by clicks in paper
// mm into the command holder against the fake view at 1:200.
class Com131Placing : public testsupport::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    AttachVuxsub5();
    view.SetScale(200);
    view.SetActiveLayer(5);
    ASSERT_TRUE(testsupport::WriteBytes(dir / "クロスクリップ#A.zrp", PolygonPart(kArrow)));
    CCom130Setting::SetPartsFolder(CString(dir.path().string()));
    view.Paint();
  }
  void TearDown() override {
    bench.Pump();
    CCom130Setting::SetPartsFolder(CString());
  }
  D& Start() {
    Choose(131);
    auto* com = dynamic_cast<CCom131*>(Command());
    EXPECT_NE(com, nullptr);
    EXPECT_NE(com->GetDialog(), nullptr);
    return *com->GetDialog();
  }
  void Drive(D& d, DialogScript script) { EXPECT_TRUE(prompts.Drive(d, script)); }

  TempDir dir{"zorek5-com131"};
  TestPrompter prompts;
};

TEST_F(Com131Placing, RopesArePlacedAroundTheClickAtTheViewScale) {
  // 1:200, 5 mm a metre.  The horizontal main rope of 20 m with its origin
  // 5 m from the left end: 25 mm left of the click, 75 mm right; the
  // vertical ones rise from the click.
  struct Case {
    int kind;
    const char* origin;
    double x1, y1, x2, y2;  // paper mm, the click at (100, 80)
  } cases[] = {
      {1, "5", 75, 80, 175, 80},
      {0, "0", 100, 180, 100, 80},
      {2, "0", 100, 180, 100, 80},
      {4, "0", 100, 180, 100, 80},
      {3, "0", 100, 80, 200, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    D& d = Start();
    Drive(d, DialogScript("CCom131Dlg1")
                 .Press(D::IDC_SINGLE)
                 .Do(PressOnPage(R::kRadioIds[c.kind]))
                 .SetText(R::kLengthIds[c.kind], "20")
                 .Do([&](CDialog& dd) {
                   if (c.kind == 1) {
                     EXPECT_TRUE(dd.UserSetText(R::IDC_ORIGIN, c.origin));
                   }
                   dd.UserMouseOver();
                   dd.UserMouseLeave();
                 }));
    const int before = view.StrokeCount();
    view.Move(100, 80);
    view.Click(100, 80);
    ASSERT_EQ(view.StrokeCount(), before + 1);
    CLine* rope = view.LineAt(before);
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope->GetProperty(PROP_LAYER), 5) << "the active layer";
    ASSERT_EQ(rope->Points().size(), 2u);
    EXPECT_NEAR(rope->Points()[0].x, c.x1, 1e-9);
    EXPECT_NEAR(rope->Points()[0].y, c.y1, 1e-9);
    EXPECT_NEAR(rope->Points()[1].x, c.x2, 1e-9);
    EXPECT_NEAR(rope->Points()[1].y, c.y2, 1e-9);
    view.Enter();
    bench.Pump();
    ASSERT_EQ(Command(), nullptr);
  }
}

TEST_F(Com131Placing, ATurnedAccessoryIsPlacedWithItsOriginOnTheClick) {
  D& d = Start();
  Drive(d, DialogScript("CCom131Dlg1").ShowPage(1).ExpectPage(1));
  Drive(d, DialogScript("CCom131Dlg1").Press(D::IDC_SINGLE).Select(A::kDirectionIds[0], 2));
  const int before = view.StrokeCount();
  view.Move(60, 40);
  view.Click(60, 40);
  ASSERT_EQ(view.StrokeCount(), before + 1);
  EXPECT_EQ(view.StrokeAt(before)->GetProperty(PROP_LAYER), 5) << "the active layer";
  const std::vector<CDPoint> got = Points(view.StrokeAt(before));
  ASSERT_EQ(got.size(), kArrow.size() + 1);
  // "←": (x, y) → (−y, x), then onto the click.
  for (size_t i = 0; i < kArrow.size(); ++i) {
    EXPECT_NEAR(got[i].x, 60 - kArrow[i].y, 1e-7) << i;
    EXPECT_NEAR(got[i].y, 40 + kArrow[i].x, 1e-7) << i;
  }
}

TEST_F(Com131Placing, TheMouseOverTheDialogTakesThePreviewOffTheDrawing) {
  D& d = Start();
  Drive(d, DialogScript("CCom131Dlg1").Press(D::IDC_SINGLE));
  view.Move(100, 80);
  EXPECT_TRUE(view.Lit(100, 110)) << "the vertical rope (10 m, 50 mm) follows the cursor";
  d.UserMouseOver();
  ExpectScreenIsARepaint();
  EXPECT_FALSE(view.Lit(100, 110));
}

TEST_F(Com131Placing, OKAndTheCloseBoxEndTheCommandOnceTheirHandlerHasReturned) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "close box");
    D& d = Start();
    view.Move(100, 80);
    Drive(d, ok ? DialogScript("CCom131Dlg1").Press(IDOK) : DialogScript("CCom131Dlg1").Close());
    EXPECT_FALSE(d.IsWindowVisible());
    ASSERT_NE(Command(), nullptr) << "nothing is deleted inside the dialog's handler";
    bench.Pump();
    EXPECT_EQ(Command(), nullptr);
    ExpectScreenIsARepaint();
  }
}

}  // namespace
