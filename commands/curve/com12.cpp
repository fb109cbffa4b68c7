/*
 * Makes a circle from two clicks at opposite ends of a diameter. The first click starts the figure
 * through StartArc; until the second, DrawRubberBand shows the circle for the cursor without
 * touching the stored arc. The second click goes through SetRad, and only an accepted circle leads
 * to SetEnough and ID_ENTRY_CONFIRM.
 */
#include "commands/curve/com12.h"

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
    .number = 12,
    .className = "CCom12",
    .create = MakeCommand<CCom12>,
    .caption = "円",
    .itemId = 32808,
    .strings = {{IDS_COM12_DIAMETER, "円の直径を指定してください。"}},
});
}  // namespace

CCom12::CCom12() : CComArcByPoints(IDS_COM12_DIAMETER) {}

CCom12::~CCom12() = default;

int CCom12::SetRad(const CDPoint& point) {
  CArc* arc = Arc();
  if (!arc) return 0;
  // Ends at (0, 0) and (6, 8) give centre (3, 4) and radius 5.
  const CDPoint centre((m_ptFirst.x + point.x) / 2.0, (m_ptFirst.y + point.y) / 2.0);
  const double r = Hypot(centre, CDPoint(point.x, point.y));
  // Tested before either setter runs, so a refused click changes nothing in the arc. A NaN radius
  // fails too.
  if (!(r > kMinRadius)) return 0;
  arc->SetOri(centre);
  arc->SetRad(r);
  return 1;
}

unsigned long CCom12::OnLButtonDown(CDC*, CDPoint point) {
  const CDPoint p(point.x, point.y);
  if (m_nCT == 0) return StartArc(p, CArc::CIRCLE);
  if (m_nCT == 1 && Arc()) {
    if (!SetRad(p)) return 0;
    SetEnough();
    if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  }
  return 0;
}

void CCom12::DrawRubberBand(CDC* dc, const CDPoint& at) {
  CViewInfo* info = ActiveViewInfo();
  if (!dc || !info || !Arc()) return;
  // The same midpoint rule as in SetRad; the two must agree, or the circle made would differ from
  // the one shown.
  const CDPoint centre((m_ptFirst.x + at.x) / 2.0, (m_ptFirst.y + at.y) / 2.0);
  CPen* old = SelectBandPen(dc, Arc());
  MyArc(dc, info, centre, Hypot(centre, CDPoint(at.x, at.y)), 0.0, kPai2);
  MyLine(dc, info, m_ptFirst, at);
  if (old) dc->SelectObject(old);
}

void CCom12::OnMouseMove(CDC* dc, CDPoint point) {
  if (m_nCT != 1 || !Arc() || !dc) return;
  MoveRubberBand(dc, point);
}

CString CCom12::GetComCaption() { return CString(FindCommand(12)->caption); }
