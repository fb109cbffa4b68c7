/*
 * Independent calculations that share no state: each result follows from the arguments alone.
 * Numeric edge cases end in a neutral result, such as no ticks or a zoom factor of 1.
 */
#include "view/viewrules.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "interfaces/win/cp932.h"

namespace viewrules {

RulerStep ComputeRulerStep(double span) {
  RulerStep r;
  if (!std::isfinite(span) || !(span > 0.0)) return r;
  const double d = span / 10.0;
  // Truncation goes toward zero, so g lies in 1..10 for d of 1 or more but in 0.1..1 below that,
  // hence the branches under 1. Span 300 gives d 30, e 10, g 3, step 20; span 3 gives step 0.5.
  const double e = std::pow(10.0, std::trunc(std::log10(d)));
  if (!std::isfinite(e) || !(e > 0.0)) return r;
  const double g = d / e;
  double step = e;
  if (g < 0.2) step = e * 0.2;
  else if (g < 0.5) step = e * 0.5;
  else if (g > 5.0) step = e * 5.0;
  else if (g > 2.0) step = e * 2.0;
  if (!std::isfinite(step) || !(step > 0.0)) return r;
  r.ok = true;
  r.step = step;
  r.decimals = std::max(0, int(std::trunc(0.99 - std::log(step) / 2.0)));
  return r;
}

double WheelZoomFactor(int delta) {
  auto one = [](double dd) { return dd * 0.001 + 1.008; };
  // Beyond one notch the straight line would reach zero at -1008; powers avoid that, so -240 gives
  // 0.888 squared, about 0.789.
  if (delta >= -120 && delta <= 120) return one(delta);
  // Whole notches one after another, then the rest.
  const double notches = std::abs(double(delta)) / 120.0;
  const double f = std::pow(one(delta > 0 ? 120 : -120), notches);
  return f > 0.0 && std::isfinite(f) ? f : 1.0;
}

SheetTab ComputeSheetTab(int left, int right, int top) {
  SheetTab t;
  const int w = right - left;
  t.height = std::min(w / 50, 12);
  t.width = std::min(w / 4, 220);
  t.chamfer = t.height / 5;
  t.rect = CRect(left, top - t.height, left + t.width, top + 1);
  // The rectangle is one pixel taller than height, so text needs a sheet at least 500 wide.
  t.hasText = t.rect.bottom - t.rect.top > 10;
  return t;
}

CString FitTabText(const CString& text, int tabWidth) {
  const int bytes = Cp932Length(text);
  if (bytes * 5 <= tabWidth - 5) return text;
  // Width 100 passes 19 bytes whole; longer text keeps at most 16.
  const int keep = tabWidth / 5 > 3 ? tabWidth / 5 - 4 : 0;
  // Whole characters while their Shift-JIS bytes fit into `keep`.
  const std::string& s = text.str();
  size_t cut = 0;
  int used = 0;
  while (cut < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[cut]);
    // The UTF-8 lead byte gives the length; a stray byte counts as one, and the next line stops a
    // cut-off sequence overrunning the string.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    n = std::min(n, s.size() - cut);
    const int w = cp932::Length(std::string_view(s).substr(cut, n));
    if (used + w > keep) break;
    used += w;
    cut += n;
  }
  return CString(s.substr(0, cut)) + "…";
}

bool IsDroppedPicture(const CString& path) {
  const std::string& s = path.str();
  const size_t dot = s.rfind('.');
  // A slash after the last dot means the dot belongs to a directory name.
  if (dot == std::string::npos || s.find('/', dot) != std::string::npos) return false;
  std::string ext = s.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  for (const char* known : {".jpg", ".jpeg", ".tif", ".tiff", ".bmp", ".png"})
    if (ext == known) return true;
  return false;
}

}  // namespace viewrules
