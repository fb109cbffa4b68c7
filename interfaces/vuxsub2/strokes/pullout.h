#pragma once
// Leaders (kind 6): a line (CLine) with an end mark at its first point and
// texts laid along its last segment.
//   CPulloutLine    1  one text (the main text);
//   CPulloutIron    2  rebar leader: main text followed by a second and a
//                      smaller third text on the same base line; an arrow
//                      at every point but the last two (the crossings with
//                      the bars it points at, then the bend and the end);
//   CPulloutBalloon 3  main text on the last segment and a balloon (○ □ △)
//                      at its end holding the second text.
//
// Text layout (SetPulloutStr / SetPulloutTextPosAngle): the texts stand on
// the last segment A→B, `CSizeObj::defTextDist` + the text shift above it,
// reading from A to B unless the segment points beyond 90° +
// defTextPosAngleBoundary from the +x axis, in which case they read from B
// to A so that they stay upright.  The last segment's length becomes the
// width of the texts.
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/vuxsub2/strokes/text.h"

class CLTypeArray;

class CPulloutLine : public CStroke {
  DECLARE_STROKE(CPulloutLine)

 public:
  CPulloutLine();
  // Copies of the line and the text.
  CPulloutLine(const CLine* line, const CText* text);
  int GetStrokeType() const override { return STROKE_PULLOUT; }
  virtual int GetPulloutType() const { return 1; }

  CLine* GetLine() { return &m_line; }
  const CLine* GetLine() const { return &m_line; }
  CText* GetText() { return &m_text; }
  const CText* GetText() const { return &m_text; }
  CMarkPoint* GetMarkPoint() { return &m_mark; }
  const CMarkPoint* GetMarkPoint() const { return &m_mark; }

  // Sets the main text and lays the texts out.
  void SetPulloutStr(const CString& main);
  // Lays the texts out again at the leader's own angle.
  void SetPulloutTextPosAngle();
  // Width of the texts along the segment.
  virtual double GetTextWidth() const;
  // Stretches the last segment along its direction to `length` (never
  // shorter than the texts) and lays the texts out on it again.  A later
  // layout (a new text, a turn) brings the segment back to the texts' width.
  void StretchLastSegment(double length);
  // Line types of mark and texts remapped through a part's table: entry t
  // gives that entry's id, anything else -1.
  virtual void Set2ndLineType(const CLTypeArray* table);

  // Shift of the texts away from the segment (added to the text distance).
  double m_dTextShift = 0.0;

  static int defTextPosAngleBoundary;

  void SetProperty(int kind, int value) override;
  using CStroke::SetProperty;
  // Defining points: the points of the line (0 … n − 1), then the end
  // mark's point (n, where point 0 is) and the text point (n + 1, the middle
  // of the main text).  A captured mark point moves point 0; a captured text
  // point moves the last segment, which carries the texts, so that the texts
  // follow it and the other points stay.
  int GetDefPointCount() const override { return m_line.GetSize() + 2; }
  CDPoint* GetDefPoint(int i) override;
  int GetTextPointIndex() const { return m_line.GetSize() + 1; }
  void Offset(const CDPoint& p, int bAll = 1) override;
  void Rot(const CDPoint& centre, double angle) override;
  void Mirror(const CDPoint& a, const CDPoint& b) override;
  void Magnify(const CDPoint& factor, const CDPoint& centre, int bTextSize) override;
  void GetLocus(std::vector<std::vector<CDPoint>>& out) const override;
  CStrokeList* TransformIntoLines() const override;
  CStrokeList* Cut(const CDPArray&) const override { return nullptr; }
  void Draw(CDC* pDC, CViewInfo* pView, int nMode = DRAW_NORMAL) override;
  void Serialize(CArchive& ar) override;

 protected:
  // Places the texts; returns the reading direction and base point.
  virtual void Arrange();
  void ArrangeBase(double totalWidth, CDPoint& origin, double& angle, bool& reversed);
  void UpdateMark();
  // Places the parts that follow the line (mark, balloon) after a move.
  virtual void UpdateParts() { UpdateMark(); }
  virtual void ForEachText(void (*fn)(CText&, void*), void* ctx);

  CLine m_line;
  CMarkPoint m_mark;
  CText m_text;
  // Where the text point was last asked for, with its capture flag.
  CDPoint m_textPoint;
  // The last segment's length for the layout under way (StretchLastSegment).
  double m_dStretch = 0.0;
};

class CPulloutIron : public CPulloutLine {
  DECLARE_STROKE(CPulloutIron)

 public:
  CPulloutIron();
  CPulloutIron(const CLine* line, const CText* main, const CText* second, const CText* third);
  int GetPulloutType() const override { return 2; }
  CText* GetText2() { return &m_text2; }
  CText* GetText3() { return &m_text3; }
  const CText* GetText2() const { return &m_text2; }
  const CText* GetText3() const { return &m_text3; }
  void SetPulloutStr(const CString& main, const CString& second, const CString& third);
  using CPulloutLine::SetPulloutStr;
  double GetTextWidth() const override;
  // Arrows: one at each point but the bend and the end (at least one).
  int GetArrowCount() const;

  void GetLocus(std::vector<std::vector<CDPoint>>& out) const override;
  void Draw(CDC* pDC, CViewInfo* pView, int nMode = DRAW_NORMAL) override;
  void Serialize(CArchive& ar) override;

 protected:
  void Arrange() override;
  void ForEachText(void (*fn)(CText&, void*), void* ctx) override;

 private:
  CText m_text2;
  CText m_text3;
};

class CPulloutBalloon : public CPulloutLine {
  DECLARE_STROKE(CPulloutBalloon)

 public:
  enum { BALLOON_CIRCLE = 0, BALLOON_SQUARE = 1, BALLOON_TRIANGLE = 2 };
  CPulloutBalloon();
  CPulloutBalloon(const CLine* line, int balloonType, const CString& main, const CString& second,
                  const CString& third = CString());
  int GetPulloutType() const override { return 3; }
  CText* GetText2() { return &m_text2; }
  const CText* GetText2() const { return &m_text2; }
  int GetBalloonType() const { return m_nBalloon; }
  void SetBalloonType(int t) { if (t >= 0 && t <= 2) { m_nBalloon = t; Arrange(); } }
  // Main text, balloon text; `bKeep` nonzero keeps the balloon's size rule.
  void SetPulloutStr(const CString& main, const CString& second, int bKeep);
  using CPulloutLine::SetPulloutStr;
  // Gives the leader the balloon text as its entity name (or `name` when it
  // is not empty); returns the name set.
  CString SetBaloonNameAuto(const CString& name);
  // Balloon outline (closed polyline) and its centre and size.
  void GetBalloonOutline(std::vector<CDPoint>& out) const;
  double GetBalloonRadius() const;

  void GetLocus(std::vector<std::vector<CDPoint>>& out) const override;
  void Draw(CDC* pDC, CViewInfo* pView, int nMode = DRAW_NORMAL) override;
  void Serialize(CArchive& ar) override;

 protected:
  void Arrange() override;
  void ForEachText(void (*fn)(CText&, void*), void* ctx) override;
  void UpdateBalloonCentre();
  void UpdateParts() override;

 private:
  CText m_text2;
  int m_nBalloon = BALLOON_CIRCLE;
  CDPoint m_balloonCentre;
};
