/*
 * Builds a closed curve whose shape is visible while it is being entered. During entry m_pStroke
 * holds the fixed points, then the floating point, then a copy of the first point that closes the
 * loop, so the code addresses points by their distance from the end. Clicks insert before the
 * closing copy, mouse moves shift only the floating point, and OnEntryStroke strips the closing
 * copy before handing the stroke over.
 */
#include "commands/curve/com08.h"

#include "commands/curve/com07.h"
#include "commands/curve/curvecommon.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/win/dc.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 8,
    .className = "CCom08",
    .create = MakeCommand<CCom08>,
    .caption = "閉曲線",
    .itemId = 32826,
    .strings = {{IDS_COM07_START, "曲線の開始位置を指定してください。"},
                {IDS_COM07_NEXT, "曲線の制御点を指定してください。"}},
});
}  // namespace

CCom08::CCom08() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_COM07_START);
  m_strGuide[1] = LoadResString(IDS_COM07_NEXT);
}

CCom08::~CCom08() = default;

CLine* CCom08::Curve() const { return static_cast<CLine*>(m_pStroke.get()); }

unsigned long CCom08::OnLButtonDown(CDC*, CDPoint point) {
  const CDPoint p(point.x, point.y);
  if (m_nCT == 0) {
    CClosedSpline* curve = StartFigure<CClosedSpline>();
    // The three equal points are the first fixed point, the floating point and the closing copy.
    // From here on the size is m_nCT plus 2.
    for (int i = 0; i < 3; ++i) curve->AddPt(p);
    m_nCT = 1;
    return StrokeResult(curve);
  }
  CLine* curve = Curve();
  if (!curve || curve->GetSize() < 3) return 0;
  if (SamePoint(p, *curve->GetPt(curve->GetSize() - 3))) return 0;  // the last fixed point again
  EraseRubberBand(this);
  // The floating point is fixed at the click; a new one floats before the
  // closing copy of the first point.
  curve->SetPoint(curve->GetSize() - 2, p);
  // Clicking B after A turns A, floating, A into A, B, floating, A. The last fixed point is thus
  // found at size minus 3 and the floating one at size minus 2.
  curve->InsertPt(curve->GetSize() - 1, p);
  AddCT();
  if (m_nCT > 2) SetEnough();
  IVuxView* view = FindActiveView();
  if (CDC* dc = view ? view->GetClientDC() : nullptr) {
    XORmode(dc);
    MoveRubberBand(dc, p);
    PSETmode(dc);
    view->ReleaseClientDC(dc);
  }
  return StrokeResult(curve);
}

void CCom08::DrawRubberBand(CDC* dc, const CDPoint& at) {
  CViewInfo* info = ActiveViewInfo();
  CLine* curve = Curve();
  if (!dc || !info || !curve || curve->GetSize() < 3) return;
  curve->SetPoint(curve->GetSize() - 2, CDPoint(at.x, at.y));
  CPen* old = SelectBandPen(dc, curve);
  curve->Draw(dc, info, DRAW_TEMP);
  if (old) dc->SelectObject(old);
}

void CCom08::OnMouseMove(CDC* dc, CDPoint point) {
  CLine* curve = Curve();
  if (m_nCT == 0 || !curve || curve->GetSize() < 3 || !dc || !FindActiveView()) return;
  // On the first point the floating point keeps its place.
  if (m_nMoveStat == MOVE_DRAWN && SamePoint(point, *curve->GetPt(0))) point = m_CurPoint;
  MoveRubberBand(dc, point);
}

void CCom08::DrawTemp(CDC*) { m_nMoveStat = MOVE_NONE; }

CStroke* CCom08::OnEntryStroke() {
  CLine* curve = Curve();
  if (!curve) return nullptr;
  if (!FindActiveView()) {
    m_pStroke.reset();
    return nullptr;
  }
  EnsureRubberBandDrawn();
  CComBase::OnEntryStroke();
  // The closing copy goes; the floating point stays as the last point
  // unless it repeats the last fixed one.
  const int n = curve->GetSize();
  if (n > 0) curve->RemovePt(n - 1);
  // Clicks A, B and C leave A, B, C and the floating point here. If that still lies on C it is
  // dropped and three points remain; elsewhere it becomes a fourth point of the curve.
  if (curve->GetSize() >= 2 &&
      SamePoint(*curve->GetPt(curve->GetSize() - 1), *curve->GetPt(curve->GetSize() - 2)))
    curve->RemovePt(curve->GetSize() - 1);
  if (curve->GetSize() < 3) m_bEnough = 0;
  if (m_bEnough) SetViewProperty(*m_pStroke);
  CStroke* result = EntryFinishedStroke();
  m_nMoveStat = MOVE_NONE;
  return result;
}

void CCom08::OnBackPoint() {
  CLine* curve = Curve();
  if (!curve || curve->GetSize() < 3 || m_nCT == 0) return;
  // The band is erased first, while the points still match what was drawn.
  EraseRubberBand(this);
  // The floating point goes; the last fixed point floats from now on.
  curve->RemovePt(curve->GetSize() - 2);
  DecCT();
  if (m_nCT < 3) m_bEnough = 0;
  // After the first point is taken back only two equal points would remain, so the curve is
  // discarded. Otherwise m_CurPoint moves to the point that now floats, keeping the cursor
  // position and the curve in agreement.
  if (m_nCT == 0) m_pStroke.reset();
  else m_CurPoint = *curve->GetPt(curve->GetSize() - 2);
  m_nMoveStat = MOVE_NONE;
}

int CCom08::GetEnBack() { return m_nCT > 0 ? 1 : 0; }

void CCom08::GetGuideString(CString& guide) { guide = m_strGuide[m_nCT == 0 ? 0 : 1]; }

CString CCom08::GetComCaption() { return CString(FindCommand(8)->caption); }
