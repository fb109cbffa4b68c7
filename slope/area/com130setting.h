#pragma once
// Rockfall-net settings (command 130): the five tables of line types, part
// choices and sizes as comma-separated integers, row after row, as the
// settings profile keeps them.  They live in the rockfall-net run state
// (slope/state/runstate.h).  The settings class joins these when it is
// built.
#include "interfaces/win/cstring.h"

// The five profile strings of the run.  Every field keeps its defined name.
struct CCom130ProfileStrings {
  // 6 rows x 6 rope kinds: line types
  CString profstr_linetype = "2,0,0,1,1,3, 2,0,0,1,1,3, 2,0,0,1,1,3, 2,0,0,1,1,3, 2,0,0,1,1,3, 2,0,0,1,1,3";
  // 6 x 6: rope and net grades
  CString profstr_rp_id = "0,0,0,0,0,0, 2,2,2,0,0,1, 2,2,2,0,0,2, 1,1,1,0,0,1, 2,2,2,0,0,2, 3,3,3,1,1,3";
  // 6 x 9 accessory kinds: part files
  CString profstr_np_id =
      "0,1,2,0,1,0,0,0,0, 0,1,2,0,1,0,0,0,0, 0,1,2,0,1,0,0,0,0, 0,1,2,0,1,0,0,0,0, 0,1,2,0,1,0,0,0,0, "
      "0,1,2,0,1,0,0,0,0";
  // 6 x 9: accessory drawn
  CString profstr_buhinOnOff =
      "1,1,0,1,1,1,1,0,0, 1,1,0,1,1,1,1,0,0, 1,1,0,1,1,1,1,0,0, 1,1,1,1,1,1,1,1,1, 1,1,1,1,1,1,1,1,1,  "
      "1,1,1,1,1,1,1,1,1";
  // 6 x 9: accessory size
  CString profstr_buhinSize =
      "1,1,1,1,1,1,1,1,1, 1,1,1,1,1,1,1,1,1, 1,1,1,1,1,1,1,1,1, 1,1,1,1,1,1,1,1,1, 1,1,1,1,1,1,1,1,1, "
      "1,1,1,1,1,1,1,1,1";
};

class CCom130Setting {
 public:
  static CCom130ProfileStrings& ProfileStrings();
};
