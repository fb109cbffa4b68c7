/*
 * Finds a circle touching two picked straight lines and adds it to the view's object store.
 * SetVect1 and SetVect2 take the picks; the second also computes m_vGuide, the line on which the
 * centre may lie. PlaceCircle then moves the centre along that line with the cursor and leaves the
 * result in m_ptOri and m_dRad. A click leads to EntryArc, which builds the CArc from these
 * members, removes the highlights and clears the picks. CCom09 shares the picking, placing and
 * entry and puts its angle steps in between.
 */
#include "commands/curve/com14.h"

#include <cmath>

#include "commands/curve/curvecommon.h"
#include "interfaces/vuxsub2/widgets/sizeinput.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 14,
    .className = "CCom14",
    .create = MakeCommand<CCom14>,
    .caption = "2直線に接する円",
    .itemId = 32809,
    .strings = {{IDS_COM14_LINE1, "円の接線 １ を選択してください。"},
                {IDS_COM14_LINE2, "円の接線 2 を選択してください。"},
                {IDS_COM14_PLACE, "円の位置を指定してください。"}},
});

// Feet closer than this to the crossing or a segment's start give no
// direction.
constexpr double kNoDirection = 1e-9;

// Gives a point, not a vector: the one at distance 1 from `from` toward `to`, so (2, 0) and (2, 5)
// give (2, 1). It divides by the distance, so callers first make sure the two points are more than
// kNoDirection apart.
CDPoint Unit(const CDPoint& from, const CDPoint& to) {
  const double d = Hypot(from, to);
  return CDPoint(from.x + (to.x - from.x) / d, from.y + (to.y - from.y) / d);
}

CDPoint Mid(const CDPoint& a, const CDPoint& b) { return CDPoint((a.x + b.x) / 2.0, (a.y + b.y) / 2.0); }

// The segment needs a length to define a line; PickSegment guarantees that for the picks.
CDPoint FootOn(const CVect& v, const CDPoint& p) {
  CDPoint f;
  CrossLP(v.start, v.end, CDPoint(p.x, p.y), &f);
  return CDPoint(f.x, f.y);
}
}  // namespace

CCom14::CCom14() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_COM14_LINE1);
  m_strGuide[1] = LoadResString(IDS_COM14_LINE2);
  m_strGuide[2] = LoadResString(IDS_COM14_PLACE);
}

CCom14::~CCom14() = default;

void CCom14::OnCommandChoice() {
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_RESET_SNAPALL);
}

// The caller owns the returned segment. Null means that nothing was hit, that the stroke is not a
// line or that the section has no length. On success a copy for the highlight is left in m_pLine1
// or m_pLine2; m_pVect1 decides which, so SetVect1 must not store its segment before this call.
CVect* CCom14::PickSegment(IVuxView* view, const CDPoint& point) {
  CObjManage* manage = view ? view->GetObjManage() : nullptr;
  if (!manage) return nullptr;
  CDPoint near;
  double dist = 0.0;
  CStroke* picked = manage->GetSnapedStroke(point, near, dist);
  if (!picked || picked->GetStrokeType() != STROKE_LINE) return nullptr;
  CVect* seg = picked->SectionPicup(point);
  if (seg && seg->GetLength() <= 0.0) {
    delete seg;
    return nullptr;
  }
  if (seg) {
    // The highlight is drawn with the picked line's own pen width.
    auto line = std::make_unique<CLine>(seg->start, seg->end);
    line->CopyBase(*picked);
    (m_pVect1 ? m_pLine2 : m_pLine1) = std::move(line);
  }
  return seg;
}

int CCom14::SetVect1(CDC* dc, IVuxView* view, const CDPoint& point) {
  std::unique_ptr<CVect> seg(PickSegment(view, point));
  if (!seg) return 0;
  m_pVect1 = std::move(seg);
  m_ptFoot1 = FootOn(*m_pVect1, point);
  if (m_pLine1) m_pLine1->Hilight(dc, view->GetViewInfo(), 1);
  m_nCT = STEP_LINE2;
  return 1;
}

// Needs m_pVect1 from the first pick. PickSegment has already filled m_pLine2, so each later
// refusal drops it again; the first pick and the step stay, and another second line can be picked.
int CCom14::SetVect2(CDC* dc, IVuxView* view, const CDPoint& point) {
  std::unique_ptr<CVect> seg(PickSegment(view, point));
  if (!seg) return 0;
  const CVect& v1 = *m_pVect1;
  // The same segment counts as the same line in either direction.
  const bool same = (SamePoint(seg->start, v1.start) && SamePoint(seg->end, v1.end)) ||
                    (SamePoint(seg->start, v1.end) && SamePoint(seg->end, v1.start));
  if (same) {
    m_pLine2.reset();
    return 0;
  }
  const CDPoint foot2 = FootOn(*seg, point);
  CDPoint cross;
  CVect v2 = *seg;
  CVect s1 = v1;
  CVect guide;
  if (CrossLL(0.0, v1.start, v1.end, v2.start, v2.end, &cross) >= 0) {
    cross = CDPoint(cross.x, cross.y);
    // A pick on the crossing itself gives no side of the angle.
    if (Hypot(foot2, cross) <= kNoDirection || Hypot(m_ptFoot1, cross) <= kNoDirection) {
      m_pLine2.reset();
      return 0;
    }
    // The midpoint of two points one unit along each side lies on the bisector. With the axes
    // crossing at (0, 0) and feet at (4, 0) and (0, 3), the units are (1, 0) and (0, 1) and the
    // guide runs toward (0.5, 0.5). The feet thus decide which of the angles gets the circle.
    const CDPoint u1 = Unit(cross, m_ptFoot1), u2 = Unit(cross, foot2);
    guide = CVect(cross, Mid(u1, u2));
    s1 = CVect(cross, m_ptFoot1);
    v2 = CVect(cross, foot2);
  } else {
    // Parallel: the middle line.  A pick on a segment's start gives no side.
    if (Hypot(m_ptFoot1, v1.start) <= kNoDirection || Hypot(foot2, v2.start) <= kNoDirection) {
      m_pLine2.reset();
      return 0;
    }
    const CDPoint u1 = Unit(v1.start, m_ptFoot1), u2 = Unit(v2.start, foot2);
    // With starts (0, 0) and (0, 4) and both feet to the right, the guide runs from (0, 2) to (1,
    // 2), halfway between the lines.
    guide = CVect(Mid(v1.start, v2.start), Mid(u1, u2));
    // When the feet lie in opposite directions from their starts, both midpoints fall together.
    // Pairing each start with the other line's unit point gives two distinct points on the same
    // middle line.
    if (Hypot(guide.start, guide.end) <= kNoDirection) guide = CVect(Mid(v1.start, u2), Mid(u1, v2.start));
  }
  if (Hypot(guide.start, guide.end) <= kNoDirection) {
    m_pLine2.reset();
    return 0;  // the two lines are one: no circle between them
  }
  *m_pVect1 = s1;
  // Members change only after all the tests, so a refusal cannot leave a half-updated pair.
  m_pVect2 = std::make_unique<CVect>(v2);
  m_ptFoot2 = foot2;
  m_ptCross = cross;
  m_vGuide = guide;
  if (m_pLine2) m_pLine2->Hilight(dc, view->GetViewInfo(), 1);
  m_nCT = STEP_PLACE;
  // Tells DrawCircle that no circle is on the screen yet, so the first move draws without removing
  // one.
  m_nMoveStat = MOVE_NONE;
  return 1;
}

// The nearer line supplies the touching point, and the centre is where its perpendicular there
// meets the guide. For the axes with guide y = x, the point (5, 2) is nearer to the x axis: foot
// (5, 0), centre (5, 5), radius 5. On failure the old centre, radius and feet remain.
bool CCom14::PlaceCircle(const CDPoint& point) {
  if (!m_pVect1 || !m_pVect2) return false;
  const CDPoint p(point.x, point.y);
  const CDPoint f1 = FootOn(*m_pVect1, p), f2 = FootOn(*m_pVect2, p);
  const double d1 = Hypot(p, f1), d2 = Hypot(p, f2);
  // At equal distances the previous side is kept.
  if (d1 < d2) m_nSide = 1;
  else if (d2 < d1) m_nSide = 2;
  const CDPoint foot = m_nSide == 1 ? f1 : f2;
  const CVect& v = m_nSide == 1 ? *m_pVect1 : *m_pVect2;
  const CDPoint normalEnd(foot.x - v.GetDy(), foot.y + v.GetDx());
  CDPoint centre;
  if (CrossLL(0.0, foot, normalEnd, m_vGuide.start, m_vGuide.end, &centre) < 0) return false;
  m_ptFoot1 = f1;
  m_ptFoot2 = f2;
  m_ptOri = CDPoint(centre.x, centre.y);
  m_dRad = Hypot(foot, m_ptOri);
  return true;
}

// The cursor argument is ignored; the circle comes from the members. Removing a band by drawing it
// again therefore works only before PlaceCircle changes them.
void CCom14::DrawRubberBand(CDC* dc, const CDPoint&) {
  CViewInfo* info = ActiveViewInfo();
  if (!dc || !info) return;
  CPen* old = SelectBandPen(dc, nullptr);
  MyArc(dc, info, m_ptOri, m_dRad, m_dStart, m_dEnd);
  if (old) dc->SelectObject(old);
}

void CCom14::DrawCircle(CDC* dc, CViewInfo*, const CDPoint& point) {
  switch (m_nMoveStat) {
    case MOVE_NONE:
      if (!PlaceCircle(point)) return;
      m_CurPoint = point;
      DrawRubberBand(dc, point);
      m_nMoveStat = MOVE_DRAWN;
      break;
    case MOVE_DRAWN:
      // Takes the old circle off while its members are still in place. If PlaceCircle then refuses
      // the point, the old circle is drawn again.
      DrawRubberBand(dc, m_CurPoint);
      if (PlaceCircle(point)) m_CurPoint = point;
      DrawRubberBand(dc, m_CurPoint);
      break;
    case MOVE_ERASE:
      DrawRubberBand(dc, m_CurPoint);
      break;
  }
}

void CCom14::OnMouseMove(CDC* dc, CDPoint point) {
  if (m_nCT != STEP_PLACE || !dc) return;
  DrawCircle(dc, ActiveViewInfo(), point);
}

unsigned long CCom14::OnLButtonDown(CDC* dc, CDPoint point) {
  IVuxView* view = FindActiveView();
  if (!view) return 0;
  const CDPoint p(point.x, point.y);
  if (m_nCT == STEP_LINE1) return SetVect1(dc, view, p);
  if (m_nCT == STEP_LINE2) return SetVect2(dc, view, p);
  if (m_nCT == STEP_PLACE) {
    // The click position is not used; the circle taken is the one from the last mouse move.
    // EntryArc would drop it without this mark.
    SetEnough();
    OnEntryStroke();
  }
  return 0;
}

void CCom14::CancelPickHilights() {
  IVuxView* view = FindActiveView();
  CDC* dc = view ? view->GetClientDC() : nullptr;
  CViewInfo* info = view ? view->GetViewInfo() : nullptr;
  // Has to run before ClearArc, which destroys these lines.
  for (CLine* line : {m_pLine1.get(), m_pLine2.get()})
    if (line) line->CancelHilight(dc, info);
  if (dc) view->ReleaseClientDC(dc);
}

// m_nKind is left out on purpose of reuse: CCom09 sets it only in its constructor. The angles
// return to a full turn, so the placing step shows a whole circle again.
void CCom14::ClearArc() {
  m_pVect1.reset();
  m_pVect2.reset();
  m_pLine1.reset();
  m_pLine2.reset();
  m_nSide = 1;
  m_dStart = 0.0;
  m_dEnd = 6.283185308;
  m_dRad = 0.0;
}

// Shared end of commands 9 and 14. Without the enough mark or an active view it only removes the
// highlights and picks. Otherwise it adds the arc, draws it and then clears the state, so the next
// figure starts from fresh picks.
CStroke* CCom14::EntryArc() {
  IVuxView* view = FindActiveView();
  if (m_pSizeInput) m_pSizeInput->ShowWindow(false);
  EnsureRubberBandDrawn();
  CComBase::OnEntryStroke();
  m_nMoveStat = MOVE_NONE;
  if (!m_bEnough || !view) {
    // Nothing placed: the picks are dropped.
    CancelPickHilights();
    ClearArc();
    m_bEnough = 0;
    return nullptr;
  }
  CArc* added = nullptr;
  // With no usable circle placed, nothing is added and null is returned, but the clean-up below
  // still runs.
  if (m_dRad > 1e-6) {
    // Takes radius and angles from the members, so it must precede ClearArc, which resets them.
    added = new CArc(m_ptOri, m_dRad, m_nKind, m_dStart, m_dEnd);
    SetViewProperty(*added);
    added->Calc3Points();
    if (CObjManage* manage = view->GetObjManage()) manage->AddTail(added, 0);
    if (CDC* dc = view->GetClientDC()) {
      dc->SetBkMode(TRANSPARENT);
      CPen* old = added->SelectPen(dc, DRAW_NORMAL, view->GetViewInfo());
      added->Draw(dc, view->GetViewInfo(), DRAW_NORMAL);
      if (old) dc->SelectObject(old);
      view->ReleaseClientDC(dc);
    }
  }
  CancelPickHilights();
  ClearArc();
  OnEntryStrokeAfter();
  // The same object that was passed to AddTail, not a second copy.
  return added;
}

CStroke* CCom14::OnEntryStroke() { return EntryArc(); }

void CCom14::GetGuideString(CString& guide) {
  guide = m_strGuide[(m_nCT >= STEP_LINE1 && m_nCT <= STEP_PLACE) ? m_nCT : STEP_LINE1];
}

CString CCom14::GetComCaption() { return CString(FindCommand(14)->caption); }
