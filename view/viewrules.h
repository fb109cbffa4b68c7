#pragma once
// The view's arithmetic, apart from any window: the ruler's step, the wheel's
// zoom factor, the sheet name tab and the dropped-picture test.  Qt-free, so that it is tested on its own.
#include "interfaces/win/cstring.h"
#include "interfaces/win/wintypes.h"

namespace viewrules {

// Ruler ticks for a real span (the span of the ruler's vertical extent):
// d = span / 10, e = 10^trunc(log10 d), g = d / e, and the step is e scaled
// to 0.2, 0.5, 1, 2 or 5.  Decimals of the labels: trunc(0.99 - ln(step) / 2),
// at least 0.  A span that is zero, negative, not finite or too small or large
// to give a finite positive step gives ok = false (no ticks are drawn).
struct RulerStep {
  bool ok = false;
  double step = 0.0;
  int decimals = 0;
};
RulerStep ComputeRulerStep(double span);
// How many ticks a range gives at most before the ruler gives up drawing
// them (a runaway count would freeze the view).
constexpr int kMaxRulerTicks = 2000;

// Zoom factor of a wheel turn of `delta` (120 per notch): delta × 0.001 +
// 1.008 for up to one notch either way, so one notch gives 1.128 forward and
// 0.888 back; a larger turn is that many notches, each applied in turn, so
// the factor is always positive.
double WheelZoomFactor(int delta);

// Name tab of a sheet whose device rectangle spans left..right at the top
// edge `top`: height min(w / 50, 12), width min(w / 4, 220), chamfer h / 5.
struct SheetTab {
  int height = 0;
  int width = 0;
  int chamfer = 0;
  CRect rect;       // (L, T - height) to (L + width, T + 1)
  bool hasText = false;  // the tab is more than 10 pixels high
};
SheetTab ComputeSheetTab(int left, int right, int top);
// The tab's text cut to its width: the text is counted in Shift-JIS bytes (a
// full-width character counts two, as on the 5-pixel-per-byte tab font);
// when text bytes × 5 > width − 5 it keeps at most (width / 5 − 4) bytes (0
// when width / 5 ≤ 3), never splitting a character, and "…" follows.
CString FitTabText(const CString& text, int tabWidth);

// Whether a dropped file is placed as a picture: its extension is one of
// ".jpg", ".jpeg", ".tif", ".tiff", ".bmp", ".png", in any case.
bool IsDroppedPicture(const CString& path);

}  // namespace viewrules
