#pragma once
// The Qt widgets of the program's dialogs that need more than their
// template (pickers, spins, the spreadsheet grid).  They register
// themselves when this library is loaded; the program calls this once.
int AttachDialogWidgets();
