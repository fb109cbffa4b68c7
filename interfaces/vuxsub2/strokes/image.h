#pragma once
// CImageObject: a picture placed on the sheet (kind 11) between its left
// bottom and right top corners, with the picture kept inside (CDib) and the
// path of the file it came from.
//
// Its defining points are the four corners: 0 left bottom, 1 right top (the
// two that are stored), 2 right bottom and 3 left top, which follow them.
// The picture stays an upright rectangle: a move of captured corners
// (Offset with bAll 0) moves each side that runs through a captured corner,
// so one corner resizes the picture against the opposite one, two corners
// of a side move that side, all four move the picture.  A move that would
// leave no width or no height leaves the picture as it was.
#include "interfaces/vuxsub2/strokes/dib.h"
#include "interfaces/vuxsub2/strokes/stroke.h"

class CImageObject : public CStroke {
  DECLARE_STROKE(CImageObject)

 public:
  CImageObject() = default;
  int GetStrokeType() const override { return STROKE_IMAGE; }

  // Reads the picture; its corners become (0, 0) and its pixel size in
  // paper mm at 96 dpi unless corners were set before.  FALSE when the file
  // is no readable picture (the object is unchanged).
  BOOL LoadImage(const CString& path);
  const CString& GetFilePath() const { return m_strPath; }
  void SetFilePath(const CString& p) { m_strPath = p; }
  void SetLeftBottom(const CDPoint& p) { m_pts[0] = CDPoint(p.x, p.y); Sync(); }
  void SetRightTop(const CDPoint& p) { m_pts[1] = CDPoint(p.x, p.y); Sync(); }
  CDPoint GetLeftBottom() const { return m_pts[0]; }
  CDPoint GetRightTop() const { return m_pts[1]; }
  int GetSourceWidth() const { return m_dib.GetWidth(); }
  int GetSourceHeight() const { return m_dib.GetHeight(); }
  const CDib& GetDib() const { return m_dib; }
  CDib& GetDib() { return m_dib; }

  int GetDefPointCount() const override { return 4; }
  CDPoint* GetDefPoint(int i) override { return (i >= 0 && i < 4) ? &m_pts[i] : nullptr; }
  void SetPoint(int i, const CDPoint& p) override;
  void Offset(const CDPoint& p, int bAll = 1) override;
  void Rot(const CDPoint& centre, double angle) override;
  void Mirror(const CDPoint& a, const CDPoint& b) override;
  void Magnify(const CDPoint& factor, const CDPoint& centre, int bTextSize) override;
  void GetLocus(std::vector<std::vector<CDPoint>>& out) const override;
  // The outline (GetEdgeLine of the base) is the closed rectangle of the
  // corners 0, 2, 1, 3.
  CStrokeList* TransformIntoLines() const override;
  CStrokeList* Cut(const CDPArray&) const override { return nullptr; }
  void Draw(CDC* pDC, CViewInfo* pView, int nMode = DRAW_NORMAL) override;
  void Serialize(CArchive& ar) override;

 private:
  // Corners 2 and 3 from corners 0 and 1 (their capture flags kept).
  void Sync();

  CString m_strPath;
  CDPoint m_pts[4];
  CDib m_dib;
};
