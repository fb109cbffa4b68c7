#pragma once
// Command 22: move.  Base point, target point: the selection moves (one undo
// step), keeps its group ids and stays selected, so the next click starts
// another move of the same strokes.
#include "commands/edit/com21.h"

enum : UINT {
  IDS_COM22_SELECT = 33041,
  IDS_COM22_BASE = 33042,
  IDS_COM22_TARGET = 33043,
};

class CCom22 : public CCom21 {
 public:
  CCom22();

  using CCom21::OnLButtonDown;
  using CCom21::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  CString GetComCaption() override;

 protected:
  // The target click: confirms at once.
  void PlaceAt(const CDPoint& point);
  // Erases the selected strokes (the store's arguments as given) and hands
  // the working list itself over, moved to the target point and selected
  // (m_pWork is null afterwards).
  void HandOverMoved(int eraseKeep);
};
