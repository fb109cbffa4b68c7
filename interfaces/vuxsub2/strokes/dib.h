#pragma once
// CDib: a serialisable picture.  It keeps the bytes of an image file (BMP,
// PNG, JPEG …) as they were read, with the pixel size and depth found in
// the file's header; drawing code decodes them where it needs pixels.
#include <string>

#include "interfaces/win/cstring.h"
#include "interfaces/win/object.h"

class CDib : public CObject {
  DECLARE_SERIAL(CDib)

 public:
  CDib() = default;

  // Reads an image file; FALSE (and nothing changed) when it cannot be read
  // or is not a BMP, PNG, JPEG, GIF or TIFF picture.
  BOOL LoadFile(const CString& path);
  // Takes image-file bytes; FALSE when their kind is not recognised.
  BOOL SetBytes(const std::string& bytes);
  const std::string& GetBytes() const { return m_bytes; }
  bool IsEmpty() const { return m_bytes.empty(); }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  int GetBitCount() const { return m_nBits; }

  // Header of a picture: size and depth (0 when unknown); false when the
  // bytes are not a picture this class knows.
  static bool ReadHeader(const std::string& bytes, int& width, int& height, int& bits);

  // Layout: width, height, bits per pixel (int32), byte count (uint32), the
  // bytes.  Reading checks the count against the archive and the header.
  void Serialize(CArchive& ar) override;

 private:
  std::string m_bytes;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nBits = 0;
};
