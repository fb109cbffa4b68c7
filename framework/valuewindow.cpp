/*
 * Passes typed values on to the active view and cursor values back to the window.
 */
#include "framework/valuewindow.h"

#include "framework/viewlink.h"

CSizeInput1::InputTarget ViewInputTarget() {
  return [](const double* value, int unit) {
    if (!value) return;
    // Copied because the posted call runs later, when the caller's pointer may be gone.
    const double v = *value;
    PostToMainFrame([v, unit] {
      if (IVuxView* view = FindActiveView()) view->InputParam(&v, UnitMode(unit));
    });
  };
}

void SendCursorValue(CSizeInput1* window, double value, int scale) {
  if (window) window->SetCursorValue(&value, scale);
}
