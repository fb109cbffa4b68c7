#pragma once
// Pieces shared by the editing commands: the hand-over of a result list, the
// freeing of working lists, fresh group ids and the current line type.
#include "interfaces/vuxsub2/base/dpoint.h"

class CDC;
class CPen;
class CMyObList;
class CObjManage;
class IVuxView;

namespace editcmd {

// Common hand-over of a result: the strokes go to the view's document
// (WM_ENTRYSTROKELIST), are shown at once as a repaint shows them (moved
// strokes that stay selected highlighted; ShowStrokes), and the list
// object is deleted (its strokes are the store's now); `list` becomes null.
// Without a view the list and its strokes are freed.
void HandOverList(CMyObList*& list);

// Frees a working list with its strokes; `list` becomes null.
void FreeList(CMyObList*& list);

// The id above which the groups of `list` get new ids (SetAnotherGroupID):
// the store's largest id, or, when the list's groups would not fit below
// CObjManage::MAX_GROUP_ID, the largest id after the store renumbered its
// ids (TidyGroupID).
int FreshGroupBase(CObjManage* manage, const CMyObList* list);

// A new group id (largest + 1, renumbering first when that would reach the
// limit); 0 when none fits even then.
int NewGroupID(CObjManage* manage);

// The current line-type index of the view; -1 (none chosen yet) gives the
// first entry of the table.
int CurrentLineType(IVuxView* view);

// Selects the view's rubber-band pen into dc; returns the previous pen.
CPen* SelectRubberPen(IVuxView* view, CDC* dc);

}  // namespace editcmd
