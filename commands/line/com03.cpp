/*
 * Builds a closed rectangle from two clicks, keeping the line in m_pStroke between them. The first
 * click lays down all five points at once, and later mouse moves only rewrite points 1 to 4 around
 * the fixed point 0. The second click asks the view to confirm, and OnEntryStroke then gives the
 * line away.
 */
#include "commands/line/com03.h"

#include <cstdint>

#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
// GetComCaption looks this entry up by the same number, so the two must change together.
const CommandRegistrar kRegistration({
    .number = 3,
    .className = "CCom03",
    .create = MakeCommand<CCom03>,
    .caption = "四角形",
    .itemId = 32774,
    .strings = {{IDS_COM03_START, "４角形の対角線を指定してください。"}},
});
}  // namespace

CCom03::CCom03() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_COM03_START);
}

CCom03::~CCom03() = default;

CLine* CCom03::Line() const { return static_cast<CLine*>(m_pStroke.get()); }

unsigned long CCom03::OnLButtonDown(CDC*, CDPoint point) {
  if (m_nCT == 0) {
    CLine* rect = StartFigure<CLine>();
    // SetRect refuses a line of fewer than five points, so all five exist from the start.
    for (int i = 0; i < 5; ++i) rect->AddPt(CDPoint(point.x, point.y, point.flag));
  }
  AddCT();
  // The value is read before the confirm, because OnEntryStroke gives m_pStroke away.
  const unsigned long result = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(m_pStroke.get()));
  if (m_nCT == 2) {
    // The rectangle is the one the last move drew; the click moves no corner.
    SetEnough();
    if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  }
  return result;
}

void CCom03::SetRect(CDPoint* q) {
  CLine* line = Line();
  if (!line || line->GetSize() < 5 || !q) return;
  // With P0 (10, 20) and q (50, 80) the points become (10, 20), (50, 20), (50, 80), (10, 80), (10,
  // 20).
  const CDPoint p0 = *line->GetPt(0);
  line->SetPoint(1, CDPoint(q->x, p0.y, 0));
  line->SetPoint(2, CDPoint(q->x, q->y, 0));
  line->SetPoint(3, CDPoint(p0.x, q->y, 0));
  line->SetPoint(4, p0);
}

void CCom03::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  if (!view || !dc || !Line()) return;
  CDPoint corner = at;
  SetRect(&corner);
  CPen* old = m_pStroke->SelectPen(dc, DRAW_TEMP, view->GetViewInfo());
  m_pStroke->Draw(dc, view->GetViewInfo(), DRAW_TEMP);
  if (old) dc->SelectObject(old);
}

void CCom03::OnMouseMove(CDC* dc, CDPoint point) {
  if (m_nCT == 0 || !Line() || !dc) return;
  MoveRubberBand(dc, point);
}

CStroke* CCom03::OnEntryStroke() {
  if (!m_pStroke) return nullptr;
  // The current line type, layer and scale, as every new stroke.
  SetViewProperty(*m_pStroke);
  CStroke* result = HandOverStroke();
  m_nMoveStat = MOVE_NONE;
  return result;
}

void CCom03::GetGuideString(CString& guide) { guide = m_strGuide[0]; }

CString CCom03::GetComCaption() { return CString(FindCommand(3)->caption); }
