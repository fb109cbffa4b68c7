// The readers of exchange/: one target per registered format, found by its
// key.  The input becomes a file of the format's extension and is read into
// a new drawing the way the import item does, with every question answered
// by its default (OK, Yes, the options as the dialog proposes them, no
// further file).  A refused file leaves the drawing without strokes; what a
// reader accepts is saved in the program's own format and opens again
// without repairs and with every stroke.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "document/vuxwindoc.h"
#include "exchange/exchangeregistry.h"
#include "exchange/pointcloud/tarvodata.h"
#include "fuzz/drawing_check.h"
#include "fuzz/fuzz_targets.h"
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
