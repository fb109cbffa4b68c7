#pragma once
// The anchor check sheet as an .xlsx workbook, generated whole (no template
// file, no spreadsheet program): the layout that a template would carry
// (labels, borders, column widths, the two rows of one anchor, the pages of
// the second sheet with their charts) is one table in checksheetbook.cpp.
//
// Sheet "一覧": the project and anchor material in rows 6 and 7 (C6:F6
// merged project name, H7 steel kind, I7:J7 merged method name with its standard name
// name in brackets, K7 designation, L7 design load, M7 angle and N7 drilling
// diameter as texts), then per listed anchor j (from 0) the design row
// r1 = 12 + 2j and the measured row r2 = 13 + 2j: B hole number, F extra
// tension length, H anchor body length, I thickness, L..P the five soil
// lengths, and over both rows (merged) R cement, T water, V admixture per
// m3, X the water-cement ratio as the text "%.2f" of ratio / 100 and Y the
// loss rate.  Texts are strings, numbers are numbers; a value the data do
// not hold leaves its cell empty.  The measured row repeats the design
// values only when `measuredIsDesign` is 1.
//
// Sheet "個別": one page of 37 rows in columns A..J per listed anchor, with
// the anchor's lengths and a chart of its soil lengths titled "グラフ k".
//
// The workbook goes to a temporary file beside the target and is renamed
// over it only when it was written whole; a failure leaves an existing file
// as it was.
#include <functional>
#include <vector>

#include "interfaces/win/cstring.h"
#include "slope/anchors/anchor.h"

// At most this many anchors go into one workbook.
constexpr int kCheckSheetMostAnchors = 200;
// Rows of one page of the second sheet.
constexpr int kCheckSheetPageRows = 37;
// The first design row of the list (1-based, as the sheet counts).
constexpr int kCheckSheetFirstRow = 12;

// The anchors a check sheet lists, in the grid's order: placed (kind other
// than 3), not empty edited positions, tiers between the two given (in
// either order).  Their number is CountPlacedInTiers.
std::vector<const CAnchor*> CheckSheetAnchors(const CAncArray& grid, int firstTier, int lastTier);

enum class CheckSheetWrite {
  Written,
  WriteProtected,  // an existing target that may not be written: nothing done
  Failed,          // the workbook could not be made or put in place
};

// Writes the check sheet of `anchors` (from CheckSheetAnchors) with the
// grid's common figures to `path`.  `progress` hears the number of anchors
// written so far after each one.  On failure `error` (when given) says why.
CheckSheetWrite WriteCheckSheetBook(const CString& path, const CAncArray& grid,
                                    const std::vector<const CAnchor*>& anchors, int measuredIsDesign,
                                    const std::function<void(int written)>& progress = {}, CString* error = nullptr);
