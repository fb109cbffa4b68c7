#pragma once
// Command 2: polyline.  Each click adds a corner; Enter hands the polyline
// (two corners or more) to the document; Ctrl+W takes the last corner back.
// The command stays current.
#include "framework/combase.h"

class CLine;

// Guide texts of command 2.
enum : UINT {
  IDS_COM02_START = 33002,
  IDS_COM02_NEXT = 33003,
};

class CCom02 : public CComBase {
 public:
  CCom02();
  ~CCom02() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnBackPoint() override;
  void DrawTemp(CDC* dc) override;
  int GetEnBack() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

 protected:
  // The polyline under construction (owned), or null.
  CLine* Line() const;
  // The band: the segment from the polyline's last corner to `at`.  A click
  // leaves the band drawn up to the new corner, where it stays as the
  // finished edge.
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
  // The entered edges, one segment each as the bands drew them, with the
  // polyline's own pen (XOR set by the caller).
  void DrawEdges(CDC* dc);
};
