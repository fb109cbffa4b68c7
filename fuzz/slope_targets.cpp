// The slope files and the settings profile: readers that refuse with their
// own messages and never touch what they were given on a refusal.
#include <sstream>
#include <string>
#include <string_view>

#include "settings/profile_file.h"
#include "settings/profile_values.h"
#include "fuzz/fuzz_targets.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/profile_binding.h"
#include "slope/anchors/ancfile.h"
#include "slope/anchors/anchor.h"
#include "slope/anchors/anctype.h"
#include "slope/area/contour.h"
#include "slope/area/triblock.h"
#include "slope/area/txnfile.h"

int fuzz::AnchorFile(const uint8_t* data, size_t size) {
  CAncArray grid;
  CAncTypeArray types;
  CArchive ar(std::string_view(reinterpret_cast<const char*>(data), size));
  (void)SerializeAnc(ar, grid, types);
  return 0;
}

int fuzz::SlopeText(const uint8_t* data, size_t size) {
  // The file is CP932; the parser takes the text.
  std::string text;
  cp932::Decode(std::string_view(reinterpret_cast<const char*>(data), size), text);
  CBlockArray site;
  CString error;
  (void)CSlopeFile::Parse(text, site, &error);
  return 0;
}

int fuzz::SlopePolylines(const uint8_t* data, size_t size) {
  CBlockArray site;
  CString error;
  (void)site.ImportPolylinesText(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  return 0;
}

int fuzz::ContourGrid(const uint8_t* data, size_t size) {
  contour::Grid grid;
  CString why;
  if (!contour::ParseGrid(std::string_view(reinterpret_cast<const char*>(data), size), grid, why)) return 0;
  // A grid that was taken is traced and sampled, inside and beyond it.
  double lo = 0, hi = 0;
  grid.MinMax(lo, hi);
  (void)contour::TraceLevel(grid, lo + (hi - lo) / 3);
  (void)grid.ValueAt(CDPoint(grid.xorigin + grid.xstep / 2, grid.yorigin));
  (void)grid.ValueAt(CDPoint(grid.Right() + 1e9, grid.Top() - 1e9));
  return 0;
}

int fuzz::Profile(const uint8_t* data, size_t size) {
  static const bool registered = [] {
    RegisterAppProfileKeys();
    return true;
  }();
  (void)registered;
  profile::Bindings();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  while (std::getline(in, line)) CProfileFile::ApplyLine(line);
  (void)CProfileFile::Render();
  return 0;
}
