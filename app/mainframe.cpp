/*
 * Runs the main window: it holds the drawing windows in an MDI area and carries out the file,
 * undo, paper, layer, help and options items on the active one. Drawings come in through a menu,
 * the recent list or a drop, and the successful ones pass through AddChild, which keeps the view
 * count. Most handlers ask ActiveChild or ActiveView for their target and do nothing when that is
 * null. Work that must wait until the current event is over is posted. Long operations are
 * bracketed by CommandState(1) and CommandState(0), which also informs the auto-save hook.
 */
#include "app/mainframe.h"

#include "dialogs/layerdlg2.h"
#include "app/papersetup.h"
#include "commands/map/com143.h"
#include "framework/commandregistry.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QSignalBlocker>
#include <QFileInfo>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <map>
#include <vector>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>

#include "app/appprompts.h"
#include "dialogs/optionsdlg.h"
#include "app/frameitems.h"
#include "settings/registry_settings.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "slope/anchors/com120.h"
#include "slope/area/com100.h"
#include "slope/state/runstate.h"
#include "app/childframe.h"
#include "dialogs/shellopen.h"
#include "shell/autosave_hooks.h"
#include "app/vuxwinapp.h"
#include "document/vuxwindoc.h"
#include "framework/commandsset.h"
#include "framework/snapfilterdlg.h"
#include "framework/xydialog.h"
#include "settings/profile_values.h"
#include "interfaces/win_qt/dialog_widget.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/prompter.h"
#include "view/vuxwinview.h"

CMainFrame::CMainFrame() {
  setWindowTitle("ZOREK5");
  // Files dragged from the desktop onto the window open as drawings.
  setAcceptDrops(true);
  // The frame is the parent of the MDI area and of both panes, so Qt deletes them with it; the raw
  // pointers own nothing.
  m_pMdi = new QMdiArea(this);
  setCentralWidget(m_pMdi);
  // Pane 0 takes what is left (the menus' status tips show there), pane 1
  // is the guide pane of the commands, half the width.
  m_pMessagePane = new QLabel(this);
  m_pGuidePane = new QLabel(this);
  // The object name is the number of ID_VIEW_STATUS_BAR, written as text.
  statusBar()->setObjectName("59393");
  // Equal stretch, whatever the texts: each pane keeps half the width as
  // the window is resized.
  for (QLabel* pane : {m_pMessagePane, m_pGuidePane}) pane->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  statusBar()->addWidget(m_pMessagePane, 1);
  statusBar()->addPermanentWidget(m_pGuidePane, 1);
  CreateMenus();
  CreateToolBars();
  CreateCommandItems();
  // The signal's argument is ignored: it is null when no subwindow is active, while ActiveView
  // still finds the last one used. The view is therefore null only when there is no drawing to
  // show, and the fill methods are called with that null too.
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
  // Installed on the application, the filter sees the events of all its objects, not just the
  // frame's. The destructor removes it first, so that no event reaches a half-destroyed frame.
  qApp->installEventFilter(this);
  resize(1200, 850);
}

CMainFrame::~CMainFrame() {
  qApp->removeEventFilter(this);
  // The tool dialogs are members and still exist here; they are destroyed only after this body
  // ends, when their positions could no longer be read.
  RememberToolWindows();
  // The drawing windows go with the frame: nothing of theirs calls back into it.
  disconnect(m_pMdi, nullptr, this, nullptr);
  // The drawing windows are deleted by the base class's destructor, after this class's members are
  // gone. A destroyed signal still connected then would count down and update actions in a frame
  // that no longer exists.
  for (const QMetaObject::Connection& c : m_childConnections) disconnect(c);
}

// Takes a drawing window into the MDI area, which becomes its parent and owner. Call it once per
// window, since each call counts one view and adds one connection. OpenDocument calls it only
// after a successful load, so a failed file never enters the count.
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

// Moves a newly shown tool window to its remembered place, or to a free place at the right of the
// drawing area, then passes the result through PullInsideScreen. A dialog whose site is not a
// DialogWidget stays where it is.
void CMainFrame::PlaceToolWindow(CDialog& dialog, int left, int top) {
  auto* w = dynamic_cast<DialogWidget*>(dialog.GetSite());
  if (!w) return;
  QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect g = screen->availableGeometry();
  const QSize size = w->frameGeometry().size();
  QRect wanted(QPoint(left, top), size);
  // Taken in global coordinates, like the wanted rectangle; otherwise the overlap test would
  // compare positions with different origins.
  const QRect menus(menuBar()->mapToGlobal(QPoint(0, 0)), menuBar()->size());
  // Never placed yet (the profile's 0, 0), or over the menus: the top-right
  // corner of the drawing area, below the tool windows already there.
  if ((left == 0 && top == 0) || (menuBar()->isVisible() && wanted.intersects(menus))) {
    constexpr int kGap = 8;
    const QRect area(m_pMdi->mapToGlobal(QPoint(0, 0)), m_pMdi->size());
    int y = area.top() + kGap;
    for (CDialog* other : {static_cast<CDialog*>(m_pXYDialog.get()), static_cast<CDialog*>(m_pSnapFilter.get())}) {
      auto* ow = other && other != &dialog ? dynamic_cast<DialogWidget*>(other->GetSite()) : nullptr;
      // Only a visible tool window reaching into the right-hand column pushes this one down. With
      // the area's right at 1099 and a width of 200, the limit is 1099 - 8 - 200 = 891. Another
      // window whose bottom is 357 then gives y = 357 + 1 + 8 = 366.
      if (ow && ow->isVisible() && ow->frameGeometry().right() >= area.right() - kGap - size.width())
        y = std::max(y, ow->frameGeometry().bottom() + 1 + kGap);
    }
    // QRect::right() is the last pixel inside, hence the + 1. With right 1099 and width 200, left
    // is 1100 - 8 - 200 = 892, so the window ends at 1091 and 8 pixels stay free.
    wanted.moveTopLeft(QPoint(area.right() + 1 - kGap - size.width(), y));
  }
  // The screen's far edges are passed as left + width and top + height, one past QRect's right()
  // and bottom(): 1920, not 1919, for a screen 1920 wide starting at 0.
  const CPoint p = PullInsideScreen(CPoint(wanted.left(), wanted.top()), CSize(size.width(), size.height()),
                                    CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height()));
  w->move(p.x, p.y);
}

// Leaves left and top untouched when the dialog was never made, so the profile keeps the position
// of an earlier run. The frame's corner is stored because move() sets that same corner for a
// window; storing the inner corner would shift the window by its title bar each time.
void CMainFrame::RememberToolWindow(CDialog* dialog, int& left, int& top) {
  auto* w = dialog ? dynamic_cast<DialogWidget*>(dialog->GetSite()) : nullptr;
  if (!w) return;
  left = w->frameGeometry().left();
  top = w->frameGeometry().top();
}

void CMainFrame::ShowCoordDialog() {
  if (!ActiveView()) return;
  // Must be worked out before the two lines below create the dialog. Placement happens on the
  // first showing only, so a dialog the user has moved stays there when shown again, and it
  // follows ShowWindow because it measures the window's frame.
  const bool first = !m_pXYDialog || !m_pXYDialog->IsCreated();
  if (!m_pXYDialog) m_pXYDialog = std::make_unique<CXYDialog>();
  if (first) m_pXYDialog->Create();
  m_pXYDialog->ShowWindow(true);
  if (first) PlaceToolWindow(*m_pXYDialog, AppProfileValues().nCoordDlgLeft, AppProfileValues().nCoordDlgTop);
}

// Works like ShowCoordDialog, with the same placement on first showing, but does not need an open
// drawing.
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
  // The previous point is copied into a member because the dialog is given its address, which has
  // to stay valid after this call returns.
  m_ptPrevious = v->GetCommands()->GetLastPoint();
  m_pXYDialog->SetPrevPoint(&m_ptPrevious);
  CVuxWinDoc* doc = v->GetDocument();
  UpdateXYDialog(&point, v->GetDrawingValue(DV_SCALE), doc->GetCoordOriginPoint(), doc->GetCoordOriginValue());
}

// Brings the dialog's previous point up to that of the newly focused view. No cursor position is
// known here, so the displayed point waits for the next ShowCursorPoint.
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

// Activates the drawing window first and then gives its view the keyboard focus. Returns null when
// there is no drawing window or it has no view.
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
    // Stacking order runs from bottom to top, so the last window is the topmost.
    top = list.back();
  }
  // Restoring the window gives the top-left quarter of the client area.
  const QSize client = m_pMdi->viewport()->size();
  // The geometry has to be set in the normal state, because maximizing remembers it as the one to
  // restore. A client area of 1200 by 800 gives a restored window of 600 by 400.
  top->showNormal();
  top->setGeometry(0, 0, client.width() / 2, client.height() / 2);
  top->showMaximized();
}


// Rebuilds the recent entries from the list, just above the exit item. The old actions, separator
// included, are taken out first, or they would pile up with each call.
void CMainFrame::UpdateRecentFileMenu() {
  for (QAction* a : m_recentActions) {
    m_pFileMenu->removeAction(a);
    // Deletion waits for the event loop, so a rebuild reached from one of these actions' own
    // triggered signal does not destroy the sender during its call.
    a->deleteLater();
  }
  m_recentActions.clear();
  const std::vector<CString>& items = m_recent.Items();
  for (size_t i = 0; i < items.size(); ++i) {
    // Access keys are 1 to 9 and then 0: index 0 gives "&1" and index 9 gives "&0". The path is
    // filled in last, so a "%1" inside it is not taken for a placeholder.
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
  // The index was fixed when the menu was built, so it is checked against the list as it is now.
  if (index < 0 || index >= int(items.size())) return;
  // Copied, not referenced: OpenDocument adds the path to the same list, which may move the
  // entries. When opening fails nothing has been added, so the index still names this entry for
  // Remove.
  const CString path = items[size_t(index)];
  // A file that cannot be opened any more leaves the list.
  if (!OpenDocument(path)) m_recent.Remove(index);
}


void CMainFrame::OnPaperSetup() {
  CChildFrame* child = ActiveChild();
  if (!child || !child->GetDocument()) return;
  const PaperSetupResult r = RunPaperSetup(*child->GetDocument());
  // The 1 limits the refresh to the scale combos; the line-type combos are not filled again.
  if (r.result == IDOK) SyncToolbars(ActiveView(), 1);
  // Placing the sheet with the mouse: command 143.
  if (r.placeSheet && FindCommand(143)) {
    // The parameter is set before the command is posted, since the command starts later and must
    // find it in place.
    CCom143::SetParam(r.placeSheet);
    PostSetCommand(143);
  }
}

// Finds the drawing that commands act on. Qt reports no active subwindow while a window outside
// the MDI area, such as a tool dialog, is active; the current subwindow and then the topmost one
// stand in. Null means that no drawing window is open.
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

// Takes the oldest open drawing window, whichever one is active.
CVuxWinView* CMainFrame::FirstView() const {
  const auto list = m_pMdi->subWindowList(QMdiArea::CreationOrder);
  for (QMdiSubWindow* sub : list)
    if (auto* child = dynamic_cast<CChildFrame*>(sub)) return child->GetView();
  return nullptr;
}

// Makes and shows an empty drawing window but does not start a new document in it; OnFileNew does
// that afterwards with OnNewDocument. The view's initial update comes last, once the window is in
// the MDI area and shown.
CChildFrame* CMainFrame::NewDocument() {
  auto* child = new CChildFrame;
  AddChild(child);
  child->show();
  m_pMdi->setActiveSubWindow(child);
  child->GetView()->onDropOther = [this](const CString& p) { OpenDocument(p); };
  child->GetView()->OnInitialUpdate();
  return child;
}

namespace {
// Both paths name one file (the same file through another spelling or link
// counts too; a file gone from the disk compares by its absolute path).
bool SameFile(const CString& a, const CString& b) {
  // An empty path means a drawing not saved yet, which must match no file, not even another
  // unsaved drawing.
  if (a.IsEmpty() || b.IsEmpty()) return false;
  std::error_code ec;
  // With an error code the call does not throw for a missing file; it returns false and the
  // comparison of path texts below decides.
  if (std::filesystem::equivalent(a.str(), b.str(), ec)) return true;
  // Normalizing removes "." and ".." steps, so "/a/x/../b" and "/a/b" compare equal without the
  // disk being asked.
  const auto absA = std::filesystem::absolute(a.str(), ec).lexically_normal();
  const auto absB = std::filesystem::absolute(b.str(), ec).lexically_normal();
  return absA == absB;
}
}  // namespace

// Loads the file into a window that is still outside the MDI area and adds it only on success, so
// a failure leaves no empty window behind. Returns true also for a drawing already open, without
// touching the recent list; false means that the user has been shown the error.
bool CMainFrame::OpenDocument(const CString& path) {
  // A drawing already open is not read a second time: its window comes up.
  for (QMdiSubWindow* sub : m_pMdi->subWindowList()) {
    auto* open = dynamic_cast<CChildFrame*>(sub);
    if (open && SameFile(open->GetDocument()->GetPathName(), path)) {
      m_pMdi->setActiveSubWindow(open);
      return true;
    }
  }
  CommandState(1);
  auto* child = new CChildFrame;
  CString error;
  bool ok = child->GetDocument()->OnOpenDocument(path, error);
  // Reset before the result is looked at, so that the failure path too leaves the command state at
  // 0 before its message box opens.
  CommandState(0);
  if (!ok) {
    // The MDI area does not own the window yet, so it has to be deleted here.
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
  // Results are ignored on purpose of the loop: a file that fails shows its own message and the
  // remaining ones are still opened.
  for (const CString& path : paths) OpenDocument(path);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* e) {
  // The paths are read out now and captured by value, because the event and its data are gone by
  // the time the posted call runs.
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

// Opens a file without OpenDocument's message box, recent-list entry or search for an open copy.
// The caller learns of a failure from the null result alone, as the error text is dropped.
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

// Returns what close() returns, so false can mean that the window refused to close as well as that
// the document is in no window.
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

// Asks for a name when one is wanted or the drawing has none yet. False covers three cases: no
// drawing, a cancelled prompt and a failed save; only the last shows a message. The recent list
// and the title change only after the file is written.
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


// ---- IMainFrame ----

void CMainFrame::SetCommand(int number) { SetCurrentCommand(number); }

// With scaleOnly 0 the line-type combos are filled as well as the scale combos; other values skip
// them. A null view returns at once and keeps the current view as it was.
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

// Keeps a plain flag, not a count: the 0 of an inner pair of calls also ends the outer one's
// running state.
void CMainFrame::CommandState(int running) {
  m_bCommandRunning = running;
  if (AppAutoSaveHooks().commandState) AppAutoSaveHooks().commandState(running);
}

// The frame stores no copy of the unsaved flags. These setters and the getters below work on the
// run state of commands 100 and 120, so both sides see one value.
void CMainFrame::SetSlopeDirty(int dirty) { CCom100::Run().unsaved = dirty; }

void CMainFrame::SetAnchorDirty(int dirty) { CCom120::Run().unsaved = dirty; }

int CMainFrame::IsSlopeDirty() const { return CCom100::Run().unsaved; }

int CMainFrame::IsAnchorDirty() const { return CCom120::Run().unsaved; }

// A layer of -1 leaves the view's active layer alone and just brings the combo into line, as the
// layer dialog's change handler does.
void CMainFrame::LayerChanged(IVuxView* view, int layer) {
  m_pCurrentView = view;
  if (layer != -1 && view) view->SetActiveLayer(layer);
  if (auto* v = dynamic_cast<CVuxWinView*>(view); v && m_pLayerCombo) {
    // Without the blocker, setting the index from code would emit the combo's change signals as if
    // the user had chosen a layer.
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

// Shows the layer dialog for the active drawing, or hides it when show is false or no drawing is
// open. It may be called again while the dialog is visible; it then points the dialog at the
// drawing now active and fills the grid afresh.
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
        // The dialog holds pointers into a document that may be going away, so they are cleared
        // when no drawing is left.
        m_pLayerDlg->SetLayerActivation(nullptr);
        m_pLayerDlg->SetStrokeList(nullptr);
        m_pLayerDlg->SetLTypeArray(nullptr);
      }
    });
  }
  CLayerDlg2& dlg = *m_pLayerDlg;
  // All three pointers are set before InitGrid, so that the grid is built for this document and
  // not for the previous one.
  dlg.SetLayerActivation(doc->GetLayerActivation());
  dlg.SetStrokeList(doc->GetObjManage());
  dlg.SetLTypeArray(doc->GetLTypeArray());
  // The handler captures no view. It runs later from the event loop, when another drawing may be
  // active or none, so it looks up the view then and checks it for null.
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
  // Context and contents requests open the same file from here on; the context number does not
  // choose a page.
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


// Copies the settings into the sheet, runs it, and on OK copies them back and hands them to the
// code that keeps its own values. Cancel changes no setting. The command state is 1 for as long as
// the sheet is open.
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
  // The grid pitch belongs to the view. With no drawing open the sheet starts from 100 and 10, and
  // the pitches entered are not stored.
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
    // Follows the color assignments, which it is given through fs, and precedes the repaint of the
    // views at the end.
    RebuildSharedPens(fs);
    int showMemori = 0;
    // ShowMemori goes into the sheet twice, with the config and with the grid settings; the value
    // kept is the one read back here.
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
    // The static above is shared by the class; the managers of drawings already open are given the
    // new depth one by one.
    for (CVuxWinDoc* doc : Documents()) doc->GetObjManage()->SetMaxUndoTimes(pv.nUndoDepth);
    for (QMdiSubWindow* sub : m_pMdi->subWindowList())
      if (auto* child = dynamic_cast<CChildFrame*>(sub); child && child->GetView()) child->GetView()->Invalidate();
  }
  CommandState(0);
  UpdateActions();
}
