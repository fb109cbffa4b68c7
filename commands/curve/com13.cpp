/*
 * Builds an arc one value at a time on top of CCom10. Each accepted click stores its value in the
 * arc held by m_pStroke, moves m_nCT on and prepares the value window for the next entry. Typed
 * values become points and go through OnLButtonDown, so they meet the same checks as clicks.
 * Between clicks OnMouseMove redraws the band, and SetVal previews the current value in the arc
 * and the window. Once the end angle is taken the view is asked to confirm, and OnEntryStroke
 * gives the arc away through HandOverArc.
 */
#include "commands/curve/com13.h"

#include <cmath>

#include "commands/curve/curvecommon.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "framework/valuewindow.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 13,
    .className = "CCom13",
    .create = MakeCommand<CCom13>,
    .caption = "円弧",
    .itemId = 32811,
    .strings = {{IDS_COM13_CENTRE, "円弧の中心を指定してください。"},
                {IDS_COM13_RADIUS, "円弧の半径を指定してください。"},
                {IDS_COM13_START, "円弧の開始角度を指定してください。"},
                {IDS_COM13_END, "円弧の終了角度を指定してください。"}},
});
}  // namespace

CCom13::CCom13() {
  // The index equals the step. The CCom10 constructor has already filled the first two with its
  // own texts, which are replaced here.
  m_strGuide[0] = LoadResString(IDS_COM13_CENTRE);
  m_strGuide[1] = LoadResString(IDS_COM13_RADIUS);
  m_strGuide[2] = LoadResString(IDS_COM13_START);
  m_strGuide[3] = LoadResString(IDS_COM13_END);
}

void CCom13::ShowWindowFor(const char* caption, BOOL lengths) {
  if (!m_pSizeInput) return;
  m_pSizeInput->SetValCaption(caption);
  m_pSizeInput->EnableCombo(lengths);
  m_pSizeInput->ReaveClose(0);
  m_pSizeInput->SetFocusValue(0.0);
  m_pSizeInput->ShowWindow(true);
}

int CCom13::SetStart(const CDPoint& point) {
  CArc* arc = Arc();
  if (!arc || SamePoint(point, arc->GetOri())) return 0;
  // Only the direction counts, not the distance: with centre (0, 0) the point (0, 2) gives a
  // quarter turn, whatever the radius.
  arc->SetStartAngle(NormalizeAngle(MyAtan(arc->GetOri(), point)));
  return 1;
}

int CCom13::SetEnd(const CDPoint& point) {
  CArc* arc = Arc();
  if (!arc || SamePoint(point, arc->GetOri())) return 0;
  arc->SetEndAngle(NormalizeAngle(MyAtan(arc->GetOri(), point)));
  return 1;
}

void CCom13::EraseTemp(CDC*, const CDPoint&) { EraseRubberBand(this); }

unsigned long CCom13::OnLButtonDown(CDC* dc, CDPoint point) {
  IVuxView* view = FindActiveView();
  if (!view) return 0;
  switch (m_nCT) {
    case STEP_CENTRE: {
      NewArc(point, CArc::ARC);
      m_bMemorize = 0;
      m_nCT = STEP_RADIUS;
      ShowWindowFor("半径", TRUE);
      break;
    }
    case STEP_RADIUS:
      // The band goes first, while step and arc still describe what was drawn. A refused click
      // therefore clears it as well, but stays on its step.
      EraseTemp(dc, point);
      if (!SetRad(point)) return 0;
      m_nCT = STEP_START_ANGLE;
      ShowWindowFor("開始角度", FALSE);
      break;
    case STEP_START_ANGLE:
      EraseTemp(dc, point);
      if (!SetStart(point)) return 0;
      m_nCT = STEP_END_ANGLE;
      ShowWindowFor("終了角度", FALSE);
      break;
    case STEP_END_ANGLE:
      EraseTemp(dc, point);
      if (!SetEnd(point)) return 0;
      if (m_pSizeInput) {
        m_pSizeInput->ReaveClose(1);
        m_pSizeInput->ShowWindow(false);
      }
      // Set before the confirmation so that further clicks, mouse moves and typed values are
      // ignored.
      m_nCT = STEP_COMPLETE;
      SetEnough();
      view->SendCommand(ID_ENTRY_CONFIRM);
      // Built from null, not from m_pStroke, which the confirmation may already have handed over.
      return StrokeResult(nullptr);
    default:
      return 0;
  }
  // Relative input and Shift snapping refer to the centre.
  CDPoint centre = Arc()->GetOri();
  // Only an accepted centre, radius or start angle gets this far, so the arc exists here.
  MoveShiftOrign(&centre);
  return StrokeResult(m_pStroke.get());
}

void CCom13::SetVal(const CDPoint& point) {
  CArc* arc = Arc();
  if (!arc) return;
  const CDPoint c = arc->GetOri();
  if (m_nCT == STEP_RADIUS) {
    const double r = Hypot(c, point);
    // The arc's own setter takes even a radius too small to accept; this is a preview, and the
    // click is checked by SetRad.
    arc->SetRad(r);
    SendCursorValue(m_pSizeInput, r, ActiveScale());
    return;
  }
  const double a = NormalizeAngle(MyAtan(c, point));
  if (m_nCT == STEP_START_ANGLE) arc->SetStartAngle(a);
  else if (m_nCT == STEP_END_ANGLE) arc->SetEndAngle(a);
  // An angle is no length: shown as it is.
  SendCursorValue(m_pSizeInput, a / kPai * 180.0, 0);
}

void CCom13::DrawRubberBand(CDC* dc, const CDPoint& at) {
  CViewInfo* info = ActiveViewInfo();
  CArc* arc = Arc();
  if (!dc || !info || !arc) return;
  const CDPoint c = arc->GetOri();
  // Values not chosen yet are those of NewArc: in the radius step the angles are still 0 and kPai,
  // so a half circle is shown.
  double r = arc->GetRad(), s = arc->GetStartAngle(), e = arc->GetEndAngle();
  if (m_nCT == STEP_RADIUS) r = Hypot(c, at);
  else if (m_nCT == STEP_START_ANGLE) s = NormalizeAngle(MyAtan(c, at));
  else if (m_nCT == STEP_END_ANGLE) e = NormalizeAngle(MyAtan(c, at));
  CPen* old = SelectBandPen(dc, arc);
  MyArc(dc, info, c, r, s, e);
  MyLine(dc, info, c, at);
  if (old) dc->SelectObject(old);
}

void CCom13::OnMouseMove(CDC* dc, CDPoint point) {
  if (m_nCT < STEP_RADIUS || m_nCT > STEP_END_ANGLE || !Arc() || !dc) return;
  if (m_nMoveStat == MOVE_ERASE) {
    MoveRubberBand(dc, point);
    return;
  }
  // SetVal changes just the value that DrawRubberBand takes from `at` in this step, so the band at
  // the previous point can still be redrawn unchanged.
  MoveRubberBand(dc, point);
  if (!m_bEnough) SetVal(point);
}

void CCom13::OnInputParam(double value) {
  CArc* arc = Arc();
  if (!arc || m_nCT < STEP_RADIUS || m_nCT > STEP_END_ANGLE || !std::isfinite(value)) return;
  const CDPoint c = arc->GetOri();
  CDPoint p;
  if (m_nCT == STEP_RADIUS) {
    // With centre (10, 20), typing 5 gives (15, 20) and radius 5; -5 gives (5, 20) and again
    // radius 5; 0 hits the centre and is refused.
    p = CDPoint(c.x + value, c.y);
  } else {
    const double a = value * kPai / 180.0;
    p = CDPoint(c.x + arc->GetRad() * std::cos(a), c.y + arc->GetRad() * std::sin(a));
  }
  OnLButtonDown(static_cast<CDC*>(nullptr), p);
  // A refused value leaves the window up for another.
  if (m_nCT >= STEP_RADIUS && m_nCT <= STEP_END_ANGLE && m_pSizeInput) m_pSizeInput->ShowWindow(true);
}

CStroke* CCom13::OnEntryStroke() {
  // Needed here as well for an entry made before the end angle is set.
  if (m_pSizeInput) m_pSizeInput->ReaveClose(1);
  return HandOverArc();
}

void CCom13::GetGuideString(CString& guide) {
  // STEP_COMPLETE has no text of its own and falls back to that of the centre.
  guide = m_strGuide[(m_nCT >= STEP_CENTRE && m_nCT <= STEP_END_ANGLE) ? m_nCT : STEP_CENTRE];
}

CString CCom13::GetComCaption() { return CString(FindCommand(13)->caption); }
