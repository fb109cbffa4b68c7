#pragma once
// CDib: a serialisable picture.  It keeps the bytes of an image file (BMP,
// PNG, JPEG …) as they were read, with the pixel size and depth found in
// the file's header; drawing code decodes them where it needs pixels.
#include <string>

#include "interfaces/win/cstring.h"
#include "interfaces/win/object.h"

class CDC;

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

  // A 4-bit picture (BMP with the 16 standard colours) of the top-left
  // width x height pixels of a device context's image; each pixel takes the
  // nearest of the 16 colours.  FALSE for a size that is not positive.
  BOOL CreateFromDC(const CDC& dc, int width, int height);

  // Whether the picture may be decoded for drawing: a known kind whose
  // header gives a size of at most maxSide pixels each way.  Checked before
  // anything is decoded, so a damaged header cannot ask for a huge image.
  bool IsDecodable(int maxSide = 4096) const;

  // Layout: width, height, bits per pixel (int32), byte count (uint32), the
  // bytes.  Reading checks the count against the archive and the header.
  void Serialize(CArchive& ar) override;

 private:
  std::string m_bytes;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nBits = 0;
};
