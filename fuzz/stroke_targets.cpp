// Stroke lists and line-type tables: a list that reads is a tree of strokes
// with finite extents, is drawn to completion, and is written and read back
// to the same bytes.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_targets.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/win/archive.h"

namespace {

std::string StoreList(CStrokeList& l, int version) {
  CArchive ar;
  ar.SetVersion(version);
  l.Serialize(ar);
  return ar.TakeBuffer();
}

// What the view and the store do with every stroke of a drawing.
void Exercise(const CStroke& s) {
  CDPoint lo, hi;
  if (s.GetMinMax(lo, hi)) {
    // Coordinates read are bounded, so extents are numbers.
    fuzz::Check(!std::isnan(lo.x) && !std::isnan(lo.y) && !std::isnan(hi.x) && !std::isnan(hi.y),
                "extent of a stroke read is not a number");
  }
  if (s.GetStrokeType() == STROKE_HATCH) {
    std::vector<CHatch::Segment> segs;
    static_cast<const CHatch&>(s).GenerateLines(segs, 100000);
  }
  if (CStrokeList* lines = s.TransformIntoLines()) {
    lines->DeleteAll();
    delete lines;
  }
}

}  // namespace

int fuzz::StrokeList(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ::CStrokeList list;
  {
    CArchive ar(bytes);
    ar.SetVersion(700);
    try {
      list.Serialize(ar);
    } catch (const CArchiveException&) {
      Check(list.IsEmpty(), "a refused stroke list kept strokes");
      return 0;
    }
  }
  for (const CStroke* s : list) Exercise(*s);
  // What was read is written, and the writing reads back to the same bytes.
  std::string first;
  try {
    first = StoreList(list, 700);
  } catch (const CArchiveException&) {
    Check(false, "a stroke list that was read cannot be written");
  }
  ::CStrokeList again;
  CArchive in(first);
  in.SetVersion(700);
  try {
    again.Serialize(in);
  } catch (const CArchiveException&) {
    Check(false, "a stroke list written by the program cannot be read");
  }
  Check(in.GetRepairCount() == 0, "a written stroke list needs repairs");
  Check(StoreList(again, 700) == first, "a stroke list changes over a write and a read");
  again.DeleteAll();
  list.DeleteAll();
  return 0;
}

int fuzz::LineTypes(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const int versions[] = {700, 600, 300, 299, 150, 113, 112, 104, 100};
  const int version = versions[data[0] % (sizeof versions / sizeof versions[0])];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  CLTypeArray table;
  CArchive ar(bytes);
  ar.SetVersion(version);
  try {
    table.Serialize(ar);
  } catch (const CArchiveException&) {
    return 0;
  }
  for (int i = 0; i < table.GetSize(); ++i) {
    if (CLineType2* lt = table.GetLtype(i)) {
      lt->GetPen();
      lt->GetRevPen();
      lt->CreatePenDirect(1);
      (void)lt->MakeProfileString();
    }
  }
  CArchive out;
  out.SetVersion(version);
  table.Serialize(out);
  CLTypeArray back;
  CArchive in(out.GetBuffer());
  in.SetVersion(version);
  try {
    back.Serialize(in);
  } catch (const CArchiveException&) {
    Check(false, "a line-type table written by the program cannot be read");
  }
  return 0;
}
