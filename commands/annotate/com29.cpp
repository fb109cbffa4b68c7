/*
 * Draws an arrow line whose start is not fixed by the first click but recomputed from the cursor.
 * The first click stores a private copy of the nearest line segment or arc in m_pStartStroke;
 * until the second click each redraw projects the cursor onto that copy to get m_ptStart. Steps
 * are counted in m_nCT: this class handles 0 and 1, and the base class takes over from 2 with the
 * end point, the text dialog and the hand-over.
 */
#include "commands/annotate/com29.h"

#include <cmath>

#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 29,
    .className = "CCom29",
    .create = MakeCommand<CCom29>,
    .caption = "複数の矢印線（直交）",
    .itemId = 32869,
    .strings = {{IDS_COM29_SELECT, "矢印記号を追加する場所の直線を選択してください。"},
                {IDS_COM29_START, "矢印記号の先端の位置を指定してください。"},
                {IDS_COM29_BEND, "引出し線の折れ点を指定してください。"}},
});

// Whether angle a lies strictly inside the counter-clockwise range b..e
// (all in one turn); an angle within 1e-9 of an end (the rounding of a half
// turn) is not inside.
bool Inside(double a, double b, double e) {
  constexpr double eps = 1e-9;
  // When b is greater than e the range passes through zero, so lying beyond either end is enough.
  // In degrees, b = 350 and e = 20 accept a = 10 because 10 < 20, and a = 355 because 355 > 350,
  // but not a = 180.
  return b < e ? (b + eps < a && a < e - eps) : (a > b + eps || a < e - eps);
}
}  // namespace

CCom29::CCom29() {
  m_nGuideIds[0] = IDS_COM29_SELECT;
  m_nGuideIds[1] = IDS_COM29_START;
  m_nGuideIds[2] = IDS_COM29_BEND;
  // The base constructor has already loaded the texts with its own ids, so all five are loaded
  // again after three ids were replaced.
  for (int i = 0; i < 5; ++i) m_strGuide[i] = LoadResString(m_nGuideIds[i]);
}

CCom29::~CCom29() = default;

CStroke* CCom29::GetStartIron(CDPoint* point) {
  if (!point || !m_pTargetList) return nullptr;
  const CStroke* best = nullptr;
  double bestDist = -1.0;
  for (const CStroke* s : m_pTargetList->Items()) {
    if (!s || (s->GetStrokeType() != STROKE_LINE && s->GetStrokeType() != STROKE_ARC)) continue;
    // GetOnlineNear gets a copy because it can move its argument; the click itself is still needed
    // for SectionPicup below.
    CDPoint p = *point;
    double dist = 0.0;
    if (!s->GetOnlineNear(p, nullptr, &dist)) continue;
    // A negative bestDist means nothing found yet. The strict comparison lets the earlier stroke
    // win a tie.
    if (bestDist < 0 || dist < bestDist) {
      bestDist = dist;
      best = s;
    }
  }
  if (!best) return nullptr;
  // An arc is copied whole, a line only by the segment at the click. Either way the result does
  // not depend on m_pTargetList, which may be dropped later.
  if (best->GetStrokeType() == STROKE_ARC) return best->Clone();
  std::unique_ptr<CVect> seg(best->SectionPicup(*point));
  if (!seg) return nullptr;
  return new CLine(seg->start, seg->end);
}

CDPoint CCom29::GetStartIronPoint(CDPoint* point) {
  if (!m_pStartStroke || !point) return CDPoint(0, 0);
  if (auto* seg = dynamic_cast<CLine*>(m_pStartStroke.get())) {
    CDPoint foot;
    CrossLP(*seg->GetPt(0), *seg->GetPt(1), *point, &foot);
    return CDPoint(foot.x, foot.y);
  }
  auto* arc = dynamic_cast<CArc*>(m_pStartStroke.get());
  if (!arc) return CDPoint(0, 0);
  const CDPoint c = arc->GetOri();
  const double r = arc->GetRad();
  const double b = NormalizeAngle(arc->GetStartAngle());
  const double e = NormalizeAngle(arc->GetEndAngle());
  const double a = NormalizeAngle(MyAtan(c, *point));
  const double opposite = NormalizeAngle(a + kPai);
  if (arc->IsCircle() || Inside(a, b, e)) return CDPoint(c.x + r * std::cos(a), c.y + r * std::sin(a));
  // A cursor on the far side of the centre still gives a perpendicular, through the opposite
  // point. For a quarter arc from 0 to 90 degrees about (0, 0) with radius 10, the cursor (-3, -4)
  // lies at about 233 degrees, outside the arc; its opposite, 53 degrees, is inside and gives (6,
  // 8).
  if (Inside(opposite, b, e)) return CDPoint(c.x + r * std::cos(opposite), c.y + r * std::sin(opposite));
  const CDPoint s = arc->GetStartPoint(), t = arc->GetEndPoint();
  // The end point when both are equally near.
  return Hypot(*point, s) < Hypot(*point, t) ? s : t;
}

void CCom29::DrawRubberBand(CDC* dc, const CDPoint& at) {
  // The first segment stands at right angles to the start stroke.
  if (m_nCT == 1) {
    CDPoint p = at;
    // The start depends only on the cursor and the stored stroke, so drawing twice at one position
    // gives the same line, which XOR drawing needs to erase it.
    m_ptStart = GetStartIronPoint(&p);
  }
  CCom35::DrawRubberBand(dc, at);
}

unsigned long CCom29::OnLButtonDown(CDC* dc, CDPoint point) {
  const CDPoint p(point.x, point.y);
  if (m_nCT == 1 && m_pStartStroke) {
    // DrawRubberBand chooses what to draw by m_nCT, so the points and the step change together
    // inside the callback.
    ChangeRubberBand(dc, p, [&] {
      CDPoint q = p;
      m_ptStart = GetStartIronPoint(&q);
      m_ptBend = p;
      m_nCT = 2;
    });
    return 0;
  }
  if (m_nCT != 0) return CCom35::OnLButtonDown(dc, point);
  if (!m_pTargetList) MakeTargetList();
  if (!IsSnapedIron()) {
    CrearSnapList();
    return 0;
  }
  CDPoint click = p;
  // The start stroke must be set before GetStartIronPoint is called below, since that reads
  // m_pStartStroke.
  m_pStartStroke.reset(GetStartIron(&click));
  // A click that hits no selected line or arc starts nothing.
  if (!m_pStartStroke) return 0;
  ReSetEnough();
  m_ptStart = GetStartIronPoint(&click);
  m_ptBend = m_ptEnd = m_ptStart;
  m_nMoveStat = MOVE_NONE;
  m_CurPoint = p;
  m_nCT = 1;
  return 0;
}

void CCom29::OnMouseMove(CDC* dc, CDPoint point) {
  if (!dc || m_nCT == 0) return;
  CCom35::OnMouseMove(dc, point);
}

void CCom29::GetGuideString(CString& guide) { CCom35::GetGuideString(guide); }

CString CCom29::GetComCaption() { return CString(FindCommand(29)->caption); }
