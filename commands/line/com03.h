#pragma once
// Command 3: rectangle by its diagonal.  The first click fixes one corner,
// the rubber band shows the rectangle to the cursor, the second click hands
// the rectangle drawn by the last move to the document as a closed line of
// five points.  The command stays current.  Also the base of the commands
// that place a rectangle (SetRect).
#include "framework/combase.h"

class CLine;

// Guide text of command 3.
enum : UINT {
  IDS_COM03_START = 33004,
};

class CCom03 : public CComBase {
 public:
  CCom03();
  ~CCom03() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  // Makes the rectangle from the first point P0 to the opposite corner q:
  // P0, (q.x, P0.y), q, (P0.x, q.y), P0.
  void SetRect(CDPoint* q);

 protected:
  CLine* Line() const;
  // The rectangle to `at`, in temporary mode with the line's own pen.
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
};
