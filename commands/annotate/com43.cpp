/*
 * Makes command 41 draw its dimension line parallel to the line through the feet, by overriding
 * the placing.
 */
#include "commands/annotate/com43.h"

#include "framework/commandregistry.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/strokes/size.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 43,
    .className = "CCom43",
    .create = MakeCommand<CCom43>,
    .caption = "寸法線（平行）",
    .itemId = 32844,
    .strings = {},
});
}  // namespace

void CCom43::SetSizeLinePosition(CSizeLine* size, const CDPoint& p) {
  const CDPoint f1 = size->GetFoot(0), f2 = size->GetFoot(1);
  CDPoint q;
  CrossLP(f1, f2, p, &q);
  // The cursor's offset from its foot q moves both ends: feet (0,0), (10,0) and cursor (3,5) give
  // (0,5) to (10,5).
  const double dx = p.x - q.x, dy = p.y - q.y;
  size->SetSizeLine(CDPoint(f1.x + dx, f1.y + dy), CDPoint(f2.x + dx, f2.y + dy));
}

CString CCom43::GetComCaption() { return CString(FindCommand(43)->caption); }
