#pragma once
// CVuxWinView: the window in which a drawing is shown and worked on.  It
// paints the drawing off screen and copies it to the window, answers the
// private view messages (IVuxView) and forwards mouse input and the confirm,
// end and step-back commands to its command holder.
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "framework/viewlink.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/win/dc.h"
#include "view/bandpaint.h"

class CVuxWinDoc;
class CVuxWinCntrItem;
class CCommandsSet;
class QImage;
class QMimeData;
class QPainter;
class QPrinter;
class QRectF;

class CVuxWinView : public QWidget, public IVuxView {
 public:
  explicit CVuxWinView(CVuxWinDoc* doc, QWidget* parent = nullptr);
  ~CVuxWinView() override;

  CVuxWinDoc* GetDocument() const { return m_pDoc; }
  CCommandsSet* GetCommands() const { return m_pCommands.get(); }

  // The view that the command holder and the zoom command work with.
  static CVuxWinView* ActiveView();

  // First update: binds the document's layers, origins and sheet, fits the sheet.
  void OnInitialUpdate();
  // Builds the picture: background, sheets, grid, strokes off screen, then
  // copies it to the window and lets the current command redraw its rubber band.
  void OnDraw();
  // Client size (the window's, or a fixed size set by tests).
  void SetClientSize(int cx, int cy);
  // What the window shows now.
  const QImage& ScreenImage() const;

  void SetGridPitch(double mainPitch, double subPitch) { m_dMainGrid = mainPitch; m_dSubGrid = subPitch; }
  // Recalculation of the transform: 0 size only, 1 fit the sheet, 2 fit all sheets.
  void Recalc(int kind);
  // Scroll-bar update: the positions from the transform go to the frame's
  // bars and the view is repainted.
  void UpdateScrollBars();
  // The frame's scroll bars (SB_… codes, the bar's position).
  void ScrollHorz(UINT code, int pos);
  void ScrollVert(UINT code, int pos);
  CPoint GetScrollPos() const { return m_ptScrollPos; }
  CDPoint GetScrollRange() const { return m_ptScrollRange; }

  // The view's own menu commands.
  enum ViewCommand : UINT {
    ID_VIEW_ZOOMWINDOW = 32777,   // 表示拡大
    ID_VIEW_ZOOMOUT = 32778,      // 表示縮小
    ID_VIEW_REDRAW = 32779,       // 再表示
    ID_VIEW_ZOOMRESET = 32780,    // 拡大解除
    ID_VIEW_FITALL = 32974,       // 拡大解除(全ての用紙表示)
    ID_VIEW_PROPERTY = 32975,     // プロパティ編集 (does nothing)
    ID_VIEW_MODELAREA = 32984,    // モデル領域全体を表示
    ID_VIEW_SHOWVERTEX = 32936,   // 端点表示
  };
  // Runs one of the commands above; false for an id the view does not handle.
  bool OnViewCommand(UINT id);
  // Whether a view command's menu item is checked (zoom window while it
  // runs, vertex display while it is on).
  bool IsViewCommandChecked(UINT id) const;
  void ZoomOut();
  void ZoomReset();
  void ZoomResetAll();
  void ZoomModelArea();
  bool IsZoomed() const { return m_bZoomed != 0; }
  bool IsFocused() const { return m_bFocused != 0; }

  // Files dropped on the view at a client point: a picture (by the exact
  // extensions of viewrules::IsDroppedPicture) is placed there, anything else
  // goes to onDropOther (the main frame opens drawings).  Only the first file
  // counts.
  void DropFiles(const std::vector<CString>& paths, CPoint client);
  std::function<void(const CString&)> onDropOther;
  // The local files a drag carries (other addresses are left out).
  static std::vector<CString> DroppedPaths(const QMimeData& mime);
  // Set by the child frame: shows positions on its bars, hides or shows them.
  std::function<void(CPoint)> onScrollPos;
  std::function<void(bool)> onShowScrollBars;

  // ---- clipboard ----
  enum ClipboardCommand : UINT {
    ID_EDIT_COPY = 57634,     // コピー
    ID_EDIT_CUT = 57635,      // 切り取り
    ID_EDIT_PASTE = 57637,    // 貼り付け (starts the paste command)
    ID_PASTE_STROKES = 1159,  // what the paste command sends the view
  };
  // Copy and cut are enabled while strokes are selected; paste while the
  // clipboard holds anything.
  bool CanCopy() const;
  static bool CanPaste();
  // Copy: the selected strokes go to the clipboard as the private format and
  // as SVG and PNG pictures.  False when nothing was copied.
  bool OnEditCopy();
  // Cut: the copy, then the selected strokes are erased as one undo step.
  bool OnEditCut();
  // Paste of the private format: the block's line types merged, the layer
  // question, the strokes selected as a new group, one undo step.  False
  // (with a message for damaged data) when nothing was pasted.
  bool OnPasteStrokes();

  // ---- property sheets ----
  // ID_STROKE_PROPERTY (Ctrl+D, "ﾌﾟﾛﾊﾟﾃｨ"): the object property sheet on the
  // selected strokes; OK with a change is one undo step.  The sheet's result
  // (0 when nothing is selected).
  int OnStrokeProperty();
  enum SettingsCommand : UINT { ID_SIZE_SETTINGS = 32866 };  // "寸法/引出(&M)..."
  // ID_SIZE_SETTINGS: the dimension and leader settings sheet "寸法/引出  設定";
  // on OK the dimension-line and mark line types come back to the view.
  int OnSizeSettings();

  // ---- printing ----
  enum PrintCommand : UINT {
    ID_FILE_PRINT = 57607,          // print, with the print dialog
    ID_FILE_PRINT_DIRECT = 57608,   // print to the current printer
    ID_FILE_PRINT_PREVIEW = 57609,  // print preview
  };
  // Paints the drawing on one printer page.  `printable` is the printable
  // area in the painter's device pixels at `dpi`; the drawing is laid out in
  // 0.1 mm with y upward about the middle of that area, at the document's
  // print magnification for the area (in 0.1 mm, so the same on any
  // printer), with the print line types.  Nothing printed is highlighted and
  // the selection stays as it was.
  void PrintPage(QPainter& painter, const QRectF& printable, double dpi);
  // The embedded items on a print page (0.1 mm units about the middle of
  // the printable area), with their cached pictures at their paper corners.
  void PrintItems(QPainter& painter, const QRectF& printable, double dpi);
  // The print run on a printer (a real one or a PDF file): the stored
  // orientation and paper size go to the printer first, the dialog (when
  // asked for) may change them or cancel, the page is printed and the
  // choices are stored back.  The scroll bars are hidden meanwhile and the
  // main frame is told the program is busy.  False when cancelled.
  bool Print(QPrinter& printer, bool withDialog);
  // The print commands above; false for another id.
  bool OnPrintCommand(UINT id);
  // Printer setup (57606): the stored orientation and paper size go to the
  // page-setup dialog, and whatever it ends with is stored back.
  static void OnFilePrintSetup(QWidget* parent);
  // The print dialog (the program shows Qt's; tests answer it).  False: cancelled.
  std::function<bool(QPrinter&)> printDialog;
  // Magnification of the last page printed.
  double LastPrintScale() const { return m_dLastPrintScale; }

  // The cursor the view shows for the current cursor kind (tests look at it).
  int ShownCursorKind() const { return m_nShownCursor; }
  // Paper corners of the picture last finished (the quick preview's source).
  CDPoint SavedMin() const { return m_ptSavedMin; }
  CDPoint SavedMax() const { return m_ptSavedMax; }
  // What stops a screen paint early; unset: the user's input since the
  // paint began (PaintStopCheck; benchmarks and tests put their own).
  std::function<bool()> stopRequested;
  // Whether the last screen paint was stopped before it finished.
  bool LastPaintInterrupted() const { return m_bInterrupted; }
  // Threads a screen paint of a long visible list (kBandPaintMin strokes or
  // more) uses; 1 draws it on the calling thread alone, 0 (the start) takes
  // the cores the process may run on.
  void SetPaintThreads(int n) { m_nPaintThreads = std::max(n, 0); }
  static constexpr size_t kBandPaintMin = 20000;
  // How often a screen paint looks whether the user's input has come.
  static constexpr std::chrono::milliseconds kStopAskEvery{40};

  // ---- IVuxView ----
  void SnapModeChanged(CoordMode newMode, CoordMode prevMode) override;
  void SetCommand(int newNumber, int prevNumber) override;
  int KeyInPoint(const char* text, UnitMode unitMode) override;
  void SetCurLType(int number) override;
  void SetActiveLayer(int layer) override;
  CPen* GetPenObject(PenKind kind, int lineType) override;
  CViewInfo* GetViewInfo() override { return &m_viewInfo; }
  int GetDrawingValue(DrawingValue which) override;
  CLayerActivation* GetLayerActivation() override { return m_pLayers; }
  int UpdateWndRgn() override;
  CObjManage* GetObjManage() override;
  long EntryStroke(CStroke* stroke, int flag) override;
  void EntryStrokeList(CMyObList* list, int flag) override;
  int SetMouseType(MouseTypeOp op, int kind) override;
  void InputParam(const double* value, UnitMode unitMode) override;
  void MoveShiftOrigin(const CDPoint* point) override;
  int ShowOriginMark(int show) override;
  int GetSelectState() override;
  void DispGuideString(const char* text) override;
  void SetBlockPart(CBlock* block) override;
  int GetSizeLTypeL() override;
  int GetSizeLTypeM() override;
  void SetSizeLTypes(int first, int second) override;
  CLTypeArray* GetLTypeArray() override;
  const char* GetRepeatName() override;
  int GetArchiveVersion() override;
  void SetArchiveVersion(const char* header) override;
  CCom105table* GetQuantityTable() override;
  CPaperSpec* GetActivePaper() override;
  CDPoint* GetRealOrigin() override;
  void SendCommand(UINT id) override;
  CDC* GetClientDC() override;
  void ReleaseClientDC(CDC* dc) override;
  void Invalidate() override;
  void GetGridPitch(double& mainPitch, double& subPitch) const override {
    mainPitch = m_dMainGrid;
    subPitch = m_dSubGrid;
  }
  bool IsShiftDown() const override;
  void TakeKeyboardFocus() override;
  // After the zoom window has set a new factor and centre.
  void ZoomedByWindow() override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 public:
  // Input as the window receives it (events call these; tests too).
  void OnMouseWheel(int delta, CPoint client);
  void OnMButtonDown(CPoint client);
  void OnMButtonUp();
  void OnMouseMove(CPoint client);
  // Arrow keys (Qt key codes); false for other keys.
  bool OnArrowKey(int key);

  // ---- embedded objects ----
  // The selected item (at most one); null when none.
  CVuxWinCntrItem* GetSelection();
  void SetSelection(CVuxWinCntrItem* item);
  // The last item, in the document's order, whose rectangle holds the point.
  CVuxWinCntrItem* HitTestItems(CPoint client);
  // The left button with items shown and editable while no command runs:
  // selects the item hit (or none) and starts moving or resizing it; true
  // when an item took the click (the command holder does not see it).
  bool ItemLButtonDown(CPoint client);
  void ItemMouseMove(CPoint client);
  void ItemLButtonUp(CPoint client);
  bool IsTrackingItem() const { return m_nItemDrag != kDragNone; }
  // "ｵﾌﾞｼﾞｪｸﾄの削除": the selected item and its object data.
  void OnDeleteItem();
  // "CAD要素に変換": the selected item's picture into strokes of the drawing
  // (one group, one undo step), then the question whether the item goes.
  void OnConvertToCadElements();
  // The popup of a selected item at a screen point; the command chosen runs.
  void ItemPopup(CPoint screen);
  static constexpr UINT ID_OLE_DELETE = 57632;
  static constexpr UINT ID_OLE_EDIT = 32842;
  static constexpr UINT ID_OLE_OPEN = 32887;
  static constexpr UINT ID_OLE_CONVERT = 32992;
  static constexpr int kTrackerHandle = 8;

 private:
  void DrawSheets(CDC* dc);
  void DrawGrid(CDC* dc);
  void DrawRuler(CDC* dc);
  void DrawOriginMark(CDC* dc);
  void DrawItems(CDC* dc);
  int DrawVisibleList(CDC* dc);
  void QuickPreview();
  // Whether the finished picture of m_dcSaved, moved by whole pixels
  // (dx, dy), is the picture of the view now (a pan at the same scale,
  // nothing else changed since).
  bool PictureMovedOnly(int& dx, int& dy) const;
  // m_dcMem as the saved picture moved by (dx, dy), the picture a full
  // paint gives there: the strips it leaves uncovered and whatever meets
  // the edges of either picture drawn anew; 1 when asked to stop.
  int DrawMoved(CDC* dc, int dx, int dy);
  // The background, sheets, grid, embedded items and origin mark: what a
  // paint draws before the strokes.
  void DrawUnderStrokes(CDC* dc);
  // The strokes in their order (in bands by several threads when they are
  // many); 1 when asked to stop.
  int DrawStrokes(CDC* dc, const std::vector<CStroke*>& strokes);
  void UpdateCursor();

  CVuxWinDoc* m_pDoc;
  std::unique_ptr<CCommandsSet> m_pCommands;
  CViewInfo m_viewInfo;
  CLayerActivation* m_pLayers = nullptr;
  CDPoint m_ptScrollRange{0, 0};
  CPoint m_ptScrollPos{0, 0};
  int m_bZoomed = 0;
  int m_bInitialized = 0;
  int m_bFocused = 0;
  int m_bPrinting = 0;
  int m_bDrawingItems = 0;
  int m_nCursorSet = -1;
  int m_nShownCursor = -1;
  bool m_bInterrupted = false;
  int m_nPaintThreads = 0;
  double m_dLastPrintScale = 1.0;
  int m_bShowOriginMark = 0;
  int m_nCurLineType = -1;
  bool m_bNeedsDraw = true;
  CDC m_dcMem;     // off-screen picture being built
  CDC m_dcScreen;  // what the window shows (client DC surface)
  CDC m_dcSaved;   // the last finished picture
  bool m_bHasSaved = false;
  CDPoint m_ptSavedMin, m_ptSavedMax, m_ptSavedCorner;
  // Set by a middle-button pan, cleared by every other Invalidate and by a
  // finished picture: while it holds, the saved picture moved is the view's
  // picture but for the strips it leaves.
  bool m_bMovedByPan = false;
  bool m_bMovingOnly = false;
  uint64_t m_nSavedChanges = 0;  // the store's change count the saved picture shows
  CDC m_dcStrip;                 // what a pan draws anew, drawn at full size
  int m_nClientDCDepth = 0;
  int m_nSavedDC = 0;
  double m_dMainGrid = 100.0;
  double m_dSubGrid = 10.0;
  int m_bPanning = 0;
  CPoint m_ptPanStart;
  CDPoint m_ptPanCentre;
  // Embedded items: the selection and the tracker being dragged (a move, or
  // a handle: 0 top-left, 1 top, 2 top-right, 3 right, 4 bottom-right,
  // 5 bottom, 6 bottom-left, 7 left).
  enum : int { kDragNone = -2, kDragMove = -1 };
  void DrawTracker(CDC* dc, const CVuxWinCntrItem* item, const CRect& rect);
  int HandleAt(const CRect& rect, CPoint p) const;
  CVuxWinCntrItem* m_pSelection = nullptr;
  int m_nItemDrag = kDragNone;
  CPoint m_ptItemDragStart;
  CRect m_rcItemDragStart;
  CRect m_rcItemTracker;
};
