/*
 * Makes an arc touching two picked lines by adding two angle steps to the circle placing of
 * CCom14. The first clicks go to the inherited SetVect1 and SetVect2, mouse moves place the
 * circle, and later clicks fix the start and end direction as seen from m_ptOri. A typed angle
 * becomes a point on the circle and is sent through OnLButtonDown, so typing and clicking share
 * one path. The last angle calls SetEnough and then the inherited OnEntryStroke, which builds the
 * arc from the members filled on the way.
 */
#include "commands/curve/com09.h"

#include <cmath>

#include "commands/curve/curvecommon.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "framework/valuewindow.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/win/dc.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 9,
    .className = "CCom09",
    .create = MakeCommand<CCom09>,
    .caption = "2直線に接する円弧",
    .itemId = 32840,
    .strings = {{IDS_COM09_LINE1, "円弧の接線 １ を選択してください。"},
                {IDS_COM09_LINE2, "円弧の接線 2 を選択してください。"},
                {IDS_COM09_PLACE, "円弧の位置を指定してください。"},
                {IDS_COM09_START, "円弧の開始角度を指定してください。"},
                {IDS_COM09_END, "円弧の終了角度を指定してください。"}},
});
}  // namespace

CCom09::CCom09() {
  // EntryArc passes this kind to the CArc it creates. ClearArc leaves it alone, so setting it once
  // is enough.
  m_nKind = 1;
  // The text index equals the step, so the ids must stay consecutive: i = 3 gives 33012 + 3 =
  // 33015, the text for the start angle.
  for (int i = 0; i < 5; ++i) m_strGuide[i] = LoadResString(IDS_COM09_LINE1 + UINT(i));
}

CCom09::~CCom09() {
  if (m_pSizeInput) {
    m_pSizeInput->DestroyWindow();
    delete m_pSizeInput;
  }
}

void CCom09::OnCommandChoice() {
  if (!m_pSizeInput) {
    m_pSizeInput = new CSizeInput1("開始角度");
    m_pSizeInput->Create(CSizeInput1::IDD, ViewInputTarget());
  }
}

void CCom09::ShowAngleWindow(const char* caption) {
  if (!m_pSizeInput) return;
  m_pSizeInput->SetValCaption(caption);
  m_pSizeInput->EnableCombo(FALSE);
  m_pSizeInput->ReaveClose(0);
  m_pSizeInput->SetFocusValue(0.0);
  m_pSizeInput->ShowWindow(true);
}

unsigned long CCom09::OnLButtonDown(CDC* dc, CDPoint point) {
  IVuxView* view = FindActiveView();
  if (!view) return 0;
  const CDPoint p(point.x, point.y);
  if (m_nCT < STEP_PLACE) return m_nCT == STEP_LINE1 ? SetVect1(dc, view, p) : SetVect2(dc, view, p);
  // An angle needs a direction from the centre.
  if (SamePoint(p, m_ptOri)) return 0;
  CDPoint centre = m_ptOri;
  if (m_nCT == STEP_PLACE) {
    // The band goes before the step changes, because DrawRubberBand chooses circle or arc by
    // m_nCT. The click only accepts the circle that the last mouse move placed.
    EraseRubberBand(this);
    m_nCT = STEP_START_ANGLE;
    ShowAngleWindow("開始角度");
    MoveShiftOrign(&centre);
    return 1;
  }
  const double angle = NormalizeAngle(MyAtan(m_ptOri, p));
  if (m_nCT == STEP_START_ANGLE) {
    EraseRubberBand(this);
    m_dStart = angle;
    m_nCT = STEP_END_ANGLE;
    ShowAngleWindow("終了角度");
    MoveShiftOrign(&centre);
    return 1;
  }
  if (m_nCT == STEP_END_ANGLE) {
    if (angle == m_dStart) return 0;  // an arc of no sweep
    if (m_pSizeInput) {
      m_pSizeInput->ReaveClose(1);
      m_pSizeInput->ShowWindow(false);
    }
    m_dEnd = angle;
    // EntryArc reads m_dStart and m_dEnd and drops the picks unless the figure is marked as
    // enough, so both come before the entry.
    SetEnough();
    OnEntryStroke();
  }
  return 0;
}

void CCom09::DrawRubberBand(CDC* dc, const CDPoint& at) {
  if (m_nCT < STEP_START_ANGLE) {
    CCom14::DrawRubberBand(dc, at);
    return;
  }
  CViewInfo* info = ActiveViewInfo();
  if (!dc || !info) return;
  // Copies, so that a moving cursor does not change the angles already taken.
  double s = m_dStart, e = m_dEnd;
  const double a =
      SamePoint(at, m_ptOri) ? (m_nCT == STEP_START_ANGLE ? s : e) : NormalizeAngle(MyAtan(m_ptOri, at));
  if (m_nCT == STEP_START_ANGLE) s = a;
  else e = a;
  CPen* old = SelectBandPen(dc, nullptr);
  MyArc(dc, info, m_ptOri, m_dRad, s, e);
  MyLine(dc, info, m_ptOri, at);
  if (old) dc->SelectObject(old);
}

void CCom09::OnMouseMove(CDC* dc, CDPoint point) {
  if (!dc) return;
  if (m_nCT == STEP_PLACE) {
    DrawCircle(dc, ActiveViewInfo(), point);
    return;
  }
  if (m_nCT < STEP_START_ANGLE) return;
  MoveRubberBand(dc, point);
  m_ptLast = m_CurPoint;
}

void CCom09::OnInputParam(double value) {
  if (m_nCT < STEP_START_ANGLE || !std::isfinite(value)) return;
  const double a = value * kPai / 180.0;
  // Typing 90 with the centre at (10, 0) and radius 5 gives about (10, 5), which the click handler
  // reads back as a quarter turn.
  const CDPoint p(m_ptOri.x + m_dRad * std::cos(a), m_ptOri.y + m_dRad * std::sin(a));
  OnLButtonDown(static_cast<CDC*>(nullptr), p);
  if (m_nCT >= STEP_START_ANGLE && m_pSizeInput) m_pSizeInput->ShowWindow(true);
}

void CCom09::GetGuideString(CString& guide) {
  guide = m_strGuide[(m_nCT >= STEP_LINE1 && m_nCT <= STEP_END_ANGLE) ? m_nCT : STEP_LINE1];
}

CString CCom09::GetComCaption() { return CString(FindCommand(9)->caption); }
