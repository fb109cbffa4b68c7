/*
 * Fills the space between two picked lines with ticks from the upper to the lower one. The first
 * click picks the upper line; moving the mouse previews the ticks for the lower line near the
 * cursor, and the second click builds them for good. SetLines prepares running lengths along the
 * upper line and a spatial index over the lower. MakeKebaShapes walks the upper line by distance,
 * a tick's length setting the step to the next. The preview is drawn in XOR mode, so a shown list
 * must be erased before it is rebuilt.
 */
#include "commands/annotate/com63.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {
const CommandRegistrar kRegistration({
    .number = 63,
    .className = "CCom63",
    .create = MakeCommand<CCom63>,
    .caption = "ケバ記号作成",
    .itemId = 32933,
    .strings = {{IDS_COM63_UPPER, "ケバ上線を選択してください"}, {IDS_COM63_LOWER, "ケバ下線を選択してください"}},
});

constexpr double kHalfPi = 1.570796327;
constexpr double kProbe = 100.0;     // half length of the probe across the upper line
constexpr double kMaxTick = 100.0;   // longer ticks are left out
constexpr double kSkipStep = 5.0;    // the step past a place without a tick
constexpr double kBarTick = 3.0;     // ticks longer than this carry cross bars

using Pt = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<Pt>;
using Seg = bg::model::segment<Pt>;

// Crossing of segments a-b and c-d (ends included); false when parallel or apart.
bool SegmentCrossing(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d, CDPoint& out) {
  // Solves a + t·r = c + u·s for both parameters. For (0,0)-(10,0) and (4,-2)-(4,2), den is 40, t
  // is 0.4 and u is 0.5, so the crossing is (4,0).
  const double rx = b.x - a.x, ry = b.y - a.y, sx = d.x - c.x, sy = d.y - c.y;
  const double den = rx * sy - ry * sx;
  if (den == 0.0) return false;
  const double qx = c.x - a.x, qy = c.y - a.y;
  const double t = (qx * sy - qy * sx) / den;
  const double u = (qx * ry - qy * rx) / den;
  // A little slack at the ends keeps a crossing on a vertex from being lost to rounding.
  const double eps = 1e-12;
  if (t < -eps || t > 1 + eps || u < -eps || u > 1 + eps) return false;
  out = CDPoint(a.x + t * rx, a.y + t * ry);
  return true;
}
}  // namespace

// Finds crossings with the lower line through an R-tree of its segments' bounding boxes; entry i
// stands for the segment from point i to i + 1. The tree narrows the candidates and
// SegmentCrossing decides. Nearest reuses the m_hits buffer, so calls on one object must not
// overlap.
class CCom63::LowerIndex {
 public:
  explicit LowerIndex(const std::vector<CDPoint>& pts) : m_pts(pts) {
    std::vector<std::pair<Box, size_t>> boxes;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const CDPoint& a = pts[i];
      const CDPoint& b = pts[i + 1];
      boxes.emplace_back(Box(Pt(std::min(a.x, b.x), std::min(a.y, b.y)), Pt(std::max(a.x, b.x), std::max(a.y, b.y))),
                         i);
    }
    m_tree = Tree(boxes.begin(), boxes.end());
  }
  // The crossing of segment a-b with the lower line nearest a.
  bool Nearest(const CDPoint& a, const CDPoint& b, CDPoint& q) const {
    double best = -1.0;
    m_hits.clear();
    m_tree.query(bgi::intersects(Seg(Pt(a.x, a.y), Pt(b.x, b.y))), std::back_inserter(m_hits));
    for (const auto& hit : m_hits) {
      CDPoint x;
      if (!SegmentCrossing(a, b, m_pts[hit.second], m_pts[hit.second + 1], x)) continue;
      const double d = Hypot(a, x);
      if (best < 0 || d < best) {
        best = d;
        q = x;
      }
    }
    return best >= 0;
  }

 private:
  using Tree = bgi::rtree<std::pair<Box, size_t>, bgi::quadratic<16>>;
  std::vector<CDPoint> m_pts;
  Tree m_tree;
  mutable std::vector<std::pair<Box, size_t>> m_hits;
};

CCom63::CCom63() : m_dStepFactor(0.75), m_dBarOffset(0.5) {
  m_bAutoSet = 0;
  m_bPreConv = 0;
  m_bContinue = 0;
  m_strGuide[0] = LoadResString(IDS_COM63_UPPER);
  m_strGuide[1] = LoadResString(IDS_COM63_LOWER);
}

CCom63::~CCom63() = default;

void CCom63::OnCommandChoice() {
  CComBase::OnCommandChoice();
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_RESET_SNAPALL);
}

// Work is redone when a line's pointer changes, so moving along the same lower line keeps its
// index.
void CCom63::SetLines(const CLine* upper, const CLine* lower) {
  if (upper != m_pUpper) {
    m_pUpper = upper;
    m_upperLengths.clear();
    if (upper) {
      double s = 0.0;
      const auto& pts = upper->Points();
      // Length up to each point: (0,0), (3,4), (3,10) give 0, 5, 11.
      for (size_t i = 0; i < pts.size(); ++i) {
        if (i > 0) s += Hypot(pts[i - 1], pts[i]);
        m_upperLengths.push_back(s);
      }
    }
  }
  if (lower != m_pLower || !m_pIndex) {
    m_pLower = lower;
    m_pIndex = lower ? std::make_unique<LowerIndex>(lower->Points()) : nullptr;
  }
}

// Finds the point at distance s along the upper line and returns the index of its segment, or -1
// when s is off the line.
int CCom63::UpperPointAt(double s, CDPoint& out) const {
  if (!m_pUpper || m_upperLengths.size() < 2 || s < 0.0 || s > m_upperLengths.back()) return -1;
  // With lengths 0, 5, 11, s = 5 lands on segment 1 at t = 0. s = 11 finds no greater length, so
  // the index is pulled back to segment 1 at t = 1.
  const auto it = std::upper_bound(m_upperLengths.begin(), m_upperLengths.end(), s);
  size_t i = size_t(it - m_upperLengths.begin());
  i = i == 0 ? 0 : i - 1;
  if (i + 1 >= m_upperLengths.size()) i = m_upperLengths.size() - 2;
  const auto& pts = m_pUpper->Points();
  const double seg = m_upperLengths[i + 1] - m_upperLengths[i];
  const double t = seg > 0.0 ? (s - m_upperLengths[i]) / seg : 0.0;
  out = CDPoint(pts[i].x + t * (pts[i + 1].x - pts[i].x), pts[i].y + t * (pts[i + 1].y - pts[i].y));
  return int(i);
}

bool CCom63::NearestCrossing(const CDPoint& p, double angle, CDPoint& q) const {
  if (!m_pIndex) return false;
  const double c = std::cos(angle) * kProbe, s = std::sin(angle) * kProbe;
  // From P outwards both ways: the nearer crossing of the two halves wins.
  CDPoint q1, q2;
  const bool h1 = m_pIndex->Nearest(p, CDPoint(p.x + c, p.y + s), q1);
  const bool h2 = m_pIndex->Nearest(p, CDPoint(p.x - c, p.y - s), q2);
  if (!h1 && !h2) return false;
  q = !h2 || (h1 && Hypot(p, q1) <= Hypot(p, q2)) ? q1 : q2;
  return true;
}

// Direction of the tick at p on segment i: the segment's normal, leaning towards a neighbour's
// near a vertex.
double CCom63::GetKebaAngle(int i, const CDPoint& p) {
  if (i < 0 || !m_pUpper) return 0.0;
  const auto& pts = m_pUpper->Points();
  const int n = int(pts.size());
  if (i + 1 >= n) return 0.0;
  const double theta = MyAtan(pts[size_t(i)], pts[size_t(i) + 1]) + kHalfPi;
  // Near a vertex the tick leans to the mean of the two normals: the mean
  // of their unit vectors, so that normals on both sides of ±180° give the
  // direction between them, not the opposite one.
  double vx = std::cos(theta), vy = std::sin(theta);
  // Each call halves what has gathered so far: normals of 90° and 180° give 135°.
  auto lean = [&](double other) {
    vx = (vx + std::cos(other)) / 2;
    vy = (vy + std::sin(other)) / 2;
  };
  // Near means within a fifth of the last step, 1.2 for a step of 6; before the first tick there
  // is no step and no leaning.
  if (m_dStep > 0.0) {
    if (i > 0 && Hypot(p, pts[size_t(i)]) <= 0.2 * m_dStep)
      lean(MyAtan(pts[size_t(i) - 1], pts[size_t(i)]) + kHalfPi);
    if (i < n - 2 && Hypot(p, pts[size_t(i) + 1]) <= 0.2 * m_dStep)
      lean(MyAtan(pts[size_t(i) + 1], pts[size_t(i) + 2]) + kHalfPi);
  }
  if (vx == 0.0 && vy == 0.0) return theta;  // opposite normals: keep the segment's own
  return std::atan2(vy, vx);
}

// Predicts the step that the tick at p would ask for, without making the tick. No crossing counts
// as length 0 and gives the minimum of 1.
double CCom63::PreNextDt(int i, const CDPoint& p) {
  if (i < 0) return 1.0;
  CDPoint q;
  const double d = NearestCrossing(p, GetKebaAngle(i, p), q) ? Hypot(p, q) : 0.0;
  return std::max(d * m_dStepFactor, 1.0);
}

// Adds the lines of one tick and returns the step to the next: 0.75 of its length with the
// constructor's factor, at least 1.
double CCom63::AddKeba(const CDPoint& p, const CDPoint& q) {
  const double d = Hypot(p, q);
  if (d > kMaxTick) return kSkipStep;
  auto add = [this](const CDPoint& a, const CDPoint& b) {
    auto* line = new CLine(CDPoint(a.x, a.y), CDPoint(b.x, b.y));
    SetViewProperty(*line);
    m_pList->AddTail(line);
  };
  if (d <= kBarTick) {
    add(p, q);
  } else {
    const double across = MyAtan(p, q) + kHalfPi;
    const double cx = std::cos(across), cy = std::sin(across);
    CDPoint c;
    // For d = 12 the bars sit 0.5, 1.7 and 2.9 from p with half widths 2, 1.33 and 0.67, narrowing
    // towards q.
    for (int k = 0; k < 3; ++k) {
      c = OnLineP(p, q, k * d / 10 + m_dBarOffset);
      const double w = (d / 6) * ((3 - k) / 3.0);
      add(CDPoint(c.x + w * cx, c.y + w * cy), CDPoint(c.x - w * cx, c.y - w * cy));
    }
    // c is left on the last bar, so the stem starts there and not at p.
    add(c, q);
  }
  return std::max(d * m_dStepFactor, 1.0);
}

void CCom63::MakeKebaShapes() {
  m_pList.reset(new CMyObList);
  // Zero stands for "no tick yet"; the first tick is placed without the correction below.
  m_dStep = 0.0;
  if (!m_pUpper || !m_pLower || m_upperLengths.size() < 2) return;
  const double length = m_upperLengths.back();
  for (double s = 0.0; s < length;) {
    CDPoint p;
    int i = UpperPointAt(s, p);
    if (i >= 0) {
      if (m_dStep != 0.0) {
        const double dt = PreNextDt(i, p);
        if (dt > 0.0) {
          CDPoint moved;
          // s lies one previous step on; the tick goes instead to the mean of the previous and the
          // predicted step. With s = 20, a previous step of 10 and dt = 6 that is 20 - 10 + 8 =
          // 18.
          const int j = UpperPointAt(s - m_dStep + (m_dStep + dt) / 2, moved);
          if (j >= 0) {
            i = j;
            p = moved;
          }
        }
      }
      CDPoint q;
      if (NearestCrossing(p, GetKebaAngle(i, p), q)) m_dStep = AddKeba(p, q);
    }
    // Without a crossing the previous step is repeated, or 1 is used before the first tick, so the
    // loop moves on in each round.
    s += m_dStep > 0.001 ? m_dStep : 1.0;
  }
}

CLine* CCom63::NearestLowerLine(const CDPoint& p) {
  CObjManage* manage = GetManage();
  if (!manage) return nullptr;
  const int filter[9] = {0, 1, 0, 0, 0, 0, 0, 0, 0};
  for (const auto& near : manage->GetNearVisibleStrokes(p, 2, filter)) {
    auto* line = dynamic_cast<CLine*>(near.stroke);
    if (line && line != m_pUpper && line->GetSize() >= 2) return line;
  }
  return nullptr;
}

// Drawing the same list a second time erases it, so callers keep m_bShown in step.
void CCom63::ShowTicks(CDC* dc) {
  IVuxView* view = FindActiveView();
  if (!view || !dc || !m_pList || m_pList->IsEmpty()) return;
  CPen* old = dc->SelectObject(view->GetPenObject(PEN_RUBBERBAND, 0));
  const int oldRop = BeginXor(dc);
  m_pList->Draw(dc, view->GetViewInfo(), CDPoint(), DRAW_TEMP, 0);
  EndXor(dc, oldRop);
  if (old) dc->SelectObject(old);
}

unsigned long CCom63::OnLButtonDown(CDC* dc, CPoint point) {
  IVuxView* view = FindActiveView();
  CObjManage* manage = GetManage();
  if (!view || !manage) return 0;
  const CDPoint p = view->GetViewInfo()->ViewToPap(point);
  if (m_nCT == 0) {
    const int filter[9] = {0, 1, 0, 0, 0, 0, 0, 0, 0};
    CDPoint near;
    double dist = 0.0;
    auto* upper = dynamic_cast<CLine*>(manage->GetSnapedStroke(p, near, dist, 1, 1, filter));
    if (!upper || upper->GetSize() < 2) return 0;
    upper->Hilight(dc, view->GetViewInfo(), 1);
    SetLines(upper, nullptr);
    m_nMoveStat = MOVE_NONE;
    m_nCT = 1;
    return 0;
  }
  CLine* lower = NearestLowerLine(p);
  if (!lower) return 0;
  // The ticks for the line under the click, off the screen until handed over.
  if (m_bShown) ShowTicks(dc);
  m_bShown = false;
  SetLines(m_pUpper, lower);
  MakeKebaShapes();
  SetEnough();
  m_nCT = 2;
  view->SendCommand(ID_ENTRY_CONFIRM);
  return 0;
}

void CCom63::OnMouseMove(CDC* dc, CPoint point) {
  IVuxView* view = FindActiveView();
  if (!view || !dc) return;
  if (m_nMoveStat == MOVE_ERASE) {
    if (m_bShown) ShowTicks(dc);
    m_bShown = false;
    return;
  }
  if (m_nCT != 1) return;
  CLine* lower = NearestLowerLine(view->GetViewInfo()->ViewToPap(point));
  if (!lower) return;
  if (m_bShown) ShowTicks(dc);
  SetLines(m_pUpper, lower);
  MakeKebaShapes();
  ShowTicks(dc);
  m_bShown = true;
  m_nMoveStat = MOVE_DRAWN;
}

void CCom63::DrawTemp(CDC* dc) {
  CComBase::DrawTemp(dc);
  // A repaint took the ticks off the screen: show them again.
  m_bShown = false;
  if (m_nCT == 1 && m_pList && !m_pList->IsEmpty()) {
    ShowTicks(dc);
    m_bShown = true;
    m_nMoveStat = MOVE_DRAWN;
  }
}

CStroke* CCom63::OnEntryStroke() {
  IVuxView* view = FindActiveView();
  CComBase::OnEntryStroke();
  if (view && m_pUpper) {
    // The upper line is drawn as it is again (it was shown picked).
    if (CDC* dc = view->GetClientDC()) {
      const_cast<CLine*>(m_pUpper)->CancelHilight(dc, view->GetViewInfo());
      view->ReleaseClientDC(dc);
    }
  }
  if (m_bEnough && m_pList && !m_pList->IsEmpty() && view) {
    CObjManage* manage = GetManage();
    // One group number above the highest in use joins the ticks in one group.
    annot::HandOverList(*this, *m_pList, manage ? manage->GetMaxGroupID() + 1 : 0);
  } else if (m_bEnough) {
    OnEntryStrokeAfter();
  }
  ReSetEnough();
  m_pList.reset();
  m_bShown = false;
  m_nMoveStat = MOVE_NONE;
  // Cleared so that SetLines, which compares pointers, prepares the lines afresh next time.
  m_pUpper = nullptr;
  m_pLower = nullptr;
  m_pIndex.reset();
  if (view) view->SendCommand(ID_RESET_SNAPALL);
  return nullptr;
}

void CCom63::GetGuideString(CString& guide) { guide = m_strGuide[m_nCT == 0 ? 0 : 1]; }

CString CCom63::GetComCaption() { return CString(FindCommand(63)->caption); }
