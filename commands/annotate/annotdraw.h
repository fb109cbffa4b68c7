#pragma once
// Drawing and hand-over helpers shared by the annotation commands (dimensions,
// hachures, leaders): a list of strokes under construction shown in XOR with
// its own pen, and the hand-over of such a list as one undo step.
#include <memory>

#include "interfaces/vuxsub2/store/myoblist.h"

class CComBase;
class CDC;
class CStroke;
class CViewInfo;

namespace annot {

// Deletes the list's strokes with the list.
struct ListDeleter {
  void operator()(CMyObList* list) const;
};
using OwnedList = std::unique_ptr<CMyObList, ListDeleter>;

// Draws the strokes of `list` as temporary figures with the pen of its first
// stroke (the caller has set XOR).
void DrawTempList(CDC* dc, CViewInfo* view, CMyObList* list);
// Draws one stroke as a temporary figure with its own pen.
void DrawTempStroke(CDC* dc, CViewInfo* view, CStroke* stroke);

// Gives copies of the strokes of `list` to the document (WM_ENTRYSTROKELIST,
// the stop flag cleared), draws them for good and closes the command's step
// (one undo step).  `groupId` above 0 gives the copies that group first.
// Returns false, handing over nothing, without a view.
bool HandOverList(CComBase& command, const CMyObList& list, int groupId = 0);

}  // namespace annot
