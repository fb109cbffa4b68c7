#pragma once
// The computations of the contour map (command 121) that need no drawing:
// the box of the surface-estimation tool's grid for an outline, its command
// line, the strict reader of the grid it writes, the tracing of one level
// over the grid cells and the bilinear value at a point.  Coordinates are
// paper millimetres.
#include <string>
#include <string_view>
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/vuxsub2/store/regions.h"
#include "interfaces/win/cstring.h"

namespace contour {

// A value that is no value (data and grid).
constexpr double kNoValue = -9e32;
// The most levels one map traces (the dialog and the command refuse more).
constexpr long long kMaxLevels = 1000;

// The grid of values: rows[i][j] lies at (xorigin + j * xstep, yorigin + i * ystep).
struct Grid {
  int nx = 0, ny = 0;
  double xstep = 0, ystep = 0, xorigin = 0, yorigin = 0;
  std::vector<std::vector<double>> rows;

  bool Empty() const { return rows.empty(); }
  void Clear() { *this = Grid(); }
  double Right() const { return xorigin + (nx - 1) * xstep; }
  double Top() const { return yorigin + (ny - 1) * ystep; }
  // The bilinear value of the cell holding p; a point outside the grid
  // takes the nearest point of the nearest cell.  Needs a grid of at least
  // 2 x 2 nodes.
  double ValueAt(const CDPoint& p) const;
  // Smallest and largest node value.
  void MinMax(double& lo, double& hi) const;
};

// The tool's grid for an outline whose extent runs from `lo` to `hi`: the
// lower corner rounded down to whole units, the upper one toward zero, the
// step a hundredth of the larger side (whole units, at least 1), nx by ny
// nodes, the far corner (x0 + nx * step, y0 + ny * step).
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double step = 1;
  int nx = 0, ny = 0;
};
Box GridBox(const CDPoint& lo, const CDPoint& hi);

// The tool's arguments (after its own path): -i, -o, -p and -a with the box.
std::vector<CString> ToolArguments(const CString& in, const CString& out, const CString& param, const Box& box);
// The same as one line, each path quoted (for messages and logs).
CString CommandLine(const CString& tool, const CString& in, const CString& out, const CString& param,
                    const Box& box);

// Reads the grid file text: a header of at least six fields (nx and ny
// whole numbers of at least 2, steps above 0, finite origins), then exactly
// ny rows of nx finite numbers, the top row first; empty lines at the end
// are allowed.  On failure the grid is empty and `why` says what is wrong
// (Japanese, one line).
bool ParseGrid(std::string_view text, Grid& grid, CString& why);

// The contour lines of the grid at value t, traced cell by cell and joined
// where they meet; a closed line repeats its first point at the end.  A
// node counts as above t when its value is t or more, so a line never runs
// through a node twice.  A cell with four crossings gives two lines, the
// crossings paired in edge order (bottom, right, top, left).
std::vector<std::vector<CDPoint>> TraceLevel(const Grid& grid, double t);

// The faces into which contour lines divide the region of an outline, as
// regions::SplitFaces gives them.  Lines of different levels never cross, so
// each line is cut only where it crosses the outline (at points found here
// and put into the outline too) and the pieces inside are polygonized as
// they are.  A line that touches the outline, ends on it or runs along it,
// and an outline that is no simple ring, take the general splitter.
std::vector<regions::Face> BandFaces(const regions::Polyline& outline, const std::vector<regions::Polyline>& lines);

// The first level for the smallest value (a multiple of the interval,
// toward zero) and the number of levels up to the largest value.
double FirstLevel(double lo, double interval);
long long LevelCount(double lo, double hi, double interval);

// The refusals of an interval (the dialog's and the command's).
extern const char* const kBadIntervalText;
// "… %lld 本 … 上限 …" for a count of levels beyond kMaxLevels.
CString TooManyLevelsText(long long count);

// The fields of a line split at `separator`, empty ones included.
std::vector<std::string> Fields(std::string_view line, char separator = ',');
// A whole field read as a decimal number (blanks around allowed).
bool ParseNumber(std::string_view field, double& value);

}  // namespace contour
