#pragma once
// CImageObject: a picture placed on the sheet (kind 11) between its left
// bottom and right top corners, with the picture kept inside (CDib) and the
// path of the file it came from.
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
  void SetLeftBottom(const CDPoint& p) { m_pts[0] = CDPoint(p.x, p.y); }
  void SetRightTop(const CDPoint& p) { m_pts[1] = CDPoint(p.x, p.y); }
  CDPoint GetLeftBottom() const { return m_pts[0]; }
  CDPoint GetRightTop() const { return m_pts[1]; }
  int GetSourceWidth() const { return m_dib.GetWidth(); }
  int GetSourceHeight() const { return m_dib.GetHeight(); }
  const CDib& GetDib() const { return m_dib; }
  CDib& GetDib() { return m_dib; }

  int GetDefPointCount() const override { return 2; }
  CDPoint* GetDefPoint(int i) override { return (i == 0 || i == 1) ? &m_pts[i] : nullptr; }
  void GetLocus(std::vector<std::vector<CDPoint>>& out) const override;
  CLine* GetEdgeLine() const override { return nullptr; }
  CStrokeList* TransformIntoLines() const override;
  CStrokeList* Cut(const CDPArray&) const override { return nullptr; }
  void Draw(CDC* pDC, CViewInfo* pView, int nMode = DRAW_NORMAL) override;
  void Serialize(CArchive& ar) override;

 private:
  CString m_strPath;
  CDPoint m_pts[2];
  CDib m_dib;
};
