#pragma once
// Command 1: single line.  The first click starts the line, the second click
// ends it and hands it to the document; the command stays current.
#include "framework/combase.h"

class CLine;

// Guide texts of command 1.
enum : UINT {
  IDS_COM01_START = 33000,
  IDS_COM01_END = 33001,
};

class CCom01 : public CComBase {
 public:
  CCom01();
  ~CCom01() override;

  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnBackPoint() override;
  int GetEnBack() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

 protected:
  CLine* Line() const;
  // Draws the rubber band from `from` to m_CurPoint in the current (XOR) mode.
  void DrawBand(CDC* dc, const CDPoint& from);
  // Shared hand-over of the drawing commands (Enter): erases the band, hands
  // the line to the view when enough points were given, else discards it.
  CStroke* HandOver();
};
