#pragma once
// CCommandsSet: the command holder of one drawing view.  The only place where
// command objects are created and deleted, and the only path by which mouse
// input, confirm / end / step back, typed points and typed values reach the
// current command.  It owns the zoom-window command, the selectors (one per
// selection mode) and the snapping strategies (one per coordinate mode).
#include <memory>
#include <vector>

#include "framework/combase.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/win/cstring.h"

class CZoomCommand;
class CPointOffset;
class CObjManage;

// Calls on the receiver (CComBase) per input, in this order; [..] only for a
// receiver that takes paper points and asks for snapping:
//   command number changes  old: OnCommandEnd, delete; new: constructor,
//                           GetComCaption; receiver: OnCommandChoice; new
//                           command: GetGuideString
//   left button down        IsEnPreConv, [IsEnAutoSet, snapping, MemorizePoint],
//                           OnLButtonDown; current command: GetGuideString
//   mouse move              IsEnPreConv, [IsEnAutoSet, snapping], OnMouseMove
//   left button up          IsEnPreConv, OnLButtonUp
//   right button            OnContextMenu
//   Enter                   IsSetCounter (then the store closes the previous
//                           undo step), in the selection phase SetSelectEnter,
//                           GetGuideString, IsEntryQuiq; then OnEntryStroke,
//                           GetGuideString
//   Esc                     ReSetEnough, IsEndTrue, OnEntryStroke (then the
//                           end is posted)
//   Ctrl+W                  OnBackPoint
//   repaint                 DrawTemp, SetMoveStat (0)
//   typed point             OnMouseMove (CDPoint), OnLButtonDown (CDPoint)
//   typed value             OnInputParam
// Mouse input of a receiver in its selection phase goes to the selector of
// the selection mode.  A command replaced while one of its handlers runs is
// deleted when the outermost call of the holder returns.
class CCommandsSet {
 public:
  CCommandsSet();
  ~CCommandsSet();
  CCommandsSet(const CCommandsSet&) = delete;
  CCommandsSet& operator=(const CCommandsSet&) = delete;

  // The view that owns the holder; every client DC, transform and store
  // access goes through it.
  void SetView(IVuxView* view) { m_pView = view; }
  IVuxView* GetView() const { return m_pView; }

  void SetCommand(int newNumber, int prevNumber);
  CComBase* GetReceiver();

  void OnLButtonDown(CPoint point);
  CDPoint OnMouseMove(CPoint point);
  void OnLButtonUp(CPoint point);
  void OnRButtonDown(IVuxView* owner, CPoint screenPoint);
  void OnEntry();
  void OnEscape();
  void OnBackPoint();
  void DrawTemp(CDC* dc);
  void InputPoint(CDPoint point);
  // WM_KEYINPOINT at the view: reads the coordinate text against the last
  // point, the drawing's scale, the unit, the document's origin and the
  // coordinate dialog's vertical ratio, and feeds the point as a typed point
  // (1).  Text that names no coordinate: the message " 座標値が認識できません。"
  // ("座標入力", question icon) and 0; the command is not touched.
  int KeyInPoint(const char* text, UnitMode unit, const CDPoint& originPoint, const CDPoint& originValue,
                 double ratio);
  void InputParam(double value);
  int SnapPoint(CDPoint& point, int click);
  void MakeOrthoPoint(CDPoint& point);
  void ResetPointOffset();
  // Before the selection mode changes: the fence line, window and polygon
  // selectors abandon what was started.
  void InitPickupAreas();
  // The selector of a selection mode (the holder's own).
  CComBase* GetSelector(int mode) const {
    return (mode >= 0 && mode < SELECT_MODE_COUNT) ? m_pSelector[mode] : nullptr;
  }
  // A picture dropped on the view at paper point p: a current command ends
  // (the frame's command number stays), the picture is placed centred on p
  // at 0.2 paper mm per pixel on the active layer, as one undo step.  False
  // when the file cannot be read as a picture (nothing is added).
  bool InsertImage(const CString& path, const CDPoint& p);
  void StartZoom(int state);
  int IsZoomActive() const;
  void CancelZoom();
  int IsIdle() const;
  CDPoint GetLastPoint() const { return m_ptLast; }
  void SetLastPoint(const CDPoint& p) { m_ptLast = p; }
  const char* GetRepeatName() const { return m_strLastCaption.IsEmpty() ? nullptr : m_strLastCaption.c_str(); }
  int GetLastCommand() const { return m_nLastCommand; }
  CObjManage* GetObjManage();
  CComBase* GetCurrent() const { return m_pCurrent; }
  CZoomCommand* GetZoom() const { return m_pZoom; }
  // The store is about to change under the running command (undo, redo, a
  // cut): the command lets go of the strokes it picked, ends without
  // finishing its step, and the frame's command number goes back to none.
  void ReleaseForStoreChange();

 private:
  CComBase* MouseReceiver();
  CComBase* CurrentSelector() const;
  void ShowGuide();
  // Deletes a command now, or after the outermost call of the holder returns
  // when one of the command's own handlers is still running.
  void Dispose(CComBase* command);
  // Ends the current command now (OnCommandEnd, then deleted).
  void EndCurrent();
  // Registers ReleaseForStoreChange with the store the view shows.
  void BorrowFromStore();
  struct CallGuard;

  CZoomCommand* m_pZoom;
  CComBase* m_pCurrent = nullptr;
  CComBase* m_pSelector[SELECT_MODE_COUNT] = {};
  CPointOffset* m_pOffset[COORD_MODE_COUNT] = {};
  CDPoint m_ptLast{0, 0, 0};
  IVuxView* m_pView = nullptr;
  int m_nLastCommand = 0;
  CString m_strLastCaption;

  int m_nDepth = 0;
  std::vector<CComBase*> m_deferred;
  std::shared_ptr<std::function<void()>> m_release;
};
