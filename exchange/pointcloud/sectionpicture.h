#pragma once
// The pictures of a point-cloud section set: every section's points drawn
// into a picture of 2048 x 1024 pixels (32 bits per pixel) and written as a
// TIFF file beside its point file, and each section's extent in real metres.
//
// One height range serves every section: the largest max_hight - min_hight
// of the set.  A section spans (-armleft, min_hight) to (armright,
// min_hight + range), so all sections have one width and one height and
// each starts at its own lowest height.  The picture is stretched to fill
// 2048 x 1024; the image stroke restores the proportions by spanning the
// extent on the sheet.
//
// A point of the file sets the one pixel at column trunc((x - left) * 2048 /
// width + 0.5) and row 1024 - trunc((y - bottom) * 1024 / range + 0.5)
// (trunc toward zero, row 0 at the top), a later point over an earlier one;
// positions outside the picture draw nothing.  The points go straight into
// the picture while the file is read: nothing is kept per point, so memory
// does not grow with the file.  With no width or no height range no point
// lands in the picture, which then holds the background only.
#include <cstdint>
#include <vector>

#include "exchange/pointcloud/tarvodata.h"

class SectionPicture {
 public:
  static constexpr int kWidth = 2048;
  static constexpr int kHeight = 1024;

  SectionPicture() : m_pixels(size_t(kWidth) * kHeight) {}

  // Fills the picture with a Windows colour value (red in the low byte).
  void Fill(unsigned colour);
  // Sets one pixel; nothing outside the picture.
  void Set(int column, int row, unsigned colour) {
    if (column >= 0 && column < kWidth && row >= 0 && row < kHeight) m_pixels[size_t(row) * kWidth + column] = colour;
  }
  unsigned Get(int column, int row) const { return m_pixels[size_t(row) * kWidth + column]; }

  // The picture as TIFF bytes: RGB with an alpha sample (always opaque),
  // 8 bits each, deflate-compressed.  False (with the reason) when libtiff
  // fails.
  bool EncodeTiff(std::string& bytes, CString& reason) const;
  // Writes the TIFF to `path` (temporary file and rename: a failed write
  // leaves an existing file as it was).
  bool WriteTiff(const CString& path, CString& reason) const;

 private:
  std::vector<std::uint32_t> m_pixels;  // Windows colour values, row 0 at the top
};

// The height range of a set (the largest max - min of its sections; -9e32
// for none).
double TarvoHeightRange(const TarvoSet& set);

// What rendering the pictures of a set met.
struct SectionPictureReport {
  int written = 0;
  // Pictures that could not be written, each "path: reason".
  std::vector<CString> failed;
};

// Draws and writes the picture of every section in order and sets the
// sections' extents.  A section whose point file cannot be opened gets no
// picture and keeps an empty extent; so does one without a valid point
// line (its picture then holds the background only).  `whiteBackground`
// non-zero: white background, else black.
SectionPictureReport RenderSectionPictures(TarvoSet& set, int whiteBackground);
