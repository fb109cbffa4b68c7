// The part and hatch commands 45 to 49 driven the way a user does: choose
// the command, answer its dialogs, click in paper coordinates, press Enter;
// then the files written, the drawing's strokes and the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "commands/parts/com45.h"
#include "commands/parts/com47.h"
#include "commands/parts/crosshatch.h"
#include "commands/parts/partvalues.h"
#include "commands/parts/savepart.h"
#include "commands/vuxsub4.h"
#include "framework/commandregistry.h"
#include "framework/loadpart.h"
#include "framework/partfile.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/support/fake_view.h"
#include "tests/support/temp_dir.h"

using testsupport::CommandBench;
using testsupport::TempDir;

namespace {

// Exercises the part and hatch commands end to end through a fake view and a prompter that answers
// dialogs from a script. A test queues its dialog answers, chooses a command by number, sends
// clicks, moves and Enter in paper coordinates, and pumps the bench before checking anything. The
// queueing has to come before the step that opens the dialog, which is Choose for some commands
// and the last click or Enter for others. Results are checked in the written file, in the store's
// strokes and in the pixels. The hatch pattern tests build on the part fixture and add a 40 by 20
// cell with three lines.
CLine* NewLine(std::initializer_list<CDPoint> pts) {
  auto* l = new CLine;
  for (const CDPoint& p : pts) l->AddPt(p);
  return l;
}

class PartCommand : public ::testing::Test {
 protected:
  // The remembered paths and dialog values live outside the fixture, so they are reset before each
  // test as well as after it; otherwise a path set by one test would be the next one's starting
  // folder.
  void SetUp() override {
    AttachVuxsub4();
    ResetPartValues();
    view.Paint();
  }
  void TearDown() override { ResetPartValues(); }
  // Null once the command has ended, which is how the tests tell a finished command from one still
  // waiting for input.
  CComBase* Command() { return view.Holder().GetCurrent(); }
  void SelectAll() {
    // The rectangle reaches 1e8 either way from the origin, far beyond the coordinates used here,
    // so it takes in every stroke a test has added.
    view.Store().SetSnapRect(nullptr, 1, CVect(-1e8, -1e8, 1e8, 1e8), 2, 0);
    // A level the call has already set is kept; only a level of 0 is raised to 1.
    if (view.Store().GetSnapLev() == 0) view.Store().SetSnapLev(1);
  }
  // Compares what incremental drawing left on the screen with a full repaint of the same drawing.
  // It repaints as a side effect, so Lit checks placed after it look at the fresh picture and no
  // longer at what the command drew.
  void ExpectScreenIsARepaint() {
    // Copied before Paint, because the repaint replaces the pixels being judged.
    std::vector<COLORREF> shown = view.Pixels();
    view.Paint();
    const std::vector<COLORREF> painted = view.Pixels();
    int first = -1;
    for (size_t i = 0; i < shown.size() && first < 0; ++i)
      if (shown[i] != painted[i]) first = int(i);
    // The message turns the index into a column and a row of an 800 pixel wide screen: index 1605
    // is reported as 5, 2.
    EXPECT_EQ(first, -1) << "a rubber band was left on the screen, first at pixel " << first % 800 << ", "
                         << first / 800;
  }
  // Walks all the prompts and keeps the latest message box, skipping dialogs and file dialogs. The
  // result is null when no box was shown, so callers assert on it before reading the caption.
  const PromptRecord* LastMessage() const {
    const PromptRecord* box = nullptr;
    for (const PromptRecord& r : prompts.Shown())
      if (r.kind == PromptRecord::Kind::MessageBox) box = &r;
    return box;
  }
  // Uses EXPECT and not ASSERT because gtest's fatal assertions return void and cannot stand in a
  // function that returns a value. After a failed read the test therefore carries on with whatever
  // the contents hold.
  partfile::Contents ReadFile(const std::string& path) {
    partfile::Contents c;
    CString error;
    EXPECT_TRUE(partfile::Read(CString(path), c, error)) << error.c_str();
    return c;
  }

  // Members are destroyed in reverse order, so the bench goes first, then the prompter, and the
  // folder with the test's files last.
  TempDir dir;
  TestPrompter prompts;
  CommandBench bench;
  // Refers into bench and so has to be declared after it.
  testsupport::FakeView& view = bench.view;
};

// ---------------------------------------------------------------- 46

TEST_F(PartCommand, RegisteringA100By40BoxStoresItCentredWithItsExtent) {
  // A closed outline needs its first point repeated at the end. Its centre is (150, 120), which
  // becomes the origin of the stored part.
  view.Store().AddTail(NewLine({{100, 100}, {200, 100}, {200, 140}, {100, 140}, {100, 100}}));
  view.Store().AddTail(NewLine({{100, 100}, {200, 140}}));
  SelectAll();
  const std::string path = dir / "box.zrp";
  prompts.ExpectDialog(DialogScript("CSavePart")
                           .ExpectEnabled(IDOK, false)  // until "登録" gave a name
                           .Press(CSavePart::IDC_REGISTER)
                           .ExpectFile(CString(path))
                           .ExpectText(CSavePart::IDC_NAME, "box.zrp")
                           .ExpectEnabled(IDOK)
                           .Press(IDOK));
  // The strokes are already selected, so the command goes on to its dialog without a selection
  // phase.
  bench.Choose(46);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  // The registered file becomes the remembered part path.
  EXPECT_EQ(PartPath(), CString(path));
  partfile::Contents c = ReadFile(path);
  // The extent is centred too: 100 - 150 = -50 and 100 - 120 = -20, with the opposite corner at
  // (50, 20).
  EXPECT_EQ(c.lo.x, -50.0);
  EXPECT_EQ(c.lo.y, -20.0);
  EXPECT_EQ(c.hi.x, 50.0);
  EXPECT_EQ(c.hi.y, 20.0);
  // The file holds one block, and the two selected strokes sit inside it.
  ASSERT_EQ(c.list->GetCount(), 1);
  auto* block = static_cast<CBlock*>(c.list->GetHead());
  ASSERT_EQ(block->GetSourceList()->GetCount(), 2);
  auto* box = static_cast<CLine*>(block->GetSourceList()->GetAt(0));
  EXPECT_EQ(box->GetPt(0)->x, -50.0);
  // Point 2 is the corner (200, 140), so y becomes 140 - 120 = 20.
  EXPECT_EQ(box->GetPt(2)->y, 20.0);
  // The drawing keeps its strokes where they were.
  EXPECT_EQ(view.StrokeCount(), 2);
  // Centring must work on copies; moving the selected strokes themselves would shift the user's
  // drawing.
  EXPECT_EQ(view.LineAt(0)->GetPt(0)->x, 100.0);
  // The file dialog offered part files.
  const PromptRecord& file = prompts.Shown()[1];
  // Record 0 is the CSavePart dialog and record 1 the file dialog opened from inside it. The kind
  // is asserted before the file fields are read.
  ASSERT_EQ(file.kind, PromptRecord::Kind::FileDialog);
  // Not an open dialog: registering asks for a name to save under.
  EXPECT_FALSE(file.file.open);
  EXPECT_EQ(file.file.filter, "部品ﾌｧｲﾙ (*.zrp)|*.zrp|全てのﾌｧｲﾙ(*.*)|*.*||");
}

TEST_F(PartCommand, RegisteringWithNothingSelectedWritesNothing) {
  bench.Choose(46);
  // With no selection the command stays current and asks for one, unlike the test above where it
  // had strokes to work on.
  ASSERT_NE(Command(), nullptr);
  CString guide;
  Command()->GetGuideString(guide);
  EXPECT_EQ(guide, "登録する図形を選択してください。");
  view.Enter();  // the selection phase ends with nothing selected
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  EXPECT_TRUE(prompts.Shown().empty());
  // The remembered path still has the value ResetPartValues gave it.
  EXPECT_EQ(PartPath(), "部品\\");
}

// ---------------------------------------------------------------- 45

TEST_F(PartCommand, PlacingValveGivesOneBlockNamedValveAtTheClick) {
  CMyObList strokes;
  strokes.AddTail(NewLine({{-10, 0}, {10, 0}}));
  strokes.AddTail(NewLine({{0, -5}, {0, 5}}));
  const std::string path = dir / "valve.zrp";
  CString error;
  // The part file is written directly, without command 46, so a fault in registering cannot fail
  // this test. The corners match the extent of the two lines, centred on the origin.
  ASSERT_TRUE(partfile::Write(CString(path), CDib(), CDPoint(-10, -5), CDPoint(10, 5), strokes, view.GetLTypeArray(),
                              view.GetLayerActivation(), error));
  strokes.DeleteAll();
  // The browser starts from the remembered path, which is why its first name already reads
  // valve.zrp and OK is enough.
  PartPath() = CString(path);
  // Set before the command runs, so that the layer of the placed part can be told from a default
  // one.
  view.SetActiveLayer(2);
  prompts.ExpectDialog(DialogScript("CLoadPart").ExpectText(CLoadPart::IDC_NAME1, "valve.zrp").Press(IDOK));
  bench.Choose(45);
  ASSERT_NE(Command(), nullptr);
  CString guide;
  Command()->GetGuideString(guide);
  EXPECT_EQ(guide, "部品を追加する位置を指定してください。");
  view.Move(250, 180);
  // The horizontal line runs from 10 left to 10 right of the cursor, here x 240 to 260, so (245,
  // 180) lies on it.
  EXPECT_TRUE(view.Lit(245, 180));  // the part follows the cursor
  view.Move(300, 200);
  // The band has moved to x 290 to 310 at y 200, and its old position must have been erased.
  EXPECT_FALSE(view.Lit(245, 180));
  view.Click(300, 200);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  ASSERT_EQ(view.StrokeCount(), 1);
  auto* block = dynamic_cast<CBlock*>(view.StrokeAt(0));
  ASSERT_NE(block, nullptr);
  // The block takes the file's name without folder and extension, the rule checked in the PartName
  // test at the end.
  EXPECT_EQ(block->GetName(), "valve");
  EXPECT_EQ(block->GetProperty(PROP_LAYER), 2);
  ASSERT_EQ(block->GetSourceList()->GetCount(), 2);
  auto* first = static_cast<CLine*>(block->GetSourceList()->GetAt(0));
  // The line's start at -10 lands at 300 - 10 = 290.
  EXPECT_EQ(first->GetPt(0)->x, 290.0);
  EXPECT_EQ(first->GetPt(1)->y, 200.0);
  // The layer has to reach the strokes inside the block, not just the block itself.
  EXPECT_EQ(first->GetProperty(PROP_LAYER), 2);
  // Placing a block with two lines counts as one operation in the store.
  EXPECT_EQ(view.Store().GetSubOpCount(), 1);
  ExpectScreenIsARepaint();
  // On the vertical line, which runs from y 195 to 205 at x 300.
  EXPECT_TRUE(view.Lit(300, 203));
  EXPECT_FALSE(view.Lit(245, 180));
}

TEST_F(PartCommand, CancellingTheBrowserEndsWithNoChange) {
  prompts.ExpectDialog(DialogScript("CLoadPart").Close());
  bench.Choose(45);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(view.StrokeCount(), 0);
}

TEST_F(PartCommand, EscapeWhilePlacingAddsNothingAndLeavesNoBand) {
  CMyObList strokes;
  strokes.AddTail(NewLine({{-10, 0}, {10, 0}}));
  const std::string path = dir / "p.zrp";
  CString error;
  // The line is flat, so both corners have y 0, and the line type and layer arguments may be null.
  ASSERT_TRUE(partfile::Write(CString(path), CDib(), CDPoint(-10, 0), CDPoint(10, 0), strokes, nullptr, nullptr, error));
  strokes.DeleteAll();
  PartPath() = CString(path);
  prompts.ExpectDialog(DialogScript("CLoadPart").Press(IDOK));
  bench.Choose(45);
  view.Move(200, 200);
  EXPECT_TRUE(view.Lit(195, 200));
  view.Escape();
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(view.StrokeCount(), 0);
  // Escape has to erase the band that the last move drew, not just end the command.
  EXPECT_FALSE(view.Lit(195, 200));
  ExpectScreenIsARepaint();
}

TEST_F(PartCommand, RegisteringWhatTheSelectorPicksAfterTheCommandStarted) {
  view.Store().AddTail(NewLine({{100, 100}, {200, 100}}));
  view.Store().AddTail(NewLine({{100, 300}, {180, 300}}));
  view.Paint();
  bench.Choose(46);
  // Lies on the first line only; the second is 200 units away.
  view.Click(150, 100);  // the selector of the current mode takes the click
  const std::string path = dir / "one.zrp";
  prompts.ExpectDialog(DialogScript("CSavePart").Press(CSavePart::IDC_REGISTER).ExpectFile(CString(path)).Press(IDOK));
  // Enter closes the selection phase and leads to the dialog, so the script is queued just before
  // it.
  view.Enter();
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  partfile::Contents c = ReadFile(path);
  ASSERT_EQ(c.list->GetCount(), 1);
  CStrokeList* inside = static_cast<CBlock*>(c.list->GetHead())->GetSourceList();
  ASSERT_EQ(inside->GetCount(), 1);
  EXPECT_EQ(static_cast<CLine*>(inside->GetAt(0))->GetPt(0)->x, -50.0);
  // A single flat line has no height. Had the second line been taken as well, y would run from 100
  // to 300 and the lower corner would be -100.
  EXPECT_EQ(c.lo.y, 0.0);
}

// ---------------------------------------------------------------- 47

TEST_F(PartCommand, CrossHatchOfATriangleWithDoubleLines) {
  // The second pitch applies to double lines only, so its field is disabled until that style is
  // checked. An angle of 200 is refused with a message naming the limit 180 and the dialog stays
  // open; the script then corrects it to 30 and presses OK again.
  prompts.ExpectDialog(DialogScript("CCrossHatch")
                           .ExpectText(CCrossHatch::IDC_ANGLE, "45")
                           .ExpectText(CCrossHatch::IDC_PITCH2, "0.5")
                           .ExpectEnabled(CCrossHatch::IDC_PITCH2, false)
                           .SetCheck(CCrossHatch::IDC_DOUBLE)
                           .ExpectEnabled(CCrossHatch::IDC_PITCH2)
                           .Do([](CDialog& d) { EXPECT_EQ(static_cast<CCrossHatch&>(d).GetPicture(), 174); })
                           .SetText(CCrossHatch::IDC_ANGLE, "200")
                           .Press(IDOK)
                           .ExpectMessage("180")
                           .SetText(CCrossHatch::IDC_ANGLE, "30")
                           .SetText(CCrossHatch::IDC_PITCH1, "3")
                           .Press(IDOK));
  bench.Choose(47);
  ASSERT_NE(Command(), nullptr);
  // The dialog runs as the command starts, so the pattern is settled before the first corner is
  // clicked.
  EXPECT_EQ(static_cast<CCom47*>(Command())->GetPatternName(), "_DOUBLE_CROSS");
  EXPECT_EQ(PartValues().nCrossStyle, 1);
  EXPECT_EQ(PartValues().dCrossAngle, 30.0);
  view.Click(100, 100);
  view.Click(200, 100);
  view.Click(200, 200);
  // Only stretches the band towards (150, 300). Enter closes the outline with the three clicked
  // corners, and this point must not become a fourth.
  view.Move(150, 300);
  view.Enter();
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);  // one hatch per command
  ASSERT_EQ(view.StrokeCount(), 1);
  auto* hatch = dynamic_cast<CHatch*>(view.StrokeAt(0));
  ASSERT_NE(hatch, nullptr);
  EXPECT_EQ(hatch->GetPatternName(), "_DOUBLE_CROSS");
  EXPECT_EQ(hatch->GetAngle(), 30.0);
  EXPECT_EQ(hatch->GetPitch1(), 3.0);
  // Left untouched in the dialog, so the 0.5 it showed is used.
  EXPECT_EQ(hatch->GetPitch2(), 0.5);
  EXPECT_EQ(hatch->IsShowEdge(), 0);
  ExpectScreenIsARepaint();
  EXPECT_FALSE(view.Lit(150, 250));  // nothing outside the triangle
}

TEST_F(PartCommand, CrossHatchOutlineOfTwoPointsAddsNothing) {
  prompts.ExpectDialog(DialogScript("CCrossHatch").Press(IDOK));
  bench.Choose(47);
  // Two points enclose no area, so Enter must end the command without a hatch and wipe the band.
  view.Click(100, 100);
  view.Click(200, 100);
  view.Enter();
  bench.Pump();
  EXPECT_EQ(view.StrokeCount(), 0);
  ExpectScreenIsARepaint();
}

// Styles outside 0 to 3, here 4 and -1, fall back to the normal cross for both name and picture.
TEST_F(PartCommand, StyleNamesAndPictures) {
  const struct {
    int style;
    const char* name;
    int picture;
  } cases[] = {{0, "_NORMAL_CROSS", 173}, {1, "_DOUBLE_CROSS", 174}, {2, "_RECT_CROSS", 175},
               {3, "_DIAMOND_CROSS", 176}, {4, "_NORMAL_CROSS", 173}, {-1, "_NORMAL_CROSS", 173}};
  for (const auto& c : cases) {
    EXPECT_STREQ(CCrossHatch::PatternName(c.style), c.name) << c.style;
    EXPECT_EQ(CCrossHatch::PictureId(c.style), c.picture) << c.style;
  }
}

// ---------------------------------------------------------------- 49 and 48

class HatchPattern : public PartCommand {
 protected:
  // All three lines lie inside the rectangle from (0, 0) to (40, 20) without touching its edges,
  // so the picked cell and the extent of the strokes differ.
  void AddThreeLines() {
    view.Store().AddTail(NewLine({{5, 5}, {35, 5}}));
    view.Store().AddTail(NewLine({{5, 10}, {35, 15}}));
    view.Store().AddTail(NewLine({{20, 2}, {20, 18}}));
    view.Paint();
  }
  // Picks the cell by two opposite corners, with a move between them so that a band is drawn.
  // Dialogs and messages that follow must be queued before this is called.
  void Rectangle() {
    view.Click(0, 0);
    view.Move(40, 20);
    view.Click(40, 20);
    bench.Pump();
  }
};

TEST_F(HatchPattern, ARectangleWithThreeLinesStoresTheLinesAndTheCell) {
  AddThreeLines();
  const std::string path = dir / "p.hat";
  prompts.ExpectDialog(DialogScript("CSavePart")
                           .Press(CSavePart::IDC_REGISTER)
                           .ExpectFile(CString(path))
                           .Do([](CDialog& d) {
                             // The preview: a dotted grey frame around the cell.
                             const CDib& pic = static_cast<CSavePart&>(d).GetPicture();
                             CDC dc;
                             dc.CreateImage(CSavePart::kPreviewWidth, CSavePart::kPreviewHeight);
                             ASSERT_TRUE(dc.StretchPicture(0, 0, CSavePart::kPreviewWidth, CSavePart::kPreviewHeight,
                                                           pic.GetBytes()));
                             const CViewInfo& v = static_cast<CSavePart&>(d).GetPreviewView();
                             // A corner of the centred 40 by 20 cell; the loop reads 40 pixels to
                             // the right of it along the frame.
                             const CPoint corner = v.PapToView(CDPoint(-20, 10));
                             int grey = 0;
                             for (int x = corner.x; x < corner.x + 40; ++x)
                               if (dc.GetPixel(x, corner.y) == RGB(128, 128, 128)) ++grey;
                             EXPECT_GT(grey, 5);
                             EXPECT_LT(grey, 40);  // dotted
                             // Where the line at y = 5 and the upright at x = 20 cross once
                             // centred: (20, 5) less (20, 10) gives (0, -5).
                             const CPoint line = v.PapToView(CDPoint(0, -15 + 10));
                             EXPECT_EQ(dc.GetPixel(line.x, line.y), RGB(255, 255, 255));
                           })
                           .Press(IDOK));
  bench.Choose(49);
  Rectangle();
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(HatchPath(), CString(path));
  partfile::Contents c = ReadFile(path);
  // The extent is the picked rectangle, which sets how the pattern repeats. The strokes alone span
  // x 5 to 35 and would give -15.
  EXPECT_EQ(c.lo.x, -20.0);
  EXPECT_EQ(c.lo.y, -10.0);
  EXPECT_EQ(c.hi.x, 20.0);
  EXPECT_EQ(c.hi.y, 10.0);
  ASSERT_EQ(c.list->GetCount(), 1);
  CStrokeList* inside = static_cast<CBlock*>(c.list->GetHead())->GetSourceList();
  ASSERT_EQ(inside->GetCount(), 3);
  for (CStroke* s : *inside) EXPECT_EQ(s->GetStrokeType(), STROKE_LINE);
  auto* first = static_cast<CLine*>(inside->GetAt(0));
  // The start (5, 5) less the cell's centre (20, 10) gives (-15, -5).
  EXPECT_EQ(first->GetPt(0)->x, -15.0);
  EXPECT_EQ(first->GetPt(0)->y, -5.0);
  EXPECT_EQ(view.StrokeCount(), 3);  // the drawing is unchanged
  ExpectScreenIsARepaint();
}

TEST_F(HatchPattern, ARectangleWithoutLinesIsRefused) {
  // Starts at x 100, outside the rectangle to be picked, so the drawing has a line but the cell
  // has none.
  view.Store().AddTail(NewLine({{100, 100}, {120, 100}}));
  view.Paint();
  bench.Choose(49);
  prompts.AnswerMessageBox(IDOK, "直線を含んだ領域を選択してください");
  Rectangle();
  EXPECT_EQ(Command(), nullptr);
  ASSERT_NE(LastMessage(), nullptr);
  EXPECT_EQ(LastMessage()->caption, "ﾊｯﾁﾊﾟﾀｰﾝの登録");
  // A refused cell leaves the remembered hatch path as it was reset.
  EXPECT_EQ(HatchPath(), "ハッチ\\");
  ExpectScreenIsARepaint();
}

TEST_F(HatchPattern, OtherStrokesInTheRectangleAreLeftOutWithAWarning) {
  AddThreeLines();
  // Inside the rectangle, so it is picked and has to be filtered out by its type.
  view.Store().AddTail(new CText("A", CDPoint(10, 12), 3, 3, 0, 0));
  const std::string path = dir / "q.hat";
  bench.Choose(49);
  // The warning does not end the command: the save dialog follows it, so both answers are queued
  // before the rectangle is clicked.
  prompts.AnswerMessageBox(IDOK, "ﾊｯﾁﾊﾟﾀｰﾝは直線のみで構成されます。");
  prompts.ExpectDialog(DialogScript("CSavePart").Press(CSavePart::IDC_REGISTER).ExpectFile(CString(path)).Press(IDOK));
  Rectangle();
  partfile::Contents c = ReadFile(path);
  EXPECT_EQ(static_cast<CBlock*>(c.list->GetHead())->GetSourceList()->GetCount(), 3);
}

TEST_F(HatchPattern, APatternHatchDrawsTheSameAfterItsFileIsDeleted) {
  // The pattern: three lines in a 40 x 20 cell.
  CMyObList cell;
  cell.AddTail(NewLine({{-15, -5}, {15, -5}}));
  cell.AddTail(NewLine({{-15, 0}, {15, 5}}));
  cell.AddTail(NewLine({{0, -8}, {0, 8}}));
  const std::string path = dir / "cell.hat";
  CString error;
  ASSERT_TRUE(partfile::Write(CString(path), CDib(), CDPoint(-20, -10), CDPoint(20, 10), cell, nullptr, nullptr, error));
  cell.DeleteAll();
  HatchPath() = CString(path);
  prompts.ExpectDialog(DialogScript("CLoadPart").Select(CLoadPart::IDC_SCALE, 6).Press(IDOK));
  bench.Choose(48);
  ASSERT_NE(Command(), nullptr);
  view.Click(100, 100);
  view.Click(300, 100);
  view.Click(300, 250);
  view.Click(100, 250);
  view.Enter();
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  ASSERT_EQ(view.StrokeCount(), 1);
  auto* hatch = dynamic_cast<CHatch*>(view.StrokeAt(0));
  ASSERT_NE(hatch, nullptr);
  // A pattern from a file is named by its full path, where the cross hatches carry a style name.
  EXPECT_EQ(hatch->GetPatternName(), CString(path));
  std::vector<CHatch::Segment> before;
  hatch->GenerateLines(before);
  // The outline is 200 by 150 and a cell 40 by 20, about 37 cells of three lines each, so 20 is a
  // loose lower bound.
  EXPECT_GT(before.size(), 20u);
  view.Paint();
  const std::vector<COLORREF> picture = view.Pixels();
  // The cells are laid out from the paper's origin: -5 + 6 * 20 = 115, and the line covers x 105
  // to 135 there.
  EXPECT_TRUE(view.Lit(110, 115));  // the cell's line at y = -5, repeated every 20 mm
  EXPECT_TRUE(view.Lit(120, 125));  // its line at x = 0, repeated every 40 mm

  // From here on the hatch has to draw from what it holds itself, since the path in its name leads
  // nowhere.
  std::filesystem::remove(path);
  view.Paint();
  EXPECT_TRUE(picture == view.Pixels());
  // Saved and read again without the file: the same lines.
  CArchive out;
  out.WriteObject(hatch);
  auto in = CArchive::ForLoading(out.TakeBuffer());
  // The object read back belongs to this test and is freed by the pointer; the hatch it came from
  // stays in the store.
  std::unique_ptr<CObject> read(in->ReadObject(nullptr));
  auto* again = dynamic_cast<CHatch*>(read.get());
  ASSERT_NE(again, nullptr);
  std::vector<CHatch::Segment> after;
  again->GenerateLines(after);
  // Fatal on a mismatch, because the loop below indexes both lists by the size of one.
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].first.x, before[i].first.x);
    EXPECT_EQ(after[i].second.y, before[i].second.y);
  }
}

TEST_F(HatchPattern, AnUnreadablePatternFileIsReportedAndAddsNothing) {
  const std::string path = dir / "bad.hat";
  ASSERT_TRUE(testsupport::WriteBytes(path, "not a pattern"));
  HatchPath() = CString(path);
  // The browser accepts the broken file. The error appears only when the outline is closed, so the
  // message is queued just before Enter.
  prompts.ExpectDialog(DialogScript("CLoadPart").Press(IDOK));
  bench.Choose(48);
  view.Click(100, 100);
  view.Click(300, 100);
  view.Click(300, 250);
  prompts.AnswerMessageBox(IDOK, "ﾊｯﾁﾊﾟﾀｰﾝﾌｧｲﾙを読み込めません");
  view.Enter();
  bench.Pump();
  EXPECT_EQ(view.StrokeCount(), 0);
  EXPECT_EQ(Command(), nullptr);
  ExpectScreenIsARepaint();
}

// Only what follows the last dot of the file name goes, whatever its length: a.b.zr keeps a.b.
// Both slashes separate folders, and a dot in a folder name, as in /p.d/noext, does not count.
TEST(PartName, TheRealExtensionIsStripped) {
  EXPECT_EQ(PartNameFromPath("/parts/valve.zrp"), "valve");
  EXPECT_EQ(PartNameFromPath("部品\\弁.zrp"), "弁");
  EXPECT_EQ(PartNameFromPath("/p/valve.parts"), "valve");
  EXPECT_EQ(PartNameFromPath("/p/a.b.zr"), "a.b");
  EXPECT_EQ(PartNameFromPath("/p.d/noext"), "noext");
}

}  // namespace
