#pragma once
// CCom04 "閉じ連続線" (command 4): a closed polyline entered click by click and
// closed by Enter; also the base of the hatching commands and of the polygon
// selector.  CSnapStrokePolygon (selection mode 4) enters a polygon fence the
// same way and hands it to the store on Enter.
#include "framework/combase.h"

class CLine;

class CCom04 : public CComBase {
 public:
  CCom04();
  ~CCom04() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  void OnContextMenu(IVuxView* owner, CPoint screenPoint) override;
  CStroke* OnEntryStroke() override;
  void OnBackPoint() override;
  void DrawTemp(CDC* dc) override;
  int GetEnBack() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

 protected:
  // The figure under construction (owned), or null.
  CLine* Figure() const;
  // The rubber band: last point to `at` and, from two points on, `at` back
  // to the first point.
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
  // The finished edges (XOR set by the caller).
  void DrawEdges(CDC* dc);
  // Takes edges and band off the screen before a hand-over.
  void EraseFigure(CDC* dc);
};

class CSnapStrokePolygon : public CCom04 {
 public:
  explicit CSnapStrokePolygon(int mode = 1);

  unsigned long OnLButtonDown(CDC* dc, CPoint point) override;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  void OnContextMenu(IVuxView* owner, CPoint screenPoint) override;
  CStroke* OnEntryStroke() override;
  int IsSetCounter() override;
  int GetSnapClassType() override;
  // Abandons a polygon being entered; 1 when one was.  No figure is left
  // behind, so a following Enter closes the selection phase instead of
  // handing on an empty polygon.
  virtual int InitPickupArea(CDC* dc);

  // A polygon is being entered.
  bool IsPending() const { return m_pStroke != nullptr; }

  int m_nPolyMode;
};
