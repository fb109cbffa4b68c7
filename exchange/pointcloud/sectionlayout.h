#pragma once
// The sheet of a point-cloud section set: one drawing scale from a fixed
// list so that the whole set fits the sheet, the sections in a grid of
// equal cells (cross sections in columns and rows toward a width-to-height
// ratio of 1.42), and per section its picture, its section lines, a frame,
// a grid of heights and offsets with labels and, for cross sections, a
// centre-line mark and the name; a title with the scale closes it.
#include <vector>

#include "exchange/pointcloud/tarvodata.h"

class CMyObList;
class CViewInfo;
class CVuxWinDoc;

// Export names of layers 1 to 5 (section lines, centre lines, pictures,
// grids, titles) and the three line types the sheet registers.
inline constexpr const char* kSectionLayerNames[6] = {nullptr,    "SECTION_LINE", "CENTER_LINE", "POINTS_PICTURE",
                                                      "GRIDS", "TITLE"};
inline constexpr const char* kFrameLineType = "CONTINUES";
inline constexpr const char* kGridLineType = "DASH";
inline constexpr const char* kSectionLineType = "SECTIONLINE";
// The line type of the centre-line marks: whatever stands at this index.
inline constexpr int kCenterMarkLineType = 6;

// Columns and rows of the cells of W x H metres for n sections.  One cell
// for a single section view; cross sections add columns while the ratio
// c W / (r H) stays at most 1.42, and of the first ratio beyond it and the
// last one below, the nearer stands (at equal distance the one beyond).
void ChooseSectionCells(int n, double cellWidth, double cellHeight, bool multimode, int& columns, int& rows);

// The scale steps, smallest first.
const std::vector<double>& SectionScaleSteps();
// The first step strictly greater than `needed`; `current` when none is.
double NextSectionScale(double needed, double current);

// The grid step for a target spacing (metres): of 0.1, 0.2, 0.5, 1, 2, 5,
// 10, 20, 50, 100 the one before the first step greater than the target;
// 0.1 when the first is already greater; 10 when none is.
double SectionGridStep(double target);
// The label of a grid value: one decimal for steps below 1, none from 1 up
// (in the C locale).
CString SectionGridLabel(double value, double step);
// The grid values k * step from `first` while below `limit`; when `raise`,
// the first value below `from` is raised by one step.  Each value is a
// multiple of the step (no sum of steps, which would drift).  No value when
// the extent holds none; at most kMaxGridLines values.
inline constexpr int kMaxGridLines = 100000;
std::vector<double> SectionGridValues(double from, double limit, double step, bool raise);

// The layout of a set whose extents are known (RenderSectionPictures):
// sets the export names of layers 1 to 5 and registers the line types in
// the document, sets the view's scale, and appends the strokes in drawing
// order to `strokes` (picture, section lines, centre mark, frame, name,
// horizontal grid with labels, vertical grid with labels per section, then
// the title).  The document's coordinate origin ends at the last section's
// cell.  `view` is the transform the document is drawn with (bound to it).
void LayOutTarvoSections(CVuxWinDoc& doc, CViewInfo& view, const TarvoSet& set, CMyObList& strokes);
