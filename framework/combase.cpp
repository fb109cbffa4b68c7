/*
 * Gives interactive commands their shared behaviour: mostly empty defaults for input events, the
 * XOR rubber band and the hand-over of a finished stroke to the document. Mouse moves run through
 * a small state machine in m_nMoveStat, which the hand-over reuses to erase the temporary figure.
 * The hand-over therefore has a fixed order: band drawn, band erased, stroke entered, ownership
 * released. The view is looked up afresh when needed, and without one the code does nothing or
 * falls back to a default.
 */
#include "framework/combase.h"

#include "framework/contextmenu.h"
#include "interfaces/win/dc.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"

#include "interfaces/win/messages.h"
#include "interfaces/win/prompter.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/vuxsub2/strokes/text.h"

CComBase::CComBase()
    : m_CurPoint(0, 0, 0),
      m_bAutoSet(0),
      m_bPreConv(0),
      m_bMemorize(1),
      m_bSelected(0),
      m_pSizeInput(nullptr),
      m_pPicked(nullptr),
      m_nCT(0),
      m_nMoveStat(MOVE_NONE),
      m_bEnough(0),
      m_bContinue(1),
      m_bSelecting(0),
      m_bPointInput(1) {
  SetMouseType(CURSOR_DRAW);
}

// m_pStroke goes with the command; m_pPicked is the document's and
// m_pSizeInput the deriving command's to free.
CComBase::~CComBase() = default;

unsigned long CComBase::OnLButtonDown(CDC*, CPoint) { return 0; }
unsigned long CComBase::OnLButtonDown(CDC*, CDPoint) { return 0; }
void CComBase::OnMouseMove(CDC*, CPoint) {}
void CComBase::OnMouseMove(CDC*, CDPoint) {}
void CComBase::OnLButtonUp(CDC*, CPoint) {}
void CComBase::OnLButtonUp(CDC*, CDPoint) {}

// Menu 167: "menu2" while points are taken, "menu3" while selecting.
void CComBase::OnContextMenu(IVuxView* owner, CPoint screenPoint) {
  const CContextPopup popup = m_bPointInput ? PointInputPopup(GetEnough(), GetEnBack()) : SelectionPopup();
  const UINT chosen = popup.Track(screenPoint);
  if (chosen && owner) owner->SendCommand(chosen);
}

// MOVE_ERASE must be set before the refresh command, whose routed move then takes the band off.
// The click count is cleared only afterwards, because an override such as CCom04::OnMouseMove
// returns at once when m_nCT is 0 and would leave the band on the screen.
CStroke* CComBase::OnEntryStroke() {
  m_nMoveStat = MOVE_ERASE;
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_REFRESH_TEMPDRAW);
  // The posted function captures nothing and looks the frame up when it runs, so it does not
  // depend on this command still existing.
  PostToMainFrame([] {
    if (IMainFrame* frame = FindMainFrame()) frame->RefreshLayerDlg();
  });
  m_nCT = 0;
  return nullptr;
}

void CComBase::OnBackPoint() {}
// A repaint has wiped the band, so the next move must draw it without first erasing; a stale
// MOVE_DRAWN would leave a ghost at the old point.
void CComBase::DrawTemp(CDC*) { m_nMoveStat = MOVE_NONE; }
void CComBase::OnCommandChoice() {}
void CComBase::OnCommandEnd() {}
int CComBase::IsSetCounter() { return 1; }
int CComBase::GetSnapClassType() { return -1; }
void CComBase::OnInputParam(double) {}
int CComBase::GetEnBack() { return 0; }
void CComBase::SetSelectEnter() {}
void CComBase::GetGuideString(CString& guide) { guide.Empty(); }
int CComBase::IsEntryQuiq() { return 0; }
CString CComBase::GetComCaption() { return CString(" "); }
int CComBase::IsEndTrue() { return 1; }

CObjManage* CComBase::GetManage() {
  IVuxView* view = FindActiveView();
  return view ? view->GetObjManage() : nullptr;
}

CStroke* CComBase::HandOverStroke() {
  if (!m_pStroke) return nullptr;
  EnsureRubberBandDrawn();
  // The qualified call bypasses virtual dispatch; an override that itself calls HandOverStroke
  // would otherwise recurse.
  CComBase::OnEntryStroke();
  return EntryFinishedStroke();
}

void CComBase::EnsureRubberBandDrawn() {
  if (m_nMoveStat != MOVE_NONE) return;
  IVuxView* view = FindActiveView();
  CDC* dc = view ? view->GetClientDC() : nullptr;
  if (!dc) return;
  XORmode(dc);
  // Runs the deriving command's own override with the stored point, so the band appears exactly
  // where the later erasing draws it again.
  OnMouseMove(dc, m_CurPoint);
  PSETmode(dc);
  view->ReleaseClientDC(dc);
}

CStroke* CComBase::EntryFinishedStroke() {
  if (!m_pStroke) return nullptr;
  IVuxView* view = FindActiveView();
  if (!m_bEnough || !view) {
    // Too little input, or nobody to take it: the figure is discarded.
    m_pStroke.reset();
    m_bEnough = 0;
    return nullptr;
  }
  // m_pStroke keeps its pointer through the final drawing; OnEntryStrokeAfter gives it up.
  CStroke* stroke = m_pStroke.get();
  view->EntryStroke(stroke, 0);
  // The document owns the stroke from here on; draw it for good.
  if (CDC* dc = view->GetClientDC()) {
    dc->SetBkMode(TRANSPARENT);
    CPen* old = stroke->SelectPen(dc, DRAW_NORMAL, view->GetViewInfo());
    stroke->Draw(dc, view->GetViewInfo(), DRAW_NORMAL);
    if (old) dc->SelectObject(old);
    view->ReleaseClientDC(dc);
  }
  return OnEntryStrokeAfter();
}

// With the band at (10, 0), a move to (20, 0) in MOVE_DRAWN draws at (10, 0) to erase, stores the
// new point and draws there. MOVE_ERASE ignores the new point and keeps its state, so a second
// move in it would bring the band back; the state must be reset before the next figure.
void CComBase::MoveRubberBand(CDC* dc, const CDPoint& point) {
  switch (m_nMoveStat) {
    case MOVE_NONE:
      m_CurPoint = point;
      DrawRubberBand(dc, m_CurPoint);
      m_nMoveStat = MOVE_DRAWN;
      break;
    case MOVE_DRAWN:
      DrawRubberBand(dc, m_CurPoint);
      m_CurPoint = point;
      DrawRubberBand(dc, m_CurPoint);
      break;
    case MOVE_ERASE:
      DrawRubberBand(dc, m_CurPoint);
      break;
  }
}

void CComBase::DrawRubberBand(CDC*, const CDPoint&) {}

int CComBase::BeginXor(CDC* dc) { return dc->SetROP2(R2_XORPEN); }

void CComBase::EndXor(CDC* dc, int oldRop) { dc->SetROP2(oldRop); }

CStroke* CComBase::OnEntryStrokeAfter() {
  m_bEnough = 0;
  // release() gives up the pointer without deleting the stroke, which the document now owns.
  CStroke* taken = m_pStroke.release();
  if (CObjManage* manage = GetManage()) manage->CountOneUp();
  if (m_bContinue == 0) PostSetCommand(0);
  return taken;
}

void CComBase::MoveShiftOrign(CDPoint* point) {
  if (IVuxView* view = FindActiveView()) view->MoveShiftOrigin(point);
}

CLine* CComBase::CreateOneLine(double x1, double y1, double x2, double y2) {
  CLine* line = new CLine;
  line->SetSize(2, -1);
  line->SetPoint(0, CDPoint(x1, y1, 0));
  line->SetPoint(1, CDPoint(x2, y2, 0));
  return line;
}

void CComBase::DispGuideString(const CString& text) {
  if (IVuxView* view = FindActiveView()) view->DispGuideString(text.c_str());
}

int CComBase::SetMouseType(CursorKind kind) {
  IVuxView* view = FindActiveView();
  return view ? view->SetMouseType(MOUSETYPE_SET, kind) : CURSOR_ARROW;
}

// Without a view m_nPrevious stays -1 and the destructor restores nothing. When nested, the inner
// object remembers CURSOR_WAIT and puts that back, so the wait cursor lasts until the outer one
// ends.
CWaitCursor::CWaitCursor() {
  if (IVuxView* view = FindActiveView()) m_nPrevious = view->SetMouseType(MOUSETYPE_SET, CURSOR_WAIT);
}

CWaitCursor::~CWaitCursor() {
  IVuxView* view = FindActiveView();
  if (view && m_nPrevious >= 0 && view->SetMouseType(MOUSETYPE_QUERY, 0) == CURSOR_WAIT)
    view->SetMouseType(MOUSETYPE_SET, m_nPrevious);
}

// At scale 100, 5000 of kind 0 and 5 of kind 1 both give 50, as does 0.05 of kind 3, which ignores
// the scale. A drawing scale of 0 is replaced by 1 to avoid dividing by zero.
double CComBase::ConvertCoordinate(double x, int kind, double scale) {
  if (scale == 0.0) {
    IVuxView* view = FindActiveView();
    scale = view ? double(view->GetDrawingValue(DV_SCALE)) : 1.0;
    if (scale == 0.0) scale = 1.0;
  }
  switch (kind) {
    case 0: return x / scale;
    case 1: return x / scale * 1000.0;
    case 3: return x * 1000.0;
    default: return x;
  }
}

// The flags are static members of the stroke classes, so a filter outlives the command that set
// it; save the old one with GetSnapFilter to restore it later. Element 0 is neither read here nor
// written there.
void CComBase::SetSnapFilter(const int filter[9]) {
  CLine::bAbleSnap = filter[1];
  CArc::bAbleSnap = filter[2];
  CEllipse::bAbleSnap = filter[3];
  CSpline::bAbleSnap = filter[4];
  CText::bAbleSnap = filter[5];
  CPulloutLine::bAbleSnap = filter[6];
  CSizeObj::bAbleSnap = filter[7];
  CHatch::bAbleSnap = filter[8];
}

void CComBase::GetSnapFilter(int filter[9]) {
  filter[1] = CLine::bAbleSnap;
  filter[2] = CArc::bAbleSnap;
  filter[3] = CEllipse::bAbleSnap;
  filter[4] = CSpline::bAbleSnap;
  filter[5] = CText::bAbleSnap;
  filter[6] = CPulloutLine::bAbleSnap;
  filter[7] = CSizeObj::bAbleSnap;
  filter[8] = CHatch::bAbleSnap;
}
