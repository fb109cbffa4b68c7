/*
 * Ungroups by overriding the one step that differs from grouping; CCom26 does the selecting and
 * replacing.
 */
#include "commands/edit/com27.h"

#include "framework/commandregistry.h"
#include "interfaces/vuxsub2/store/myoblist.h"

namespace {
// It lists no strings: the guide text is loaded by the CCom26 constructor.
const CommandRegistrar kRegistration({
    .number = 27,
    .className = "CCom27",
    .create = MakeCommand<CCom27>,
    .caption = "グループ解除",
    .itemId = 32835,
});
}  // namespace

bool CCom27::Regroup(CMyObList& copies) {
  // One stroke is enough here, whereas grouping needs two.
  if (copies.IsEmpty()) return false;
  copies.SetGroupID(0);
  return true;
}

CString CCom27::GetComCaption() { return CString(FindCommand(27)->caption); }
