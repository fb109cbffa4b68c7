/*
 * Lets the user edit anchor data on four tab pages, working on private copies of the caller's grid
 * and type table, while the settings are edited in place. UpdateAncData(1) collects the shown
 * page's entries into the copies and UpdateAncData(0) shows the copies on that page, so each
 * change of page or data depends on calling them in the right order. CheckAnchor guards the steps
 * that need a finished grid. Changes reach the caller on saving, opening, starting anew or
 * closing, and the tier range, file title and unsaved mark live in the run state shared with
 * CCom120.
 */
#include "slope/anchors/com120dlg.h"
#include "slope/anchors/com120settei.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "framework/viewlink.h"
#include "interfaces/win/prompter.h"
#include "slope/anchors/calcprogressdlg.h"
#include "slope/anchors/checksheet.h"
#include "slope/anchors/com120.h"
#include "slope/anchors/com120dlg2.h"
#include "slope/anchors/com120dlg3.h"
#include "slope/anchors/com120dlg4.h"
#include "slope/anchors/com120dlg5.h"
#include "slope/anchors/talven.h"
#include "slope/state/runstate.h"

ZOREK5_REGISTER_DIALOG(CCom120_Dlg);

const char* const CCom120_Dlg::kFilter = "ｱﾝｶｰﾌｧｲﾙ (*.zka)|*.zka|全てのﾌｧｲﾙ (*.*)|*.*||";

namespace {

const char* const kTabTexts[CCom120_Dlg::kPageCount] = {"共通設定", "配置設定", "規格一覧表", "タイプ別集計表"};

const char* const kMsgNoMaterial =
    "緊張余長またはアンカー体長が入力されていません。\n「共通設定」のアンカー材料を確認してください。";
const char* const kMsgNoFreeLimits =
    "自由長の制限値が入力されていません。\n「共通設定」の自由長制限を確認してください。";
const char* const kMsgNotInterpolated = "規格一覧表が未完成です。[補間計算]ボタンをクリックしてください。";
const char* const kMsgEditedFree =
    "「編集」設定した自由長で、制限(丸め、上限、下限)を満足しない箇所がありますが、\nこのまま実行してよろしいでしょうか?";
const char* const kMsgTierRange = "入力した段の範囲が正しくありません。";
const char* const kMsgNew = "現在のデータは失われますが、新規作成しますか?";

// The title of an anchor file: its name without the extension.
CString FileTitle(const CString& path) { return CString(std::filesystem::path(path.str()).stem().string()); }

}  // namespace

// Returns the first fault found as a message, the anchor material before the free length limits;
// an empty string means that all five values are present.
CString AnchorMaterialFault(const CAncArray& g) {
  if (!slope::HasValue(g.m_dExtraLen) || !slope::HasValue(g.m_dBodyLen)) return kMsgNoMaterial;
  if (!slope::HasValue(g.m_dStep) || !slope::HasValue(g.m_dUpper) || !slope::HasValue(g.m_dLower))
    return kMsgNoFreeLimits;
  return CString();
}

// The main frame takes the mark when there is one; without a frame it goes straight into the run
// state.
void SendAnchorDirty(int dirty) {
  if (IMainFrame* frame = FindMainFrame())
    frame->SetAnchorDirty(dirty);
  else
    CCom120::Run().unsaved = dirty;
}

// ---------------------------------------------------------------- the dialog

CCom120_Dlg::CCom120_Dlg()
    : CDialog(IDD), m_pAnc(std::make_unique<CAncArray>()), m_pType(std::make_unique<CAncTypeArray>()) {
  // The slot index is the tab index and must match kTabTexts; the digits in the class names follow
  // another order. Pages 2 and 3 are also tested by number throughout the dialog and in
  // CCom120::OnCommandChoice.
  m_pages[0] = Slot(std::make_unique<CCom120_Dlg_5>());
  m_pages[1] = Slot(std::make_unique<CCom120_Dlg_4>());
  m_pages[2] = Slot(std::make_unique<CCom120_Dlg_2>());
  m_pages[3] = Slot(std::make_unique<CCom120_Dlg_3>());
  // Gives the pages the still empty copies and the dialog's own settings, so that they hold valid
  // pointers before SetAncData is called.
  SetData();
}

// The raw pointer is taken before the move. Moving the unique_ptr does not move the page, so both
// lambdas stay valid as long as the slot keeps its page.
CCom120PageSlot CCom120_Dlg::Slot(std::unique_ptr<CCom120Page> page) {
  CCom120Page* p = page.get();
  p->SetOwner(this);
  return {std::move(page), [p](CAncArray* g, CAncTypeArray* t, CAncSettei* s) { p->SetAncData(g, t, s); },
          [p](int toData) { p->UpdateAncData(toData); }};
}

CCom120_Dlg::~CCom120_Dlg() = default;

CDialog* CCom120_Dlg::GetPageObject(int index) const {
  return index >= 0 && index < kPageCount ? m_pages[size_t(index)].page.get() : nullptr;
}

CString CCom120_Dlg::GetTabText(int index) const {
  return index >= 0 && index < kPageCount ? CString(kTabTexts[index]) : CString();
}

DialogTemplate CCom120_Dlg::Template() const {
  // The check sheet and TALVEN buttons share one position; SetShowBotton shows at most one of
  // them, on page 2 or page 3.
  DialogTemplate t{"アンカー管理図", 598, 374, "MS UI Gothic", 9};
  t.Button(IDC_SAVE, "保存", 7, 6, 50, 14)
      .Button(IDC_OPEN, "読み込み", 61, 6, 50, 14)
      .Button(IDC_NEW, "新規作成", 115, 6, 50, 14)
      .Custom(IDC_TAB, 7, 25, 584, 296)
      .Label(IDC_PAGEAREA, "", 9, 42, 580, 277, CS_HIDDEN)
      .Add(ControlKind::Group, IDC_CADGROUP, "CAD出力設定", 7, 325, 160, 44)
      .Check(IDC_ALLDAN, "全段出力", 15, 338, 60, 10)
      .Edit(IDC_STDAN, 15, 352, 30, 12)
      .Label(IDC_STDAN_LABEL, "段目 ～", 48, 354, 30, 8)
      .Edit(IDC_EDDAN, 80, 352, 30, 12)
      .Label(IDC_EDDAN_LABEL, "段目出力", 113, 354, 40, 8)
      .Button(IDC_OUTITEMS, "出力項目の設定", 180, 332, 80, 14)
      .Button(IDC_CHECKSHEET, "アンカーチェックシート出力", 180, 352, 120, 14)
      .Button(IDC_TALVEN, "TALVENにデータを転送し数量計算書を作成", 180, 352, 190, 14)
      .DefButton(IDOK, "図面に追加", 480, 352, 54, 14)
      .Button(IDCANCEL, "閉じる", 537, 352, 54, 14);
  return t;
}

void CCom120_Dlg::SetData() {
  CAncSettei* settei = m_pSettei ? m_pSettei : &m_ownSettei;
  for (auto& slot : m_pages) slot.setAncData(m_pAnc.get(), m_pType.get(), settei);
}

// Keeps the caller's pointers for writing back and copies their contents. A null grid or type
// table leaves the working copy as it is, and a page out of range opens page 0.
void CCom120_Dlg::SetAncData(CAncArray* grid, CAncTypeArray* types, CAncSettei* settei, int page) {
  m_pAncOrg = grid;
  m_pTypeOrg = types;
  m_pSettei = settei;
  if (grid) m_pAnc->Copy(grid);
  if (types) m_pType->Copy(types);
  m_nPage = page >= 0 && page < kPageCount ? page : 0;
  SetData();
}

CAncFileResult CCom120_Dlg::WriteAnc(const CString& path) { return WriteAncFile(path, *m_pAnc, *m_pType); }

// Reads straight into the working copies and shows the reader's messages whether or not the result
// counts as success.
int CCom120_Dlg::ReadAnc(const CString& path) {
  const CAncFileResult r = ReadAncFile(path, *m_pAnc, *m_pType);
  for (const CString& m : r.messages) MessageBox(m, CString(), MB_OK);
  return r.Result();
}

BOOL CCom120_Dlg::OnInitDialog() {
  for (auto& slot : m_pages)
    if (!slot.page->IsCreated()) slot.page->Create();
  // 0 has to be a legal entry because the range is 0 to 0 after starting anew or when there are no
  // tiers; OnOK is what rejects it.
  CQ_Edit::Form tier;
  tier.type = CQ_Edit::Type::Integer;
  tier.min = 0;
  tier.max = 999;
  m_edStDan.Attach(IDC_STDAN, this, tier);
  m_edEdDan.Attach(IDC_EDDAN, this, tier);
  SetPage();
  SetFileName();
  SetShowBotton();
  SlopeAnchorsRun& run = CCom120::Run();
  if (Tiers() >= 1 && run.m_bAllDan) {
    run.m_stDan = 1;
    run.m_edDan = Tiers();
  }
  m_bAllDanCheck = run.m_bAllDan;
  // The box must be set before SetEnableDan, which reads its state back from the control.
  CheckDlgButton(IDC_ALLDAN, m_bAllDanCheck ? 1 : 0);
  ShowTierRange();
  SetEnableDan();
  return CDialog::OnInitDialog();
}

// OK and Cancel always belong to the dialog. Any other id is looked up on the shown page first, so
// a page's control wins over one of the frame with the same id.
CDialog& CCom120_Dlg::ControlOwner(UINT id) {
  if (id == IDOK || id == IDCANCEL) return *this;
  CDialog* page = GetPageObject(m_nPage);
  if (page && page->IsCreated() && page->Control(id)) return *page;
  return *this;
}

void CCom120_Dlg::ShowTierRange() {
  const SlopeAnchorsRun& run = CCom120::Run();
  m_edStDan.SetInteger(run.m_stDan);
  m_edEdDan.SetInteger(run.m_edDan);
}

// Switches without collecting the entries of the page being left. Callers that want them call
// UpdateAncData(1) beforehand; OnNew relies on their being dropped.
void CCom120_Dlg::ChangeTab(int page) {
  if (page < 0 || page >= kPageCount) return;
  m_nPage = page;
  UpdateAncData(0);
  SetPage();
  SetShowBotton();
  SetEnableDan();
}

void CCom120_Dlg::SetPage() {
  if (!IsCreated()) return;
  Notify_(DialogChange::Page, UINT(m_nPage));
}

// Only the page at m_nPage takes part, so collect before m_nPage changes and show after it.
void CCom120_Dlg::UpdateAncData(int toData) {
  if (m_nPage >= 0 && m_nPage < kPageCount) m_pages[size_t(m_nPage)].updateAncData(toData);
}

void CCom120_Dlg::SetShowBotton() {
  if (!IsCreated()) return;
  ShowControl(IDC_TALVEN, m_nPage == 3);
  ShowControl(IDC_CHECKSHEET, m_nPage == 2);
  ShowControl(IDOK, m_nPage >= 2);
  ShowControl(IDC_OUTITEMS, m_nPage >= 2);
  for (UINT id : {IDC_STDAN, IDC_EDDAN, IDC_STDAN_LABEL, IDC_EDDAN_LABEL, IDC_ALLDAN, IDC_CADGROUP})
    ShowControl(id, m_nPage == 2);
}

void CCom120_Dlg::SetEnableDan() {
  if (!IsCreated()) return;
  m_bAllDanCheck = IsDlgButtonChecked(IDC_ALLDAN) ? 1 : 0;
  m_edStDan.EnableWindow(!m_bAllDanCheck);
  m_edEdDan.EnableWindow(!m_bAllDanCheck);
}

void CCom120_Dlg::SetFileName() { SetWindowText("アンカー管理図 - [" + CCom120::Run().m_strName + "]"); }

// Returns 1 when the grid may be used. On 0 the user has been told why, or has declined the
// question, and the tab has moved to the page where the data can be corrected, so callers just
// stop.
int CCom120_Dlg::CheckAnchor() {
  UpdateAncData(1);
  CAncArray& g = *m_pAnc;
  if (const CString fault = AnchorMaterialFault(g); !fault.IsEmpty()) {
    MessageBox(fault, CString(), MB_OK);
    ChangeTab(0);
    return 0;
  }
  // A grid for which HasNoInterpolated holds counts as calculated, so the user is not sent to
  // press the button for nothing.
  if (g.HasNoInterpolated()) g.m_bInterpolated = 1;
  if (g.m_bInterpolated != 1) {
    MessageBox(kMsgNotInterpolated, CString(), MB_OK);
    ChangeTab(2);
    return 0;
  }
  if (g.CheckEditedFree()) return 1;
  if (AfxMessageBox(kMsgEditedFree, MB_OKCANCEL) == IDOK) return 1;
  ChangeTab(2);
  return 0;
}

bool CCom120_Dlg::UserShowPage(int index) {
  if (!IsOpen() || index < 0 || index >= kPageCount) {
    m_userError = CString::Formatted("ShowPage: no page %d", index);
    return false;
  }
  if (index == m_nPage) return true;
  // Must come before m_nPage changes, or the entries would be collected from the new page instead
  // of the one being left.
  UpdateAncData(1);
  if (index == 3 && !CheckAnchor()) {
    Notify_(DialogChange::Page, UINT(m_nPage));  // the tab goes to the page CheckAnchor chose
    return false;
  }
  m_nPage = index;
  // The type table is derived from the grid, so it is rebuilt only when it no longer matches a
  // grid that has entries.
  if (m_nPage == 3 && m_pAnc->GetSize() > 0 && !m_pType->IsCurrent(m_pAnc.get())) RebuildTypes();
  UpdateAncData(0);
  SetPage();
  SetShowBotton();
  SetEnableDan();
  // Edits on the page just left may have changed the number of tiers, so the full range is set
  // again.
  if (Tiers() >= 1 && m_bAllDanCheck) {
    SlopeAnchorsRun& run = CCom120::Run();
    run.m_stDan = 1;
    run.m_edDan = Tiers();
    ShowTierRange();
  }
  AfterUserChange();
  return true;
}

void CCom120_Dlg::RebuildTypes() {
  CalcProgressShared& shared = m_pProgress ? *m_pProgress : CalcProgressShared::Program();
  CCalcProgressDlg progress(shared);
  progress.SetShowRemain(true);
  progress.Start(10, 1);
  // Taken before the work: if the second turns during the rebuild, the loop below does not wait at
  // all. Its 300 polls of 5 ms end the wait after about 1.5 seconds of sleeping even if the clock
  // stands still.
  const std::time_t start = shared.clock();
  const CAncSettei& s = m_pSettei ? *m_pSettei : m_ownSettei;
  // The order matters: groups are made from the grid, merged by the settings, and only the merged
  // result is named and sorted.
  m_pType->MakeFromAnc(m_pAnc.get());
  m_pType->MergeSame(s.hanTogo, s.sakuTogo);
  m_pType->MakeTypeNames(s.ancName, s.yobina, s.eda);
  m_pType->SortType(0);
  progress.SetPos(10);
  // The window stays up until the clock's second turns, so that it is seen.
  for (int polls = 0; shared.clock() == start && polls < 300; ++polls) {
    progress.PumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  progress.ShowWindow(false);
  progress.DestroyWindow();
}

void CCom120_Dlg::CopyToCaller() {
  if (m_pAncOrg) m_pAncOrg->Copy(m_pAnc.get());
  if (m_pTypeOrg) m_pTypeOrg->Copy(m_pType.get());
}

// Without a difference neither the data nor the unsaved mark is touched, so a mark set earlier
// survives.
void CCom120_Dlg::WriteBack() {
  const bool gridChanged = m_pAncOrg && !m_pAnc->IsEqual(m_pAncOrg);
  const bool typesChanged = m_pTypeOrg && !m_pType->IsEqual(m_pTypeOrg);
  if (!gridChanged && !typesChanged) return;
  SendAnchorDirty(1);
  CopyToCaller();
}

void CCom120_Dlg::OnOK() {
  if (m_nPage == 2) {
    if (!CheckAnchor()) return;
    // An empty field counts as 0 and is refused. With 5 tiers, 4 and 2 are accepted and stored as
    // 2 to 4, because CCom120 counts upward from m_stDan to m_edDan; 6 is refused.
    const int s = int(m_edStDan.GetInteger().value_or(0));
    const int e = int(m_edEdDan.GetInteger().value_or(0));
    if (s <= 0 || e <= 0 || s > Tiers() || e > Tiers()) {
      MessageBox(kMsgTierRange, CString(), MB_OK);
      return;
    }
    SlopeAnchorsRun& run = CCom120::Run();
    run.m_stDan = std::min(s, e);
    run.m_edDan = std::max(s, e);
  }
  WriteBack();
  EndDialog(IDOK);
}

// The output items of the table of the page shown: the standards-list page's
// standards table, else the type table.  They edit the settings in place.
void CCom120_Dlg::OnOutItems() {
  if (m_nPage == 2) {
    CCom120_SetteiDlg dlg;
    dlg.SetSettei(m_pSettei ? m_pSettei : &m_ownSettei);
    dlg.DoModal();
  } else {
    CCom120_SetteiDlg_2 dlg;
    dlg.SetSettei(m_pSettei ? m_pSettei : &m_ownSettei);
    dlg.DoModal();
  }
}

// Cancel is no rollback: changed working copies are written back as with OK, and only the result
// differs, which makes CCom120 end the command.
void CCom120_Dlg::OnCancel() {
  WriteBack();
  EndDialog(IDCANCEL);
}

bool CCom120_Dlg::OnCommand(UINT id, Notify code) {
  if (code != Notify::Clicked) return false;
  switch (id) {
    case IDC_SAVE: OnSave(); return true;
    case IDC_OPEN: OnOpen(); return true;
    case IDC_NEW: OnNew(); return true;
    case IDC_ALLDAN: OnAllDan(); return true;
    case IDC_CHECKSHEET: OnCheckSheet(); return true;
    case IDC_TALVEN: OnBnClickedButtonTalven(); return true;
    case IDC_OUTITEMS: OnOutItems(); return true;
    default: return false;
  }
}

void CCom120_Dlg::OnSave() {
  SlopeAnchorsRun& run = CCom120::Run();
  FileDialogRequest r;
  r.open = false;
  r.filter = kFilter;
  r.defaultExt = "zka";
  r.initialName = run.m_strName;
  r.confirmOverwrite = true;
  CString path;
  if (!PromptFileName(r, path) || path.IsEmpty()) return;
  // Collected only after a path was chosen, so leaving the file prompt changes nothing.
  UpdateAncData(1);
  const CAncFileResult result = WriteAnc(path);
  if (!result.Result()) {
    // Nothing else changes: the title, the caller's data and the unsaved mark stay.
    CString text;
    for (const CString& m : result.messages) text += m + "\n";
    MessageBox(text + path, CString(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  run.m_strName = FileTitle(path);
  SetFileName();
  CheckDlgButton(IDC_ALLDAN, m_bAllDanCheck);
  ShowTierRange();
  // The caller's data now equal what was saved, so a later WriteBack finds no difference and does
  // not set the mark again.
  CopyToCaller();
  SendAnchorDirty(0);
}

void CCom120_Dlg::OnOpen() {
  FileDialogRequest r;
  r.open = true;
  r.filter = kFilter;
  r.defaultExt = "zka";
  CString path;
  if (!PromptFileName(r, path) || path.IsEmpty()) return;
  if (!ReadAnc(path)) return;
  SlopeAnchorsRun& run = CCom120::Run();
  CopyToCaller();
  run.m_strName = FileTitle(path);
  SetFileName();
  // Shows the loaded data without collecting first, since the page's old entries would overwrite
  // them.
  UpdateAncData(0);
  if (Tiers() >= 1 && m_bAllDanCheck) {
    run.m_stDan = 1;
    run.m_edDan = Tiers();
    ShowTierRange();
  }
  SendAnchorDirty(0);
  // The type page needs a finished grid; if the loaded one fails the check, the tab moves to page
  // 0 or 2.
  if (m_nPage == 3) CheckAnchor();
}

void CCom120_Dlg::OnNew() {
  if (MessageBox(kMsgNew, "新規作成", MB_YESNO) != IDYES) return;
  m_pAnc->DeleteAll();
  m_pAnc->InitData();
  m_pType->DeleteAll();
  m_pType->InitTotal();
  m_pType->CalcTotal();
  SlopeAnchorsRun& run = CCom120::Run();
  run.m_strName = "無題1";
  CopyToCaller();
  UpdateAncData(0);
  SetFileName();
  run.m_stDan = 0;
  run.m_edDan = 0;
  ShowTierRange();
  SendAnchorDirty(0);
  ChangeTab(0);
}

void CCom120_Dlg::OnAllDan() {
  SlopeAnchorsRun& run = CCom120::Run();
  run.m_bAllDan = IsDlgButtonChecked(IDC_ALLDAN) ? 1 : 0;
  if (run.m_bAllDan) {
    // With 5 tiers the range becomes 1 to 5, with none 0 to 0. Clearing the box keeps the last
    // range and only unlocks the two fields.
    run.m_stDan = Tiers() >= 1 ? 1 : 0;
    run.m_edDan = Tiers() >= 1 ? Tiers() : 0;
    ShowTierRange();
  }
  SetEnableDan();
}

void CCom120_Dlg::OnCheckSheet() {
  if (!CheckAnchor()) return;
  CCom120_CheckSheet sheet;
  // The sheet gets the working copy, so it shows edits that have not yet reached the caller.
  sheet.SetAncData(m_pAnc.get(), m_pSettei ? m_pSettei : &m_ownSettei);
  sheet.SetProgressShared(m_pProgress);
  sheet.DoModal();
}

void CCom120_Dlg::OnBnClickedButtonTalven() {
  // Brings the copies up to date with the shown page before they are handed over.
  UpdateAncData(1);
  talven::SendToTalven(*this, *m_pAnc, *m_pType);
}
