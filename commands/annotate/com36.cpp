/*
 * Supplies the parts of a two-click dimension that are special to a picked line. Build copies the
 * line and puts a new dimension figure into m_pList; DrawRubberBand then recalculates that figure
 * for each cursor position and draws the list. Forget releases the copied geometry.
 */
#include "commands/annotate/com36.h"

#include "framework/commandregistry.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/size.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 36,
    .className = "CCom36",
    .create = MakeCommand<CCom36>,
    .caption = "寸法線（連続線）",
    .itemId = 32861,
    .strings = {{IDS_COM36_PICK, "寸法線の対象の線を選択してください。"},
                {IDS_COM36_POSITION, "寸法線の位置を指定してください。"}},
});
}  // namespace

CCom36::CCom36() : CComPickedSize(IDS_COM36_PICK, IDS_COM36_POSITION) {}

CCom36::~CCom36() = default;

CSizeJntLine* CCom36::Size() const { return static_cast<CSizeJntLine*>(Dimension()); }

void CCom36::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  CSizeJntLine* size = Size();
  if (!view || !dc || !size) return;
  // The figure is recalculated in place before drawing, so the one in the list matches the last
  // position drawn.
  size->MakePara(m_pLine.get(), &at, m_pSeg.get(), 0.0);
  annot::DrawTempList(dc, view->GetViewInfo(), m_pList.get());
}

bool CCom36::Build(CStroke* picked, const CDPoint& p) {
  auto* line = dynamic_cast<CLine*>(picked);
  // A line with fewer than two points has no segment to measure, so the pick is refused.
  if (!line || line->GetSize() < 2) return false;
  m_pLine = std::make_unique<CLine>(*line);
  // The segment is taken from the copy, so the copy must be made first.
  m_pSeg.reset(m_pLine->SectionPicup(p));
  m_pList.reset(new CMyObList);
  auto* size = new CSizeJntLine(m_pLine.get());
  SetViewProperty(*size);
  // The list owns the figure from here on, and its deleter frees both.
  m_pList->AddTail(size);
  return true;
}

void CCom36::Forget() {
  m_pLine.reset();
  m_pSeg.reset();
}

CString CCom36::GetComCaption() { return CString(FindCommand(36)->caption); }
