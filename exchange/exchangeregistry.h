#pragma once
// The registry of file importers and exporters.  Every format registers
// itself once, in its own source file, with everything the program needs to
// offer it: the menu items that start it, the file dialog of each direction
// (filter, default extension, proposed name) and its reader and writer.  The
// main frame enables and runs its import and export items from these
// registrations (RunExchangeItem, exchangerun.h), and the fuzz targets find
// the readers by their key, so adding a format touches only its own files.
//
//   static const ExchangeRegistrar kRegistration({
//       .key = "vuxad",
//       .importDialog = {.itemId = 32813, .filter = "…|*.dat|…||", .defaultExt = "dat", .initialName = "*.dat"},
//       .read = ReadVuxad});
//
// Readers and writers talk to the user through the prompter only (their
// options dialogs, their messages), so they run the same in the program, in
// the tests and under the fuzzer.
#include <vector>

#include "interfaces/win/cstring.h"
#include "interfaces/win/wintypes.h"

class CVuxWinDoc;

// How a reader ended.
enum class ImportResult {
  kRead,       // the drawing was built into the document
  kRefused,    // the file was refused (the reader has said why where its format asks for words);
               // the document holds no stroke of the file
  kCancelled,  // the user cancelled the reader's own options: the new drawing is closed again
};

// One direction of a format as the menu offers it.  itemId 0: the format has
// no item for this direction.
struct ExchangeFileDialog {
  UINT itemId = 0;                    // the main frame's menu item that starts it
  const char* filter = nullptr;       // "説明|*.ext|…||"
  const char* defaultExt = nullptr;   // added to a name typed without extension; null: none
  const char* initialName = nullptr;  // proposed name ("*.dat"); null: none
};

// Where and how an export writes: the chosen file, the number of the save
// dialog's filter it was chosen with (1-based; formats with several versions
// pick one by it) and what the format's options dialog asked.
struct ExchangeTarget {
  CString path;
  int filterIndex = 1;
  double scale = 0.0;  // the drawing scale (denominator) when the format asks for one
};

struct ExchangeRegistration {
  // Short ASCII name of the format ("dxf", "sxf" …): the folder of its fuzz
  // corpus (fuzz/corpus/exchange/<key>) and the name tests use.
  const char* key = nullptr;

  // Import: the chosen file is read into a new, empty drawing made for it.
  ExchangeFileDialog importDialog = {};
  ImportResult (*read)(CVuxWinDoc& doc, const CString& path) = nullptr;

  // Export of the active drawing.  `checkExport` runs before the file
  // dialog; false stops the export (it has said why).  `checkName` looks at
  // the name confirmed in the save dialog and may complete it; false refuses
  // it (it has said why) and the dialog opens again.  `askOptions` runs after
  // the file is chosen; false (the user cancelled) writes nothing.  `write`
  // returns false when nothing was written (it has said why); a failed write
  // leaves an existing file as it was.
  ExchangeFileDialog exportDialog = {};
  bool (*checkExport)(CVuxWinDoc& doc) = nullptr;
  bool (*checkName)(CString& path, int filterIndex) = nullptr;
  bool (*askOptions)(CVuxWinDoc& doc, ExchangeTarget& target) = nullptr;
  bool (*write)(CVuxWinDoc& doc, const ExchangeTarget& target) = nullptr;
  // The export item stays enabled without a drawing (it then does nothing).
  bool exportWithoutDrawing = false;

  // A tool of the format with a dialog of its own instead of a file dialog
  // (a batch conversion): its menu item and what it runs.
  UINT toolItemId = 0;
  void (*runTool)() = nullptr;
};

// Enters a registration.  Refused (false, nothing changes) when its key is
// empty or taken, or one of its item ids is already another format's; a key
// taken by another registration is a conflict (ExchangeConflicts).  The same
// registration entered again (a library loaded twice) is refused silently.
bool RegisterExchange(const ExchangeRegistration& registration);
// Takes a registration back; false when the key has none.  For registrations
// made for a while, as tests do.
bool UnregisterExchange(const char* key);

// Registers at load time of the library that defines it.
struct ExchangeRegistrar {
  explicit ExchangeRegistrar(const ExchangeRegistration& registration) { RegisterExchange(registration); }
};

// The registration of a key, or null.
const ExchangeRegistration* FindExchange(const char* key);
// The registration that owns a menu item id (import, export or tool), or null.
const ExchangeRegistration* FindExchangeItem(UINT itemId);
// Every registration, by key.
std::vector<const ExchangeRegistration*> RegisteredExchanges();
// Keys of registrations that were refused because another format held their
// key or one of their item ids.
std::vector<CString> ExchangeConflicts();
