#pragma once
// CVuxWinView: the window in which a drawing is shown and worked on.  It
// paints the drawing off screen and copies it to the window, answers the
// private view messages (IVuxView) and forwards mouse input and the confirm,
// end and step-back commands to its command holder.
#include <QWidget>
#include <memory>

#include "framework/viewlink.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/win/dc.h"

class CVuxWinDoc;
class CCommandsSet;
class QImage;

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
  void ZoomOut();
  void ZoomReset();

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

 private:
  void EnsureSurfaces();
  void DrawSheets(CDC* dc);
  void DrawGrid(CDC* dc);
  void UpdateCursor();

  CVuxWinDoc* m_pDoc;
  std::unique_ptr<CCommandsSet> m_pCommands;
  CViewInfo m_viewInfo;
  CLayerActivation* m_pLayers = nullptr;
  int m_bZoomed = 0;
  int m_bInitialized = 0;
  int m_bShowOriginMark = 0;
  int m_nCurLineType = -1;
  bool m_bNeedsDraw = true;
  CDC m_dcMem;     // off-screen picture being built
  CDC m_dcScreen;  // what the window shows (client DC surface)
  int m_nClientDCDepth = 0;
  int m_nSavedDC = 0;
  double m_dMainGrid = 100.0;
  double m_dSubGrid = 10.0;
  bool m_bPanning = false;
  CPoint m_ptPanStart;
  CDPoint m_ptPanCentre;
};
