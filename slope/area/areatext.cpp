/*
 * Turns the sides and areas of slope figures into rounded texts and adds up areas from those
 * texts. Digits and rounding modes come from the one shared engine, not from the figure, so
 * CopyRounding must have loaded the right site before texts or totals are asked for. GetText does
 * the calculation, GetValue parses its result, and the block and group totals build on GetValue.
 * SetDrawingSettings loads fonts and drawing options only and leaves the rounding as it is.
 */
#include "slope/area/areatext.h"

#include <algorithm>
#include <cmath>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/win/numtext.h"
#include "slope/area/triblock.h"
#include "slope/state/runstate.h"

CString* MarumeToStr(CString* out, double value, int displayDigits, int roundingDigits, int mode, int five) {
  // Digits come from edits limited to 0..3; keep the format sane whatever
  // a caller passes.
  const int display = std::clamp(displayDigits, 0, 15);
  // Rounding to more decimals than are shown would let the print format round a second time in its
  // own way. Rounding 1.234 up with 2 display and 3 rounding digits must give 1.24; kept at 3
  // decimals it would print as 1.23.
  const int k = std::min(display, roundingDigits);
  const double v = Marume45(value, -k, mode, five);
  CString fmt;
  // For 2 digits this builds "%.2lf".
  fmt.Format("%%.%dlf", display);
  out->Format(fmt.c_str(), v);
  return out;
}

CString MarumeToStr(double value, int displayDigits, int roundingDigits, int mode, int five) {
  CString s;
  MarumeToStr(&s, value, displayDigits, roundingDigits, mode, five);
  return s;
}

void CAreaEngine::CopyRounding(const CBlockArray& site) {
  for (int k = 0; k < 4; ++k) {
    m_Keta1[k] = site.m_Keta1[k];
    m_Keta2[k] = site.m_Keta2[k];
    m_Marume[k] = site.m_Marume[k];
    m_5Tan[k] = site.m_5Tan[k];
  }
}

void CAreaEngine::SetDrawingSettings(const CBlockArray* site) {
  // Resets everything first, so that without a site the defaults hold and nothing is left over
  // from an earlier drawing.
  drawing = Drawing();
  m_FontName = "ＭＳ ゴシック";
  m_CharSet = -1;
  if (!site) return;
  drawing.numberSize = site->m_BangouSize;
  drawing.textW = site->m_ZuTextW;
  drawing.textH = site->m_ZuTextH;
  drawing.outlineLType = site->m_LType[0];
  drawing.sharedLType = site->m_LType[1];
  drawing.textLType = site->m_LType[4];
  drawing.kakkoLType = site->m_LType[5];
  drawing.kakkoOn = site->m_KakkoOn1;
  drawing.kakkoDisp = site->m_KakkoDisp1;
  drawing.kakkoPos = site->m_KakkoPos;
  m_FontName = site->m_Font;
  m_CharSet = site->m_CharSet;
}

CString CAreaEngine::Format(double value, int kind) const {
  // An unknown kind falls to the nearest valid one, as it indexes arrays of four.
  kind = std::clamp(kind, 0, 3);
  return MarumeToStr(value, m_Keta1[kind], m_Keta2[kind], m_Marume[kind], m_5Tan[kind]);
}

CAreaEngine& AreaEngine() { return SlopeRun().area.engine; }

// ---------------------------------------------------------------------------
// Value texts of a figure

CString CTriangle::GetText(int column, int bracketed) const {
  // Columns 0 to 2 are the sides, 3 the half perimeter and 4 the area.
  if (column < 0 || column > 4) return CString();
  const CAreaEngine& e = AreaEngine();
  const int s = bracketed ? kKindKakkoSide : kKindSide;
  const int a = bracketed ? kKindKakkoArea : kKindArea;
  double side[3] = {A, B, C};
  if (bracketed) {
    side[0] = KakkoA;
    side[1] = KakkoB;
    side[2] = KakkoC;
  }
  if (column <= 2) return MarumeToStr(side[column], e.m_Keta1[s], e.m_Keta2[s], e.m_Marume[s], e.m_5Tan[s]);

  // A missing side (negative, zero, or no number at all) gives no half
  // perimeter and no area.
  for (double v : side) {
    // Written as !(v > 0.0) because a NaN fails every comparison and would slip through v <= 0.0.
    if (!(v > 0.0) || !std::isfinite(v)) return CString();
  }
  if (column == 3 && SD == 1) return CString();
  // Half perimeter and area start from rounded sides, not from the stored ones.
  for (double& v : side) v = Marume45(v, -e.m_Keta2[s], e.m_Marume[s], e.m_5Tan[s]);
  double h = (side[0] + side[1] + side[2]) / 2.0;
  // Halving can add a decimal, hence one digit more than the sides: 3.01 + 4.00 + 5.00 halves to
  // 6.005.
  if (column == 3) return MarumeToStr(h, e.m_Keta1[s] + 1, e.m_Keta2[s] + 1, e.m_Marume[s], e.m_5Tan[a]);

  double area;
  if (SD == 1) {
    // A figure with SD 1 is computed as a trapezoid with parallel sides A and C and height B: 2, 3
    // and 4 give (2 + 4) * 3 / 2 = 9.
    area = (side[0] + side[2]) * side[1] / 2.0;
  } else {
    if (e.m_NoHalfPerimeter == 1) h = Marume45(h, -(e.m_Keta2[s] + 1), e.m_Marume[s], e.m_5Tan[s]);
    // Heron's formula: sides 3, 4, 5 give h = 6, a radicand of 3 * 6 * 2 * 1 = 36 and an area of
    // 6. Sides 1, 1, 5 make it negative and give no text; a flat triangle gives 0 and is printed.
    const double radicand = (h - side[0]) * h * (h - side[1]) * (h - side[2]);
    // Sides that form no triangle have no area to print.
    if (!(radicand >= 0.0)) return CString();
    area = std::sqrt(radicand);
  }
  return MarumeToStr(area, e.m_Keta1[a], e.m_Keta2[a], e.m_Marume[a], e.m_5Tan[a]);
}

double CTriangle::GetValue(int column, int bracketed) const {
  // Going through the text makes sums use the rounded figure, and ties this result to the engine's
  // current digits.
  return numtext::Atof(GetText(column, bracketed).view());
}

// ---------------------------------------------------------------------------
// Number texts and totals of a block

namespace {

// Both tables must keep the lengths that GetNumberText passes to Cycle, 26 and 48.
const char* const kLetters[26] = {"ａ", "ｂ", "ｃ", "ｄ", "ｅ", "ｆ", "ｇ", "ｈ", "ｉ", "ｊ", "ｋ", "ｌ", "ｍ",
                                  "ｎ", "ｏ", "ｐ", "ｑ", "ｒ", "ｓ", "ｔ", "ｕ", "ｖ", "ｗ", "ｘ", "ｙ", "ｚ"};
const char* const kIroha[48] = {"イ", "ロ", "ハ", "ニ", "ホ", "ヘ", "ト", "チ", "リ", "ヌ", "ル", "ヲ",
                                "ワ", "カ", "ヨ", "タ", "レ", "ソ", "ツ", "ネ", "ナ", "ラ", "ム", "ウ",
                                "ヰ", "ノ", "オ", "ク", "ヤ", "マ", "ケ", "フ", "コ", "エ", "テ", "ア",
                                "サ", "キ", "ユ", "メ", "ミ", "シ", "ヱ", "ヒ", "モ", "セ", "ス", "ン"};

int Cycle(int n, int period) {
  // Numbers count from 1 and wrap: with period 26, 1 and 27 give index 0, and 0 gives 25 because
  // the negative remainder is lifted by one period. The 64-bit step keeps the subtraction from
  // overflowing at the smallest int.
  const long long r = (static_cast<long long>(n) - 1) % period;
  return int(r < 0 ? r + period : r);
}

}  // namespace

CString CTriangleBlock::GetNumberText(int number) const {
  switch (m_NumMojiCode) {
    case 0:
      return CString::Formatted("%d", number);
    case 1:
      return CString(kLetters[Cycle(number, 26)]);
    case 2:
      return CString(kIroha[Cycle(number, 48)]);
    default:
      return CString();
  }
}

double CTriangleBlock::GetTotalArea(int bracketed) const {
  double sum = 0.0;
  // Adds areas already rounded per figure, so the result can differ from rounding the exact sum
  // once.
  for (const CTriangle* t : m_Triangles) sum += t->GetValue(4, bracketed);
  return sum;
}

CString CTriangleBlock::GetTotalAreaText(int bracketed) const {
  return AreaEngine().Format(GetTotalArea(bracketed), bracketed ? kKindKakkoArea : kKindArea);
}

CString CBlockArray::GetGroupAreaText(int blockIndex) const {
  const CTriangleBlock* block = GetBlock(blockIndex);
  if (!block) return CString();
  double total = 0.0, bracketed = 0.0;
  const int g = block->m_Group;
  // A negative group means the block stands alone; otherwise every block with the same group
  // number is added, wherever it is in the array.
  if (g < 0) {
    total = block->GetTotalArea(0);
    bracketed = block->GetTotalArea(1);
  } else {
    for (const CTriangleBlock* b : m_Blocks) {
      if (b->m_Group != g) continue;
      total += b->GetTotalArea(0);
      bracketed += b->GetTotalArea(1);
    }
  }
  const CAreaEngine& e = AreaEngine();
  CString text = CString("面積: ") + e.Format(total, kKindArea);
  // The bracketed total is left out when it is zero.
  if (bracketed > 0.0) text += CString(" (") + e.Format(bracketed, kKindKakkoArea) + ")";
  return text;
}
