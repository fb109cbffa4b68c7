/*
 * Erases the selection, either at once when strokes are already selected or after each
 * confirmation. The enough flag decides whether OnEntryStroke erases, so it is set when the
 * command is chosen and again after each erasure.
 */
#include "commands/edit/com20.h"

#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 20,
    .className = "CCom20",
    .create = MakeCommand<CCom20>,
    .caption = "消去",
    .itemId = 32791,
    .strings = {{IDS_COM20_SELECT, "消去する図形を選択してください。"}},
});
}  // namespace

CCom20::CCom20() {
  m_bPreConv = 1;
  m_bPointInput = 0;
  m_bSelecting = 1;
  m_strGuide[0] = LoadResString(IDS_COM20_SELECT);
}

void CCom20::OnCommandChoice() {
  // This comes before the direct call below, which would erase nothing without the flag.
  SetEnough();
  CObjManage* manage = GetManage();
  if (manage && manage->IsSnaped()) {
    OnEntryStroke();
    PostSetCommand(0);
  }
}

CStroke* CCom20::OnEntryStroke() {
  CComBase::OnEntryStroke();
  CObjManage* manage = GetManage();
  const bool erase = m_bEnough && manage && manage->IsSnaped();
  if (erase) {
    manage->EraseSnapedStroke(1, 0, 0);
    OnEntryStrokeAfter();
  }
  m_bPointInput = 0;
  m_bSelecting = 1;
  // The next confirmed selection of this run is erased too (Esc clears the
  // flag before it comes here).
  if (erase) SetEnough();
  return nullptr;
}

unsigned long CCom20::OnLButtonDown(CDC*, CDPoint) {
  CObjManage* manage = GetManage();
  if (manage && manage->IsSnaped()) {
    // A click does not erase by itself; it sends the same confirmation command the other editing
    // commands use, and the erasing stays in OnEntryStroke.
    if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  } else {
    m_bSelecting = 1;
  }
  return 0;
}

void CCom20::GetGuideString(CString& guide) { guide = m_strGuide[0]; }

CString CCom20::GetComCaption() { return CString(FindCommand(20)->caption); }
