/*
 * Moves an anchor grid and its type list between memory and a file, turning failures into a status
 * with texts for the user. WriteAncFile serializes into a memory archive before it touches the
 * disk; ReadAncFile reads all bytes first and then parses them. Both meet in SerializeAnc, whose
 * direction follows the archive, so its storing and loading branches must keep the same order.
 */
#include "slope/anchors/ancfile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "interfaces/win/archive.h"
#include "interfaces/win/file_read.h"
#include "interfaces/win/file_replace.h"
#include "slope/anchors/anchor.h"
#include "slope/anchors/anctype.h"

namespace {

CAncFileResult Fail(CAncFileResult::Status status, const char* message, const CString& detail = CString()) {
  CAncFileResult r;
  r.status = status;
  if (message) r.messages.emplace_back(message);
  r.detail = detail;
  return r;
}

// The detail shown when writing the file fails, by the step that failed.
CString ReplaceFailureText(const FileReplaceFailure& f) {
  // step may be null, and building a std::string from a null pointer is undefined.
  const std::string step = f.step ? f.step : "";
  const char* what = step == "open"    ? "cannot create a temporary file"
                     : step == "close"  ? "cannot close"
                     : step == "rename" ? "cannot replace the file"
                                        : "cannot write";
  return CString(std::string(what) + ": " + std::strerror(f.err));
}

}  // namespace

CAncFileResult SerializeAnc(CArchive& ar, CAncArray& grid, CAncTypeArray& types) {
  if (ar.IsStoring()) {
    ar << CString(kAncFileMagic);
    ar << int32_t(kAncFileVersion);
    grid.SerializeData(ar, kAncFileVersion);
    types.SerializeData(ar, kAncFileVersion);
    return {};
  }

  CAncFileResult r;
  try {
    const CString magic = ar.ReadCString();
    if (!(magic == kAncFileMagic)) return Fail(CAncFileResult::wrongMagic, kAncMsgWrongFormat);
    int32_t version;
    ar >> version;
    // The load goes on after this warning with the status still ok; if the body then fails, the
    // user sees both texts, this one first.
    if (version <= 0) r.messages.emplace_back(kAncMsgOldVersion);
    // Both bodies must load before either is copied, or damage in the type list would leave a new
    // grid beside the old types.
    CAncArray newGrid;
    CAncTypeArray newTypes;
    newGrid.SerializeData(ar, version);
    newTypes.SerializeData(ar, version);
    grid.Copy(&newGrid);
    types.Copy(&newTypes);
  } catch (const CArchiveException& e) {
    r.status = CAncFileResult::damaged;
    r.messages.emplace_back(kAncMsgCannotRead);
    r.detail = e.what();
  }
  return r;
}

CAncFileResult WriteAncFile(const CString& path, CAncArray& grid, CAncTypeArray& types) {
  if (path.IsEmpty()) return Fail(CAncFileResult::emptyPath, kAncMsgCannotWrite);
  CArchive ar;
  try {
    // Nothing is on disk yet, so a text that cannot be stored leaves an existing file alone.
    SerializeAnc(ar, grid, types);
  } catch (const CArchiveException& e) {
    // A text that the file's code page cannot hold.
    return Fail(CAncFileResult::cannotWrite, kAncMsgCannotWrite, CString(e.what()));
  }
  FileReplaceFailure failure;
  if (!WriteFileReplacing(path, ar.GetBuffer(), nullptr, &failure))
    return Fail(CAncFileResult::cannotWrite, kAncMsgCannotWrite, ReplaceFailureText(failure));
  return {};
}

CAncFileResult ReadAncFile(const CString& path, CAncArray& grid, CAncTypeArray& types) {
  if (path.IsEmpty()) return Fail(CAncFileResult::emptyPath, kAncMsgCannotRead);
  std::string bytes;
  FileReadFailure failure;
  if (!ReadWholeFile(path, bytes, nullptr, &failure)) {
    const std::string step = failure.step ? failure.step : "";
    const char* what = step == "open" ? "cannot open" : step == "type" ? "not a file" : "cannot read";
    return Fail(CAncFileResult::cannotOpen, nullptr, CString(std::string(what) + ": " + std::strerror(failure.err)));
  }
  CArchive ar(bytes);
  return SerializeAnc(ar, grid, types);
}
