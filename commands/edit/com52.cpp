/*
 * Converts the whole selection in one pass, without point clicks. If strokes are already selected,
 * the work starts with the command choice; otherwise SetSelectEnter starts it. Work builds the
 * result from copies, and ReplaceSelection erases the originals only once there is something to
 * put in their place. A derived command overrides Work and keeps the rest of this flow.
 */
#include "commands/edit/com52.h"

#include <memory>

#include "commands/edit/editcommon.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 52,
    .className = "CCom52",
    .create = MakeCommand<CCom52>,
    .caption = "直線に変換",
    .itemId = 32872,
    .strings = {{IDS_COM52_SELECT, "直線に変換する図形を選択してください。"}},
});
}  // namespace

CCom52::CCom52() {
  m_bPreConv = 1;
  m_bAutoSet = 0;
  m_strGuide[0] = LoadResString(IDS_COM52_SELECT);
}

void CCom52::OnCommandChoice() {
  m_pManage = GetManage();
  if (m_pManage && m_pManage->IsSnaped()) {
    m_bSelecting = 0;
    m_bAutoSet = 0;
    OnEntryStroke();
    return;
  }
  m_bSelecting = 1;
  m_bPointInput = 0;
  m_bAutoSet = 1;
  SetMouseType(CURSOR_SELECT);
}

void CCom52::SetSelectEnter() {
  m_bSelecting = 0;
  m_bAutoSet = 0;
  OnEntryStroke();
}

CStroke* CCom52::OnEntryStroke() {
  if (!m_pManage) m_pManage = GetManage();
  if (Work()) PostSetCommand(0);
  return nullptr;
}

void CCom52::ReplaceSelection(CMyObList*& result) {
  if (!result || result->IsEmpty() || !m_pManage) {
    editcmd::FreeList(result);
    return;
  }
  // The erase acts on the current selection, so it comes before the new strokes enter the
  // document.
  m_pManage->EraseSnapedStroke(1, 0, 0);
  editcmd::HandOverList(result);
  OnEntryStrokeAfter();
}

// Returns true even when there is no store or nothing to copy, so that OnEntryStroke still ends
// the command.
bool CCom52::Work() {
  if (!m_pManage) return true;
  CMyObList* copies = m_pManage->MakeGroupFromSnap(CDPoint(), 1);
  if (!copies) return true;
  auto* result = new CMyObList;
  for (const CStroke* s : copies->Items()) {
    std::unique_ptr<CStrokeList> lines(s->TransformIntoLines());
    if (lines && !lines->IsEmpty()) {
      result->AddTailList(lines.get(), 0);
      // The result holds these strokes now; the list lets go of them before the unique_ptr
      // destroys it.
      lines->RemoveAll();
    } else {
      // No line form: the stroke is carried over as it is.
      result->AddTail(s->Copy(CDPoint()));
    }
  }
  // This deletes the copies with their strokes, which is why a stroke without a line form was
  // copied once more for the result.
  editcmd::FreeList(copies);
  ReplaceSelection(result);
  return true;
}

void CCom52::GetGuideString(CString& guide) { guide = m_strGuide[0]; }

CString CCom52::GetComCaption() { return CString(FindCommand(52)->caption); }
