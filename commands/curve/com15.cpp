/*
 * Builds an ellipse, an elliptic arc or a quarter ellipse from clicks, keeping the unfinished
 * figure in m_pStroke and the current step in m_nCT. The arc and quarter commands derive from the
 * ellipse command and share its figure start, drawing helper and hand-over. A click checks its
 * point first and then changes the figure, so a refused click leaves the step as it was. Between
 * clicks the rubber band draws a copy carrying trial values. The last click marks the figure
 * complete and then asks the view to confirm; OnEntryStroke gives the figure away.
 */
#include "commands/curve/com15.h"

#include <cmath>

#include "commands/curve/curvecommon.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration15({
    .number = 15,
    .className = "CCom15",
    .create = MakeCommand<CCom15>,
    .caption = "楕円",
    .itemId = 32829,
    .strings = {{IDS_COM15_FIRST, "楕円の通過点を指定してください。"},
                {IDS_COM15_DIAMETER, "楕円の直径を指定してください。"},
                {IDS_COM15_WIDTH, "楕円の幅を指定してください。"}},
});
const CommandRegistrar kRegistration16({
    .number = 16,
    .className = "CCom16",
    .create = MakeCommand<CCom16>,
    .caption = "楕円弧",
    .itemId = 32832,
    .strings = {{IDS_COM16_FIRST, "楕円弧の通過点を指定してください。"},
                {IDS_COM16_DIAMETER, "楕円弧の直径を指定してください。"},
                {IDS_COM16_WIDTH, "楕円弧の幅を指定してください。"},
                {IDS_COM16_START, "楕円弧の開始角を指定してください。"},
                {IDS_COM16_END, "楕円弧の終了角を指定してください。"}},
});
const CommandRegistrar kRegistration17({
    .number = 17,
    .className = "CCom17",
    .create = MakeCommand<CCom17>,
    .caption = "1/4 楕円弧",
    .itemId = 32833,
    .strings = {{IDS_COM17_START, "1/4楕円弧の開始点を指定してください。"},
                {IDS_COM17_END, "1/4楕円弧の終了点を指定してください。"}},
});

// Callers run SetEnough first, so the figure is already marked complete when the view receives the
// command. Without an active view nothing is sent.
void Confirm() {
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
}
}  // namespace

// ---------------------------------------------------------------- command 15

CCom15::CCom15() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_COM15_FIRST);
  m_strGuide[1] = LoadResString(IDS_COM15_DIAMETER);
  m_strGuide[2] = LoadResString(IDS_COM15_WIDTH);
}

CCom15::~CCom15() = default;

// The cast is unchecked and relies on m_pStroke holding the CEllipse started by NewEllipse. A null
// stroke gives null, which callers test for.
CEllipse* CCom15::Ellipse() const { return static_cast<CEllipse*>(m_pStroke.get()); }

// Advances the step itself, so callers must not. STEP_DIAMETER has the same value as
// STEP_QUARTER_END, which lets the quarter ellipse start here too.
CEllipse* CCom15::NewEllipse(const CDPoint& p, int bArc) {
  CEllipse* e = StartFigure<CEllipse>();
  *e = CEllipse(p, 0.0, bArc, 0.0, kPai2, 0.0, 0.0);
  m_ptFirst = p;
  m_nCT = STEP_DIAMETER;
  return e;
}

// Half the distance between the two clicks becomes the first semi-axis and their midpoint the
// centre: (0,0) and (6,8) give 5 and (3,4). Both tests come before any change, so false means that
// nothing was altered.
bool CCom15::TakeDiameter(const CDPoint& p) {
  CEllipse* e = Ellipse();
  const double rx = Hypot(p, m_ptFirst) / 2.0;
  if (!e || !(rx > kMinRadius)) return false;  // no ellipse on a point
  // Must come before the step and m_ptFirst change, because DrawRubberBand chooses its shape by
  // m_nCT and draws the line from m_ptFirst.
  EraseRubberBand(this);
  m_nCT = STEP_WIDTH;
  e->m_dRx = rx;
  // From here on m_ptFirst is the centre; the radius was computed above while it was still the
  // first end.
  m_ptFirst = CDPoint((p.x + m_ptFirst.x) / 2.0, (p.y + m_ptFirst.y) / 2.0);
  e->SetOri(m_ptFirst);
  e->SetAngleO(p);
  m_ptSecond = p;
  return true;
}

// Puts a second point one unit from the centre along the first axis and measures from the line
// through both. Only the offset across the axis counts: with centre (0,0) and angle 0, the point
// (7,2) gives 2.
double CCom15::WidthAt(const CDPoint& p) const {
  const CEllipse* e = Ellipse();
  if (!e) return 0.0;
  const CDPoint c = e->GetOri();
  const CDPoint along(c.x + std::cos(e->GetAngleO()), c.y + std::sin(e->GetAngleO()));
  return GetDistLP(c, along, CDPoint(p.x, p.y));
}

// Returns the stroke's result while more points are needed, and 0 when a click is refused or when
// the last one has already sent the confirm command.
unsigned long CCom15::OnLButtonDown(CDC*, CDPoint point) {
  const CDPoint p(point.x, point.y);
  if (m_nCT == STEP_FIRST) return StrokeResult(NewEllipse(p, 0));
  if (!Ellipse()) return 0;
  if (m_nCT == STEP_DIAMETER) {
    if (SamePoint(p, m_ptFirst) || !TakeDiameter(p)) return 0;
    return StrokeResult(Ellipse());
  }
  if (m_nCT == STEP_WIDTH) {
    const double ry = WidthAt(p);
    if (!(ry > kMinRadius)) return 0;  // a flat ellipse is refused
    Ellipse()->m_dRy = ry;
    // The order matters: OnEntryStroke sets the view properties only when m_bEnough is set.
    // Nothing after Confirm touches the ellipse, which may have been handed over by then.
    SetEnough();
    Confirm();
  }
  return 0;
}

void CCom15::DrawEllipse(CDC* dc, CEllipse& e) {
  CViewInfo* info = ActiveViewInfo();
  if (!dc || !info) return;
  // The pen comes from the command's own figure even though e is usually a copy with trial values.
  CPen* old = SelectBandPen(dc, Ellipse());
  e.Draw(dc, info, DRAW_TEMP);
  if (old) dc->SelectObject(old);
}

void CCom15::DrawRubberBand(CDC* dc, const CDPoint& at) {
  CViewInfo* info = ActiveViewInfo();
  if (!dc || !info || !Ellipse()) return;
  if (m_nCT == STEP_DIAMETER) {
    CPen* old = SelectBandPen(dc, Ellipse());
    MyLine(dc, info, m_ptFirst, at);
    if (old) dc->SelectObject(old);
    return;
  }
  // The trial width goes into a copy, so drawing at any position leaves the figure itself
  // unchanged.
  CEllipse e(*Ellipse());
  e.m_dRy = WidthAt(at);
  DrawEllipse(dc, e);
}

void CCom15::OnMouseMove(CDC* dc, CDPoint point) {
  if (m_nCT == STEP_FIRST || !Ellipse() || !dc || !ActiveViewInfo()) return;
  MoveRubberBand(dc, point);
  // While the band is only being erased, or once the figure is complete, the stored values must
  // stay as they are.
  if (m_nMoveStat == MOVE_ERASE || m_bEnough) return;
  if (m_nCT == STEP_DIAMETER) m_ptSecond = m_CurPoint;
  else if (m_nCT == STEP_WIDTH) Ellipse()->m_dRy = WidthAt(m_CurPoint);
}

// Without an active view the figure is dropped. Otherwise its properties are set before
// HandOverStroke, since m_pStroke gives the figure up there.
CStroke* CCom15::OnEntryStroke() {
  if (!FindActiveView()) {
    m_pStroke.reset();
    return nullptr;
  }
  if (!m_pStroke) return nullptr;
  if (m_bEnough) SetViewProperty(*m_pStroke);
  CStroke* result = HandOverStroke();
  m_nMoveStat = MOVE_NONE;
  return result;
}

void CCom15::GetGuideString(CString& guide) {
  // A counter outside the three steps falls back to the first text instead of indexing past them.
  guide = m_strGuide[(m_nCT >= STEP_FIRST && m_nCT <= STEP_WIDTH) ? m_nCT : STEP_FIRST];
}

CString CCom15::GetComCaption() { return CString(FindCommand(15)->caption); }

// ---------------------------------------------------------------- command 16

CCom16::CCom16() {
  // Replaces the texts loaded by the base constructor. The five ids are consecutive and in step
  // order, so m_strGuide[m_nCT] is the text for the step.
  for (int i = 0; i < 5; ++i) m_strGuide[i] = LoadResString(IDS_COM16_FIRST + UINT(i));
}

unsigned long CCom16::OnLButtonDown(CDC*, CDPoint point) {
  const CDPoint p(point.x, point.y);
  if (m_nCT == STEP_FIRST) {
    NewEllipse(p, 1);
    // From now on relative input refers to points the command names.
    m_bMemorize = 0;
    MoveShiftOrign(&m_ptFirst);
    return StrokeResult(Ellipse());
  }
  CEllipse* e = Ellipse();
  if (!e) return 0;
  switch (m_nCT) {
    case STEP_DIAMETER:
      if (SamePoint(p, m_ptFirst) || !TakeDiameter(p)) return 0;
      break;
    case STEP_WIDTH: {
      const double ry = WidthAt(p);
      if (!(ry > kMinRadius)) return 0;
      EraseRubberBand(this);
      e->m_dRy = ry;
      m_nCT = STEP_START_ANGLE;
      e->SetEnd(p);
      // Both remaining points are directions seen from the centre, so relative input is measured
      // from there.
      CDPoint centre = e->GetOri();
      MoveShiftOrign(&centre);
      break;
    }
    case STEP_START_ANGLE:
      // A point on the centre has no direction and so gives no angle.
      if (SamePoint(p, e->GetOri())) return 0;
      EraseRubberBand(this);
      m_nCT = STEP_END_ANGLE;
      e->SetEnd(p);
      // SetEnd turns the point into an angle, which is then copied to the start. Both limits are
      // equal until the next point moves the end.
      e->SetStart(e->GetAngleE());
      break;
    case STEP_END_ANGLE:
      if (SamePoint(p, e->GetOri())) return 0;
      e->SetEnd(p);
      // A click in the start direction but at another distance passes the centre test and still
      // ends here; the step stays, so another click can follow.
      if (e->GetAngleS() == e->GetAngleE()) return 0;  // no sweep: not finished
      SetEnough();
      Confirm();
      return 0;
    default:
      return 0;
  }
  return StrokeResult(e);
}

void CCom16::DrawRubberBand(CDC* dc, const CDPoint& at) {
  if (m_nCT < STEP_START_ANGLE) {
    CCom15::DrawRubberBand(dc, at);
    return;
  }
  CViewInfo* info = ActiveViewInfo();
  CEllipse* e = Ellipse();
  if (!dc || !info || !e) return;
  // The copy takes the cursor's end angle, while the line shows the direction from the centre that
  // produces it.
  CEllipse arc(*e);
  arc.SetEnd(at);
  CPen* old = SelectBandPen(dc, e);
  MyLine(dc, info, e->GetOri(), at);
  arc.Draw(dc, info, DRAW_TEMP);
  if (old) dc->SelectObject(old);
}

void CCom16::OnMouseMove(CDC* dc, CDPoint point) {
  if (m_nCT < STEP_START_ANGLE) {
    CCom15::OnMouseMove(dc, point);
    return;
  }
  if (!Ellipse() || !dc || !ActiveViewInfo()) return;
  MoveRubberBand(dc, point);
  if (m_nMoveStat == MOVE_ERASE || m_bEnough) return;
  m_ptSecond = m_CurPoint;
  // The figure's own end follows the cursor as well; the click sets it again from the clicked
  // point.
  Ellipse()->SetEnd(m_ptSecond);
}

void CCom16::GetGuideString(CString& guide) {
  guide = m_strGuide[(m_nCT >= STEP_FIRST && m_nCT <= STEP_END_ANGLE) ? m_nCT : STEP_FIRST];
}

CString CCom16::GetComCaption() { return CString(FindCommand(16)->caption); }

// ---------------------------------------------------------------- command 17

CCom17::CCom17() {
  m_strGuide[0] = LoadResString(IDS_COM17_START);
  m_strGuide[1] = LoadResString(IDS_COM17_END);
  // The base constructor loaded the width text here, but the quarter has only two steps.
  m_strGuide[2].Empty();
}

// Two clicks suffice because the quarter follows from its end points alone. From (0,0), a second
// click at (30,0) is refused since the y difference is 0, and the step stays.
unsigned long CCom17::OnLButtonDown(CDC*, CDPoint point) {
  const CDPoint p(point.x, point.y);
  if (m_nCT == STEP_QUARTER_START) return StrokeResult(NewEllipse(p, 1));
  CEllipse* e = Ellipse();
  if (m_nCT != STEP_QUARTER_END || !e || SamePoint(p, m_ptFirst)) return 0;
  // A semi-axis of (near) zero gives no quarter.
  if (!(std::fabs(p.x - m_ptFirst.x) > kMinRadius) || !(std::fabs(p.y - m_ptFirst.y) > kMinRadius)) return 0;
  // m_ptFirst is still the clicked start point: TakeDiameter, which would turn it into the centre,
  // is not used by this command.
  e->SetQuarterEllipse(m_ptFirst, p);
  if (e->GetAngleS() == e->GetAngleE()) return 0;
  SetEnough();
  Confirm();
  return 0;
}

void CCom17::DrawRubberBand(CDC* dc, const CDPoint& at) {
  CEllipse* e = Ellipse();
  if (!e) return;
  if (at.x == m_ptFirst.x || at.y == m_ptFirst.y) return;  // no quarter there
  CEllipse quarter(*e);
  quarter.SetQuarterEllipse(m_ptFirst, CDPoint(at.x, at.y));
  DrawEllipse(dc, quarter);
}

void CCom17::OnMouseMove(CDC* dc, CDPoint point) {
  if (m_nCT != STEP_QUARTER_END || !Ellipse() || !dc || !ActiveViewInfo()) return;
  MoveRubberBand(dc, point);
  if (m_nMoveStat == MOVE_ERASE || m_bEnough) return;
  // Only the cursor position is kept; the figure stays untouched until the click computes the
  // quarter.
  m_ptSecond = m_CurPoint;
}

void CCom17::GetGuideString(CString& guide) {
  guide = m_strGuide[m_nCT == STEP_QUARTER_END ? STEP_QUARTER_END : STEP_QUARTER_START];
}

CString CCom17::GetComCaption() { return CString(FindCommand(17)->caption); }
