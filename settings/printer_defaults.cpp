/*
 * Keeps the last used printer page values and translates between them and a page layout in
 * millimetres. Print dialogs exchange raw values through GetPrinterDefaults and
 * SetPrinterDefaults, which share the one AppPrinterDefaults object. The layout functions work on
 * whichever defaults object they are given and use the paper table for known sizes.
 */
#include "settings/printer_defaults.h"

#include <algorithm>
#include <cmath>

namespace {

struct PaperCode {
  short code;
  double width, height;  // portrait, mm
};

// Width must not exceed height in an entry, because DefaultsFromPageLayout sorts the sides before
// it compares.
constexpr PaperCode kPaperCodes[] = {
    {1, 215.9, 279.4},  // Letter
    {5, 215.9, 355.6},  // Legal
    {8, 297, 420},      // A3
    {9, 210, 297},      // A4
    {11, 148, 210},     // A5
    {12, 257, 364},     // B4 (JIS)
    {13, 182, 257},     // B5 (JIS)
    {66, 420, 594},     // A2
};

}  // namespace

CPrinterDefaults& AppPrinterDefaults() {
  static CPrinterDefaults d;
  return d;
}

void GetPrinterDefaults(const PrinterPageValues* page) {
  if (!page) return;
  CPrinterDefaults& d = AppPrinterDefaults();
  // Zeros are stored as well; SetPrinterDefaults leaves them out on the way back.
  d.dmOrientation = page->dmOrientation;
  d.dmPaperSize = page->dmPaperSize;
  d.dmPaperLength = page->dmPaperLength;
  d.dmPaperWidth = page->dmPaperWidth;
}

void SetPrinterDefaults(PrinterPageValues* page) {
  if (!page) return;
  const CPrinterDefaults& d = AppPrinterDefaults();
  if (d.dmOrientation == 1 || d.dmOrientation == 2) page->dmOrientation = d.dmOrientation;
  if (d.dmPaperSize != 0) page->dmPaperSize = d.dmPaperSize;
  if (d.dmPaperLength > 0 && d.dmPaperWidth > 0) {
    page->dmPaperLength = d.dmPaperLength;
    page->dmPaperWidth = d.dmPaperWidth;
  }
}

// For an unknown code both outputs stay untouched.
bool PaperCodeSize(short code, double& widthMm, double& heightMm) {
  for (const PaperCode& p : kPaperCodes) {
    if (p.code == code) {
      widthMm = p.width;
      heightMm = p.height;
      return true;
    }
  }
  return false;
}

bool PageLayoutFromDefaults(const CPrinterDefaults& d, bool& landscape, double& widthMm, double& heightMm) {
  landscape = d.dmOrientation == 2;
  // An explicit size wins over the paper code; a width of 2100 tenths gives 210 mm. landscape is
  // set even when no size is found.
  if (d.dmPaperLength > 0 && d.dmPaperWidth > 0) {
    widthMm = d.dmPaperWidth / 10.0;
    heightMm = d.dmPaperLength / 10.0;
    return true;
  }
  return PaperCodeSize(d.dmPaperSize, widthMm, heightMm);
}

void DefaultsFromPageLayout(CPrinterDefaults& d, bool landscape, double widthMm, double heightMm) {
  d.dmOrientation = landscape ? 2 : 1;
  // Sorted to portrait, so 297 x 210 is found as A4, code 9.
  double w = std::min(widthMm, heightMm), h = std::max(widthMm, heightMm);
  for (const PaperCode& p : kPaperCodes) {
    // The tolerance lets rounded sizes match: 216 x 279 differs from Letter by 0.1 and 0.4 mm.
    if (std::fabs(p.width - w) <= 0.5 && std::fabs(p.height - h) <= 0.5) {
      d.dmPaperSize = p.code;
      // Must be zeroed, as an older explicit size would otherwise override the code just stored.
      d.dmPaperLength = 0;
      d.dmPaperWidth = 0;
      return;
    }
  }
  auto tenths = [](double mm) {
    double v = std::round(mm * 10.0);
    // Clamped before the cast so that it fits a short; the largest size kept is 3276.7 mm.
    return short(std::clamp(v, 0.0, 32767.0));
  };
  d.dmPaperSize = kPaperCodeUser;
  d.dmPaperWidth = tenths(w);
  d.dmPaperLength = tenths(h);
}
