#pragma once
// The survey coordinate file of command 61: a text file, one point a line,
// "x ,y" in metres (a number, optional blanks, a comma, optional blanks, a
// number), read in the C locale.
//
// Rules, line by line:
//  - an empty or blank-only line stops the reading: the file is refused;
//  - a line that yields no number at all (a header such as "X,Y", a note)
//    is skipped;
//  - a line that yields only x keeps the previous point's y; as the first
//    point it has no y to keep and the file is refused;
//  - a number that is not finite ("nan", "inf", or one too large for a
//    double) refuses the file.
// A UTF-8 byte-order mark before the first line is ignored; lines may end
// in CRLF or LF.
#include <string_view>
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"

struct CoordFileError {
  enum Kind {
    None,
    BlankLine,   // an empty or blank-only line
    NotFinite,   // "nan", "inf" or out of range
    NoFirstY,    // the first point has only x
    TooFewPoints // fewer than two points in the whole file
  };
  Kind kind = None;
  int line = 0;  // 1-based line of the fault (0 for TooFewPoints)
};

// Reads the points (metres) of a coordinate file's text.  On a fault
// `points` is left empty and `error` tells which line and why.  `lines`,
// when given, receives the 1-based line of each point.
bool ReadCoordinateText(std::string_view text, std::vector<CDPoint>& points, CoordFileError& error,
                        std::vector<int>* lines = nullptr);

// The two leading numbers of one line as the pattern "%lf ,%lf" reads them:
// returns how many were read (0, 1 or 2).
int ScanCoordinatePair(std::string_view line, double& x, double& y);
