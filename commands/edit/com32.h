#pragma once
// Command 32: cut the selection where a picked stroke crosses it.  While the
// cursor moves, the crossings with the stroke under it are shown; a click
// on a line, arc, ellipse or curve cuts every selected stroke at its
// crossings (one undo step) and the pieces become the selection, so that a
// further click cuts them again.
#include <vector>

#include "framework/combase.h"

class CMyObList;

enum : UINT {
  IDS_COM32_SELECT = 33062,
  IDS_COM32_CUTTER = 33063,
};

class CCom32 : public CComBase {
 public:
  CCom32();
  ~CCom32() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void OnCommandEnd() override;
  // After a repaint: the preview shown again (XOR), so that it stays in step.
  void DrawTemp(CDC* dc) override;
  void SetSelectEnter() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  // Frees the preview points.
  void PointMemFree();
  // The crossings shown now.
  const std::vector<CDPoint>& GetPreview() const { return m_preview; }

 protected:
  void MakeWorkList();
  void DrawPreview(CDC* dc);

  CMyObList* m_pWork = nullptr;
  std::vector<CDPoint> m_preview;
  bool m_bPreviewShown = false;
  const CStroke* m_pLastPreviewed = nullptr;
};
