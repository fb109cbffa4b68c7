#pragma once
// The shell's questions and file choices, all through the prompter.
#include "interfaces/win/cstring.h"
#include "interfaces/win/prompter.h"

class CChildFrame;

// Asks whether the changes of a drawing are to be saved and saves on Yes.
// False when the user cancels (or the save failed): the window stays open.
bool SaveModified(CChildFrame* child);
// The file filter of the drawing dialogs.
extern const char* const kDrawingFilter;
// The request of the drawing open / save dialogs.
FileDialogRequest DrawingFileRequest(bool open, const CString& name);
