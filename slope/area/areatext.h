#pragma once
// Rounding and printing of the slope-area values, and the area engine's
// program-wide output state shared by the area table and the development
// drawing.
#include "interfaces/win/cstring.h"

class CBlockArray;

// Value kinds, the index of every per-kind setting.
enum SlopeValueKind { kKindSide = 0, kKindArea = 1, kKindKakkoSide = 2, kKindKakkoArea = 3 };

// Rounds `value` to min(displayDigits, roundingDigits) decimals (mode 0 up,
// 1 half up, 2 down; `five` rounds to five units of the last kept decimal)
// and prints it with displayDigits decimals in the C locale.  Fills and
// returns `out`.
CString* MarumeToStr(CString* out, double value, int displayDigits, int roundingDigits, int mode, int five);
// Convenience form.
CString MarumeToStr(double value, int displayDigits, int roundingDigits, int mode, int five);

// The area engine's current settings and running state: one copy in the
// slope-area run state, refreshed from a site before every table page and
// drawing.
struct CAreaEngine {
  int m_Keta1[4] = {3, 2, 2, 2};   // display digits
  int m_Keta2[4] = {2, 2, 2, 2};   // effective digits
  int m_Marume[4] = {0, 0, 0, 0};  // rounding mode
  int m_5Tan[4] = {0, 0, 0, 0};    // five-unit flag
  // 1 when the table has no half-perimeter column (Heron's half perimeter
  // is then rounded before the area is computed).
  int m_NoHalfPerimeter = 0;
  CString m_FontName;
  int m_CharSet = 1;
  double m_TotalArea = 0.0;
  double m_TotalKakkoArea = 0.0;

  // Copies the rounding settings of a site.
  void CopyRounding(const CBlockArray& site);
  // Prints a value of kind k with that kind's settings.
  CString Format(double value, int kind) const;
};

// The engine of the current slope-area run state.
CAreaEngine& AreaEngine();
