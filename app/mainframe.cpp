#include "app/mainframe.h"

#include "app/dialogs/layerdlg2.h"
#include "app/papersetup.h"
#include "commands/map/com143.h"
#include "framework/commandregistry.h"

#include <QAction>
#include <QCloseEvent>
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

#include "app/appprompts.h"
#include "app/childframe.h"
#include "app/shell/autosave_hooks.h"
#include "app/talvenlinkwnd.h"
#include "app/vuxwinapp.h"
#include "document/vuxwindoc.h"
#include "framework/commandregistry.h"
#include "framework/commandsset.h"
#include "framework/snapfilterdlg.h"
#include "framework/xydialog.h"
#include "app/settings/profile_values.h"
#include "interfaces/win_qt/dialog_widget.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/prompter.h"
#include "view/vuxwinview.h"

const char* const kDrawingFilter = "ZOREK5 図面 (*.zrv)|*.zrv|テンプレート (*.zrt)|*.zrt|全てのﾌｧｲﾙ (*.*)|*.*||";

namespace {

// Titles of the tool bars, in the frame's bar order (the bar index of a
// command registration).
const char* const kToolBarTitles[] = {
    "スタンダード", "直線", "表示/図形選択", "編集",   "座標指定", "寸法",   "線種/レイヤー", "部品/グループ",
    "ハッチング",   "スケール", "文字",     "曲線", "点マーカ", "のり面", "防護網",
};

}  // namespace

CMainFrame::CMainFrame() {
  setWindowTitle("ZOREK5");
  m_pMdi = new QMdiArea(this);
  setCentralWidget(m_pMdi);
  m_pGuidePane = new QLabel(this);
  m_pCoordPane = new QLabel(this);
  statusBar()->addWidget(m_pGuidePane, 1);
  statusBar()->addPermanentWidget(m_pCoordPane);
  CreateMenus();
  connect(m_pMdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) { UpdateActions(); });
  UpdateActions();
  resize(1200, 850);
}

CMainFrame::~CMainFrame() { RememberToolWindows(); }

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
  const CPoint p = PullInsideScreen(CPoint(left, top), CSize(w->frameGeometry().width(), w->frameGeometry().height()),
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
  m_pXYDialog->ShowPoint(point, v->GetDrawingValue(DV_SCALE), *doc->GetCoordOriginPoint(), *doc->GetCoordOriginValue());
}

void CMainFrame::CreateMenus() {
  QMenu* file = m_pFileMenu = menuBar()->addMenu("ファイル(&F)");
  QAction* a = file->addAction("新規作成(&N)\tCtrl+N", this, [this] { OnFileNew(); });
  a->setShortcut(QKeySequence::New);
  a = file->addAction("開く(&O)...\tCtrl+O", this, [this] { OnFileOpen(); });
  a->setShortcut(QKeySequence::Open);
  a = file->addAction("上書き保存(&S)\tCtrl+S", this, [this] { OnFileSave(); });
  a->setShortcut(QKeySequence::Save);
  file->addAction("名前を付けて保存(&A)...", this, [this] { OnFileSaveAs(); });
  file->addSeparator();
  file->addAction("用紙の設定(&E)...", this, [this] { OnPaperSetup(); });
  a = file->addAction("印刷(&P)...\tCtrl+P", this, [this] {
    if (CVuxWinView* v = ActiveView()) v->OnPrintCommand(CVuxWinView::ID_FILE_PRINT);
  });
  a->setShortcut(QKeySequence("Ctrl+P"));
  file->addAction("印刷プレビュー(&V)", this, [this] {
    if (CVuxWinView* v = ActiveView()) v->OnPrintCommand(CVuxWinView::ID_FILE_PRINT_PREVIEW);
  });
  file->addAction("プリンタの設定(&R)...", this, [this] { CVuxWinView::OnFilePrintSetup(this); });
  file->addSeparator();
  m_pExitAction = file->addAction("アプリケーションの終了(&X)", this, [this] { close(); });
  connect(file, &QMenu::aboutToShow, this, [this] { UpdateRecentFileMenu(); });

  QMenu* edit = menuBar()->addMenu("編集(&E)");
  m_pUndo = edit->addAction("アンドゥ(&U)\tCtrl+Z", this, [this] { OnUndo(); });
  m_pUndo->setShortcut(QKeySequence("Ctrl+Z"));
  m_pRedo = edit->addAction("リドゥ(&R)\tCtrl+Y", this, [this] { OnRedo(); });
  m_pRedo->setShortcut(QKeySequence("Ctrl+Y"));
  edit->addSeparator();
  m_pCut = edit->addAction("切り取り(&T)\tCtrl+X", this, [this] {
    if (CVuxWinView* v = ActiveView()) v->OnEditCut();
  });
  m_pCut->setShortcuts({QKeySequence("Ctrl+X"), QKeySequence("Shift+Delete")});
  m_pCopy = edit->addAction("コピー(&C)\tCtrl+C", this, [this] {
    if (CVuxWinView* v = ActiveView()) v->OnEditCopy();
  });
  m_pCopy->setShortcuts({QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Insert")});
  m_pPaste = edit->addAction("貼り付け(&P)\tCtrl+V", this, [this] {
    if (CVuxWinView* v = ActiveView()) v->OnPasteStrokes();
  });
  m_pPaste->setShortcuts({QKeySequence("Ctrl+V"), QKeySequence("Shift+Insert")});
  connect(edit, &QMenu::aboutToShow, this, [this] { UpdateActions(); });

  CreateCommandItems();

  QMenu* view = menuBar()->addMenu("表示(&V)");
  // The view's own commands, for the active drawing view.
  struct ViewItem { const char* caption; unsigned id; bool checkable; };
  const ViewItem viewItems[] = {
      {"表示拡大(&Z)", CVuxWinView::ID_VIEW_ZOOMWINDOW, true},
      {"表示縮小(&O)", CVuxWinView::ID_VIEW_ZOOMOUT, false},
      {"再表示(&R)", CVuxWinView::ID_VIEW_REDRAW, false},
      {"拡大解除(&N)", CVuxWinView::ID_VIEW_ZOOMRESET, false},
      {"拡大解除(全ての用紙表示)", CVuxWinView::ID_VIEW_FITALL, false},
      {"モデル領域全体を表示(&M)", CVuxWinView::ID_VIEW_MODELAREA, false},
      {"端点表示(&V)", CVuxWinView::ID_VIEW_SHOWVERTEX, true},
  };
  for (const ViewItem& item : viewItems) {
    QAction* act = view->addAction(QString::fromUtf8(item.caption));
    act->setCheckable(item.checkable);
    const unsigned id = item.id;
    connect(act, &QAction::triggered, this, [this, id] {
      if (CVuxWinView* v = ActiveView()) v->OnViewCommand(id);
    });
    m_viewActions[id] = act;
  }
  connect(view, &QMenu::aboutToShow, this, [this] {
    CVuxWinView* v = ActiveView();
    for (auto& [id, act] : m_viewActions) {
      act->setEnabled(v != nullptr);
      if (act->isCheckable()) act->setChecked(v && v->IsViewCommandChecked(id));
    }
  });
  view->addAction("レイヤ使用状況(&L)...", this, [this] { ShowLayerDialog(); });
  view->addSeparator();
  m_pCoordAction = view->addAction("座標入力(&P)", this, [this] { ShowCoordDialog(); });
  view->addAction("選択限定(&F)", this, [this] { ShowSnapFilterDialog(); });

  CreateHelpMenu();

  // The view's accelerators.
  struct Key { const char* seq; unsigned id; };
  const Key keys[] = {{"Return", ID_ENTRY_CONFIRM}, {"Enter", ID_ENTRY_CONFIRM}, {"Esc", ID_OPERATION_END},
                      {"Ctrl+W", ID_BACK_POINT},   {"Ctrl+A", ID_RESET_SNAPALL}, {"Ctrl+Q", ID_RESET_SNAPONE},
                      {"Ctrl+R", ID_COMMAND_REPEAT}};
  for (const Key& k : keys) {
    auto* act = new QAction(this);
    act->setShortcut(QKeySequence(k.seq));
    act->setShortcutContext(Qt::WindowShortcut);
    unsigned id = k.id;
    connect(act, &QAction::triggered, this, [this, id] { SendViewCommand(id); });
    addAction(act);
  }
}

QMenu* CMainFrame::CommandMenu(const QString& path) {
  // "作図(&D)/円" names the popup "円" inside the menu "作図(&D)", made on first use.
  QMenu* menu = nullptr;
  for (const QString& title : path.split('/', Qt::SkipEmptyParts)) {
    QMenu* found = nullptr;
    for (QAction* a : menu ? menu->actions() : menuBar()->actions())
      if (a->menu() && a->text() == title) found = a->menu();
    if (!found) found = menu ? menu->addMenu(title) : menuBar()->addMenu(title);
    menu = found;
  }
  return menu;
}

void CMainFrame::CreateCommandItems() {
  // One action per command number, shared by its menu item and its button,
  // labelled with the command's own texts; UpdateActions checks it while
  // its command is the frame's current one.
  struct Placed {
    int index;
    QAction* action;
  };
  std::map<int, std::vector<Placed>> bars;
  for (const CommandRegistration* r : RegisteredCommands()) {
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
    act->setData(r->number);
    const int n = r->number;
    connect(act, &QAction::triggered, this, [this, n] { SetCurrentCommand(n); });
    m_commandActions[n] = act;
    if (r->menuPath) {
      const int cut = path.lastIndexOf('/');
      if (QMenu* menu = CommandMenu(cut > 0 ? path.left(cut) : QString())) menu->addAction(act);
    }
    if (r->button.bar >= 0) bars[r->button.bar].push_back({r->button.index, act});
  }
  const int titleCount = int(sizeof kToolBarTitles / sizeof kToolBarTitles[0]);
  for (auto& [barIndex, buttons] : bars) {
    const QString title =
        barIndex < titleCount ? QString::fromUtf8(kToolBarTitles[barIndex]) : QString::number(barIndex);
    QToolBar* bar = addToolBar(title);
    bar->setObjectName(title);
    std::stable_sort(buttons.begin(), buttons.end(), [](const Placed& a, const Placed& b) { return a.index < b.index; });
    for (const Placed& p : buttons) bar->addAction(p.action);
  }
}

void CMainFrame::CreateHelpMenu() {
  QMenu* option = menuBar()->addMenu("オプション(&O)");
  option->addAction("TALVENプログラムのリンク設定", this, [] { RunTalvenLinkDialog(); });

  QMenu* help = menuBar()->addMenu("ヘルプ(&H)");
  auto app = [](void (CVuxWinApp::*handler)()) {
    return [handler] {
      if (CVuxWinApp* a = CVuxWinApp::Get()) (a->*handler)();
    };
  };
  QMenu* manual = help->addMenu("マニュアル");
  manual->addAction("基本編", this, app(&CVuxWinApp::OnHelpManual));
  manual->addAction("のり面拡張編", this, app(&CVuxWinApp::OnHelpManualNori));
  help->addAction("動画マニュアル...", this, app(&CVuxWinApp::OnHelpVideo));
  help->addAction("サポートページ...", this, app(&CVuxWinApp::OnHelpSupport));
  help->addAction("アップデート確認...", this, app(&CVuxWinApp::OnCheckUpdate));
  help->addSeparator();
  help->addAction("バージョン情報(&A)...", this, app(&CVuxWinApp::OnAppAbout));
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

void CMainFrame::UpdateActions() {
  CChildFrame* child = ActiveChild();
  if (m_pUndo) m_pUndo->setEnabled(child && child->GetDocument()->CanUndo());
  if (m_pRedo) m_pRedo->setEnabled(child && child->GetDocument()->CanRedo());
  for (auto& [n, act] : m_commandActions) act->setChecked(m_nCommand == n);
  // Command items need a drawing window.
  for (auto& [n, act] : m_commandActions) act->setEnabled(child != nullptr);
  if (m_pCoordAction) m_pCoordAction->setEnabled(child != nullptr);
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
  m_pMdi->addSubWindow(child);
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
  m_pMdi->addSubWindow(child);
  m_recent.Add(path);
  child->UpdateTitle();
  child->show();
  m_pMdi->setActiveSubWindow(child);
  child->GetView()->onDropOther = [this](const CString& p) { OpenDocument(p); };
  child->GetView()->OnInitialUpdate();
  PostSetCommand(0);
  return true;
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
  m_pMdi->addSubWindow(child);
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

void CMainFrame::OnFileNew() { NewDocument(); }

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

void CMainFrame::SetCurrentCommand(int n) {
  int p = m_nCommand;
  // A number whose command is not built (yet) changes nothing: the running
  // command goes on, and no busy state is left behind.
  if (n != 0 && n != p) {
    const CommandRegistration* r = FindCommand(n);
    if (!r || !r->create) return;
  }
  if (n != 0 && n != p) {
    m_nCommand = n;
  } else {
    m_nCommand = 0;
    SetCursorKind(CURSOR_SELECT);
    CVuxWinView* v = ActiveView();
    if (v && v->GetDocument()->GetSnapLevel() > 0) v->SendCommand(ID_RESET_SNAPALL);
  }
  if (CVuxWinView* v = ActiveView()) v->SetCommand(m_nCommand, p);
  CommandState(m_nCommand != 0 ? 1 : 0);
  UpdateActions();
}

void CMainFrame::SetSnapMode(CoordMode mode) {
  CoordMode p = m_nSnapMode;
  m_nSnapMode = (mode == p) ? COORD_FREE : mode;
  if (CVuxWinView* v = ActiveView()) v->SnapModeChanged(m_nSnapMode, p);
}

void CMainFrame::SetSelectMode(SelectMode mode) {
  // A fence, window or polygon half entered in the old mode is abandoned first.
  if (CVuxWinView* v = ActiveView()) v->GetCommands()->InitPickupAreas();
  m_nSelectMode = mode;
}

int CMainFrame::SetCursorKind(int kind) {
  int prev = m_nCursorKind;
  m_nCursorKind = kind;
  return prev;
}

// ---- IMainFrame ----

void CMainFrame::SetCommand(int number) { SetCurrentCommand(number); }

void CMainFrame::SyncToolbars(IVuxView* view, int) {
  if (view) m_pCurrentView = view;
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
}

void CMainFrame::RefreshLayerDlg() {
  UpdateActions();
  if (m_pLayerDlg && m_pLayerDlg->IsWindowVisible()) {
    m_pLayerDlg->StoreRow(-1);
    m_pLayerDlg->RefreshGrid();
  }
}

void CMainFrame::ShowLayerDialog() {
  CChildFrame* child = ActiveChild();
  CVuxWinDoc* doc = child ? child->GetDocument() : nullptr;
  if (!doc) return;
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
