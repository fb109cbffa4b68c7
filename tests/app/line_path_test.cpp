// The first line end to end: command 1 driven through the view's command
// holder with clicks in paper coordinates, then the document's strokes,
// undo / redo, and a save and reopen through the native file.
#include <gtest/gtest.h>


#include <QApplication>
#include <QMdiArea>
#include <QImage>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>

#include "app/childframe.h"
#include "app/frameitems.h"
#include "app/mainframe.h"
#include "app/vuxwinapp.h"
#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "tests/app/main_window_fixture.h"
#include "tests/app/widget_app.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/prompter_gtest.h"
#include "framework/commandsset.h"
#include "view/vuxwinview.h"

namespace {

// The fixture turns paper coordinates into client pixels and hands them to the view's command
// holder, so a test runs picking, snapping and the command itself without Qt mouse events. Results
// are read back from the document's store, by index in its stroke list. Calls that a command posts
// wait in the base fixture's queue, so a test that depends on one has to call Pump() before it
// looks.
class LinePath : public MainWindowTest {
 protected:

  // The result is in whole pixels, so a paper point is rounded here; without grid snap a click can
  // only be expected back to within a pixel.
  CPoint ToClient(double x, double y) { return view->GetViewInfo()->PapToView(x, y); }
  // The move comes first, as a real pointer arrives before it presses, and all three calls use the
  // same pixel. Nothing is pumped here.
  void Click(double x, double y) {
    view->GetCommands()->OnMouseMove(ToClient(x, y));
    view->GetCommands()->OnLButtonDown(ToClient(x, y));
    view->GetCommands()->OnLButtonUp(ToClient(x, y));
  }
  CObjManage* Store() { return child->GetDocument()->GetObjManage(); }
  int StrokeCount() { return Store()->GetStrokeList()->GetCount(); }
  // Gives null when the stroke is of another kind. Check StrokeCount() first, so that the index
  // exists.
  CLine* LineAt(int i) { return dynamic_cast<CLine*>(Store()->GetStrokeList()->GetAt(i)); }

};

TEST_F(LinePath, TwoClicksInGridModeGiveOneLineWithThoseEnds) {
  frame->SetSnapMode(COORD_GRID);  // clicks land on the 10 mm grid: exact paper points
  frame->SetCurrentCommand(1);
  ASSERT_NE(view->GetCommands()->GetCurrent(), nullptr);
  EXPECT_EQ(frame->GuidePaneText(), CString("直線の開始位置を指定してください。"));

  // Both clicks miss the grid points: (101, 99) snaps to (100, 100) and (302, 198) to (300, 200).
  // The exact checks below therefore cover the snap as well as the line.
  Click(101, 99);
  // The first click is held by the command alone; the store gets a stroke only when the end point
  // is known.
  EXPECT_EQ(StrokeCount(), 0);
  EXPECT_EQ(frame->GuidePaneText(), CString("直線の終了位置を指定してください。"));
  Click(302, 198);
  Pump();

  ASSERT_EQ(StrokeCount(), 1);
  CLine* line = LineAt(0);
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->GetSize(), 2);
  EXPECT_DOUBLE_EQ(line->GetPt(0)->x, 100.0);
  EXPECT_DOUBLE_EQ(line->GetPt(0)->y, 100.0);
  EXPECT_DOUBLE_EQ(line->GetPt(1)->x, 300.0);
  EXPECT_DOUBLE_EQ(line->GetPt(1)->y, 200.0);
  // The command stays current for the next line.
  EXPECT_NE(view->GetCommands()->GetCurrent(), nullptr);
  EXPECT_TRUE(child->GetDocument()->IsModified());
}

TEST_F(LinePath, FreeClicksLandWithinOnePixel) {
  frame->SetCurrentCommand(1);
  Click(120.3, 80.7);
  Click(410.9, 333.1);
  // Checked without Pump(): the stroke is in the store by the time the second click returns.
  ASSERT_EQ(StrokeCount(), 1);
  // The zoom factor is pixels per paper unit, so its inverse is the paper length of one pixel: a
  // factor of 2 would allow 0.5.
  double tol = 1.0 / view->GetViewInfo()->GetZoomFactor();
  CLine* line = LineAt(0);
  EXPECT_NEAR(line->GetPt(0)->x, 120.3, tol);
  EXPECT_NEAR(line->GetPt(0)->y, 80.7, tol);
  EXPECT_NEAR(line->GetPt(1)->x, 410.9, tol);
  EXPECT_NEAR(line->GetPt(1)->y, 333.1, tol);
}

// A line of no length is kept with both of its points, not dropped or reduced to one.
TEST_F(LinePath, TwoClicksAtOnePointStillGiveALine) {
  frame->SetSnapMode(COORD_GRID);
  frame->SetCurrentCommand(1);
  Click(50, 50);
  Click(50, 50);
  ASSERT_EQ(StrokeCount(), 1);
  EXPECT_EQ(LineAt(0)->GetSize(), 2);
}

TEST_F(LinePath, UndoTakesTheLineAwayAndRedoBringsItBack) {
  frame->SetSnapMode(COORD_GRID);
  frame->SetCurrentCommand(1);
  // Four clicks give two separate lines, (10, 10) to (20, 20) and (30, 30) to (40, 40): the
  // command starts afresh after each end point and does not chain from it.
  Click(10, 10);
  Click(20, 20);
  Click(30, 30);
  Click(40, 40);
  ASSERT_EQ(StrokeCount(), 2);
  CVuxWinDoc* doc = child->GetDocument();
  ASSERT_TRUE(doc->CanUndo());
  // Cleared first, so that the flag seen after OnUndo() can only come from the undo. The same is
  // done before the redo.
  doc->SetModifiedFlag(false);
  doc->OnUndo();
  EXPECT_EQ(StrokeCount(), 1);
  EXPECT_TRUE(doc->IsModified());
  doc->OnUndo();
  EXPECT_EQ(StrokeCount(), 0);
  EXPECT_FALSE(doc->CanUndo());
  doc->SetModifiedFlag(false);
  doc->OnRedo();
  EXPECT_EQ(StrokeCount(), 1);
  EXPECT_TRUE(doc->IsModified());
  // Redo replays in drawing order: the end at 20 belongs to the first line, while the second would
  // give 40.
  EXPECT_DOUBLE_EQ(LineAt(0)->GetPt(1)->x, 20.0);
}

TEST_F(LinePath, EscapeEndsTheCommandAfterItsHandlerReturned) {
  frame->SetCurrentCommand(1);
  Click(10, 10);
  view->SendCommand(ID_OPERATION_END);
  // The end is posted: the command is still there until the queue runs.
  EXPECT_NE(view->GetCommands()->GetCurrent(), nullptr);
  Pump();
  EXPECT_EQ(view->GetCommands()->GetCurrent(), nullptr);
  EXPECT_EQ(frame->GetCommandNumber(), 0);
  // The half-drawn line was discarded.
  EXPECT_EQ(StrokeCount(), 0);
  // The command number is 0 by now, but the holder still remembers the last command and its name
  // for repeating it.
  EXPECT_EQ(view->GetCommands()->GetLastCommand(), 1);
  EXPECT_STREQ(view->GetCommands()->GetRepeatName(), "直線");
}

TEST_F(LinePath, ChoosingTheRunningCommandAgainEndsIt) {
  frame->SetCurrentCommand(1);
  // This way of ending takes effect at once: the checks follow without Pump(), unlike the end sent
  // by ID_OPERATION_END.
  frame->SetCurrentCommand(1);
  EXPECT_EQ(view->GetCommands()->GetCurrent(), nullptr);
  EXPECT_EQ(frame->GetCommandNumber(), 0);
}

TEST_F(LinePath, StepBackForgetsTheFirstPoint) {
  frame->SetSnapMode(COORD_GRID);
  frame->SetCurrentCommand(1);
  Click(10, 10);
  // The command goes back to waiting for a start, so (50, 50) begins the line and (60, 60) ends
  // it. If the point were kept, (50, 50) would finish a line starting at 10.
  view->SendCommand(ID_BACK_POINT);
  Click(50, 50);
  Click(60, 60);
  ASSERT_EQ(StrokeCount(), 1);
  EXPECT_DOUBLE_EQ(LineAt(0)->GetPt(0)->x, 50.0);
}

TEST_F(LinePath, RubberBandIsDrawnInXorAndLeavesNoTrace) {
  frame->SetSnapMode(COORD_GRID);
  frame->SetCurrentCommand(1);
  view->OnDraw();
  Click(100, 100);
  // A copy with its own pixels, so that later drawing on the view's image cannot change the
  // picture compared against.
  QImage before = view->ScreenImage().copy();
  view->GetCommands()->OnMouseMove(ToClient(200, 150));
  QImage during = view->ScreenImage().copy();
  EXPECT_NE(before, during);  // the band is on the screen
  // Back to the first point: the band shrinks to nothing and the picture is as before.
  view->GetCommands()->OnMouseMove(ToClient(100, 100));
  // Leaves a band of some length on the screen, so that ending the command has something to erase.
  view->GetCommands()->OnMouseMove(ToClient(300, 50));
  view->SendCommand(ID_OPERATION_END);
  // Compared without Pump(): the band has to be gone when the message returns, even though the end
  // of the command is still queued.
  EXPECT_EQ(view->ScreenImage(), before);
}

TEST_F(LinePath, SaveAndReopenGiveTheSameStroke) {
  frame->SetSnapMode(COORD_GRID);
  frame->SetCurrentCommand(1);
  Click(100, 100);
  Click(300, 200);
  ASSERT_EQ(StrokeCount(), 1);
  // The process id keeps test processes running side by side out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("zorek5_line_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  CString path((dir / "line.zrv").string());
  CString error;
  ASSERT_TRUE(child->GetDocument()->DoFileSave(path, error)) << error.c_str();
  EXPECT_FALSE(child->GetDocument()->IsModified());
  EXPECT_EQ(child->GetDocument()->GetHeaderText(), CString("ZOREK5 ver7.00 DATE 2020/06/29"));

  // The same path again only brings its window up: the copy is read instead.
  CString copy((dir / "line_copy.zrv").string());
  std::filesystem::copy_file(path.str(), copy.str());
  ASSERT_TRUE(frame->OpenDocument(copy));
  CChildFrame* reopened = frame->ActiveChild();
  // Were this the same window, the checks below would compare the drawing with itself.
  ASSERT_NE(reopened, child);
  CMyObList* list = reopened->GetDocument()->GetObjManage()->GetStrokeList();
  ASSERT_EQ(list->GetCount(), 1);
  auto* line = dynamic_cast<CLine*>(list->GetAt(0));
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->GetSize(), 2);
  EXPECT_DOUBLE_EQ(line->GetPt(0)->x, 100.0);
  EXPECT_DOUBLE_EQ(line->GetPt(1)->y, 200.0);
  // LineAt() still reads the first window's document, so this compares the layer read from the
  // file with the one saved.
  EXPECT_EQ(line->GetProperty(PROP_LAYER), LineAt(0)->GetProperty(PROP_LAYER));
  std::filesystem::remove_all(dir);
}

// Ctrl+Z or Ctrl+X while "指定点でカット" holds a picked line and a cut
// point: the command ends, and Enter afterwards finishes nothing.
TEST_F(LinePath, UndoOrCutWhileACommandHoldsAPickedLineEndsIt) {
  for (UINT key : {UINT(ID_EDIT_UNDO), UINT(ID_EDIT_CUT)}) {
    SCOPED_TRACE(key == ID_EDIT_UNDO ? "undo" : "cut");
    // Both rounds share one window, and the undo round leaves its redone line behind; the counts
    // below need an empty store.
    Store()->RemoveAllStrokes();
    frame->SetSnapMode(COORD_GRID);
    frame->SetCurrentCommand(1);
    Click(100, 100);
    Click(300, 100);
    Pump();
    frame->SetCurrentCommand(1);  // ends it
    Pump();
    ASSERT_EQ(StrokeCount(), 1);
    frame->SetCurrentCommand(31);
    Pump();
    Click(200, 100);  // the line
    // The point lies between the ends at 100 and 300, so a confirmed cut would have a place to
    // divide the line.
    Click(250, 100);  // a cut point
    ASSERT_NE(view->GetCommands()->GetCurrent(), nullptr);
    frame->OnCommand(key);
    Pump();
    EXPECT_EQ(view->GetCommands()->GetCurrent(), nullptr) << "the command ended";
    EXPECT_EQ(frame->GetCommandNumber(), 0);
    // After an undo the picked line has left the store; a command still holding it would now work
    // on a stroke the drawing no longer has.
    frame->SendViewCommand(ID_ENTRY_CONFIRM);
    Pump();
    if (key == ID_EDIT_UNDO) {
      EXPECT_EQ(StrokeCount(), 0) << "the line drawn last is undone, and nothing is cut";
      // Brings the line back, so that the checks below hold for both keys.
      frame->OnCommand(ID_EDIT_REDO);
    }
    ASSERT_EQ(StrokeCount(), 1);
    ASSERT_NE(LineAt(0), nullptr);
    EXPECT_EQ(LineAt(0)->GetSize(), 2) << "whole";
    frame->SetSnapMode(COORD_GRID);  // chosen again: free
  }
}

TEST_F(LinePath, AFileAlreadyOpenIsNotReadAgainItsWindowComesUp) {
  auto dir = std::filesystem::temp_directory_path() / ("zorek5_twice_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  CString path((dir / "twice.zrv").string());
  CString error;
  ASSERT_TRUE(child->GetDocument()->DoFileSave(path, error)) << error.c_str();
  CChildFrame* other = frame->NewDocument();
  ASSERT_EQ(frame->ActiveChild(), other);
  const auto before = frame->MdiArea()->subWindowList().size();
  // The second spelling has a "." folder in it: another string for the same file, which must still
  // be recognised.
  for (const std::string& spelling : {path.str(), (dir / "." / "twice.zrv").string()}) {
    SCOPED_TRACE(spelling);
    // Needed in each round: the first one leaves child active, and the last check would then prove
    // nothing.
    frame->MdiArea()->setActiveSubWindow(other);
    ASSERT_TRUE(frame->OpenDocument(CString(spelling)));
    EXPECT_EQ(frame->MdiArea()->subWindowList().size(), before);
    EXPECT_EQ(frame->ActiveChild(), child);
  }
  std::filesystem::remove_all(dir);
}

TEST_F(LinePath, AFileThatIsNotADrawingIsRefusedAndNothingOpens) {
  auto dir = std::filesystem::temp_directory_path() / ("zorek5_bad_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto path = dir / "bad.zrv";
  {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("this is not a drawing", f);
    std::fclose(f);
  }
  TestPrompter script;
  // The answer is queued beforehand because the message box is raised inside OpenDocument().
  script.AnswerMessageBox(IDOK);
  int before = frame->MdiArea()->subWindowList().size();
  EXPECT_FALSE(frame->OpenDocument(CString(path.string())));
  EXPECT_EQ(frame->MdiArea()->subWindowList().size(), before);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_NE(script.Shown()[0].text.Find("ZOREK5 の図面ファイルではありません"), -1);  // told by its first bytes
  std::filesystem::remove_all(dir);
}

TEST_F(LinePath, FilesDroppedOnTheMainWindowOpenEachAndABadOneIsReported) {
  frame->SetSnapMode(COORD_GRID);
  frame->SetCurrentCommand(1);
  Click(100, 100);
  Click(300, 200);
  auto dir = std::filesystem::temp_directory_path() / ("zorek5_drop_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  CString error;
  // Saved under a name of its own (a drawing open already would only come up).
  ASSERT_TRUE(child->GetDocument()->DoFileSave(CString((dir / "open.zrv").string()), error)) << error.c_str();
  std::filesystem::copy_file(dir / "open.zrv", dir / "a.zrv");
  std::filesystem::copy_file(dir / "open.zrv", dir / "b.zrv");
  {
    FILE* f = std::fopen((dir / "bad.zrv").c_str(), "wb");
    std::fputs("this is not a drawing", f);
    std::fclose(f);
  }
  TestPrompter script;
  script.AnswerMessageBox(IDOK);
  const int before = frame->MdiArea()->subWindowList().size();
  // The bad file stands between two good ones, so b.zrv opens only if the refusal does not stop
  // the rest.
  frame->DropFiles({CString((dir / "a.zrv").string()), CString((dir / "bad.zrv").string()),
                    CString((dir / "b.zrv").string())});
  Pump();
  EXPECT_EQ(frame->MdiArea()->subWindowList().size(), before + 2);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_NE(script.Shown()[0].text.Find("ZOREK5 の図面ファイルではありません"), -1);  // told by its first bytes
  EXPECT_EQ(frame->ActiveChild()->GetDocument()->GetObjManage()->GetStrokeList()->GetCount(), 1);
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

TEST_F(LinePath, ALineHandedOverIsOnTheScreenAndStaysAfterARepaint) {
  frame->SetSnapMode(COORD_GRID);
  frame->SetCurrentCommand(1);
  Click(100, 100);
  Click(300, 100);
  ASSERT_EQ(StrokeCount(), 1);
  // A point of the line away from grid lines; on the default dark background
  // the first line type is drawn white.
  CPoint mid = ToClient(203, 100);
  // Looks one pixel above and below as well, since rounding may shift the row, and masks out alpha
  // before comparing with white. The image is fetched on each call, so the repaint is seen.
  auto lit = [&] {
    const QImage& img = view->ScreenImage();
    for (int dy = -1; dy <= 1; ++dy)
      if ((img.pixel(mid.x, mid.y + dy) & 0xFFFFFF) == 0xFFFFFF) return true;
    return false;
  };
  EXPECT_TRUE(lit()) << "drawn at once by the command";
  // The repaint draws from the stored strokes, so a line that was only put on the screen would
  // vanish here.
  view->OnDraw();
  EXPECT_TRUE(lit()) << "drawn by the repaint";
}

}  // namespace
