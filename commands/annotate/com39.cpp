/*
 * Collects the four clicks of an angle dimension, with m_nCT counting the ones taken and choosing
 * what a click, the rubber band and the guide text do. Up to the third click the class works on
 * bare points; that click builds a CSizeAngle in m_pList, whose radius then follows the cursor.
 * The fourth click marks the figure as enough and asks the view to confirm. OnEntryStroke hands
 * the list over if it is enough, drops it and returns to state 0 for the next dimension.
 */
#include "commands/annotate/com39.h"

#include <cmath>

#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 39,
    .className = "CCom39",
    .create = MakeCommand<CCom39>,
    .caption = "寸法線（角度）",
    .itemId = 32850,
    .strings = {{IDS_COM39_CENTRE, "角度寸法の中心を指定してください。"},
                {IDS_COM39_START, "角度寸法の開始角度を指定してください。"},
                {IDS_COM39_END, "角度寸法の終了角度を指定してください。"},
                {IDS_COM39_RADIUS, "角度寸法の半径を指定してください。"}},
});
}  // namespace

CCom39::CCom39() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_COM39_CENTRE);
  m_strGuide[1] = LoadResString(IDS_COM39_START);
  m_strGuide[2] = LoadResString(IDS_COM39_END);
  m_strGuide[3] = LoadResString(IDS_COM39_RADIUS);
}

CCom39::~CCom39() = default;

CSizeAngle* CCom39::Size() const {
  return m_pList && !m_pList->IsEmpty() ? static_cast<CSizeAngle*>(m_pList->GetHead()) : nullptr;
}

void CCom39::DrawFan(CDC* dc, CViewInfo* view) {
  const double a1 = MyAtan(m_ptCentre, m_ptStart);
  double a2 = MyAtan(m_ptCentre, m_ptEnd);
  // An end ray that comes before the start ray is raised by a turn, so that the arc still sweeps
  // counter-clockwise: 350° to 10° is drawn as 350° to 370°.
  if (a2 < a1) a2 += kPai2;
  const double r = Hypot(m_ptCentre, m_ptEnd);
  MyLine(dc, view, m_ptStart, CDPoint(m_ptCentre.x + r * std::cos(a1), m_ptCentre.y + r * std::sin(a1)));
  if (r > 0.0 && a2 > a1) MyArc(dc, view, m_ptCentre, r, a1, a2);
}

void CCom39::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  if (!view || !dc) return;
  CViewInfo* vi = view->GetViewInfo();
  if (m_nCT >= 3) {
    if (!Size()) return;
    Size()->SetRad(Hypot(m_ptCentre, at));
    annot::DrawTempList(dc, vi, m_pList.get());
    return;
  }
  // The rays are drawn with the pen a new line would have.
  CLine probe;
  SetViewProperty(probe);
  CPen* old = probe.SelectPen(dc, DRAW_TEMP, vi);
  if (m_nCT == 1) {
    m_ptStart = at;
    MyLine(dc, vi, m_ptCentre, m_ptStart);
  } else if (m_nCT == 2) {
    m_ptEnd = at;
    DrawFan(dc, vi);
  }
  if (old) dc->SelectObject(old);
}

unsigned long CCom39::OnLButtonDown(CDC* dc, CDPoint point) {
  const CDPoint p(point.x, point.y);
  switch (m_nCT) {
    case 0:
      ReSetEnough();
      m_ptCentre = m_ptStart = m_ptEnd = p;
      m_CurPoint = p;
      m_nMoveStat = MOVE_NONE;
      m_nCT = 1;
      break;
    case 1:
      // A click on the centre gives the ray no direction, so it is ignored and the state stays at
      // 1.
      if (p == m_ptCentre) break;
      ChangeRubberBand(dc, p, [&] {
        m_ptStart = p;
        m_nCT = 2;
      });
      break;
    case 2:
      if (p == m_ptCentre) break;
      ChangeRubberBand(dc, p, [&] {
        m_ptEnd = p;
        m_pList.reset(new CMyObList);
        auto* size = new CSizeAngle(m_ptCentre, m_ptStart, m_ptEnd);
        SetViewProperty(*size);
        m_pList->AddTail(size);
        m_nCT = 3;
      });
      break;
    case 3:
      // Nothing to change in the callback: the radius is set in DrawRubberBand, through SetRad.
      ChangeRubberBand(dc, p, [] {});
      SetEnough();
      m_nCT = 4;
      if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
      break;
    default:
      break;
  }
  return 0;
}

void CCom39::OnMouseMove(CDC* dc, CDPoint point) {
  if (!dc || m_nCT == 0) return;
  MoveRubberBand(dc, CDPoint(point.x, point.y));
}

CStroke* CCom39::OnEntryStroke() {
  // Must run while m_nCT and m_pList still describe the band on the screen, as DrawRubberBand
  // reads both.
  if (m_nCT > 0) EnsureRubberBandDrawn();
  CComBase::OnEntryStroke();
  m_nMoveStat = MOVE_NONE;
  if (m_pList && m_bEnough) annot::HandOverList(*this, *m_pList);
  ReSetEnough();
  m_pList.reset();
  m_nCT = 0;
  return nullptr;
}

// m_nCT reaches 4 after the last click, but there are four texts, 0 to 3.
void CCom39::GetGuideString(CString& guide) { guide = m_strGuide[m_nCT < 3 ? m_nCT : 3]; }

CString CCom39::GetComCaption() { return CString(FindCommand(39)->caption); }
