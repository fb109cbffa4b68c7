#pragma once
// Installs auto-save and recovery for the main frame's drawings behind the
// hooks of shell/autosave_hooks.h (folder empty: the per-user folder).
#include "interfaces/win/cstring.h"

class CAutoSaver;
class CMainFrame;

CAutoSaver* InstallAutoSave(CMainFrame* frame, const CString& folder = CString());
// Takes the hooks back (the exit, after the auto-save files were deleted).
void RemoveAutoSave();
