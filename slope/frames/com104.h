#pragma once
// Command 104 "１個所へ端点移動": end points to one place.  The user encloses
// end points with a window (two clicks) and confirms with Enter: every
// enclosed point of the selected lines and polylines moves to the mean of
// all enclosed points, and the selected strokes are replaced by the moved
// copies (other kinds come back unchanged), all in one undo step.  The
// command stays for the next window.
//
// It keeps a window selector of its own (selecting strokes by their points
// inside the window), whatever the view's selection mode is.
#include <memory>

#include "framework/combase.h"

class CMyObList;
class CSnapStrokeRect;

class CCom104 : public CComBase {
 public:
  enum : UINT { IDS_COM104_WINDOW = 33131 };

  CCom104();
  ~CCom104() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void DrawTemp(CDC* dc) override;
  void OnCommandChoice() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  // Moves the enclosed (flagged) points of the lines of the group list to
  // their mean and returns it; (0, 0) when there is nothing to move.
  CDPoint MovePoint();
  const CMyObList* GetGroupList() const { return m_pGroup; }

 private:
  void FreeGroup();
  std::unique_ptr<CSnapStrokeRect> m_pSelector;
  CMyObList* m_pGroup = nullptr;  // copies of the selected strokes (owned)
};
