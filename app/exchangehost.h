#pragma once
// The main frame's side of the import and export items of the registered
// formats (exchange/exchangerun.h): new drawing windows, the active drawing,
// the operation notices and the wait cursor.
#include "interfaces/win/cstring.h"
#include "interfaces/win/wintypes.h"

class CMainFrame;

// Whether the frame's item `id` belongs to a registered format, and then
// whether it is enabled now.
bool IsExchangeItem(UINT id);
bool ExchangeItemEnabledIn(const CMainFrame& frame, UINT id);
// Runs the item of a registered format on the frame's drawings.
void RunExchangeItemIn(CMainFrame& frame, UINT id);
// Reads a file named on the command line with the reader of the format
// registered under `key`, into a new drawing window of the frame.
void ImportFileIn(CMainFrame& frame, const char* key, const CString& path);
