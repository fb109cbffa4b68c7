/*
 * Turns clicks and mouse moves into strokes chosen in the view's store. Client points enter the
 * CPoint handlers, are converted by ViewToPap and go on to the virtual paper-point handlers, which
 * the concrete selectors override. The single and group selectors finish on one click; the area
 * selectors keep the first click in m_vect and leave to their subclasses only the drawing of the
 * figure and the store query. A successful pick works with the store's level plus one and then
 * raises the level to that value, while a miss leaves it alone.
 */
#include "framework/snapstroke.h"

#include <cstdint>

#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/dc.h"

namespace {
unsigned long AsResult(const CStroke* s) { return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(s)); }
}  // namespace

// ---------------------------------------------------------------- CSnapStroke

CSnapStroke::CSnapStroke() {
  // The view passes raw client points and neither snaps nor remembers them.
  m_bAutoSet = 0;
  m_bPreConv = 0;
  m_bMemorize = 0;
  m_bSelecting = 1;
  m_bPointInput = 0;
  SetMouseType(CURSOR_SELECT);
}

unsigned long CSnapStroke::OnLButtonDown(CDC* dc, CPoint point) {
  IVuxView* view = FindActiveView();
  if (!view || !view->GetViewInfo()) return 0;
  return OnLButtonDown(dc, view->GetViewInfo()->ViewToPap(point));
}

unsigned long CSnapStroke::OnLButtonDown(CDC*, CDPoint) { return 0; }

void CSnapStroke::OnMouseMove(CDC* dc, CPoint point) {
  IVuxView* view = FindActiveView();
  if (!view || !view->GetViewInfo()) return;
  OnMouseMove(dc, view->GetViewInfo()->ViewToPap(point));
}

void CSnapStroke::OnMouseMove(CDC*, CDPoint) {}

void CSnapStroke::DrawTemp(CDC*) { m_nMoveStat = MOVE_NONE; }

void CSnapStroke::OnCommandChoice() {
  m_bSelecting = 1;
  m_bPointInput = 0;
  SetMouseType(CURSOR_SELECT);
}

int CSnapStroke::GetSnapClassType() { return -1; }

int CSnapStroke::InitPickupArea(CDC*) { return 0; }

// Without a store the level reads as 0, and SetSnapLev does nothing.
int CSnapStroke::GetSnapLev() {
  CObjManage* manage = GetManage();
  return manage ? manage->GetSnapLev() : 0;
}

void CSnapStroke::SetSnapLev(int level) {
  if (CObjManage* manage = GetManage()) manage->SetSnapLev(level);
}

CStroke* CSnapStroke::PickNearest(const CDPoint& p) {
  IVuxView* view = FindActiveView();
  if (!view) return nullptr;
  CObjManage* manage = view->GetObjManage();
  CViewInfo* info = view->GetViewInfo();
  if (!manage || !info) return nullptr;
  CDPoint near;
  double dist = 0.0;
  CStroke* s = manage->GetSnapedStroke(p, near, dist, m_nPickMode, 1, nullptr);
  // The distance comes in paper mm. At 4 pixels per mm a stroke 3.9 mm away gives 15.6 and is
  // taken, while one 4 mm away gives 16 and is not.
  if (!s || !(dist * info->GetDeviceFactor() < kPickPixels)) return nullptr;
  return s;
}

// ---------------------------------------------------------------- single stroke

unsigned long CSnapStrokeOne::OnLButtonDown(CDC* dc, CDPoint point) {
  m_ptPick = point;
  CStroke* s = PickNearest(m_ptPick);
  if (!s) return 0;
  // Not tested for null: PickNearest found a stroke, which it can do only with a view that has a
  // store and view info.
  IVuxView* view = FindActiveView();
  const int level = GetSnapLev();
  s->Hilight(dc, view->GetViewInfo(), level + 1);
  s->SetPointCapture(m_ptPick);
  SetSnapLev(level + 1);
  return AsResult(s);
}

int CSnapStrokeOne::GetSnapClassType() { return 0; }

// ---------------------------------------------------------------- group

unsigned long CSnapStrokeGroup::OnLButtonDown(CDC* dc, CDPoint point) {
  m_ptPick = point;
  CStroke* s = PickNearest(m_ptPick);
  if (!s) return 0;
  IVuxView* view = FindActiveView();
  CViewInfo* info = view->GetViewInfo();
  const int level = GetSnapLev();
  const int group = s->GetGroupID();
  // Id 0 stands for no group, so the stroke is treated alone, as in single selection.
  if (group == 0) {
    s->Hilight(dc, info, level + 1);
    s->SetPointCapture(m_ptPick);
  } else {
    CLayerActivation* layers = view->GetLayerActivation();
    for (CStroke* member : view->GetObjManage()->GetGroupMembers(group)) {
      // A member on a locked layer stays as it is.
      if (layers && m_nPickMode != 0 && !layers->IsEnable(member->GetProperty(PROP_LAYER))) continue;
      member->Hilight(dc, info, level + 1);
      member->SetPointCapture(m_ptPick);
    }
  }
  // Raised once for the whole group, so its members share one level: from level 2 they are all
  // highlighted with 3.
  SetSnapLev(level + 1);
  // The result is the stroke that was hit, even when the whole group was highlighted.
  return AsResult(s);
}

int CSnapStrokeGroup::GetSnapClassType() { return 1; }

// ---------------------------------------------------------------- fence line and window

unsigned long CSnapStrokeArea::OnLButtonDown(CDC* dc, CDPoint point) {
  if (!m_bPicking) {
    m_vect.start = point;
    m_vect.end = point;
    m_bPicking = 1;
    // No band has been drawn for the new figure yet, so the next move has nothing to erase.
    m_nMoveStat = MOVE_NONE;
    return 0;
  }
  // Second click: erase the rubber band, then select.
  m_nMoveStat = MOVE_ERASE;
  // Must run while m_bPicking is still 1, or OnMouseMove returns at once and the band stays on the
  // screen. DrawRubberBand can change m_vect.end, so the end is set to the click only afterwards.
  OnMouseMove(dc, point);
  m_vect.end = point;
  m_bPicking = 0;
  CObjManage* manage = GetManage();
  if (!manage) return 0;
  const int level = manage->GetSnapLev();
  const int taken = Select(dc, manage, level + 1);
  // A figure that takes no stroke leaves the level as it was.
  if (taken) manage->SetSnapLev(level + 1);
  return static_cast<unsigned long>(taken);
}

void CSnapStrokeArea::OnMouseMove(CDC* dc, CDPoint point) {
  if (!m_bPicking || !dc) return;
  IVuxView* view = FindActiveView();
  if (!view || !view->GetViewInfo()) return;
  CPen* pen = view->GetPenObject(PEN_RUBBERBAND, 0);
  CPen* old = pen ? dc->SelectObject(pen) : nullptr;
  // In XOR mode a second drawing of the same figure restores the pixels, which is how the band can
  // be erased without a repaint.
  XORmode(dc);
  MoveRubberBand(dc, point);
  if (old) dc->SelectObject(old);
}

void CSnapStrokeArea::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  if (!view || !view->GetViewInfo()) return;
  m_vect.end = at;
  DrawFigure(dc, view->GetViewInfo());
}

int CSnapStrokeArea::InitPickupArea(CDC* dc) {
  if (m_bPicking) {
    // The null brush keeps a closed figure from being filled while the band is erased; the former
    // brush is put back afterwards.
    CBrush* oldBrush = dc ? static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH)) : nullptr;
    m_nMoveStat = MOVE_ERASE;
    // As with the second click, the erase has to come before m_bPicking is cleared.
    OnMouseMove(dc, CDPoint(0, 0));
    if (oldBrush) dc->SelectObject(oldBrush);
  }
  m_bPicking = 0;
  return 1;
}

int CSnapStrokeArrow::GetSnapClassType() { return 2; }

void CSnapStrokeArrow::DrawFigure(CDC* dc, const CViewInfo* view) { MyLine(dc, view, m_vect.start, m_vect.end); }

int CSnapStrokeArrow::Select(CDC*, CObjManage* manage, int level) {
  return ShowSelected(FindActiveView(), manage->SetSnapArrow(nullptr, level, m_vect, 0));
}

int CSnapStrokeRect::GetSnapClassType() { return 3; }

void CSnapStrokeRect::DrawFigure(CDC* dc, const CViewInfo* view) { MyRect(dc, view, m_vect.start, m_vect.end); }

// Unlike the fence line, the window also hands the store m_nRectMode. The value from ShowSelected
// is the count that OnLButtonDown tests before it raises the level.
int CSnapStrokeRect::Select(CDC*, CObjManage* manage, int level) {
  return ShowSelected(FindActiveView(), manage->SetSnapRect(nullptr, level, m_vect, m_nRectMode, 0));
}
