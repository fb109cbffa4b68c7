/*
 * Makes command 41 measure vertically by overriding how the dimension line is placed.
 */
#include "commands/annotate/com42.h"

#include "framework/commandregistry.h"
#include "interfaces/vuxsub2/strokes/size.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 42,
    .className = "CCom42",
    .create = MakeCommand<CCom42>,
    .caption = "寸法線（垂直）",
    .itemId = 32843,
    .strings = {},
});
}  // namespace

// Feet (0,0) and (4,10) with the cursor at (20,3) give (20,0) to (20,10).
void CCom42::SetSizeLinePosition(CSizeLine* size, const CDPoint& p) {
  const CDPoint f1 = size->GetFoot(0), f2 = size->GetFoot(1);
  size->SetSizeLine(CDPoint(p.x, f1.y), CDPoint(p.x, f2.y));
}

CString CCom42::GetComCaption() { return CString(FindCommand(42)->caption); }
