#pragma once
// Independent-plate command (command 107): the folder or file its part
// browser used last, kept in the settings profile.  The command itself joins
// this class when it is built.
#include "interfaces/win/cstring.h"

class CCom107 {
 public:
  static CString cPathName;
};
