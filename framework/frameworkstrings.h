#pragma once
// String ids of the command framework (texts in frameworkstrings.cpp).
#include "interfaces/win/wintypes.h"

enum : UINT {
  // The command base's right-button menu: the point-input popup ("menu2")
  // and the selection popup ("menu3").
  IDS_MENU_ENTRY_CONFIRM = 42001,    // confirm, Enter
  IDS_MENU_BACK_POINT = 42002,       // one point back, Ctrl+W
  IDS_MENU_OPERATION_END = 42003,    // end of the operation, Esc
  IDS_MENU_REPEAT = 42004,           // repeat, Ctrl+R (no command has run yet)
  IDS_MENU_REPEAT_NAMED = 42005,     // repeat of the named command (format, %s)
  IDS_MENU_RESET_SNAPONE = 42006,    // undo the last selection step, Ctrl+Q
  IDS_MENU_RESET_SNAPALL = 42007,    // deselect all, Ctrl+A
  IDS_MENU_STROKE_PROPERTY = 42008,  // property sheet, Ctrl+D
  // A typed point that cannot be read: the message and its caption.
  IDS_TYPEDPOINT_UNREADABLE = 42009,
  IDS_TYPEDPOINT_CAPTION = 42010,
};
