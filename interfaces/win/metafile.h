#pragma once
// A device context that records an enhanced metafile (EMF) instead of
// painting pixels.  What is drawn on its CDC (lines, figures, filled shapes,
// texts with their logical fonts, pens and brushes, pictures) becomes EMF
// records; the picture's logical units are 0.1 mm with y upward
// (MM_LOMETRIC), so a point (x, y) in paper millimetres is drawn at
// (x × 10, y × 10).
//
// Recording is bounded: a picture that would grow past its byte limit, or
// coordinates that the records cannot hold, end the recording as failed,
// and Close then gives no bytes at all rather than half a picture.
#include <cstddef>
#include <memory>
#include <string>

#include "interfaces/win/cstring.h"
#include "interfaces/win/wintypes.h"

class CDC;

class CMetaFileDC {
 public:
  // A picture larger than this is refused.
  static constexpr size_t kDefaultMaxBytes = size_t(256) << 20;

  CMetaFileDC();
  ~CMetaFileDC();
  CMetaFileDC(const CMetaFileDC&) = delete;
  CMetaFileDC& operator=(const CMetaFileDC&) = delete;

  // Starts a picture whose frame is `frame` in 0.01 mm of the reference
  // device (y downward, so the paper rectangle (x1, y1)-(x2, y2) in mm has
  // the frame (x1·100, −y2·100)-(x2·100, −y1·100)); the rectangle is
  // normalised here.  The description is stored as the header's text.
  // False when the frame is empty or too large for the records.
  bool Create(const CRect& frame, const CString& description, size_t maxBytes = kDefaultMaxBytes);
  // The context to draw on (logical units 0.1 mm, y upward); null before
  // Create and after Close.
  CDC* GetDC();
  // Ends the picture: its bytes, or empty when nothing was started or the
  // recording failed.
  std::string Close();
  // Whether the recording has failed so far.
  bool Failed() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> d;
};
