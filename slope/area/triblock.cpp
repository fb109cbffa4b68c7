/*
 * Tests placed figures for turn, containment and overlap, and keeps the ownership lists of figures
 * within blocks and blocks within a site. Both lists hold raw pointers that they delete, so a
 * pointer handed in must not be freed elsewhere. Blocks refer to each other by position: a block's
 * m_Group holds the index of its table's first block, and first numbers run on from the block
 * before. Inserting or removing blocks leaves those fields alone, so RenumberBlocks has to run
 * afterwards for numbers to follow.
 */
#include "slope/area/triblock.h"

#include <algorithm>
#include <cmath>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "slope/area/areatext.h"
#include "slope/area/com100.h"

// ---------------------------------------------------------------------------
// Points

double CSlopePoint::GetPlanX(int xyzTypeGeo) const { return xyzTypeGeo == 1 ? y : x; }
double CSlopePoint::GetPlanY(int xyzTypeGeo) const { return xyzTypeGeo == 1 ? x : y; }

// ---------------------------------------------------------------------------
// CTriangle

CVect CTriangle::GetExtent() const {
  // The box starts inverted, so the first vertex replaces both corners. A triangle's vertex 3
  // repeats vertex 0 and changes nothing.
  CVect box(kSlopeBoxStart, kSlopeBoxStart, -kSlopeBoxStart, -kSlopeBoxStart);
  for (const CDPoint& p : Pt) {
    box.start.x = std::min(box.start.x, p.x);
    box.start.y = std::min(box.start.y, p.y);
    box.end.x = std::max(box.end.x, p.x);
    box.end.y = std::max(box.end.y, p.y);
  }
  return box;
}

int CTriangle::GetTurn() const {
  const double area = CoordArea(Pt, 4);
  // Exactly zero area is split off first because the sign test below would otherwise report a
  // collapsed figure as counter-clockwise.
  if (area == 0.0) return -1;
  return area < 0.0 ? 1 : 0;
}

namespace {

// Only the CrossLL result 3 counts as a hit. `at` is written on a hit alone, so callers must not
// read it after false.
bool Crosses(const CDPoint& a0, const CDPoint& a1, const CDPoint& b0, const CDPoint& b1, CDPoint* at = nullptr) {
  CDPoint p;
  const bool hit = CrossLL(0.0, a0, a1, b0, b1, &p) == 3;
  if (hit && at) *at = p;
  return hit;
}

// A crossing point computed from two segments that meet at an end of one of
// them lies on that end up to rounding noise.
bool SamePlace(const CDPoint& a, const CDPoint& b) {
  // The tolerance grows with the coordinates, and the added 1 keeps it above zero near the origin.
  // With a largest coordinate of 999 the points may differ by 1e-6.
  const double scale = 1.0 + std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
  return std::hypot(a.x - b.x, a.y - b.y) <= 1e-9 * scale;
}

}  // namespace

// Counts how many edges a slanting segment from p crosses; an odd count means inside. The segment
// ends 1000 m away in x and y, so the figure must not reach beyond that end.
int CTriangle::IsPointInside(const CDPoint& p) const {
  const CDPoint far(p.x + 1000.0, p.y + 1000.0);
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    // The index wraps so that edge 3 runs back to vertex 0. For a triangle that edge has no
    // length, since edge 2 has already closed the figure.
    if (Crosses(Pt[i], Pt[(i + 1) % 4], p, far)) ++count;
  }
  return count % 2 == 1 ? 1 : 0;
}

// Three tests run in turn, and the first overlap found returns 0. Pt[2] must be the new apex and
// Pt[0]-Pt[1] the base. Step 2 compares side lengths, not positions: it is left out when this C
// equals the other's A exactly. Only the first three vertices of either figure are looked at.
int CTriangle::IsApartFrom(const CTriangle& other) const {
  const CDPoint& p0 = Pt[0];
  const CDPoint& p1 = Pt[1];
  const CDPoint& p2 = Pt[2];
  const CDPoint& q0 = other.Pt[0];
  const CDPoint& q1 = other.Pt[1];
  const CDPoint& q2 = other.Pt[2];
  // Segments whose boxes do not meet cannot cross: the tests below are
  // skipped for a figure that lies apart from this one's box (and from the
  // box of the ray of step 3).  The margin covers the slack of a crossing
  // at a segment's end.
  struct Box {
    double x0, y0, x1, y1;
    bool Meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
  };
  auto boxOf = [](std::initializer_list<CDPoint> pts) {
    Box b{pts.begin()->x, pts.begin()->y, pts.begin()->x, pts.begin()->y};
    for (const CDPoint& p : pts) {
      b.x0 = std::min(b.x0, p.x);
      b.y0 = std::min(b.y0, p.y);
      b.x1 = std::max(b.x1, p.x);
      b.y1 = std::max(b.y1, p.y);
    }
    // The margin scales like the one in SamePlace: with a largest coordinate of 99 each box grows
    // by 1e-7 on every side.
    const double m = 1e-9 * (1.0 + std::max({std::fabs(b.x0), std::fabs(b.y0), std::fabs(b.x1), std::fabs(b.y1)}));
    return Box{b.x0 - m, b.y0 - m, b.x1 + m, b.y1 + m};
  };
  const Box otherBox = boxOf({q0, q1, q2});
  // This gates steps 1 and 2 only. Step 3 has its own box test, because its ray reaches far
  // outside this figure.
  const bool near = boxOf({p0, p1, p2}).Meets(otherBox);
  // 1. The median from the apex to the middle of the base.
  const CDPoint mid = (p0 + p1) / 2.0;
  if (near && (Crosses(p2, mid, q0, q1) || Crosses(p2, mid, q1, q2))) return 0;
  // 2. The two sides from the apex against the first two edges of the other
  //    figure, meeting them anywhere but at the base ends.
  if (near && C != other.A) {
    struct Test {
      const CDPoint& end;
      const CDPoint& e0;
      const CDPoint& e1;
    };
    const Test tests[] = {{p0, q0, q1}, {p1, q0, q1}, {p0, q1, q2}, {p1, q1, q2}};
    for (const Test& t : tests) {
      CDPoint at;
      // A hit at the base end is ignored because a neighbour sharing that corner touches there
      // without overlapping.
      if (Crosses(p2, t.end, t.e0, t.e1, &at) && !SamePlace(at, t.end)) return 0;
    }
  }
  // 3. The apex inside the other figure.
  const CDPoint far(p2.x + 1000.0, p2.y + 1000.0);
  // A ray whose box misses the other figure crosses no edge, so the count would be 0 and the
  // answer the same.
  if (!boxOf({p2, far}).Meets(otherBox)) return 1;
  int count = 0;
  if (Crosses(q0, q1, p2, far)) ++count;
  if (Crosses(q1, q2, p2, far)) ++count;
  if (Crosses(q2, q0, p2, far)) ++count;
  return count % 2 == 1 ? 0 : 1;
}

// ---------------------------------------------------------------------------
// CTriangleBlock: figures and points

CTriangle* CTriangleBlock::GetTriangle(int i) const {
  return (i >= 0 && i < GetSize()) ? m_Triangles[size_t(i)] : nullptr;
}

int CTriangleBlock::AddTriangle(CTriangle* t) {
  // A null is refused because the loops over the figures use each entry unchecked.
  if (!t) return -1;
  m_Triangles.push_back(t);
  return GetSize() - 1;
}

void CTriangleBlock::InsertTriangle(int i) {
  if (i < 0 || i >= GetSize()) return;
  // The new figure has sides of -1 and is not laid out; the figures after it move up one index.
  m_Triangles.insert(m_Triangles.begin() + i, new CTriangle());
}

void CTriangleBlock::RemoveTriangle(int i) {
  if (i < 0 || i >= GetSize()) return;
  delete m_Triangles[size_t(i)];
  m_Triangles.erase(m_Triangles.begin() + i);
}

void CTriangleBlock::RemoveAllTriangles() {
  for (CTriangle* t : m_Triangles) delete t;
  m_Triangles.clear();
}

void CTriangleBlock::InsertPoint(int i) {
  if (i < 0 || i >= kSlopeMaxPoints) return;
  // Runs from the end downwards so that each point is read before it is overwritten. The array has
  // a fixed length, so the last point drops out.
  for (int k = kSlopeMaxPoints - 1; k > i; --k) m_Points[size_t(k)] = m_Points[size_t(k - 1)];
  m_Points[size_t(i)].Unset();
}

void CTriangleBlock::RemovePoint(int i) {
  if (i < 0 || i >= kSlopeMaxPoints) return;
  // Runs upwards, the opposite of InsertPoint, for the same reason. The last slot is then unset,
  // as it would otherwise repeat its neighbour.
  for (int k = i; k < kSlopeMaxPoints - 1; ++k) m_Points[size_t(k)] = m_Points[size_t(k + 1)];
  m_Points[size_t(kSlopeMaxPoints - 1)].Unset();
}

// Counting stops at the first gap: with points 0, 1 and 3 set the result is 2.
int CTriangleBlock::GetPointCount() const {
  int n = 0;
  while (n < kSlopeMaxPoints && m_Points[size_t(n)].IsSet()) ++n;
  return n;
}

// ---------------------------------------------------------------------------
// CBlockArray

CTriangleBlock* CBlockArray::GetBlock(int i) const {
  return (i >= 0 && i < GetSize()) ? m_Blocks[size_t(i)] : nullptr;
}

int CBlockArray::AddBlock(CTriangleBlock* b) {
  if (!b) return -1;
  m_Blocks.push_back(b);
  return GetSize() - 1;
}

int CBlockArray::InsertBlock(int i, CTriangleBlock* b) {
  // On -1 the block has not been taken over and still belongs to the caller.
  if (!b || i < 0 || i > GetSize()) return -1;
  m_Blocks.insert(m_Blocks.begin() + i, b);
  return i;
}

void CBlockArray::RemoveBlock(int i) {
  // An index out of range gives null, and deleting null does nothing. The block's destructor frees
  // its figures.
  delete DetachBlock(i);
}

// Ownership passes to the caller, who must delete the block or add it to an array again.
CTriangleBlock* CBlockArray::DetachBlock(int i) {
  if (i < 0 || i >= GetSize()) return nullptr;
  CTriangleBlock* b = m_Blocks[size_t(i)];
  m_Blocks.erase(m_Blocks.begin() + i);
  return b;
}

void CBlockArray::RemoveAllBlocks() {
  for (CTriangleBlock* b : m_Blocks) {
    b->RemoveAllTriangles();
    delete b;
  }
  m_Blocks.clear();
  // The strokes go before the list that holds them. The pointer is cleared because this method
  // runs again from the destructor.
  if (m_pOutlineGroup) {
    m_pOutlineGroup->DeleteAll();
    delete m_pOutlineGroup;
    m_pOutlineGroup = nullptr;
  }
}

void CBlockArray::TakeSiteFrom(CBlockArray& other) {
  // Without this check a site taken from itself would delete its own blocks.
  if (&other == this) return;
  RemoveAllBlocks();
  // This array is empty by now, so the swap leaves `other` with no blocks and no block has two
  // owners.
  m_Blocks.swap(other.m_Blocks);
  m_SiteName = other.m_SiteName;
  m_Scale = other.m_Scale;
  m_XYZtypeGeo = other.m_XYZtypeGeo;
  m_CurBlock = 0;
}

// Must go from the front, since each block reads the first number just given to the one before. A
// block whose m_HeadFlag is not 1 keeps its own number and restarts the run: with heads 1 and 3
// figures, the next gets 4; if that one is instead fixed at 10 with 2 figures, the third gets 12.
int CBlockArray::RenumberBlocks() {
  for (int i = 0; i < GetSize(); ++i) {
    CTriangleBlock* b = m_Blocks[size_t(i)];
    if (b->m_HeadFlag != 1) continue;
    if (i == 0) {
      b->m_Head = 1;
    } else {
      const CTriangleBlock* prev = m_Blocks[size_t(i - 1)];
      b->m_Head = prev->GetSize() + prev->m_Head;
    }
  }
  return GetSize();
}

namespace {

// Every setting the site copies from the command-100 settings, as pairs
// (site field, setting); `f` is called once per pair.  Site and settings may
// be const on the side that is only read.
template <typename Site, typename Settings, typename F>
void ForEachSiteSetting(Site& a, Settings& s, F f) {
  // One list serves both directions, so a new setting added here is both loaded and stored. The
  // site name and m_Scale are not in it.
  for (int k = 0; k < 4; ++k) {
    f(a.m_Keta1[k], s.defKeta1[k]);
    f(a.m_Keta2[k], s.defKeta2[k]);
    f(a.m_Marume[k], s.defMarume[k]);
    f(a.m_5Tan[k], s.def5Tan[k]);
  }
  f(a.m_BangouSize, s.defBangouSize);
  f(a.m_KakkoOn1, s.defKakkoOn1);
  f(a.m_KakkoDisp1, s.defKakkoDisp1);
  f(a.m_ZuTextW, s.defZuTextW);
  f(a.m_ZuTextH, s.defZuTextH);
  f(a.m_KakkoPos, s.defKakkoPos);
  f(a.m_CellH, s.defCellH);
  f(a.m_CellW, s.defCellW);
  f(a.m_StrH, s.defStrH);
  f(a.m_KakkoOn2, s.defKakkoOn2);
  f(a.m_KakkoDisp2, s.defKakkoDisp2);
  f(a.m_KakkoDisp3, s.defKakkoDisp3);
  f(a.m_CellTytle, s.defCellTytle);
  f(a.m_HyouTytleOn, s.defHyouTytleOn);
  f(a.m_StrW, s.defStrW);
  f(a.m_Font, s.defFont);
  f(a.m_CharSet, s.defCharSet);
  // LTypeIndex gives a pointer to the setting, so it is dereferenced to let `f` write through it
  // as well.
  for (int k = 0; k < 6; ++k) f(a.m_LType[k], *s.LTypeIndex(k));
  auto& layers = a.m_LayerNum;
  f(layers[0], s.defLayerNum1);
  f(layers[1], s.defLayerNum2);
  f(layers[2], s.defLayerNum3);
  f(layers[3], s.defLayerNum4);
  f(layers[4], s.defLayerNum5);
  f(layers[5], s.defLayerNum6);
  f(layers[6], s.defLayerNum7);
  f(a.m_MaxRow, s.defMaxRow);
  f(a.m_CopyCtoA, s.defCopyCtoA);
  f(a.m_XYZtypeGeo, s.defXYZtypeGeo);
}

}  // namespace

void CBlockArray::ApplyDefaultSettings(const CCom100Settings& s) {
  ForEachSiteSetting(*this, s, [](auto& field, const auto& setting) { field = setting; });
  // Comes after the copy because the engine is handed this site, whose rounding fields must
  // already be the new ones.
  AreaEngine().CopyRounding(*this);
}

void CBlockArray::StoreDefaultSettings(CCom100Settings& s) const {
  ForEachSiteSetting(*this, s, [](const auto& field, auto& setting) { setting = field; });
}

// ---------------------------------------------------------------------------
// Table rows and groups

int CBlockArray::CountTableRows(int start) const {
  const CTriangleBlock* head = GetBlock(start);
  if (!head) return 0;
  int rows = head->GetSize();
  for (int j = start + 1; j < GetSize(); ++j) {
    if (m_Blocks[size_t(j)]->m_Group == start) rows += m_Blocks[size_t(j)]->GetSize();
  }
  return rows;
}

// Walks the blocks by the same rule as CountTableRows, so rows 0 to count - 1 each find a figure.
// `row` is reduced by each block passed: in that example row 5 becomes 2, then 0, and gives the
// first figure of block 3.
CTriangle* CBlockArray::GetTableRowTriangle(int start, int row) const {
  const CTriangleBlock* head = GetBlock(start);
  if (!head || row < 0) return nullptr;
  if (row < head->GetSize()) return head->GetTriangle(row);
  row -= head->GetSize();
  for (int j = start + 1; j < GetSize(); ++j) {
    const CTriangleBlock* b = m_Blocks[size_t(j)];
    if (b->m_Group != start) continue;
    if (row < b->GetSize()) return b->GetTriangle(row);
    row -= b->GetSize();
  }
  return nullptr;
}

int CBlockArray::GetMaxGroup() const {
  // Ungrouped blocks hold -1 by default, so -1 comes back when there are no blocks or none is
  // grouped.
  int g = -1;
  for (const CTriangleBlock* b : m_Blocks) g = std::max(g, b->m_Group);
  return g;
}
