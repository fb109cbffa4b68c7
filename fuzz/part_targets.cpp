// The part and hatch-pattern file (framework/partfile.h): the whole file as
// command 45 and the pattern hatch read it, and the picture alone as the
// part browser's thumbnails read it.
#include <string>

#include "framework/partfile.h"
#include "fuzz/fuzz_targets.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/win/archive.h"

int fuzz::PartFile(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CString error;
  CDib picture;
  if (partfile::DecodePicture(bytes, picture, error))
    Check(picture.IsDecodable(), "a thumbnail was accepted with a picture that may not be decoded");
  partfile::Contents c;
  if (!partfile::Decode(bytes, c, error)) {
    Check(!c.list, "a refused part file gave strokes");
    Check(!error.IsEmpty(), "a refused part file gave no reason");
    return 0;
  }
  Check(c.list != nullptr, "an accepted part file has no stroke list");
  // What a part holds can be placed and written again.
  for (CStroke* s : *c.list) {
    if (s->GetStrokeType() != STROKE_BLOCK) continue;
    CStrokeList* shown = static_cast<CBlock*>(s)->CreateShowStrokes();
    shown->DeleteAll();
    delete shown;
  }
  std::string again;
  try {
    CArchive out;
    out.SetVersion(partfile::kVersion);
    c.picture.Serialize(out);
    out << c.lo.x << c.lo.y << c.hi.x << c.hi.y;
    c.list->Serialize(out);
    again = out.TakeBuffer();
  } catch (const CArchiveException&) {
    Check(false, "a part file that was read cannot be written");
  }
  partfile::Contents back;
  Check(partfile::Decode(again, back, error), "a part file written from one that was read cannot be read");
  Check(back.list && back.list->GetCount() == c.list->GetCount(), "a part file written again holds other strokes");
  return 0;
}
