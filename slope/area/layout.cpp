// Development layout of a block: figures placed from their sides, or built
// from a chain of surveyed points, and the small block services around it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "slope/area/areatext.h"
#include "slope/area/triblock.h"

namespace {

// Gives the figures of a block their development coordinates. LayOutFromSides sends them in order
// through PlaceTriangle, which sets a later figure on side C of the one before it, so the earlier
// one must already have its points. MakeFromPoints instead lets LayOutChain unfold surveyed points
// into new triangles and then turns the result upright. SetAngleFromPoints relies on the first
// side A standing vertical, as both ways leave it.
constexpr double kHalfPi = 1.570796327;

bool UsableLength(double v) { return v > 0.0 && std::isfinite(v); }

// The two crossings of the circles (c1, r1) and (c2, r2) in an order that
// does not depend on which centre comes first: the first point lies to the
// right of the direction from the lower centre to the higher one (x first,
// then y).  Placing a figure with its base ends exchanged therefore tries
// the same side of the base first and gives the mirror image, which is what
// the orientation retry of the layout relies on.
bool CircleCrossings(const CDPoint& c1, double r1, const CDPoint& c2, double r2, CDPoint* first, CDPoint* second) {
  CDPoint left, right;  // relative to c1 -> c2
  if (CrossAA(c1, r1, c2, r2, &left, &right) != 2) return false;
  // For a base from (0, 0) down to (0, -A) the second centre is the lower one, so the first
  // crossing lies on the +x side, whichever end is passed first.
  const bool c1Lower = c1.x < c2.x || (c1.x == c2.x && c1.y < c2.y);
  *first = c1Lower ? right : left;
  *second = c1Lower ? left : right;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Placing from sides

int CTriangleBlock::IsPlacementClear(int index, const CTriangle* figure) const {
  if (!figure) return 0;
  for (int j = 0; j < index && j < GetSize(); ++j) {
    if (figure->IsApartFrom(*m_Triangles[size_t(j)]) != 1) return 0;
  }
  // A new tip on a base corner of the previous figure means the figure has folded back over it, so
  // this counts as a collision too.
  if (index > 0) {
    const CTriangle* prev = GetTriangle(index - 1);
    if (prev && (figure->Pt[2] == prev->Pt[0] || figure->Pt[2] == prev->Pt[1])) return 0;
  }
  return 1;
}

int CTriangleBlock::PlaceTriangle(int index, int mirrored) {
  CTriangle* t = GetTriangle(index);
  if (!t) return 0;
  const int k0 = mirrored ? 1 : 0;
  const int k1 = mirrored ? 0 : 1;
  const bool trapezoid = t->SD == 1;

  if (index == 0) {
    if (!(t->A >= 0.0) || !std::isfinite(t->A)) return 0;
    t->Pt[k0] = CDPoint(0.0, 0.0);
    t->Pt[k1] = CDPoint(0.0, -t->A);
    // Both base ends coincide here, so there are no two circle centres to work with and the points
    // are set directly.
    if (trapezoid && t->A == 0.0) {
      // A right triangle with legs B and C.
      t->Pt[2] = CDPoint(t->B, 0.0);
      t->Pt[3] = CDPoint(t->B, t->C);
      return 1;
    }
  } else {
    const CTriangle* p = GetTriangle(index - 1);
    // UDN tells where side A sits on the previous side C. With C from (0, 0) to (5, 0) and A = 3,
    // code 0 gives the base (0, 0)-(3, 0), code 1 gives (2, 0)-(5, 0), and code 2 takes the whole
    // side.
    switch (t->UDN) {
      case 0:
        if (!UsableLength(t->A)) return 0;
        t->Pt[k0] = p->Pt[2];
        t->Pt[k1] = OnLineP(p->Pt[2], p->Pt[3], t->A);
        break;
      case 1:
        if (!UsableLength(t->A)) return 0;
        t->Pt[k0] = OnLineP(p->Pt[3], p->Pt[2], t->A);
        t->Pt[k1] = p->Pt[3];
        break;
      case 2:
        t->Pt[k0] = p->Pt[2];
        t->Pt[k1] = p->Pt[3];
        break;
      default:
        break;
    }
  }

  // A side that has not been entered (negative) is never laid out.
  const double r1 = trapezoid ? std::hypot(t->A, t->B) : t->C;
  const double r2 = t->B;
  if (!UsableLength(r1) || !UsableLength(r2)) return 0;
  CDPoint first, second;
  if (!CircleCrossings(t->Pt[0], r1, t->Pt[1], r2, &first, &second)) return 0;
  t->Pt[2] = first;
  if (!IsPlacementClear(index, t)) {
    t->Pt[2] = second;
    if (!IsPlacementClear(index, t)) return 0;
  }
  if (trapezoid) {
    // Side C runs parallel to A, in the direction from Pt[1] to Pt[0]. With A = 3 down from the
    // origin, B = 4 and C = 2, Pt[2] is (4, -3) and Pt[3] is (4, -1).
    const double phi = std::atan2(t->Pt[0].y - t->Pt[1].y, t->Pt[0].x - t->Pt[1].x);
    t->Pt[3] = CDPoint(t->Pt[2].x + t->C * std::cos(phi), t->Pt[2].y + t->C * std::sin(phi));
  } else {
    t->Pt[3] = t->Pt[0];
  }
  return 1;
}

// Returns -1 when the whole block is placed, otherwise the index of the first figure that fits
// neither way round. Figures after that one keep their old points.
int CTriangleBlock::LayOutFromSides() {
  for (int i = 0; i < GetSize(); ++i) {
    const CTriangle* t = m_Triangles[size_t(i)];
    if (PlaceTriangle(i, 0)) {
      if (t->GetTurn() != t->LR && !PlaceTriangle(i, 1)) return i;
    } else {
      if (!PlaceTriangle(i, 1)) return i;
      if (t->GetTurn() != t->LR) return i;
    }
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Chain of surveyed points

namespace {

struct WorkPoint {
  double x = 0.0, y = 0.0, z = 0.0;  // plan x, plan y, height
  CDPoint Plan() const { return CDPoint(x, y); }
};

double Dist3(const WorkPoint& a, const WorkPoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// While the chain grows, B starts at v[0] and C at v[1], the reverse of CTriangle. Each following
// step brings the previous figure into CTriangle order, with C as the shared side; the last figure
// is converted after the loop.
struct ChainTriangle {
  CDPoint v[3];
  double A = 0.0, B = 0.0, C = 0.0;
};

}  // namespace

// Returns the number of figures, two less than the points, or a negative number on failure.
// Triangles are added only at the very end, so a failure adds none.
int CTriangleBlock::LayOutChain(int count, int xyzTypeGeo) {
  if (count < 3 || count > GetPointCount()) return -1;
  const int digits = AreaEngine().m_Keta1[kKindSide];
  auto rounded = [digits](double v) { return Marume45(v, -digits, 1, 0); };
  auto work = [this, xyzTypeGeo](int i) {
    const CSlopePoint& p = m_Points[size_t(i)];
    return WorkPoint{p.GetPlanX(xyzTypeGeo), p.GetPlanY(xyzTypeGeo), p.GetZ()};
  };

  // Orientation of the start in stored coordinates: counter-clockwise
  // starts are taken in reverse order.
  const CSlopePoint& s0 = m_Points[0];
  const CSlopePoint& s1 = m_Points[1];
  const CSlopePoint& s2 = m_Points[2];
  // The points (0, 0), (1, 0), (0, 1) run counter-clockwise and give 0 - 1 + 0 = -1.
  const double orient = (s1.x - s0.x) * (s1.y + s0.y) + (s2.x - s1.x) * (s2.y + s1.y) + (s0.x - s2.x) * (s0.y + s2.y);
  WorkPoint w0 = work(0), w1 = work(1), w2 = work(2);
  if (orient < 0.0) std::swap(w0, w2);

  std::vector<ChainTriangle> tri;
  tri.reserve(size_t(count));
  {
    ChainTriangle t0;
    t0.v[0] = w0.Plan();
    const double l3 = Dist3(w0, w1);
    const double l2 = Hypot(w0.Plan(), w1.Plan());
    // A first side straight up has no plan direction.
    if (!(l2 > 0.0)) return -1;
    // The plan direction is kept but stretched to the true length: 3 m in plan with 4 m of height
    // gives a side of 5 m.
    t0.v[1] = CDPoint(t0.v[0].x + (w1.x - w0.x) * l3 / l2, t0.v[0].y + (w1.y - w0.y) * l3 / l2);
    t0.A = rounded(l3);
    t0.B = rounded(Dist3(w0, w2));
    t0.C = rounded(Dist3(w1, w2));
    if (!UsableLength(t0.A) || !UsableLength(t0.B) || !UsableLength(t0.C)) return -1;
    CDPoint c1, c2;
    if (CrossAA(t0.v[0], t0.B, t0.v[1], t0.C, &c1, &c2) != 2) return -1;
    const CDPoint target = w2.Plan();
    const double d1 = std::fabs(c1.x - target.x) + std::fabs(c1.y - target.y);
    const double d2 = std::fabs(c2.x - target.x) + std::fabs(c2.y - target.y);
    t0.v[2] = d1 < d2 ? c1 : c2;
    tri.push_back(t0);
  }

  for (int i = 3; i < count; ++i) {
    const int k = int(tri.size()) - 1;
    const WorkPoint p = work(i);
    int side;
    // If the segment from a corner to the new point crosses the opposite side, the next figure is
    // attached to that side.
    if (CrossLL(0.0, w0.Plan(), p.Plan(), w1.Plan(), w2.Plan(), nullptr) == 3) {
      side = 1;
    } else if (CrossLL(0.0, w1.Plan(), p.Plan(), w0.Plan(), w2.Plan(), nullptr) == 3) {
      side = 2;
    } else if (CrossLL(0.0, w2.Plan(), p.Plan(), w0.Plan(), w1.Plan(), nullptr) == 3) {
      side = 3;
    } else {
      CDPoint f1, f2;
      CrossLP(w1.Plan(), p.Plan(), w2.Plan(), &f1);
      CrossLP(w0.Plan(), p.Plan(), w2.Plan(), &f2);
      const double dist1 = Hypot(w2.Plan(), f1);
      const double dist2 = Hypot(w2.Plan(), f2);
      side = dist1 > dist2 ? 1 : 2;
    }
    // Back across the side shared with the previous figure.
    if (side == 3) return -(k + 1);

    ChainTriangle& last = tri[size_t(k)];
    ChainTriangle next;
    CDPoint dropped;
    double s1, s2;
    if (side == 1) {
      s1 = Dist3(w1, p);
      s2 = Dist3(w2, p);
      next.v[0] = last.v[1];
      next.v[1] = last.v[2];
      dropped = last.v[0];
      std::swap(last.v[0], last.v[1]);
      w0 = w1;
      w1 = w2;
      w2 = p;
    } else {
      s1 = Dist3(w0, p);
      s2 = Dist3(w2, p);
      next.v[0] = last.v[0];
      next.v[1] = last.v[2];
      dropped = last.v[1];
      std::swap(last.B, last.C);
      w1 = w2;
      w2 = p;
    }
    next.A = last.C;
    next.B = rounded(s1);
    next.C = rounded(s2);
    if (!UsableLength(next.B) || !UsableLength(next.C)) return -1;
    CDPoint c1, c2;
    if (CrossAA(next.v[0], next.B, next.v[1], next.C, &c1, &c2) != 2) return -(k + 2);
    // `dropped` is the corner of the previous figure off the shared side. Taking the crossing
    // farther from it unfolds the new figure outwards.
    next.v[2] = Hypot(c1, dropped) > Hypot(c2, dropped) ? c1 : c2;
    tri.push_back(next);
  }

  // The last figure in the vertex order of the others.
  const int k = int(tri.size()) - 1;
  ChainTriangle& last = tri[size_t(k)];
  last.B = rounded(Hypot(last.v[1], last.v[2]));
  last.C = rounded(Hypot(last.v[2], last.v[0]));
  if (!UsableLength(last.B) || !UsableLength(last.C)) return -(k + 1);

  for (const ChainTriangle& c : tri) {
    auto* t = new CTriangle(c.A, c.B, c.C);
    t->Pt[0] = c.v[0];
    t->Pt[1] = c.v[1];
    t->Pt[2] = c.v[2];
    t->Pt[3] = c.v[0];
    t->LR = t->GetTurn() != 0 ? 1 : 0;
    t->UDN = 2;
    t->SD = 0;
    AddTriangle(t);
  }
  return k + 1;
}

int CTriangleBlock::MakeFromPoints(int xyzTypeGeo) {
  RemoveAllTriangles();
  const int n = GetPointCount();
  if (n < 3) return 0;
  LayOutChain(n, xyzTypeGeo);
  if (GetSize() == 0) return 0;
  const CTriangle* first = m_Triangles.front();
  double theta = -MyAtan(first->Pt[0], first->Pt[1]);
  // Side A ends up pointing down for LR 0 and up otherwise. At 30 degrees with LR 0, theta is -120
  // degrees, which brings the side to -90.
  theta += first->LR == 0 ? -kHalfPi : kHalfPi;
  const CDPoint origin(0.0, 0.0);
  for (CTriangle* t : m_Triangles) {
    for (CDPoint& p : t->Pt) Rotate(&p, origin, theta);
  }
  return GetSize();
}

// ---------------------------------------------------------------------------
// Block services

int CTriangleBlock::Reverse() {
  std::reverse(m_Triangles.begin(), m_Triangles.end());
  for (CTriangle* t : m_Triangles) {
    std::swap(t->A, t->C);
    std::swap(t->KakkoA, t->KakkoC);
    t->LR = t->LR == 0 ? 1 : 0;
  }
  auto mirror = [](int udn) { return udn == 0 ? 1 : udn == 1 ? 0 : udn; };
  // A joint is stored in the later of its two figures, so after the reversal it has to move up by
  // one. Going downwards reads each neighbour before it is overwritten: codes 2, 0, 1 are reversed
  // to 1, 0, 2 and end as 2, 0, 1.
  for (int j = GetSize() - 1; j >= 1; --j) m_Triangles[size_t(j)]->UDN = mirror(m_Triangles[size_t(j - 1)]->UDN);
  if (GetSize() > 0) m_Triangles.front()->UDN = 2;
  return LayOutFromSides();
}

void CTriangleBlock::SetAngleFromPoints(const CDPoint& p0, const CDPoint& p1) {
  // Side A points down in the layout, so a quarter turn more brings it onto the direction p0 to
  // p1. For LR other than 0 it points up and needs another half turn.
  m_Angle = NormalizeAngle(MyAtan(p0, p1) + kHalfPi);
  const CTriangle* first = GetTriangle(0);
  if (first && first->LR != 0) m_Angle = NormalizeAngle(m_Angle + kPai);
}

void CTriangleBlock::SetAngleFromLine(const CLine* line) {
  if (!line || line->GetSize() < 2) return;
  SetAngleFromPoints(*line->GetPt(0), *line->GetPt(1));
}

CVect CTriangleBlock::GetExtent() const {
  // The box starts inside out so that the first figure replaces every bound. An empty block
  // returns it unchanged, so callers check the size first.
  CVect box(kSlopeBoxStart, kSlopeBoxStart, -kSlopeBoxStart, -kSlopeBoxStart);
  for (const CTriangle* t : m_Triangles) {
    const CVect e = t->GetExtent();
    box.start.x = std::min(box.start.x, e.start.x);
    box.start.y = std::min(box.start.y, e.start.y);
    box.end.x = std::max(box.end.x, e.end.x);
    box.end.y = std::max(box.end.y, e.end.y);
  }
  return box;
}

CTriangleBlock* CTriangleBlock::CreateRotatedCopy(const CDPoint& centre, double angle) const {
  auto* copy = new CTriangleBlock(m_Name);
  copy->m_CurTriangle = m_CurTriangle;
  copy->m_Head = m_Head;
  copy->m_HeadFlag = m_HeadFlag;
  copy->m_Group = m_Group;
  copy->m_SettingMark = m_SettingMark;
  // The points already contain the rotation, so keeping the angle would apply it twice.
  copy->m_Angle = 0.0;
  for (const CTriangle* t : m_Triangles) {
    CTriangle* c = t->Clone();
    for (CDPoint& p : c->Pt) Rotate(&p, centre, angle);
    copy->AddTriangle(c);
  }
  return copy;
}

CTriangleBlock* CTriangleBlock::Duplicate() const {
  auto* copy = new CTriangleBlock(m_Name);
  copy->m_CurTriangle = m_CurTriangle;
  copy->m_Head = m_Head;
  copy->m_HeadFlag = m_HeadFlag;
  copy->m_Angle = m_Angle;
  copy->m_Group = m_Group;
  copy->m_SettingMark = m_SettingMark;
  copy->m_NumSymbolCode = m_NumSymbolCode;
  copy->m_NumMojiCode = m_NumMojiCode;
  copy->m_InputMode = m_InputMode;
  // Unlike the rotated copy, this one also carries the surveyed points, the number symbol settings
  // and the input mode.
  copy->m_Points = m_Points;
  for (const CTriangle* t : m_Triangles) copy->AddTriangle(t->Clone());
  return copy;
}
