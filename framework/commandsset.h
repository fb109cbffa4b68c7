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
  void InputParam(double value);
  int SnapPoint(CDPoint& point, int click);
  void MakeOrthoPoint(CDPoint& point);
  void ResetPointOffset();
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

 private:
  CComBase* MouseReceiver();
  CComBase* CurrentSelector() const;
  void ShowGuide();
  // Deletes a command now, or after the outermost call of the holder returns
  // when one of the command's own handlers is still running.
  void Dispose(CComBase* command);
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
};
