// The fifteen tool bars of the main frame: their order, titles, buttons and
// pictures as the bar table gives them, the default layout, showing and
// hiding, the layout kept in the settings store, the combos of the point,
// line-type, layer, scale and paper bars, and the status bar.  The picture of
// the main window with every bar goes to <build>/gallery/CMainFrame.png.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QWidgetAction>
#include <filesystem>
#include <map>
#include <set>

#include "app/frameitems.h"
#include "settings/registry_settings.h"
#include "app/toolimages.h"
#include "framework/commandregistry.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/scalelist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "document/vuxwindoc.h"
#include "framework/commandsset.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/settings_store.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class FrameBars : public MainWindowTest {
 protected:
  QToolBar* Bar(int i) { return frame->ToolBar(i); }
  // The ids of a bar's places in order (0 for separators, the combo's id
  // for a combo).
  static std::vector<UINT> Places(QToolBar* bar) {
    std::vector<UINT> ids;
    for (QAction* a : bar->actions()) {
      if (a->isSeparator()) ids.push_back(0);
      else if (QWidget* w = bar->widgetForAction(a); w && qobject_cast<QComboBox*>(w)) ids.push_back(w->objectName().toUInt());
      else ids.push_back(a->data().toUInt());
    }
    return ids;
  }
  QComboBox* Combo(UINT id) { return frame->findChild<QComboBox*>(QString::number(id)); }
  void Choose(UINT comboId, int index) {
    QComboBox* c = Combo(comboId);
    ASSERT_NE(c, nullptr);
    c->setCurrentIndex(index);
    emit c->activated(index);
  }
};

TEST_F(FrameBars, FifteenBarsInTheirOrderWithTheTablesButtons) {
  ASSERT_EQ(ToolBars().size(), size_t(kToolBarCount));
  for (int i = 0; i < kToolBarCount; ++i) {
    const ToolBarSpec& spec = ToolBars()[size_t(i)];
    SCOPED_TRACE(spec.title);
    QToolBar* bar = Bar(i);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->windowTitle(), QString::fromUtf8(spec.title));
    EXPECT_EQ(frame->FindToolBar(spec.title), bar);
    // The table's places and nothing else (a test's own command left behind
    // showed as a stray button).
    const std::vector<UINT> places = Places(bar);
    EXPECT_EQ(places, std::vector<UINT>(spec.buttons.begin(), spec.buttons.end()));
    // Every button has its own 24 × 23 picture with something drawn on it.
    for (QAction* a : bar->actions().mid(0, qsizetype(spec.buttons.size()))) {
      if (a->isSeparator() || qobject_cast<QComboBox*>(bar->widgetForAction(a))) continue;
      const UINT id = a->data().toUInt();
      ASSERT_FALSE(a->icon().isNull()) << id;
      const QImage image = ButtonImage(id).toImage();
      EXPECT_EQ(image.size(), QSize(kButtonImageWidth, kButtonImageHeight));
      int inked = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 128;
      EXPECT_GT(inked, 12) << id;
      EXPECT_FALSE(a->toolTip().isEmpty()) << id;
    }
  }
  EXPECT_EQ(frame->FindToolBar("無い"), nullptr);
  // The buttons that were missing before: the coordinate window and the filter.
  EXPECT_EQ(Places(frame->FindToolBar("座標指定")).back(), ID_COORD_DIALOG);
  frame->Action(ID_COORD_DIALOG)->trigger();
  EXPECT_NE(frame->GetCoordDialog(), nullptr);
  frame->Action(ID_SNAP_FILTER)->trigger();
  EXPECT_NE(frame->GetSnapFilterDialog(), nullptr);
}

TEST_F(FrameBars, EveryButtonHasItsPictureFileAndEveryPictureFileAButton) {
  // The buttons: those of the bar table and of registered commands outside it.
  std::set<UINT> buttons;
  for (const ToolBarSpec& spec : ToolBars())
    for (UINT id : spec.buttons)
      if (id != 0 && !IsComboId(id)) buttons.insert(id);
  for (const CommandRegistration* r : RegisteredCommands())
    if (!FindCommandItemByNumber(r->number) && r->button.bar >= 0 && r->itemId != 0) buttons.insert(r->itemId);
  const std::vector<UINT> files = ButtonImageIds();
  ASSERT_FALSE(files.empty());
  const std::set<UINT> fileSet(files.begin(), files.end());
  EXPECT_EQ(fileSet.size(), files.size());
  EXPECT_EQ(fileSet.count(0), 0u) << "a picture file not named by an item id";
  for (UINT id : fileSet) EXPECT_TRUE(buttons.count(id)) << "picture file without a button: " << id;
  for (const ToolBarSpec& spec : ToolBars())
    for (UINT id : spec.buttons)
      if (id != 0 && !IsComboId(id)) {
        EXPECT_TRUE(HasButtonImage(id)) << "button without a picture file: " << id;
      }

  // Each picture is drawn at 24 × 23, something on it but not all ink, each
  // unlike the others, and it is the picture its button shows.
  std::map<QByteArray, UINT> seen;
  for (UINT id : fileSet) {
    SCOPED_TRACE(id);
    const QImage image = ButtonImage(id).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(kButtonImageWidth, kButtonImageHeight));
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 128;
    EXPECT_GT(inked, 12);
    EXPECT_LT(inked, kButtonImageWidth * kButtonImageHeight / 2 + 150);
    const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), qsizetype(image.sizeInBytes()));
    const auto [other, fresh] = seen.emplace(bytes, id);
    EXPECT_TRUE(fresh) << "the same picture as " << other->second;
    if (QAction* a = frame->Action(id); a && buttons.count(id)) {
      const QImage shown = a->icon().pixmap(kButtonImageWidth, kButtonImageHeight).toImage();
      EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), image);
    }
  }
  // An id without a file has no picture.
  EXPECT_FALSE(HasButtonImage(1));
  EXPECT_TRUE(ButtonImage(1).isNull());
}

TEST_F(FrameBars, DefaultLayout) {
  struct Place {
    const char* title;
    Qt::ToolBarArea area;
  } places[] = {
      {"スタンダード", Qt::TopToolBarArea},   {"スケール", Qt::TopToolBarArea},       {"直線", Qt::TopToolBarArea},
      {"曲線", Qt::TopToolBarArea},           {"文字", Qt::TopToolBarArea},           {"寸法", Qt::TopToolBarArea},
      {"部品/グループ", Qt::TopToolBarArea},  {"ハッチング", Qt::TopToolBarArea},     {"点マーカ", Qt::TopToolBarArea},
      {"防護網", Qt::TopToolBarArea},         {"線種/レイヤー", Qt::BottomToolBarArea}, {"座標指定", Qt::BottomToolBarArea},
      {"表示/図形選択", Qt::LeftToolBarArea}, {"編集", Qt::LeftToolBarArea},          {"のり面", Qt::RightToolBarArea},
  };
  for (const Place& p : places) {
    QToolBar* bar = frame->FindToolBar(p.title);
    EXPECT_EQ(frame->toolBarArea(bar), p.area) << p.title;
    EXPECT_FALSE(bar->isHidden()) << p.title;
  }
  // New lines start with the line bar, the dimension bar and the edit bar;
  // the bars docked to the right of another share its line.
  for (const char* title : {"直線", "寸法", "編集"}) EXPECT_TRUE(frame->toolBarBreak(frame->FindToolBar(title))) << title;
  for (const char* title : {"スケール", "曲線", "文字", "座標指定"})
    EXPECT_FALSE(frame->toolBarBreak(frame->FindToolBar(title))) << title;
}

TEST_F(FrameBars, ShowingAndHidingBars) {
  QToolBar* standard = frame->FindToolBar("スタンダード");
  QAction* toggle = frame->Action(ToolBars()[0].menuToggle);
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->isChecked());
  toggle->trigger();
  EXPECT_TRUE(standard->isHidden());
  EXPECT_FALSE(toggle->isChecked());
  // The context menu: the bars in bar order, checked while shown.
  std::unique_ptr<QMenu> menu(frame->createPopupMenu());
  ASSERT_EQ(menu->actions().size(), kToolBarCount);
  for (int i = 0; i < kToolBarCount; ++i) {
    QAction* a = menu->actions()[i];
    EXPECT_EQ(a->text(), QString::fromUtf8(ToolBars()[size_t(i)].title));
    EXPECT_EQ(a->data().toUInt(), ToolBars()[size_t(i)].contextId);
    EXPECT_EQ(a->isChecked(), i != 0);
  }
  menu->actions()[0]->trigger();
  EXPECT_FALSE(standard->isHidden());
  menu->actions()[14]->trigger();
  EXPECT_TRUE(frame->FindToolBar("防護網")->isHidden());
  // The standard bar's command inverts every bar.
  frame->Action(ID_VIEW_TOOLBAR)->trigger();
  for (int i = 0; i < kToolBarCount; ++i) EXPECT_EQ(Bar(i)->isHidden(), i != 14) << i;
}

TEST_F(FrameBars, LayoutIsKeptInTheSettingsStoreUnderTheProductTitle) {
  testsupport::TempDir dir;
  CSettingsStore store(CString(dir / "settings.ini"));
  frame->FindToolBar("防護網")->hide();
  frame->addToolBar(Qt::LeftToolBarArea, frame->FindToolBar("寸法"));
  frame->SaveBarState(store);
  CFrameSettings settings;
  ASSERT_TRUE(SaveFrameSettings(store, settings));

  auto reopen = [&](bool expectLoaded) {
    CFrameSettings read;
    const bool mayLoad = LoadFrameSettings(store, read, 1280, 1024);
    auto* other = new CMainFrame;
    EXPECT_EQ(other->LoadBarState(store, mayLoad), expectLoaded);
    return std::unique_ptr<CMainFrame>(other);
  };
  {
    auto other = reopen(true);
    EXPECT_TRUE(other->FindToolBar("防護網")->isHidden());
    EXPECT_EQ(other->toolBarArea(other->FindToolBar("寸法")), Qt::LeftToolBarArea);
  }
  // A layout saved under another product title is not loaded.
  store.WriteString("Zorek5_Sys", "ProfileVersion", "ZOREK5 旧版");
  {
    auto other = reopen(false);
    EXPECT_FALSE(other->FindToolBar("防護網")->isHidden());
    EXPECT_EQ(other->toolBarArea(other->FindToolBar("寸法")), Qt::TopToolBarArea);
  }
  // Nor is a damaged one.
  SaveFrameSettings(store, settings);
  SaveBarLayout(store, std::vector<BYTE>{1, 2, 3}, kToolBarCount);
  auto other = reopen(false);
  EXPECT_EQ(other->toolBarArea(other->FindToolBar("のり面")), Qt::RightToolBarArea);
}

TEST_F(FrameBars, PointComboSetsItsModeWithoutToggling) {
  const auto entries = PointComboEntries();
  Choose(ID_POINT_COMBO, 5);  // intersection on a figure
  EXPECT_EQ(frame->GetSnapMode(), COORD_ONLINE);
  EXPECT_EQ(frame->GetPointComboInfo(), 5);
  Choose(ID_POINT_COMBO, 5);  // the same again: no toggling
  EXPECT_EQ(frame->GetSnapMode(), COORD_ONLINE);
  Choose(ID_POINT_COMBO, int(entries.size()) - 1);  // existing points
  EXPECT_EQ(frame->GetSnapMode(), COORD_OLDPOINT);
  EXPECT_TRUE(frame->Action(ID_SNAP_ONLINE)->isChecked());
  // "線上指定" takes the combo's mode, and toggles.
  Choose(ID_POINT_COMBO, 1);
  frame->Action(ID_SNAP_GRID)->trigger();
  frame->Action(ID_SNAP_ONLINE)->trigger();
  EXPECT_EQ(frame->GetSnapMode(), COORD_ONLINE);
  frame->Action(ID_SNAP_ONLINE)->trigger();
  EXPECT_EQ(frame->GetSnapMode(), COORD_FREE);
}

TEST_F(FrameBars, LineTypeLayerScaleAndPaperCombosActOnTheDrawing) {
  CVuxWinDoc* doc = child->GetDocument();
  frame->SyncToolbars(view, 0);
  QComboBox* ltype = Combo(ID_LTYPE_COMBO);
  ASSERT_EQ(ltype->count(), doc->GetLTypeArray()->GetSize());
  ASSERT_GE(ltype->count(), 3);
  Choose(ID_LTYPE_COMBO, 2);
  EXPECT_EQ(view->GetDrawingValue(DV_LINETYPE), 2);

  QComboBox* layer = Combo(ID_LAYER_COMBO);
  EXPECT_EQ(layer->count(), CLayerActivation::LAYER_COUNT);
  Choose(ID_LAYER_COMBO, 5);
  EXPECT_EQ(doc->GetLayerActivation()->GetActive(), 5);
  // With the layer dialog open, it marks the same layer.
  frame->ShowLayerDialog(true);
  Choose(ID_LAYER_COMBO, 7);
  EXPECT_EQ(doc->GetLayerActivation()->GetActive(), 7);

  // A scale typed into the scale combo, then Enter.
  QComboBox* scale = Combo(ID_SCALE_COMBO);
  ASSERT_NE(scale->lineEdit(), nullptr);
  scale->lineEdit()->setText("1/250");
  frame->Action(ID_ENTRY_CONFIRM)->trigger();
  EXPECT_DOUBLE_EQ(doc->GetScaleList()->GetCurrentScale(), 250.0);
  EXPECT_EQ(scale->currentText(), "1:250");
  Choose(ID_SCALE_COMBO, doc->GetScaleList()->FindScale(100.0));
  EXPECT_DOUBLE_EQ(doc->GetScaleList()->GetCurrentScale(), 100.0);

  QComboBox* paper = Combo(ID_PAPER_COMBO);
  EXPECT_EQ(paper->count(), doc->GetPaperArray()->GetSize());
  EXPECT_EQ(paper->currentIndex(), doc->GetPaperArray()->GetActiveId());
}

TEST_F(FrameBars, EnterIsNotTakenWithoutADrawing) {
  EXPECT_TRUE(frame->Action(ID_ENTRY_CONFIRM)->isEnabled());
  child->close();
  Pump();
  frame->UpdateActions();
  EXPECT_FALSE(frame->Action(ID_ENTRY_CONFIRM)->isEnabled());
}

TEST_F(FrameBars, GuidePaneAndTheHalfWidthPane) {
  frame->resize(1000, 700);
  frame->show();
  // The guide pane (pane 1) takes half the width, whatever it shows.
  QApplication::processEvents();
  EXPECT_NEAR(frame->StatusPane(1)->width(), 500, 16);
  frame->SetGuidePaneText(CString(std::string(300, 'x')));
  frame->resize(800, 700);
  QApplication::processEvents();
  EXPECT_NEAR(frame->StatusPane(1)->width(), 400, 16);
  EXPECT_LE(frame->width(), 800);
  frame->SetGuidePaneText("直線の開始位置を指定してください。");
  EXPECT_EQ(frame->StatusPane(1)->text(), QString("直線の開始位置を指定してください。"));
  frame->hide();
}

TEST_F(FrameBars, PictureOfTheMainWindowWithEveryBar) {
  frame->resize(1500, 1000);
  frame->show();
  view->OnDraw();
  QApplication::processEvents();
  const QImage picture = frame->grab().toImage();
  const auto dir = std::filesystem::path(ZOREK5_BIN_DIR).parent_path() / "gallery";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(picture.save(QString::fromStdString((dir / "CMainFrame.png").string())));
  for (int i = 0; i < kToolBarCount; ++i) EXPECT_TRUE(Bar(i)->isVisible()) << i;
  frame->hide();
}

}  // namespace

// What the bars show is what the next stroke gets: a line and a dimension
// drawn after choosing in the combos take that line type, layer and scale;
// another drawing window keeps its own.
class FrameBarsDrawing : public FrameBars {
 protected:
  void Click(CVuxWinView* v, double x, double y) {
    const CPoint at = v->GetViewInfo()->PapToView(x, y);
    v->GetCommands()->OnMouseMove(at);
    v->GetCommands()->OnLButtonDown(at);
    v->GetCommands()->OnLButtonUp(at);
  }
  // A line (100, y)-(200, y) by command 1 in a view, the command ended after it.
  void DrawLine(CVuxWinView* v, double y) {
    frame->SetCurrentCommand(1);
    Click(v, 100, y);
    Click(v, 200, y);
    Pump();
    frame->SetCurrentCommand(1);
    Pump();
  }
  CStroke* Last(CChildFrame* c) {
    CMyObList* list = c->GetDocument()->GetObjManage()->GetStrokeList();
    return list->IsEmpty() ? nullptr : list->GetAt(list->GetCount() - 1);
  }
  void ExpectValues(CStroke* s, int lineType, int layer, int scale) {
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetProperty(PROP_LTYPE), lineType);
    EXPECT_EQ(s->GetProperty(PROP_LAYER), layer);
    EXPECT_EQ(s->GetProperty(PROP_SCALE), scale);
  }
};

TEST_F(FrameBarsDrawing, NewStrokesTakeTheLineTypeLayerAndScaleChosenInTheBars) {
  frame->SetSnapMode(COORD_GRID);
  frame->SyncToolbars(view, 0);
  Choose(ID_LTYPE_COMBO, 2);
  Choose(ID_LAYER_COMBO, 3);
  Combo(ID_SCALE_COMBO)->lineEdit()->setText("1:250");
  frame->Action(ID_ENTRY_CONFIRM)->trigger();
  Pump();

  DrawLine(view, 100);
  ExpectValues(Last(child), 2, 3, 250);
  frame->SetCurrentCommand(41);
  Pump();
  Click(view, 100, 200);
  Click(view, 160, 200);
  Click(view, 130, 220);
  frame->SendViewCommand(ID_ENTRY_CONFIRM);
  Pump();
  auto* size = dynamic_cast<CSizeObj*>(Last(child));
  ASSERT_NE(size, nullptr);
  ExpectValues(size, 2, 3, 250);
  EXPECT_EQ(size->GetText()->GetString(), CString("15000")) << "60 mm at 1:250";
  frame->SetCurrentCommand(41);  // ends it
  Pump();

  // A second drawing: its own values (the first line type, layer 0, 1:100).
  CChildFrame* other = frame->NewDocument();
  other->GetView()->SetClientSize(800, 600);
  other->GetView()->OnInitialUpdate();
  Pump();
  ASSERT_EQ(frame->ActiveView(), other->GetView());
  DrawLine(other->GetView(), 100);
  ExpectValues(Last(other), 0, 0, 100);
  // Back to the first window: its choice holds again.
  child->mdiArea()->setActiveSubWindow(child);
  Pump();
  ASSERT_EQ(frame->ActiveView(), view);
  EXPECT_EQ(Combo(ID_LAYER_COMBO)->currentIndex(), 3);
  DrawLine(view, 300);
  ExpectValues(Last(child), 2, 3, 250);
  other->GetDocument()->SetModifiedFlag(false);
}
