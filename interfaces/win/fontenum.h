#pragma once
// The outline font families installed on this system, as the program's
// font lists offer them (EnumFontFamilies with TrueType fonts).
#include <vector>

#include "interfaces/win/cstring.h"
#include "interfaces/win/dc.h"

struct FontFamilyInfo {
  CString faceName;
  int charSet = ANSI_CHARSET;  // SHIFTJIS_CHARSET for families that write Japanese
};

// Scalable families in the system's order; empty when no font system is
// running (no application object).
std::vector<FontFamilyInfo> EnumOutlineFontFamilies();
