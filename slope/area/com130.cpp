/*
 * Runs the net command as a sequence steered by the click counter: at 0 the dialog is shown and
 * the lists are composed, and at n the list in slot n - 1 follows the mouse until a click places
 * it. OnLButtonDown stores the point, marks the input as sufficient and sends the confirm command;
 * OnEntryStroke then hands the list to the view or, without that mark, ends the command. The slots
 * own their lists until the hand-over, and DropSlots frees what is left.
 */
#include "slope/area/com130.h"

#include <algorithm>

#include "framework/commandregistry.h"
#include "framework/groupid.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/prompter.h"
#include "slope/area/com130dlg.h"
#include "slope/area/com130setting.h"
#include "slope/frames/framelists.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 130,
    .className = "CCom130",
    .create = MakeCommand<CCom130>,
    .caption = "落石防護網展開図",
    .itemId = 32949,
    .strings = {{CCom130::IDS_COM130_INPUT, "防護網の寸法を入力してください。"},
                {CCom130::IDS_COM130_PLACE_NET, "防護網の表示位置を指定してください。"},
                {CCom130::IDS_COM130_PLACE_TABLE, "数量表の表示位置を指定してください。"}},
});
}  // namespace

CCom130::CCom130() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_bSelecting = 0;
  m_strGuide[0] = LoadResString(IDS_COM130_INPUT);
  m_strGuide[1] = LoadResString(IDS_COM130_PLACE_NET);
  m_strGuide[2] = LoadResString(IDS_COM130_PLACE_TABLE);
}

CCom130::~CCom130() { DropSlots(); }

void CCom130::DropSlots() {
  for (CMyObList*& list : m_pList) framelists::FreeList(list);
}

CMyObList* CCom130::Pending() const {
  const int k = GetCT() - 1;
  return k >= 0 && k < kSlots ? m_pList[k] : nullptr;
}

CString CCom130::GetComCaption() { return "落石防護網展開図"; }

// The counter reaches 3 after a second placement, past the last text, hence the limit.
void CCom130::GetGuideString(CString& guide) { guide = m_strGuide[std::min(GetCT(), 2)]; }

void CCom130::OnCommandChoice() {
  DispGuideString(m_strGuide[0]);
  CCom130Setting& settings = theCom130Setting();
  CCom130_MainDlg dlg(&settings);
  const int result = dlg.DoModal();
  ReSetEnough();
  if (result != IDOK) {
    OnEntryStroke();
    m_nMoveStat = MOVE_NONE;
    return;
  }
  // Frees lists still pending from an earlier choice before their slots are overwritten.
  DropSlots();
  // A table of more mesh cells than the tally may count is refused at once.
  if (const CString tooMany = dlg.m_bAddTable ? settings.TallyBudgetMessage() : CString(); !tooMany.IsEmpty()) {
    AfxMessageBox(tooMany, MB_OK);
    // There is no AddCT before this return, so a counter of 0 stays 0, where clicks and mouse
    // moves are ignored.
    m_nMoveStat = MOVE_NONE;
    return;
  }
  int n = 0;
  if (dlg.m_bAddDrawing) {
    if (!settings.MakeBlockData()) {
      const CString why = settings.GetErrorMessage();
      AfxMessageBox(why.IsEmpty() ? CString(CCom130Setting::kNoPartsMessage) : why, MB_OK);
      m_nMoveStat = MOVE_NONE;
      return;
    }
    // The table below counts this drawing; the command owns it from here.
    CMyObList* table = dlg.m_bAddTable ? settings.MakeHyouData() : nullptr;
    m_pList[n] = settings.TakeBlockData().release();
    m_pList[n]->SetStop(0);
    ++n;
    if (dlg.m_bAddTable) {
      m_pList[n] = table;
      if (table) table->SetStop(0);
      // Counted even when the table is null; an empty second slot makes OnLButtonDown end the
      // command after the drawing.
      ++n;
    }
  } else if (dlg.m_bAddTable) {
    m_pList[n] = settings.MakeHyouData();
    if (!m_pList[n] && !settings.GetErrorMessage().IsEmpty()) {
      // No drawing to count: said as for the drawing, never a silent click.
      AfxMessageBox(settings.GetErrorMessage(), MB_OK);
      m_nMoveStat = MOVE_NONE;
      return;
    }
    if (m_pList[n]) m_pList[n]->SetStop(0);
    ++n;
  }
  if (n > 0)
    AddCT();
  else
    OnEntryStroke();
  m_nMoveStat = MOVE_NONE;
}

void CCom130::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  CMyObList* list = Pending();
  if (!view || !dc || !list) return;
  list->Draw(dc, view->GetViewInfo(), at, 1, 0);
}

void CCom130::OnMouseMove(CDC* dc, CDPoint point) {
  if (GetCT() == 0 || !Pending() || !dc) return;
  IVuxView* view = FindActiveView();
  CPen* pen = view ? view->GetPenObject(PEN_RUBBERBAND, 0) : nullptr;
  CPen* old = pen ? dc->SelectObject(pen) : nullptr;
  MoveRubberBand(dc, point);
  if (old) dc->SelectObject(old);
}

unsigned long CCom130::OnLButtonDown(CDC*, CDPoint point) {
  const int counter = GetCT();
  if (counter == 0) return 0;
  m_ptClick = point;
  SetEnough();
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  // Whatever the confirm did to the counter, it is set back before the step forward.
  SetCT(counter);
  // m_pList[counter] is the slot after the one just placed. With drawing and table, the first
  // click has counter 1 and finds the table in slot 1; the second finds slot 2 empty and asks for
  // the command to end.
  if (counter >= kSlots || !m_pList[counter]) PostSetCommand(0);
  AddCT();
  return 0;
}

CStroke* CCom130::OnEntryStroke() {
  const int k = GetCT() - 1;
  if (k >= 0 && k < kSlots && GetEnough()) {
    if (m_pList[k]) EnsureRubberBandDrawn();
    CComBase::OnEntryStroke();
    IVuxView* view = FindActiveView();
    if (CMyObList* list = m_pList[k]; list && view) {
      list->Offset(CDPoint(-m_ptClick.x, -m_ptClick.y), 1);
      list->SetGroupID(NewGroupID(GetManage()));
      // The strokes go over to the view here, so just the list object is deleted and the slot
      // cleared; freeing the list with its strokes would destroy what the drawing now holds.
      HandOverStrokes(*view, *list);
      delete list;
      m_pList[k] = nullptr;
    }
    OnEntryStrokeAfter();
    if (view) view->SendCommand(ID_UPDATE_SCALELIST);
    m_nMoveStat = MOVE_NONE;
    theCom130Setting().ClearPartsSource();
    // Has something to free only when no view was active: the list was not handed over then and
    // still owns its strokes.
    framelists::FreeList(m_pList[k]);
    return nullptr;
  }
  // Ended (Esc, Enter without a click, Cancel, nothing to place).
  if (Pending()) EnsureRubberBandDrawn();
  CComBase::OnEntryStroke();
  DropSlots();
  PostSetCommand(0);
  return nullptr;
}
