#pragma once
// Command 30: move end or bend points.  A single pick captures the defining
// point nearest the click (with its twin on a closed polyline or curve); a
// window or polygon (selection modes 3 and 4) captures every defining point
// inside it.  Source and target clicks then move the captured points by the
// same offset: one undo step; the command stays for the next pick.
#include "framework/combase.h"

class CMyObList;
class CSnapStroke;

enum : UINT {
  IDS_COM30_PICK = 33058,
  IDS_COM30_SOURCE = 33059,
  IDS_COM30_TARGET = 33109,
};

class CCom30 : public CComBase {
 public:
  CCom30();
  ~CCom30() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  void OnContextMenu(IVuxView* owner, CPoint screenPoint) override;
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

 protected:
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
  // The working list from the store's selection with its captured points.
  void MakeWorkList();
  void DropPicker();

  CDPoint m_ptSource;
  CDPoint m_ptTarget;
  CDPoint m_ptOffset;
  CComBase* m_pPicker = nullptr;
  CMyObList* m_pWork = nullptr;
  bool m_bAreaPick = false;  // window or polygon
};
