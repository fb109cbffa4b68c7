/*
 * Turns a menu id, or a key with a path, into a run of the matching format's callbacks. Both
 * import routes meet in ReadIntoNewDocument, while exports go through RunExport. Host notices are
 * tied to scoped objects, so each early return still ends what was begun.
 */
#include "exchange/exchangerun.h"

#include "dialogs/myfiledialog.h"

namespace {

// The frame hears that an operation runs for as long as this lives.
class RunningNotice {
 public:
  explicit RunningNotice(IExchangeHost& host) : m_host(host) { m_host.CommandState(1); }
  ~RunningNotice() { m_host.CommandState(0); }
  RunningNotice(const RunningNotice&) = delete;
  RunningNotice& operator=(const RunningNotice&) = delete;

 private:
  IExchangeHost& m_host;
};

class WaitCursor {
 public:
  explicit WaitCursor(IExchangeHost& host) : m_host(host) { m_host.Wait(true); }
  ~WaitCursor() { m_host.Wait(false); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  IExchangeHost& m_host;
};

// A new drawing window, the file read into it, the window closed again when
// the reader reports the user's cancel.
void ReadIntoNewDocument(const ExchangeRegistration& r, const CString& path, IExchangeHost& host) {
  CVuxWinDoc* doc = host.NewDocument();
  if (!doc) return;
  ImportResult result;
  {
    // The inner scope switches the wait cursor off before the host closes or refreshes the window.
    WaitCursor wait(host);
    result = r.read(*doc, path);
  }
  // A refused file also takes the else branch, so the host is told of the document although
  // nothing was read into it.
  if (result == ImportResult::kCancelled)
    host.CloseDocument(*doc);
  else
    host.DocumentRead(*doc);
}

void RunImport(const ExchangeRegistration& r, IExchangeHost& host) {
  // Declared before the dialog so that cancelling it still sends CommandState(0).
  RunningNotice running(host);
  CString path;
  if (!PromptFileName(ExchangeFileRequest(r.importDialog, true), path)) return;
  ReadIntoNewDocument(r, path, host);
}

void RunExport(const ExchangeRegistration& r, IExchangeHost& host) {
  RunningNotice running(host);
  CVuxWinDoc* doc = host.ActiveDocument();
  if (!doc) return;
  if (r.checkExport && !r.checkExport(*doc)) return;
  CMyFileDialog dialog(FALSE);
  dialog.m_ofn = ExchangeFileRequest(r.exportDialog, false);
  dialog.m_ofn.confirmOverwrite = false;  // the dialog asks itself
  if (r.checkName) dialog.m_nameCheck = r.checkName;
  if (dialog.DoModal() != IDOK) return;
  // The scale stays 0.0 unless askOptions fills it in.
  ExchangeTarget target{dialog.GetPathName(), dialog.GetFilterIndex()};
  if (r.askOptions && !r.askOptions(*doc, target)) return;
  // Starts after the last dialog, and being destroyed before `running`, sends Wait(false) ahead of
  // CommandState(0).
  WaitCursor wait(host);
  r.write(*doc, target);
}

}  // namespace

FileDialogRequest ExchangeFileRequest(const ExchangeFileDialog& dialog, bool open) {
  FileDialogRequest request;
  request.open = open;
  request.filter = dialog.filter;
  request.defaultExt = dialog.defaultExt;
  request.initialName = dialog.initialName;
  return request;
}

std::optional<bool> ExchangeItemEnabled(UINT itemId, bool hasDrawing) {
  const ExchangeRegistration* r = FindExchangeItem(itemId);
  if (!r) return std::nullopt;
  // A direction without an item has id 0, which cannot match here because FindExchangeItem finds
  // nothing for 0.
  if (itemId == r->importDialog.itemId) return r->read != nullptr;
  if (itemId == r->exportDialog.itemId) return r->write != nullptr && (hasDrawing || r->exportWithoutDrawing);
  return r->runTool != nullptr;
}

bool RunExchangeItem(UINT itemId, IExchangeHost& host) {
  const ExchangeRegistration* r = FindExchangeItem(itemId);
  if (!r) return false;
  if (itemId == r->importDialog.itemId) {
    if (r->read) RunImport(*r, host);
  } else if (itemId == r->exportDialog.itemId) {
    if (r->write) RunExport(*r, host);
  } else if (r->runTool) {
    r->runTool();
  }
  // True means only that a format owns the id: it is also returned when the callback is null or
  // the user cancelled.
  return true;
}

bool RunExchangeImportFile(const char* key, const CString& path, IExchangeHost& host) {
  const ExchangeRegistration* r = FindExchange(key);
  if (!r || !r->read) return false;
  RunningNotice running(host);
  // The outcome is not passed back, so the caller gets true even if no window opened or the reader
  // refused the file.
  ReadIntoNewDocument(*r, path, host);
  return true;
}
