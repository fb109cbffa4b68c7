/*
 * Replaces the selected strokes with copies that carry the current line type and layer. Choosing
 * the command does all the work at once and then posts command 0, even when nothing was selected.
 */
#include "commands/edit/com19.h"

#include "commands/edit/editcommon.h"
#include "framework/commandregistry.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/stroke.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 19,
    .className = "CCom19",
    .create = MakeCommand<CCom19>,
    .caption = "線種変更",
    .itemId = 32817,
});
}  // namespace

CCom19::CCom19() { m_bPreConv = 1; }

void CCom19::OnCommandChoice() {
  OnEntryStroke();
  PostSetCommand(0);
}

CStroke* CCom19::OnEntryStroke() {
  IVuxView* view = FindActiveView();
  CObjManage* manage = GetManage();
  if (!view || !manage) return nullptr;
  CMyObList* copies = manage->MakeGroupFromSnap(CDPoint(), 1);
  if (!copies || copies->IsEmpty()) {
    editcmd::FreeList(copies);
    return nullptr;
  }
  // No line type chosen yet (-1): the first entry of the table.
  copies->ChangeProperty(PROP_LTYPE, editcmd::CurrentLineType(view));
  copies->ChangeProperty(PROP_LAYER, view->GetDrawingValue(DV_LAYER));
  // The originals are erased only after the copies exist, because the copies are made from the
  // selection.
  manage->EraseSnapedStroke(0, 0, 0);
  manage->AddTailList(copies, 0);
  copies->GetInvalidateArea(0, 0);
  view->Invalidate();
  // The strokes were just added to the store, so the list is emptied before it is deleted and only
  // the container goes.
  copies->RemoveAll();
  delete copies;
  OnEntryStrokeAfter();
  return nullptr;
}

CString CCom19::GetComCaption() { return CString(FindCommand(19)->caption); }
