/*
 * Changes the length of one segment by working on a copy of the picked line. The first click picks
 * the line, copies it and marks the points that will travel with the moving end; m_nCT is then 1.
 * Mouse moves project the cursor onto the segment's line and show the length, while a second click
 * or a typed value passes through TakeNewEnd and asks for the confirm. OnEntryStroke then shifts
 * the marked points, erases the selected original and returns the copy. Without an accepted end it
 * goes to Discard instead.
 */
#include "commands/line/com55.h"

#include <cmath>
#include <cstdint>

#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "framework/valuewindow.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 55,
    .className = "CCom55",
    .create = MakeCommand<CCom55>,
    .caption = "線の長さ指定",
    .itemId = 32878,
    .strings = {{IDS_COM55_PICK, "長さを変更する直線を選択してください。"},
                {IDS_COM55_LENGTH, "長さを入力してください"}},
});

// A stroke within this many device pixels of the click is picked (exactly
// this far still is).
constexpr double kPickPixels = 16.0;
// Lines only.
const int kLinesOnly[9] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
// New lengths closer to zero than this are refused.
constexpr double kMinLength = 1e-9;
}  // namespace

CCom55::CCom55() {
  m_bPreConv = 1;
  m_bAutoSet = 0;
  m_strGuide[0] = LoadResString(IDS_COM55_PICK);
  m_strGuide[1] = LoadResString(IDS_COM55_LENGTH);
}

CCom55::~CCom55() {
  if (m_pSizeInput) {
    m_pSizeInput->DestroyWindow();
    delete m_pSizeInput;
  }
}

void CCom55::OnCommandChoice() {
  m_bAutoSet = 0;
  IVuxView* view = FindActiveView();
  if (view) view->SendCommand(ID_RESET_SNAPALL);
  SetMouseType(CURSOR_SELECT);
  // The value window is created once and afterwards only shown and hidden; the destructor destroys
  // it.
  if (!m_pSizeInput) {
    m_pSizeInput = new CSizeInput1("長さ");
    m_pSizeInput->Create(CSizeInput1::IDD, ViewInputTarget());
  }
}

CDPoint CCom55::Foot(const CDPoint& p) const {
  CDPoint foot;
  CrossLP(m_vSegment.start, m_vSegment.end, p, &foot);
  return foot;
}

unsigned long CCom55::OnLButtonDown(CDC* dc, CDPoint point) {
  IVuxView* view = FindActiveView();
  CObjManage* manage = view ? view->GetObjManage() : nullptr;
  CViewInfo* info = view ? view->GetViewInfo() : nullptr;
  if (!manage || !info) return 0;

  if (m_nCT == 0) {
    ReSetEnough();
    CDPoint near;
    double dist = 0.0;
    CStroke* picked = manage->GetSnapedStroke(point, near, dist, 1, 1, kLinesOnly);
    // The distance is scaled to device pixels before the test: 2 units at a factor of 8 make 16
    // and still pick the line.
    if (!picked || picked->GetStrokeType() != STROKE_LINE || dist * info->GetDeviceFactor() > kPickPixels) return 0;
    picked->Hilight(dc, info, 1);
    manage->SetSnapLev(1);
    m_pPicked = picked;
    // Only the copy is changed from here on, so giving up needs no repair of the original.
    m_pStroke.reset(picked->Copy(CDPoint(0, 0)));
    m_nScale = m_pStroke->GetProperty(PROP_SCALE);
    CLine* copy = static_cast<CLine*>(m_pStroke.get());
    int k = 0;
    CDPoint n = near;
    CVect seg;
    BOOL straight = FALSE;
    // m_nCT is still 0 here, so Discard skips the rubber-band steps and just drops the copy and
    // the selection.
    if (!copy->GetOnlineNear(n, &k, nullptr, &straight, &seg) || copy->GetSize() < 2) {
      Discard();
      return 0;
    }
    // Where the hit part is not straight, its chord from point k to point k + 1 serves as the
    // segment.
    if (!straight) seg = CVect(*copy->GetPt(k), *copy->GetPt(k + 1));
    m_vSegment = seg;
    copy->ResetPointCapture();
    // Of six points with k = 2, a click nearer the start marks points 0 to 2, otherwise 3 to 5.
    // Reversing in the first case makes m_vSegment.end the moving end in both, which the later
    // steps rely on.
    if (NearDist(n, m_vSegment.start, m_vSegment.end) == 1) {
      for (int i = 0; i <= k; ++i) copy->GetPt(i)->flag = 1;
      m_vSegment.Reverse();
    } else {
      for (int i = k + 1; i < copy->GetSize(); ++i) copy->GetPt(i)->flag = 1;
    }
    m_ptMoveEnd = m_vSegment.end;
    m_CurPoint = m_ptMoveEnd;
    m_nMoveStat = MOVE_NONE;
    SetMouseType(CURSOR_DRAW);
    AddCT();
    if (m_pSizeInput) {
      m_pSizeInput->SetDefault(m_vSegment.GetLength(), m_nScale, -1);
      m_pSizeInput->ShowWindow(true);
    }
    m_bAutoSet = 1;  // the second click is snapped
    return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(picked));
  }

  if (m_nCT == 1 && m_pStroke) {
    // A refused end leaves m_nCT at 1, so the user can simply click again.
    if (!TakeNewEnd(Foot(point))) return 0;
    m_bAutoSet = 0;
    view->SendCommand(ID_ENTRY_CONFIRM);
  }
  return 0;
}

bool CCom55::TakeNewEnd(const CDPoint& end) {
  // A segment of no length has no direction: refused, the pick stays.
  if (std::hypot(end.x - m_vSegment.start.x, end.y - m_vSegment.start.y) < kMinLength) return false;
  if (m_pSizeInput) m_pSizeInput->ShowWindow(false);
  // Leaving step 1 makes later mouse moves and typed values return early, and SetEnough is what
  // lets OnEntryStroke commit instead of discarding.
  AddCT();
  SetEnough();
  m_ptNewEnd = CDPoint(end.x, end.y, 0);
  return true;
}

void CCom55::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  if (!view || !dc || !m_pStroke) return;
  // The shift is measured from the end's original place, not from the last drawn one, so
  // successive moves do not add up.
  m_ptShift = at - m_ptMoveEnd;
  CPen* old = m_pStroke->SelectPen(dc, DRAW_TEMP, view->GetViewInfo());
  m_pStroke->DrawOffset(dc, view->GetViewInfo(), m_ptShift, 1, DRAW_TEMP);
  if (old) dc->SelectObject(old);
}

void CCom55::OnMouseMove(CDC* dc, CDPoint point) {
  if (m_nCT != 1 || !m_pStroke || !dc) return;
  // In this state the point is passed on without projection, and the value window is left alone.
  if (m_nMoveStat == MOVE_ERASE) {
    MoveRubberBand(dc, point);
    return;
  }
  const CDPoint q = Foot(point);
  // The length the segment would get: negative on the far side of its start.
  double length = std::hypot(q.x - m_vSegment.start.x, q.y - m_vSegment.start.y);
  const double dx = m_vSegment.GetDx(), dy = m_vSegment.GetDy();
  // The sign comes from the larger component, so a nearly vertical or horizontal segment is not
  // judged by a difference close to zero. With start (0, 0), end (10, 2) and foot (-5, -1), -5 *
  // 10 is negative and the length shows as about -5.1.
  const bool behind = std::fabs(dx) > std::fabs(dy) ? (q.x - m_vSegment.start.x) * dx < 0
                                                    : (q.y - m_vSegment.start.y) * dy < 0;
  if (behind) length = -length;
  SendCursorValue(m_pSizeInput, length, m_nScale);
  MoveRubberBand(dc, q);
}

void CCom55::OnInputParam(double) {
  if (m_nCT != 1 || !m_pStroke || !m_pSizeInput) return;
  // The value as typed, converted with the line's own scale.
  const double length =
      ConvertCoordinate(m_pSizeInput->GetValue(), m_pSizeInput->GetTanni(), double(m_pStroke->GetProperty(PROP_SCALE)));
  // Only the magnitude is tested, so a negative length is accepted. On a refusal the window is
  // shown again for another entry.
  if (!std::isfinite(length) || std::fabs(length) < kMinLength) {
    m_pSizeInput->ShowWindow(true);
    return;
  }
  if (!TakeNewEnd(OnLineP(m_vSegment.start, m_vSegment.end, length))) {
    m_pSizeInput->ShowWindow(true);
    return;
  }
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
}

void CCom55::Discard() {
  if (m_pStroke && m_nCT > 0) {
    // The band must be on screen before the base step wipes it, and both need the copy, so the
    // reset comes after them.
    EnsureRubberBandDrawn();
    CComBase::OnEntryStroke();
  }
  m_pStroke.reset();
  m_pPicked = nullptr;
  m_nCT = 0;
  m_bEnough = 0;
  m_bAutoSet = 0;
  if (m_pSizeInput) m_pSizeInput->ShowWindow(false);
  // The picked line is left as it was, and not selected: a later
  // hand-over erases the selection.
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_RESET_SNAPALL);
}

CStroke* CCom55::OnEntryStroke() {
  SetMouseType(CURSOR_SELECT);
  IVuxView* view = FindActiveView();
  if (!m_bEnough || !m_pStroke || !view) {
    Discard();
    return nullptr;
  }
  EnsureRubberBandDrawn();
  CComBase::OnEntryStroke();
  // Offset is given old minus new, the reverse of the sign used for the rubber band: an end going
  // from (10, 0) to (15, 0) passes (-5, 0).
  m_ptShift = m_ptMoveEnd - m_ptNewEnd;
  m_pStroke->Offset(m_ptShift, 0);
  // The original is erased through the selection made at the pick, so that selection has to last
  // until this point.
  if (CObjManage* manage = view->GetObjManage()) manage->EraseSnapedStroke(1, 0, 0);
  m_pPicked = nullptr;
  // The marks are cleared only after the offset, which needs them to tell moving points from fixed
  // ones.
  m_pStroke->ResetPointCapture();
  m_bAutoSet = 0;
  return EntryFinishedStroke();
}

void CCom55::GetGuideString(CString& guide) { guide = m_strGuide[m_nCT > 0 ? 1 : 0]; }

CString CCom55::GetComCaption() { return CString(FindCommand(55)->caption); }
