#pragma once
// CMainFrame: the MDI main window.  Turns menu items and tool-bar buttons into
// command numbers for the active drawing view, keeps the program-wide command
// number, selection mode and coordinate mode, and answers the private
// messages that views, commands and dialogs send it (IMainFrame).
#include <QMainWindow>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "shell/recentfiles.h"

#include "framework/viewlink.h"

class QMdiArea;
class QLabel;
class QAction;
class QMenu;
class QString;
class QToolBar;
class QComboBox;
class CSettingsStore;
class CChildFrame;
class CVuxWinView;
class CVuxWinDoc;
class CDialog;
class CXYDialog;
class CSnapFilterDlg;
class CLayerDlg2;

class CMainFrame : public QMainWindow, public IMainFrame {
 public:
  CMainFrame();
  ~CMainFrame() override;

  // The command item of number n (toggles it: the running one ends).  A
  // number without a command class changes nothing.
  void SetCurrentCommand(int number);
  // Toggles the coordinate mode (the mode in force chosen again gives free).
  void SetSnapMode(CoordMode mode);
  void SetSelectMode(SelectMode mode);

  // Every item of the frame is one QAction carrying its id (QAction::data).
  // Runs the item as a click on it would (nothing when it is disabled).
  void OnCommand(UINT id);
  // The action of an item id, or null.
  QAction* Action(UINT id) const;
  // The state an item has now (the update rules, worked out in one pass by
  // UpdateActions whenever the state they read changes).
  struct ItemState {
    bool enabled = false;
    bool checked = false;
  };
  ItemState QueryItem(UINT id) const;
  void UpdateActions();
  // Number of drawing views that exist.
  int ViewCount() const { return m_nViewCount; }

  // Drawing windows.
  CChildFrame* NewDocument();
  // Opens a drawing in a new window; false (and a message) when it cannot be read.
  bool OpenDocument(const CString& path);
  // Files dropped on the main window (outside a drawing view): each is
  // opened as a drawing in turn; one that cannot be read is reported and
  // the others still open.
  void DropFiles(const std::vector<CString>& paths);
  CChildFrame* ActiveChild() const;
  CVuxWinView* ActiveView() const;
  // The view of the first drawing window opened (null when none is open).
  CVuxWinView* FirstView() const;
  // The drawings of the open windows, in the order they were opened.
  std::vector<CVuxWinDoc*> Documents() const;
  // Opens an auto-saved drawing for recovery (no message, no recent file);
  // null when it cannot be read.
  CVuxWinDoc* OpenRecoveredDocument(const CString& path);
  // Closes the window of a drawing; false when no window shows it.
  bool CloseDocument(CVuxWinDoc* doc);
  // The old-version export commands (32982, 32934, 32931, 32925) on the
  // active drawing, and Ctrl+T (32928), the immediate auto-save.
  bool OnExportOldVersion(unsigned id);
  void OnAutoSaveNow();

  // The recent-file list of the File menu.
  void SetRecentFiles(const std::vector<CString>& paths) { m_recent.Set(paths); }
  std::vector<CString> GetRecentFiles() const { return m_recent.Items(); }
  void AddRecentFile(const CString& path) { m_recent.Add(path); }
  void OpenRecentFile(int index);

  // File menu handlers (through the prompter for every dialog).
  void OnFileNew();
  void OnFileOpen();
  bool OnFileSave();
  bool OnFileSaveAs();
  void OnUndo();
  // "用紙の設定(&E)...": the paper dialog on the active drawing.
  void OnPaperSetup();
  // The layer dialog (modeless, one for the frame): bound to the active
  // drawing and shown, or hidden (show false, or no drawing).
  void ShowLayerDialog(bool show = true);
  bool IsLayerDialogVisible() const;
  CLayerDlg2* LayerDialog() const { return m_pLayerDlg.get(); }
  void OnRedo();
  // A view's command id (confirm, end, step back …) to the active view.
  void SendViewCommand(unsigned id);
  // The tool windows (created on first use, hidden when closed): the
  // coordinate window (menu 32812) and the snap filter (menu 32868).
  void ShowCoordDialog();
  void ShowSnapFilterDialog();
  CXYDialog* GetCoordDialog() const { return m_pXYDialog.get(); }
  // The cursor's paper point, the scale and the drawing's two origin points
  // to the coordinate window when its window exists.
  void UpdateXYDialog(const CDPoint* cursor, double scale, CDPoint* origin, CDPoint* realOrigin);
  // Gives the keyboard focus to the active drawing window; its view (null
  // when there is none).
  CVuxWinView* FocusActiveView();
  // The top drawing window maximised, its normal place the top-left quarter
  // of the drawing area (once, at start).
  void ShowFirstChildMaximized();
  CSnapFilterDlg* GetSnapFilterDialog() const { return m_pSnapFilter.get(); }

  // ---- IMainFrame ----
  void SetCommand(int number) override;
  void SyncToolbars(IVuxView* view, int scaleOnly) override;
  void SetCurrentView(IVuxView* view) override;
  SelectMode GetSelectMode() override;
  int GetCommandNumber() override { return m_nCommand; }
  CoordMode GetSnapMode() override { return m_nSnapMode; }
  int GetCursorKind() override { return m_nCursorKind; }
  int SetCursorKind(int kind) override;
  void CommandState(int running) override;
  void SetSlopeDirty(int dirty) override;
  void SetAnchorDirty(int dirty) override;
  void LayerChanged(IVuxView* view, int layer) override;
  void RefreshLayerDlg() override;
  int KeyInPoint(const char* text, UnitMode unitMode) override;
  int ShowOriginMark(int show) override;
  void SetGuidePaneText(const CString& text) override;
  // The point tool bar's current entry: the kind of point on a figure.
  int GetPointComboInfo() override;
  void ShowCursorPoint(IVuxView* view, const CDPoint& point) override;
  void ViewFocused(IVuxView* view) override;

  // "環境の設定": the options dialog, applied at once on OK (colours, grid,
  // undo depth of every open drawing, the auto-save timer).
  void OnOptions();
  // The close-time questions about unsaved slope-area and anchor data.
  // FALSE when the close is called off: Cancel, or Yes and then no file
  // written (dialog cancelled or the write failed).
  BOOL SaveSlopeDataOnClose();
  BOOL SaveAnchorDataOnClose();
  // The slope-area question and filter are the input dialog's
  // (CCom100_Dlg::kUnsavedQuestion, kSaveFilter).
  static constexpr const char* kAnchorUnsaved = "アンカ－管理図データが保存されていません\n保存しますか？";
  // The anchor files' filter is the anchor dialog's (CCom120_Dlg::kFilter).
  // The unsaved flags of the slope run state (slope/state/runstate.h).
  int IsSlopeDirty() const;
  int IsAnchorDirty() const;

  // Help on the data of a help request (see DecodeHelpRequest), through the
  // desktop.
  void WinHelp(unsigned long data);
  // The coordinate mode that "線上指定" chooses: the point tool bar's entry
  // (existing points or on a line).
  CoordMode OnlineSnapMode() const;

  // ---- tool bars (in the fixed bar order) and status bar
  QToolBar* ToolBar(int index) const { return index >= 0 && index < int(m_pToolBars.size()) ? m_pToolBars[size_t(index)] : nullptr; }
  // The bar whose title is exactly `title`, else null.
  QToolBar* FindToolBar(const char* title) const;
  // Window id 0 inverts every bar, another id that bar only.
  void ToggleToolBar(UINT windowId);
  // Docks bar on the side of leftOf, to its right.
  void DockControlBarLeftOf(QToolBar* bar, QToolBar* leftOf);
  void DockDefaultToolBars();
  // The bar context menu: the bars in bar order, checked while shown.
  QMenu* createPopupMenu() override;
  // The bar layout "Tool" in the settings store.  Loading applies the saved
  // layout when mayLoad (the saved product title is this program's) and it
  // reads, else the default layout; true when the saved one was applied.
  static constexpr int kBarStateVersion = 1;
  void SaveBarState(CSettingsStore& store) const;
  bool LoadBarState(const CSettingsStore& store, bool mayLoad);
  // Status-bar panes: 0 the pane that takes the rest, 1 the guide pane of
  // half the width.
  QLabel* StatusPane(int index) const { return index == 0 ? m_pMessagePane : m_pGuidePane; }

  const CString& GuidePaneText() const { return m_strGuide; }
  int IsCommandRunning() const { return m_bCommandRunning; }
  QMdiArea* MdiArea() const { return m_pMdi; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  // The items' enabling follows what the user did last: it is worked out
  // again before a key can reach an item's shortcut, and after every click
  // or key in the frame's windows (a window selection, a pick).
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // The item table: for every item id its state rule and what choosing it
  // does (null for an id the frame has no row for).
  struct ItemContext;
  struct ItemHandler;
  static const ItemHandler* FindItemHandler(UINT id);
  void CreateMenus();
  void CreateToolBars();
  QWidget* CreateCombo(UINT id);
  void OnPointComboChanged();
  void OnLTypeComboChanged(int index);
  void OnLayerComboChanged(int index);
  void OnScaleComboChanged(int index);
  void OnPaperComboChanged(int index);
  // Enter: a scale typed into the scale combo is taken over.
  void OnScaleComboEnter();
  // The combos refilled from a view's drawing (emptied without one).
  void FillLTypeCombos(CVuxWinView* view);
  void FillScaleCombos(CVuxWinView* view);
  // Menu items and tool-bar buttons of registered commands that the frame's
  // tables do not know.
  void CreateCommandItems();
  // The drawing window is added to the drawing area and counted.
  void AddChild(CChildFrame* child);
  // The view the frame's messages go to (the active drawing view; tests put
  // another in through the view links).
  IVuxView* TargetView() const;
  // The popup named by a '/'-separated path of titles, made on first use.
  QMenu* CommandMenu(const QString& path);
  void UpdateRecentFileMenu();
  bool SaveDocument(CChildFrame* child, bool saveAs);
  // Puts a tool window's widget at its remembered place, inside the screen.
  void PlaceToolWindow(CDialog& dialog, int left, int top);
  // Remembers where a tool window's widget is (nothing without one).
  static void RememberToolWindow(CDialog* dialog, int& left, int& top);
  // Both tool windows' places into the settings profile's values.
  void RememberToolWindows();

  QMdiArea* m_pMdi;
  bool m_bActionsUpdatePosted = false;
  QLabel* m_pMessagePane;
  QLabel* m_pGuidePane;
  CString m_strGuide;
  int m_bCommandRunning = 0;
  IVuxView* m_pCurrentView = nullptr;
  // The program-wide modes.
  int m_nCommand = 0;
  SelectMode m_nSelectMode = SELECT_ONE;
  CoordMode m_nSnapMode = COORD_FREE;
  int m_nCursorKind = CURSOR_DRAW;
  int m_nViewCount = 0;
  std::vector<QMetaObject::Connection> m_childConnections;
  std::array<QToolBar*, 15> m_pToolBars{};
  QComboBox* m_pPointCombo = nullptr;
  QComboBox* m_pLTypeCombo = nullptr;
  QComboBox* m_pLayerCombo = nullptr;
  QComboBox* m_pScaleCombo = nullptr;
  QComboBox* m_pPaperCombo = nullptr;
  std::map<UINT, QAction*> m_actions;         // every item by id
  std::map<int, QAction*> m_extraActions;     // registered commands outside the tables, by number
  QMenu* m_pFileMenu = nullptr;
  QAction* m_pExitAction = nullptr;
  std::vector<QAction*> m_recentActions;
  CRecentFileList m_recent;
  std::unique_ptr<CXYDialog> m_pXYDialog;
  std::unique_ptr<CSnapFilterDlg> m_pSnapFilter;
  CDPoint m_ptPrevious;  // the active view's last point, for the coordinate window
  std::unique_ptr<CLayerDlg2> m_pLayerDlg;
};
