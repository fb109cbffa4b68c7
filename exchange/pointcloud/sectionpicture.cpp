/*
 * Draws the points of each section into one pixel buffer and writes it out as a TIFF.
 * RenderSectionPictures refills the same buffer for every section, streams the point file into it
 * line by line, stores the extent in the section and then has the picture written. The TIFF is
 * first encoded completely in memory, with libtiff working on a std::string through the callbacks
 * here, and only the finished bytes go to disk. libtiff's error texts collect in a per-thread
 * string that becomes the reason on failure.
 */
#include "exchange/pointcloud/sectionpicture.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "interfaces/win/file_replace.h"

namespace {

// libtiff's messages of the current encoding, instead of its default
// printing to the standard error.
thread_local std::string t_tiffError;

// One failure can report several messages; they are joined with "; ", each cut to the size of the
// buffer.
void TiffErrorHandler(const char* module, const char* fmt, va_list ap) {
  char text[512];
  std::vsnprintf(text, sizeof text, fmt, ap);
  if (!t_tiffError.empty()) t_tiffError += "; ";
  if (module) t_tiffError += std::string(module) + ": ";
  t_tiffError += text;
}

void TiffWarningHandler(const char*, const char*, va_list) {}

// A TIFF file in memory for TIFFClientOpen.
struct MemoryFile {
  std::string* bytes;
  toff_t pos = 0;
};

tmsize_t MemRead(thandle_t h, void* buf, tmsize_t n) {
  auto* f = static_cast<MemoryFile*>(h);
  // A position at or past the end reads nothing; otherwise the count may be shorter than asked.
  if (f->pos >= f->bytes->size()) return 0;
  const size_t count = std::min<size_t>(size_t(n), f->bytes->size() - f->pos);
  std::memcpy(buf, f->bytes->data() + f->pos, count);
  f->pos += count;
  return tmsize_t(count);
}

tmsize_t MemWrite(thandle_t h, void* buf, tmsize_t n) {
  auto* f = static_cast<MemoryFile*>(h);
  const size_t end = size_t(f->pos) + size_t(n);
  // Growing the string fills any gap left by a seek past the end with zero bytes.
  if (end > f->bytes->size()) f->bytes->resize(end);
  std::memcpy(f->bytes->data() + f->pos, buf, size_t(n));
  f->pos = end;
  return n;
}

toff_t MemSeek(thandle_t h, toff_t off, int whence) {
  auto* f = static_cast<MemoryFile*>(h);
  toff_t base = 0;
  if (whence == SEEK_CUR) base = f->pos;
  else if (whence == SEEK_END) base = f->bytes->size();
  // Nothing is resized here; a position past the end takes effect only at the next write.
  f->pos = base + off;
  return f->pos;
}

// The string belongs to the caller of EncodeTiff, so closing has nothing to release.
int MemClose(thandle_t) { return 0; }
toff_t MemSize(thandle_t h) { return static_cast<MemoryFile*>(h)->bytes->size(); }
// Zero tells libtiff that the file cannot be mapped, so it goes through MemRead instead.
int MemMap(thandle_t, void**, toff_t*) { return 0; }
void MemUnmap(thandle_t, void*, toff_t) {}

// Where a point lands on one axis: trunc(offset * factor + 0.5), or -1 when
// that lies outside [0, size) or is no number (a zero range).
int PixelIndex(double offset, double factor, int size) {
  // For a width of 20 m the factor is 102.4, so an offset of 5 m gives trunc(512.5) = 512.
  // Truncation toward zero also brings points less than 1.5 pixels left of the edge into column 0.
  const double v = std::trunc(offset * factor + 0.5);
  // Written as a negated test so that NaN fails too, and done on the double, before a huge value
  // could overflow the int.
  if (!(v >= 0 && v < size)) return -1;
  return int(v);
}

}  // namespace

void SectionPicture::Fill(unsigned colour) { std::fill(m_pixels.begin(), m_pixels.end(), colour); }

bool SectionPicture::EncodeTiff(std::string& bytes, CString& reason) const {
  bytes.clear();
  t_tiffError.clear();
  // libtiff's handlers are process-wide, so the former ones are put back below, after TIFFClose,
  // whose messages are thereby still collected.
  const TIFFErrorHandler oldError = TIFFSetErrorHandler(TiffErrorHandler);
  const TIFFErrorHandler oldWarning = TIFFSetWarningHandler(TiffWarningHandler);
  MemoryFile file{&bytes};
  bool ok = false;
  if (TIFF* tif = TIFFClientOpen("section.tif", "w", &file, MemRead, MemWrite, MemSeek, MemClose, MemSize, MemMap,
                                 MemUnmap)) {
    constexpr int kRowsPerStrip = 64;
    const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    // The chain stops at the first tag refused. ZIPQUALITY must come after COMPRESSION, because
    // the tag exists only once the deflate codec is selected; level 1 favours speed over size.
    ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(kWidth)) && TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(kHeight)) &&
         TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8)) && TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(4)) &&
         TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra) &&
         TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB)) &&
         TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG)) &&
         TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT)) &&
         TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_ADOBE_DEFLATE)) &&
         TIFFSetField(tif, TIFFTAG_ZIPQUALITY, 1) && TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(kRowsPerStrip));
    std::vector<uint8_t> strip(size_t(kWidth) * 4 * kRowsPerStrip);
    for (int row0 = 0; ok && row0 < kHeight; row0 += kRowsPerStrip) {
      const int rows = std::min(kRowsPerStrip, kHeight - row0);
      uint8_t* out = strip.data();
      for (int r = 0; r < rows; ++r) {
        const uint32_t* in = &m_pixels[size_t(row0 + r) * kWidth];
        for (int c = 0; c < kWidth; ++c) {
          // The stored value has red in the low byte, so 0x00FF8040 is written as 40, 80, FF and
          // then the alpha byte, whatever the machine's byte order.
          const uint32_t v = in[c];
          *out++ = uint8_t(v & 0xFF);          // red
          *out++ = uint8_t((v >> 8) & 0xFF);   // green
          *out++ = uint8_t((v >> 16) & 0xFF);  // blue
          *out++ = 0xFF;                       // opaque
        }
      }
      ok = TIFFWriteEncodedStrip(tif, uint32_t(row0 / kRowsPerStrip), strip.data(), tmsize_t(size_t(kWidth) * 4 * rows)) >= 0;
    }
    if (ok) ok = TIFFWriteDirectory(tif) != 0;
    TIFFClose(tif);
  }
  TIFFSetErrorHandler(oldError);
  TIFFSetWarningHandler(oldWarning);
  if (!ok) {
    reason = t_tiffError.empty() ? CString("TIFF を作れません。") : CString(t_tiffError);
    // A failed encoding may have left part of a file in the string.
    bytes.clear();
  }
  return ok;
}

bool SectionPicture::WriteTiff(const CString& path, CString& reason) const {
  std::string bytes;
  // Encoding comes first, so a libtiff failure never touches the file at the path.
  if (!EncodeTiff(bytes, reason)) return false;
  CString error;
  if (!WriteFileReplacing(path, bytes, &error)) {
    reason = error;
    return false;
  }
  return true;
}

double TarvoHeightRange(const TarvoSet& set) {
  // Starts below any real range; an empty set returns this negative value, which would count as
  // not drawable.
  double range = -9e32;
  for (const TarvoSection& s : set.sections)
    if (s.m_maxHeight - s.m_minHeight > range) range = s.m_maxHeight - s.m_minHeight;
  return range;
}

SectionPictureReport RenderSectionPictures(TarvoSet& set, int whiteBackground) {
  SectionPictureReport report;
  const double range = TarvoHeightRange(set);
  const unsigned background = whiteBackground ? 0xFFFFFFu : 0x000000u;
  // About 8 MB of pixels, allocated once; the Fill at the head of the loop is what removes the
  // previous section's points.
  SectionPicture picture;
  for (TarvoSection& s : set.sections) {
    picture.Fill(background);
    const CDPoint lowerLeft(-set.armleft, s.m_minHeight);
    const CDPoint upperRight(set.armright, s.m_minHeight + range);
    // A zero (or negative) width or range gives no factor: no point lands.
    const double width = upperRight.x - lowerLeft.x;
    const double height = upperRight.y - lowerLeft.y;
    const bool drawable = width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height);
    const double fx = drawable ? SectionPicture::kWidth / width : 0;
    const double fy = drawable ? SectionPicture::kHeight / height : 0;
    bool anyPoint = false;
    const bool opened = ForEachTextLine(s.m_pointFile, [&](std::string_view line) {
      TarvoPoint p;
      if (!ParseTarvoPointLine(line, p)) return;
      // Set before the range tests: a valid line counts even when its point falls outside the
      // picture, and the section then still gets its extent.
      anyPoint = true;
      if (!drawable) return;
      const int column = PixelIndex(p.x - lowerLeft.x, fx, SectionPicture::kWidth);
      // Row 1024 - v lies inside for v in 1 .. 1024.
      const double v = std::trunc((p.y - lowerLeft.y) * fy + 0.5);
      if (column < 0 || !(v >= 1 && v <= SectionPicture::kHeight)) return;
      picture.Set(column, SectionPicture::kHeight - int(v), p.colour);
    });
    // Also taken when reading fails midway: no picture is written and the extent stays untouched.
    if (!opened) continue;
    if (anyPoint) {
      s.m_lowerLeft = lowerLeft;
      s.m_upperRight = upperRight;
    }
    CString reason;
    // A failed write is only recorded; the remaining sections are still drawn.
    if (picture.WriteTiff(s.m_pictureFile, reason))
      ++report.written;
    else
      report.failed.push_back(CString::Formatted("%s: %s", s.m_pictureFile, reason));
  }
  return report;
}
