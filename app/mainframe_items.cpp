// CMainFrame: its items.  The actions of the menus, keys and buttons, the
// state of each item and what choosing one does; the program-wide command,
// coordinate and selection modes.
#include "app/mainframe.h"

#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <map>

#include "app/childframe.h"
#include "app/frameitems.h"
#include "app/talvenlinkwnd.h"
#include "app/vuxwinapp.h"
#include "document/vuxwindoc.h"
#include "framework/commandregistry.h"
#include "framework/commandsset.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/win/messages.h"
#include "view/vuxwinview.h"

QAction* CMainFrame::Action(UINT id) const {
  auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::CreateMenus() {
  // One action per item id, made the first time a table names it.
  auto action = [this](UINT id) {
    QAction*& a = m_actions[id];
    if (!a) {
      const char* caption = ItemCaption(id);
      a = new QAction(QString::fromUtf8(caption ? caption : ""), this);
      a->setData(id);
      connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
    }
    return a;
  };
  for (const CommandItem& item : CommandItems()) {
    QAction* a = action(item.id);
    if (item.place == ItemPlace::kButtonOnly) {
      a->setText(QString::fromUtf8(item.caption));
      a->setToolTip(QString::fromUtf8(item.caption));
    }
    if (item.rule == ItemRule::kCommand) a->setCheckable(true);
    if (const CommandRegistration* r = FindCommand(item.number); r && r->buttonText) {
      a->setIconText(QString::fromUtf8(r->buttonText));
      a->setToolTip(QString::fromUtf8(r->buttonText));
    }
  }
  for (UINT id : {ID_SNAP_GRID, ID_SNAP_ONLINE, ID_SNAP_CROSS, ID_SELECT_ONE, ID_SELECT_GROUP, ID_SELECT_ARROW,
                  ID_SELECT_RECT, ID_SELECT_POLYGON, ID_LAYER_DIALOG, ID_VIEW_ZOOMWINDOW, ID_VIEW_SHOWVERTEX})
    action(id)->setCheckable(true);

  for (const MenuRow& row : MenuLayout()) {
    QMenu* menu = CommandMenu(QString::fromUtf8(row.popup));
    if (row.id == 0) {
      menu->addSeparator();
      continue;
    }
    menu->addAction(action(row.id));
    if (row.id == ID_APP_EXIT) {
      m_pFileMenu = menu;
      m_pExitAction = m_actions[row.id];
    }
  }
  // Items without a menu place: reached by their keys, their buttons or their id.
  for (UINT id : {UINT(ID_AUTOSAVE_NOW), UINT(ID_EXPORT_V1), UINT(ID_HELP), UINT(ID_CONTEXT_HELP), UINT(ID_HELP_INDEX),
                  UINT(ID_DEFAULT_HELP)})
    addAction(action(id));
  for (const CommandItem& item : CommandItems())
    if (item.place != ItemPlace::kMenu) addAction(action(item.id));

  // Keys: those of the frame's items go on their actions; the view's own
  // commands (confirm, end, step back, selection …) get actions of their own.
  std::map<UINT, QList<QKeySequence>> keys;
  for (const Accelerator& k : Accelerators()) keys[k.id].push_back(QKeySequence(QString::fromUtf8(k.key)));
  for (auto& [id, sequences] : keys) {
    QAction* a = Action(id);
    if (!a) {
      a = action(id);
      addAction(a);
    }
    a->setShortcuts(sequences);
    a->setShortcutContext(Qt::WindowShortcut);
  }

  connect(m_pFileMenu, &QMenu::aboutToShow, this, [this] { UpdateRecentFileMenu(); });
  for (QAction* top : menuBar()->actions())
    if (top->menu()) connect(top->menu(), &QMenu::aboutToShow, this, [this] { UpdateActions(); });
  for (UINT id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) action(id);
  for (const ToolBarSpec& bar : ToolBars()) action(bar.menuToggle)->setCheckable(true);
  action(ID_VIEW_STATUS_BAR)->setCheckable(true);
  addAction(action(ID_VIEW_TOOLBAR));
}

QMenu* CMainFrame::CommandMenu(const QString& path) {
  // "作図(&D)/円" names the popup "円" inside the menu "作図(&D)", made on first use.
  QMenu* menu = nullptr;
  for (const QString& title : path.split('/', Qt::SkipEmptyParts)) {
    QMenu* found = nullptr;
    for (QAction* a : menu ? menu->actions() : menuBar()->actions())
      if (a->menu() && a->text() == title) found = a->menu();
    if (!found) {
      found = menu ? menu->addMenu(title) : menuBar()->addMenu(title);
      connect(found, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
    }
    menu = found;
  }
  return menu;
}

void CMainFrame::CreateCommandItems() {
  // A registered command that the frame's tables do not know (one added
  // since) gets an item of its own where its registration says.
  for (const CommandRegistration* r : RegisteredCommands()) {
    if (FindCommandItemByNumber(r->number)) continue;
    if (!r->menuPath && r->button.bar < 0) continue;
    const QString path = QString::fromUtf8(r->menuPath ? r->menuPath : "");
    const QString buttonText = QString::fromUtf8(r->buttonText ? r->buttonText : "");
    const QString itemText = path.section('/', -1);
    auto* act = new QAction(itemText.isEmpty() ? buttonText : itemText, this);
    if (!buttonText.isEmpty()) {
      act->setIconText(buttonText);
      act->setToolTip(buttonText);
    }
    if (r->accelerator) act->setShortcut(QKeySequence(QString::fromUtf8(r->accelerator)));
    act->setCheckable(true);
    act->setData(r->itemId);
    const int n = r->number;
    connect(act, &QAction::triggered, this, [this, n] { SetCurrentCommand(n); });
    m_extraActions[n] = act;
    if (r->menuPath) {
      const int cut = path.lastIndexOf('/');
      if (QMenu* menu = CommandMenu(cut > 0 ? path.left(cut) : QString())) menu->addAction(act);
    }
  }
  // Tool-bar buttons of those commands: after the table's on their bar.
  for (const CommandRegistration* r : RegisteredCommands()) {
    if (FindCommandItemByNumber(r->number) || r->button.bar < 0 || r->button.bar >= kToolBarCount) continue;
    if (QAction* act = m_extraActions[r->number]) m_pToolBars[size_t(r->button.bar)]->addAction(act);
  }
}
CMainFrame::ItemState CMainFrame::QueryItem(UINT id) const {
  const bool views = m_nViewCount > 0;
  CVuxWinView* view = ActiveView();
  if (const CommandItem* item = FindCommandItem(id)) {
    const CommandRegistration* r = FindCommand(item->number);
    const bool built = r && r->create;
    switch (item->rule) {
      case ItemRule::kCommand:
        return {built && views, m_nCommand == item->number};
      case ItemRule::kNeverChecked:
        return {built && views, false};
      case ItemRule::kAlwaysEnabled:
        return {built, false};
      case ItemRule::kPaste:
        // Until the paste command is built, the view pastes by itself.
        return {view != nullptr && CVuxWinView::CanPaste(), false};
      case ItemRule::kAlwaysDisabled:
        return {false, false};
    }
  }
  CChildFrame* child = ActiveChild();
  CVuxWinDoc* doc = child ? child->GetDocument() : nullptr;
  const bool selecting = view && view->GetCommands() && view->GetCommands()->GetReceiver() &&
                         view->GetCommands()->GetReceiver()->m_bSelecting;
  switch (id) {
    case ID_SNAP_GRID:
      return {view != nullptr, m_nSnapMode == COORD_GRID};
    case ID_SNAP_ONLINE:
      return {view != nullptr, m_nSnapMode == COORD_OLDPOINT || m_nSnapMode == COORD_ONLINE};
    case ID_SNAP_CROSS:
      return {view != nullptr, m_nSnapMode == COORD_CROSS};
    case ID_SELECT_ONE:
    case ID_SELECT_GROUP:
    case ID_SELECT_ARROW:
    case ID_SELECT_RECT:
    case ID_SELECT_POLYGON:
      return {selecting, int(m_nSelectMode) == int(id - ID_SELECT_ONE)};
    case ID_COORD_DIALOG:
      return {views, false};
    case ID_LAYER_DIALOG:
      return {true, IsLayerDialogVisible()};
    case ID_SNAP_FILTER:
    case ID_OPTIONS:
    case ID_TALVEN_LINK:
    case ID_AUTOSAVE_NOW:
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_FILE_PRINT_SETUP:
    case ID_APP_EXIT:
    case ID_HELP_MANUAL:
    case ID_HELP_MANUAL_NORI:
    case ID_HELP_VIDEO:
    case ID_HELP_SUPPORT:
    case ID_CHECK_UPDATE:
    case ID_APP_ABOUT:
    case ID_HELP:
    case ID_CONTEXT_HELP:
    case ID_HELP_INDEX:
    case ID_DEFAULT_HELP:
      return {true, false};
    case ID_EXPORT_V5:
    case ID_EXPORT_V34:
    case ID_EXPORT_V2:
    case ID_EXPORT_V1:
    case ID_TEMPLATE_APPLY:
    case ID_TEMPLATE_REGISTER:
    case ID_LINE_TYPES:
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
    case ID_FILE_PAGE_SETUP:
      return {doc != nullptr, false};
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
    case ID_SIZE_SETTINGS:
      return {view != nullptr, false};
    case ID_EDIT_UNDO:
      return {doc && doc->CanUndo(), false};
    case ID_EDIT_REDO:
      return {doc && doc->CanRedo(), false};
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
      return {view && view->CanCopy(), false};
    case ID_VIEW_ZOOMWINDOW:
    case ID_VIEW_ZOOMOUT:
    case ID_VIEW_REDRAW:
    case ID_VIEW_ZOOMRESET:
    case ID_VIEW_FITALL:
    case ID_VIEW_MODELAREA:
    case ID_VIEW_SHOWVERTEX:
      return {view != nullptr, view && view->IsViewCommandChecked(id)};
    case ID_ENTRY_CONFIRM:
    case ID_OPERATION_END:
    case ID_BACK_POINT:
    case ID_RESET_SNAPALL:
    case ID_RESET_SNAPONE:
    case ID_COMMAND_REPEAT:
    case ID_STROKE_PROPERTY:
      return {view != nullptr, false};
    case ID_VIEW_TOOLBAR:
      return {true, false};
    case ID_VIEW_STATUS_BAR:
      return {true, !statusBar()->isHidden()};
    default:
      if (const int bar = ToolBarIndexOfId(id); bar >= 0 && ToolBars()[size_t(bar)].menuToggle == id)
        return {true, m_pToolBars[size_t(bar)] && !m_pToolBars[size_t(bar)]->isHidden()};
      // Items of parts not built yet (data exchange) stay disabled.
      return {false, false};
  }
}

void CMainFrame::UpdateActions() {
  for (auto& [id, act] : m_actions) {
    const ItemState s = QueryItem(id);
    act->setEnabled(s.enabled);
    if (act->isCheckable()) act->setChecked(s.checked);
  }
  for (auto& [n, act] : m_extraActions) {
    act->setEnabled(m_nViewCount > 0);
    act->setChecked(m_nCommand == n);
  }
}

void CMainFrame::OnCommand(UINT id) {
  if (!QueryItem(id).enabled) return;
  if (const CommandItem* item = FindCommandItem(id)) {
    const CommandRegistration* r = FindCommand(item->number);
    if (item->rule == ItemRule::kPaste && !(r && r->create)) {
      if (CVuxWinView* v = ActiveView()) v->OnPasteStrokes();
      UpdateActions();
      return;
    }
    SetCurrentCommand(item->number);
    return;
  }
  CVuxWinView* view = ActiveView();
  switch (id) {
    case ID_SNAP_GRID:
      SetSnapMode(COORD_GRID);
      break;
    case ID_SNAP_ONLINE:
      SetSnapMode(OnlineSnapMode());
      break;
    case ID_SNAP_CROSS:
      SetSnapMode(COORD_CROSS);
      break;
    case ID_SELECT_ONE:
    case ID_SELECT_GROUP:
    case ID_SELECT_ARROW:
    case ID_SELECT_RECT:
    case ID_SELECT_POLYGON:
      SetSelectMode(SelectMode(id - ID_SELECT_ONE));
      break;
    case ID_COORD_DIALOG:
      ShowCoordDialog();
      break;
    case ID_SNAP_FILTER:
      ShowSnapFilterDialog();
      break;
    case ID_LAYER_DIALOG:
      ShowLayerDialog(!IsLayerDialogVisible());
      break;
    case ID_OPTIONS:
      OnOptions();
      break;
    case ID_TALVEN_LINK:
      RunTalvenLinkDialog();
      break;
    case ID_AUTOSAVE_NOW:
      OnAutoSaveNow();
      break;
    case ID_EXPORT_V5:
    case ID_EXPORT_V34:
    case ID_EXPORT_V2:
    case ID_EXPORT_V1:
      OnExportOldVersion(id);
      break;
    case ID_SIZE_SETTINGS:
      if (view) view->SendCommand(CVuxWinView::ID_SIZE_SETTINGS);
      break;
    case ID_TEMPLATE_APPLY:
    case ID_TEMPLATE_REGISTER:
    case ID_LINE_TYPES:
      if (CChildFrame* child = ActiveChild()) {
        CVuxWinDoc* doc = child->GetDocument();
        if (id == ID_TEMPLATE_APPLY) doc->OnApplyTemplate();
        else if (id == ID_TEMPLATE_REGISTER) doc->OnRegisterTemplate();
        else doc->OnLineTypes();
        UpdateActions();
      }
      break;
    case ID_FILE_NEW:
      OnFileNew();
      break;
    case ID_FILE_OPEN:
      OnFileOpen();
      break;
    case ID_FILE_SAVE:
      OnFileSave();
      break;
    case ID_FILE_SAVE_AS:
      OnFileSaveAs();
      break;
    case ID_FILE_PAGE_SETUP:
      OnPaperSetup();
      break;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
      if (view) view->OnPrintCommand(id);
      break;
    case ID_FILE_PRINT_SETUP:
      CVuxWinView::OnFilePrintSetup(this);
      break;
    case ID_APP_EXIT:
      close();
      break;
    case ID_EDIT_UNDO:
      OnUndo();
      break;
    case ID_EDIT_REDO:
      OnRedo();
      break;
    case ID_EDIT_CUT:
      if (view) view->OnEditCut();
      break;
    case ID_EDIT_COPY:
      if (view) view->OnEditCopy();
      break;
    case ID_VIEW_ZOOMWINDOW:
    case ID_VIEW_ZOOMOUT:
    case ID_VIEW_REDRAW:
    case ID_VIEW_ZOOMRESET:
    case ID_VIEW_FITALL:
    case ID_VIEW_MODELAREA:
    case ID_VIEW_SHOWVERTEX:
      if (view) view->OnViewCommand(id);
      break;
    case ID_HELP_MANUAL:
    case ID_HELP_MANUAL_NORI:
    case ID_HELP_VIDEO:
    case ID_HELP_SUPPORT:
    case ID_CHECK_UPDATE:
    case ID_APP_ABOUT:
      if (CVuxWinApp* app = CVuxWinApp::Get()) {
        if (id == ID_HELP_MANUAL) app->OnHelpManual();
        if (id == ID_HELP_MANUAL_NORI) app->OnHelpManualNori();
        if (id == ID_HELP_VIDEO) app->OnHelpVideo();
        if (id == ID_HELP_SUPPORT) app->OnHelpSupport();
        if (id == ID_CHECK_UPDATE) app->OnCheckUpdate();
        if (id == ID_APP_ABOUT) app->OnAppAbout();
      }
      break;
    case ID_HELP:
    case ID_HELP_INDEX:
    case ID_DEFAULT_HELP:
      WinHelp(kHelpResourceBase + kFrameResource);
      break;
    case ID_CONTEXT_HELP: {
      // Help on the running command's item, else on the frame.
      const CommandItem* item = FindCommandItemByNumber(m_nCommand);
      WinHelp(item ? kHelpCommandBase + item->id : kHelpResourceBase + kFrameResource);
      break;
    }
    case ID_ENTRY_CONFIRM:
      // Enter: what was typed into the scale combo is taken over, the
      // drawing gets the focus back, then the confirm goes to it.
      if (m_pScaleCombo && m_pScaleCombo->lineEdit() &&
          m_pScaleCombo->lineEdit()->text() != m_pScaleCombo->itemText(m_pScaleCombo->currentIndex()))
        OnScaleComboEnter();
      FocusActiveView();
      SendViewCommand(id);
      break;
    case ID_OPERATION_END:
    case ID_BACK_POINT:
    case ID_RESET_SNAPALL:
    case ID_RESET_SNAPONE:
    case ID_COMMAND_REPEAT:
    case ID_STROKE_PROPERTY:
      SendViewCommand(id);
      break;
    case ID_VIEW_TOOLBAR:
      ToggleToolBar(0);
      break;
    case ID_VIEW_STATUS_BAR:
      statusBar()->setVisible(statusBar()->isHidden());
      break;
    default:
      if (const int bar = ToolBarIndexOfId(id); bar >= 0 && ToolBars()[size_t(bar)].menuToggle == id)
        ToggleToolBar(ToolBars()[size_t(bar)].windowId);
      break;
  }
  UpdateActions();
}
void CMainFrame::SetCurrentCommand(int n) {
  const int p = m_nCommand;
  // A number whose command is not built (yet) changes nothing: the running
  // command goes on, and no busy state is left behind.
  if (n != 0 && n != p) {
    const CommandRegistration* r = FindCommand(n);
    if (!r || !r->create) return;
  }
  IVuxView* v = TargetView();
  if (n != 0 && n != p) {
    m_nCommand = n;
  } else {
    m_nCommand = 0;
    SetCursorKind(CURSOR_SELECT);
    CObjManage* store = v ? v->GetObjManage() : nullptr;
    if (store && store->GetSnapLev() > 0) v->SendCommand(ID_RESET_SNAPALL);
  }
  if (v) v->SetCommand(m_nCommand, p);
  CommandState(m_nCommand != 0 ? 1 : 0);
  UpdateActions();
}

void CMainFrame::SetSnapMode(CoordMode mode) {
  const CoordMode p = m_nSnapMode;
  m_nSnapMode = (mode == p) ? COORD_FREE : mode;
  if (IVuxView* v = TargetView()) v->SnapModeChanged(m_nSnapMode, p);
  UpdateActions();
}

void CMainFrame::SetSelectMode(SelectMode mode) {
  // A fence, window or polygon half entered in the old mode is abandoned first.
  if (CVuxWinView* v = ActiveView()) v->GetCommands()->InitPickupAreas();
  m_nSelectMode = mode;
  UpdateActions();
}

int CMainFrame::SetCursorKind(int kind) {
  int prev = m_nCursorKind;
  m_nCursorKind = kind;
  return prev;
}
