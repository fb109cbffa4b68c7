#pragma once
// Command 58: survey line.  Its text dialog opens when the command starts
// (label, sizes, font and the gap "はなれ"); then two base points give the
// direction, and the survey line continues it, starting the gap beyond base
// point 2 and running `length` on.  The command ends after one line.
#include <memory>

#include "framework/combase.h"

class CPulloutLine;

enum : UINT {
  IDS_COM58_BASE1 = 33147,
  IDS_COM58_BASE2 = 33148,
  IDS_COM58_TEXT = 33149,
};

class CCom58 : public CComBase {
 public:
  CCom58();
  ~CCom58() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  // The survey line from the base points: from the point `gap` beyond base
  // point 2 on, `length` long, in the direction from base point 1 to 2.
  void SetP3P4(double gap, double length);

  static double hanare;  // gap between base point 2 and the survey line (mm)
  static double length;  // length of the survey line (mm)
  // Remembered for the run.
  static CString s_strLabel;
  static double s_dWidth, s_dHeight, s_dSpace;
  static CString s_strFont;
  static int s_nCharSet;

  CDPoint m_ptBase1, m_ptBase2, m_ptStart, m_ptEnd;

 protected:
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;

  std::unique_ptr<CPulloutLine> m_pLeader;
};
