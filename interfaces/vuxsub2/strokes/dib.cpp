/*
 * Holds a picture as the bytes of its encoded file, with the size and depth read from the header.
 * ReadHeader recognises PNG, BMP, GIF, JPEG and TIFF by their first bytes; pixel data is not
 * decoded here. LoadFile and CreateFromDC end in SetBytes, which accepts bytes only with a
 * readable header, whereas Serialize restores bytes and sizes as stored.
 */
#include "interfaces/vuxsub2/strokes/dib.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "interfaces/win/archive.h"
#include "interfaces/win/dc.h"

IMPLEMENT_SERIAL(CDib, CObject, 1)

namespace {
uint32_t BE32(const std::string& b, size_t i) {
  return (uint32_t(uint8_t(b[i])) << 24) | (uint32_t(uint8_t(b[i + 1])) << 16) | (uint32_t(uint8_t(b[i + 2])) << 8) |
         uint32_t(uint8_t(b[i + 3]));
}
uint32_t LE32(const std::string& b, size_t i) {
  return uint32_t(uint8_t(b[i])) | (uint32_t(uint8_t(b[i + 1])) << 8) | (uint32_t(uint8_t(b[i + 2])) << 16) |
         (uint32_t(uint8_t(b[i + 3])) << 24);
}
uint16_t LE16(const std::string& b, size_t i) { return uint16_t(uint8_t(b[i]) | (uint8_t(b[i + 1]) << 8)); }
uint16_t BE16(const std::string& b, size_t i) { return uint16_t((uint8_t(b[i]) << 8) | uint8_t(b[i + 1])); }
}  // namespace

bool CDib::ReadHeader(const std::string& b, int& w, int& h, int& bits) {
  w = h = bits = 0;
  size_t n = b.size();
  if (n >= 26 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
    // A value above 0x7FFFFFFF turns negative as an int and fails the test for a positive size.
    w = int(BE32(b, 16));
    h = int(BE32(b, 20));
    bits = uint8_t(b[24]);
    return w > 0 && h > 0;
  }
  if (n >= 30 && b[0] == 'B' && b[1] == 'M') {
    w = int(LE32(b, 18));
    h = int(LE32(b, 22));
    // A negative height marks rows stored top-down; only the size is wanted here.
    if (h < 0) h = -h;
    bits = LE16(b, 28);
    return w > 0 && h > 0;
  }
  if (n >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0)) {
    w = LE16(b, 6);
    h = LE16(b, 8);
    bits = 8;
    return w > 0 && h > 0;
  }
  if (n >= 4 && uint8_t(b[0]) == 0xFF && uint8_t(b[1]) == 0xD8) {
    size_t i = 2;
    // Walks the segments up to the frame header. The bound keeps the reads at i to i + 9 inside
    // the data.
    while (i + 9 < n) {
      if (uint8_t(b[i]) != 0xFF) { ++i; continue; }
      uint8_t m = uint8_t(b[i + 1]);
      if (m == 0xFF) { ++i; continue; }
      // C0 to CF are frame headers apart from C4 (Huffman tables), C8 (reserved) and CC
      // (arithmetic coding). After marker, length and sample precision come height, width and the
      // component count; three components give 24 bits.
      if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
        h = BE16(b, i + 5);
        w = BE16(b, i + 7);
        bits = 8 * uint8_t(b[i + 9 < n ? i + 9 : i]);
        return w > 0 && h > 0;
      }
      if (m == 0xD8 || (m >= 0xD0 && m <= 0xD7) || m == 0x01) { i += 2; continue; }
      // The length counts its own two bytes but not the marker: a marker at 2 with length 16 leads
      // to 20.
      i += 2 + BE16(b, i + 2);
    }
    return false;
  }
  if (n >= 8 && (b.compare(0, 4, "II*\0", 4) == 0 || b.compare(0, 4, "MM\0*", 4) == 0)) {
    // The first directory's width, height, bits per sample and samples per
    // pixel; every offset is checked against the bytes there are.
    const bool le = b[0] == 'I';
    const auto u16 = [&](size_t i) { return le ? LE16(b, i) : BE16(b, i); };
    const auto u32 = [&](size_t i) { return le ? LE32(b, i) : BE32(b, i); };
    const size_t ifd = u32(4);
    // Compared by subtraction after the range test, so no sum of offsets can overflow.
    if (ifd > n || n - ifd < 2) return false;
    const size_t count = u16(ifd);
    int bitsPerSample = 1, samples = 1;
    for (size_t k = 0; k < count; ++k) {
      const size_t e = ifd + 2 + 12 * k;
      // A directory cut short ends the loop; the tags read so far still count.
      if (e > n || n - e < 12) break;
      const uint16_t tag = u16(e), type = u16(e + 2);
      const uint32_t values = u32(e + 4);
      // A value of type SHORT (3) or LONG (4); several SHORTs that do not
      // fit the entry stand elsewhere, the first of them is taken.
      size_t at = e + 8;
      if (type == 3 && values > 2) at = u32(e + 8);
      if (type != 3 && type != 4) continue;
      if (at > n || n - at < (type == 3 ? 2u : 4u)) continue;
      const uint32_t v = type == 3 ? u16(at) : u32(at);
      // Clamped so that a large value stays positive as an int.
      if (tag == 256) w = int(std::min<uint32_t>(v, 0x7FFFFFFF));
      else if (tag == 257) h = int(std::min<uint32_t>(v, 0x7FFFFFFF));
      else if (tag == 258) bitsPerSample = int(std::min<uint32_t>(v, 64));
      else if (tag == 277) samples = int(std::min<uint32_t>(v, 16));
    }
    // An RGB picture with 8 bits per sample gives 8 * 3 = 24; a missing tag counts as 1.
    bits = bitsPerSample * samples;
    return w > 0 && h > 0;
  }
  return false;
}

BOOL CDib::SetBytes(const std::string& bytes) {
  int w, h, bits;
  // Checked before anything is stored, so refused bytes leave the old picture in place.
  if (!ReadHeader(bytes, w, h, bits)) return FALSE;
  m_bytes = bytes;
  m_nWidth = w;
  m_nHeight = h;
  m_nBits = bits;
  return TRUE;
}

namespace {
// The 16 colours of a 4-bit picture, in the usual order.
constexpr COLORREF kPalette16[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0), RGB(0, 0, 128),   RGB(128, 0, 128),
    RGB(0, 128, 128),   RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

int NearestOf16(COLORREF c) {
  int best = 0;
  long bestDist = -1;
  for (int i = 0; i < 16; ++i) {
    const long dr = long(GetRValue(c)) - GetRValue(kPalette16[i]);
    const long dg = long(GetGValue(c)) - GetGValue(kPalette16[i]);
    const long db = long(GetBValue(c)) - GetBValue(kPalette16[i]);
    const long d = dr * dr + dg * dg + db * db;
    // With <= a later entry replaces an equally near one: (64, 64, 64) is as far from entry 0 as
    // from entry 8 and gets 8.
    if (bestDist < 0 || d <= bestDist) {  // a tie goes to the lighter colour
      bestDist = d;
      best = i;
    }
  }
  return best;
}

void PutLE32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xFF));
}
void PutLE16(std::string& b, uint16_t v) {
  b.push_back(char(v & 0xFF));
  b.push_back(char(v >> 8));
}
}  // namespace

BOOL CDib::CreateFromDC(const CDC& dc, int w, int h) {
  // The limit keeps the sizes below within 32 bits: at 32767 square, 16384 bytes times 32767 rows
  // is about 537 million.
  if (w <= 0 || h <= 0 || w > 32767 || h > 32767) return FALSE;
  // Half a byte per pixel, with rows padded to a multiple of four bytes: w = 9 needs 5 bytes and
  // gives (36 + 31) / 32 * 4 = 8.
  const uint32_t stride = ((uint32_t(w) * 4 + 31) / 32) * 4;
  const uint32_t pixelBytes = stride * uint32_t(h);
  const uint32_t offset = 14 + 40 + 16 * 4;
  std::string b;
  b.reserve(offset + pixelBytes);
  b += "BM";
  PutLE32(b, offset + pixelBytes);
  PutLE32(b, 0);
  PutLE32(b, offset);
  PutLE32(b, 40);
  PutLE32(b, uint32_t(w));
  PutLE32(b, uint32_t(h));  // bottom-up rows
  PutLE16(b, 1);
  PutLE16(b, 4);
  PutLE32(b, 0);  // no compression
  PutLE32(b, pixelBytes);
  PutLE32(b, 3780);  // 96 dpi
  PutLE32(b, 3780);
  PutLE32(b, 16);
  PutLE32(b, 0);
  for (COLORREF c : kPalette16) {
    b.push_back(char(GetBValue(c)));
    b.push_back(char(GetGValue(c)));
    b.push_back(char(GetRValue(c)));
    b.push_back(0);
  }
  std::string row(stride, '\0');
  for (int y = h - 1; y >= 0; --y) {
    std::fill(row.begin(), row.end(), '\0');
    for (int x = 0; x < w; ++x) {
      const int index = NearestOf16(dc.GetPixel(x, y));
      char& cell = row[size_t(x / 2)];
      // The left pixel of a pair takes the high four bits: indexes 9 and 15 give 0x9F. The bits
      // are ORed in, which is why the row is cleared first.
      cell = char(uint8_t(cell) | (x % 2 == 0 ? index << 4 : index));
    }
    b += row;
  }
  return SetBytes(b);
}

bool CDib::IsDecodable(int maxSide) const {
  int w, h, bits;
  // Reads the header again instead of using the members, which Serialize may have filled from the
  // archive. The pixel data is not checked.
  if (!ReadHeader(m_bytes, w, h, bits)) return false;
  return w > 0 && h > 0 && w <= maxSide && h <= maxSide;
}

BOOL CDib::LoadFile(const CString& path) {
  // Only a file: reading a folder fails (and the stream library throws).
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path.str(), ec)) return FALSE;
  std::ifstream f(path.str(), std::ios::binary);
  if (!f) return FALSE;
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (!f.good() && !f.eof()) return FALSE;
  return SetBytes(bytes);
}

void CDib::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << int32_t(m_nWidth) << int32_t(m_nHeight) << int32_t(m_nBits) << uint32_t(m_bytes.size());
    if (!m_bytes.empty()) ar.Write(m_bytes.data(), m_bytes.size());
    return;
  }
  int32_t w, h, bits;
  uint32_t n;
  ar >> w >> h >> bits >> n;
  ar.CheckCount(n, 1);
  if (w < 0 || h < 0 || bits < 0) CArchive::Throw(CArchiveException::badData, "picture: bad size");
  // Read into a local first: if reading throws, the picture keeps its former bytes and size.
  std::string bytes(n, '\0');
  if (n) ar.Read(bytes.data(), n);
  m_bytes = std::move(bytes);
  m_nWidth = w;
  m_nHeight = h;
  m_nBits = bits;
}
