#pragma once
// A drawing view without Qt widgets, for driving commands the way a user
// does: FakeView answers the view messages over an off-screen CDC picture,
// its own stroke store, transform and layer table, and owns a command holder
// (CCommandsSet) like the real view.  FakeMainFrame keeps the program-wide
// modes and turns WM_SETCOMMAND into the holder's factory call like the main
// frame.  CommandBench puts the two in place as "the active view" and "the
// main frame", with a manual post pump.
//
// The transform maps paper millimetres 1:1 to pixels: paper (x, y) is client
// pixel (x, height − y), so clicks at whole millimetres land exactly.
#include <memory>
#include <vector>

#include "framework/commandsset.h"
#include "framework/typedpoint.h"
#include "framework/viewdefaults.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"
#include "tests/support/post_pump.h"

class CLine;
class CCom105table;

namespace testsupport {

class FakeMainFrame : public MainFrameDefaults {
 public:
  // The frame's toggle: choosing the running command again (or 0) ends it;
  // the pair (new, previous) goes to the active view.
  void SetCommand(int number) override;
  SelectMode GetSelectMode() override { return selectMode; }
  int GetCommandNumber() override { return command; }
  CoordMode GetSnapMode() override { return snapMode; }
  int GetCursorKind() override { return cursorKind; }
  int SetCursorKind(int kind) override;
  void CommandState(int running) override { commandRunning = running; }
  void RefreshLayerDlg() override { ++layerDlgRefreshes; }
  void SetGuidePaneText(const CString& text) override { guides.push_back(text); }
  int GetPointComboInfo() override { return pointKind; }
  // WM_KEYINPOINT to the active view (recorded); WM_SHOWORIGINMARK recorded.
  int KeyInPoint(const char* text, UnitMode unit) override;
  int ShowOriginMark(int show) override {
    originMark = show;
    return 0;
  }

  // The guide pane as it reads now.
  CString Guide() const { return guides.empty() ? CString() : guides.back(); }

  int command = 0;
  SelectMode selectMode = SELECT_ONE;
  CoordMode snapMode = COORD_FREE;
  int cursorKind = CURSOR_DRAW;
  int commandRunning = 0;
  int layerDlgRefreshes = 0;
  int pointKind = -1;  // the point tool bar's entry
  std::vector<CString> guides;  // every text put into the guide pane
  std::vector<int> cursorKinds;  // every cursor kind set, in order
  std::vector<CString> keyIns;  // texts of WM_KEYINPOINT
  std::vector<int> keyInUnits;
  int originMark = 0;
};

class FakeView : public VuxViewDefaults {
 public:
  static constexpr COLORREF kBackground = RGB(0, 0, 0);
  static constexpr COLORREF kLineColor = RGB(255, 255, 255);

  explicit FakeView(int width = 800, int height = 600);
  ~FakeView() override;

  CCommandsSet& Holder() { return *m_holder; }
  CObjManage& Store() { return m_store; }
  CDC& Screen() { return m_screen; }
  int StrokeCount() { return m_store.GetCount(); }
  CStroke* StrokeAt(int i);
  CLine* LineAt(int i);

  // Client pixel of a paper point and back.
  CPoint ToClient(double x, double y) const { return m_viewInfo.PapToView(x, y); }

  // Input as the user gives it, in paper millimetres.
  void Move(double x, double y) { m_holder->OnMouseMove(ToClient(x, y)); }
  void Click(double x, double y);  // move there, press and release the left button
  void Enter() { SendCommand(ID_ENTRY_CONFIRM); }
  void Escape() { SendCommand(ID_OPERATION_END); }
  void BackPoint() { SendCommand(ID_BACK_POINT); }
  // The right button at a paper point: the receiver's context menu.
  void RightClick(double x, double y);
  void SetShift(bool down) { m_shift = down; }
  // The drawing's scale denominator (WM_GETDRAWINGVALUE 2 and the transform).
  void SetScale(int denominator) {
    m_scale = denominator;
    m_viewInfo.SetScale(denominator);
  }

  // A full repaint: background, strokes, then the receiver's temporary figure.
  void Paint();
  COLORREF Pixel(double x, double y) const { return m_screen.GetPixel(ToClient(x, y)); }
  bool Lit(double x, double y) const { return Pixel(x, y) != kBackground; }
  // Client pixels that differ from the background.
  int LitPixelCount() const;
  // Every pixel, row by row (to compare the picture before and after).
  std::vector<COLORREF> Pixels() const;

  // What the view was asked for.
  struct PenRequest {
    PenKind kind;
    int lineType;
  };
  std::vector<UINT> sentCommands;       // WM_COMMAND ids, in order
  std::vector<PenRequest> penRequests;  // WM_GETPENOBJECT
  std::vector<CString> dispGuides;      // WM_DISPGUIDESTRING texts
  std::vector<int> entryCursorKinds;    // the cursor kind at each WM_ENTRYSTROKELIST
  int invalidations = 0;

  // ---- IVuxView ----
  void SetCommand(int newNumber, int prevNumber) override { m_holder->SetCommand(newNumber, prevNumber); }
  void SnapModeChanged(CoordMode, CoordMode) override { m_holder->ResetPointOffset(); }
  void SetCurLType(int number) override { m_curLineType = number - 1; }
  void SetActiveLayer(int layer) override { m_layers.SetActive(layer); }
  CPen* GetPenObject(PenKind kind, int lineType) override;
  CViewInfo* GetViewInfo() override { return &m_viewInfo; }
  int GetDrawingValue(DrawingValue which) override;
  CLayerActivation* GetLayerActivation() override { return &m_layers; }
  CObjManage* GetObjManage() override { return &m_store; }
  long EntryStroke(CStroke* stroke, int flag) override { return m_store.AddTail(stroke, flag); }
  void EntryStrokeList(CMyObList* list, int flag) override;
  int SetMouseType(MouseTypeOp op, int kind) override;
  void MoveShiftOrigin(const CDPoint* point) override {
    if (point) m_holder->SetLastPoint(*point);
  }
  int GetSelectState() override { return m_holder->GetCurrent() ? 1 : 0; }
  void DispGuideString(const char* text) override;
  CLTypeArray* GetLTypeArray() override { return &m_ltypes; }
  const char* GetRepeatName() override { return m_holder->GetRepeatName(); }
  void SendCommand(UINT id) override;
  CDC* GetClientDC() override { return &m_screen; }
  void ReleaseClientDC(CDC*) override {}
  void Invalidate() override { ++invalidations; }
  bool IsShiftDown() const override { return m_shift; }
  // WM_INPUTPARAM: the typed value in paper millimetres to the receiver.
  void InputParam(const double* value, UnitMode unit) override {
    if (value) m_holder->InputParam(ConvUnitToPaper(*value, m_scale, unit));
  }
  int KeyInPoint(const char* text, UnitMode unit) override {
    return m_holder->KeyInPoint(text, unit, originPoint, originValue, ratio);
  }
  // WM_GETREALORIGIN: the document's origin value.
  CDPoint* GetRealOrigin() override { return &originValue; }
  // The document's active paper sheet (none unless a test gives one).
  CPaperSpec* GetActivePaper() override { return activePaper; }
  CPaperSpec* activePaper = nullptr;
  // The document's frame quantity data sets (none unless a test gives them).
  CCom105table* GetQuantityTable() override { return quantityTable; }
  CCom105table* quantityTable = nullptr;
  // The document's coordinate origin (point on the paper and the real value
  // in metres that stands there; the transform reads both) and the
  // coordinate dialog's ratio.
  CDPoint originPoint, originValue;
  double ratio = 1.0;

 private:
  CViewInfo m_viewInfo;
  CDC m_screen;
  CObjManage m_store;
  CLayerActivation m_layers;
  CLTypeArray m_ltypes;
  CPen m_rubberPen;
  CPen m_selectionPens[4];
  std::unique_ptr<CCommandsSet> m_holder;
  int m_curLineType = -1;
  int m_scale = 1;
  bool m_shift = false;
};

// A fake view and frame installed as the active view and the main frame;
// posted calls wait in `pump`.  Only one bench at a time.
class CommandBench {
 public:
  explicit CommandBench(int width = 800, int height = 600);
  ~CommandBench();
  CommandBench(const CommandBench&) = delete;
  CommandBench& operator=(const CommandBench&) = delete;

  // Chooses command n as the menu item does (the frame's toggle) and runs
  // what that posted.
  void Choose(int number);
  // Runs the posted calls (after the current event).
  size_t Pump() { return pump.Run(); }

  PostPump pump;
  FakeMainFrame frame;
  FakeView view;
};

}  // namespace testsupport
