// Loading this library registers its widget builders (each file of the
// folder registers its own); the program calls this once at start so that
// the library is linked and loaded.
#include "app/dialogs_qt/dialogs_qt.h"

int AttachDialogWidgets() { return 1; }
