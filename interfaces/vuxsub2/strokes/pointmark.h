#pragma once
// CPointMark: point marker (kind 9).  Mark types 0 blank, 1 ※, 2 ○, 3 ・,
// 4 ＋, 5 □, 6 △, 7 ×.  Size10 (2..18) is the mark's size in fifths of a
// paper millimetre (10 = 2 mm across).
//
// CMarkPoint: the end mark of leaders and dimensions (not a stroke of its
// own).  Types: 0 none, 1 open arrow, 2 filled arrow, 3 circle, 4 filled
// circle, 5 oblique tick, 6 dot; a negative type draws the same mark turned
// round (pointing outward).
#include "interfaces/vuxsub2/strokes/stroke.h"

class CPointMark : public CStroke {
  DECLARE_STROKE(CPointMark)

 public:
  CPointMark();
  CPointMark(const CDPoint& p, int type, int size10);
  int GetStrokeType() const override { return STROKE_POINTMARK; }

  int GetMarkType() const { return m_nType; }
  void SetMarkType(int t) { if (t >= 0 && t <= 7) m_nType = t; }
  int GetMarkSize10() const { return m_nSize10; }
  void SetMarkSize10(int s) { m_nSize10 = s < 2 ? 2 : (s > 18 ? 18 : s); }
  double GetMarkSizeMM() const { return m_nSize10 / 5.0; }
  CDPoint GetPoint() const { return m_pt; }

  static int defMarkType;
  static int defMarkSize10;

  int GetDefPointCount() const override { return 1; }
  CDPoint* GetDefPoint(int i) override { return i == 0 ? &m_pt : nullptr; }
  void GetLocus(std::vector<std::vector<CDPoint>>& out) const override;
  double GetLength() const override { return 0.0; }
  CLine* GetEdgeLine() const override { return nullptr; }
  CStrokeList* TransformIntoLines() const override;
  CStrokeList* Cut(const CDPArray&) const override { return nullptr; }
  void Draw(CDC* pDC, CViewInfo* pView, int nMode = DRAW_NORMAL) override;
  void Serialize(CArchive& ar) override;

 private:
  CDPoint m_pt;
  int m_nType = 2;
  int m_nSize10 = 10;
};

class CMarkPoint : public CObject {
  DECLARE_SERIAL(CMarkPoint)

 public:
  CMarkPoint();
  CMarkPoint(const CDPoint& p, double direction, int type);

  // Point of the mark and the direction in which it points (radians).
  CDPoint m_pt;
  double m_dDirection = 0.0;

  int GetMarkType() const { return m_nType; }
  // Types beyond -6..6 are taken as the nearer end.
  void SetMarkType(int t) { m_nType = t < -6 ? -6 : (t > 6 ? 6 : t); }
  // New type keeping the turned-round sign of the current one.
  void ChangeMarkType(int t);
  double GetLength() const { return m_dLength; }
  void SetLength(double l) { m_dLength = l; }
  double GetOpenAngle() const { return m_dAngle; }
  void SetOpenAngle(double a) { m_dAngle = a; }
  int GetProperty(int kind) const { return kind == PROP_LTYPE ? m_nLType : 0; }
  void SetProperty(int kind, int value) { if (kind == PROP_LTYPE) m_nLType = CStroke::ValidLType(value); }

  // Mark outline as polylines (closed for arrows and circles).
  void GetLocus(std::vector<std::vector<CDPoint>>& out) const;
  void Draw(CDC* pDC, CViewInfo* pView, COLORREF fill);

  static double defMarkLengthArrow;
  static double defMarkLengthCircle;
  static double defMarkAngleArrow;

  // Layout: point x, y, direction, length, open angle (doubles), type and
  // line type (int32).  Reading repairs a type beyond -6..6 and a line type
  // below -1 like the setters.
  void Serialize(CArchive& ar) override;

 private:
  int m_nType = 1;
  double m_dLength = 3.0;
  double m_dAngle = 0.0;
  int m_nLType = -1;
};
