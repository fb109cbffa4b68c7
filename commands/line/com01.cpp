/*
 * Builds a line in m_pStroke from two clicks. m_nCT counts the points entered and steers the
 * clicks, the band, the guide text and the step back. The second click sends the confirm command,
 * and OnEntryStroke gives the line the view's properties and hands it over. In between, the mouse
 * moves keep a band from the first point to the cursor.
 */
#include "commands/line/com01.h"

#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 1,
    .className = "CCom01",
    .create = MakeCommand<CCom01>,
    .caption = "直線",
    .itemId = 32772,
    .strings = {{IDS_COM01_START, "直線の開始位置を指定してください。"},
                {IDS_COM01_END, "直線の終了位置を指定してください。"}},
});
}  // namespace

CCom01::CCom01() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_COM01_START);
  m_strGuide[1] = LoadResString(IDS_COM01_END);
}

CCom01::~CCom01() = default;

// The cast rests on StartFigure<CLine> being what fills m_pStroke in this class.
CLine* CCom01::Line() const { return static_cast<CLine*>(m_pStroke.get()); }

unsigned long CCom01::OnLButtonDown(CDC*, CDPoint point) {
  if (m_nCT == 0) StartFigure<CLine>();
  Line()->AddPt(CDPoint(point.x, point.y, point.flag));
  AddCT();
  // Taken before the confirm command goes out, because the hand-over can leave m_pStroke empty.
  const unsigned long result = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(m_pStroke.get()));
  if (m_nCT == 2) {
    SetEnough();
    // The second click finishes the line at once.
    if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  }
  return result;
}

void CCom01::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  if (!view || !dc || !Line() || Line()->GetSize() == 0) return;
  MyLine(dc, view->GetViewInfo(), *Line()->GetPt(0), at);
}

void CCom01::OnMouseMove(CDC* dc, CDPoint point) {
  if (m_nCT == 0 || !Line() || Line()->GetSize() == 0 || !dc) return;
  IVuxView* view = FindActiveView();
  if (!view) return;
  CPen* old = m_pStroke->SelectPen(dc, DRAW_TEMP, view->GetViewInfo());
  MoveRubberBand(dc, point);
  // The previous pen goes back, so the dc does not keep the stroke's pen after the move.
  if (old) dc->SelectObject(old);
}

CStroke* CCom01::OnEntryStroke() {
  if (!m_pStroke) return nullptr;
  if (!FindActiveView()) {
    // Without a view there is nowhere to hand the line to, so it is dropped.
    m_pStroke.reset();
    return nullptr;
  }
  SetViewProperty(*m_pStroke);
  CStroke* result = HandOverStroke();
  // No band belongs to the next line yet, so its first move must not try to erase one.
  m_nMoveStat = MOVE_NONE;
  return result;
}

void CCom01::OnBackPoint() {
  if (!Line() || Line()->GetSize() < 1) return;
  // Takes the band off the screen (when one is drawn: after a repaint none is).
  IVuxView* view = m_nMoveStat != MOVE_NONE ? FindActiveView() : nullptr;
  if (view) {
    if (CDC* dc = view->GetClientDC()) {
      // In XOR mode a second drawing of the same band restores the screen, hence the move to
      // m_CurPoint, where the band was last drawn.
      XORmode(dc);
      m_nMoveStat = MOVE_ERASE;
      OnMouseMove(dc, m_CurPoint);
      PSETmode(dc);
      view->ReleaseClientDC(dc);
    }
  }
  // The reset comes after the erase: OnMouseMove returns early once the count is 0 or the line is
  // gone, and the band would stay on the screen.
  m_nCT = 0;
  m_pStroke.reset();
}

int CCom01::GetEnBack() { return m_nCT > 0 ? 1 : 0; }

// Count 0 asks for the start and 1 for the end; 2, a finished line, asks for a start again.
void CCom01::GetGuideString(CString& guide) { guide = m_strGuide[m_nCT % 2]; }

CString CCom01::GetComCaption() { return CString(FindCommand(1)->caption); }
