// The readers of exchange/: one target per registered format, found by its
// key.  The input becomes a file of the format's extension and is read into
// a new drawing the way the import item does, with every question answered
// by its default (OK, Yes, the options as the dialog proposes them, no
// further file).  A refused file leaves the drawing without strokes; what a
// reader accepts is saved in the program's own format and opens again
// without repairs and with every stroke.
#include <unistd.h>

#include <algorithm>
#include <utility>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "document/vuxwindoc.h"
#include "exchange/exchangeregistry.h"
#include "exchange/step/step21.h"
#include "exchange/sxf/sxfdocument.h"
#include "exchange/vuxad/vuxadreader.h"
#include "exchange/pointcloud/tarvodata.h"
#include "fuzz/drawing_check.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/temp_file.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/win/dialog.h"
#include "interfaces/win/prompter.h"

namespace {

// Answers every prompt the way a user who accepts every proposal would.
class AcceptingPrompter : public PromptBackend {
 public:
  int MessageBox(const CString&, const CString&, UINT type) override {
    for (int button : {IDOK, IDYES})
      if (MessageBoxHasButton(type, button)) return button;
    return MessageBoxEscapeResult(type);
  }
  bool FileDialog(const FileDialogRequest&, CString&) override { return false; }
  int RunDialog(ModalDialog& dialog) override {
    auto* model = dynamic_cast<CDialog*>(&dialog);
    if (!model) return IDCANCEL;
    model->Create();
    model->UserPress(IDOK);
    if (model->IsOpen()) model->EndDialog(IDCANCEL);  // OK refused: given up
    return model->GetResult();
  }
  UINT TrackMenu(const PopupMenu&, CPoint) override { return 0; }
};

// A folder of this process for the input files, removed at exit.
class InputFolder {
 public:
  InputFolder()
      : m_path(std::filesystem::temp_directory_path() / ("zorek5-fuzz-exchange-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(m_path);
  }
  ~InputFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

int StrokeCount(CVuxWinDoc& doc) { return doc.GetObjManage()->GetStrokeList()->GetCount(); }

}  // namespace

int fuzz::ExchangeImport(const char* key, const uint8_t* data, size_t size) {
  const ExchangeRegistration* r = FindExchange(key);
  Check(r && r->read, "no reader is registered under this key");
  static const InputFolder folder;
  const char* ext = r->importDialog.defaultExt ? r->importDialog.defaultExt : key;
  const std::string path = (folder.path() / (std::string("input.") + ext)).string();
  {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    Check(bool(f), "the input file cannot be written");
  }
  AcceptingPrompter prompter;
  ScopedPrompter scope(prompter);
  const int version = CVuxWinDoc::GetFileVersion();
  CVuxWinDoc doc;
  if (r->read(doc, CString(path)) == ImportResult::kRead)
    CheckSavedDrawingOpens(doc);
  else
    Check(StrokeCount(doc) == 0, "a refused file left strokes in the drawing");
  CVuxWinDoc::SetFileVersion(version);
  return 0;
}

int fuzz::VuxadDrawing(const uint8_t* data, size_t size) {
  // The first two bytes (little-endian) give how many of the following bytes
  // are the text file; the rest is the record file.
  const size_t head = std::min<size_t>(size, 2);
  const size_t textSize = head == 2 ? std::min<size_t>(size - 2, size_t(data[0] | (data[1] << 8))) : 0;
  const std::string text(reinterpret_cast<const char*>(data) + head, textSize);
  const std::string records(reinterpret_cast<const char*>(data) + head + textSize, size - head - textSize);
  static const InputFolder folder;
  const std::string base = (folder.path() / "drawing").string();
  for (const auto& [ext, bytes] : {std::pair{".dat", &records}, std::pair{".str", &text}}) {
    std::ofstream f(base + ext, std::ios::binary | std::ios::trunc);
    f.write(bytes->data(), std::streamsize(bytes->size()));
    Check(bool(f), "the input file cannot be written");
  }
  AcceptingPrompter prompter;
  ScopedPrompter scope(prompter);
  SetVuxadDataFolder(CString(folder.path().string()));  // no "MENTE.LIN": the built-in table
  const int version = CVuxWinDoc::GetFileVersion();
  CVuxWinDoc doc;
  if (ReadVuxadDrawing(CString(base + ".dat"), doc) == ImportResult::kRead) {
    Check(StrokeCount(doc) <= int(records.size() / kVuxadRecordSize), "more strokes than records");
    CheckSavedDrawingOpens(doc);
  } else {
    Check(StrokeCount(doc) == 0, "a refused drawing left strokes");
  }
  SetVuxadDataFolder(CString());
  CVuxWinDoc::SetFileVersion(version);
  return 0;
}

int fuzz::TarvoCsv(const uint8_t* data, size_t size) {
  static const InputFolder folder;
  const std::string path = (folder.path() / "section.csv").string();
  {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    Check(bool(f), "the input file cannot be written");
  }
  // As a point file: every line read once, in order, whole.
  size_t lines = 0, bytes = 0;
  int points = 0;
  Check(ForEachTextLine(CString(path), [&](std::string_view line) {
          ++lines;
          bytes += line.size();
          TarvoPoint p;
          if (ParseTarvoPointLine(line, p)) ++points;
        }),
        "the point file cannot be read");
  Check(bytes <= size, "lines longer than the file");
  // As a line file: the polylines hold every vertex line, none empty.
  std::vector<std::vector<CDPoint>> polylines;
  Check(ReadTarvoPolylines(CString(path), polylines), "the line file cannot be read");
  size_t vertices = 0;
  for (const auto& l : polylines) {
    Check(!l.empty(), "an empty polyline");
    vertices += l.size();
  }
  Check(vertices <= lines, "more vertices than lines");
  return points >= 0 ? 0 : 1;
}

int fuzz::StepFile(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The tokenizer and the resolution of the references, whole and through
  // a small window: both refuse or both give the same model, every
  // reference pointing at an instance and every list inside its instance.
  step::Model whole, streamed;
  std::string error, streamError;
  const bool read = step::ReadText(bytes, whole, error);
  std::istringstream in{std::string(bytes)};
  const bool readStreamed = step::ReadStream(in, streamed, streamError, 5);
  Check(read == readStreamed, "the window changes whether the file is read");
  if (read) {
    Check(whole.values.size() == streamed.values.size() && whole.text == streamed.text &&
              whole.instances.size() == streamed.instances.size(),
          "the window changes the model");
    for (uint32_t k = 0; k < whole.instances.size(); ++k) {
      const step::Instance& inst = whole.instances[k];
      Check(inst.first < whole.values.size() && whole.values[inst.first].kind == step::Kind::kList,
            "an instance without its parameter list");
      const uint32_t end = whole.Next(inst.first);
      Check(end <= whole.values.size(), "a list runs past the values");
      for (uint32_t i = inst.first; i < end; ++i)
        if (whole.values[i].kind == step::Kind::kRef)
          Check(whole.values[i].a < whole.instances.size() && whole.instances[whole.values[i].a].id == whole.values[i].id,
                "a reference resolved to another instance");
    }
  } else {
    Check(whole.instances.empty() && whole.values.empty(), "a refused file left instances");
    Check(!error.empty(), "a refused file without a reason");
  }
  // The AP202 mapping into a drawing, as the import item reads it.
  const std::string path = WriteTempFile("input.p21", data, size);
  AcceptingPrompter prompter;
  ScopedPrompter scope(prompter);
  const int version = CVuxWinDoc::GetFileVersion();
  CVuxWinDoc doc;
  CString why;
  if (sxf::ReadSxfFile(doc, CString(path), why)) {
    Check(read, "a file the tokenizer refuses became a drawing");
    CheckSavedDrawingOpens(doc);
  } else {
    Check(StrokeCount(doc) == 0, "a refused file left strokes in the drawing");
    Check(!why.IsEmpty(), "a refused file without a message");
  }
  CVuxWinDoc::SetFileVersion(version);
  return 0;
}
