#pragma once
// Rockfall-net settings (command 130): the five tables of line types, part
// choices and sizes as comma-separated integers, row after row, as the
// settings profile keeps them.  The settings class joins these when it is
// built.
#include "interfaces/win/cstring.h"

class CCom130Setting {
 public:
  static CString profstr_linetype;    // 6 rows x 6 rope kinds: line types
  static CString profstr_rp_id;       // 6 x 6: rope and net grades
  static CString profstr_np_id;       // 6 x 9 accessory kinds: part files
  static CString profstr_buhinOnOff;  // 6 x 9: accessory drawn
  static CString profstr_buhinSize;   // 6 x 9: accessory size
};
