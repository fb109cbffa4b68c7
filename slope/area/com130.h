#pragma once
// Command 130 "落石防護網展開図" (menu item 32949 "落石防護網(&A)..."): the net
// dialog (191) on the program-wide net settings; on OK the development
// drawing and/or the quantity table are composed and follow the mouse one
// after the other, each placed by a click with its centre (the drawing) or
// its top-left corner (the table) on the snapped point, each one group and
// one undo step.  The command ends after the last placement, on Cancel, when
// nothing was asked for, or with Esc / Enter (pending lists are dropped).
// When the drawing cannot be composed the message says why and the command
// stays without anything to place.
#include "framework/combase.h"

class CLTypeArray;
class CMyObList;

class CCom130 : public CComBase {
 public:
  enum : UINT { IDS_COM130_INPUT = 33153, IDS_COM130_PLACE_NET = 33154, IDS_COM130_PLACE_TABLE = 33155 };
  static constexpr int kSlots = 3;

  CCom130();
  ~CCom130() override;

  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  // Kept for the callers of the line-type statics; they change nothing.
  static void SetCom130Linetypes(CLTypeArray*) {}
  static void SetCom130LinetypeProfileStr(CLTypeArray*) {}

 protected:
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;

 private:
  // The pending list of the current click counter, or null.
  CMyObList* Pending() const;
  void DropSlots();
  CMyObList* m_pList[kSlots] = {};  // pending lists (owned, strokes included)
  CDPoint m_ptClick;                // the click of the pending placement
};
