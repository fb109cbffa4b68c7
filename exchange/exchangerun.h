#pragma once
// Running the menu items of the registered formats (exchangeregistry.h): the
// steps every import and export shares, around the format's own reader or
// writer.  The main frame answers for the windows through IExchangeHost; the
// file dialog goes through the prompter.
//
// An import item: the frame is told that an operation runs, the file is
// chosen (open dialog, the file must exist), a new, empty drawing window is
// opened without the template chooser, the reader reads the file into its
// document (wait cursor), and the frame is told that the operation ended,
// on every way out.  A reader that reports the user's cancel has its new
// drawing closed again; a refused file leaves the new drawing open and empty.
//
// An export item: the frame is told that an operation runs, the active
// drawing is taken (none: the export ends), the format's check runs, the file
// is chosen (save dialog that asks before an existing file is overwritten),
// the writer writes the drawing (wait cursor), and the end is told on every
// way out.
//
// A tool item runs the format's tool; what it tells the frame is its own
// business.
#include <optional>

#include "exchange/exchangeregistry.h"
#include "interfaces/win/prompter.h"

class IExchangeHost {
 public:
  virtual ~IExchangeHost() = default;
  // 1 while an import or export runs (the auto-save waits), 0 when it ends.
  virtual void CommandState(int running) = 0;
  // The document of the active drawing window, or null.
  virtual CVuxWinDoc* ActiveDocument() = 0;
  // Opens a new, empty drawing window without the template chooser and makes
  // it the active one; its document, or null.
  virtual CVuxWinDoc* NewDocument() = 0;
  // Closes a drawing window that an import opened (no question: it holds
  // nothing of the user's).
  virtual void CloseDocument(CVuxWinDoc& doc) = 0;
  // A reader has read into the document: its views and the tool bars' combos
  // show the new data.
  virtual void DocumentRead(CVuxWinDoc& doc) = 0;
  // The wait cursor on (true) and off around a reader or a writer.
  virtual void Wait(bool /*on*/) {}
};

// Whether an item of a registered format is enabled: imports and tools
// always, exports with a drawing window (or always, when the format says
// so).  nullopt when no format owns the id.
std::optional<bool> ExchangeItemEnabled(UINT itemId, bool hasDrawing);

// Runs an item of a registered format as described above; false when no
// format owns the id.
bool RunExchangeItem(UINT itemId, IExchangeHost& host);

// Reads a file named beforehand (the command line's) with the reader of the
// format registered under `key`, as its import item does after the file
// dialog; false when no format with a reader has the key.
bool RunExchangeImportFile(const char* key, const CString& path, IExchangeHost& host);

// The file dialog request of a direction of a format (open or save).
FileDialogRequest ExchangeFileRequest(const ExchangeFileDialog& dialog, bool open);
