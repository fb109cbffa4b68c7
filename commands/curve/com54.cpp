/*
 * Lays a row of lines orthogonal to a picked base stroke and enters them as one group. m_nCT leads
 * through it: 0 picks the base and opens the dialog, 1 waits for range lines if the lines are to
 * run to them, 2 takes the start by click or typed length, 3 takes the end and 4 is done.
 * MakeCrossLineScan computes the lines for both the preview and the final entry, so the two follow
 * the same rules. The confirm command ends in OnEntryStroke, which enters the row or, if it is not
 * complete, discards it.
 */
#include "commands/curve/com54.h"

#include <algorithm>
#include <cmath>

#include "commands/curve/com54dlg.h"
#include "commands/curve/curvecommon.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "framework/valuewindow.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 54,
    .className = "CCom54",
    .create = MakeCommand<CCom54>,
    .caption = "直交線",
    .itemId = 32876,
    .strings = {{IDS_COM54_BASE, "基準線を選択してください。"},
                {IDS_COM54_SETTINGS, "線の寸法を設定してください。"},
                {IDS_COM54_RANGE, "範囲を示す線を指定してください。"},
                {IDS_COM54_START, "直交線の書出し位置を指定してください。"},
                {IDS_COM54_END, "作成範囲を指定してください。"}},
});

constexpr double kPickPixels = 16.0;
// Lines, arcs, ellipses and curves.
const int kBaseKinds[9] = {0, 1, 1, 1, 1, 0, 0, 0, 0};
// How far a line looks for a range line on either side, paper mm.
constexpr double kProbe = 1000.0;

// The crossing of the probe from p along u (length kProbe) nearest p.
bool NearestCrossing(CMyObList* range, const CDPoint& p, const CDPoint& u, CDPoint& out) {
  if (!range) return false;
  // u must have length 1 for the probe to reach kProbe. Crossings beyond that distance are not
  // found.
  CLine probe(p, CDPoint(p.x + kProbe * u.x, p.y + kProbe * u.y));
  std::unique_ptr<CDPArray> crossings(range->MakeCrossPointArray(&probe));
  if (!crossings || crossings->IsEmpty()) return false;
  const int i = crossings->SerchNear(p);
  if (i < 0) return false;
  // The coordinates are copied out because the array is freed on return.
  out = CDPoint(crossings->GetAt(i)->x, crossings->GetAt(i)->y);
  return true;
}
}  // namespace

// The settings are static, so the dialog opens with the values last accepted, even in a new
// instance of the command.
double CCom54::m_pitch = 1000.0;
double CCom54::m_length1 = 1000.0;
double CCom54::m_length2 = 1000.0;
int CCom54::m_bKotei = 1;
int CCom54::m_tanni = 0;

CCom54::CCom54() {
  // The first step selects a stroke rather than entering a point; StartPoints turns this on once
  // points are wanted.
  m_bAutoSet = 0;
  m_bPreConv = 1;
  for (int i = 0; i < 5; ++i) m_strGuide[i] = LoadResString(IDS_COM54_BASE + UINT(i));
}

CCom54::~CCom54() {
  // Strokes still in the lists belong to this command and are deleted with it. After a successful
  // entry m_pLineList is null, so the document's lines are not touched.
  if (m_pRangeList) m_pRangeList->DeleteAll();
  if (m_pLineList) m_pLineList->DeleteAll();
  if (m_pSizeInput) {
    m_pSizeInput->DestroyWindow();
    delete m_pSizeInput;
  }
}

void CCom54::OnCommandChoice() {
  m_bAutoSet = 0;
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_RESET_SNAPALL);
  SetMouseType(CURSOR_SELECT);
  if (!m_pSizeInput) {
    m_pSizeInput = new CSizeInput1("書出し位置");
    m_pSizeInput->Create(CSizeInput1::IDD, ViewInputTarget());
  }
}

// Besides filling the dialog, this sets m_bSide from the direction of the picked segment so that
// the first length matches its label. A segment with dx 10 and dy 2 counts as horizontal: the
// labels say above and below, and m_bSide becomes 1. An arc keeps the dialog's own labels and
// m_bSide 0.
void CCom54::SetDlgData(CCom54Dlg& dlg) {
  dlg.m_bKotei = m_bKotei;
  dlg.m_pitch = m_pitch;
  dlg.m_length1 = m_length1;
  dlg.m_length2 = m_length2;
  dlg.m_tanni = m_tanni;
  if (m_pBase && m_pBase->GetStrokeType() == STROKE_LINE) {
    if (std::fabs(m_vSegment.GetDx()) > std::fabs(m_vSegment.GetDy())) {
      dlg.m_strLabel1 = "上の長さ";
      dlg.m_strLabel2 = "下の長さ";
      m_bSide = m_vSegment.GetDx() > 0 ? 1 : 0;
    } else {
      dlg.m_strLabel1 = "左の長さ";
      dlg.m_strLabel2 = "右の長さ";
      m_bSide = m_vSegment.GetDy() > 0 ? 1 : 0;
    }
  }
}

void CCom54::GetDlgData(const CCom54Dlg& dlg) {
  m_bKotei = dlg.m_bKotei;
  m_pitch = dlg.m_pitch;
  m_length1 = dlg.m_length1;
  m_length2 = dlg.m_length2;
  m_tanni = dlg.m_tanni;
}

// Reached straight from the dialog for fixed lengths, or from SetSelectEnter once range lines are
// chosen. Clearing m_bBuilt forces a new preview.
void CCom54::StartPoints() {
  m_bAutoSet = 1;
  m_bPointInput = 1;
  m_bSelecting = 0;
  m_nCT = 2;
  m_nMoveStat = MOVE_NONE;
  m_bBuilt = false;
  SetMouseType(CURSOR_DRAW);
  if (m_pSizeInput) m_pSizeInput->ShowWindow(true);
}

unsigned long CCom54::OnLButtonDown(CDC* dc, CDPoint point) {
  IVuxView* view = FindActiveView();
  CObjManage* manage = view ? view->GetObjManage() : nullptr;
  CViewInfo* info = view ? view->GetViewInfo() : nullptr;
  if (!manage || !info) return 0;
  const CDPoint p(point.x, point.y);
  if (m_nCT == 0) {
    CDPoint near;
    double dist = 0.0;
    CStroke* picked = manage->GetSnapedStroke(p, near, dist, 1, 1, kBaseKinds);
    // The distance is scaled by the device factor before the comparison, so the pick tolerance is
    // in pixels.
    if (!picked || dist * info->GetDeviceFactor() > kPickPixels) return 0;
    // An arc is copied whole because its centre is needed for radial lines. Other strokes are
    // reduced to their edge line, whose points give the direction of each segment.
    if (picked->GetStrokeType() == STROKE_ARC) m_pBase.reset(picked->Clone());
    else m_pBase.reset(picked->GetEdgeLine());
    if (!m_pBase) return 0;
    picked->Hilight(dc, info, 1);
    manage->SetSnapLev(1);
    m_pPicked = picked;
    m_nCT = 1;
    CDPoint q = p;
    BOOL straight = FALSE;
    CVect seg;
    if (m_pBase->GetOnlineNear(q, nullptr, nullptr, &straight, &seg) && straight) m_vSegment = seg;
    DispGuideString(m_strGuide[1]);
    CCom54Dlg dlg;
    SetDlgData(dlg);
    // Cancelling leaves m_bEnough unset, so the confirm leads OnEntryStroke to discard everything.
    // The settings are not read back.
    if (dlg.DoModal() != IDOK) {
      view->SendCommand(ID_ENTRY_CONFIRM);  // ends the command
      return 0;
    }
    GetDlgData(dlg);
    view->Invalidate();
    // In range mode the counter stays at 1 until SetSelectEnter receives a selection.
    if (m_bKotei) {
      m_bPointInput = 0;
      m_bSelecting = 1;
    } else {
      StartPoints();
    }
    return StrokeResult(picked);
  }
  if (m_nCT == 2 && m_pBase) {
    if (m_pSizeInput) m_pSizeInput->ShowWindow(false);
    CDPoint q = p;
    // Moves q onto the base, so the row starts on it even when the click was beside it.
    m_pBase->GetOnlineNear(q);
    TakeStart(CDPoint(q.x, q.y));
    return 0;
  }
  if (m_nCT == 3 && m_pBase) {
    m_ptEnd = p;
    m_nCT = 4;
    // The preview is reused if it was built for this very point. An empty row is not marked
    // complete, so the confirm below discards it.
    if (!m_bBuilt || !SamePoint(m_ptBuilt, p)) BuildPreview(p);
    if (m_pLineList && m_pLineList->GetCount() > 0) SetEnough();
    view->SendCommand(ID_ENTRY_CONFIRM);
  }
  return 0;
}

void CCom54::TakeStart(const CDPoint& start) {
  // Has to precede DeleteAll: DrawRubberBand draws from m_pLineList, and the lines on the screen
  // are needed to take them off.
  EraseRubberBand(this);
  if (m_pLineList) m_pLineList->DeleteAll();
  m_bBuilt = false;
  m_ptStart = start;
  m_nCT = 3;
}

// Takes a typed length along the base in place of the start click. Outside step 2, without a base
// or for a value that is not finite, it does nothing.
void CCom54::OnInputParam(double value) {
  if (m_nCT != 2 || !m_pBase || !std::isfinite(value)) return;
  CDPoint at;
  if (m_pBase->GetOnlineAtDistance(value, at) < 0) {
    // Beyond the base: the window waits for another length.
    if (m_pSizeInput) m_pSizeInput->ShowWindow(true);
    return;
  }
  TakeStart(CDPoint(at.x, at.y));
  if (m_pSizeInput) m_pSizeInput->ShowWindow(false);
}

void CCom54::SetSelectEnter() {
  IVuxView* view = FindActiveView();
  CObjManage* manage = view ? view->GetObjManage() : nullptr;
  if (!manage || !m_pPicked) return;
  CDC* dc = view->GetClientDC();
  // The base's highlight is lifted only while the selection is gathered, and is put back before
  // either outcome below.
  m_pPicked->CancelHilight(dc, view->GetViewInfo());
  std::unique_ptr<CMyObList> range(manage->MakeGroupFromSnap(CDPoint(0, 0), 0));
  m_pPicked->Hilight(dc, view->GetViewInfo(), 1);
  if (dc) view->ReleaseClientDC(dc);
  // With nothing selected the command stays in selection mode at step 1, so the user can choose
  // again.
  if (!range || range->GetCount() == 0) {
    if (range) range->DeleteAll();
    m_bSelecting = 1;
    m_bPointInput = 0;
    return;
  }
  if (m_pRangeList) m_pRangeList->DeleteAll();
  m_pRangeList = std::move(range);
  StartPoints();
}

// Works with stations, that is, lengths along the base, and lays one line at each. Stations always
// run upward, even when the end lies before the start.
void CCom54::MakeCrossLineScan(const CDPoint& end, std::unique_ptr<CMyObList>& list) {
  if (list) list->DeleteAll();
  list = std::make_unique<CMyObList>();
  if (!m_pBase) return;
  const double s = m_pBase->GetLengthAtPoint(m_ptStart);
  const double e = m_pBase->GetLengthAtPoint(CDPoint(end.x, end.y));
  const double pitch = ConvertCoordinate(m_pitch, m_tanni, 0.0);
  double l1 = ConvertCoordinate(m_length1, m_tanni, 0.0);
  double l2 = ConvertCoordinate(m_length2, m_tanni, 0.0);
  // For a base running left to right u is (0,1), and the first length is laid against u. Changing
  // the signs puts it above, as its label says.
  if (m_bSide) {
    l1 = -l1;
    l2 = -l2;
  }
  // A pitch too small to step by gives the one line at the start (and is
  // looked at before anything is divided by it).
  const bool single = !(pitch >= kMinPitch);
  // Going forward the stations count from the start: s = 10, e = 35 and pitch 10 give 10, 20 and
  // 30.
  double station = s;
  double last = e;
  if (!single && s > e) {
    // The stations s, s - pitch, ... not below e; a remainder within
    // rounding of a whole pitch is none (s itself stays a station).
    double rest = std::fmod(s - e, pitch);
    // With s = 0.3, e = 0 and pitch 0.1, fmod returns almost 0.1 instead of 0. Without this
    // correction the station at 0 would be lost.
    if (pitch - rest < 1e-9 * std::max(1.0, s)) rest = 0.0;
    // Begins at the lowest station that still reaches s in whole pitches: s = 35, e = 10 and pitch
    // 10 leave 5, so the row is 15, 25, 35.
    station = e + rest;
    // Half a pitch of margin keeps s itself in the row despite rounding in the repeated additions,
    // while s + pitch stays out.
    last = s + pitch / 2.0;
  }
  const auto* arc = m_pBase->GetStrokeType() == STROKE_ARC ? static_cast<const CArc*>(m_pBase.get()) : nullptr;
  const auto* edge = arc ? nullptr : static_cast<const CLine*>(m_pBase.get());
  for (int count = 0; count < kMaxCount && (single || station <= last); ++count) {
    CDPoint p;
    const int i = m_pBase->GetOnlineAtDistance(station, p);
    // A station off the base ends the row; the lines laid so far are kept.
    if (i < 0) break;
    p = CDPoint(p.x, p.y);
    double theta = 0.0;
    if (arc) {
      // On an arc the orthogonal is the radius through p, so the first length runs toward the
      // centre and the second away from it.
      theta = MyAtan(arc->GetOri(), p);
    } else {
      const CDPoint* a = edge->GetPt(i);
      const CDPoint* b = edge->GetPt(i + 1);
      if (!a || !b) break;
      // The index names the segment's first point; a quarter turn from its direction gives the
      // orthogonal.
      theta = MyAtan(*a, *b) + 1.570796327;
    }
    const CDPoint u(std::cos(theta), std::sin(theta));
    if (!m_bKotei) {
      // With p = (20,0), u = (0,1) and lengths 5 and 3, the line runs from (20,-5) to (20,3); with
      // m_bSide set, from (20,5) to (20,-3).
      list->AddTail(new CLine(CDPoint(p.x - l1 * u.x, p.y - l1 * u.y), CDPoint(p.x + l2 * u.x, p.y + l2 * u.y)));
    } else {
      CDPoint first, second;
      // The lengths and m_bSide play no part here. If only one side meets a range line, the other
      // end of the line is p itself.
      const bool ahead = NearestCrossing(m_pRangeList.get(), p, u, first);
      const bool behind = NearestCrossing(m_pRangeList.get(), p, CDPoint(-u.x, -u.y), second);
      // Only where a range line was met.
      if (ahead || behind) list->AddTail(new CLine(ahead ? first : p, behind ? second : p));
    }
    if (single) break;
    station += pitch;
  }
}

void CCom54::BuildPreview(const CDPoint& at) {
  // Before the start is fixed it follows the cursor, so start and end share a station and the
  // preview is a single line.
  if (m_nCT == 2) m_ptStart = at;
  MakeCrossLineScan(at, m_pLineList);
  m_ptBuilt = at;
  m_bBuilt = true;
}

void CCom54::DrawRubberBand(CDC* dc, const CDPoint& at) {
  CViewInfo* info = ActiveViewInfo();
  if (!dc || !info || !m_pBase) return;
  // Rebuilding only for a new position means that drawing again at the same point repeats exactly
  // the same lines.
  if (!m_bBuilt || !SamePoint(m_ptBuilt, at)) BuildPreview(at);
  CPen* old = SelectBandPen(dc, nullptr);
  for (int i = 0; m_pLineList && i < m_pLineList->GetCount(); ++i) m_pLineList->GetAt(i)->Draw(dc, info, DRAW_TEMP);
  if (old) dc->SelectObject(old);
}

void CCom54::OnMouseMove(CDC* dc, CDPoint point) {
  if ((m_nCT != 2 && m_nCT != 3) || !m_pBase || !dc) return;
  // While the start is being chosen, the input window shows the cursor's length along the base.
  if (m_nMoveStat != MOVE_ERASE && m_nCT == 2)
    SendCursorValue(m_pSizeInput, m_pBase->GetLengthAtPoint(CDPoint(point.x, point.y)), ActiveScale());
  MoveRubberBand(dc, point);
}

void CCom54::Discard() {
  if (m_pSizeInput) m_pSizeInput->ShowWindow(false);
  if (m_pLineList) m_pLineList->DeleteAll();
  m_bEnough = 0;
  IVuxView* view = FindActiveView();
  // The highlight must go before m_pPicked is cleared below, as it is cancelled through that
  // pointer.
  if (m_pPicked && view) {
    CDC* dc = view->GetClientDC();
    m_pPicked->CancelHilight(dc, view->GetViewInfo());
    if (dc) view->ReleaseClientDC(dc);
  }
  if (CObjManage* manage = GetManage()) manage->ResetSnapAll(0);
  m_pPicked = nullptr;
  PostSetCommand(0);
}

CStroke* CCom54::OnEntryStroke() {
  IVuxView* view = FindActiveView();
  EnsureRubberBandDrawn();
  CComBase::OnEntryStroke();
  m_nMoveStat = MOVE_NONE;
  if (!m_bEnough || !view) {
    Discard();
    return nullptr;
  }
  // Computed afresh from the clicked end, so the entry does not depend on the last preview.
  MakeCrossLineScan(m_ptEnd, m_pLineList);
  CObjManage* manage = view->GetObjManage();
  // One above the highest group in use, so the row forms a group of its own.
  const int group = manage ? manage->GetMaxGroupID() + 1 : 0;
  for (int i = 0; i < m_pLineList->GetCount(); ++i) {
    CStroke* s = m_pLineList->GetAt(i);
    SetViewProperty(*s);
    s->SetGroupID(group);
  }
  view->EntryStrokeList(m_pLineList.get(), 0);
  if (CDC* dc = view->GetClientDC()) {
    dc->SetBkMode(TRANSPARENT);
    for (int i = 0; i < m_pLineList->GetCount(); ++i) {
      CStroke* s = m_pLineList->GetAt(i);
      CPen* old = s->SelectPen(dc, DRAW_NORMAL, view->GetViewInfo());
      s->Draw(dc, view->GetViewInfo(), DRAW_NORMAL);
      if (old) dc->SelectObject(old);
    }
    if (m_pPicked) m_pPicked->CancelHilight(dc, view->GetViewInfo());
    view->ReleaseClientDC(dc);
  }
  // RemoveAll instead of DeleteAll: deleting the strokes here would leave the document with
  // dangling pointers.
  m_pLineList->RemoveAll();  // the document's now
  m_pLineList.reset();
  m_pPicked = nullptr;
  if (manage) manage->ResetSnapAll(0);
  OnEntryStrokeAfter();
  PostSetCommand(0);
  // The lines were entered as a list above, so there is no single stroke to return.
  return nullptr;
}

// Text 1 is shown directly while the dialog is open, so later steps skip it: counters 1, 2 and 3
// give texts 2, 3 and 4, and counter 4 stays at 4.
void CCom54::GetGuideString(CString& guide) { guide = m_strGuide[m_nCT == 0 ? 0 : std::min(m_nCT + 1, 4)]; }

CString CCom54::GetComCaption() { return CString(FindCommand(54)->caption); }
