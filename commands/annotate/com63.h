#pragma once
// Command 63: slope hachures between an upper and a lower line.  The first
// click picks the upper line; while the cursor moves, the line nearest to
// it is the lower line and the ticks follow; the second click confirms.
// The ticks go to the document as one group in one undo step and the
// command ends.
//
// Ticks stand along the upper line, each reaching across to the lower line
// (the nearest crossing of a probe through the tick's foot, turned to the
// upper line's normal, and at vertices to the mean of the two normals); a
// tick longer than 3 mm carries three cross bars near the upper line.  The
// spacing is 0.75 of the tick's length (at least 1 mm), averaged with the
// spacing the next tick would have so that it changes gradually.
#include <memory>
#include <vector>

#include "commands/annotate/annotdraw.h"
#include "framework/combase.h"

class CLine;

enum : UINT {
  IDS_COM63_UPPER = 61447,
  IDS_COM63_LOWER = 61448,
};

class CCom63 : public CComBase {
 public:
  CCom63();
  ~CCom63() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CPoint point) override;
  void OnMouseMove(CDC* dc, CPoint point) override;
  CStroke* OnEntryStroke() override;
  void DrawTemp(CDC* dc) override;
  void OnCommandChoice() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  // Appends one tick from P on the upper line to Q on the lower line;
  // returns the step to the next tick.
  virtual double AddKeba(const CDPoint& p, const CDPoint& q);

  // Builds the ticks between the upper and the lower line anew.
  void MakeKebaShapes();
  // The step a tick at P (on segment i of the upper line) would produce.
  double PreNextDt(int i, const CDPoint& p);
  // The direction of a tick at P on segment i of the upper line (radians).
  double GetKebaAngle(int i, const CDPoint& p);

  // The lines between which the ticks are made (for tests and the benchmark).
  void SetLines(const CLine* upper, const CLine* lower);
  const CMyObList* Ticks() const { return m_pList.get(); }

  const double m_dStepFactor;  // 0.75
  const double m_dBarOffset;   // 0.5 mm

 protected:
  // The line nearest p other than the upper line, or null.
  CLine* NearestLowerLine(const CDPoint& p);
  void ShowTicks(CDC* dc);

  // Segments of the lower line, indexed by their boxes.
  class LowerIndex;
  // Point of the upper line at length s (its segment index, -1 past the ends).
  int UpperPointAt(double s, CDPoint& out) const;
  // The crossing of the probe through P along `angle` with the lower line
  // nearest P; false when there is none.
  bool NearestCrossing(const CDPoint& p, double angle, CDPoint& q) const;

  const CLine* m_pUpper = nullptr;  // borrowed: strokes of the document
  const CLine* m_pLower = nullptr;
  annot::OwnedList m_pList;
  double m_dStep = 0.0;
  bool m_bShown = false;
  std::vector<double> m_upperLengths;  // length of the upper line up to each vertex
  std::unique_ptr<LowerIndex> m_pIndex;
};
