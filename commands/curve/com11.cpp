/*
 * Turns three clicks into an arc: StartArc begins the figure, m_ptSecond keeps the other end, and
 * P3toArc computes the arc once the third point is known. The counter m_nCT tells both the click
 * handler and the rubber band which points are fixed. A refused second or third click leaves the
 * counter as it was, so that point can be given again.
 */
#include "commands/curve/com11.h"

#include "commands/curve/curvecommon.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 11,
    .className = "CCom11",
    .create = MakeCommand<CCom11>,
    .caption = "円弧",
    .itemId = 32806,
    .strings = {{IDS_COM11_POINT, "円弧の通過点を指定してください。"}},
});
}  // namespace

CCom11::CCom11() : CComArcByPoints(IDS_COM11_POINT) {}

CCom11::~CCom11() = default;

unsigned long CCom11::OnLButtonDown(CDC*, CDPoint point) {
  const CDPoint p(point.x, point.y);
  if (m_nCT == 0) return StartArc(p, CArc::ARC);
  if (!Arc()) return 0;
  if (m_nCT == 1) {
    if (SamePoint(p, m_ptFirst)) return 0;
    // The band must go while the counter is still 1; at 2 DrawRubberBand would draw an arc instead
    // of the line.
    EraseRubberBand(this);
    m_ptSecond = p;
    AddCT();
    return StrokeResult(Arc());
  }
  if (m_nCT == 2) {
    // The last click is the middle argument: clicks at (0, 0), (2, 0) and (1, 1) give centre (1,
    // 0) and radius 1.
    if (!Arc()->P3toArc(m_ptFirst, p, m_ptSecond)) return 0;  // on one line: no arc
    SetEnough();
    if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  }
  return 0;
}

void CCom11::DrawRubberBand(CDC* dc, const CDPoint& at) {
  CViewInfo* info = ActiveViewInfo();
  if (!dc || !info || !Arc()) return;
  CPen* old = SelectBandPen(dc, Arc());
  if (m_nCT == 1) {
    MyLine(dc, info, m_ptFirst, at);
  } else if (m_nCT == 2) {
    // A local arc keeps the trial shape out of the figure under construction.
    CArc arc;
    if (arc.P3toArc(m_ptFirst, at, m_ptSecond))
      MyArc(dc, info, arc.GetOri(), arc.GetRad(), arc.GetStartAngle(), arc.GetEndAngle());
  }
  if (old) dc->SelectObject(old);
}

void CCom11::OnMouseMove(CDC* dc, CDPoint point) {
  if (m_nCT < 1 || !Arc() || !dc) return;
  MoveRubberBand(dc, point);
}

CString CCom11::GetComCaption() { return CString(FindCommand(11)->caption); }
