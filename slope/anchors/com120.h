#pragma once
// The anchor data of the run (command 120, the anchor chart): the anchor
// grid, the anchor types and the settings, and the name of the anchor file
// last read or written.  The command and its dialog join this class when
// they are built.
#include "interfaces/win/cstring.h"
#include "slope/anchors/anchor.h"
#include "slope/anchors/ancsettei.h"
#include "slope/anchors/anctype.h"

class CCom120 {
 public:
  static CAncArray m_anchor;
  static CAncTypeArray m_ancType;
  static CAncSettei m_ancSettei;
  static CString m_strName;
};
