#include "interfaces/vuxsub2/strokes/dib.h"

#include <fstream>
#include <iterator>

#include "interfaces/win/archive.h"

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
    w = int(BE32(b, 16));
    h = int(BE32(b, 20));
    bits = uint8_t(b[24]);
    return w > 0 && h > 0;
  }
  if (n >= 30 && b[0] == 'B' && b[1] == 'M') {
    w = int(LE32(b, 18));
    h = int(LE32(b, 22));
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
    while (i + 9 < n) {
      if (uint8_t(b[i]) != 0xFF) { ++i; continue; }
      uint8_t m = uint8_t(b[i + 1]);
      if (m == 0xFF) { ++i; continue; }
      if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
        h = BE16(b, i + 5);
        w = BE16(b, i + 7);
        bits = 8 * uint8_t(b[i + 9 < n ? i + 9 : i]);
        return w > 0 && h > 0;
      }
      if (m == 0xD8 || (m >= 0xD0 && m <= 0xD7) || m == 0x01) { i += 2; continue; }
      i += 2 + BE16(b, i + 2);
    }
    return false;
  }
  if (n >= 8 && (b.compare(0, 4, "II*\0", 4) == 0 || b.compare(0, 4, "MM\0*", 4) == 0)) return true;  // size unknown
  return false;
}

BOOL CDib::SetBytes(const std::string& bytes) {
  int w, h, bits;
  if (!ReadHeader(bytes, w, h, bits)) return FALSE;
  m_bytes = bytes;
  m_nWidth = w;
  m_nHeight = h;
  m_nBits = bits;
  return TRUE;
}

BOOL CDib::LoadFile(const CString& path) {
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
  std::string bytes(n, '\0');
  if (n) ar.Read(bytes.data(), n);
  m_bytes = std::move(bytes);
  m_nWidth = w;
  m_nHeight = h;
  m_nBits = bits;
}
