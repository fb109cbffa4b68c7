/*
 * Saves the selected strokes as a part file through CSavePart. With a selection in place
 * OnCommandChoice goes straight to OnEntryStroke; otherwise it switches selecting on, and
 * SetSelectEnter leads to the same method. The command hands no stroke to the drawing.
 */
#include "commands/parts/com46.h"

#include <memory>

#include "commands/parts/partvalues.h"
#include "commands/parts/savepart.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 46,
    .className = "CCom46",
    .create = MakeCommand<CCom46>,
    .caption = "部品の登録",
    .itemId = 32837,
    .strings = {{IDS_COM46_SELECT, "登録する図形を選択してください。"},
                {IDS_COM46_REGISTER, "[ 登録 ] ボタンから名称を入力してください。"}},
});
}  // namespace

CCom46::CCom46() {
  m_bPreConv = 1;
  m_bAutoSet = 0;
  m_strGuide[0] = LoadResString(IDS_COM46_SELECT);
  m_strGuide[1] = LoadResString(IDS_COM46_REGISTER);
}

void CCom46::OnCommandChoice() {
  CObjManage* manage = GetManage();
  if (manage && manage->GetSnapLev() > 0) {
    OnEntryStroke();
    return;
  }
  // The selector of the current selection mode takes the input.
  m_bSelecting = 1;
  m_bAutoSet = 1;
}

void CCom46::SetSelectEnter() {
  m_bSelecting = 0;
  m_bAutoSet = 0;
  OnEntryStroke();
}

CStroke* CCom46::OnEntryStroke() {
  // The first call does the work even if it finds nothing selected; later ones return without a
  // second dialog.
  if (m_bDone) return nullptr;
  m_bDone = true;
  DispGuideString(m_strGuide[1]);
  IVuxView* view = FindActiveView();
  CObjManage* manage = GetManage();
  std::unique_ptr<CMyObList> list(manage ? manage->MakeGroupFromSnap(CDPoint(0, 0, 0)) : nullptr);
  // SetMinMax must succeed before GetMinMax is asked for the box.
  if (list && list->GetCount() > 0 && list->SetMinMax()) {
    CDPoint lo, hi;
    list->GetMinMax(lo, hi);
    // Offset makes the given point the new origin: a box from (10, 20) to (30, 60) has its centre
    // (20, 40) moved to (0, 0).
    list->Offset(CDPoint((lo.x + hi.x) / 2, (lo.y + hi.y) / 2));
    CSavePart dlg(list.get(), view, PartPath(), "部品の登録", "zrp");
    if (dlg.DoModal() == IDOK) PartPath() = dlg.GetPath();
  }
  if (list) list->DeleteAll();
  PostSetCommand(0);
  return nullptr;
}

void CCom46::GetGuideString(CString& guide) { guide = m_strGuide[m_nCT % 2]; }

CString CCom46::GetComCaption() { return CString(FindCommand(46)->caption); }
