#include "slope/anchors/com120.h"

#include "framework/commandregistry.h"
#include "framework/groupid.h"
#include "framework/resstring.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"
#include "slope/anchors/anchyou.h"
#include "slope/anchors/com120dlg.h"
#include "slope/state/runstate.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 120,
    .className = "CCom120",
    .create = MakeCommand<CCom120>,
    .caption = "アンカー管理図",
    .itemId = 32937,
    .strings = {{IDS_COM120_GUIDE, "アンカー管理図に値を設定して下さい。"},
                {IDS_COM120_PLACE_SPEC, "アンカー工規格一覧の追加する位置をクリックしてください"},
                {IDS_COM120_PLACE_TYPES, "アンカータイプ別集計表を追加する位置をクリックしてください"}},
});
}  // namespace

SlopeAnchorsRun& CCom120::Run() { return SlopeRun().anchors; }

void CCom120::FreeTable::operator()(CMyObList* list) const {
  list->DeleteAll();
  delete list;
}

CCom120::CCom120() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_bSelecting = 0;
  m_strGuide[0] = LoadResString(IDS_COM120_GUIDE);
  m_strGuide[1] = LoadResString(IDS_COM120_PLACE_SPEC);
  m_strGuide[2] = LoadResString(IDS_COM120_PLACE_TYPES);
}

CCom120::~CCom120() = default;

CString CCom120::GetComCaption() { return CString("アンカー管理図"); }

void CCom120::GetGuideString(CString& guide) {
  if (GetCT() == 0)
    guide = m_strGuide[0];
  else if (Run().dlgNo == 2)
    guide = m_strGuide[1];
  else if (Run().dlgNo == 3)
    guide = m_strGuide[2];
}

CMyObList* CCom120::Current() const {
  const int i = GetCT() - 1;
  return i >= 0 && i < int(m_hyouList.size()) ? m_hyouList[i].get() : nullptr;
}

void CCom120::OnCommandChoice() {
  DispGuideString(m_strGuide[0]);
  SlopeAnchorsRun& run = Run();
  run.m_ancSettei.LoadSettei();  // the profile's settings at the start of every cycle
  int result = IDCANCEL;
  int page = run.dlgNo;
  {
    CCom120_Dlg dlg;
    dlg.SetAncData(&run.m_anchor, &run.m_ancType, &run.m_ancSettei, run.dlgNo);
    result = dlg.DoModal();
    page = dlg.GetPage();
  }
  if (result != IDOK) {
    PostSetCommand(0);
    return;
  }
  run.dlgNo = page;
  const size_t before = m_hyouList.size();
  if (page == 2) {
    for (int tier = run.m_stDan; tier <= run.m_edDan; ++tier)
      m_hyouList.emplace_back(MakeAncHyouList(run.m_anchor, run.m_ancSettei, tier));
  } else if (page == 3) {
    m_hyouList.emplace_back(MakeAncTypeHyouList(run.m_ancType, run.m_ancSettei));
  }
  run.m_ancSettei.WriteSettei();
  if (m_hyouList.size() == before) {
    PostSetCommand(0);
    return;
  }
  // The counter names the first table of this cycle.
  SetCT(int(before) + 1);
  m_nMoveStat = MOVE_NONE;
}

void CCom120::DrawRubberBand(CDC* dc, const CDPoint& at) {
  CMyObList* table = Current();
  IVuxView* view = FindActiveView();
  if (!table || !view || !dc) return;
  table->SetStop(0);
  table->Draw(dc, view->GetViewInfo(), at, 1, 1);
}

void CCom120::OnMouseMove(CDC* dc, CDPoint point) {
  if (GetCT() == 0 || !Current() || !dc) return;
  IVuxView* view = FindActiveView();
  CPen* pen = view ? view->GetPenObject(PEN_RUBBERBAND, 0) : nullptr;
  CPen* old = pen ? dc->SelectObject(pen) : nullptr;
  MoveRubberBand(dc, point);
  if (old) dc->SelectObject(old);
}

unsigned long CCom120::OnLButtonDown(CDC*, CDPoint point) {
  if (GetCT() == 0) return 0;
  const int n = GetCT();
  m_hyouOffset = CDPoint(-point.x, -point.y);
  m_hyouOffset.flag = point.flag;
  SetEnough();
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  SetCT(n);
  if (int(m_hyouList.size()) > n) {
    AddCT();
    m_nMoveStat = MOVE_NONE;
    return 0;
  }
  // The last table of the cycle is placed: the dialog again.  The cycle
  // may end the command (a posted request); nothing here follows it.
  OnCommandChoice();
  return 0;
}

CStroke* CCom120::OnEntryStroke() {
  const int i = GetCT() - 1;
  if (i < 0 || i >= int(m_hyouList.size())) return nullptr;
  const int counter = GetCT();
  // The table drawn in XOR leaves the screen with the base step.
  if (m_hyouList[i]) EnsureRubberBandDrawn();
  CComBase::OnEntryStroke();
  SetCT(counter);
  m_nMoveStat = MOVE_NONE;
  IVuxView* view = FindActiveView();
  if (!m_bEnough || !view) {
    // No placement: the table at the cursor is discarded, the next one
    // follows the cursor under the same counter.
    m_hyouList.erase(m_hyouList.begin() + i);
    ReSetEnough();
    return nullptr;
  }
  Table table = std::move(m_hyouList[i]);
  if (!table || table->IsEmpty()) {
    // Nothing to draw: the click is taken, no undo step is counted.
    ReSetEnough();
    return nullptr;
  }
  table->SetGroupID(NewGroupID(GetManage()));
  table->Offset(&m_hyouOffset, 1);
  HandOverStrokes(*view, *table);
  table.reset();
  OnEntryStrokeAfter();
  SetCT(counter);
  view->SendCommand(ID_UPDATE_SCALELIST);
  return nullptr;
}
