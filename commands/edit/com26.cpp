/*
 * Replaces the selected strokes by copies that carry one new group id. OnEntryStroke does the
 * work, either at once when strokes are already selected or from SetSelectEnter after the user has
 * selected them. The virtual Regroup decides whether and how the ids change, so a derived command
 * can reuse the rest of the sequence.
 */
#include "commands/edit/com26.h"

#include "commands/edit/editcommon.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/store/objmanage.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 26,
    .className = "CCom26",
    .create = MakeCommand<CCom26>,
    .caption = "グループ化",
    .itemId = 32834,
    .strings = {{IDS_COM26_SELECT, "グループ化する図形を選択してください。"}},
});
}  // namespace

CCom26::CCom26() {
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_COM26_SELECT);
}

void CCom26::OnCommandChoice() {
  CObjManage* manage = GetManage();
  if (manage && manage->IsSnaped()) {
    m_bSelecting = 0;
    m_bAutoSet = 0;
    OnEntryStroke();
    return;
  }
  m_bSelecting = 1;
  m_bPointInput = 0;
  m_bAutoSet = 1;
}

void CCom26::SetSelectEnter() {
  m_bSelecting = 0;
  m_bAutoSet = 0;
  OnEntryStroke();
}

bool CCom26::Regroup(CMyObList& copies) {
  // A single stroke makes no group: the false result lets OnEntryStroke free the copies and leave
  // the store as it was.
  if (copies.GetCount() < 2) return false;
  // When no id fits below the limit even after renumbering, the strokes keep
  // theirs; they are still replaced and the step still counts.
  if (const int id = editcmd::NewGroupID(GetManage())) copies.SetGroupID(id);
  return true;
}

CStroke* CCom26::OnEntryStroke() {
  IVuxView* view = FindActiveView();
  CObjManage* manage = GetManage();
  if (view && manage) {
    CMyObList* copies = manage->MakeGroupFromSnap(CDPoint(), 1);
    if (copies && Regroup(*copies)) {
      // The originals go only after Regroup has agreed, and before the copies are added, so that
      // the erase finds just the old strokes selected.
      manage->EraseSnapedStroke(0, 0, 0);
      manage->AddTailList(copies, 0);
      copies->GetInvalidateArea(0, 0);
      view->Invalidate();
      // The strokes now belong to the store, so the list is emptied first and only the container
      // is deleted.
      copies->RemoveAll();
      delete copies;
      OnEntryStrokeAfter();
    } else {
      editcmd::FreeList(copies);
    }
  }
  DispGuideString(CString());
  PostSetCommand(0);
  return nullptr;
}

void CCom26::GetGuideString(CString& guide) { guide = m_strGuide[0]; }

CString CCom26::GetComCaption() { return CString(FindCommand(26)->caption); }
