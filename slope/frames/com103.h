#pragma once
// Frame-length balloon command (command 103): its settings, which last for
// the run and are kept in the settings profile.  The command itself joins
// this class when it is built.
#include "interfaces/win/cstring.h"

class CCom103 {
 public:
  static int bONEPOINT;   // 1: total all chosen lines into one balloon
  static int nKETA1;      // decimal places of the first length line
  static int nKETA2;      // … of the second (bracketed) line
  static int nMARUME1;    // rounding of the first line: 0 up, 1 half up, 2 down
  static int nMARUME2;    // rounding of the second line
  static double dHANARE;  // leader distance from the line's end, paper mm
  static double dHEIGHT;  // text height, paper mm
  static double dWIDTH;   // text width, paper mm
  static CString cFONT;   // font face of the texts (empty: the current font)
  static int nFONTSET;    // its character set
  static int txtLT1;      // line type of the first text line
  static int txtLT2;      // line type of the second text line
  static int bSHOWKAKKO;  // 1: the second value in brackets
};
