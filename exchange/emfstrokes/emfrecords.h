#pragma once
// Strokes from the record file that vanlisk writes for an enhanced metafile
// (tag lines "#_BOUNDS", "#_FRAME", "#_PEN" … each followed by its values,
// one a line, in code page 932).  Lines, filled rectangles and texts are
// built, the pens and text colours met become line types "solid_<colour>"
// of the drawing, and nearly meeting horizontal and vertical lines are
// joined.
//
// Units: the header's frame (0.01 mm) over its bounds gives U, the paper
// millimetres of one unit of the records; a point (x, y) becomes
// (x · SX · U, (B − y · SY) · U), B the bounds' bottom and SX, SY the world
// transform's scales.  Records with fewer values than their tag needs, and
// records out of order (a line-to without its move-to), are skipped.
#include <string_view>

#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/win/cstring.h"

class CLTypeArray;
class CObjManage;
class CStrokeList;
class CMyObList;

// Builds the strokes of the record file's text (UTF-8) into `out`,
// registering line types in `ltypes`, and returns the join tolerance
// (max(SX, SY) · U · 2.5) that the picture's units give.
double BuildEmfRecordStrokes(std::string_view text, CLTypeArray& ltypes, CMyObList& out);

// Moves the ends of horizontal and vertical two-point lines onto the lines
// they nearly meet: for each line A (a polyline whose first segment is
// horizontal or vertical, rectangles included), in list order, and each
// perpendicular two-point line B, in list order, where A's first segment
// (extended by `tolerance`) meets B's line, B's first end, else its second,
// moves onto the meeting point when it lies nearer than `tolerance`
// (|Δx| + |Δy|) and not on it.  Later pairs see earlier moves.  The
// candidates B of each A come from a grid of cells no smaller than the
// tolerance, visited in list order, so the result is that of comparing every
// pair (JoinAxisLineEndsPairwise) at a fraction of the time.
void JoinAxisLineEnds(CStrokeList& strokes, double tolerance);
// The same by comparing every pair: the measure of the grid's result.
void JoinAxisLineEndsPairwise(CStrokeList& strokes, double tolerance);

// Reads the record file at `path` (opened read-only), builds its strokes,
// joins them, gives them one new group of `store`, moves them by minus
// `corner` and hands them to the store in one undo step.  Returns the
// number of strokes added; -1 when the file cannot be read.  With no stroke
// the store and `ltypes` are left as they were.
int ReadEmfRecordFile(const CString& path, const CDPoint& corner, CLTypeArray& ltypes, CObjManage& store);
