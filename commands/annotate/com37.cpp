/*
 * Supplies the parts of a two-click dimension that are special to an arc. Build wraps the picked
 * arc in a dimension figure held by m_pList, and DrawRubberBand changes only its radius as the
 * cursor moves.
 */
#include "commands/annotate/com37.h"

#include "framework/commandregistry.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/size.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 37,
    .className = "CCom37",
    .create = MakeCommand<CCom37>,
    .caption = "寸法線（円弧）",
    .itemId = 32849,
    .strings = {{IDS_COM37_PICK, "寸法線の対象の円弧を選択してください。"},
                {IDS_COM37_POSITION, "寸法線の位置を指定してください。"}},
});
}  // namespace

CCom37::CCom37() : CComPickedSize(IDS_COM37_PICK, IDS_COM37_POSITION) {}

CCom37::~CCom37() = default;

// The cast is unchecked; it holds because Build adds nothing but a CSizeArc to the list.
CSizeArc* CCom37::Size() const { return static_cast<CSizeArc*>(Dimension()); }

void CCom37::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  CSizeArc* size = Size();
  if (!view || !dc || !size) return;
  // The radius is the distance from the figure's first point to the cursor: from (10, 10) to (13,
  // 14) it is 5.
  size->SetRad(Hypot(size->Points()[0], at));
  annot::DrawTempList(dc, view->GetViewInfo(), m_pList.get());
}

bool CCom37::Build(CStroke* picked, const CDPoint&) {
  auto* arc = dynamic_cast<CArc*>(picked);
  // A full circle has no arc length to show.
  if (!arc || arc->IsCircle()) return false;
  m_pList.reset(new CMyObList);
  auto* size = new CSizeArc(arc);
  SetViewProperty(*size);
  m_pList->AddTail(size);
  return true;
}

CString CCom37::GetComCaption() { return CString(FindCommand(37)->caption); }
