#pragma once
// Command 7: open curve (spline through the clicked points).  Each click
// fixes a point; one more point floats with the cursor.  Enter hands the
// curve over when it has three fixed points or more; Ctrl+W takes the last
// fixed point back.  Command 144 draws a Bezier curve the same way.
#include "framework/combase.h"

class CLine;

// Guide texts of commands 7 and 8.
enum : UINT {
  IDS_COM07_START = 33011,
  IDS_COM07_NEXT = 33089,
};

class CCom07 : public CComBase {
 public:
  CCom07();
  ~CCom07() override;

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

  // The empty curve object of the command (a new one, owned by the caller).
  virtual CStroke* CreateNewEntitie();

 protected:
  // The curve under construction (owned), or null.
  CLine* Curve() const;
  // The curve with its floating point at `at`, drawn temporarily.
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
};

// Command 144: Bezier curve, entered like command 7.
class CCom144 : public CCom07 {
 public:
  CCom144();
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;
  CStroke* CreateNewEntitie() override;
};

// Guide texts of command 144.
enum : UINT {
  IDS_COM144_START = 61457,
  IDS_COM144_NEXT = 61458,
};
