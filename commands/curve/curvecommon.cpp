/*
 * Gives the curve commands access to the active view's drawing state: band erasing, pen selection,
 * transform and scale. Each lookup goes through FindActiveView, and a missing view yields a
 * fallback instead of a crash.
 */
#include "commands/curve/curvecommon.h"

#include <cstdint>

#include "framework/combase.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/dc.h"

void EraseRubberBand(CComBase* command) {
  if (!command || command->GetMoveStat() == MOVE_NONE) return;
  IVuxView* view = FindActiveView();
  CDC* dc = view ? view->GetClientDC() : nullptr;
  if (dc) {
    XORmode(dc);
    // The state must be MOVE_ERASE before the call, because OnMouseMove reads it to know that it
    // only redraws the old band.
    command->SetMoveStat(MOVE_ERASE);
    command->OnMouseMove(dc, command->m_CurPoint);
    PSETmode(dc);
    view->ReleaseClientDC(dc);
  }
  command->SetMoveStat(MOVE_NONE);
}

CPen* SelectBandPen(CDC* dc, CStroke* stroke) {
  IVuxView* view = FindActiveView();
  if (!dc || !view) return nullptr;
  if (stroke) return stroke->SelectPen(dc, DRAW_TEMP, view->GetViewInfo());
  CPen* pen = view->GetPenObject(PEN_RUBBERBAND, 0);
  // Null can mean that nothing was selected, so a caller restores the old pen only when the result
  // is non-null.
  return pen ? dc->SelectObject(pen) : nullptr;
}

CViewInfo* ActiveViewInfo() {
  IVuxView* view = FindActiveView();
  return view ? view->GetViewInfo() : nullptr;
}

int ActiveScale() {
  IVuxView* view = FindActiveView();
  const int scale = view ? view->GetDrawingValue(DV_SCALE) : 1;
  return scale > 0 ? scale : 1;
}

unsigned long StrokeResult(const void* stroke) {
  return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(stroke));
}
