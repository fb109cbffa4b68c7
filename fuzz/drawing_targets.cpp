// Whole drawings: the "Contents" stream read by the document, and the
// compound file around it.  A drawing that opens is saved again and that
// save opens without repairs (a drawing the program saved always opens).
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>
#include <string>
#include <string_view>

#include "fuzz/drawing_check.h"
#include "fuzz/fuzz_targets.h"
#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/compound_file.h"
#include "document/autosave.h"
#include "fuzz/temp_file.h"
#include <filesystem>
#include <memory>

// Saves the document to memory and reads the bytes into a second document. Check aborts on a false
// condition, so nothing after a failing catch block runs with a half-written archive.
void fuzz::CheckSavedDrawingOpens(CVuxWinDoc& doc) {
  CArchive out;
  try {
    doc.Serialize(out);
  } catch (const CArchiveException&) {
    Check(false, "a drawing that opened cannot be saved");
  }
  CVuxWinDoc back;
  CArchive in(out.GetBuffer());
  try {
    back.Serialize(in);
  } catch (const CArchiveException&) {
    Check(false, "a drawing the program saved does not open");
  }
  // Reading without an exception is not enough, since a reader may accept data by repairing it;
  // the count must be 0 too.
  Check(in.GetRepairCount() == 0, "a drawing the program saved needs repairs");
  // Compares the number of strokes only, not their contents.
  Check(back.GetObjManage()->GetStrokeList()->GetCount() == doc.GetObjManage()->GetStrokeList()->GetCount(),
        "a drawing lost strokes over a save and an open");
}

int fuzz::Drawing(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The file version is static state shared by all documents. It is taken before reading and put
  // back on both ways out, so one input cannot influence how the next is handled.
  const int version = CVuxWinDoc::GetFileVersion();
  CVuxWinDoc doc;
  try {
    CArchive ar(bytes);
    doc.Serialize(ar);
  } catch (const CArchiveException&) {
    CVuxWinDoc::SetFileVersion(version);
    // A refusal by archive exception is a valid result for arbitrary bytes; another exception type
    // would leave the function and count as a failure.
    return 0;
  }
  for (const CStroke* s : doc.GetObjManage()->GetStrokeList()->Items()) {
    CDPoint lo, hi;
    // Strokes for which GetMinMax returns false have no extent to test and are passed over.
    if (s->GetMinMax(lo, hi)) Check(!std::isnan(lo.x) && !std::isnan(hi.y), "extent of a stroke read is not a number");
  }
  CheckSavedDrawingOpens(doc);
  // Exported to every layout, the drawing opens again without repairs; only
  // strokes that the old layouts' offset carries out of range stay behind.
  for (const char* header : {kHeader600, kHeader500, kHeader400, kHeader304, kHeader150, kHeader104}) {
    // Each layout gets its own archive and its own document to read into, so no export builds on
    // the result of an earlier one.
    CArchive old;
    try {
      doc.WriteArchive(old, CString(header));
    } catch (const CArchiveException&) {
      Check(false, "a drawing that opened cannot be exported");
    }
    CVuxWinDoc reread;
    CArchive again(old.GetBuffer());
    try {
      reread.Serialize(again);
    } catch (const CArchiveException&) {
      Check(false, "an exported drawing does not open");
    }
    Check(again.GetRepairCount() == 0, "an exported drawing needs repairs");
    // Fewer strokes are allowed here, unlike in the save check above: of 10 strokes 9 may come
    // back, but 11 abort.
    Check(reread.GetObjManage()->GetStrokeList()->GetCount() <= doc.GetObjManage()->GetStrokeList()->GetCount(),
          "an exported drawing gained strokes");
  }
  CVuxWinDoc::SetFileVersion(version);
  return 0;
}

// Tests the container first and then hands its drawing stream to Drawing. Bytes that are no
// compound file end the input early.
int fuzz::CompoundDrawing(const uint8_t* data, size_t size) {
  CompoundFile file;
  if (!file.LoadBytes(std::string(reinterpret_cast<const char*>(data), size))) return 0;
  // Storages this program does not interpret are written back as they were.
  const std::string saved = file.SaveBytes();
  // An empty result means there is nothing to read back; the stream is still tried as a drawing
  // below.
  if (!saved.empty()) {
    CompoundFile again;
    Check(again.LoadBytes(saved), "a compound file the program wrote cannot be read");
    const std::string* a = file.Contents();
    const std::string* b = again.Contents();
    // Both files must have the stream or both lack it, and where it exists the bytes must be
    // equal. The null test comes before the dereference.
    Check((a == nullptr) == (b == nullptr) && (!a || *a == *b), "the drawing stream changed over a save");
  }
  if (const std::string* contents = file.Contents())
    return Drawing(reinterpret_cast<const uint8_t*>(contents->data()), contents->size());
  return 0;
}

int fuzz::LineTypeList(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Only the lowest bit counts: a first byte of 3 picks the new form, 2 the old one. The text
  // starts at the second byte and may be empty.
  const bool newForm = (data[0] & 1) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  CLTypeArray table;
  // The result is ignored because arbitrary input may well hold lines that cannot be read; only
  // the entries that came out are checked.
  CVuxWinDoc::ParseLineTypeList(bytes, newForm, &table);
  for (int i = 0; i < table.GetSize(); ++i)
    Check(table.GetLtype(i) != nullptr, "a line-type list gave an empty entry");
  // What is written as the user's list reads back with every entry.
  std::string text;
  // A table that cannot be rendered has no text to read back, so the input ends here.
  if (!CVuxWinDoc::RenderLineTypeList(table, text)) return 0;
  CLTypeArray again;
  // Reads with the new form whatever form the input had, and the returned list of unread lines
  // must be empty.
  Check(CVuxWinDoc::ParseLineTypeList(text, true, &again).empty(), "a line-type list written has lines not read");
  Check(again.GetSize() == table.GetSize(), "a line-type list written does not read back whole");
  return 0;
}

// A template (".zrt", opened as the template chooser does) or an auto-save
// file found at the start (recovered as the program does), by the first
// byte.  What opens saves again and opens again with the same strokes; a
// refused file is kept as it was (a recovery file put aside under its
// ".damaged" name).
int fuzz::TemplateOrRecovery(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool recovery = (data[0] & 1) != 0;
  // Kept in memory to compare with the file that is put aside when recovery fails.
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int version = CVuxWinDoc::GetFileVersion();
  if (!recovery) {
    const std::string path = WriteTempFile("input.zrt", data + 1, size - 1);
    CString error;
    std::unique_ptr<CVuxWinDoc> doc = CVuxWinDoc::OpenTemplate(CString(path), error);
    if (!doc) {
      Check(!error.IsEmpty(), "a refused template gave no reason");
    } else {
      const std::string again = TempFolder() + "/again.zrt";
      Check(doc->WriteTo(CString(again), CVuxWinDoc::GetFileVersion(), error), "a template that opened cannot be saved");
      std::unique_ptr<CVuxWinDoc> back = CVuxWinDoc::OpenTemplate(CString(again), error);
      // Must stay before the stroke comparison, which dereferences back.
      Check(back != nullptr, "a template the program saved does not open");
      Check(back->GetObjManage()->GetStrokeList()->GetCount() == doc->GetObjManage()->GetStrokeList()->GetCount(),
            "a template lost strokes over a save and an open");
    }
    CVuxWinDoc::SetFileVersion(version);
    return 0;
  }
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(TempFolder()) / "auto";
  std::error_code ec;
  // Clears what an earlier input left, such as a \".damaged\" file that would otherwise be
  // compared with the wrong bytes. The error code keeps a missing folder from throwing.
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  const fs::path file = folder / "~input.zrv.tmp";
  WriteTempFile("auto/~input.zrv.tmp", data + 1, size - 1);
  // Owns the recovered documents, while the callback hands out plain pointers to them. Declared
  // before the saver, it is destroyed after it.
  std::vector<std::unique_ptr<CVuxWinDoc>> opened;
  CAutoSaver::Services services;
  services.openRecovered = [&](const CString& path) -> CVuxWinDoc* {
    auto doc = std::make_unique<CVuxWinDoc>();
    CString error;
    // On failure the unique_ptr deletes the document and null reports the refusal to the saver.
    if (!doc->OnOpenDocument(path, error)) return nullptr;
    opened.push_back(std::move(doc));
    return opened.back().get();
  };
  CAutoSaver saver(CString(folder.string()), services);
  const int recovered = saver.RecoverAutoSavedFiles(true);
  if (recovered == 0) {
    // A missing file reads as an empty string, so for a non-empty input this comparison also shows
    // that the file was put aside.
    std::ifstream kept(file.string() + ".damaged", std::ios::binary);
    const std::string was((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    Check(was == bytes, "a recovery file that could not be read was not kept as it was");
  } else {
    Check(recovered == 1 && opened.size() == 1, "one recovery file gave other than one drawing");
    CVuxWinDoc* doc = opened.front().get();
    // The recovered drawing must have no path and count as modified, so it is not taken for one
    // already saved under a name.
    Check(doc->IsModified() && doc->GetPathName().IsEmpty(), "a recovered drawing is not unnamed and modified");
    CString error;
    Check(saver.AutoSave(doc, error), "a recovered drawing cannot be auto-saved");
    CVuxWinDoc back;
    // AutoSave comes first, as the path asked for here is that of the file it wrote.
    Check(back.OnOpenDocument(saver.AutoSavePathOf(doc), error), "an auto-saved recovered drawing does not open");
    Check(back.GetObjManage()->GetStrokeList()->GetCount() == doc->GetObjManage()->GetStrokeList()->GetCount(),
          "a recovered drawing lost strokes over an auto-save");
  }
  fs::remove_all(folder, ec);
  CVuxWinDoc::SetFileVersion(version);
  return 0;
}
