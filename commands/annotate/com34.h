#pragma once
// Command 34: leader with text (and the base of 62, the balloon leader).  Every click adds a
// point (the first is the tip, the others bends); Enter opens the text
// dialog and hands the leader over; the command ends after one leader.
// The texts and, for balloons, the sizes, font and shape of the last OK
// are remembered for the run.
#include <memory>

#include "framework/combase.h"

class CLine;

enum : UINT {
  IDS_PULLOUT_TIP = 33066,
  IDS_PULLOUT_BEND = 33067,
  IDS_PULLOUT_TEXT = 33091,
};

class CCom34 : public CComBase {
 public:
  CCom34();
  ~CCom34() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void DrawTemp(CDC* dc) override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  // The last leader text (initially "ここに文字を入力します").
  static CString s_strLastText;

 protected:
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
  // Builds the leader on the line and runs its dialog: the leader on OK
  // (owned by the caller), null on Cancel.
  virtual CStroke* MakeLeader(const CLine& line);

  std::unique_ptr<CLine> m_pLine;
};
