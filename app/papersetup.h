#pragma once
// The document's paper command ("用紙の設定(&E)..."): runs the paper dialog
// on the drawing's sheets and applies what the user chose.
class CVuxWinDoc;
class CPaperSpec;

struct PaperSetupResult {
  int result = 0;                 // IDOK or IDCANCEL
  CPaperSpec* placeSheet = nullptr;  // "クリックして設定": the sheet to place with the mouse
};

// The sheet list may change in the dialog at once (added, renamed, deleted
// sheets); whatever the result, the document's active sheet (and every
// view's paper) is taken from the list again afterwards.  Changed sheet
// values or a changed list mark the document modified.
PaperSetupResult RunPaperSetup(CVuxWinDoc& doc);
