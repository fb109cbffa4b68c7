// CMainFrame: its items.  The actions of the menus, keys and buttons, the
// state of each item and what choosing one does; the program-wide command,
// coordinate and selection modes.
#include "app/mainframe.h"

#include <QAction>
#include <QIcon>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>
#include <cassert>
#include <map>

#include "app/exchangehost.h"
#include "app/childframe.h"
#include "app/frameitems.h"
#include "app/talvenlinkwnd.h"
#include "app/toolimages.h"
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
    if (item.place != ItemPlace::kNone) {
      a->setIconText(QString::fromUtf8(ButtonTip(item.id)));
      a->setToolTip(QString::fromUtf8(ButtonTip(item.id)));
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
    if (HasButtonImage(r->itemId)) act->setIcon(QIcon(ButtonImage(r->itemId)));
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
// ---- the items' state and what choosing them does

// What the state rules read, worked out once per query.
struct CMainFrame::ItemContext {
  const CMainFrame& frame;
  bool views;           // some drawing window exists
  CVuxWinView* view;    // the active drawing view
  CVuxWinDoc* doc;      // its drawing
  bool selecting;       // the active view's command is picking strokes
};

// One row of the item table: the item's state now, and what choosing it
// does (run only while the item is enabled).
struct CMainFrame::ItemHandler {
  ItemState (*state)(const ItemContext& c, UINT id);
  void (*run)(CMainFrame& f, UINT id);
};

const CMainFrame::ItemHandler* CMainFrame::FindItemHandler(UINT id) {
  static const std::map<UINT, ItemHandler> table = [] {
    using C = const ItemContext&;
    using F = CMainFrame&;
    std::map<UINT, ItemHandler> h;
    auto add = [&h](std::initializer_list<UINT> ids, ItemState (*state)(C, UINT), void (*run)(F, UINT)) {
      for (UINT id : ids) {
        [[maybe_unused]] const bool added = h.emplace(id, ItemHandler{state, run}).second;
        assert(added);  // one row per id
      }
    };
    // Rules that several items share.
    const auto always = [](C, UINT) -> ItemState { return {true, false}; };
    const auto withDrawing = [](C c, UINT) -> ItemState { return {c.doc != nullptr, false}; };
    const auto withView = [](C c, UINT) -> ItemState { return {c.view != nullptr, false}; };

    // The items that start commands: the rule of the table's row.
    for (const CommandItem& item : CommandItems())
      add({item.id},
          [](C c, UINT id) -> ItemState {
            const CommandItem* item = FindCommandItem(id);
            const CommandRegistration* r = FindCommand(item->number);
            const bool built = r && r->create;
            switch (item->rule) {
              case ItemRule::kCommand:
                return {built && c.views, c.frame.m_nCommand == item->number};
              case ItemRule::kNeverChecked:
                return {built && c.views, false};
              case ItemRule::kAlwaysEnabled:
                return {built, false};
              case ItemRule::kPaste:
                // Until the paste command is built, the view pastes by itself.
                return {c.view != nullptr && CVuxWinView::CanPaste(), false};
              case ItemRule::kAlwaysDisabled:
                break;
            }
            return {false, false};
          },
          [](F f, UINT id) {
            const CommandItem* item = FindCommandItem(id);
            const CommandRegistration* r = FindCommand(item->number);
            if (item->rule == ItemRule::kPaste && !(r && r->create)) {
              if (CVuxWinView* v = f.ActiveView()) v->OnPasteStrokes();
              return;
            }
            f.SetCurrentCommand(item->number);
          });

    // Coordinate and selection modes.
    add({ID_SNAP_GRID}, [](C c, UINT) -> ItemState { return {c.view != nullptr, c.frame.m_nSnapMode == COORD_GRID}; },
        [](F f, UINT) { f.SetSnapMode(COORD_GRID); });
    add({ID_SNAP_ONLINE},
        [](C c, UINT) -> ItemState {
          return {c.view != nullptr, c.frame.m_nSnapMode == COORD_OLDPOINT || c.frame.m_nSnapMode == COORD_ONLINE};
        },
        [](F f, UINT) { f.SetSnapMode(f.OnlineSnapMode()); });
    add({ID_SNAP_CROSS}, [](C c, UINT) -> ItemState { return {c.view != nullptr, c.frame.m_nSnapMode == COORD_CROSS}; },
        [](F f, UINT) { f.SetSnapMode(COORD_CROSS); });
    add({ID_SELECT_ONE, ID_SELECT_GROUP, ID_SELECT_ARROW, ID_SELECT_RECT, ID_SELECT_POLYGON},
        [](C c, UINT id) -> ItemState { return {c.selecting, int(c.frame.m_nSelectMode) == int(id - ID_SELECT_ONE)}; },
        [](F f, UINT id) { f.SetSelectMode(SelectMode(id - ID_SELECT_ONE)); });

    // Tool windows and settings.
    add({ID_COORD_DIALOG}, [](C c, UINT) -> ItemState { return {c.views, false}; },
        [](F f, UINT) { f.ShowCoordDialog(); });
    add({ID_SNAP_FILTER}, always, [](F f, UINT) { f.ShowSnapFilterDialog(); });
    add({ID_LAYER_DIALOG}, [](C c, UINT) -> ItemState { return {true, c.frame.IsLayerDialogVisible()}; },
        [](F f, UINT) { f.ShowLayerDialog(!f.IsLayerDialogVisible()); });
    add({ID_OPTIONS}, always, [](F f, UINT) { f.OnOptions(); });
    add({ID_TALVEN_LINK}, always, [](F, UINT) { RunTalvenLinkDialog(); });
    add({ID_SIZE_SETTINGS}, withView, [](F f, UINT) {
      if (CVuxWinView* view = f.ActiveView()) view->SendCommand(CVuxWinView::ID_SIZE_SETTINGS);
    });

    // The drawing: files, templates, line types, old versions, printing.
    add({ID_FILE_NEW}, always, [](F f, UINT) { f.OnFileNew(); });
    add({ID_FILE_OPEN}, always, [](F f, UINT) { f.OnFileOpen(); });
    add({ID_FILE_SAVE}, withDrawing, [](F f, UINT) { f.OnFileSave(); });
    add({ID_FILE_SAVE_AS}, withDrawing, [](F f, UINT) { f.OnFileSaveAs(); });
    add({ID_FILE_PAGE_SETUP}, withDrawing, [](F f, UINT) { f.OnPaperSetup(); });
    add({ID_AUTOSAVE_NOW}, always, [](F f, UINT) { f.OnAutoSaveNow(); });
    add({ID_EXPORT_V5, ID_EXPORT_V34, ID_EXPORT_V2, ID_EXPORT_V1}, withDrawing,
        [](F f, UINT id) { f.OnExportOldVersion(id); });
    add({ID_TEMPLATE_APPLY, ID_TEMPLATE_REGISTER, ID_LINE_TYPES}, withDrawing, [](F f, UINT id) {
      if (CChildFrame* child = f.ActiveChild()) {
        CVuxWinDoc* doc = child->GetDocument();
        if (id == ID_TEMPLATE_APPLY) doc->OnApplyTemplate();
        else if (id == ID_TEMPLATE_REGISTER) doc->OnRegisterTemplate();
        else doc->OnLineTypes();
        f.UpdateActions();
      }
    });
    add({ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW}, withView, [](F f, UINT id) {
      if (CVuxWinView* view = f.ActiveView()) view->OnPrintCommand(id);
    });
    add({ID_FILE_PRINT_SETUP}, always, [](F f, UINT) { CVuxWinView::OnFilePrintSetup(&f); });
    add({ID_APP_EXIT}, always, [](F f, UINT) { f.close(); });

    // Editing.
    add({ID_EDIT_UNDO}, [](C c, UINT) -> ItemState { return {c.doc && c.doc->CanUndo(), false}; },
        [](F f, UINT) { f.OnUndo(); });
    add({ID_EDIT_REDO}, [](C c, UINT) -> ItemState { return {c.doc && c.doc->CanRedo(), false}; },
        [](F f, UINT) { f.OnRedo(); });
    const auto canCopy = [](C c, UINT) -> ItemState { return {c.view && c.view->CanCopy(), false}; };
    add({ID_EDIT_CUT}, canCopy, [](F f, UINT) {
      if (CVuxWinView* view = f.ActiveView()) view->OnEditCut();
    });
    add({ID_EDIT_COPY}, canCopy, [](F f, UINT) {
      if (CVuxWinView* view = f.ActiveView()) view->OnEditCopy();
    });

    // The view's zoom and display items, and its own commands.
    add({ID_VIEW_ZOOMWINDOW, ID_VIEW_ZOOMOUT, ID_VIEW_REDRAW, ID_VIEW_ZOOMRESET, ID_VIEW_FITALL, ID_VIEW_MODELAREA,
         ID_VIEW_SHOWVERTEX},
        [](C c, UINT id) -> ItemState { return {c.view != nullptr, c.view && c.view->IsViewCommandChecked(id)}; },
        [](F f, UINT id) {
          if (CVuxWinView* view = f.ActiveView()) view->OnViewCommand(id);
        });
    add({ID_ENTRY_CONFIRM}, withView, [](F f, UINT id) {
      // Enter: what was typed into the scale combo is taken over, the
      // drawing gets the focus back, then the confirm goes to it.
      if (f.m_pScaleCombo && f.m_pScaleCombo->lineEdit() &&
          f.m_pScaleCombo->lineEdit()->text() != f.m_pScaleCombo->itemText(f.m_pScaleCombo->currentIndex()))
        f.OnScaleComboEnter();
      f.FocusActiveView();
      f.SendViewCommand(id);
    });
    add({ID_OPERATION_END, ID_BACK_POINT, ID_RESET_SNAPALL, ID_RESET_SNAPONE, ID_COMMAND_REPEAT, ID_STROKE_PROPERTY},
        withView, [](F f, UINT id) { f.SendViewCommand(id); });

    // The selected embedded object of the active view into strokes.
    add({ID_CAD_CONVERT}, [](C c, UINT) -> ItemState { return {c.view && c.view->GetSelection(), false}; },
        [](F f, UINT) {
          if (CVuxWinView* v = f.ActiveView()) v->OnConvertToCadElements();
        });

    // Help and the application's pages.
    add({ID_HELP_MANUAL, ID_HELP_MANUAL_NORI, ID_HELP_VIDEO, ID_HELP_SUPPORT, ID_CHECK_UPDATE, ID_APP_ABOUT}, always,
        [](F, UINT id) {
          CVuxWinApp* app = CVuxWinApp::Get();
          if (!app) return;
          if (id == ID_HELP_MANUAL) app->OnHelpManual();
          if (id == ID_HELP_MANUAL_NORI) app->OnHelpManualNori();
          if (id == ID_HELP_VIDEO) app->OnHelpVideo();
          if (id == ID_HELP_SUPPORT) app->OnHelpSupport();
          if (id == ID_CHECK_UPDATE) app->OnCheckUpdate();
          if (id == ID_APP_ABOUT) app->OnAppAbout();
        });
    add({ID_HELP, ID_HELP_INDEX, ID_DEFAULT_HELP}, always,
        [](F f, UINT) { f.WinHelp(kHelpResourceBase + kFrameResource); });
    add({ID_CONTEXT_HELP}, always, [](F f, UINT) {
      // Help on the running command's item, else on the frame.
      const CommandItem* item = FindCommandItemByNumber(f.m_nCommand);
      f.WinHelp(item ? kHelpCommandBase + item->id : kHelpResourceBase + kFrameResource);
    });

    // Bars.
    add({ID_VIEW_TOOLBAR}, always, [](F f, UINT) { f.ToggleToolBar(0); });
    add({ID_VIEW_STATUS_BAR}, [](C c, UINT) -> ItemState { return {true, !c.frame.statusBar()->isHidden()}; },
        [](F f, UINT) { f.statusBar()->setVisible(f.statusBar()->isHidden()); });
    for (const ToolBarSpec& bar : ToolBars())
      add({bar.menuToggle},
          [](C c, UINT id) -> ItemState {
            QToolBar* b = c.frame.m_pToolBars[size_t(ToolBarIndexOfId(id))];
            return {true, b && !b->isHidden()};
          },
          [](F f, UINT id) { f.ToggleToolBar(ToolBars()[size_t(ToolBarIndexOfId(id))].windowId); });
    return h;
  }();
  auto it = table.find(id);
  return it == table.end() ? nullptr : &it->second;
}

CMainFrame::ItemState CMainFrame::QueryItem(UINT id) const {
  // Import and export items: enabled by their format's registration; items
  // of formats not built yet, and other items without a row, stay disabled.
  const ItemHandler* handler = FindItemHandler(id);
  if (!handler) {
    if (IsExchangeItem(id)) return {ExchangeItemEnabledIn(*this, id), false};
    return {false, false};
  }
  CVuxWinView* view = ActiveView();
  CChildFrame* child = ActiveChild();
  const bool selecting = view && view->GetCommands() && view->GetCommands()->GetReceiver() &&
                         view->GetCommands()->GetReceiver()->m_bSelecting;
  return handler->state({*this, m_nViewCount > 0, view, child ? child->GetDocument() : nullptr, selecting}, id);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* e) {
  auto* w = qobject_cast<QWidget*>(watched);
  const bool ours = w ? w->window() == this : watched == windowHandle();
  if (!ours) return false;
  switch (e->type()) {
    case QEvent::ShortcutOverride:
      // A shortcut is matched against the items' enabling right after this.
      UpdateActions();
      break;
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
      // Once the input has been handled; several inputs, one update.
      if (!m_bActionsUpdatePosted) {
        m_bActionsUpdatePosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
              m_bActionsUpdatePosted = false;
              UpdateActions();
            },
            Qt::QueuedConnection);
      }
      break;
    default:
      break;
  }
  return false;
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
  if (const ItemHandler* handler = FindItemHandler(id))
    handler->run(*this, id);
  else if (IsExchangeItem(id))
    RunExchangeItemIn(*this, id);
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
