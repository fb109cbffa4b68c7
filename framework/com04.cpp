#include "framework/com04.h"

#include "framework/commandregistry.h"
#include "framework/contextmenu.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/dc.h"

namespace {

enum : UINT { IDS_COM04_START = 33102, IDS_COM04_NEXT = 33103 };

const CommandRegistrar kRegistration({
    .number = 4,
    .className = "CCom04",
    .create = MakeCommand<CCom04>,
    .caption = "閉じ連続線",
    .itemId = 32775,
    .strings = {{IDS_COM04_START, "閉図形の開始点を指定してください。"},
                {IDS_COM04_NEXT, "閉図形の構成点を指定してください。"}},
});

// A client device context of the active view for the length of a scope.
class ViewDC {
 public:
  ViewDC() : m_view(FindActiveView()), m_dc(m_view ? m_view->GetClientDC() : nullptr) {}
  ~ViewDC() {
    if (m_dc) m_view->ReleaseClientDC(m_dc);
  }
  ViewDC(const ViewDC&) = delete;
  ViewDC& operator=(const ViewDC&) = delete;
  IVuxView* view() const { return m_view; }
  CDC* dc() const { return m_dc; }
  CViewInfo* info() const { return m_view ? m_view->GetViewInfo() : nullptr; }

 private:
  IVuxView* m_view;
  CDC* m_dc;
};

unsigned long AsResult(const void* p) { return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(p)); }

}  // namespace

// ---------------------------------------------------------------- CCom04

CCom04::CCom04() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_COM04_START);
  m_strGuide[1] = LoadResString(IDS_COM04_NEXT);
}

CCom04::~CCom04() = default;

CLine* CCom04::Figure() const { return static_cast<CLine*>(m_pStroke.get()); }

void CCom04::DrawRubberBand(CDC* dc, const CDPoint& at) {
  CLine* line = Figure();
  IVuxView* view = FindActiveView();
  CViewInfo* info = view ? view->GetViewInfo() : nullptr;
  if (!line || line->GetSize() == 0 || !dc || !info) return;
  MyLine(dc, info, *line->GetLastPoint(), at);
  if (line->GetSize() >= 2) MyLine(dc, info, at, *line->GetPt(0));
}

// Each click keeps the band drawn: it is taken off for the old last point and
// put back for the new one, and the new edge is drawn beside it, so that the
// state stays "drawn at m_CurPoint" and the next move, Enter or Ctrl+W take
// exactly what is on the screen away again.
unsigned long CCom04::OnLButtonDown(CDC* dc, CDPoint point) {
  IVuxView* view = FindActiveView();
  CViewInfo* info = view ? view->GetViewInfo() : nullptr;
  if (m_nCT == 0) {
    m_pStroke = std::make_unique<CLine>();
    m_nMoveStat = MOVE_NONE;
  }
  CLine* line = Figure();
  CPen* old = (dc && info) ? line->SelectPen(dc, DRAW_TEMP, info) : nullptr;
  if (dc) XORmode(dc);
  if (m_nMoveStat == MOVE_DRAWN) DrawRubberBand(dc, m_CurPoint);
  line->AddPt(point);
  const int n = line->GetSize();
  if (n >= 2 && dc && info) MyLine(dc, info, *line->GetPt(n - 2), *line->GetPt(n - 1));
  m_CurPoint = point;
  DrawRubberBand(dc, m_CurPoint);
  m_nMoveStat = MOVE_DRAWN;
  if (dc) PSETmode(dc);
  if (old) dc->SelectObject(old);
  AddCT();
  m_bEnough = m_nCT >= 3 ? 1 : 0;
  return AsResult(line);
}

void CCom04::OnMouseMove(CDC* dc, CDPoint point) {
  if (m_nCT == 0 || !Figure() || !dc) return;
  IVuxView* view = FindActiveView();
  CViewInfo* info = view ? view->GetViewInfo() : nullptr;
  if (!info) return;
  CPen* old = Figure()->SelectPen(dc, DRAW_TEMP, info);
  MoveRubberBand(dc, point);
  if (old) dc->SelectObject(old);
}

// The finished edges, one segment each, in the order they were drawn.
void CCom04::DrawEdges(CDC* dc) {
  CLine* line = Figure();
  IVuxView* view = FindActiveView();
  CViewInfo* info = view ? view->GetViewInfo() : nullptr;
  if (!line || !dc || !info) return;
  CPen* old = line->SelectPen(dc, DRAW_TEMP, info);
  for (int i = 1; i < line->GetSize(); ++i) MyLine(dc, info, *line->GetPt(i - 1), *line->GetPt(i));
  if (old) dc->SelectObject(old);
}

void CCom04::DrawTemp(CDC* dc) {
  DrawEdges(dc);
  m_nMoveStat = MOVE_NONE;
}

void CCom04::EraseFigure(CDC* dc) {
  if (!dc) return;
  XORmode(dc);
  DrawEdges(dc);
  // The base's hand-over erases the band through the view's move routing:
  // when none is drawn now, draw it once so that the erasing leaves nothing.
  if (m_nMoveStat != MOVE_DRAWN) {
    IVuxView* view = FindActiveView();
    if (view && view->GetViewInfo() && Figure()) {
      CPen* old = Figure()->SelectPen(dc, DRAW_TEMP, view->GetViewInfo());
      DrawRubberBand(dc, m_CurPoint);
      if (old) dc->SelectObject(old);
    }
    m_nMoveStat = MOVE_DRAWN;
  }
}

CStroke* CCom04::OnEntryStroke() {
  CLine* line = Figure();
  if (!line) return nullptr;
  ViewDC vdc;
  CDC* dc = vdc.dc();
  EraseFigure(dc);
  // Takes the band off and resets the count.
  CComBase::OnEntryStroke();
  if (dc) PSETmode(dc);
  // Closed by a last point equal to the first; fewer than three points make
  // no figure.
  if (m_bEnough == 1 && line->GetSize() >= 3 && vdc.view()) {
    line->AddPt(*line->GetPt(0));
    // The current line type, layer and scale, as every new stroke.
    SetViewProperty(*line);
  } else {
    m_bEnough = 0;
  }
  return EntryFinishedStroke();
}

void CCom04::OnBackPoint() {
  CLine* line = Figure();
  if (!line || line->GetSize() == 0) return;
  ViewDC vdc;
  CDC* dc = vdc.dc();
  CViewInfo* info = vdc.info();
  CPen* old = (dc && info) ? line->SelectPen(dc, DRAW_TEMP, info) : nullptr;
  if (dc) XORmode(dc);
  DrawEdges(dc);
  if (m_nMoveStat == MOVE_DRAWN) DrawRubberBand(dc, m_CurPoint);
  line->RemovePt(line->GetSize() - 1);
  DecCT();
  if (line->GetSize() > 0) {
    if (line->GetSize() < 3) m_bEnough = 0;
    m_CurPoint = *line->GetLastPoint();
    MoveShiftOrign(&m_CurPoint);
  } else {
    m_pStroke.reset();
    m_bEnough = 0;
  }
  DrawEdges(dc);
  m_nMoveStat = MOVE_NONE;
  if (dc) PSETmode(dc);
  if (old) dc->SelectObject(old);
}

int CCom04::GetEnBack() { return m_nCT > 0 ? 1 : 0; }

void CCom04::GetGuideString(CString& guide) { guide = m_nCT == 0 ? m_strGuide[0] : m_strGuide[1]; }

CString CCom04::GetComCaption() { return CString(FindCommand(4)->caption); }

void CCom04::OnContextMenu(IVuxView* owner, CPoint screenPoint) {
  const UINT chosen = PointInputPopup(GetEnough(), GetEnBack()).Track(screenPoint);
  if (chosen && owner) owner->SendCommand(chosen);
}

// ---------------------------------------------------------------- polygon fence

CSnapStrokePolygon::CSnapStrokePolygon(int mode) : m_nPolyMode(mode) {
  m_bAutoSet = 0;
  m_bPreConv = 0;
  m_bMemorize = 0;
  m_bSelecting = 1;
  m_bPointInput = 0;
  SetMouseType(CURSOR_SELECT);
}

unsigned long CSnapStrokePolygon::OnLButtonDown(CDC* dc, CPoint point) {
  IVuxView* view = FindActiveView();
  if (!view || !view->GetViewInfo()) return 0;
  CCom04::OnLButtonDown(dc, view->GetViewInfo()->ViewToPap(point));
  return 1;
}

unsigned long CSnapStrokePolygon::OnLButtonDown(CDC* dc, CDPoint point) { return CCom04::OnLButtonDown(dc, point); }

void CSnapStrokePolygon::OnMouseMove(CDC* dc, CPoint point) {
  IVuxView* view = FindActiveView();
  if (!view || !view->GetViewInfo()) return;
  CCom04::OnMouseMove(dc, view->GetViewInfo()->ViewToPap(point));
}

void CSnapStrokePolygon::OnMouseMove(CDC* dc, CDPoint point) { CCom04::OnMouseMove(dc, point); }

void CSnapStrokePolygon::OnContextMenu(IVuxView* owner, CPoint screenPoint) {
  const UINT chosen =
      (IsPending() ? CContextPopup(POPUP_POINTINPUT) : SelectionPopup()).Track(screenPoint);
  if (chosen && owner) owner->SendCommand(chosen);
}

CStroke* CSnapStrokePolygon::OnEntryStroke() {
  IVuxView* view = FindActiveView();
  if (!view) return nullptr;
  if (CLine* line = Figure()) {
    {
      ViewDC vdc;
      CDC* dc = vdc.dc();
      EraseFigure(dc);
      CComBase::OnEntryStroke();
      if (dc) PSETmode(dc);
    }
    if (CObjManage* manage = view->GetObjManage()) {
      const int level = manage->GetSnapLev();
      // The polygon as entered, without a closing point; what it takes is
      // shown as the window and fence selections show theirs.
      const int taken = manage->SetSnapPolygon(nullptr, level + 1, line, m_nPolyMode, 0);
      if (taken) manage->SetSnapLev(level + 1);
      ShowSelected(view, taken);
    }
    m_pStroke.reset();
  }
  m_nCT = 0;
  m_bEnough = 0;
  return nullptr;
}

int CSnapStrokePolygon::IsSetCounter() { return 0; }

int CSnapStrokePolygon::GetSnapClassType() { return 4; }

int CSnapStrokePolygon::InitPickupArea(CDC* dc) {
  if (IsPending()) {
    if (dc) {
      XORmode(dc);
      DrawEdges(dc);
      if (m_nMoveStat == MOVE_DRAWN) {
        m_nMoveStat = MOVE_ERASE;
        CCom04::OnMouseMove(dc, CDPoint(0, 0));
      }
      PSETmode(dc);
    }
    m_pStroke.reset();
  }
  m_nMoveStat = MOVE_NONE;
  m_bEnough = 0;
  if (m_nCT > 0) {
    m_nCT = 0;
    return 1;
  }
  return 0;
}
