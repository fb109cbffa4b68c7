#pragma once
// Frame-length balloon command (command 103): its settings, which last for
// the run and are kept in the settings profile.  They live in the
// slope-frame run state (slope/state/runstate.h); CCom103 hands them out.
// The command itself joins this class when it is built.
#include "interfaces/win/cstring.h"

// The command-103 settings of the run.  Every field keeps its defined name.
struct CCom103Settings {
  int bONEPOINT = 0;     // 1: total all chosen lines into one balloon
  int nKETA1 = 2;        // decimal places of the first length line
  int nKETA2 = 2;        // … of the second (bracketed) line
  int nMARUME1 = 1;      // rounding of the first line: 0 up, 1 half up, 2 down
  int nMARUME2 = 1;      // rounding of the second line
  double dHANARE = 5.0;  // leader distance from the line's end, paper mm
  double dHEIGHT = 3.5;  // text height, paper mm
  double dWIDTH = 3.5;   // text width, paper mm
  CString cFONT;         // font face of the texts (empty: the current font)
  int nFONTSET = -1;     // its character set
  int txtLT1 = 0;        // line type of the first text line
  int txtLT2 = 0;        // line type of the second text line
  int bSHOWKAKKO = 1;    // 1: the second value in brackets
};

class CCom103 {
 public:
  static CCom103Settings& Settings();
};
