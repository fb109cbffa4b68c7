/*
 * Converts part files between objects and bytes in memory; the disk is touched by Write, Read and
 * ReadPicture alone. Encode and Decode must treat picture, extent and stroke list in the same
 * order, because each begins where the one before ended. Archive exceptions become false plus an
 * error text here, except that Encode lets them through for Write to catch.
 */
#include "framework/partfile.h"

#include "framework/frameworkstrings.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/file_read.h"
#include "interfaces/win/file_replace.h"

namespace partfile {

const char* const kVersionHeader = "ZOREK5 ver1.04 DATE 1998/03/17";

Contents::Contents() = default;
Contents::~Contents() {
  // The list is null in a default-built or moved-from Contents, so strokes handed on are not
  // deleted here.
  if (list) list->DeleteAll();
}
Contents::Contents(Contents&&) noexcept = default;
Contents& Contents::operator=(Contents&& o) noexcept {
  if (this != &o) {
    // The strokes held so far are deleted before the list pointer is overwritten.
    if (list) list->DeleteAll();
    picture = std::move(o.picture);
    lo = o.lo;
    hi = o.hi;
    list = std::move(o.list);
  }
  return *this;
}

std::string Encode(const CString& path, const CDib& picture, const CDPoint& lo, const CDPoint& hi,
                   const CMyObList& strokes, const CLTypeArray* lineTypes, const CLayerActivation* layers) {
  CArchive ar;
  ar.SetVersion(kVersion);
  const_cast<CDib&>(picture).Serialize(ar);
  ar << lo.x << lo.y << hi.x << hi.y;
  // The block borrows the caller's strokes for the write only.
  CBlock block(path, nullptr);
  for (CStroke* s : strokes) block.GetSourceList()->AddTail(s);
  block.SetLineTypeArray(lineTypes);
  block.SetLayers(layers);
  CMyObList outer;
  outer.AddTail(&block);
  try {
    outer.Serialize(ar);
  } catch (...) {
    // Both paths empty the two lists before they are destroyed: `block` is a local object and the
    // strokes belong to the caller, so neither list may delete them.
    outer.RemoveAll();
    block.GetSourceList()->RemoveAll();
    throw;
  }
  outer.RemoveAll();
  block.GetSourceList()->RemoveAll();
  return ar.TakeBuffer();
}

bool Write(const CString& path, const CDib& picture, const CDPoint& lo, const CDPoint& hi, const CMyObList& strokes,
           const CLTypeArray* lineTypes, const CLayerActivation* layers, CString& error) {
  std::string bytes;
  try {
    bytes = Encode(path, picture, lo, hi, strokes, lineTypes, layers);
  } catch (const CArchiveException& e) {
    error = CString(e.what());
    return false;
  }
  return WriteFileReplacing(path, bytes, &error);
}

bool Decode(const std::string& bytes, Contents& out, CString& error) {
  Contents c;
  try {
    CArchive ar(bytes);
    ar.SetVersion(kVersion);
    c.picture.Serialize(ar);
    ar >> c.lo.x >> c.lo.y >> c.hi.x >> c.hi.y;
    auto list = std::make_unique<CMyObList>();
    list->Serialize(ar);
    c.list = std::move(list);
  } catch (const CArchiveException& e) {
    error = ArchiveReadFailureText(e);
    return false;
  }
  out = std::move(c);
  return true;
}

bool Read(const CString& path, Contents& out, CString& error) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes, &error)) return false;
  return Decode(bytes, out, error);
}

bool DecodePicture(const std::string& bytes, CDib& out, CString& error) {
  CDib dib;
  try {
    CArchive ar(bytes);
    ar.SetVersion(kVersion);
    size_t start = 0;
    // A leading header string ("ZOREK5 …") is skipped; anything else is the
    // picture itself.
    try {
      // A trial read: in a file without the header, picture bytes are taken for a string. Whether
      // that throws or just does not match, `start` stays 0.
      CString header = ar.ReadCString();
      if (header.GetLength() >= 6 && header.Left(6) == "ZOREK5") start = ar.GetPosition();
    } catch (const CArchiveException&) {
    }
    // A second archive is needed because the trial read has already moved the first one on.
    CArchive pic(std::string_view(bytes).substr(start));
    pic.SetVersion(kVersion);
    dib.Serialize(pic);
  } catch (const CArchiveException& e) {
    error = ArchiveReadFailureText(e);
    return false;
  }
  if (!dib.IsDecodable()) {
    error = LoadResString(IDS_PART_PICTURE_TOO_LARGE);
    return false;
  }
  out = std::move(dib);
  return true;
}

bool ReadPicture(const CString& path, CDib& out, CString& error) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes, &error)) return false;
  return DecodePicture(bytes, out, error);
}

}  // namespace partfile
