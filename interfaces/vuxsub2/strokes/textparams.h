#pragma once
// TEXTPARAMS: the settings of a text still to be placed (what the text
// dialog edits and command 40 keeps for the run).  Sizes are paper
// millimetres, the angle radians.
#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/win/cstring.h"

struct TEXTPARAMS {
  CString text;
  double width = 0.0;
  double height = 0.0;
  double spacing = 0.0;
  double angle = 0.0;   // radians
  int position = 14;    // text position code (see CText)
  CString fontName;
  int charSet = -1;     // -1: the default font
  CDPoint point;        // not used by the text dialog
};
