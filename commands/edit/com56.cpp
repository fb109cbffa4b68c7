/*
 * Joins the selected strokes in a single pass through OnEntryStroke, started by the command choice
 * when strokes are already selected and by SetSelectEnter otherwise. m_pWork holds copies of the
 * selection for the length of that pass. The originals are replaced only if MakeConnectList
 * returns strokes.
 */
#include "commands/edit/com56.h"

#include "commands/edit/editcommon.h"
#include "framework/commandregistry.h"
#include "interfaces/vuxsub2/store/objmanage.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 56,
    .className = "CCom56",
    .create = MakeCommand<CCom56>,
    .caption = "線を接続",
    .itemId = 32882,
});
}  // namespace

CCom56::CCom56() {
  m_bPreConv = 1;
  m_bAutoSet = 0;
}

CCom56::~CCom56() { editcmd::FreeList(m_pWork); }

void CCom56::OnCommandChoice() {
  CObjManage* manage = GetManage();
  AddCT();
  m_bSelected = 1;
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

void CCom56::SetSelectEnter() {
  m_bSelecting = 0;
  m_bAutoSet = 0;
  AddCT();
  m_bSelected = 1;
  OnEntryStroke();
}

CStroke* CCom56::OnEntryStroke() {
  CObjManage* manage = GetManage();
  IVuxView* view = FindActiveView();
  if (manage && view) {
    editcmd::FreeList(m_pWork);
    m_pWork = manage->MakeGroupFromSnap(CDPoint(), 1);
    CComBase::OnEntryStroke();
    CMyObList* connected = m_pWork ? m_pWork->MakeConnectList(nullptr, 0, 100, 0.0) : nullptr;
    if (connected && !connected->IsEmpty()) {
      // The originals are erased while they are still the selection, and only now that a
      // replacement is certain; a null or empty list leaves them in place.
      manage->EraseSnapedStroke(1, 0, 0);
      editcmd::HandOverList(connected);
      OnEntryStrokeAfter();
    } else {
      editcmd::FreeList(connected);
    }
    editcmd::FreeList(m_pWork);
  }
  // The command ends on every path, including a missing store or view.
  PostSetCommand(0);
  return nullptr;
}

CString CCom56::GetComCaption() { return CString(FindCommand(56)->caption); }
