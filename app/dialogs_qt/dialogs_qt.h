#pragma once
// The Qt widgets of the program's dialogs that need more than their
// controls: the part browser's scroll bar and thumbnails, the layer
// dialog's grid and the layout that follows its window's size, the progress
// window that comes back where it was left.  (Pickers
// and spins need none: they are controls of the models.)  The builders
// register themselves when this library is loaded; the program calls this
// once.
int AttachDialogWidgets();
