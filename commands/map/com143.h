#pragma once
// Command 143: places a paper sheet with the mouse.  The paper command hands
// the sheet over (SetParam) and starts the command; the sheet's outline
// follows the cursor with its (0, 0) corner, and a click (or Enter once the
// cursor has moved) moves the sheet there.  Esc ends the command and leaves
// the sheet where it was.
#include <memory>

#include "framework/combase.h"

class CMyObList;
class CPaperSpec;

class CCom143 : public CComBase {
 public:
  CCom143();
  ~CCom143() override;

  // The sheet that the next command 143 places (not owned; null: none).
  static void SetParam(CPaperSpec* paper);
  static CPaperSpec* m_paper;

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
  CPaperSpec* m_pSheet = nullptr;
};
