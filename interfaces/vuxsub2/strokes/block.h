#pragma once
// CBlock: a named part (kind 10) with its own strokes, drawn placed at an
// insertion point, scaled by (sx, sy) and turned by an angle.  The stored
// strokes keep their own coordinates around the part's origin (0, 0); the
// part may carry the line-type and layer tables of the drawing it came from.
#include <functional>
#include <memory>

#include "interfaces/vuxsub2/strokes/stroke.h"

class CLayerActivation;
class CLTypeArray;

class CBlock : public CStroke {
  DECLARE_SERIAL(CBlock)

 public:
  static BOOL bAbleSnap;

  CBlock();
  // Takes the strokes of `strokes` over (the list is left empty).
  CBlock(const CString& name, CStrokeList* strokes);
  CBlock(const CBlock& src);
  ~CBlock() override;
  int GetStrokeType() const override { return STROKE_BLOCK; }
  CStroke* Clone() const override { return new CBlock(*this); }

  const CString& GetName() const { return m_strName; }
  void SetName(const CString& n) { m_strName = n; }
  // The part's own strokes (owned by the block).
  CStrokeList* GetSourceList() { return m_pList.get(); }
  const CStrokeList* GetSourceList() const { return m_pList.get(); }
  CDPoint GetInsertPoint() const { return m_ins; }
  void SetInsertPoint(const CDPoint& p) { m_ins = CDPoint(p.x, p.y, m_ins.flag); }
  CDPoint GetBlockScale() const { return m_scale; }
  void SetBlockScale(double sx, double sy) { m_scale = CDPoint(sx, sy); }
  double GetBlockAngle() const { return m_dAngle; }
  void SetBlockAngle(double a) { m_dAngle = a; }

  // Tables carried with the part (copies; null when none).
  void SetLineTypeArray(const CLTypeArray* table);
  const CLTypeArray* GetLineTypeArray() const { return m_pLTypes.get(); }
  void SetLayers(const CLayerActivation* layers);
  const CLayerActivation* GetLayers() const { return m_pLayers.get(); }

  // New list of copies of the strokes as placed in the drawing (scaled,
  // turned, moved; with the block's layer).  The caller owns list and strokes.
  CStrokeList* CreateShowStrokes() const;
  // Calls `f` with each stroke of the part as placed in the drawing (a
  // temporary copy), depth first.  A nested part is not copied with its
  // strokes: its placement is composed with this one's and its own strokes
  // are placed directly, so the cost does not grow with the nesting.  For a
  // nested part `f` first gets it placed without strokes (its insertion
  // mark).
  void ForEachPlaced(const std::function<void(CStroke&)>& f) const;
  // Levels of parts inside this one (0 when it holds no part).
  int GetNestingDepth() const;

  int GetDefPointCount() const override { return 1; }
  CDPoint* GetDefPoint(int i) override { return i == 0 ? &m_ins : nullptr; }
  void SetProperty(int kind, int value) override;
  using CStroke::SetProperty;
  void Rot(const CDPoint& centre, double angle) override;
  void Mirror(const CDPoint& a, const CDPoint& b) override;
  void Magnify(const CDPoint& factor, const CDPoint& centre, int bTextSize) override;
  void GetLocus(std::vector<std::vector<CDPoint>>& out) const override;
  CStrokeList* TransformIntoLines() const override;
  CStrokeList* Cut(const CDPArray&) const override { return nullptr; }
  void Draw(CDC* pDC, CViewInfo* pView, int nMode = DRAW_NORMAL) override;
  void Serialize(CArchive& ar) override;

 private:
  CStroke* Place(const CStroke* s) const;
  static void PlaceAll(const CStrokeList& list, const CDPoint& scale, double angle, const CDPoint& ins, int layer,
                       int group, const std::function<void(CStroke&)>& f);

  CString m_strName;
  std::unique_ptr<CStrokeList> m_pList;
  CDPoint m_ins;
  CDPoint m_scale{1.0, 1.0};
  double m_dAngle = 0.0;
  std::unique_ptr<CLTypeArray> m_pLTypes;
  std::unique_ptr<CLayerActivation> m_pLayers;
};
