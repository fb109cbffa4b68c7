#pragma once
// The slope-face site as a text file (".txn", file type "法面ﾌｧｲﾙ"):
// CP932, one item a line, lines ending in CR LF (LF alone is read too).
//
// Reading parses into a fresh site and replaces the caller's site only when
// the whole file was read; a refused file leaves the site as it was.
// Writing goes to a temporary file beside the target, renamed over it when
// complete.  Neither function shows anything or marks the slope data saved
// or unsaved: the caller does that from the result.
#include <string>
#include <string_view>

#include "interfaces/win/cstring.h"

class CBlockArray;
struct CCom100Settings;

class CSlopeFile {
 public:
  // Writes the site.  1 on success; 0 with *error set (the text the user is
  // shown) when the file cannot be written completely.  The site is not
  // changed either way.
  static int WriteStream(const CBlockArray& site, const CString& path, CString* error = nullptr);
  // Replaces the blocks, site name, scale and coordinate type of `site` by
  // the file's (the drawing and table settings stay), makes block 0 current
  // and, when `settings` are given, sets their defXYZtypeGeo from the file.  A file without blocks
  // (an empty file, or one of other keys only) gives the site one empty
  // block "1".  1 on success; 0 with *error set, and `site` untouched, when
  // the file cannot be read (a folder among them) or is refused: not CP932
  // text, a scale of 0, a count that the lines after it do not match, a
  // figure or point line that does not read, a first number out of range.
  // A path ending in ".tvq" is a point-cloud polyline file: its faces
  // become the site's blocks (CBlockArray::ImportPolylines, through a
  // fresh site) and the drawing and table settings are reset to the
  // command-100 settings; `note` (when given) receives what the user should
  // know about the import (points without a height, strips split), empty
  // when nothing.
  static int ReadStream(CBlockArray& site, const CString& path, CString* error = nullptr,
                        CCom100Settings* settings = nullptr, CString* note = nullptr);
  static int ReadPolylines(CBlockArray& site, const CString& path, CString* error, CString* note);

  // The site name of a file (its first "GBNAME" line, the whole value as
  // the reader takes it), without reading the rest.  False when the file
  // cannot be read or is no CP932 text; true, with `name` as it was, when
  // it has no such line.
  static bool ReadSiteName(const CString& path, CString& name);

  // The file's text (UTF-8, CR LF line ends) for a site.
  static std::string Format(const CBlockArray& site);
  // Parses file text (UTF-8) into `out`, which should be a new site.
  // Returns false with *error set (line number first) on a damaged text.
  // `xyzRead` tells whether the text gave the coordinate type.
  static bool Parse(std::string_view text, CBlockArray& out, CString* error, bool* xyzRead = nullptr);

  // Extension of the point-cloud polyline files.
  static constexpr const char* kPolylineExt = ".tvq";
};
