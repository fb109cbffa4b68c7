// What a new user does in the first hour, through the shown main window:
// a window selection copied with Ctrl+C and pasted with Ctrl+V into a new
// drawing, slope frames from picked centre lines, a move that leaves no
// picture behind, the tool windows' first place, the template chooser of a
// first start, a file that is not a drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QAction>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/childframe.h"
#include "app/frameitems.h"
#include "app/mainframe.h"
#include "app/vuxwinapp.h"
#include "dialogs/loadtemplatedlg.h"
#include "document/vuxwindoc.h"
#include "framework/commandsset.h"
#include "framework/snapfilterdlg.h"
#include "framework/xydialog.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/paper.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/dialog.h"
#include "interfaces/win/messages.h"
#include "interfaces/win_qt/dialog_widget.h"
#include "interfaces/win/prompter_gtest.h"
#include "settings/profile_values.h"
#include "settings/registry_settings.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "slope/frames/com101dlg.h"
#include "slope/frames/com105data.h"
#include "slope/frames/com105dlg.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/temp_dir.h"
#include "view/viewclipboard.h"
#include "view/vuxwinview.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLayerQuestion =
    "コピーする図形のレイヤ番号を維持しますか?\n(いいえを押すと現在設定のレイヤに貼り付けます)";

// The main window shown on the screen and active, so that keys reach it as
// the user types them.
class FirstHour : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    savedProfile = AppProfileValues();
    savedSettings = AppFrameSettings();
    QGuiApplication::clipboard()->clear();
    frame->setGeometry(20, 20, 760, 560);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  }
  void TearDown() override {
    for (QMdiSubWindow* sub : frame->MdiArea()->subWindowList())
      if (auto* c = dynamic_cast<CChildFrame*>(sub)) c->GetDocument()->SetModifiedFlag(false);
    MainWindowTest::TearDown();
    AppProfileValues() = savedProfile;
    AppFrameSettings() = savedSettings;
    SetTemplateBaseFolder(CString());
    QGuiApplication::clipboard()->clear();
  }
  CVuxWinView* View() { return frame->ActiveView(); }
  CObjManage* Store(CVuxWinView* v) { return v->GetDocument()->GetObjManage(); }
  QPoint At(double x, double y) {
    const CPoint p = View()->GetViewInfo()->PapToView(x, y);
    return QPoint(p.x, p.y);
  }
  // A click of the left button at a paper point, with the pointer moved there first.
  void Click(double x, double y) {
    QTest::mouseMove(View(), At(x, y));
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, At(x, y));
    Pump();
    // What the event loop does next: the items follow the click.
    QCoreApplication::processEvents();
  }
  void Key(int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(View(), Qt::Key(key), modifiers);
    Pump();
  }
  // The box round every stroke of a store.
  static void Extent(CObjManage* store, CDPoint& lo, CDPoint& hi) {
    lo = CDPoint(1e300, 1e300);
    hi = CDPoint(-1e300, -1e300);
    for (const CStroke* st : store->GetStrokeList()->Items()) {
      CDPoint a, b;
      if (!st->GetMinMax(a, b)) continue;
      lo = CDPoint(std::min(lo.x, a.x), std::min(lo.y, a.y));
      hi = CDPoint(std::max(hi.x, b.x), std::max(hi.y, b.y));
    }
  }
  static CLine* Line(double x1, double y1, double x2, double y2) {
    return new CLine(CDPoint(x1, y1), CDPoint(x2, y2));
  }
  // n short slanted lines off the grid in 100 … 200 × 100 … 140 added to the
  // active drawing as one step, the window painted afresh.
  void AddShortLines(size_t n) {
    CObjManage* store = Store(View());
    for (size_t i = 0; i < n; ++i) {
      const double x = 103 + double(i % 200) * 0.45, y = 104 + double(i / 200 % 30);
      store->AddTail(Line(x, y, x + 20 + double(i % 7), y + 6));
    }
    store->CountOneUp();
    View()->Invalidate();
    View()->repaint();
  }

  CProfileValues savedProfile;
  CFrameSettings savedSettings;
};

// The clipboard's strokes (the private format), or none.
std::unique_ptr<CBlock> ClipboardBlock() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasFormat(viewclipboard::kMimeType)) return nullptr;
  const QByteArray bytes = data->data(viewclipboard::kMimeType);
  CString error;
  return viewclipboard::ReadBlock(std::string_view(bytes.constData(), size_t(bytes.size())), error);
}

TEST_F(FirstHour, CtrlCAfterAWindowSelectionCopiesItAndCtrlVPastesItIntoANewDrawing) {
  CObjManage* from = Store(View());
  from->AddTail(Line(100, 100, 150, 120));
  from->AddTail(Line(110, 130, 140, 160));
  from->AddTail(Line(400, 400, 450, 420));  // outside the window
  // Something older on the clipboard: the far line, copied from the menu.
  frame->SetSnapMode(COORD_GRID);
  Click(425, 410);
  ASSERT_TRUE(frame->QueryItem(ID_EDIT_COPY).enabled);
  frame->Action(ID_EDIT_COPY)->trigger();
  ASSERT_TRUE(ClipboardBlock());
  ASSERT_EQ(ClipboardBlock()->GetSourceList()->GetCount(), 1);
  view->SendCommand(ID_RESET_SNAPALL);

  // 矩形選択 from the menu, a window round the two near lines, Ctrl+C.
  frame->Action(ID_SELECT_RECT)->trigger();
  Click(90, 90);
  Click(170, 170);
  ASSERT_EQ(from->GetSnapLev(), 1);
  Key(Qt::Key_C, Qt::ControlModifier);
  std::unique_ptr<CBlock> copied = ClipboardBlock();
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->GetSourceList()->GetCount(), 2);

  // Ctrl+N (the template chooser cancelled), Ctrl+V: the two lines, once.
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CLoadTemplateDlg").Press(IDCANCEL));
  prompts.AnswerMessageBox(IDYES, kLayerQuestion);
  Key(Qt::Key_N, Qt::ControlModifier);
  ASSERT_NE(View(), view);
  Key(Qt::Key_V, Qt::ControlModifier);
  const auto& pasted = Store(View())->GetStrokeList()->Items();
  ASSERT_EQ(pasted.size(), 2u);
  CDPoint lo, hi;
  ASSERT_TRUE(pasted[0]->GetMinMax(lo, hi));
  EXPECT_EQ(lo.x, 100);
  EXPECT_EQ(hi.y, 120);
  ASSERT_TRUE(pasted[1]->GetMinMax(lo, hi));
  EXPECT_EQ(lo.x, 110);
  EXPECT_EQ(hi.y, 160);
}

TEST_F(FirstHour, TheShortcutsOfCopyAndPasteFollowTheItemsEnabling) {
  // Nothing selected: Ctrl+C leaves the clipboard as it is; nothing on it:
  // Ctrl+V pastes nothing.
  Store(View())->AddTail(Line(100, 100, 150, 120));
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_FALSE(ClipboardBlock());
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Store(View())->GetCount(), 1);
}

// After a confirmed edit the view shows what a fresh repaint shows: the old
// places are painted again.
// Slope frames from two centre lines picked with a window, through the
// slope menu's item: one beam outline round both, one anchor, one undo step.
TEST_F(FirstHour, SlopeFramesFromCentreLinesThroughTheMenu) {
  CObjManage* store = Store(View());
  store->AddTail(Line(100, 150, 200, 150));
  store->AddTail(Line(150, 100, 150, 200));
  store->CountOneUp();
  View()->Invalidate();
  View()->repaint();
  frame->Action(ID_SELECT_RECT)->trigger();
  Click(90, 90);
  Click(210, 210);
  ASSERT_EQ(store->GetSnapLev(), 1);
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom101_Dlg").SetCheck(CCom101_Dlg::IDC_ANCHOR).Press(IDOK));
  ASSERT_NE(frame->Action(32881), nullptr);
  frame->Action(32881)->trigger();
  Pump();
  const std::vector<CStroke*>& strokes = store->GetStrokeList()->Items();
  ASSERT_EQ(strokes.size(), 4u);
  EXPECT_TRUE(static_cast<CLine*>(strokes[2])->IsClosed()) << "the frame outline";
  EXPECT_EQ(strokes[3]->GetStrokeType(), STROKE_ARC) << "the anchor";
  EXPECT_EQ(frame->GetCommandNumber(), 0) << "the command ended itself";
  ASSERT_TRUE(store->OnUndo());
  EXPECT_EQ(store->GetStrokeList()->Items().size(), 2u);
}

// Command 103 from its menu item: the settings dialog, a window round the
// centre lines, Enter, the balloons following the pointer, a click; one
// undo takes them back.
TEST_F(FirstHour, FrameLengthBalloonsThroughTheMenu) {
  CObjManage* store = Store(View());
  const int scale = View()->GetDrawingValue(DV_SCALE);
  for (CLine* l : {Line(100, 150, 160, 150), Line(100, 120, 130, 120)}) {
    l->SetProperties(0, 0, scale);
    store->AddTail(l);
  }
  store->CountOneUp();
  View()->Invalidate();
  View()->repaint();
  frame->Action(ID_SELECT_RECT)->trigger();
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom103_Dlg").Press(IDOK));
  ASSERT_NE(frame->Action(32895), nullptr);
  frame->Action(32895)->trigger();
  Pump();
  EXPECT_EQ(frame->GetCommandNumber(), 103);
  Click(90, 110);
  Click(170, 160);
  Key(Qt::Key_Return, Qt::NoModifier);
  QTest::mouseMove(View(), At(220, 140));
  Pump();
  Click(230, 140);
  const std::vector<CStroke*>& strokes = store->GetStrokeList()->Items();
  ASSERT_EQ(strokes.size(), 4u);
  char first[32], second[32];
  std::snprintf(first, sizeof first, "%.2f", 60.0 * scale / 1000.0);
  std::snprintf(second, sizeof second, "%.2f", 30.0 * scale / 1000.0);
  std::vector<std::string> lengths;
  for (size_t i = 2; i < 4; ++i) {
    ASSERT_EQ(strokes[i]->GetStrokeType(), STROKE_PULLOUT);
    lengths.push_back(static_cast<CPulloutBalloon*>(strokes[i])->GetText()->GetString().str());
  }
  std::sort(lengths.begin(), lengths.end());
  std::vector<std::string> expected{first, second};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(lengths, expected);
  EXPECT_EQ(frame->GetCommandNumber(), 103) << "the command waits for the next selection";
  ASSERT_TRUE(store->OnUndo());
  EXPECT_EQ(store->GetStrokeList()->Items().size(), 2u);
}

// Command 105 from its menu item: a new data set in the quantity dialog,
// "閉じる": the set is the drawing's and the drawing is to be saved; no
// stroke changed.
TEST_F(FirstHour, FrameQuantitySetsThroughTheMenuMarkTheDrawingModified) {
  CVuxWinDoc* doc = View()->GetDocument();
  doc->SetModifiedFlag(false);
  const size_t strokes = Store(View())->GetStrokeList()->Items().size();
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom105_Dlg2")
                           .ExpectText(CCom105_Dlg2::IDC_TOTAL, "")
                           .Press(CCom105_Dlg2::IDC_NEW_SET)
                           .Press(CCom105_Dlg2::IDC_CLOSE));
  ASSERT_NE(frame->Action(32897), nullptr);
  frame->Action(32897)->trigger();
  Pump();
  EXPECT_EQ(frame->GetCommandNumber(), 0);
  EXPECT_EQ(doc->GetQuantityTable()->GetDataCount(), 2);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(Store(View())->GetStrokeList()->Items().size(), strokes);
  // Looking without changing anything leaves the drawing as saved.
  doc->SetModifiedFlag(false);
  prompts.ExpectDialog(DialogScript("CCom105_Dlg2").Press(CCom105_Dlg2::IDC_CLOSE));
  frame->Action(32897)->trigger();
  Pump();
  EXPECT_FALSE(doc->IsModified());
}

// Command 104 from its menu item: a window round two end points, Enter.
TEST_F(FirstHour, EndPointsToOnePlaceThroughTheMenu) {
  CObjManage* store = Store(View());
  store->AddTail(Line(100, 100, 148, 152));
  store->AddTail(Line(200, 100, 152, 148));
  store->CountOneUp();
  View()->Invalidate();
  View()->repaint();
  ASSERT_NE(frame->Action(32893), nullptr);
  frame->Action(32893)->trigger();
  Pump();
  Click(140, 140);
  Click(160, 160);
  Key(Qt::Key_Return, Qt::NoModifier);
  const std::vector<CStroke*>& strokes = store->GetStrokeList()->Items();
  ASSERT_EQ(strokes.size(), 2u);
  for (CStroke* s : strokes) {
    const CDPoint end = static_cast<CLine*>(s)->Points().back();
    EXPECT_NEAR(end.x, 150.0, 1e-9);
    EXPECT_NEAR(end.y, 150.0, 1e-9);
  }
  ASSERT_TRUE(store->OnUndo());
  EXPECT_NEAR(static_cast<CLine*>(store->GetStrokeList()->Items()[0])->Points().back().x, 148.0, 1e-9);
}

TEST_F(FirstHour, AMoveLeavesNothingAtTheOldPlace) {
  CObjManage* store = Store(View());
  store->AddTail(Line(100, 100, 200, 100));
  store->AddTail(Line(100, 140, 200, 180));
  frame->SetSnapMode(COORD_GRID);
  View()->Invalidate();
  View()->repaint();
  struct Case {
    const char* what;
    int command;
    std::vector<CDPoint> clicks;  // after the selection
  } cases[] = {
      {"移動", 22, {CDPoint(100, 100), CDPoint(150, 250)}},
      {"回転", 23, {CDPoint(150, 250), CDPoint(200, 250), CDPoint(150, 300)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A window round both lines wherever they are now, then the command.
    frame->Action(ID_SELECT_RECT)->trigger();
    CDPoint lo, hi;
    Extent(store, lo, hi);
    Click(lo.x - 10, lo.y - 10);
    Click(hi.x + 10, hi.y + 10);
    ASSERT_EQ(store->GetSnapLev(), 1);
    frame->SetCurrentCommand(c.command);
    Pump();
    View()->repaint();
    for (const CDPoint& p : c.clicks) Click(p.x, p.y);
    CDPoint movedLo, movedHi;
    Extent(store, movedLo, movedHi);
    ASSERT_FALSE(movedLo == lo && movedHi == hi);
    // What the window shows now …
    View()->repaint();
    const QImage shown = View()->ScreenImage().copy();
    // … and what painting it afresh gives.
    View()->OnDraw();
    EXPECT_TRUE(shown == View()->ScreenImage());
    frame->SetCurrentCommand(c.command);  // ends it
    Pump();
  }
}

// Strokes selected by a window and moved with 移動 show selected: a few at
// once, as the click is handled (drawn onto the picture, highlighted as a
// repaint draws them), many by the repaint that follows; either way the
// window then shows what painting it afresh gives.
TEST_F(FirstHour, StrokesSelectedAndMovedShowSelectedAtOnce) {
  struct Case {
    const char* what;
    size_t strokes;
  } cases[] = {{"a few", 2}, {"many", kShownByRepaint}};
  frame->SetSnapMode(COORD_GRID);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CObjManage* store = Store(View());
    AddShortLines(c.strokes);
    frame->Action(ID_SELECT_RECT)->trigger();
    Click(90, 90);
    Click(240, 160);
    ASSERT_EQ(store->GetSnapedList().size(), c.strokes);
    View()->repaint();
    const QImage selected = View()->ScreenImage().copy();
    View()->OnDraw();
    EXPECT_TRUE(selected == View()->ScreenImage());
    frame->SetCurrentCommand(22);
    Pump();
    View()->repaint();
    Click(100, 100);
    // The target click alone: nothing after it has run yet.
    QTest::mouseMove(View(), At(150, 250));
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, At(150, 250));
    const QImage atOnce = View()->ScreenImage().copy();
    Pump();
    QCoreApplication::processEvents();
    View()->repaint();
    const QImage settled = View()->ScreenImage().copy();
    View()->OnDraw();
    const QImage fresh = View()->ScreenImage().copy();
    ASSERT_EQ(store->GetSnapedList().size(), c.strokes);
    EXPECT_TRUE(settled == fresh);
    if (c.strokes < kShownByRepaint) {
      // Points a third of the way along each moved line.
      for (const CStroke* st : store->GetStrokeList()->Items()) {
        const auto& pts = static_cast<const CLine*>(st)->Points();
        const CDPoint third(pts[0].x + (pts[1].x - pts[0].x) / 3, pts[0].y + (pts[1].y - pts[0].y) / 3);
        const QPoint p = At(third.x, third.y);
        EXPECT_EQ(atOnce.pixel(p), fresh.pixel(p)) << third.x << ", " << third.y;
      }
    }
    frame->SetCurrentCommand(22);  // ends it
    Pump();
    view->SendCommand(ID_RESET_SNAPALL);
    store->SetSnapRect(nullptr, 1, CVect(-1e6, -1e6, 1e6, 1e6), 2, 0);
    store->EraseSnapedStroke(1, 0, 0);
    Pump();
  }
}

// Strokes taken by a window (two clicks) or by a polygon (four clicks and
// Enter) show selected as a repaint shows them, few or many: the settled
// window equals a fresh paint.  (A highlighted stroke drawn over its normal
// picture left the edges of the wider line-type pen beside it.)  Before the
// last input the window shows the strokes as they were.
TEST_F(FirstHour, StrokesSelectedByAWindowOrAPolygonShowAsARepaintShowsThem) {
  struct Case {
    const char* what;
    UINT item;
    std::vector<CDPoint> clicks;
    bool enter;  // the polygon is closed by Enter
    size_t strokes;
  } cases[] = {
      {"window, a few", ID_SELECT_RECT, {CDPoint(90, 90), CDPoint(240, 160)}, false, 2},
      {"window, many", ID_SELECT_RECT, {CDPoint(90, 90), CDPoint(240, 160)}, false, kShownByRepaint},
      {"polygon, a few", ID_SELECT_POLYGON,
       {CDPoint(90, 90), CDPoint(240, 90), CDPoint(240, 160), CDPoint(90, 160)}, true, 2},
      {"polygon, many", ID_SELECT_POLYGON,
       {CDPoint(90, 90), CDPoint(240, 90), CDPoint(240, 160), CDPoint(90, 160)}, true, kShownByRepaint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CObjManage* store = Store(View());
    AddShortLines(c.strokes);  // well inside the window and the polygon
    const QImage unselected = View()->ScreenImage().copy();
    // Points a third of the way along the first lines.
    std::vector<QPoint> onLines;
    for (const CStroke* st : store->GetStrokeList()->Items()) {
      const auto& pts = static_cast<const CLine*>(st)->Points();
      onLines.push_back(At(pts[0].x + (pts[1].x - pts[0].x) / 3, pts[0].y + (pts[1].y - pts[0].y) / 3));
      if (onLines.size() == 50) break;
    }
    frame->Action(c.item)->trigger();
    Pump();
    for (size_t k = 0; k + 1 < c.clicks.size(); ++k) Click(c.clicks[k].x, c.clicks[k].y);
    if (c.enter) Click(c.clicks.back().x, c.clicks.back().y);
    ASSERT_EQ(store->GetSnapedList().size(), 0u);
    const QImage before = View()->ScreenImage().copy();
    for (const QPoint& p : onLines) ASSERT_EQ(before.pixel(p), unselected.pixel(p)) << p.x() << ", " << p.y();
    if (c.enter) Key(Qt::Key_Return, Qt::NoModifier);
    else Click(c.clicks.back().x, c.clicks.back().y);
    QCoreApplication::processEvents();
    View()->repaint();
    const QImage settled = View()->ScreenImage().copy();
    ASSERT_EQ(store->GetSnapedList().size(), c.strokes);
    View()->OnDraw();
    const QImage& fresh = View()->ScreenImage();
    EXPECT_TRUE(settled == fresh);
    // Drawn selected, not as before.
    for (const QPoint& p : onLines) EXPECT_NE(fresh.pixel(p), unselected.pixel(p)) << p.x() << ", " << p.y();
    view->SendCommand(ID_RESET_SNAPALL);
    Pump();
    store->SetSnapRect(nullptr, 1, CVect(-1e6, -1e6, 1e6, 1e6), 2, 0);
    store->EraseSnapedStroke(1, 0, 0);
    store->CountOneUp();
    Pump();
  }
}

TEST_F(FirstHour, ToolWindowsFirstOpenInsideTheDrawingAreaBelowTheMenus) {
  // A first start: no place remembered.
  AppProfileValues().nCoordDlgLeft = AppProfileValues().nCoordDlgTop = 0;
  AppProfileValues().nFilterDlgLeft = AppProfileValues().nFilterDlgTop = 0;
  // The tool windows as real windows, as the program shows them.
  struct RealToolWindows : ScriptedPrompter {
    void ShowModeless(CDialog& dialog, bool show) override {
      if (!dialog.GetSite() && show) MakeDialogWidget(dialog, nullptr)->setModal(false);
    }
  } windows;
  ScopedPrompter scope(windows);
  frame->ShowCoordDialog();
  frame->ShowSnapFilterDialog();
  const QRect area(frame->MdiArea()->mapToGlobal(QPoint(0, 0)), frame->MdiArea()->size());
  const QRect menus(frame->menuBar()->mapToGlobal(QPoint(0, 0)), frame->menuBar()->size());
  std::vector<QRect> placed;
  for (CDialog* d : {static_cast<CDialog*>(frame->GetCoordDialog()), static_cast<CDialog*>(frame->GetSnapFilterDialog())}) {
    SCOPED_TRACE(placed.size());
    auto* w = dynamic_cast<DialogWidget*>(d->GetSite());
    ASSERT_NE(w, nullptr);
    const QRect g = w->frameGeometry();
    EXPECT_TRUE(area.contains(g)) << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
    EXPECT_FALSE(g.intersects(menus));
    // At the right of the drawing area.
    EXPECT_GT(g.center().x(), area.center().x());
    for (const QRect& other : placed) EXPECT_FALSE(g.intersects(other));
    placed.push_back(g);
  }
}

// A new install: Ctrl+N offers the shipped templates, one of each chosen,
// and OK gives the drawing the A1 sheet with its outline.  Without any
// template the chooser starts with both roles unticked, and OK gets in.
TEST_F(FirstHour, TheTemplateChooserOfAFirstStartTakesOk) {
  AppFrameSettings() = CFrameSettings();
  SetTemplateBaseFolder(CVuxWinApp::DataFolder());
  {
    TestPrompter prompts;
    prompts.ExpectDialog(DialogScript("CLoadTemplateDlg")
                             .ExpectChecked(CLoadTemplateDlg::IDC_CHECK_SIZE, 1)
                             .ExpectChecked(CLoadTemplateDlg::IDC_CHECK_LAYER, 1)
                             .ExpectText(CLoadTemplateDlg::IDC_NAME_SIZE, "A1横.zrt")
                             .ExpectText(CLoadTemplateDlg::IDC_NAME_LAYER, "標準.zrt")
                             .Press(IDOK));
    Key(Qt::Key_N, Qt::ControlModifier);
  }
  ASSERT_NE(View(), view);
  CVuxWinDoc* doc = View()->GetDocument();
  EXPECT_EQ(doc->GetActivePaper()->GetWidth(), 841.0);
  EXPECT_EQ(doc->GetActivePaper()->GetHeight(), 594.0);
  ASSERT_EQ(Store(View())->GetCount(), 1);
  CDPoint lo, hi;
  ASSERT_TRUE(Store(View())->GetStrokeList()->GetAt(0)->GetMinMax(lo, hi));
  EXPECT_EQ(lo.x, 20.0);
  EXPECT_EQ(hi.x, 821.0);
  EXPECT_EQ(doc->GetLTypeArray()->GetSize(), view->GetDocument()->GetLTypeArray()->GetSize());
  // The drawing scale of a new drawing stays.
  EXPECT_EQ(doc->GetScaleList()->GetCurrentScale(), view->GetDocument()->GetScaleList()->GetCurrentScale());

  testsupport::TempDir empty;
  AppFrameSettings() = CFrameSettings();
  SetTemplateBaseFolder(CString(empty.path().string()));
  CVuxWinView* second = View();
  {
    TestPrompter prompts;
    prompts.ExpectDialog(DialogScript("CLoadTemplateDlg")
                             .ExpectChecked(CLoadTemplateDlg::IDC_CHECK_SIZE, 0)
                             .ExpectChecked(CLoadTemplateDlg::IDC_CHECK_LAYER, 0)
                             .ExpectEnabled(CLoadTemplateDlg::IDC_LIST_SIZE, false)
                             .Press(IDOK));
    Key(Qt::Key_N, Qt::ControlModifier);
  }
  ASSERT_NE(View(), second);
  EXPECT_EQ(Store(View())->GetCount(), 0);
}

// A text file renamed to a drawing: refused in the program's words, with no
// text of the reading machinery.
TEST_F(FirstHour, AFileThatIsNotADrawingIsRefusedInJapanese) {
  testsupport::TempDir dir;
  const char* texts[] = {"this is not a drawing", "2024/04/01 測量メモ\nNo.1 12.5 30.2\n", "", "\x01"};
  for (const char* content : texts) {
    SCOPED_TRACE(content);
    const fs::path path = dir.path() / "memo.zrv";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    TestPrompter prompts;
    prompts.AnswerMessageBox(IDOK);
    const int before = frame->MdiArea()->subWindowList().size();
    EXPECT_FALSE(frame->OpenDocument(CString(path.string())));
    EXPECT_EQ(frame->MdiArea()->subWindowList().size(), before);
    ASSERT_EQ(prompts.Shown().size(), 1u);
    const std::string text = prompts.Shown()[0].text.str();
    EXPECT_NE(text.find("ファイル"), std::string::npos) << text;
    for (char c : text) EXPECT_FALSE(c >= 'a' && c <= 'z') << text;
  }
}

}  // namespace
