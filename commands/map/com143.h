#pragma once
// Command 143: places a paper sheet with the mouse.  The paper command asks
// for it (SetParam) and starts the command; the outline of the active sheet
// of the view's drawing follows the cursor with its (0, 0) corner, and a
// click (or Enter once the cursor has moved) moves that sheet there.  Esc
// ends the command and leaves the sheet where it was.  Nothing program-wide
// points at a sheet: the command asks the view for it when it starts and
// when it places it.
#include <memory>

#include "framework/combase.h"

class CMyObList;
class CPaperSpec;

class CCom143 : public CComBase {
 public:
  CCom143();
  ~CCom143() override;

  // Whether the next command 143 places the active sheet of its view (the
  // paper dialog's sheet, which is that drawing's active sheet) or does
  // nothing (null).
  static void SetParam(const CPaperSpec* paper);

  void OnCommandChoice() override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  CString GetComCaption() override;

  // The outline still waits for its place.
  bool IsPlacing() const { return m_pOutline != nullptr; }

 private:
  // Draws the outline with its (0, 0) corner at m_CurPoint (XOR).
  void DrawOutline(CDC* dc);

  // The outline's list deletes its strokes with it.
  struct OutlineDeleter {
    void operator()(CMyObList* list) const;
  };
  std::unique_ptr<CMyObList, OutlineDeleter> m_pOutline;
  static bool s_bPlaceSheet;
};
