/*
 * Builds a circle in two steps and supplies the arc handling that CCom13 reuses. The first click
 * has NewArc start an arc of radius 0 in m_pStroke; mouse moves then preview the radius in that
 * arc and in the value window. A click or a typed number fixes the radius, calls SetEnough and
 * sends ID_ENTRY_CONFIRM to the view. HandOverArc completes the arc and gives it away.
 */
#include "commands/curve/com10.h"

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
    .number = 10,
    .className = "CCom10",
    .create = MakeCommand<CCom10>,
    .caption = "円",
    .itemId = 32805,
    .strings = {{IDS_COM10_CENTRE, "円の中心を指定してください。"},
                {IDS_COM10_RADIUS, "円の半径を指定してください。"}},
});
}  // namespace

CCom10::CCom10() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_COM10_CENTRE);
  m_strGuide[1] = LoadResString(IDS_COM10_RADIUS);
}

CCom10::~CCom10() {
  if (m_pSizeInput) {
    m_pSizeInput->DestroyWindow();
    delete m_pSizeInput;
  }
}

// The cast is unchecked, so in this class and those derived from it m_pStroke must hold a CArc or
// null.
CArc* CCom10::Arc() const { return static_cast<CArc*>(m_pStroke.get()); }

CArc* CCom10::NewArc(const CDPoint& centre, int kind) {
  // m_pStroke stays the owner; callers must not delete the returned pointer.
  CArc* arc = StartFigure<CArc>();
  *arc = CArc(CDPoint(centre.x, centre.y), 0.0, kind, 0.0, kPai);
  return arc;
}

void CCom10::OnCommandChoice() {
  if (!m_pSizeInput) {
    m_pSizeInput = new CSizeInput1("半径");
    m_pSizeInput->Create(CSizeInput1::IDD, ViewInputTarget());
  }
}

int CCom10::SetRad(const CDPoint& point) {
  CArc* arc = Arc();
  if (!arc) return 0;
  const double r = Hypot(arc->GetOri(), point);
  // Written as a negated test so that a NaN distance is refused too. With the centre at (0, 0), a
  // click at (3, 4) gives radius 5.
  if (!(r > kMinRadius)) return 0;
  arc->SetRad(r);
  return 1;
}

unsigned long CCom10::OnLButtonDown(CDC*, CDPoint point) {
  if (m_nCT == STEP_CENTRE) {
    NewArc(point, CArc::CIRCLE);
    m_nCT = STEP_RADIUS;
    if (m_pSizeInput) m_pSizeInput->ShowWindow(true);
    return StrokeResult(m_pStroke.get());
  }
  if (m_nCT == STEP_RADIUS && Arc()) {
    if (!SetRad(point)) return 0;  // on the centre: no circle
    if (m_pSizeInput) m_pSizeInput->ShowWindow(false);
    // HandOverArc completes the arc only when this mark is set, so it has to precede the
    // confirmation.
    SetEnough();
    if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  }
  return 0;
}

void CCom10::DrawRubberBand(CDC* dc, const CDPoint& at) {
  CViewInfo* info = ActiveViewInfo();
  CArc* arc = Arc();
  if (!dc || !info || !arc) return;
  const CDPoint c = arc->GetOri();
  CPen* old = SelectBandPen(dc, arc);
  // Takes the radius from `at`, not from the arc, so the same `at` gives the same circle even
  // after OnMouseMove has changed the stored radius.
  MyArc(dc, info, c, Hypot(c, at), 0.0, kPai2);
  MyLine(dc, info, c, at);
  if (old) dc->SelectObject(old);
}

void CCom10::OnMouseMove(CDC* dc, CDPoint point) {
  if (m_nCT != STEP_RADIUS || !Arc() || !dc) return;
  // During an erase only the band is handled; the stored radius and the value shown stay as they
  // are.
  if (m_nMoveStat == MOVE_ERASE) {
    MoveRubberBand(dc, point);
    return;
  }
  SendCursorValue(m_pSizeInput, Hypot(Arc()->GetOri(), point), ActiveScale());
  MoveRubberBand(dc, point);
  // The radius follows the cursor until one is taken.
  if (!m_bEnough) Arc()->SetRad(Hypot(Arc()->GetOri(), point));
}

void CCom10::OnInputParam(double value) {
  if (m_nCT != STEP_RADIUS || !Arc()) return;  // no circle under construction
  if (!std::isfinite(value) || std::fabs(value) <= kMinRadius) {
    // Refused like a click on the centre: the window waits for another value.
    if (m_pSizeInput) m_pSizeInput->ShowWindow(true);
    return;
  }
  // The sign is dropped: typing -5 gives radius 5.
  Arc()->SetRad(std::fabs(value));
  if (m_pSizeInput) m_pSizeInput->ShowWindow(false);
  SetEnough();
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
}

CStroke* CCom10::HandOverArc() {
  // With no active view the arc is discarded, finished or not.
  if (!FindActiveView()) {
    m_pStroke.reset();
    return nullptr;
  }
  if (!m_pStroke) return nullptr;
  if (m_pSizeInput) m_pSizeInput->ShowWindow(false);
  if (m_bEnough) {
    // Done at the very end, when centre, radius and angles no longer change.
    Arc()->Calc3Points();
    SetViewProperty(*m_pStroke);
  }
  CStroke* result = HandOverStroke();
  m_nMoveStat = MOVE_NONE;
  return result;
}

CStroke* CCom10::OnEntryStroke() { return HandOverArc(); }

void CCom10::GetGuideString(CString& guide) { guide = m_strGuide[m_nCT > STEP_CENTRE ? STEP_RADIUS : STEP_CENTRE]; }

CString CCom10::GetComCaption() { return CString(FindCommand(10)->caption); }
