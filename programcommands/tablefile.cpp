/*
 * Renders strokes as the text records of the table file. RenderTableRecords goes over the strokes
 * twice: first to find the lower-left corner of their extent, then to write lines and texts
 * relative to it. LookOf supplies width, colour and pattern for a record, and TableNumber formats
 * the coordinates and text sizes.
 */
#include "programcommands/tablefile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"

std::string TableNumber(double v) {
  if (v == 0) v = 0;  // no "-0"
  char buf[64];
  // to_chars ignores the locale, so the decimal sign is a point. Six significant digits turn
  // 123.4567 into "123.457" and 1234567 into "1.23457e+06".
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  return std::string(buf, r.ptr);
}

namespace {

struct LineLook {
  int width = 1;
  COLORREF color = RGB(0, 0, 0);
  int pattern = 0;
};

// The stroke's own index goes first, then its layer's, then 0. In a table of 8, index -1 on a
// layer with line type 3 gives 3, while index 12 gives 0.
LineLook LookOf(const CStroke& s, const CLTypeArray* ltypes, const CLayerActivation* layers) {
  LineLook look;
  if (!ltypes || ltypes->GetSize() == 0) return look;
  int index = s.GetProperty(PROP_LTYPE);
  if (index < 0 && layers)
    if (const CLayer* layer = layers->GetLayer(s.GetProperty(PROP_LAYER))) index = layer->GetDependLinetypeId();
  if (index < 0 || index >= ltypes->GetSize()) index = 0;
  const CLineType2* lt = ltypes->GetAt(index);
  if (!lt) return look;
  look.width = lt->GetWidth();
  look.color = lt->GetColor();
  look.pattern = lt->GetKind();
  return look;
}

// RGB(255, 128, 0) becomes "FFFF8000"; the leading FF is fixed.
std::string Colour(COLORREF c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "FF%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return buf;
}

}  // namespace

std::string RenderTableRecords(const std::vector<CStroke*>& strokes, const CLTypeArray* ltypes,
                               const CLayerActivation* layers) {
  // The extent of everything handed over (every kind counts, as the copies
  // of the selection are moved together).
  double minX = 0, minY = 0;
  // Lets the first extent replace the starting zeros. With strokes beginning at x 50 and 80, minX
  // becomes 50 and they are written at 0 and 30; without the flag it would stay 0.
  bool any = false;
  for (const CStroke* s : strokes) {
    CDPoint lo, hi;
    if (!s || !s->GetMinMax(lo, hi)) continue;
    if (!any || lo.x < minX) minX = lo.x;
    if (!any || lo.y < minY) minY = lo.y;
    any = true;
  }
  std::string out;
  auto num = [&](double v) { return TableNumber(v); };
  for (const CStroke* s : strokes) {
    if (!s) continue;
    if (s->GetStrokeType() == STROKE_LINE) {
      const auto& line = static_cast<const CLine&>(*s);
      const LineLook look = LookOf(*s, ltypes, layers);
      // Three points give two records. Testing i + 1 means that an empty or one-point line writes
      // nothing.
      for (int i = 0; i + 1 < line.GetSize(); ++i) {
        const CDPoint* a = line.GetPt(i);
        const CDPoint* b = line.GetPt(i + 1);
        out += "Ln," + num(a->x - minX) + "," + num(a->y - minY) + "," + num(b->x - minX) + "," +
               num(b->y - minY) + "," + std::to_string(look.width) + "," + Colour(look.color) + "," +
               std::to_string(look.pattern) + "\r\n";
      }
    } else if (s->GetStrokeType() == STROKE_TEXT) {
      const auto& text = static_cast<const CText&>(*s);
      CDPoint lo, hi;
      // A text without an extent has no box to write and is left out.
      if (!text.GetMinMax(lo, hi)) continue;
      const LineLook look = LookOf(*s, ltypes, layers);
      const CString font = text.GetFontName().IsEmpty() ? CString("ＭＳ ゴシック") : text.GetFontName();
      // The text is quoted and escaped, so commas and line breaks in it do not split the record.
      out += "Tx," + num(lo.x - minX) + "," + num(lo.y - minY) + "," + num(hi.x - minX) + "," + num(hi.y - minY) +
             "," + font.str() + "," + num(text.GetHeight()) + "," + num(text.GetWidth()) + "," +
             Colour(look.color) + ",\"" + EscapeTableText(text.GetString().view()) + "\"\r\n";
    }
  }
  return out;
}
