#include "commands/edit/com53.h"

#include "framework/commandregistry.h"
#include "interfaces/win/messages.h"

namespace {
// The edit menu's paste item and the standard bar's button are the main
// frame's own (57637): they start this command.
const CommandRegistrar kRegistration({
    .number = 53,
    .className = "CCom53",
    .create = MakeCommand<CCom53>,
    .caption = "張り付け",
    .itemId = 57637,
});
}  // namespace

CCom53::CCom53() { m_bPreConv = 1; }

void CCom53::OnCommandChoice() { OnEntryStroke(); }

CStroke* CCom53::OnEntryStroke() {
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_PASTE_STROKES);
  OnEntryStrokeAfter();
  PostSetCommand(0);
  return nullptr;
}

CString CCom53::GetComCaption() { return CString(FindCommand(53)->caption); }
