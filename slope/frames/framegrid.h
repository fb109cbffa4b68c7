#pragma once
// The grid of the frames in an outline (command 102 and the commands built
// on it): from an origin point p, a frame angle a and a nudge e, the rows
// and columns of the grid, each with its index, in the grid's own frame
// (the outline turned about p by -a).  The base point is
// q = (p.x + w/2 + e, p.y + w/2 + e): the origin is the corner of the
// frame, half a frame width outside the first centre lines.
//
// Rows: y = q.y - k·hp for k = 1, 2 … while y > minY (those above maxY
// left out), then y = q.y + k·hp for k = 0, 1 … while y < maxY (those below
// minY left out); columns likewise with vp.  The index of a row or column is
// its k, so that (row index + column index) even is the checkerboard that
// holds the grid point at q.
#include <cstddef>
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"

class CLine;

struct FrameGridLine {
  double at = 0.0;  // y of a row, x of a column (grid frame)
  int index = 0;
};

struct FrameGrid {
  double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;  // the turned outline's box
  CDPoint base;                                           // q
  std::vector<FrameGridLine> rows, cols;
  bool tooLarge = false;  // more lines than kMaxLines: none made
};

// The most rows or columns, and grid points, that a grid may have: far
// above what a slope of a few hundred metres needs at the smallest pitch.
constexpr size_t kMaxFrameGridLines = 20000;
constexpr double kMaxFrameGridPoints = 2.0e6;

// Pitches not above 0 give an empty grid marked too large (the walk would
// not end).
FrameGrid MakeFrameGrid(const CLine& outline, const CDPoint& p, double angle, double nudge, double w, double vp,
                        double hp);
