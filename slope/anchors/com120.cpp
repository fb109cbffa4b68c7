#include "slope/anchors/com120.h"

#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "framework/viewlink.h"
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

CCom120::CCom120() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_bSelecting = 0;
  m_strGuide[0] = LoadResString(IDS_COM120_GUIDE);
  m_strGuide[1] = LoadResString(IDS_COM120_PLACE_SPEC);
  m_strGuide[2] = LoadResString(IDS_COM120_PLACE_TYPES);
}

CString CCom120::GetComCaption() { return CString("アンカー管理図"); }

void CCom120::GetGuideString(CString& guide) { guide = m_strGuide[0]; }

void CCom120::OnCommandChoice() {
  DispGuideString(m_strGuide[0]);
  SlopeAnchorsRun& run = Run();
  run.m_ancSettei.LoadSettei();  // the profile's settings at the start of every cycle
  CCom120_Dlg dlg;
  dlg.SetAncData(&run.m_anchor, &run.m_ancType, &run.m_ancSettei, run.dlgNo);
  if (dlg.DoModal() == IDOK) {
    run.dlgNo = dlg.GetPage();
    run.m_ancSettei.WriteSettei();
  }
  PostSetCommand(0);
}
