/*
 * Builds a polyline in m_pStroke corner by corner. The entered edges and the band are drawn in XOR
 * mode, so drawing them a second time removes them; OnMouseMove under MOVE_ERASE and OnBackPoint
 * both depend on this. The count m_nCT rises and falls with the number of corners, and m_bEnough
 * is set from the second corner on. OnEntryStroke gives the polyline the view's properties and
 * hands it over.
 */
#include "commands/line/com02.h"

#include <cstdint>

#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/dc.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 2,
    .className = "CCom02",
    .create = MakeCommand<CCom02>,
    .caption = "連続線",
    .itemId = 32773,
    .strings = {{IDS_COM02_START, "連続線の開始位置を指定してください。"},
                {IDS_COM02_NEXT, "連続線の折れ点の位置を指定してください。"}},
});
}  // namespace

CCom02::CCom02() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_COM02_START);
  m_strGuide[1] = LoadResString(IDS_COM02_NEXT);
}

CCom02::~CCom02() = default;

CLine* CCom02::Line() const { return static_cast<CLine*>(m_pStroke.get()); }

unsigned long CCom02::OnLButtonDown(CDC*, CDPoint point) {
  if (m_nCT == 0) StartFigure<CLine>();
  Line()->AddPt(CDPoint(point.x, point.y, point.flag));
  AddCT();
  // One corner makes no edge, so the polyline can be confirmed only from the second click on.
  if (m_nCT > 1) SetEnough();
  return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(m_pStroke.get()));
}

void CCom02::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  if (!view || !dc || !Line() || Line()->GetSize() == 0) return;
  MyLine(dc, view->GetViewInfo(), *Line()->GetLastPoint(), at);
}

void CCom02::DrawEdges(CDC* dc) {
  IVuxView* view = FindActiveView();
  CLine* line = Line();
  if (!view || !dc || !line) return;
  CViewInfo* info = view->GetViewInfo();
  CPen* old = line->SelectPen(dc, DRAW_TEMP, info);
  // Corners 0, 1 and 2 give the edges 0-1 and 1-2; a single corner draws nothing.
  for (int i = 1; i < line->GetSize(); ++i) MyLine(dc, info, *line->GetPt(i - 1), *line->GetPt(i));
  if (old) dc->SelectObject(old);
}

void CCom02::OnMouseMove(CDC* dc, CDPoint point) {
  if (m_nCT == 0 || !Line() || Line()->GetSize() == 0 || !dc) return;
  IVuxView* view = FindActiveView();
  if (!view) return;
  if (m_nMoveStat == MOVE_ERASE) {
    // Takes the entered edges and the band off (DrawTemp leaves MOVE_NONE).
    DrawTemp(dc);
    // DrawEdges has put the old pen back, so the stroke's pen is selected again. The band is drawn
    // to m_CurPoint, not to the point passed in, because that is where it stands on the screen.
    CPen* old = m_pStroke->SelectPen(dc, DRAW_TEMP, view->GetViewInfo());
    DrawRubberBand(dc, m_CurPoint);
    if (old) dc->SelectObject(old);
    return;
  }
  CPen* old = m_pStroke->SelectPen(dc, DRAW_TEMP, view->GetViewInfo());
  MoveRubberBand(dc, point);
  if (old) dc->SelectObject(old);
}

void CCom02::DrawTemp(CDC* dc) {
  // In XOR mode this is a toggle: it shows the edges when they are off the screen and removes them
  // when they are on it.
  if (Line()) DrawEdges(dc);
  m_nMoveStat = MOVE_NONE;
}

CStroke* CCom02::OnEntryStroke() {
  if (!m_pStroke) return nullptr;
  if (!FindActiveView()) {
    m_pStroke.reset();
    return nullptr;
  }
  SetViewProperty(*m_pStroke);
  CStroke* result = HandOverStroke();
  m_nMoveStat = MOVE_NONE;
  return result;
}

void CCom02::OnBackPoint() {
  CLine* line = Line();
  if (!line || line->GetSize() == 0) return;
  IVuxView* view = FindActiveView();
  CDC* dc = view ? view->GetClientDC() : nullptr;
  if (dc) {
    XORmode(dc);
    // Edges and band off the screen (the band only when one is drawn).
    if (m_nMoveStat == MOVE_NONE) DrawTemp(dc);
    else {
      m_nMoveStat = MOVE_ERASE;
      OnMouseMove(dc, m_CurPoint);
    }
  }
  // The corner goes only after the erase, which needs the old points. With corners A, B and C, the
  // edges A-B and B-C and the band from C are removed, C is dropped, and A-B is drawn again below.
  line->RemovePt(line->GetSize() - 1);
  DecCT();
  // Going from two corners to one takes back the mark that the click handler set.
  if (line->GetSize() < 2) m_bEnough = 0;
  if (line->GetSize() > 0) {
    m_CurPoint = *line->GetLastPoint();
    MoveShiftOrign(&m_CurPoint);
  } else {
    // The last corner is gone and the count is back at 0, so the next click starts a new polyline.
    // The local line pointer is invalid from here on; DrawTemp asks Line() again and draws
    // nothing.
    m_pStroke.reset();
  }
  if (dc) {
    DrawTemp(dc);
    PSETmode(dc);
    view->ReleaseClientDC(dc);
  }
  // Only the edges are on the screen now, so the next move has no band to erase.
  m_nMoveStat = MOVE_NONE;
}

int CCom02::GetEnBack() { return m_nCT > 0 ? 1 : 0; }

void CCom02::GetGuideString(CString& guide) { guide = m_nCT == 0 ? m_strGuide[0] : m_strGuide[1]; }

CString CCom02::GetComCaption() { return CString(FindCommand(2)->caption); }
