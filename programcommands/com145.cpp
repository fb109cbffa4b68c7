/*
 * Converts the selected strokes into a temporary CP932 table file, runs a separate converter
 * program on it and offers to open the resulting workbook. With a selection present,
 * OnCommandChoice goes straight on; otherwise it switches selecting on, and SetSelectEnter
 * continues later. Both ways set the enough flag and meet in OnEntryStroke, which calls Convert if
 * the flag is set and then posts command 0. The converter path and the last table path are static,
 * so they outlive the command object.
 */
#include "programcommands/com145.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "programcommands/tablefile.h"
#include "dialogs/shellopen.h"
#include "framework/commandregistry.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/process.h"
#include "interfaces/win/processwait.h"
#include "interfaces/win/prompter.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 145,
    .className = "CCom145",
    .create = MakeCommand<CCom145>,
    .caption = "Excel表に変換",
    .itemId = 32994,
    .strings = {},
});

const char* const kFailed = "変換操作を実行できませんでした";
const char* const kDone = "Xlsxファイルを書出しました。すぐ開きますか？";
const char* const kFilter = "Excelﾌｧｲﾙ (*.xlsx)|*.xlsx|全てのﾌｧｲﾙ (*.*)|*.*||";
const char* const kWaiting = "Excel表に変換しています…";
const char* const kNoCp932 = "Excel表に書き出せない文字があります: ";

// Built on first use, so it does not depend on the order of static initialisation.
CString& ConverterPath() {
  static CString path;
  return path;
}

CString& LastTable() {
  static CString path;
  return path;
}

// A new private file (mode 0600) in the temporary folder; its path, empty on failure.
CString WritePrivateTemp(const std::string& bytes) {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
  if (ec) dir = "/tmp";
  std::string name = (dir / "zorek5-table-XXXXXX.txt").string();
  // mkstemps replaces the six X in place, so name then holds the real path; 4 is the length of the
  // suffix ".txt" that must stay.
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) return CString();
  size_t done = 0;
  // write may take fewer bytes than asked, so the loop goes on from done; on failure the partial
  // file is removed.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      ::unlink(name.c_str());
      return CString();
    }
    done += size_t(n);
  }
  // close can still report a write error, so the path is returned only after it succeeds.
  if (::close(fd) != 0) {
    ::unlink(name.c_str());
    return CString();
  }
  return CString(name);
}
}  // namespace

void CCom145::SetConverterPath(const CString& path) { ConverterPath() = path; }
const CString& CCom145::LastTablePath() { return LastTable(); }

CCom145::CCom145() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
}

void CCom145::OnCommandChoice() {
  CObjManage* manage = GetManage();
  if (manage && manage->GetSnapLev() > 0) {
    SetEnough();
    OnEntryStroke();
    return;
  }
  // The selector of the current selection mode takes the input.
  m_bSelecting = 1;
  m_bAutoSet = 1;
}

void CCom145::SetSelectEnter() {
  m_bSelecting = 0;
  m_bAutoSet = 0;
  SetEnough();
  OnEntryStroke();
}

CStroke* CCom145::OnEntryStroke() {
  // Esc (no selection confirmed) ends the command without a table.
  if (m_bEnough) {
    // Cleared before Convert opens its dialogs, so a further OnEntryStroke finds no confirmation
    // and does not convert again.
    ReSetEnough();
    Convert();
  }
  PostSetCommand(0);
  return nullptr;
}

void CCom145::Convert() {
  IVuxView* view = FindActiveView();
  CObjManage* manage = GetManage();
  if (!view || !manage) return;
  // The group holds copies. strokes merely borrows their pointers, so the records must be rendered
  // before DeleteAll frees them.
  std::unique_ptr<CMyObList> copies(manage->MakeGroupFromSnap(CDPoint(0, 0, 0)));
  std::vector<CStroke*> strokes;
  if (copies)
    for (int i = 0; i < copies->GetCount(); ++i) strokes.push_back(copies->GetAt(i));
  const std::string records = RenderTableRecords(strokes, view->GetLTypeArray(), view->GetLayerActivation());
  if (copies) copies->DeleteAll();
  copies.reset();

  std::string bytes, bad;
  // Encoding comes before the file is created: an unencodable character ends the command with a
  // message naming it and leaves nothing to remove.
  if (!cp932::Encode(records, bytes, &bad)) {
    AfxMessageBox(CString(kNoCp932) + CString(bad), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const CString table = WritePrivateTemp(bytes);
  LastTable() = table;
  if (table.IsEmpty()) {
    AfxMessageBox(kFailed, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Removes the table on each return below. Locals are destroyed in reverse order, so the file
  // outlives the process and wait objects declared after it.
  struct Remove {
    CString path;
    ~Remove() { ::unlink(path.c_str()); }
  } removeTable{table};

  FileDialogRequest request;
  request.open = false;
  request.defaultExt = "xlsx";
  request.filter = kFilter;
  request.confirmOverwrite = true;
  CString book;
  if (!PromptFileName(request, book)) return;
  book = ApplyDefaultExtension(book, "xlsx");

  CString converter = ConverterPath();
  if (converter.IsEmpty()) converter = FindExecutable("ranvex", {ProgramFolder()});
  CChildProcess process;
  if (converter.IsEmpty() || !process.Start(converter, {table, book})) {
    AfxMessageBox(kFailed, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CProcessWaitDialog wait(process, GetComCaption(), kWaiting);
  if (wait.DoModal() != IDOK) {
    process.Kill();  // cancelled: no workbook is offered
    return;
  }
  // The result is read after this wait, when the exit status is known.
  process.Wait(-1);
  const ProcessResult& r = process.Result();
  // exitCode counts only for a normal exit, so a converter ended by a signal is reported as failed
  // too.
  if (!r.exited || r.exitCode != 0) {
    AfxMessageBox(kFailed, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (AfxMessageBox(kDone, MB_YESNO | MB_ICONQUESTION) == IDYES) ShellOpen(book);
}

// Needs the registration above, since the entry found for 145 is used directly.
CString CCom145::GetComCaption() { return CString(FindCommand(145)->caption); }
