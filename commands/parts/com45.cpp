/*
 * Places a part picked in the browser dialog as one block at a clicked point. OnCommandChoice
 * loads the part into m_pList and calls AddCT; the mouse handlers do nothing while m_nCT is 0. The
 * click stores the point, marks the entry complete and sends ID_ENTRY_CONFIRM, and OnEntryStroke
 * builds the block and drops the list.
 */
#include "commands/parts/com45.h"

#include "commands/parts/partvalues.h"
#include "framework/commandregistry.h"
#include "framework/loadpart.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 45,
    .className = "CCom45",
    .create = MakeCommand<CCom45>,
    .caption = "部品の呼び出し",
    .itemId = 32836,
    .strings = {{IDS_COM45_CHOOSE, "部品を選択してください。"}, {IDS_COM45_PLACE, "部品を追加する位置を指定してください。"}},
});
}  // namespace

CCom45::CCom45() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_COM45_CHOOSE);
  m_strGuide[1] = LoadResString(IDS_COM45_PLACE);
}

// A part that was loaded but never went through OnEntryStroke is still held here.
CCom45::~CCom45() {
  if (m_pList) m_pList->DeleteAll();
}

void CCom45::OnCommandChoice() {
  DispGuideString(m_strGuide[0]);
  ReSetEnough();
  IVuxView* view = FindActiveView();
  m_pLoad = std::make_unique<CLoadPart>(view, "部品の呼び出し", "zrp", PartPath());
  m_pLoad->SetScale(PartValues().dPartScale);
  if (m_pLoad->DoModal() != IDOK) {
    PostSetCommand(0);
    return;
  }
  if (view) view->Invalidate();
  m_nMoveStat = MOVE_NONE;
  m_pList.reset(m_pLoad->CreateParts(view));
  if (!m_pList) {
    // The file could not be read (the user was told): nothing to place.
    PostSetCommand(0);
    return;
  }
  AddCT();
  // Remembered only once the part has loaded, so a cancelled dialog or an unreadable file leaves
  // the earlier path and scale. OnEntryStroke also takes the block's name from this path.
  PartPath() = m_pLoad->GetSelectFilePath(-1);
  PartValues().dPartScale = m_pLoad->GetScale();
}

void CCom45::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  if (!view || !dc || !m_pList || m_pList->GetCount() == 0) return;
  // The first stroke's pen serves the whole outline, which is why an empty list is turned away
  // above.
  CPen* old = m_pList->GetHead()->SelectPen(dc, DRAW_TEMP, view->GetViewInfo());
  m_pList->Draw(dc, view->GetViewInfo(), at, DRAW_TEMP, 0);
  if (old) dc->SelectObject(old);
}

void CCom45::OnMouseMove(CDC* dc, CDPoint point) {
  if (m_nCT == 0 || !m_pList || !dc) return;
  MoveRubberBand(dc, point);
}

unsigned long CCom45::OnLButtonDown(CDC*, CDPoint point) {
  if (m_nCT == 0 || !m_pList) return 0;
  m_ptPlace = point;
  SetEnough();
  // The point and the enough mark must be set before the confirmation is sent, because
  // OnEntryStroke reads both.
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  SetCT(0);
  PostSetCommand(0);
  return 0;
}

CStroke* CCom45::OnEntryStroke() {
  IVuxView* view = FindActiveView();
  if (m_pList) EnsureRubberBandDrawn();
  CComBase::OnEntryStroke();
  CStroke* result = nullptr;
  // Copy takes the point that becomes the new origin, hence the minus signs: for a click at (30,
  // 20) it gets (-30, -20), and a stroke point at (0, 0) ends up at (30, 20).
  if (m_bEnough && m_pList && view) {
    // The part moved to the point, as one block named after its file.
    CMyObList* moved = m_pList->Copy(CDPoint(-m_ptPlace.x, -m_ptPlace.y));
    auto* block = new CBlock(PartNameFromPath(PartPath()), moved);
    delete moved;
    SetViewProperty(*block);
    block->SetProperty(PROP_LAYER, view->GetDrawingValue(DV_LAYER));
    m_pStroke.reset(block);
    result = EntryFinishedStroke();
  }
  // The list goes whether or not a block was made; later mouse moves then find it null and draw
  // nothing.
  if (m_pList) {
    m_pList->DeleteAll();
    m_pList.reset();
  }
  if (view) view->SendCommand(ID_UPDATE_SCALELIST);
  return result;
}

void CCom45::GetGuideString(CString& guide) { guide = m_strGuide[m_nCT == 0 ? 0 : 1]; }

CString CCom45::GetComCaption() { return CString(FindCommand(45)->caption); }
