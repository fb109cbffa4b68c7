#pragma once
// Rounding and printing of the slope-area values, and the area engine's
// program-wide output state shared by the area table and the development
// drawing.
#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/win/cstring.h"

class CBlockArray;
class CLine;
class CStrokeList;
class CText;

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
  // Face and character set of every text the engine makes.
  CString m_FontName = "ＭＳ ゴシック";
  int m_CharSet = -1;
  double m_TotalArea = 0.0;
  double m_TotalKakkoArea = 0.0;

  // Settings of the development drawing in hand (CTriangleBlock::
  // MakeDevelopmentDrawing sets them from a site, or to these defaults).
  struct Drawing {
    double numberSize = 5.0;   // figure-number mark size (paper mm)
    double textW = 2.5;        // length texts (paper mm)
    double textH = 2.5;
    int outlineLType = 1;      // outline sides
    int sharedLType = 6;       // sides shared by two figures
    int textLType = 2;         // length texts
    int kakkoLType = 3;        // bracketed length texts
    int kakkoOn = 1;           // bracketed values shown
    int kakkoDisp = 1;         // … in parentheses
    int kakkoPos = 0;          // 0 beyond the value, 1 value beyond it, 2 other side of the line
  } drawing;

  // Copies the rounding settings of a site.
  void CopyRounding(const CBlockArray& site);
  // Takes the development-drawing settings and the font of a site (the
  // defaults above for none).
  void SetDrawingSettings(const CBlockArray* site);
  // Prints a value of kind k with that kind's settings.
  CString Format(double value, int kind) const;
};

// The engine of the current slope-area run state.
CAreaEngine& AreaEngine();

// A new two-point line stroke with its line type (property 0) and layer
// (property 1); owned by the caller.
CLine* MakeLineStroke(const CDPoint& p0, const CDPoint& p1, int lineType, int layer);
// A new text stroke of the engine's font (text, position, height, width,
// base point code) with its line type and layer, appended to `list`, which
// owns it.  Height and width go to the text in that order, whatever order
// a caller thinks of them in: the arguments are named.
CText* AddTextStroke(CStrokeList* list, const CString& text, const CDPoint& position, double width, double height,
                     int basePoint, int lineType, int layer);
