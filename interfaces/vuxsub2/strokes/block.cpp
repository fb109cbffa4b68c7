/*
 * Keeps a part's own strokes and its placement, and shows the strokes as placed. The strokes stay
 * around the origin; turning, mirroring or magnifying the block changes just insertion point,
 * scale and angle. Loci, line pieces and drawing go through ForEachPlaced, which hands out
 * temporary copies, while CreateShowStrokes builds a lasting list. The list holds plain pointers,
 * so the block deletes the strokes itself before it drops or replaces the list.
 */
#include "interfaces/vuxsub2/strokes/block.h"

#include <algorithm>
#include <cmath>

#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/locus.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/dc.h"

IMPLEMENT_SERIAL(CBlock, CStroke, 1)

BOOL CBlock::bAbleSnap = TRUE;

CBlock::CBlock() : m_pList(std::make_unique<CStrokeList>()) {}
CBlock::CBlock(const CString& name, CStrokeList* strokes) : m_strName(name), m_pList(std::make_unique<CStrokeList>()) {
  if (strokes) m_pList->AddTailList(strokes);
}
// Deep copy: each stroke is copied with a zero offset and the tables are duplicated when present,
// so neither destructor deletes what the other block uses.
CBlock::CBlock(const CBlock& src)
    : CStroke(src), m_strName(src.m_strName), m_pList(std::make_unique<CStrokeList>()), m_ins(src.m_ins),
      m_scale(src.m_scale), m_dAngle(src.m_dAngle) {
  for (CStroke* s : *src.m_pList) m_pList->AddTail(s->Copy(CDPoint()));
  if (src.m_pLTypes) m_pLTypes.reset(src.m_pLTypes->Copy());
  if (src.m_pLayers) {
    m_pLayers = std::make_unique<CLayerActivation>();
    m_pLayers->CopySettings(*src.m_pLayers);
  }
}
CBlock::~CBlock() { m_pList->DeleteAll(); }

void CBlock::SetLineTypeArray(const CLTypeArray* t) { m_pLTypes.reset(t ? t->Copy() : nullptr); }
void CBlock::SetLayers(const CLayerActivation* l) {
  if (!l) { m_pLayers.reset(); return; }
  m_pLayers = std::make_unique<CLayerActivation>();
  m_pLayers->CopySettings(*l);
}

void CBlock::SetProperty(int kind, int value) { CStroke::SetProperty(kind, value); }

// Scaling comes first because the factors belong to the part's own axes; after a turn, unequal
// factors would stretch it along other directions. The copy takes the block's layer and group,
// whatever the stroke had.
CStroke* CBlock::Place(const CStroke* s) const {
  CStroke* c = s->CopyMagnify(m_scale, CDPoint(), 1);
  if (m_dAngle != 0.0) c->Rot(CDPoint(), m_dAngle);
  c->Offset(CDPoint(-m_ins.x, -m_ins.y), 1);
  c->SetProperty(PROP_LAYER, GetProperty(PROP_LAYER));
  c->SetGroupID(GetGroupID());
  return c;
}

CStrokeList* CBlock::CreateShowStrokes() const {
  auto* list = new CStrokeList;
  for (CStroke* s : *m_pList) list->AddTail(Place(s));
  return list;
}

// The same steps as Place, with a nested part's placement composed in
// place of a copy of it: scaled about the origin, turned, moved.
void CBlock::PlaceAll(const CStrokeList& list, const CDPoint& scale, double angle, const CDPoint& ins, int layer,
                      int group, const std::function<void(CStroke&)>& f) {
  // scale, angle and ins are the placement composed so far; layer and group come from the
  // outermost block and pass down unchanged.
  for (const CStroke* s : list) {
    if (s->GetStrokeType() != STROKE_BLOCK) {
      // The copy dies at the end of this pass, so f must not keep the reference.
      std::unique_ptr<CStroke> c(s->CopyMagnify(scale, CDPoint(), 1));
      if (angle != 0.0) c->Rot(CDPoint(), angle);
      c->Offset(CDPoint(-ins.x, -ins.y), 1);
      c->SetProperty(PROP_LAYER, layer);
      c->SetGroupID(group);
      f(*c);
      continue;
    }
    const auto* b = static_cast<const CBlock*>(s);
    // Its list stays empty: when f calls GetLocus, TransformIntoLines or Draw on it, no strokes
    // are found there, and the nested strokes come out once, from the recursion below.
    CBlock placed;
    placed.CopyBase(*b);
    placed.m_strName = b->m_strName;
    // With scale 2, angle 180 degrees and ins (10, 0), a part nested at (1, 0) goes to (2, 0),
    // then (-2, 0), then (8, 0).
    placed.m_ins = CDPoint(b->m_ins.x * scale.x, b->m_ins.y * scale.y);
    placed.m_scale = CDPoint(b->m_scale.x * scale.x, b->m_scale.y * scale.y);
    placed.m_dAngle = b->m_dAngle;
    if (angle != 0.0) {
      placed.m_ins = Rotate(placed.m_ins, CDPoint(), angle);
      placed.m_dAngle += angle;
    }
    placed.m_ins = CDPoint(placed.m_ins.x + ins.x, placed.m_ins.y + ins.y);
    placed.SetProperty(PROP_LAYER, layer);
    placed.SetGroupID(group);
    f(placed);
    PlaceAll(*b->m_pList, placed.m_scale, placed.m_dAngle, placed.m_ins, layer, group, f);
  }
}

void CBlock::ForEachPlaced(const std::function<void(CStroke&)>& f) const {
  PlaceAll(*m_pList, m_scale, m_dAngle, m_ins, GetProperty(PROP_LAYER), GetGroupID(), f);
}

// A part holding just lines gives 0, one holding that part gives 1; the deepest branch decides.
int CBlock::GetNestingDepth() const {
  int depth = 0;
  for (const CStroke* s : *m_pList)
    if (s->GetStrokeType() == STROKE_BLOCK) depth = std::max(depth, 1 + static_cast<const CBlock*>(s)->GetNestingDepth());
  return depth;
}

void CBlock::Rot(const CDPoint& c, double a) {
  m_ins = Rotate(m_ins, c, a);
  m_dAngle += a;
}

void CBlock::Mirror(const CDPoint& a, const CDPoint& b) {
  // Mirror = turn by twice the line's angle after flipping the part's y.
  m_ins = locus::MirrorPt(m_ins, a, b);
  double t = locus::LineAngle(a, b);
  m_scale.y = -m_scale.y;
  // A part turned by 30 degrees and mirrored in a vertical line gets 2 * 90 - 30 = 150 degrees.
  // Mirroring again in the same line gives back 30 and the old sign of the y scale.
  m_dAngle = 2 * t - m_dAngle;
}

void CBlock::Magnify(const CDPoint& f, const CDPoint& c, int) {
  m_ins = CDPoint(c.x + (m_ins.x - c.x) * f.x, c.y + (m_ins.y - c.y) * f.y, m_ins.flag);
  // Exact for unturned parts; a turned part keeps its angle.
  m_scale = CDPoint(m_scale.x * f.x, m_scale.y * f.y);
}

void CBlock::GetLocus(std::vector<std::vector<CDPoint>>& out) const {
  ForEachPlaced([&out](CStroke& p) { p.GetLocus(out); });
}

CStrokeList* CBlock::TransformIntoLines() const {
  auto* list = new CStrokeList;
  ForEachPlaced([list](CStroke& p) {
    CStrokeList* l = p.TransformIntoLines();
    if (l) { list->AddTailList(l); delete l; }
  });
  return list;
}

void CBlock::Draw(CDC* pDC, CViewInfo* pView, int nMode) {
  if (!pDC || !pView) return;
  ForEachPlaced([&](CStroke& p) {
    CPen* old = nullptr;
    if (nMode == DRAW_NORMAL) old = p.SelectPen(pDC, nMode, pView);
    p.Draw(pDC, pView, nMode);
    if (old) pDC->SelectObject(old);
  });
  if (IsShowVertex() && IsDrawSymbol()) DrawVertexMarks(pDC, pView);
}

// Layout after the common record: name (string), insertion x, y, scale x, y,
// angle (doubles), the strokes (stroke-list layout), a BYTE flag for the
// line-type table followed by the table, a BYTE flag for the layer table
// followed by the table.
void CBlock::Serialize(CArchive& ar) {
  CStroke::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_strName << m_ins.x << m_ins.y << m_scale.x << m_scale.y << m_dAngle;
    m_pList->Serialize(ar);
    ar << BYTE(m_pLTypes ? 1 : 0);
    if (m_pLTypes) m_pLTypes->Serialize(ar);
    ar << BYTE(m_pLayers ? 1 : 0);
    if (m_pLayers) m_pLayers->Serialize(ar);
    return;
  }
  {
    CArchive::Place place(ar, "部品名");
    ar >> m_strName;
  }
  ReadPoint(ar, m_ins);
  ReadPoint(ar, m_scale);
  ReadCoord(ar, m_dAngle);
  // Strokes and tables are read into locals and moved in at the end. If a table fails, the strokes
  // just read are deleted and the block keeps its old strokes and tables; name and placement have
  // already been replaced by then.
  auto list = std::make_unique<CStrokeList>();
  list->Serialize(ar);
  std::unique_ptr<CLTypeArray> lt;
  std::unique_ptr<CLayerActivation> la;
  try {
    BYTE f;
    ar >> f;
    if (f > 1) CArchive::Throw(CArchiveException::badData, "part: bad table flag");
    if (f) { lt = std::make_unique<CLTypeArray>(); lt->Serialize(ar); }
    ar >> f;
    if (f > 1) CArchive::Throw(CArchiveException::badData, "part: bad table flag");
    if (f) { la = std::make_unique<CLayerActivation>(); la->Serialize(ar); }
  } catch (...) {
    list->DeleteAll();
    throw;
  }
  m_pList->DeleteAll();
  m_pList = std::move(list);
  m_pLTypes = std::move(lt);
  m_pLayers = std::move(la);
  // The flag is not in the record, so a loaded part starts with 0.
  m_ins.flag = 0;
}
