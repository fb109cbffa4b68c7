/*
 * Builds an open curve point by point while its last point follows the cursor. The stroke in
 * m_pStroke holds the fixed points followed by one floating point, and clicking, drawing, stepping
 * back and finishing all rely on that layout. Clicks fix the floating point and append another,
 * mouse moves shift it through DrawRubberBand, and OnEntryStroke removes it before handing the
 * curve over.
 */
#include "commands/curve/com07.h"

#include "commands/curve/curvecommon.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/win/dc.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 7,
    .className = "CCom07",
    .create = MakeCommand<CCom07>,
    .caption = "開曲線",
    .itemId = 32825,
    .strings = {{IDS_COM07_START, "曲線の開始位置を指定してください。"},
                {IDS_COM07_NEXT, "曲線の制御点を指定してください。"}},
});
}  // namespace

CCom07::CCom07() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_COM07_START);
  m_strGuide[1] = LoadResString(IDS_COM07_NEXT);
}

CCom07::~CCom07() = default;

CStroke* CCom07::CreateNewEntitie() { return new CSpline; }

// The cast requires CreateNewEntitie, including any override, to return an object derived from
// CLine.
CLine* CCom07::Curve() const { return static_cast<CLine*>(m_pStroke.get()); }

unsigned long CCom07::OnLButtonDown(CDC*, CDPoint point) {
  const CDPoint p(point.x, point.y);
  if (m_nCT == 0) {
    m_pStroke.reset(CreateNewEntitie());
    m_nMoveStat = MOVE_NONE;
    m_bEnough = 0;
    // The same point goes in twice: the first is fixed, the second floats. The curve therefore has
    // one point more than m_nCT.
    Curve()->AddPt(p);
    Curve()->AddPt(p);
    m_nCT = 1;
    return StrokeResult(m_pStroke.get());
  }
  CLine* curve = Curve();
  if (!curve || curve->GetSize() < 2) return 0;
  // A click on the last fixed point adds nothing.
  if (SamePoint(p, *curve->GetPt(curve->GetSize() - 2))) return 0;
  // The band has to go before the points change, because XOR drawing erases only by repeating the
  // same shape.
  EraseRubberBand(this);
  // The floating point is fixed where the click was; a new one floats.
  curve->SetPoint(curve->GetSize() - 1, p);
  curve->AddPt(p);
  AddCT();
  // After clicks A, B and C the curve holds A, B, C and the floating point, and m_nCT is 3, so it
  // may be entered.
  if (m_nCT > 2) SetEnough();
  IVuxView* view = FindActiveView();
  if (CDC* dc = view ? view->GetClientDC() : nullptr) {
    // Shows the new band at once instead of waiting for the next mouse move.
    XORmode(dc);
    MoveRubberBand(dc, p);
    PSETmode(dc);
    view->ReleaseClientDC(dc);
  }
  return StrokeResult(m_pStroke.get());
}

void CCom07::DrawRubberBand(CDC* dc, const CDPoint& at) {
  CViewInfo* info = ActiveViewInfo();
  CLine* curve = Curve();
  if (!dc || !info || !curve || curve->GetSize() < 2) return;
  curve->SetPoint(curve->GetSize() - 1, CDPoint(at.x, at.y));
  CPen* old = SelectBandPen(dc, curve);
  curve->Draw(dc, info, DRAW_TEMP);
  if (old) dc->SelectObject(old);
}

void CCom07::OnMouseMove(CDC* dc, CDPoint point) {
  if (m_nCT == 0 || !Curve() || !dc || !FindActiveView()) return;
  MoveRubberBand(dc, point);
}

void CCom07::DrawTemp(CDC*) { m_nMoveStat = MOVE_NONE; }

CStroke* CCom07::OnEntryStroke() {
  CLine* curve = Curve();
  if (!curve) return nullptr;
  if (!FindActiveView()) {
    m_pStroke.reset();
    return nullptr;
  }
  // The curve with its floating point comes off the screen; then the
  // floating point goes.
  EnsureRubberBandDrawn();
  CComBase::OnEntryStroke();
  if (curve->GetSize() > 0) curve->RemovePt(curve->GetSize() - 1);
  // Counted without the floating point: two fixed points clear the flag, three keep it.
  m_bEnough = curve->GetSize() > 2 ? m_bEnough : 0;
  if (m_bEnough) SetViewProperty(*m_pStroke);
  CStroke* result = EntryFinishedStroke();
  m_nMoveStat = MOVE_NONE;
  return result;
}

void CCom07::OnBackPoint() {
  CLine* curve = Curve();
  if (!curve || curve->GetSize() == 0 || m_nCT == 0) return;
  EraseRubberBand(this);
  // With A, B, C and a floating point, the floating one is removed and C floats in its place.
  // Stepping back from the first point leaves nothing to float, so the curve is discarded.
  curve->RemovePt(curve->GetSize() - 1);
  DecCT();
  if (m_nCT < 3) m_bEnough = 0;
  if (m_nCT == 0) {
    m_pStroke.reset();
  } else {
    m_CurPoint = *curve->GetLastPoint();
  }
  m_nMoveStat = MOVE_NONE;
}

int CCom07::GetEnBack() { return m_nCT > 0 ? 1 : 0; }

void CCom07::GetGuideString(CString& guide) { guide = m_strGuide[m_nCT == 0 ? 0 : 1]; }

CString CCom07::GetComCaption() { return CString(FindCommand(7)->caption); }
