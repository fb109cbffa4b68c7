#pragma once
// The outline font families installed on this system, as the program's
// font lists offer them (EnumFontFamilies with TrueType fonts).
#include <vector>

#include "interfaces/win/cstring.h"
#include "interfaces/win/dc.h"

// The character set a family gets is decided here once, and files and
// settings keep it with the face name: SHIFTJIS_CHARSET (128) for a family
// that writes Japanese (Qt's writing system Japanese), ANSI_CHARSET (0) for
// every other family.  The program's default face "ＭＳ ゴシック" is kept
// with -1 (the default font) by the font lists, never enumerated here.
struct FontFamilyInfo {
  CString faceName;
  int charSet = ANSI_CHARSET;  // SHIFTJIS_CHARSET for families that write Japanese
};

// Scalable families in the system's order; empty when no font system is
// running (no application object).
std::vector<FontFamilyInfo> EnumOutlineFontFamilies();
