#pragma once
// Independent-plate command (command 107): the folder or file its part
// browser used last, kept in the settings profile.  It lives in the
// slope-frame run state (slope/state/runstate.h).  The command itself joins
// this class when it is built.
#include "interfaces/win/cstring.h"

class CCom107 {
 public:
  // The path the part browser opens with (the defined cPathName).
  static CString& cPathName();
};
