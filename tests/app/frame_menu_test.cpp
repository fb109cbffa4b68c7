// The main frame's items: the 81 items that start commands, the mode items,
// the accelerators and the update rules, driven through the frame's actions
// the way a click on the menu or a key does.  What the frame sends to the
// view is recorded by a view of the test's own, put in as the active view.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/childframe.h"
#include "dialogs/shellopen.h"
#include "app/frameitems.h"
#include "app/mainframe.h"
#include "shell/autosave_hooks.h"
#include "app/vuxwinapp.h"
#include "document/vuxwindoc.h"
#include "view/vuxwinview.h"
#include "framework/combase.h"
#include "framework/commandregistry.h"
#include "framework/viewdefaults.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/messages.h"
#include "tests/app/widget_app.h"

namespace {

// Records what the frame sends to the view.
class RecordingView : public VuxViewDefaults {
 public:
  void SetCommand(int newNumber, int prevNumber) override { setCommands.push_back({newNumber, prevNumber}); }
  void SnapModeChanged(CoordMode newMode, CoordMode prevMode) override { snapChanges.push_back({newMode, prevMode}); }
  void SendCommand(UINT id) override { sent.push_back(id); }
  CObjManage* GetObjManage() override { return &store; }

  std::vector<std::pair<int, int>> setCommands;
  std::vector<std::pair<CoordMode, CoordMode>> snapChanges;
  std::vector<UINT> sent;
  CObjManage store;
};

// Registers a stand-in command class for every item number that has none
// yet (other parts of the program add theirs over time), and takes them
// back afterwards.
class CStandInCommand : public CComBase {};
class StandInCommands {
 public:
  StandInCommands() {
    for (const CommandItem& item : CommandItems()) {
      if (FindCommand(item.number)) continue;
      CommandRegistration r;
      r.number = item.number;
      r.className = "CStandInCommand";
      r.create = MakeCommand<CStandInCommand>;
      if (RegisterCommand(r)) m_numbers.push_back(item.number);
    }
  }
  ~StandInCommands() {
    for (int n : m_numbers) UnregisterCommand(n);
  }

 private:
  std::vector<int> m_numbers;
};

class FrameMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureWidgetApplication();
    CVuxWinApp::RegisterStrings();
    QGuiApplication::clipboard()->clear();
    frame = new CMainFrame;
    InstallLinks(true);
  }
  void TearDown() override {
    for (const auto& call : posted) call();
    for (CVuxWinDoc* doc : frame->Documents()) doc->SetModifiedFlag(false);
    delete frame;
    SetViewLinks({});
    QGuiApplication::clipboard()->clear();
  }
  // The recording view as the active view (or none).
  void InstallLinks(bool withView) {
    ViewLinks links;
    if (withView) links.activeView = [this]() -> IVuxView* { return &view; };
    else links.activeView = []() -> IVuxView* { return nullptr; };
    links.mainFrame = [this]() -> IMainFrame* { return frame; };
    links.post = [this](std::function<void()> call) { posted.push_back(std::move(call)); };
    SetViewLinks(std::move(links));
  }
  // What the user sees of an item.
  bool Enabled(UINT id) { return frame->Action(id)->isEnabled(); }
  bool Checked(UINT id) { return frame->Action(id)->isChecked(); }
  void Click(UINT id) { frame->Action(id)->trigger(); }

  CMainFrame* frame = nullptr;
  RecordingView view;
  std::vector<std::function<void()>> posted;
};

TEST(FrameItems, TheTablesAgreeWithThemselvesAndTheRegistrations) {
  // 81 items, each id and number once.
  ASSERT_EQ(CommandItems().size(), 81u);
  std::set<UINT> ids;
  std::set<int> numbers;
  for (const CommandItem& item : CommandItems()) {
    EXPECT_TRUE(ids.insert(item.id).second) << item.id;
    EXPECT_TRUE(numbers.insert(item.number).second) << item.number;
  }
  // Every menu item of the table has its place in the menu, once; button-only
  // and hidden items have none.
  std::map<UINT, int> placed;
  for (const MenuRow& row : MenuLayout())
    if (row.id) ++placed[row.id];
  for (const CommandItem& item : CommandItems())
    EXPECT_EQ(placed.count(item.id) ? placed.at(item.id) : 0, item.place == ItemPlace::kMenu ? 1 : 0) << item.id;
  for (const auto& [id, count] : placed) {
    EXPECT_EQ(count, 1) << id;
    EXPECT_NE(ItemCaption(id), nullptr) << id;
  }
  // A command that registers with an item id of the table registers the
  // table's number, and the other way round.
  for (const CommandRegistration* r : RegisteredCommands()) {
    if (r->itemId == 0) continue;
    if (const CommandItem* byId = FindCommandItem(r->itemId)) {
      EXPECT_EQ(byId->number, r->number) << r->itemId;
    }
    if (const CommandItem* byNumber = FindCommandItemByNumber(r->number)) {
      EXPECT_EQ(byNumber->id, r->itemId) << r->number;
    }
  }
  // The table is the one source of the menus and bars of its commands: their
  // registrations bring no menu path, button or key of their own.  A command
  // outside the table names its menu item after the last '/' of its path.
  int tableCommands = 0;
  for (const CommandRegistration* r : RegisteredCommands()) {
    SCOPED_TRACE(r->number);
    if (FindCommandItemByNumber(r->number)) {
      ++tableCommands;
      EXPECT_EQ(r->menuPath, nullptr);
      EXPECT_EQ(r->buttonText, nullptr);
      EXPECT_EQ(r->button.bar, -1);
      EXPECT_EQ(r->button.index, -1);
      EXPECT_EQ(r->accelerator, nullptr);
    } else if (r->menuPath) {
      const std::string path = r->menuPath;
      EXPECT_EQ(path.find("//"), std::string::npos);
      EXPECT_NE(path.back(), '/');
    }
  }
  // Every command of the program is linked in (not a test that sees none).
  EXPECT_GE(tableCommands, 60);
  // The polyline reads 連続線 (never the old misprint).
  EXPECT_STREQ(ItemCaption(32773), "連続線(&M)...");
}

TEST_F(FrameMenu, EveryCommandItemSendsItsNumberAndFollowsTheUpdateRules) {
  StandInCommands standIns;
  frame->UpdateActions();
  // No drawing window: only the items that are always enabled.
  for (const CommandItem& item : CommandItems()) {
    const bool expected = item.rule == ItemRule::kAlwaysEnabled;
    EXPECT_EQ(Enabled(item.id), expected) << item.id;
    EXPECT_FALSE(Checked(item.id)) << item.id;
  }
  // One drawing, something on the clipboard (for the paste item).
  frame->NewDocument();
  QGuiApplication::clipboard()->setText("x");
  frame->UpdateActions();
  for (const CommandItem& item : CommandItems()) {
    SCOPED_TRACE(item.id);
    const bool enabled = item.rule != ItemRule::kAlwaysDisabled;
    ASSERT_EQ(Enabled(item.id), enabled);
    view.setCommands.clear();
    Click(item.id);
    if (!enabled) {
      EXPECT_TRUE(view.setCommands.empty());
      EXPECT_EQ(frame->GetCommandNumber(), 0);
      continue;
    }
    ASSERT_EQ(view.setCommands.size(), 1u);
    EXPECT_EQ(view.setCommands[0], std::make_pair(item.number, 0));
    EXPECT_EQ(frame->GetCommandNumber(), item.number);
    EXPECT_EQ(frame->IsCommandRunning(), 1);
    const bool checks = item.rule == ItemRule::kCommand;
    EXPECT_EQ(Checked(item.id), checks);
    // Chosen again: it ends.
    Click(item.id);
    ASSERT_EQ(view.setCommands.size(), 2u);
    EXPECT_EQ(view.setCommands[1], std::make_pair(0, item.number));
    EXPECT_EQ(frame->GetCommandNumber(), 0);
    EXPECT_EQ(frame->IsCommandRunning(), 0);
    EXPECT_FALSE(Checked(item.id));
  }
  // The paste item needs something on the clipboard.
  QGuiApplication::clipboard()->clear();
  frame->UpdateActions();
  EXPECT_FALSE(Enabled(57637));
}

TEST_F(FrameMenu, ToggleSequenceAndTheBusyState) {
  StandInCommands standIns;
  std::vector<int> busy;
  AppAutoSaveHooks().commandState = [&](int running) { busy.push_back(running); };
  frame->NewDocument();

  frame->SetCurrentCommand(1);
  frame->SetCurrentCommand(1);
  frame->SetCurrentCommand(1);
  frame->SetCurrentCommand(5);
  const std::vector<std::pair<int, int>> expected = {{1, 0}, {0, 1}, {1, 0}, {5, 1}};
  EXPECT_EQ(view.setCommands, expected);
  EXPECT_EQ(busy, (std::vector<int>{1, 0, 1, 1}));
  EXPECT_EQ(frame->GetCommandNumber(), 5);
  EXPECT_TRUE(Checked(32798));
  EXPECT_FALSE(Checked(32772));

  // Ending with strokes selected: cursor kind 3 and everything deselected.
  view.store.SetSnapLev(1);
  frame->SetCursorKind(CURSOR_DRAW);
  frame->SetCurrentCommand(0);
  EXPECT_EQ(view.setCommands.back(), std::make_pair(0, 5));
  EXPECT_EQ(frame->GetCursorKind(), CURSOR_SELECT);
  EXPECT_EQ(view.sent, std::vector<UINT>{ID_RESET_SNAPALL});
  AppAutoSaveHooks() = AutoSaveHooks{};
}

TEST_F(FrameMenu, ANumberWithoutACommandClassChangesNothing) {
  // 64 has no class: neither while nothing runs nor while a command runs
  // does choosing it end anything, and the auto-save is never held up.
  ASSERT_EQ(FindCommand(64), nullptr);
  std::vector<int> busy;
  AppAutoSaveHooks().commandState = [&](int running) { busy.push_back(running); };
  frame->NewDocument();
  frame->SetCommand(64);
  EXPECT_TRUE(view.setCommands.empty());
  EXPECT_EQ(frame->GetCommandNumber(), 0);
  EXPECT_EQ(frame->IsCommandRunning(), 0);
  EXPECT_TRUE(busy.empty());

  frame->SetCurrentCommand(1);
  frame->SetCommand(64);
  EXPECT_EQ(view.setCommands, (std::vector<std::pair<int, int>>{{1, 0}}));
  EXPECT_EQ(frame->GetCommandNumber(), 1);
  EXPECT_EQ(busy, std::vector<int>{1});
  // Its item cannot be chosen.
  EXPECT_FALSE(Enabled(32935));
  AppAutoSaveHooks() = AutoSaveHooks{};
}

TEST_F(FrameMenu, SnapModesToggleAndNeedAView) {
  // Without a drawing the mode items are disabled and a click does nothing.
  InstallLinks(false);
  frame->UpdateActions();
  for (UINT id : {ID_SNAP_GRID, ID_SNAP_ONLINE, ID_SNAP_CROSS}) EXPECT_FALSE(Enabled(id)) << id;
  Click(ID_SNAP_GRID);
  EXPECT_EQ(frame->GetSnapMode(), COORD_FREE);

  InstallLinks(true);
  frame->NewDocument();
  Click(ID_SNAP_GRID);
  EXPECT_EQ(frame->GetSnapMode(), COORD_GRID);
  EXPECT_TRUE(Checked(ID_SNAP_GRID));
  Click(ID_SNAP_GRID);  // chosen again: free input
  EXPECT_EQ(frame->GetSnapMode(), COORD_FREE);
  EXPECT_FALSE(Checked(ID_SNAP_GRID));
  Click(ID_SNAP_CROSS);
  Click(ID_SNAP_ONLINE);  // another mode: no toggling through free
  EXPECT_EQ(frame->GetSnapMode(), frame->OnlineSnapMode());
  EXPECT_TRUE(Checked(ID_SNAP_ONLINE));
  EXPECT_FALSE(Checked(ID_SNAP_CROSS));
  const std::vector<std::pair<CoordMode, CoordMode>> expected = {
      {COORD_GRID, COORD_FREE}, {COORD_FREE, COORD_GRID}, {COORD_CROSS, COORD_FREE}, {COORD_OLDPOINT, COORD_CROSS}};
  EXPECT_EQ(view.snapChanges, expected);
}

TEST_F(FrameMenu, SelectionModesOnlyWhileTheViewIsSelecting) {
  StandInCommands standIns;
  frame->UpdateActions();
  EXPECT_FALSE(Enabled(ID_SELECT_RECT));  // no drawing
  frame->NewDocument();
  frame->UpdateActions();
  // No command: the view selects.
  for (UINT id = ID_SELECT_ONE; id <= ID_SELECT_POLYGON; ++id) EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_TRUE(Checked(ID_SELECT_ONE));
  Click(ID_SELECT_RECT);
  EXPECT_EQ(frame->GetSelectMode(), SELECT_RECT);
  EXPECT_TRUE(Checked(ID_SELECT_RECT));
  EXPECT_FALSE(Checked(ID_SELECT_ONE));
  // A drawing command runs in the real view: nothing is being selected.
  ViewLinks links;
  links.activeView = [this]() -> IVuxView* { return frame->ActiveView(); };
  links.mainFrame = [this]() -> IMainFrame* { return frame; };
  links.post = [this](std::function<void()> call) { posted.push_back(std::move(call)); };
  SetViewLinks(std::move(links));
  frame->SetCurrentCommand(1);
  for (UINT id = ID_SELECT_ONE; id <= ID_SELECT_POLYGON; ++id) EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(FrameMenu, KeysReachTheirItems) {
  for (const Accelerator& k : Accelerators()) {
    QAction* a = frame->Action(k.id);
    ASSERT_NE(a, nullptr) << k.key;
    EXPECT_TRUE(a->shortcuts().contains(QKeySequence(QString::fromUtf8(k.key)))) << k.key;
  }
  // No key is claimed by two actions.
  std::map<QString, int> owners;
  for (QAction* a : frame->findChildren<QAction*>())
    for (const QKeySequence& key : a->shortcuts()) ++owners[key.toString()];
  for (const auto& [key, count] : owners) EXPECT_EQ(count, 1) << key.toStdString();
}

TEST_F(FrameMenu, CommandItemsStandInTheirPopupsUnderTheirOwnCaptions) {
  // The popup path as the user opens it, and the item's text.
  const struct {
    UINT id;
    std::vector<const char*> popups;
    const char* text;
  } cases[] = {
      {32773, {"作図(&D)"}, "連続線(&M)..."},
      {32774, {"作図(&D)"}, "四角形(&R)..."},
      {32845, {"作図(&D)", "寸法(&D)"}, "寸法（水平）(&H)..."},
      {32843, {"作図(&D)", "寸法(&D)"}, "寸法（垂直）(&V)..."},
      // A '/' in the caption splits nothing.
      {32833, {"作図(&D)", "楕円・楕円弧(&E)"}, "1/4楕円弧(&Q)..."},
      {32994, {"ツール(&T)"}, "表を Excel 書き出し..."},
      {32791, {"編集(&E)"}, "消去(&E)\tDelete"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    QList<QAction*> actions = frame->menuBar()->actions();
    for (const char* title : c.popups) {
      QMenu* found = nullptr;
      for (QAction* a : actions)
        if (a->menu() && a->text() == QString::fromUtf8(title)) found = a->menu();
      ASSERT_NE(found, nullptr) << title;
      actions = found->actions();
    }
    QAction* item = frame->Action(c.id);
    ASSERT_TRUE(actions.contains(item));
    EXPECT_EQ(item->text(), QString::fromUtf8(c.text));
  }
}

TEST_F(FrameMenu, TheMenuShowsEveryItemAndDisablesWhatIsNotBuilt) {
  frame->NewDocument();
  frame->UpdateActions();
  std::set<UINT> shown;
  std::vector<QMenu*> menus;
  for (QAction* top : frame->menuBar()->actions())
    if (top->menu()) menus.push_back(top->menu());
  while (!menus.empty()) {
    QMenu* m = menus.back();
    menus.pop_back();
    for (QAction* a : m->actions()) {
      if (a->menu()) menus.push_back(a->menu());
      else if (!a->isSeparator() && a->data().isValid()) shown.insert(a->data().toUInt());
    }
  }
  for (const MenuRow& row : MenuLayout()) {
    if (row.id) {
      EXPECT_TRUE(shown.count(row.id)) << row.id;
    }
  }
  // An item whose command is not built reads as in the finished program, disabled.
  for (const CommandItem& item : CommandItems()) {
    if (item.place != ItemPlace::kMenu || item.rule == ItemRule::kPaste) continue;
    const CommandRegistration* r = FindCommand(item.number);
    EXPECT_EQ(Enabled(item.id), r && r->create) << item.id;
    EXPECT_EQ(frame->Action(item.id)->text(), QString::fromUtf8(item.caption));
  }
}

TEST_F(FrameMenu, LayerDialogItemShowsAndHidesIt) {
  InstallLinks(false);
  Click(ID_LAYER_DIALOG);  // no drawing: nothing to show
  EXPECT_FALSE(frame->IsLayerDialogVisible());
  frame->NewDocument();
  EXPECT_EQ(frame->LayerDialog(), nullptr);  // made on first use
  Click(ID_LAYER_DIALOG);
  EXPECT_TRUE(frame->IsLayerDialogVisible());
  EXPECT_TRUE(Checked(ID_LAYER_DIALOG));
  Click(ID_LAYER_DIALOG);
  EXPECT_FALSE(frame->IsLayerDialogVisible());
  EXPECT_FALSE(Checked(ID_LAYER_DIALOG));
}

TEST_F(FrameMenu, ImmediateAutoSaveAndOldVersionExportsAreItems) {
  int saves = 0;
  AppAutoSaveHooks().saveNow = [&] { ++saves; };
  EXPECT_TRUE(frame->Action(ID_AUTOSAVE_NOW)->shortcuts().contains(QKeySequence("Ctrl+T")));
  Click(ID_AUTOSAVE_NOW);
  EXPECT_EQ(saves, 1);
  AppAutoSaveHooks() = AutoSaveHooks{};
  // The exports need a drawing.
  for (UINT id : {ID_EXPORT_V5, ID_EXPORT_V34, ID_EXPORT_V2, ID_EXPORT_V1}) EXPECT_FALSE(Enabled(id)) << id;
  frame->NewDocument();
  frame->UpdateActions();
  for (UINT id : {ID_EXPORT_V5, ID_EXPORT_V34, ID_EXPORT_V2, ID_EXPORT_V1}) EXPECT_TRUE(Enabled(id)) << id;
}

TEST(FrameHelp, RequestsDecode) {
  struct Case {
    unsigned long data;
    HelpKind kind;
    unsigned long context;
  } cases[] = {
      {kHelpCommandBase + 32772, HelpKind::kContext, 32772},
      {kHelpCommandBase, HelpKind::kContext, 0},
      {kHelpResourceBase + kFrameResource, HelpKind::kContents, 0},
      {0, HelpKind::kNone, 0},
      {12, HelpKind::kNone, 0},
  };
  for (const Case& c : cases) {
    const HelpRequest r = DecodeHelpRequest(c.data);
    EXPECT_EQ(r.kind, c.kind) << c.data;
    EXPECT_EQ(r.context, c.context) << c.data;
  }
}

TEST_F(FrameMenu, HelpKeysOpenTheHelpThroughTheDesktop) {
  std::vector<CString> opened;
  ShellOpenHandler before = SetShellOpenHandler([&](const CString& p) { opened.push_back(p); });
  Click(ID_HELP);
  Click(ID_CONTEXT_HELP);
  frame->WinHelp(0);  // no help asked for
  SetShellOpenHandler(before);
  ASSERT_EQ(opened.size(), 2u);
  for (const CString& p : opened) EXPECT_TRUE(p == CVuxWinApp::DataFolder() + "/manual.pdf") << p.c_str();
}

}  // namespace
