#include "framework/typedpoint.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "interfaces/win/numtext.h"

namespace {

// The program's pi of degree conversions.
constexpr double kPi = 3.141592654;

double UsableScale(double scale) { return (scale == 0.0 || !std::isfinite(scale)) ? 1.0 : scale; }

// In the real units the y axis is stretched by the vertical ratio.
bool RealUnit(int unit) { return unit == 0 || unit == 1; }

// The decimal number at the start of `s` (blanks skipped): sign, digits,
// fraction and exponent; reading stops at the first character that cannot
// continue the number.  Nothing readable gives 0.  Hexadecimal forms and the
// words "INF" and "NAN" are not numbers here.
double LeadingDecimal(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  const size_t start = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  size_t end = i;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    size_t expDigits = 0;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j, ++expDigits;
    if (expDigits > 0) end = j;
  }
  // The span is a plain decimal number now; overflow gives infinity, which
  // the caller refuses.
  return numtext::Atof(s.substr(start, end - start));
}

// The text with its ASCII letters in upper case; other bytes (the bytes of
// multi-byte characters) stay as they are.
std::string AsciiUpper(const char* text) {
  std::string t = text ? text : "";
  for (char& c : t)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return t;
}

// The value after the first occurrence of a keyword: the text after it is cut
// at the first of the letters X, Y, D, A, L and read as a decimal number.
bool KeywordValue(const std::string& text, const char* keyword, double& value) {
  if (text.empty()) return false;
  const size_t pos = text.find(keyword);
  if (pos == std::string::npos) return false;
  std::string_view rest(text);
  rest.remove_prefix(pos + std::strlen(keyword));
  const size_t cut = rest.find_first_of("XYDAL");
  if (cut != std::string_view::npos) rest = rest.substr(0, cut);
  value = LeadingDecimal(rest);
  return true;
}

}  // namespace

double ConvUnitToPaper(double v, double scale, int unit) {
  scale = UsableScale(scale);
  switch (unit) {
    case 0: return v / scale;
    case 1: return v / scale * 1000.0;
    case 3: return v * 1000.0;
    default: return v;
  }
}

double ConvPaperToUnit(double mm, double scale, int unit) {
  scale = UsableScale(scale);
  switch (unit) {
    case 0: return mm * scale;
    case 1: return mm * scale / 1000.0;
    case 3: return mm / 1000.0;
    default: return mm;
  }
}

bool ParseTypedPoint(const char* text, const CDPoint& last, const TypedPointFrame& frame, CDPoint& out) {
  const std::string t = AsciiUpper(text);
  const int unit = frame.unit;
  const double k = frame.ratio;
  auto conv = [&](double v) { return ConvUnitToPaper(v, frame.scale, unit); };

  // What absolute values are measured from.
  CDPoint base(0, 0), baseValue(0, 0);
  if (unit == 0) {
    base = frame.originPoint;
    baseValue = CDPoint(frame.originValue.x * 1000.0, frame.originValue.y * 1000.0);
  } else if (unit == 1) {
    base = frame.originPoint;
    baseValue = frame.originValue;
  }
  const double ky = RealUnit(unit) ? k : 1.0;

  double x = last.x, y = last.y;
  bool haveX = true, haveY = true;
  double v = 0.0;
  bool haveL = false, haveW = false, haveH = false;
  double lc = 0.0, wc = 0.0, hc = 0.0;

  if (KeywordValue(t, "DX", v)) {
    x = conv(v) + last.x;
  } else if (KeywordValue(t, "X", v)) {
    x = conv(v - baseValue.x) + base.x;
  } else if (KeywordValue(t, "L", v)) {
    lc = conv(v);
    haveL = true;
  } else if (KeywordValue(t, "W", v)) {
    wc = conv(v);
    haveW = true;
  } else if (KeywordValue(t, "H", v)) {
    hc = conv(v);
    haveH = true;
  } else {
    haveX = false;
  }
  // A length or width without its angle or slope gives no x of its own.
  if (haveL || haveW || haveH) haveX = false;

  if (KeywordValue(t, "DY", v)) {
    y = conv(v * ky) + last.y;
  } else if (KeywordValue(t, "Y", v)) {
    // The read-out shows (y - origin) * scale / k + origin value: undo it in
    // that order, so that the ratio applies to the distance from the origin.
    y = conv((v - baseValue.y) * ky) + base.y;
  } else if (KeywordValue(t, "A", v)) {
    if (haveL) {
      const double a = v / 180.0 * kPi;
      x = last.x + lc * std::cos(a);
      y = last.y + lc * std::sin(a);
      haveX = true;
    } else {
      haveY = false;
    }
  } else if (KeywordValue(t, "WK", v)) {
    if (haveW) {
      x = last.x + wc;
      y = last.y + wc * v * k;
      haveX = true;
    } else {
      haveY = false;
    }
  } else if (KeywordValue(t, "HK", v)) {
    if (haveH) {
      x = last.x + hc * v;
      y = last.y + hc * k;
      haveX = true;
    } else {
      haveY = false;
    }
  } else {
    haveY = false;
  }

  if (!haveX && !haveY) return false;
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  out = CDPoint(x, y, last.flag);
  return true;
}

bool ReadOutValues(int mode, const CDPoint& p, const CDPoint* previous, const TypedPointFrame& frame, double& a,
                   double& b) {
  const int unit = frame.unit;
  const double scale = UsableScale(frame.scale);
  const double k = (frame.ratio == 0.0 || !std::isfinite(frame.ratio)) ? 1.0 : frame.ratio;
  const CDPoint& o = frame.originPoint;
  const CDPoint& val = frame.originValue;
  switch (mode) {
    case TP_ABSOLUTE:
      if (unit == 0) {
        a = (p.x - o.x) * scale + val.x * 1000.0;
        b = (p.y - o.y) * scale / k + val.y * 1000.0;
      } else if (unit == 1) {
        a = (p.x - o.x) * scale / 1000.0 + val.x;
        b = (p.y - o.y) * scale / k / 1000.0 + val.y;
      } else if (unit == 3) {
        a = p.x / 1000.0;
        b = p.y / 1000.0;
      } else {
        a = p.x;
        b = p.y;
      }
      return true;
    case TP_RELATIVE: {
      if (!previous) return false;
      const double dx = p.x - previous->x, dy = p.y - previous->y;
      a = ConvPaperToUnit(dx, scale, unit);
      b = ConvPaperToUnit(dy, scale, unit);
      if (RealUnit(unit)) b /= k;
      return true;
    }
    case TP_POLAR: {
      if (!previous) return false;
      const double len = std::hypot(p.x - previous->x, p.y - previous->y);
      a = ConvPaperToUnit(len, scale, unit);
      b = std::atan2(p.y - previous->y, p.x - previous->x) * 180.0 / kPi;
      return true;
    }
    default:
      return false;
  }
}

CString ReadOutText(int mode, const CDPoint& p, const CDPoint* previous, const TypedPointFrame& frame) {
  double a = 0.0, b = 0.0;
  if (!ReadOutValues(mode, p, previous, frame, a, b)) return CString();
  if (mode == TP_POLAR) return CString::Formatted("L %.3lf , A %.3lf", a, b);
  return CString::Formatted("x %.3lf , y %.3lf", a, b);
}

CString MakeTypedPointText(int mode, const CString& field1, const CString& field2) {
  static const char* const kFormats[TP_MODE_COUNT] = {"x %s ,y %s", "dx %s ,dy %s", "l %s ,a %s", "w %s ,wk %s",
                                                      "h %s ,hk %s"};
  if (mode < 0 || mode >= TP_MODE_COUNT) return CString();
  return CString::Formatted(kFormats[mode], field1.c_str(), field2.c_str());
}
