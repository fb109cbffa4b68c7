#pragma once
// Command 45 "部品の呼び出し": the part browser picks a part file; the part
// follows the cursor as a rubber band and one click places it as one block
// named after the file.  One part per command.
#include <memory>

#include "framework/combase.h"

class CLoadPart;
class CMyObList;

enum : UINT {
  IDS_COM45_CHOOSE = 33097,
  IDS_COM45_PLACE = 33098,
};

class CCom45 : public CComBase {
 public:
  CCom45();
  ~CCom45() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

 protected:
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;

 private:
  CDPoint m_ptPlace;
  std::unique_ptr<CMyObList> m_pList;  // the part, scaled, centred on the origin
  std::unique_ptr<CLoadPart> m_pLoad;
};
