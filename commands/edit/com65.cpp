/*
 * Splits lines by working on copies: the selection is narrowed, copied and split, and the pieces
 * then replace the originals. It starts at once on an existing selection, or from SetSelectEnter
 * after one is made.
 */
#include "commands/edit/com65.h"

#include "commands/edit/editcommon.h"
#include "framework/commandregistry.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/stroke.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 65,
    .className = "CCom65",
    .create = MakeCommand<CCom65>,
    .caption = "連続線を分解",
    .itemId = 32944,
});
}  // namespace

CCom65::CCom65() {
  for (CString& g : m_strGuide) g.Empty();
}

void CCom65::OnCommandChoice() {
  CObjManage* manage = GetManage();
  if (manage && manage->IsSnaped()) {
    m_bSelecting = 0;
    m_bAutoSet = 0;
    OnEntryStroke();
    return;
  }
  m_bSelecting = 1;
  m_bPointInput = 0;
  SetMouseType(CURSOR_SELECT);
}

void CCom65::SetSelectEnter() {
  m_bSelecting = 0;
  m_bAutoSet = 0;
  OnEntryStroke();
}

CMyObList* CCom65::MakeSeparateLines(CMyObList* list) { return list ? list->MakeSeparateLines() : nullptr; }

CStroke* CCom65::OnEntryStroke() {
  CObjManage* manage = GetManage();
  if (manage && FindActiveView()) {
    // Must come before the copying and the erase, since both act on the selection. A circle
    // selected along with a polyline would otherwise be erased with no pieces to replace it.
    manage->ResetSnapByType(STROKE_LINE, 1, 1);
    CMyObList* copies = manage->MakeGroupFromSnap(CDPoint(), 1);
    CMyObList* result = MakeSeparateLines(copies);
    // MakeSeparateLines returned a list of its own, so the copies are freed whether or not it
    // holds pieces.
    editcmd::FreeList(copies);
    if (result && !result->IsEmpty()) {
      manage->EraseSnapedStroke(1, 0, 0);
      editcmd::HandOverList(result);
      OnEntryStrokeAfter();
    } else {
      editcmd::FreeList(result);
    }
  }
  PostSetCommand(0);
  return nullptr;
}

CString CCom65::GetComCaption() { return CString(FindCommand(65)->caption); }
