/*
 * Supplies the Work step for the flow inherited from CCom52: each selected block gives the strokes
 * it shows, and ReplaceSelection swaps them in for the blocks.
 */
#include "commands/edit/com66.h"

#include <memory>

#include "commands/edit/editcommon.h"
#include "framework/commandregistry.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/block.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 66,
    .className = "CCom66",
    .create = MakeCommand<CCom66>,
    .caption = "部品を分解",
    .itemId = 32954,
});
}  // namespace

bool CCom66::Work() {
  if (!m_pManage) return true;
  // ReplaceSelection erases the whole selection, so other kinds have to leave it first or they
  // would vanish with the blocks.
  m_pManage->ResetSnapByType(STROKE_BLOCK, 1, 1);
  CMyObList* copies = m_pManage->MakeGroupFromSnap(CDPoint(), 1);
  if (!copies) return true;
  auto* result = new CMyObList;
  for (const CStroke* s : copies->Items()) {
    // This check is what makes the static_cast below valid.
    if (s->GetStrokeType() != STROKE_BLOCK) continue;
    std::unique_ptr<CStrokeList> shown(static_cast<const CBlock*>(s)->CreateShowStrokes());
    if (!shown) continue;
    result->AddTailList(shown.get(), 1);
    shown->RemoveAll();
  }
  editcmd::FreeList(copies);
  ReplaceSelection(result);
  return true;
}

void CCom66::GetGuideString(CString& guide) { CCom52::GetGuideString(guide); }

CString CCom66::GetComCaption() { return CString(FindCommand(66)->caption); }
