/*
 * Turns a block into archive bytes and back, both ways at the same archive version, so that what
 * WriteBlock gives is laid out as ReadBlock expects.
 */
#include "document/clipboardblock.h"

#include <exception>

#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/win/archive.h"

namespace viewclipboard {

std::string WriteBlock(const CBlock& block) {
  CArchive ar;
  ar.SetVersion(kArchiveVersion);
  ar.WriteObject(&block);
  return ar.TakeBuffer();
}

std::unique_ptr<CBlock> ReadBlock(std::string_view bytes, CString& error) {
  error = CString();
  try {
    CArchive ar(bytes);
    ar.SetVersion(kArchiveVersion);
    std::unique_ptr<CObject> obj(ar.ReadOwnedObject(RUNTIME_CLASS(CBlock)));
    auto* block = dynamic_cast<CBlock*>(obj.get());
    // Exactly one block and nothing after it.
    if (block && ar.Remaining() == 0) {
      // obj and block point to one object; without this release both owners would delete it.
      obj.release();
      return std::unique_ptr<CBlock>(block);
    }
  } catch (const std::exception&) {
  }
  error = kDamaged;
  return nullptr;
}

}  // namespace viewclipboard
