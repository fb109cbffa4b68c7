#include "app/mainframe.h"

#include "dialogs/layerdlg2.h"
#include "app/papersetup.h"
#include "commands/map/com143.h"
#include "framework/commandregistry.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QFileInfo>
#include <filesystem>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <map>
#include <vector>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>

#include "app/appprompts.h"
#include "dialogs/optionsdlg.h"
#include "app/frameitems.h"
#include "settings/registry_settings.h"
#include "app/toolimages.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "slope/anchors/ancfile.h"
#include "slope/anchors/com120.h"
#include "slope/area/com100.h"
#include "slope/area/triblock.h"
#include "slope/area/txnfile.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/paper.h"
#include "interfaces/vuxsub2/base/scalelist.h"
#include "app/childframe.h"
#include "dialogs/shellopen.h"
#include "shell/autosave_hooks.h"
#include "app/talvenlinkwnd.h"
#include "app/vuxwinapp.h"
#include "document/vuxwindoc.h"
#include "framework/commandregistry.h"
#include "framework/commandsset.h"
#include "framework/snapfilterdlg.h"
#include "framework/xydialog.h"
#include "settings/profile_values.h"
#include "interfaces/win_qt/dialog_widget.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/prompter.h"
#include "view/vuxwinview.h"

const char* const kDrawingFilter = "ZOREK5 図面 (*.zrv)|*.zrv|テンプレート (*.zrt)|*.zrt|全てのﾌｧｲﾙ (*.*)|*.*||";


CMainFrame::CMainFrame() {
  setWindowTitle("ZOREK5");
  // Files dragged from the desktop onto the window open as drawings.
  setAcceptDrops(true);
  m_pMdi = new QMdiArea(this);
  setCentralWidget(m_pMdi);
  // Pane 0 takes what is left (the menus' status tips show there), pane 1
  // is the guide pane of the commands, half the width.
  m_pMessagePane = new QLabel(this);
  m_pGuidePane = new QLabel(this);
  statusBar()->setObjectName("59393");
  // Equal stretch, whatever the texts: each pane keeps half the width as
  // the window is resized.
  for (QLabel* pane : {m_pMessagePane, m_pGuidePane}) pane->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  statusBar()->addWidget(m_pMessagePane, 1);
  statusBar()->addPermanentWidget(m_pGuidePane, 1);
  CreateMenus();
  CreateToolBars();
  CreateCommandItems();
  connect(m_pMdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
    // The combos show the active drawing's line types, layers, scales and sheets.
    CVuxWinView* v = ActiveView();
    FillLTypeCombos(v);
    FillScaleCombos(v);
    UpdateActions();
  });
  // The paste item follows the clipboard.
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    connect(clipboard, &QClipboard::dataChanged, this, [this] { UpdateActions(); });
  UpdateActions();
  qApp->installEventFilter(this);
  resize(1200, 850);
}

CMainFrame::~CMainFrame() {
  qApp->removeEventFilter(this);
  RememberToolWindows();
  // The drawing windows go with the frame: nothing of theirs calls back into it.
  disconnect(m_pMdi, nullptr, this, nullptr);
  for (const QMetaObject::Connection& c : m_childConnections) disconnect(c);
}

void CMainFrame::AddChild(CChildFrame* child) {
  m_pMdi->addSubWindow(child);
  ++m_nViewCount;
  // Closed windows wait for their deletion: the count follows the deletion.
  m_childConnections.push_back(connect(child, &QObject::destroyed, this, [this] {
    --m_nViewCount;
    UpdateActions();
  }));
}

void CMainFrame::RememberToolWindows() {
  // Before the settings profile is written at exit (the window closes first).
  CProfileValues& v = AppProfileValues();
  RememberToolWindow(m_pXYDialog.get(), v.nCoordDlgLeft, v.nCoordDlgTop);
  RememberToolWindow(m_pSnapFilter.get(), v.nFilterDlgLeft, v.nFilterDlgTop);
}

void CMainFrame::PlaceToolWindow(CDialog& dialog, int left, int top) {
  auto* w = dynamic_cast<DialogWidget*>(dialog.GetSite());
  if (!w) return;
  QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect g = screen->availableGeometry();
  const QSize size = w->frameGeometry().size();
  QRect wanted(QPoint(left, top), size);
  const QRect menus(menuBar()->mapToGlobal(QPoint(0, 0)), menuBar()->size());
  // Never placed yet (the profile's 0, 0), or over the menus: the top-right
  // corner of the drawing area, below the tool windows already there.
  if ((left == 0 && top == 0) || (menuBar()->isVisible() && wanted.intersects(menus))) {
    constexpr int kGap = 8;
    const QRect area(m_pMdi->mapToGlobal(QPoint(0, 0)), m_pMdi->size());
    int y = area.top() + kGap;
    for (CDialog* other : {static_cast<CDialog*>(m_pXYDialog.get()), static_cast<CDialog*>(m_pSnapFilter.get())}) {
      auto* ow = other && other != &dialog ? dynamic_cast<DialogWidget*>(other->GetSite()) : nullptr;
      if (ow && ow->isVisible() && ow->frameGeometry().right() >= area.right() - kGap - size.width())
        y = std::max(y, ow->frameGeometry().bottom() + 1 + kGap);
    }
    wanted.moveTopLeft(QPoint(area.right() + 1 - kGap - size.width(), y));
  }
  const CPoint p = PullInsideScreen(CPoint(wanted.left(), wanted.top()), CSize(size.width(), size.height()),
                                    CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height()));
  w->move(p.x, p.y);
}

void CMainFrame::RememberToolWindow(CDialog* dialog, int& left, int& top) {
  auto* w = dialog ? dynamic_cast<DialogWidget*>(dialog->GetSite()) : nullptr;
  if (!w) return;
  left = w->frameGeometry().left();
  top = w->frameGeometry().top();
}

void CMainFrame::ShowCoordDialog() {
  if (!ActiveView()) return;
  const bool first = !m_pXYDialog || !m_pXYDialog->IsCreated();
  if (!m_pXYDialog) m_pXYDialog = std::make_unique<CXYDialog>();
  if (first) m_pXYDialog->Create();
  m_pXYDialog->ShowWindow(true);
  if (first) PlaceToolWindow(*m_pXYDialog, AppProfileValues().nCoordDlgLeft, AppProfileValues().nCoordDlgTop);
}

void CMainFrame::ShowSnapFilterDialog() {
  const bool first = !m_pSnapFilter || !m_pSnapFilter->IsCreated();
  if (!m_pSnapFilter) m_pSnapFilter = std::make_unique<CSnapFilterDlg>();
  if (first) m_pSnapFilter->Create();
  m_pSnapFilter->ShowWindow(true);
  if (first) PlaceToolWindow(*m_pSnapFilter, AppProfileValues().nFilterDlgLeft, AppProfileValues().nFilterDlgTop);
}

void CMainFrame::ShowCursorPoint(IVuxView* view, const CDPoint& point) {
  auto* v = dynamic_cast<CVuxWinView*>(view);
  if (!m_pXYDialog || !m_pXYDialog->IsCreated() || !v) return;
  m_ptPrevious = v->GetCommands()->GetLastPoint();
  m_pXYDialog->SetPrevPoint(&m_ptPrevious);
  CVuxWinDoc* doc = v->GetDocument();
  UpdateXYDialog(&point, v->GetDrawingValue(DV_SCALE), doc->GetCoordOriginPoint(), doc->GetCoordOriginValue());
}

void CMainFrame::ViewFocused(IVuxView* view) {
  auto* v = dynamic_cast<CVuxWinView*>(view);
  if (!m_pXYDialog || !v) return;
  m_ptPrevious = v->GetCommands()->GetLastPoint();
  m_pXYDialog->SetPrevPoint(&m_ptPrevious);
}

void CMainFrame::UpdateXYDialog(const CDPoint* cursor, double scale, CDPoint* origin, CDPoint* realOrigin) {
  if (!m_pXYDialog || !m_pXYDialog->IsCreated() || !cursor || !origin || !realOrigin) return;
  m_pXYDialog->ShowPoint(*cursor, scale, *origin, *realOrigin);
}

CVuxWinView* CMainFrame::FocusActiveView() {
  CChildFrame* child = ActiveChild();
  if (!child) return nullptr;
  m_pMdi->setActiveSubWindow(child);
  if (CVuxWinView* v = child->GetView()) {
    v->setFocus(Qt::OtherFocusReason);
    return v;
  }
  return nullptr;
}

void CMainFrame::ShowFirstChildMaximized() {
  QMdiSubWindow* top = m_pMdi->activeSubWindow();
  if (!top) {
    const auto list = m_pMdi->subWindowList(QMdiArea::StackingOrder);
    if (list.isEmpty()) return;
    top = list.back();
  }
  // Restoring the window gives the top-left quarter of the client area.
  const QSize client = m_pMdi->viewport()->size();
  top->showNormal();
  top->setGeometry(0, 0, client.width() / 2, client.height() / 2);
  top->showMaximized();
}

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

void CMainFrame::UpdateRecentFileMenu() {
  for (QAction* a : m_recentActions) {
    m_pFileMenu->removeAction(a);
    a->deleteLater();
  }
  m_recentActions.clear();
  const std::vector<CString>& items = m_recent.Items();
  for (size_t i = 0; i < items.size(); ++i) {
    auto* a = new QAction(QString("&%1 %2").arg(i + 1 == 10 ? 0 : int(i + 1)).arg(QString::fromUtf8(items[i].c_str())), m_pFileMenu);
    const int index = int(i);
    connect(a, &QAction::triggered, this, [this, index] { OpenRecentFile(index); });
    m_pFileMenu->insertAction(m_pExitAction, a);
    m_recentActions.push_back(a);
  }
  if (!items.empty()) {
    QAction* sep = new QAction(m_pFileMenu);
    sep->setSeparator(true);
    m_pFileMenu->insertAction(m_pExitAction, sep);
    m_recentActions.push_back(sep);
  }
}

void CMainFrame::OpenRecentFile(int index) {
  const std::vector<CString>& items = m_recent.Items();
  if (index < 0 || index >= int(items.size())) return;
  const CString path = items[size_t(index)];
  // A file that cannot be opened any more leaves the list.
  if (!OpenDocument(path)) m_recent.Remove(index);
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

void CMainFrame::OnPaperSetup() {
  CChildFrame* child = ActiveChild();
  if (!child || !child->GetDocument()) return;
  const PaperSetupResult r = RunPaperSetup(*child->GetDocument());
  if (r.result == IDOK) SyncToolbars(ActiveView(), 1);
  // Placing the sheet with the mouse: command 143.
  if (r.placeSheet && FindCommand(143)) {
    CCom143::SetParam(r.placeSheet);
    PostSetCommand(143);
  }
}

CChildFrame* CMainFrame::ActiveChild() const {
  QMdiSubWindow* sub = m_pMdi->activeSubWindow();
  if (!sub) sub = m_pMdi->currentSubWindow();
  if (!sub) {
    auto list = m_pMdi->subWindowList(QMdiArea::StackingOrder);
    if (!list.isEmpty()) sub = list.back();
  }
  return dynamic_cast<CChildFrame*>(sub);
}

CVuxWinView* CMainFrame::ActiveView() const {
  CChildFrame* child = ActiveChild();
  return child ? child->GetView() : nullptr;
}

CVuxWinView* CMainFrame::FirstView() const {
  const auto list = m_pMdi->subWindowList(QMdiArea::CreationOrder);
  for (QMdiSubWindow* sub : list)
    if (auto* child = dynamic_cast<CChildFrame*>(sub)) return child->GetView();
  return nullptr;
}

CChildFrame* CMainFrame::NewDocument() {
  auto* child = new CChildFrame;
  AddChild(child);
  child->show();
  m_pMdi->setActiveSubWindow(child);
  child->GetView()->onDropOther = [this](const CString& p) { OpenDocument(p); };
  child->GetView()->OnInitialUpdate();
  return child;
}

bool CMainFrame::OpenDocument(const CString& path) {
  CommandState(1);
  auto* child = new CChildFrame;
  CString error;
  bool ok = child->GetDocument()->OnOpenDocument(path, error);
  CommandState(0);
  if (!ok) {
    delete child;
    AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  AddChild(child);
  m_recent.Add(path);
  child->UpdateTitle();
  child->show();
  m_pMdi->setActiveSubWindow(child);
  child->GetView()->onDropOther = [this](const CString& p) { OpenDocument(p); };
  child->GetView()->OnInitialUpdate();
  PostSetCommand(0);
  return true;
}

void CMainFrame::DropFiles(const std::vector<CString>& paths) {
  activateWindow();
  for (const CString& path : paths) OpenDocument(path);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* e) {
  std::vector<CString> paths = CVuxWinView::DroppedPaths(*e->mimeData());
  e->acceptProposedAction();
  // Opening can ask questions; the drag source is not kept waiting.
  PostToMainFrame([this, paths] { DropFiles(paths); });
}

std::vector<CVuxWinDoc*> CMainFrame::Documents() const {
  std::vector<CVuxWinDoc*> docs;
  for (QMdiSubWindow* sub : m_pMdi->subWindowList(QMdiArea::CreationOrder))
    if (auto* child = dynamic_cast<CChildFrame*>(sub)) docs.push_back(child->GetDocument());
  return docs;
}

CVuxWinDoc* CMainFrame::OpenRecoveredDocument(const CString& path) {
  auto* child = new CChildFrame;
  CString error;
  if (!child->GetDocument()->OnOpenDocument(path, error)) {
    delete child;
    return nullptr;
  }
  AddChild(child);
  child->show();
  m_pMdi->setActiveSubWindow(child);
  child->GetView()->OnInitialUpdate();
  return child->GetDocument();
}

bool CMainFrame::CloseDocument(CVuxWinDoc* doc) {
  for (QMdiSubWindow* sub : m_pMdi->subWindowList())
    if (auto* child = dynamic_cast<CChildFrame*>(sub); child && child->GetDocument() == doc) return child->close();
  return false;
}

bool CMainFrame::OnExportOldVersion(unsigned id) {
  CChildFrame* child = ActiveChild();
  return child && child->GetDocument()->OnExportCommand(id);
}

void CMainFrame::OnAutoSaveNow() {
  if (AppAutoSaveHooks().saveNow) AppAutoSaveHooks().saveNow();
}

void CMainFrame::OnFileNew() {
  if (CChildFrame* child = NewDocument()) child->GetDocument()->OnNewDocument();
}

void CMainFrame::OnFileOpen() {
  CString path;
  if (!PromptFileName(DrawingFileRequest(true, CString()), path)) return;
  OpenDocument(path);
}

bool CMainFrame::SaveDocument(CChildFrame* child, bool saveAs) {
  if (!child) return false;
  CVuxWinDoc* doc = child->GetDocument();
  CString path = doc->GetPathName();
  if (saveAs || path.IsEmpty()) {
    if (!PromptFileName(DrawingFileRequest(false, doc->GetTitle()), path)) return false;
  }
  CString error;
  if (!doc->DoFileSave(path, error)) {
    AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  m_recent.Add(path);
  child->UpdateTitle();
  return true;
}

bool CMainFrame::OnFileSave() { return SaveDocument(ActiveChild(), false); }
bool CMainFrame::OnFileSaveAs() { return SaveDocument(ActiveChild(), true); }

void CMainFrame::OnUndo() {
  if (CChildFrame* child = ActiveChild()) child->GetDocument()->OnUndo();
  UpdateActions();
}

void CMainFrame::OnRedo() {
  if (CChildFrame* child = ActiveChild()) child->GetDocument()->OnRedo();
  UpdateActions();
}

void CMainFrame::SendViewCommand(unsigned id) {
  if (CVuxWinView* v = ActiveView()) v->SendCommand(id);
}

IVuxView* CMainFrame::TargetView() const {
  if (IVuxView* v = FindActiveChildView()) return v;
  return ActiveView();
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

// ---- IMainFrame ----

void CMainFrame::SetCommand(int number) { SetCurrentCommand(number); }

void CMainFrame::SyncToolbars(IVuxView* view, int scaleOnly) {
  if (!view) return;
  m_pCurrentView = view;
  auto* v = dynamic_cast<CVuxWinView*>(view);
  if (scaleOnly == 0) FillLTypeCombos(v);
  FillScaleCombos(v);
  if (IsLayerDialogVisible()) m_pLayerDlg->RefreshGrid();
  UpdateActions();
}

void CMainFrame::SetCurrentView(IVuxView* view) { m_pCurrentView = view; }

SelectMode CMainFrame::GetSelectMode() { return m_nSelectMode; }

void CMainFrame::CommandState(int running) {
  m_bCommandRunning = running;
  if (AppAutoSaveHooks().commandState) AppAutoSaveHooks().commandState(running);
}

void CMainFrame::SetSlopeDirty(int dirty) { m_bSlopeDirty = dirty; }

void CMainFrame::SetAnchorDirty(int dirty) { m_bAnchorDirty = dirty; }

void CMainFrame::LayerChanged(IVuxView* view, int layer) {
  m_pCurrentView = view;
  if (layer != -1 && view) view->SetActiveLayer(layer);
  if (auto* v = dynamic_cast<CVuxWinView*>(view); v && m_pLayerCombo) {
    const QSignalBlocker block(m_pLayerCombo);
    m_pLayerCombo->setCurrentIndex(v->GetDocument()->GetLayerActivation()->GetActive());
  }
}

void CMainFrame::RefreshLayerDlg() {
  UpdateActions();
  if (m_pLayerDlg && m_pLayerDlg->IsWindowVisible()) {
    m_pLayerDlg->StoreRow(-1);
    m_pLayerDlg->RefreshGrid();
  }
}

bool CMainFrame::IsLayerDialogVisible() const {
  return m_pLayerDlg && m_pLayerDlg->IsCreated() && m_pLayerDlg->IsWindowVisible();
}

void CMainFrame::ShowLayerDialog(bool show) {
  CChildFrame* child = ActiveChild();
  CVuxWinDoc* doc = child ? child->GetDocument() : nullptr;
  if (!doc || !show) {
    if (m_pLayerDlg && m_pLayerDlg->IsCreated()) m_pLayerDlg->ShowWindow(false);
    UpdateActions();
    return;
  }
  if (!m_pLayerDlg) {
    m_pLayerDlg = std::make_unique<CLayerDlg2>();
    // Another drawing becomes active: the dialog shows that one; none: it hides.
    connect(m_pMdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
      if (!m_pLayerDlg || !m_pLayerDlg->IsWindowVisible()) return;
      CChildFrame* active = ActiveChild();
      if (active && active->GetDocument()) {
        ShowLayerDialog();
      } else {
        m_pLayerDlg->ShowWindow(false);
        m_pLayerDlg->SetLayerActivation(nullptr);
        m_pLayerDlg->SetStrokeList(nullptr);
        m_pLayerDlg->SetLTypeArray(nullptr);
      }
    });
  }
  CLayerDlg2& dlg = *m_pLayerDlg;
  dlg.SetLayerActivation(doc->GetLayerActivation());
  dlg.SetStrokeList(doc->GetObjManage());
  dlg.SetLTypeArray(doc->GetLTypeArray());
  dlg.SetChangedHandler([this] {
    PostToMainFrame([this] {
      CVuxWinView* v = ActiveView();
      LayerChanged(v, -1);
      if (v) v->Invalidate();
    });
  });
  if (!dlg.IsCreated()) dlg.CreateModeless();
  dlg.InitGrid();
  dlg.ShowWindow(true);
  UpdateActions();
}

void CMainFrame::WinHelp(unsigned long data) {
  // The compiled help of the Windows program has no reader here: the help
  // goes to the help file of the data folder when the install has one, else
  // to the basic manual, opened by the desktop.
  const HelpRequest request = DecodeHelpRequest(data);
  if (request.kind == HelpKind::kNone) return;
  const CString folder = CVuxWinApp::DataFolder();
  const CString chm = folder + "/Zorek5.chm";
  ShellOpen(QFileInfo::exists(QString::fromUtf8(chm.c_str())) ? chm : folder + "/manual.pdf");
}

int CMainFrame::KeyInPoint(const char* text, UnitMode unitMode) {
  CVuxWinView* v = ActiveView();
  return v ? v->KeyInPoint(text, unitMode) : 0;
}

int CMainFrame::ShowOriginMark(int show) {
  CVuxWinView* v = ActiveView();
  return v ? v->ShowOriginMark(show) : 0;
}

void CMainFrame::SetGuidePaneText(const CString& text) {
  m_strGuide = text;
  m_pGuidePane->setText(QString::fromUtf8(text.c_str()));
}

void CMainFrame::closeEvent(QCloseEvent* e) {
  // The slope-area and anchor data of the run first: Cancel keeps the
  // program running and asks nothing more.
  if (!SaveSlopeDataOnClose() || !SaveAnchorDataOnClose()) {
    e->ignore();
    return;
  }
  for (QMdiSubWindow* sub : m_pMdi->subWindowList()) {
    auto* child = dynamic_cast<CChildFrame*>(sub);
    if (child && child->GetDocument()->IsModified() && !SaveModified(child)) {
      e->ignore();
      return;
    }
  }
  // Every question was answered: close the windows without asking again.
  for (QMdiSubWindow* sub : m_pMdi->subWindowList())
    if (auto* child = dynamic_cast<CChildFrame*>(sub)) child->GetDocument()->SetModifiedFlag(false);
  m_pMdi->closeAllSubWindows();
  RememberToolWindows();
  e->accept();
}

// ---- tool bars

void CMainFrame::CreateToolBars() {
  // The fifteen bars in bar order, all at the top; then the default layout.
  const auto specs = ToolBars();
  for (int i = 0; i < kToolBarCount; ++i) {
    const ToolBarSpec& spec = specs[size_t(i)];
    auto* bar = new QToolBar(QString::fromUtf8(spec.title), this);
    bar->setObjectName(QString("ToolBar%1").arg(spec.windowId));
    bar->setIconSize(QSize(kButtonImageWidth, kButtonImageHeight));
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    for (UINT id : spec.buttons) {
      if (id == 0) {
        bar->addSeparator();
      } else if (IsComboId(id)) {
        bar->addWidget(CreateCombo(id));
      } else {
        QAction* a = Action(id);
        if (!a) {
          // A button whose item is not in the menu (the picture conversion).
          a = new QAction(QString::fromUtf8(ButtonTip(id)), this);
          a->setData(id);
          connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
          m_actions[id] = a;
        }
        // The tip: the registered command's button text, else the item's caption.
        const CommandItem* item = FindCommandItem(id);
        const CommandRegistration* r = item ? FindCommand(item->number) : nullptr;
        const QString tip = QString::fromUtf8(r && r->buttonText ? r->buttonText : ButtonTip(id));
        a->setIcon(QIcon(ButtonImage(id)));
        a->setIconText(tip);
        a->setToolTip(tip);
        bar->addAction(a);
      }
    }
    addToolBar(Qt::TopToolBarArea, bar);
    m_pToolBars[size_t(i)] = bar;
  }
  DockDefaultToolBars();
}

QWidget* CMainFrame::CreateCombo(UINT id) {
  auto* combo = new QComboBox(this);
  combo->setObjectName(QString::number(id));
  combo->setFocusPolicy(Qt::ClickFocus);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  switch (id) {
    case ID_POINT_COMBO:
      m_pPointCombo = combo;
      for (const char* entry : PointComboEntries()) combo->addItem(QString::fromUtf8(entry));
      combo->setCurrentIndex(int(PointComboEntries().size()) - 1);
      connect(combo, &QComboBox::activated, this, [this](int) { OnPointComboChanged(); });
      break;
    case ID_LTYPE_COMBO:
      m_pLTypeCombo = combo;
      combo->setMinimumContentsLength(10);
      connect(combo, &QComboBox::activated, this, [this](int index) { OnLTypeComboChanged(index); });
      break;
    case ID_LAYER_COMBO:
      m_pLayerCombo = combo;
      combo->setMinimumContentsLength(12);
      connect(combo, &QComboBox::activated, this, [this](int index) { OnLayerComboChanged(index); });
      break;
    case ID_SCALE_COMBO:
      m_pScaleCombo = combo;
      combo->setEditable(true);
      combo->setInsertPolicy(QComboBox::NoInsert);
      combo->setMinimumContentsLength(7);
      connect(combo, &QComboBox::activated, this, [this](int index) { OnScaleComboChanged(index); });
      // Return taken by the field itself (the frame's Enter covers the rest).
      connect(combo->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        OnScaleComboEnter();
        FocusActiveView();
      });
      break;
    case ID_PAPER_COMBO:
      m_pPaperCombo = combo;
      combo->setMinimumContentsLength(10);
      connect(combo, &QComboBox::activated, this, [this](int index) { OnPaperComboChanged(index); });
      break;
    default:
      break;
  }
  return combo;
}

QToolBar* CMainFrame::FindToolBar(const char* title) const {
  const int i = FindToolBarIndex(title);
  return i < 0 ? nullptr : m_pToolBars[size_t(i)];
}

void CMainFrame::DockControlBarLeftOf(QToolBar* bar, QToolBar* leftOf) {
  // Same dock side as leftOf, directly to its right: Qt appends a bar to the
  // last line of its side, which is leftOf's while the default layout is
  // built line by line.
  removeToolBar(bar);
  addToolBar(toolBarArea(leftOf), bar);
  bar->show();
}

void CMainFrame::DockDefaultToolBars() {
  // Every bar is taken out and put back line by line: the standard bar with
  // the scale bar, the line bar with the curve and text bars, then the bars
  // that keep their place from the creation; the line-type bar with the
  // point bar at the bottom; the view and edit bars on the left, one column
  // each; the slope bar on the right.
  for (QToolBar* bar : m_pToolBars) {
    removeToolBar(bar);
    bar->show();
  }
  auto put = [this](Qt::ToolBarArea area, const char* title) {
    QToolBar* bar = FindToolBar(title);
    addToolBar(area, bar);
    bar->show();
  };
  put(Qt::TopToolBarArea, "スタンダード");
  DockControlBarLeftOf(FindToolBar("スケール"), FindToolBar("スタンダード"));
  addToolBarBreak(Qt::TopToolBarArea);
  put(Qt::TopToolBarArea, "直線");
  DockControlBarLeftOf(FindToolBar("曲線"), FindToolBar("直線"));
  DockControlBarLeftOf(FindToolBar("文字"), FindToolBar("曲線"));
  addToolBarBreak(Qt::TopToolBarArea);
  for (const char* title : {"寸法", "部品/グループ", "ハッチング", "点マーカ", "防護網"}) put(Qt::TopToolBarArea, title);
  put(Qt::BottomToolBarArea, "線種/レイヤー");
  DockControlBarLeftOf(FindToolBar("座標指定"), FindToolBar("線種/レイヤー"));
  put(Qt::LeftToolBarArea, "表示/図形選択");
  addToolBarBreak(Qt::LeftToolBarArea);
  put(Qt::LeftToolBarArea, "編集");
  put(Qt::RightToolBarArea, "のり面");
}

void CMainFrame::ToggleToolBar(UINT windowId) {
  for (int i = 0; i < kToolBarCount; ++i) {
    if (windowId != 0 && ToolBars()[size_t(i)].windowId != windowId) continue;
    QToolBar* bar = m_pToolBars[size_t(i)];
    bar->setVisible(bar->isHidden());
  }
  update();
  UpdateActions();
}

QMenu* CMainFrame::createPopupMenu() {
  // The bars in bar order, each checked while shown; the choice toggles it.
  auto* menu = new QMenu(this);
  for (int i = 0; i < kToolBarCount; ++i) {
    const ToolBarSpec& spec = ToolBars()[size_t(i)];
    QAction* a = menu->addAction(QString::fromUtf8(spec.title));
    a->setData(spec.contextId);
    a->setCheckable(true);
    a->setChecked(!m_pToolBars[size_t(i)]->isHidden());
    const UINT windowId = spec.windowId;
    connect(a, &QAction::triggered, this, [this, windowId] { ToggleToolBar(windowId); });
  }
  return menu;
}

void CMainFrame::SaveBarState(CSettingsStore& store) const {
  const QByteArray state = saveState(kBarStateVersion);
  SaveBarLayout(store, std::vector<BYTE>(state.begin(), state.end()), kToolBarCount);
}

bool CMainFrame::LoadBarState(const CSettingsStore& store, bool mayLoad) {
  std::vector<BYTE> bytes;
  if (mayLoad && LoadBarLayout(store, bytes) && !bytes.empty() &&
      restoreState(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), kBarStateVersion))
    return true;
  DockDefaultToolBars();
  return false;
}

// ---- the combos

CoordMode CMainFrame::OnlineSnapMode() const {
  const int entry = m_pPointCombo ? m_pPointCombo->currentIndex() : -1;
  return entry < 0 ? COORD_OLDPOINT : CoordMode(PointComboModeOf(entry));
}

int CMainFrame::GetPointComboInfo() { return m_pPointCombo ? m_pPointCombo->currentIndex() : -1; }

void CMainFrame::OnPointComboChanged() {
  // Another entry sets its mode at once (no toggling).
  const CoordMode p = m_nSnapMode;
  m_nSnapMode = OnlineSnapMode();
  FocusActiveView();
  if (IVuxView* v = TargetView()) v->SnapModeChanged(m_nSnapMode, p);
  UpdateActions();
}

void CMainFrame::OnLTypeComboChanged(int index) {
  FocusActiveView();
  if (IVuxView* v = TargetView(); v && index >= 0) v->SetCurLType(index + 1);
}

void CMainFrame::OnLayerComboChanged(int index) {
  FocusActiveView();
  if (index < 0) return;
  if (IVuxView* v = TargetView()) v->SetActiveLayer(index);
  if (IsLayerDialogVisible()) m_pLayerDlg->SetActiveLayer(index);
}

void CMainFrame::OnScaleComboChanged(int index) {
  CVuxWinView* v = ActiveView();
  CCombo1Array* scales = v ? v->GetDocument()->GetScaleList() : nullptr;
  if (scales && index >= 0 && index < scales->GetSize()) {
    scales->SetCurrent(index);
    v->Invalidate();
  }
  FocusActiveView();
}

void CMainFrame::OnScaleComboEnter() {
  // A scale typed into the combo ("1:250", "1/250" or "250") becomes the
  // current one, added to the list when it is new.
  CVuxWinView* v = ActiveView();
  if (!v || !m_pScaleCombo) return;
  CCombo1Array* scales = v->GetDocument()->GetScaleList();
  const double scale = CCombo1Array::TranseCaption2(CString(m_pScaleCombo->currentText().toUtf8().toStdString()));
  if (scale > 0) {
    int index = scales->FindScale(scale);
    if (index < 0) index = scales->AddScale(scale);
    scales->SetCurrent(index);
    v->Invalidate();
  }
  FillScaleCombos(v);
}

void CMainFrame::OnPaperComboChanged(int index) {
  CVuxWinView* v = ActiveView();
  if (v && index >= 0 && index < v->GetDocument()->GetPaperArray()->GetSize()) {
    v->GetDocument()->SetActiveSheet(index);
    v->OnViewCommand(ID_VIEW_ZOOMRESET);
  }
  FocusActiveView();
}

void CMainFrame::FillLTypeCombos(CVuxWinView* v) {
  if (!m_pLTypeCombo || !m_pLayerCombo) return;
  const QSignalBlocker b1(m_pLTypeCombo), b2(m_pLayerCombo);
  m_pLTypeCombo->clear();
  m_pLayerCombo->clear();
  if (!v) return;
  CLTypeArray* types = v->GetDocument()->GetLTypeArray();
  for (int i = 0; i < types->GetSize(); ++i)
    m_pLTypeCombo->addItem(QString::fromUtf8(types->GetAt(i) ? types->GetAt(i)->GetName().c_str() : ""));
  m_pLTypeCombo->setCurrentIndex(v->GetDrawingValue(DV_LINETYPE));
  CLayerActivation* layers = v->GetDocument()->GetLayerActivation();
  for (int i = 0; i < layers->GetCount(); ++i) {
    const CLayer* layer = layers->GetLayer(i);
    m_pLayerCombo->addItem(QString("%1 %2").arg(i + 1).arg(QString::fromUtf8(layer->GetName().c_str())));
  }
  m_pLayerCombo->setCurrentIndex(layers->GetActive());
}

void CMainFrame::FillScaleCombos(CVuxWinView* v) {
  if (!m_pScaleCombo || !m_pPaperCombo) return;
  const QSignalBlocker b1(m_pScaleCombo), b2(m_pPaperCombo);
  m_pScaleCombo->clear();
  m_pPaperCombo->clear();
  if (!v) return;
  CCombo1Array* scales = v->GetDocument()->GetScaleList();
  for (int i = 0; i < scales->GetSize(); ++i) m_pScaleCombo->addItem(QString::fromUtf8(scales->GetCaption(i).c_str()));
  m_pScaleCombo->setCurrentIndex(scales->GetCurrent());
  CUserFieldArray* papers = v->GetDocument()->GetPaperArray();
  for (int i = 0; i < papers->GetSize(); ++i)
    m_pPaperCombo->addItem(QString::fromUtf8(papers->GetAt(i)->GetName().c_str()));
  m_pPaperCombo->setCurrentIndex(papers->GetActiveId());
}


void CMainFrame::OnOptions() {
  CommandState(1);
  CFrameSettings& fs = AppFrameSettings();
  CProfileValues& pv = AppProfileValues();
  CMyPropertySheet sheet;
  CONFIGPARAMS config;
  config.BackColor = fs.BackColor;
  config.GridColor = fs.GridColor;
  config.TempColor = fs.TempColor;
  config.SnapColor = fs.SnapColor;
  config.BlackRev = fs.BlackRev;
  config.strDisableCompos = fs.strDisableCompos;
  config.ShowMemori = fs.ShowMemori;
  sheet.SetConfig(config);
  double mainPitch = 100.0, subPitch = 10.0;
  CVuxWinView* view = ActiveView();
  if (view) view->GetGridPitch(mainPitch, subPitch);
  sheet.SetGridSettings(mainPitch, subPitch, fs.viewMainGrid, fs.viewSubGrid, fs.ShowMemori);
  sheet.SetPage3Settings(pv.nUndoDepth, pv.nViewRectCount, pv.nLocusPoints, pv.bAutoSave, pv.nAutoSaveMinutes,
                         pv.nOptionsPage3Value6);
  if (sheet.DoModal() == IDOK) {
    sheet.GetConfig(config);
    fs.BackColor = config.BackColor;
    fs.GridColor = config.GridColor;
    fs.TempColor = config.TempColor;
    fs.SnapColor = config.SnapColor;
    fs.BlackRev = config.BlackRev;
    fs.strDisableCompos = config.strDisableCompos;  // no desktop composition to switch here
    RebuildSharedPens(fs);
    int showMemori = 0;
    sheet.GetGridSettings(mainPitch, subPitch, fs.viewMainGrid, fs.viewSubGrid, showMemori);
    fs.ShowMemori = showMemori;
    if (view) view->SetGridPitch(mainPitch, subPitch);
    sheet.GetPage3Settings(pv.nUndoDepth, pv.nViewRectCount, pv.nLocusPoints, pv.bAutoSave, pv.nAutoSaveMinutes,
                           pv.nOptionsPage3Value6);
    CHatch::ViewRectCount = pv.nViewRectCount;
    CMyObList::ViewRectCount = pv.nViewRectCount;
    CEllipse::nLocusPoints = pv.nLocusPoints;
    CSpline::nLocusPoints = pv.nLocusPoints;
    // The auto-save timer is set again with the new interval (or stays off).
    if (AppAutoSaveHooks().startTimer) AppAutoSaveHooks().startTimer();
    CObjManage::nMaxUndoTimes = pv.nUndoDepth;
    for (CVuxWinDoc* doc : Documents()) doc->GetObjManage()->SetMaxUndoTimes(pv.nUndoDepth);
    for (QMdiSubWindow* sub : m_pMdi->subWindowList())
      if (auto* child = dynamic_cast<CChildFrame*>(sub); child && child->GetView()) child->GetView()->Invalidate();
  }
  CommandState(0);
  UpdateActions();
}

namespace {

// The question before closing with unsaved data, then where to save it.
// FALSE: the close is called off (Cancel, or asked to save and then no file
// chosen, so that the data is not lost without a word).  TRUE with an empty
// path: close without saving; with a path: save there first.
BOOL AskWhereToSaveOnClose(const CString& question, const CString& filter, const char* ext, const CString& initial,
                          CString& path) {
  path = CString();
  const int answer = AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDCANCEL) return FALSE;
  if (answer == IDNO) return TRUE;
  FileDialogRequest r;
  r.open = false;
  r.filter = filter;
  r.defaultExt = ext;
  r.initialName = initial;
  return PromptFileName(r, path) && !path.IsEmpty();
}

}  // namespace

BOOL CMainFrame::SaveSlopeDataOnClose() {
  if (!m_bSlopeDirty) return TRUE;
  CString path;
  if (!AskWhereToSaveOnClose(kSlopeUnsaved, kSlopeFilter, "txn", CCom100::m_FileName, path)) return FALSE;
  if (path.IsEmpty()) return TRUE;
  CString error;
  if (!CSlopeFile::WriteStream(CCom100::trBlockArray, path, &error)) {
    AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  CCom100::m_FilePath = path;
  CCom100::m_FileName = CString(std::filesystem::path(path.str()).filename().string());
  SetSlopeDirty(0);
  return TRUE;
}

BOOL CMainFrame::SaveAnchorDataOnClose() {
  if (!m_bAnchorDirty) return TRUE;
  CString path;
  if (!AskWhereToSaveOnClose(kAnchorUnsaved, kAnchorFilter, "zka", CCom120::m_strName, path)) return FALSE;
  if (path.IsEmpty()) return TRUE;
  // The writer says how it went: a failed write is told and calls the close off.
  const CAncFileResult result = WriteAncFile(path, CCom120::m_anchor, CCom120::m_ancType);
  if (!result.Result()) {
    CString text;
    for (const CString& m : result.messages) text += (text.IsEmpty() ? "" : "\n") + m;
    if (text.IsEmpty()) text = CString("ファイルに書き込めません。\n") + path;
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  CCom120::m_strName = CString(std::filesystem::path(path.str()).filename().string());
  return TRUE;
}

FileDialogRequest DrawingFileRequest(bool open, const CString& name) {
  FileDialogRequest r;
  r.open = open;
  r.filter = kDrawingFilter;
  r.defaultExt = "zrv";
  r.initialName = name;
  return r;
}

bool SaveModified(CChildFrame* child) {
  CVuxWinDoc* doc = child->GetDocument();
  CString text;
  text.Format("%s への変更を保存しますか?", doc->GetTitle());
  int answer = AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
  if (answer == IDCANCEL) return false;
  if (answer == IDNO) {
    doc->SetModifiedFlag(false);
    return true;
  }
  CString path = doc->GetPathName();
  if (path.IsEmpty() && !PromptFileName(DrawingFileRequest(false, doc->GetTitle()), path)) return false;
  CString error;
  if (!doc->DoFileSave(path, error)) {
    AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}
