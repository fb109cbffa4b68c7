#pragma once
// Part files (".zrp") and hatch-pattern files (".hat"): one layout for both.
//
//   1. the preview picture (CDib's own layout);
//   2. the extent: first corner x, y, second corner x, y (little-endian
//      IEEE doubles, paper mm; the corner with the smaller coordinates first);
//   3. a stroke list (the stroke-list layout) holding exactly one CBlock
//      whose name is the path the file was written to, with the stored
//      strokes, the drawing's line-type table and its layer table.
//
// No magic number or header of its own: the file begins with the picture.
// The serialisers write and read their version-1.04 layouts: the version is
// set on the file's own archive, nothing program-wide changes.  A hatch
// pattern holds straight lines only; its extent is the pattern's repeat cell.
#include <memory>

#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/vuxsub2/strokes/dib.h"
#include "interfaces/win/cstring.h"

class CMyObList;
class CLTypeArray;
class CLayerActivation;

namespace partfile {

// The layout version of every part and pattern file.
constexpr int kVersion = 104;
// The header text that names that version.
extern const char* const kVersionHeader;  // "ZOREK5 ver1.04 DATE 1998/03/17"

// What a file holds.
struct Contents {
  CDib picture;
  CDPoint lo, hi;                   // the stored extent
  std::unique_ptr<CMyObList> list;  // the list as read (owns its strokes)
  Contents();
  ~Contents();
  Contents(Contents&&) noexcept;
  Contents& operator=(Contents&&) noexcept;
};

// The bytes of a file: `strokes` stay the caller's (the block only borrows
// them while it is written).  `path` becomes the block's name.  Throws
// CArchiveException when a stroke cannot be written (a text CP932 cannot
// hold).
std::string Encode(const CString& path, const CDib& picture, const CDPoint& lo, const CDPoint& hi,
                   const CMyObList& strokes, const CLTypeArray* lineTypes, const CLayerActivation* layers);

// Writes a file through a temporary file renamed over `path` once complete:
// a failure leaves an old file as it was.  False with `error` saying why.
bool Write(const CString& path, const CDib& picture, const CDPoint& lo, const CDPoint& hi, const CMyObList& strokes,
           const CLTypeArray* lineTypes, const CLayerActivation* layers, CString& error);

// Reads the whole file.  False with `error` for a file that cannot be read
// or is damaged; `out` is then unchanged.  Every count is checked against
// the bytes that remain before anything is allocated.
bool Read(const CString& path, Contents& out, CString& error);
bool Decode(const std::string& bytes, Contents& out, CString& error);

// Reads the preview picture only (the browser's thumbnails).  A file that
// begins with an archive string whose first six characters are "ZOREK5"
// has that string skipped.  The picture must be one that may be decoded
// (CDib::IsDecodable): a damaged header is refused here, before drawing.
bool ReadPicture(const CString& path, CDib& out, CString& error);
bool DecodePicture(const std::string& bytes, CDib& out, CString& error);

}  // namespace partfile
