#pragma once
// Command 33: trim or extend a straight line to another stroke.  The first
// click picks the segment of a line; the second picks the partner (a line,
// arc, ellipse, curve or hatch outline).  A crossing on the segment trims it
// (the side of the first click stays); a crossing beyond it extends the
// nearer end.  A partner that does not meet the line's direction (a
// parallel line, a curve beside it) is refused: nothing moves.
#include "framework/combase.h"
#include "interfaces/vuxsub2/base/dpoint.h"

class CLine;

enum : UINT {
  IDS_COM33_LINE = 33064,
  IDS_COM33_PARTNER = 33065,
};

class CCom33 : public CComBase {
 public:
  CCom33();
  ~CCom33() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CPoint point) override;
  void OnMouseMove(CDC* dc, CPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  // The new point and the end that moves for the partner and the cursor:
  // 1 the segment's end moves, 0 its start, -1 when the partner gives no
  // crossing (then nothing is to move).
  int SetNewVect();

 protected:
  void DrawTemp(CDC* dc) override;
  // The preview segment on the screen (XOR with the rubber-band pen).
  void DrawShown(CDC* dc);
  // The partner under p (the line's own segment is no partner); true when
  // there is one.
  bool FindPartner(const CDPoint& p);

  CStroke* m_pPartner = nullptr;
  int m_nSegIndex = 0;
  int m_nMoveIndex = 0;
  CVect m_vSeg;
  CVect m_vPreview;
  CVect* m_pPartnerSeg = nullptr;
  CDPoint m_ptNew;
  CDPoint m_ptNear;
  CDPoint m_ptCursor;
  CLine* m_pLongLine = nullptr;
  CVect m_vShown;
  bool m_bShown = false;
};
