/*
 * Trims or extends one straight segment to the point where it meets another stroke. The first
 * click stores the stroke, its segment and the clicked point on it. Mouse moves and the second
 * click then both use FindPartner to choose the other stroke and SetNewVect to compute the new
 * point, so preview and result follow the same rule. OnEntryStroke cuts the picked stroke at the
 * moved point, erases it and enters the resulting strokes.
 */
#include "commands/edit/com33.h"

#include <memory>

#include "commands/edit/editcommon.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 33,
    .className = "CCom33",
    .create = MakeCommand<CCom33>,
    .caption = "ﾄﾘﾐﾝｸﾞ",
    .itemId = 32802,
    .strings = {{IDS_COM33_LINE, "伸縮させる直線を選択してください。"},
                {IDS_COM33_PARTNER, "伸縮の相手の直線を選択してください。"}},
});
// Filters for GetSnapedStroke: the first serves the pick of the line to change, the second the
// search for a partner.
const int kLinesOnly[9] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
const int kPartners[9] = {1, 1, 1, 1, 1, 0, 0, 0, 1};
constexpr double kPickPixels = 16.0;
}  // namespace

CCom33::CCom33() {
  m_bPreConv = 0;
  m_bAutoSet = 0;
  m_strGuide[0] = LoadResString(IDS_COM33_LINE);
  m_strGuide[1] = LoadResString(IDS_COM33_PARTNER);
}

CCom33::~CCom33() {
  delete m_pPartnerSeg;
  delete m_pLongLine;
}

void CCom33::OnCommandChoice() {
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_RESET_SNAPALL);
}

bool CCom33::FindPartner(const CDPoint& p) {
  CObjManage* manage = GetManage();
  if (!manage || !m_pPicked) return false;
  CDPoint near;
  double dist = 0.0;
  CStroke* partner = manage->GetSnapedStroke(p, near, dist, 1, 1, kPartners);
  if (!partner) return false;
  delete m_pPartnerSeg;
  // Null stands for a partner that is not a line. SetNewVect chooses its way of finding the
  // crossing by this pointer.
  m_pPartnerSeg = nullptr;
  if (partner->GetStrokeType() == STROKE_LINE) {
    CDPoint q = p;
    CVect seg;
    BOOL straight = FALSE;
    if (!partner->GetOnlineNear(q, nullptr, nullptr, &straight, &seg) || !straight) return false;
    // The picked segment itself is no partner.
    if (partner == m_pPicked && Hypot(seg.start, m_vSeg.start) == 0.0 && Hypot(seg.end, m_vSeg.end) == 0.0)
      return false;
    m_pPartnerSeg = new CVect(seg);
  }
  m_pPartner = partner;
  return true;
}

// Returns 1 when the segment's end moves, 0 when its start moves and -1 when there is no new
// point. The caller adds 0 or 1 to the segment index to get the index of the moved point.
int CCom33::SetNewVect() {
  if (!m_pPartner) return -1;
  int r = 0;
  if (m_pPartnerSeg) {
    r = CrossLL(0.0, m_vSeg.start, m_vSeg.end, m_pPartnerSeg->start, m_pPartnerSeg->end, &m_ptNew);
    if (r < 0) return -1;  // parallel: there is no new point
  } else {
    if (!m_pLongLine) return -1;
    // The lengthened line is used in place of the segment, so that crossings beyond its ends are
    // found as well. Of several, the one nearest the cursor is taken.
    std::unique_ptr<CDPArray> cross(m_pPartner->MakeCrossPointArray(m_pLongLine));
    if (!cross || cross->GetSize() == 0) return -1;
    const int i = cross->SerchNear(m_ptCursor);
    m_ptNew = *cross->GetAt(i);
    // The codes follow the line case above: 3 is handled as a crossing on the picked segment, 2 as
    // one outside it.
    r = IsPointInVect(m_vSeg, m_ptNew, 1e-4) ? 3 : 2;
  }
  m_ptNew.flag = 0;
  // Take a segment from x = 0 to 100. A crossing at 60 with the click at 20 moves the end and
  // keeps 0 to 60; with the click at 80 the start moves and 60 to 100 stays. A crossing at 130
  // lies nearer the end, so the segment grows to 0 to 130.
  bool endMoves;
  if (r == 1 || r == 3) endMoves = NearDist(m_vSeg.start, m_ptNear, m_ptNew) == 1;  // trim: keep the clicked side
  else endMoves = NearDist(m_ptNew, m_vSeg.start, m_vSeg.end) == 2;              // extend the nearer end
  if (endMoves) {
    m_vPreview = CVect(m_vSeg.start, m_ptNew);
    return 1;
  }
  m_vPreview = CVect(m_ptNew, m_vSeg.end);
  return 0;
}

unsigned long CCom33::OnLButtonDown(CDC* dc, CPoint point) {
  IVuxView* view = FindActiveView();
  CObjManage* manage = GetManage();
  if (!view || !manage) return 0;
  CViewInfo* info = view->GetViewInfo();
  const CDPoint p = info->ViewToPap(point);
  m_ptCursor = p;
  ReSetEnough();
  if (m_nCT == 0) {
    CDPoint near;
    double dist = 0.0;
    CStroke* line = manage->GetSnapedStroke(p, near, dist, 1, 1, kLinesOnly);
    // The distance is turned into pixels, so the reach of a click looks the same at every zoom. At
    // 2 pixels to the unit, 8 units are accepted and 9 refused.
    if (!line || dist * info->PapToViewLength(1.0) > kPickPixels) return 0;
    CDPoint q = p;
    int seg = 0;
    CVect v;
    BOOL straight = FALSE;
    if (!line->GetOnlineNear(q, &seg, nullptr, &straight, &v) || !straight) return 0;
    line->Hilight(dc, info, 1);
    m_pPicked = line;
    m_vSeg = v;
    m_nSegIndex = seg;
    delete m_pLongLine;
    m_pLongLine = nullptr;
    CVect longLine;
    // If no long line can be made the pointer stays null, and a partner that is not a line then
    // gives no new point.
    if (v.CreateLongLine(longLine)) m_pLongLine = new CLine(longLine.start, longLine.end);
    m_ptNear = CDPoint(q.x, q.y);
    m_nMoveStat = MOVE_NONE;
    m_nCT = 1;
    return 0;
  }
  if (!FindPartner(p)) return 0;
  const int end = SetNewVect();
  if (end < 0) return 0;  // no crossing: nothing may move
  // Segment 2 runs from point 2 to point 3, so a moving start gives 2 and a moving end gives 3.
  m_nMoveIndex = m_nSegIndex + end;
  SetEnough();
  view->SendCommand(ID_ENTRY_CONFIRM);
  return 0;
}

void CCom33::DrawShown(CDC* dc) {
  IVuxView* view = FindActiveView();
  if (!view || !dc || !m_bShown) return;
  CPen* old = editcmd::SelectRubberPen(view, dc);
  // m_vShown is kept apart from m_vPreview, which a click computes anew. Erasing by XOR needs
  // exactly the line that was drawn.
  MyLine(dc, view->GetViewInfo(), m_vShown);
  if (old) dc->SelectObject(old);
}

void CCom33::DrawTemp(CDC*) {
  m_bShown = false;  // the repaint took the preview away
  m_nMoveStat = MOVE_NONE;
}

void CCom33::OnMouseMove(CDC* dc, CPoint point) {
  IVuxView* view = FindActiveView();
  if (!view || !dc || m_nCT != 1) return;
  // The preview on the screen goes first (XOR), whatever comes next.
  DrawShown(dc);
  m_bShown = false;
  if (m_nMoveStat == MOVE_ERASE) return;
  const CDPoint p = view->GetViewInfo()->ViewToPap(point);
  m_ptCursor = p;
  if (FindPartner(p) && SetNewVect() >= 0) {
    m_vShown = m_vPreview;
    m_bShown = true;
    DrawShown(dc);
    m_nMoveStat = MOVE_DRAWN;
  }
}

CStroke* CCom33::OnEntryStroke() {
  IVuxView* view = FindActiveView();
  CObjManage* manage = GetManage();
  if (CDC* dc = view ? view->GetClientDC() : nullptr) {
    dc->SetBkMode(TRANSPARENT);
    view->ReleaseClientDC(dc);
  }
  CComBase::OnEntryStroke();
  if (m_bEnough && m_pPicked && manage && view) {
    CStroke* first = nullptr;
    CStroke* second = nullptr;
    // The cut is made first, since it reads the picked stroke that the erase below takes away.
    m_pPicked->MakeCut(m_nMoveIndex, &first, &second);
    // Only the picked stroke may be selected when the erase runs, or the partner and others would
    // go too.
    manage->ResetSnapAll(0);
    m_pPicked->SetSnap(1);
    manage->SetSnapLev(1);
    manage->EraseSnapedStroke(1, 0, 0);
    auto hand = [&](CStroke* s) {
      view->EntryStroke(s, 0);
      if (CDC* dc = view->GetClientDC()) {
        CPen* old = s->SelectPen(dc, DRAW_NORMAL, view->GetViewInfo());
        s->Draw(dc, view->GetViewInfo(), DRAW_NORMAL);
        if (old) dc->SelectObject(old);
        view->ReleaseClientDC(dc);
      }
    };
    if (first) {
      // With segment 2 picked and its end moving, the index is 3: point 3 of the first part gets
      // the new point and the second part is entered as cut. With its start moving, the index is
      // 2: the first part stays as cut and point 0 of the second part changes. At index 0 the
      // first part's own point 0 moves.
      if (m_nMoveIndex == 0 && m_nSegIndex == 0) first->SetPoint(0, m_ptNew);
      else if (m_nMoveIndex != m_nSegIndex) first->SetPoint(m_nMoveIndex, m_ptNew);
      hand(first);
    }
    if (second) {
      if (m_nMoveIndex == m_nSegIndex) second->SetPoint(0, m_ptNew);
      hand(second);
    }
    m_pPicked = nullptr;
    m_pPartner = nullptr;
    OnEntryStrokeAfter();
  } else if (m_pPicked) {
    // The command was given up after the first click, so the highlight set there is taken back and
    // the stroke is left unchanged.
    m_pPicked->CancelHilight();
    if (manage) manage->SetSnapLev(0);
    m_pPicked = nullptr;
    m_pPartner = nullptr;
  }
  m_nMoveStat = MOVE_NONE;
  return nullptr;
}

void CCom33::GetGuideString(CString& guide) { guide = m_strGuide[m_nCT == 0 ? 0 : 1]; }

CString CCom33::GetComCaption() { return CString(FindCommand(33)->caption); }
