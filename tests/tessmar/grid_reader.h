// The contour command's reader of the tool's grid file, kept here as a small
// stand-alone copy so that the tool can be checked against it before the
// contour command itself exists.
#pragma once

#include <string>
#include <vector>

namespace tessmar_test {

struct ContourGrid {
  int nx = 0, ny = 0;
  double xstep = 0, ystep = 0, xorigin = 0, yorigin = 0;
  std::vector<std::vector<double>> rows;  // rows[i] lies at yorigin + i * ystep
  double vmin = 0, vmax = 0;              // value range of the colour scale

  bool IsMinMaxValid() const { return vmin != vmax && vmin != 9e32 && vmax != -9e32; }
  double Right() const { return xorigin + (nx - 1) * xstep; }
  double Top() const { return yorigin + (ny - 1) * ystep; }
};

// Reads the grid file into `grid` as the contour command does: quotes around
// the path dropped; an unreadable file leaves the grid as it was; a header of
// fewer than six fields reads nothing more; a row whose field count is not nx
// clears the grid and ends the reading; an invalid value range is taken from
// the grid; the rows, listed from the top in the file, are reversed.
void LoadGridValues(ContourGrid& grid, std::string path);

// The core library's field splitting: the fields between separators, empty ones included.
std::vector<std::string> SplitFields(const std::string& line, char separator);

}  // namespace tessmar_test
