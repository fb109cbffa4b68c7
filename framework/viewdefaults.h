/*
 * Implements the two interfaces of viewlink.h with inert bodies, so a derived class overrides just
 * the calls it answers. Neither class holds state: a value given to a setter is dropped, and the
 * matching getter keeps its fixed answer. The frame's answers for command number, snap mode,
 * selection mode and cursor kind equal those viewlink.cpp falls back to without a frame.
 */
#pragma once
// Default answers for the view and main-frame interfaces: every query gives
// null or 0 and every notice does nothing, so that a stand-in (a fake view
// in the tests, a view without a document) overrides only what it serves.
#include "framework/viewlink.h"

class VuxViewDefaults : public IVuxView {
 public:
  void SnapModeChanged(CoordMode, CoordMode) override {}
  void SetCommand(int, int) override {}
  int KeyInPoint(const char*, UnitMode) override { return 0; }
  void SetCurLType(int) override {}
  void SetActiveLayer(int) override {}
  CPen* GetPenObject(PenKind, int) override { return nullptr; }
  CViewInfo* GetViewInfo() override { return nullptr; }
  int GetDrawingValue(DrawingValue) override { return 0; }
  CLayerActivation* GetLayerActivation() override { return nullptr; }
  int UpdateWndRgn() override { return 0; }
  CObjManage* GetObjManage() override { return nullptr; }
  // The stroke is neither stored nor deleted, and -1 cannot be mistaken for a list position, as 0
  // could.
  long EntryStroke(CStroke*, int) override { return -1; }
  void EntryStrokeList(CMyObList*, int) override {}
  int SetMouseType(MouseTypeOp, int) override { return 0; }
  void InputParam(const double*, UnitMode) override {}
  void MoveShiftOrigin(const CDPoint*) override {}
  int ShowOriginMark(int) override { return 0; }
  int GetSelectState() override { return 0; }
  void DispGuideString(const char*) override {}
  void SetBlockPart(CBlock*) override {}
  int GetSizeLTypeL() override { return 0; }
  int GetSizeLTypeM() override { return 0; }
  void SetSizeLTypes(int, int) override {}
  CLTypeArray* GetLTypeArray() override { return nullptr; }
  const char* GetRepeatName() override { return nullptr; }
  int GetArchiveVersion() override { return 0; }
  void SetArchiveVersion(const char*) override {}
  CCom105table* GetQuantityTable() override { return nullptr; }
  CPaperSpec* GetActivePaper() override { return nullptr; }
  CDPoint* GetRealOrigin() override { return nullptr; }
  void SendCommand(UINT) override {}
  // Null makes ShowStrokes return before it draws or releases anything.
  CDC* GetClientDC() override { return nullptr; }
  void ReleaseClientDC(CDC*) override {}
  void Invalidate() override {}
  // The pitches are the one view query answered with nonzero lengths: ten sub steps of 10 mm to a
  // main step of 100 mm.
  void GetGridPitch(double& mainPitch, double& subPitch) const override {
    mainPitch = 100.0;
    subPitch = 10.0;
  }
  bool IsShiftDown() const override { return false; }
  void ZoomedByWindow() override {}
};

class MainFrameDefaults : public IMainFrame {
 public:
  void SetCommand(int) override {}
  void SyncToolbars(IVuxView*, int) override {}
  void SetCurrentView(IVuxView*) override {}
  SelectMode GetSelectMode() override { return SELECT_ONE; }
  int GetCommandNumber() override { return 0; }
  CoordMode GetSnapMode() override { return COORD_FREE; }
  int GetCursorKind() override { return CURSOR_DRAW; }
  int SetCursorKind(int) override { return CURSOR_DRAW; }
  void CommandState(int) override {}
  void SetSlopeDirty(int) override {}
  void SetAnchorDirty(int) override {}
  void LayerChanged(IVuxView*, int) override {}
  void RefreshLayerDlg() override {}
  int KeyInPoint(const char*, UnitMode) override { return 0; }
  int ShowOriginMark(int) override { return 0; }
  void SetGuidePaneText(const CString&) override {}
  // Means that the bar gives no entry; 0 could be read as an item number.
  int GetPointComboInfo() override { return -1; }
  void ShowCursorPoint(IVuxView*, const CDPoint&) override {}
};
