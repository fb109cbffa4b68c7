/*
 * Feeds the selected outline strokes to the block site that CCom100's run state holds, and enters
 * the marks and the table it gets back in the drawing. OnCommandChoice does the work at once when
 * strokes are already snapped; otherwise SetSelectEnter starts it. Both paths end in
 * OnEntryStroke, which closes the command whatever the result.
 */
#include "slope/area/com108.h"

#include <algorithm>
#include <memory>

#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "slope/area/com100.h"
#include "slope/state/runstate.h"

namespace {
const char* const kCaption = "図形から 展開図・面積集計表を作成";
const CommandRegistrar kRegistration({
    .number = 108,
    .className = "CCom108",
    .create = MakeCommand<CCom108>,
    .caption = kCaption,
});
}  // namespace

CCom108::CCom108() {
  m_bSelecting = 1;
  for (UINT i = 0; i < 3; ++i) m_strGuide[i] = LoadResString(IDS_COM102_LINES + i);
}

CString CCom108::GetComCaption() { return kCaption; }

void CCom108::GetGuideString(CString& guide) { guide = m_strGuide[std::min(GetCT(), 4)]; }

void CCom108::OnCommandChoice() {
  CObjManage* manage = GetManage();
  if (manage && manage->IsSnaped()) {
    m_bSelecting = 0;
    m_bSelected = 1;
    OnEntryStroke();
  } else {
    m_bSelecting = 1;
    SetMouseType(CURSOR_SELECT);
  }
  m_bAutoSet = 0;
  CComBase::OnCommandChoice();
}

void CCom108::SetSelectEnter() { OnEntryStroke(); }

unsigned long CCom108::OnLButtonDown(CDC*, CDPoint) {
  ReSetEnough();
  return 0;
}

CStroke* CCom108::OnEntryStroke() {
  // A second call, such as Enter after the start has already used a selection, must not build the
  // blocks twice.
  if (m_bDone) return nullptr;
  m_bDone = true;
  CComBase::OnEntryStroke();
  IVuxView* view = FindActiveView();
  CObjManage* manage = GetManage();
  CBlockArray& site = CCom100::Run().trBlockArray;
  site.m_pLTypeArray = view ? view->GetLTypeArray() : nullptr;
  CMyObList marks, table;
  const int outlines = site.MakeFromOutlines(manage, &marks, &table);
  // The site stays in the run state, so the view's line type array is lent to it for this one
  // call.
  site.m_pLTypeArray = nullptr;
  // Nothing is handed over without a result: no empty lists, no undo step.
  if (outlines > 0 && view && (marks.GetCount() || table.GetCount())) {
    if (marks.GetCount()) view->EntryStrokeList(&marks, 0);
    if (table.GetCount()) view->EntryStrokeList(&table, 0);
    // The drawing now holds these strokes; emptying the lists keeps DeleteAll below from deleting
    // them.
    marks.RemoveAll();
    table.RemoveAll();
    OnEntryStrokeAfter();
  }
  marks.DeleteAll();
  table.DeleteAll();
  // The outline lines are not left selected.
  if (manage) manage->ResetSnapAll(1);
  PostSetCommand(0);
  return nullptr;
}
