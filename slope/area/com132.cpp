/*
 * Drives the command that tallies a rockfall net in a dialog and places the result as a table in
 * the drawing. Choosing the command goes straight through SetSelectEnter and OnEntryStroke into
 * RunDialog, so figures already selected are counted. From there it either waits for a new
 * selection, holds the finished table in m_pTable for placing, or ends. While placing, the click
 * counter is 1, mouse moves preview the table, and a click stores the position and confirms.
 * OnEntryStroke then calls PlaceTable or, without a click, DropTable.
 */
#include "slope/area/com132.h"

#include "framework/commandregistry.h"
#include "framework/groupid.h"
#include "framework/resstring.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"
#include "slope/area/com132dlg.h"
#include "slope/frames/framelists.h"

namespace {

const CommandRegistrar kRegistration({
    .number = 132,
    .className = "CCom132",
    .create = MakeCommand<CCom132>,
    .caption = "防護網の数量集計",
    .itemId = 32953,
    .strings = {{CCom132::IDS_COM132_SELECT, "落石防護網の図形全体を選択してください"},
                {CCom132::IDS_COM132_PLACE, "集計表を追加する位置をクリックしてください"},
                {CCom132::IDS_COM132_SHEET, "数量をセットしてください。手入力された行は赤く表示されます。"}},
});
}  // namespace

CCom132::CCom132() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_bSelecting = 0;
  m_strGuide[0] = LoadResString(IDS_COM132_SELECT);
  m_strGuide[1] = LoadResString(IDS_COM132_PLACE);
  m_strGuide[2] = LoadResString(IDS_COM132_SHEET);
}

// Frees a table that was still waiting to be placed when the command goes away.
CCom132::~CCom132() { framelists::FreeList(m_pTable); }

CString CCom132::GetComCaption() { return "防護網の数量集計"; }

void CCom132::GetGuideString(CString& guide) { guide = m_bSelecting ? m_strGuide[0] : m_strGuide[1]; }

void CCom132::OnCommandChoice() {
  SetMouseType(CURSOR_SELECT);
  SetSelectEnter();
}

void CCom132::SetSelectEnter() {
  SetEnough();
  OnEntryStroke();
}

unsigned long CCom132::OnLButtonDown(CDC*, CDPoint point) {
  if (GetCT() != 1) return 0;
  // The position and the enough flag are set before the confirm is sent, because PlaceTable and
  // OnEntryStroke read them.
  m_place = point;
  SetEnough();
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  return 0;
}

void CCom132::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  if (!view || !dc || !m_pTable) return;
  m_pTable->Draw(dc, view->GetViewInfo(), at, DRAW_TEMP, 1);
}

void CCom132::OnMouseMove(CDC* dc, CDPoint point) {
  if (GetCT() != 1 || !m_pTable || !dc || !FindActiveView()) return;
  MoveRubberBand(dc, point);
}

void CCom132::RunDialog() {
  CObjManage* store = GetManage();
  CMyObList* selection = store ? store->MakeGroupFromSnap(CDPoint(), 1) : nullptr;
  // An entry that was not confirmed must not be tallied, so the dialog gets an empty list.
  if (selection && !m_bEnough) selection->DeleteAll();
  DispGuideString(m_strGuide[2]);
  m_bSelecting = 0;
  int result = IDCANCEL;
  int selectRequested = 0;
  CMyObList* table = nullptr;
  {
    CCom132Dlg dlg;
    dlg.SetSelection(selection);
    result = dlg.DoModal();
    selectRequested = dlg.IsSelectRequested();
    // The table is built while the dialog still exists, and not when the user asked to select
    // figures, since nothing would be placed then.
    if (result == IDOK && !selectRequested) table = dlg.GetHyouList();
  }
  // The dialog is gone by now, so nothing uses its selection pointer any more.
  framelists::FreeList(selection);
  ReSetEnough();
  if (result == IDOK && selectRequested) {
    m_bSelecting = 1;
    // Counter 0 makes the next confirm come back to RunDialog.
    m_nCT = 0;
    DispGuideString(m_strGuide[0]);
    SetMouseType(CURSOR_SELECT);
    return;
  }
  if (result == IDOK) {
    framelists::FreeList(m_pTable);
    m_pTable = table;
    // The table goes to the active layer at the view's scale.
    for (CStroke* s : m_pTable->Items()) SetViewProperty(*s);
    m_pTable->SetMinMax();
    // The new table has not been drawn yet, so there is no old preview to erase.
    m_nMoveStat = MOVE_NONE;
    m_place = CDPoint();
    AddCT();
    DispGuideString(m_strGuide[1]);
    SetMouseType(CURSOR_DRAW);
    return;
  }
  framelists::FreeList(table);
  PostSetCommand(0);
}

void CCom132::PlaceTable() {
  IVuxView* view = FindActiveView();
  CObjManage* store = GetManage();
  if (view && store && m_pTable) {
    m_pTable->SetGroupID(NewGroupID(store));
    m_pTable->Offset(CDPoint(-m_place.x, -m_place.y), 1);
    m_pTable->SetSnapAll(0);
    HandOverStrokes(*view, *m_pTable);
    // The strokes now belong to the drawing, so just the list itself is deleted. The null pointer
    // keeps FreeList below and the destructor from touching them.
    delete m_pTable;
    m_pTable = nullptr;
  }
  framelists::FreeList(m_pTable);
  m_bContinue = 0;
  OnEntryStrokeAfter();  // one undo step; the end is posted
  m_bSelecting = 1;
  SetMouseType(CURSOR_SELECT);
}

void CCom132::DropTable() {
  framelists::FreeList(m_pTable);
  ReSetEnough();
  m_bContinue = 0;
  PostSetCommand(0);
}

CStroke* CCom132::OnEntryStroke() {
  if (m_nCT >= 2) m_nCT = 0;
  if (m_nCT == 0) {
    RunDialog();
    return nullptr;
  }
  // Placing: the base takes the preview off the screen (one more move in
  // MOVE_ERASE) before the table goes.
  if (m_pTable) EnsureRubberBandDrawn();
  // Remembered before the base call and set again after it, so the choice does not depend on what
  // the base leaves in the flag.
  const int confirmed = m_bEnough;
  CComBase::OnEntryStroke();
  if (confirmed) {
    m_bEnough = 1;
    PlaceTable();
  } else {
    DropTable();
  }
  return nullptr;
}
