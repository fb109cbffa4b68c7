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
  // The part browser (CLoadPart).
  IDS_PART_SELECT_PLEASE = 42101,  // OK or delete without a selected file
  IDS_PART_UNREADABLE = 42102,     // a thumbnail whose file cannot be read
  IDS_PART_DELETE_CAPTION = 42103,
  IDS_PART_LOAD_CAPTION = 42104,
  IDS_PART_DELETE_ASK = 42105,     // after the quoted path
  IDS_PART_DELETE_FAILED = 42106,  // after the quoted path
  IDS_PART_READ_FAILED = 42107,    // the chosen part cannot be read
  IDS_PART_FILTER = 42108,         // file dialog filter for "zrp"
  IDS_HATCH_FILTER = 42109,        // file dialog filter for any other extension
  IDS_PART_FOLDER = 42110,         // group box text before the folder
  IDS_PART_PICTURE_TOO_LARGE = 42111,  // a part's picture of a size that cannot be shown
};
