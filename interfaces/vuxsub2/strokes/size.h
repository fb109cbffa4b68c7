#pragma once
// Dimensions (kind 7).  Every dimension keeps its defining points, a
// dimension-line shape, two extension-line flags, start and end marks, its
// text and text mode, and the unit settings it was made with (taken from
// the def* statics when it is created, so that later changes of the
// settings leave existing dimensions as they are).
//
//   CSizeObj      0  linear: measured points 0 and 1, point 2 on the
//                    dimension line; direction aligned / horizontal / vertical
//   CSizeRadius   1  radius: centre 0, point on the circle 1
//   CSizeLine     2  length of the dimension line 0-1; with points 2 and
//                    3 (the measured feet 1 and 2) extension lines run
//                    from the feet to the line's ends
//   CSizeJntLine  3  chained: the points of a polyline, every segment
//                    measured, the dimension line through point 0 offset by
//                    the signed distance m_dOffset (left positive)
//   CSizeArc      4  arc length: centre 0, start 1, end 2 (counter-
//                    clockwise), dimension arc through point 3
//   CSizeAngle    5  angle: vertex 0, first leg 1, second leg 2 (counter-
//                    clockwise), dimension arc through point 3
//
// Automatic text: the measure (paper mm × the scale of property 2 = real mm,
// or radians) in the length unit (0 mm, 1 cm, 2 m, 3 km) or angle unit
// (0 degrees, 1 radians), rounded half up to the number of decimals, with
// the unit symbol when asked for; a radius gets "R" in front.  The header
// (defTextHeader when the dimension was made) stands before the text.  A
// chained dimension shows each segment's own length.
#include <vector>

#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/vuxsub2/strokes/text.h"

class CLTypeArray;

class CSizeObj : public CStroke {
  DECLARE_STROKE(CSizeObj)

 public:
  enum { TEXT_MANUAL = 1, TEXT_AUTO = 2 };
  enum { DIRECT_ALIGNED = 0, DIRECT_HORIZONTAL = 1, DIRECT_VERTICAL = 2 };

  CSizeObj();
  CSizeObj(const CDPoint& p0, const CDPoint& p1, const CDPoint& linePoint, int directType = DIRECT_ALIGNED);
  int GetStrokeType() const override { return STROKE_SIZE; }
  virtual int GetSizeType() const { return 0; }

  // ---- parts ----
  CMarkPoint* GetStartMark() { return &m_markS; }
  CMarkPoint* GetEndMark() { return &m_markE; }
  const CMarkPoint* GetStartMark() const { return &m_markS; }
  const CMarkPoint* GetEndMark() const { return &m_markE; }
  CText* GetText() { return &m_text; }
  const CText* GetText() const { return &m_text; }
  std::vector<CDPoint>& Points() { return m_pts; }
  const std::vector<CDPoint>& Points() const { return m_pts; }

  int GetShape() const { return m_nShape; }
  void SetShape(int s) { m_nShape = s; }
  int GetSubLineS() const { return m_bSubS; }
  int GetSubLineE() const { return m_bSubE; }
  void SetSubLineS(int on) { m_bSubS = on ? 1 : 0; }
  void SetSubLineE(int on) { m_bSubE = on ? 1 : 0; }
  int GetDirectType() const { return m_nDirect; }
  void SetDirectType(int t) { m_nDirect = t; }

  // Text mode (data member): 0 or 1 typed text, 2 automatic.
  int m_nTextMode = TEXT_AUTO;
  // 1: automatic text from now on (the text is computed at once); 0: typed.
  void SetIsAuto(int on);
  int GetIsAuto() const { return m_nTextMode == TEXT_AUTO; }
  // Text put in front of the automatic text (defTextHeader at creation).
  CString m_strHeader;
  // The measured value: length in paper mm, or an angle in radians.
  virtual double GetMeasure() const;
  virtual bool IsAngleMeasure() const { return false; }
  // Text computed from the geometry and the unit settings.
  virtual CString GetAutoText() const;
  // Formats a length in paper mm or an angle in radians with this
  // dimension's unit settings.
  CString FormatLength(double paperMM) const;
  CString FormatAngle(double rad) const;
  // Unit settings of this dimension.
  int m_nLUnit, m_nLDigit, m_bLBUnit, m_nAUnit, m_nADigit, m_bABUnit;
  // Line geometry settings.
  double m_dSizeExt, m_dSubExt, m_dSubBlk, m_dTextDist;
  // Line type of the marks and the text (the "second" line type).
  int m_n2ndLType = -1;
  void Set2ndLineType(const CLTypeArray* table);
  // Updates the text position (and the automatic text) from the geometry.
  void Recalc();

  // Draws the guide line a-b in the dimension's style (mode as Draw).
  void DrawSubLine(CDC* pDC, CViewInfo* pView, int nMode, const CDPoint& a, const CDPoint& b);

  // ---- defaults (profile values) ----
  static int defMarkSType, defMarkEType, defMarkCType, defDirectType;
  static double defSizeExt, defSubExt, defSubBlk;
  static CString defTextFont;
  static int defTextCharset;
  static double defTextXSize, defTextYSize, defTextBlank, defTextDist;
  static int defTextPos;
  static CString defTextHeader;
  static int defTextLUnit, defTextLDigit, defTextLBUnit, defTextAUnit, defTextADigit, defTextABUnit;
  static CString defSizeLineStr, defMarkLineStr;
  // The line types (indexes) new dimensions take for their first and second line.
  static int defSizeLTypeL, defSizeLTypeM;
  // Records line type `index` of the table in the profile form (empty when
  // the index is not in the table).
  static void UpdateSizeLTypeStr(const CLTypeArray* table, int index);
  static void UpdateMarkLTypeStr(const CLTypeArray* table, int index);

  // ---- stroke operations ----
  void SetProperty(int kind, int value) override;
  using CStroke::SetProperty;
  int GetDefPointCount() const override { return int(m_pts.size()); }
  CDPoint* GetDefPoint(int i) override { return (i >= 0 && i < int(m_pts.size())) ? &m_pts[size_t(i)] : nullptr; }
  void SetPoint(int i, const CDPoint& p) override { CStroke::SetPoint(i, p); Recalc(); }
  void Offset(const CDPoint& p, int bAll = 1) override;
  void Rot(const CDPoint& centre, double angle) override;
  void Mirror(const CDPoint& a, const CDPoint& b) override;
  void Magnify(const CDPoint& factor, const CDPoint& centre, int bTextSize) override;
  void GetLocus(std::vector<std::vector<CDPoint>>& out) const override;
  CStrokeList* TransformIntoLines() const override;
  CStrokeList* Cut(const CDPArray&) const override { return nullptr; }
  double GetLength() const override { return 0.0; }
  void Draw(CDC* pDC, CViewInfo* pView, int nMode = DRAW_NORMAL) override;
  void Serialize(CArchive& ar) override;

 protected:
  // Lines of the dimension, places of the marks and of the text.
  struct Layout {
    std::vector<std::vector<CDPoint>> lines;
    std::vector<CMarkPoint> marks;
    std::vector<CText> texts;  // extra texts (chained dimensions)
    CDPoint textPos;
    double textAngle = 0.0;
  };
  virtual void MakeLayout(Layout& lay) const;
  void InitFromDefaults();
  // Dimension line between d0 and d1 with extension lines from the measured
  // points m0, m1; the text above its middle.
  void LinearLayout(const CDPoint& m0, const CDPoint& m1, const CDPoint& d0, const CDPoint& d1, Layout& lay,
                    bool subLines) const;
  void ArcLayout(const CDPoint& c, double r, double a0, double a1, const CDPoint* m0, const CDPoint* m1,
                 Layout& lay) const;

  std::vector<CDPoint> m_pts;
  int m_nDirect = DIRECT_ALIGNED;
  int m_nShape = 0;
  int m_bSubS = 1;
  int m_bSubE = 1;
  CMarkPoint m_markS;
  CMarkPoint m_markE;
  CText m_text;
};

class CSizeRadius : public CSizeObj {
  DECLARE_STROKE(CSizeRadius)
 public:
  CSizeRadius() = default;
  CSizeRadius(const CDPoint& centre, const CDPoint& onCircle);
  int GetSizeType() const override { return 1; }
  double GetMeasure() const override;
  CString GetAutoText() const override;
 protected:
  void MakeLayout(Layout& lay) const override;
};

class CSizeLine : public CSizeObj {
  DECLARE_STROKE(CSizeLine)
 public:
  // Empty: dimension line and feet at (0, 0).
  CSizeLine();
  CSizeLine(const CDPoint& p0, const CDPoint& p1);
  int GetSizeType() const override { return 2; }
  double GetMeasure() const override;

  // The dimension line and the measured feet (a dimension without feet
  // reports its line's ends as feet).
  CDPoint GetLineStart() const { return m_pts[0]; }
  CDPoint GetLineEnd() const { return m_pts[1]; }
  void SetSizeLine(const CDPoint& start, const CDPoint& end);
  CDPoint GetFoot(int i) const;
  void SetFoot(int i, const CDPoint& p);
  // Splits the dimension where the foot of `p` falls on its line: this part
  // keeps the line up to that foot and measures from foot 1 to p; the new
  // part (returned, owned by the caller) runs on to the line's end and
  // measures from p to foot 2.  Null when the foot lies on no inner point
  // of the line.
  virtual CSizeLine* DivideAt(const CDPoint& p);
 protected:
  void MakeLayout(Layout& lay) const override;
};

class CLine;
class CArc;

class CSizeJntLine : public CSizeObj {
  DECLARE_STROKE(CSizeJntLine)
 public:
  CSizeJntLine() = default;
  // Chained dimension of the line's vertices at `offset` (left positive).
  explicit CSizeJntLine(const CLine* line, double offset = 5.0);
  int GetSizeType() const override { return 3; }
  // The whole length; every segment shows its own length.
  double GetMeasure() const override;
  // The first segment's length (the main text stands on that segment).
  CString GetAutoText() const override;
  // The dimension line becomes the parallel of `base` through `side`
  // (measured from segment `seg` when given, else from the nearest part of
  // the base): m_dOffset is the signed distance, left positive; `dist` is
  // not used.
  BOOL MakePara(const CStroke* base, const CDPoint* side, const CVect* seg, double dist) override;
  double m_dOffset = 5.0;
  void Serialize(CArchive& ar) override;
 protected:
  void MakeLayout(Layout& lay) const override;
};

class CSizeArc : public CSizeObj {
  DECLARE_STROKE(CSizeArc)
 public:
  CSizeArc() = default;
  CSizeArc(const CDPoint& centre, const CDPoint& start, const CDPoint& end, const CDPoint& arcPoint);
  // The length of the arc, drawn on the arc itself until SetRad.
  explicit CSizeArc(const CArc* arc);
  int GetSizeType() const override { return 4; }
  double GetMeasure() const override;
  // The radius at which the dimension arc is drawn.
  void SetRad(double r);
 protected:
  void MakeLayout(Layout& lay) const override;
};

class CSizeAngle : public CSizeObj {
  DECLARE_STROKE(CSizeAngle)
 public:
  CSizeAngle() = default;
  CSizeAngle(const CDPoint& vertex, const CDPoint& leg1, const CDPoint& leg2, const CDPoint& arcPoint);
  // The counter-clockwise angle from the first leg to the second, drawn at
  // the distance of leg2 until SetRad.
  CSizeAngle(const CDPoint& vertex, const CDPoint& leg1, const CDPoint& leg2);
  int GetSizeType() const override { return 5; }
  void SetRad(double r);
  double GetMeasure() const override;
  bool IsAngleMeasure() const override { return true; }
 protected:
  void MakeLayout(Layout& lay) const override;
};
