/*
 * Lets the user edit the grout figures and the tiers of a check sheet, then has the workbook
 * written. OnInitDialog fills the controls from the grid, the settings and the run state; from
 * then on each handled change goes through Store or OnAllDan straight back to them. OnOK therefore
 * works from the stored values, not from the controls: it stores once more, refuses invalid
 * fields, tiers outside the grid and too many anchors, and asks for a file name. WriteExcel
 * collects the anchors and drives the progress window while the book is made.
 */
#include "slope/anchors/checksheet.h"

#include <optional>

#include "interfaces/win/prompter.h"
#include "slope/anchors/calcprogressdlg.h"
#include "slope/anchors/checksheetbook.h"
#include "slope/anchors/com120.h"
#include "slope/state/runstate.h"

ZOREK5_REGISTER_DIALOG(CCom120_CheckSheet);

namespace {

const char* const kMsgTierRange = "入力した段の範囲が正しくありません。";
const char* const kMsgTooManyAllTiers =
    "全段のアンカーの合計本数が200本を超えています、\n"
    "全段出力のチェックを外し、一度の出力本数が200本以下になるように段数を指定して下さい。";
const char* const kMsgTooMany =
    "出力の合計本数が200本を超えています、\n一度の出力本数が200本以下になるように段数を指定して下さい。";
const char* const kMsgProtected = "ファイルの書き込み制限により、出力できません";
const char* const kMsgFailed = "失敗しました、もう一度試してみてください。";
const char* const kMsgDone = "出力完了";
const char* const kFilter = "Excel ファイル(*.xlsx)|*.xlsx||";
const char* const kDefaultName = "アンカー工 チェックシート (一覧).xlsx";

constexpr int kGroutDecimals = 4;

// Turns the NOVALUE marks of the grid into an empty optional, which is how the edit fields take a
// missing number; Store makes the way back.
std::optional<double> Opt(double v) { return slope::HasValue(v) ? std::optional<double>(v) : std::nullopt; }
std::optional<long long> Opt(int v) { return slope::HasValue(v) ? std::optional<long long>(v) : std::nullopt; }

}  // namespace

// Passes each change in the grout grid on to Store, as OnCommand does for the edit fields, because
// grid changes arrive through IGridEvents.
class CCom120_CheckSheet::GroutEvents : public IGridEvents {
 public:
  explicit GroutEvents(CCom120_CheckSheet& dlg) : m_dlg(dlg) {}
  void OnGridChange(int, int) override { m_dlg.Store(); }

 private:
  CCom120_CheckSheet& m_dlg;
};

CCom120_CheckSheet::CCom120_CheckSheet() : CDialog(IDD), m_groutEvents(std::make_unique<GroutEvents>(*this)) {
  m_grout.SetEvents(m_groutEvents.get());
}

// m_groutEvents is declared after m_grout and so is destroyed before it; detaching here keeps the
// grid from holding a pointer to a deleted listener.
CCom120_CheckSheet::~CCom120_CheckSheet() { m_grout.SetEvents(nullptr); }

void CCom120_CheckSheet::SetAncData(CAncArray* grid, CAncSettei* settei) {
  m_pAnc = grid;
  m_pSettei = settei;
}

CGridCtrl* CCom120_CheckSheet::GridControl(UINT id) { return id == IDC_GROUT ? &m_grout : nullptr; }

DialogTemplate CCom120_CheckSheet::Template() const {
  return DialogTemplate{"アンカーチェックシート", 262, 194, "MS UI Gothic", 9}
      .Group("注入工の設定", 7, 5, 248, 98)
      .Static("工事名", 15, 20, 30, 8)
      .Edit(IDC_PROJECT, 50, 18, 197, 12)
      .Grid(IDC_GROUT, 15, 36, 232, 30)
      .Static("(1m3あたり)", 15, 69, 60, 8)
      .Static("水セメント", 15, 86, 44, 8)
      .Edit(IDC_WCRATIO, 61, 84, 32, 12)
      .Static("(%)", 96, 86, 14, 8)
      .Static("ロス率", 140, 86, 26, 8)
      .Edit(IDC_LOSS, 168, 84, 40, 12)
      .Group("出力する段", 7, 108, 248, 44)
      .Check(IDC_ALLDAN, "全段出力", 15, 121, 60, 10)
      .Edit(IDC_STDAN, 15, 135, 30, 12)
      .Static("段目 ～", 48, 137, 30, 8)
      .Edit(IDC_EDDAN, 80, 135, 30, 12)
      .Static("段目出力", 113, 137, 40, 8)
      .Check(IDC_ZISSOKU, "実測値に設計値を代入する", 15, 158, 150, 10)
      .DefButton(IDOK, "エクセル出力", 138, 174, 58, 14)
      .Button(IDCANCEL, "閉じる", 200, 174, 55, 14);
}

void CCom120_CheckSheet::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_PROJECT, m_strProject);
  DDX_Check(pDX, IDC_ZISSOKU, m_bZissoku);
  DDX_Check(pDX, IDC_ALLDAN, m_bAllDan);
}

// Prepares the controls first and loads the values second, since the edits need their type and
// range before they are given a number. The members that DoDataExchange handles are filled before
// the base call at the end.
BOOL CCom120_CheckSheet::OnInitDialog() {
  m_grout.SetMaxCols(3);
  m_grout.SetMaxRows(1);
  m_grout.SetText(0, 0, "使用材料");
  m_grout.SetText(kCement, 0, "セメント\n(kg)");
  m_grout.SetText(kWater, 0, "水\n(L)");
  m_grout.SetText(kAdmixture, 0, "混和剤\n(L)");
  m_grout.SetText(0, 1, "使用量");
  m_grout.SetColWidth(0, 10);
  for (int c = kCement; c <= kAdmixture; ++c) {
    m_grout.SetColWidth(c, 14);
    // Only row 1 takes input, with four decimals; row 0 and column 0 hold the captions.
    SetTypeNum(&m_grout, c, 1, kGroutDecimals, 0.0, 99999.9999);
  }
  m_edWCRatio.Attach(IDC_WCRATIO, this, {CQ_Edit::Type::Integer, 0, 0.0, 999.0});
  m_edLoss.Attach(IDC_LOSS, this, {CQ_Edit::Type::Double, -1, 0.0, 100.0});
  const CQ_Edit::Form tier{CQ_Edit::Type::Integer, 0, 0.0, 999.0};
  m_edStDan.Attach(IDC_STDAN, this, tier);
  m_edEdDan.Attach(IDC_EDDAN, this, tier);

  SlopeAnchorsRun& run = CCom120::Run();
  const int tiers = m_pAnc ? m_pAnc->m_nTiers : 0;
  // The range kept in the run may come from a grid with another number of tiers, so with all tiers
  // chosen it is set anew: a grid of 5 tiers gives 1 to 5. A range the user typed is left as it
  // was.
  if (tiers >= 1 && run.checkAllDan) {
    run.checkStDan = 1;
    run.checkEdDan = tiers;
  }
  m_bAllDan = run.checkAllDan;
  m_bZissoku = m_pSettei ? m_pSettei->zissoku : 0;
  if (m_pAnc) {
    const CAncArray& g = *m_pAnc;
    m_strProject = g.m_strProject;
    m_edWCRatio.SetInteger(Opt(g.m_nWCRatio));
    m_edLoss.SetDouble(Opt(g.m_dLossRate));
    SetText(&m_grout, kCement, 1, g.m_dCement, kGroutDecimals);
    SetText(&m_grout, kWater, 1, g.m_dWater, kGroutDecimals);
    SetText(&m_grout, kAdmixture, 1, g.m_dAdmixture, kGroutDecimals);
  }
  ShowTiers();
  return CDialog::OnInitDialog();
}

// The tier fields take input only while the all-tiers box is off. The box itself is asked, not
// m_bAllDan, which changes only with UpdateData.
void CCom120_CheckSheet::UpdateEnabling() {
  const bool all = IsDlgButtonChecked(IDC_ALLDAN) != 0;
  m_edStDan.EnableWindow(!all);
  m_edEdDan.EnableWindow(!all);
}

void CCom120_CheckSheet::ShowTiers() {
  const SlopeAnchorsRun& run = CCom120::Run();
  m_edStDan.SetInteger(run.checkStDan);
  m_edEdDan.SetInteger(run.checkEdDan);
}

// Copies all controls at once, whichever of them changed. The project name and the two check boxes
// come through UpdateData, while the edits and the grout grid are read directly. Without a window
// there is nothing to read, so the stored values stay.
void CCom120_CheckSheet::Store() {
  if (!IsCreated()) return;
  UpdateData(TRUE);
  SlopeAnchorsRun& run = CCom120::Run();
  if (m_pAnc) {
    CAncArray& g = *m_pAnc;
    g.m_strProject = m_strProject;
    // A field that holds what it may not keeps the grid's value (OK refuses it).
    if (m_edWCRatio.IsValid()) {
      const std::optional<long long> v = m_edWCRatio.GetInteger();
      // A valid field without a number clears the grid's figure to NOVALUE; it does not keep the
      // old one.
      g.m_nWCRatio = v ? int(*v) : slope::NOVALUE_INT;
    }
    if (m_edLoss.IsValid()) g.m_dLossRate = m_edLoss.GetDouble().value_or(slope::NOVALUE);
    g.m_dCement = GetText(&m_grout, kCement, 1, slope::NOVALUE);
    g.m_dWater = GetText(&m_grout, kWater, 1, slope::NOVALUE);
    g.m_dAdmixture = GetText(&m_grout, kAdmixture, 1, slope::NOVALUE);
  }
  if (m_pSettei) m_pSettei->zissoku = m_bZissoku;
  run.checkAllDan = m_bAllDan;
  // A tier field without a number is stored as 0, which OnOK refuses because tiers count from 1.
  if (m_edStDan.IsValid()) run.checkStDan = int(m_edStDan.GetInteger().value_or(0));
  if (m_edEdDan.IsValid()) run.checkEdDan = int(m_edEdDan.GetInteger().value_or(0));
}

void CCom120_CheckSheet::OnAllDan() {
  UpdateData(TRUE);
  SlopeAnchorsRun& run = CCom120::Run();
  run.checkAllDan = m_bAllDan;
  // Ticking the box overwrites the range with all tiers, or with 0 to 0 when the grid has none.
  // Clearing it leaves the numbers in place as a start for a narrower choice.
  if (m_bAllDan) {
    const int tiers = m_pAnc ? m_pAnc->m_nTiers : 0;
    run.checkStDan = tiers >= 1 ? 1 : 0;
    run.checkEdDan = tiers >= 1 ? tiers : 0;
    ShowTiers();
  }
  UpdateEnabling();
}

// Returns true only for the notifications it has dealt with; the same control with another code
// counts as not handled.
bool CCom120_CheckSheet::OnCommand(UINT id, Notify code) {
  switch (id) {
    case IDC_ALLDAN:
      if (code != Notify::Clicked) return false;
      OnAllDan();
      return true;
    case IDC_ZISSOKU:
      if (code != Notify::Clicked) return false;
      Store();
      return true;
    case IDC_PROJECT:
    case IDC_WCRATIO:
    case IDC_LOSS:
    case IDC_STDAN:
    case IDC_EDDAN:
      if (code != Notify::Changed) return false;
      Store();
      return true;
    default: return false;
  }
}

void CCom120_CheckSheet::OnOK() {
  Store();
  // Store skipped the invalid fields, so the run or the grid may still hold older values for them.
  // Stopping at the first such field keeps the book from being made with figures other than those
  // on screen.
  for (CQ_Edit* e : {&m_edWCRatio, &m_edLoss, &m_edStDan, &m_edEdDan})
    if (!e->IsValid()) {
      Refuse(e->ErrorText(), e->GetDlgCtrlID());
      return;
    }
  const SlopeAnchorsRun& run = CCom120::Run();
  const int tiers = m_pAnc ? m_pAnc->m_nTiers : 0;
  const int first = run.checkStDan, last = run.checkEdDan;
  // Without a grid the tier count is 0 and no range passes, so m_pAnc is not null below this
  // check. A first tier above the last is let through, because CheckSheetAnchors puts the two in
  // order.
  if (first < 1 || first > tiers || last < 1 || last > tiers) {
    MessageBox(kMsgTierRange, CString(), MB_OK);
    return;
  }
  if (m_pAnc->CountPlacedInTiers(first, last) > kCheckSheetMostAnchors) {
    MessageBox(run.checkAllDan ? kMsgTooManyAllTiers : kMsgTooMany, CString(), MB_OK);
    return;
  }
  FileDialogRequest r;
  r.open = false;
  r.filter = kFilter;
  r.initialName = kDefaultName;
  r.confirmOverwrite = true;
  CString path;
  if (PromptFileName(r, path) && !path.IsEmpty()) WriteExcel(path);
  // WriteExcel shows its own result and returns none, so the dialog ends here after a failed write
  // as well.
  EndDialog(IDOK);
}

void CCom120_CheckSheet::WriteExcel(const CString& path) {
  if (!m_pAnc) return;
  const SlopeAnchorsRun& run = CCom120::Run();
  // These point to the grid's own anchors, so the grid must keep them until the book is written.
  const std::vector<const CAnchor*> anchors = CheckSheetAnchors(*m_pAnc, run.checkStDan, run.checkEdDan);
  CCalcProgressDlg progress(m_pProgress ? *m_pProgress : CalcProgressShared::Program());
  progress.SetShowRemain(true);
  progress.Start(int(anchors.size()), 1);
  CString error;
  // The total is the number of anchors and the callback reports 1 to that number, so the bar is
  // full after the last anchor. With no anchors it is not called.
  const CheckSheetWrite result =
      WriteCheckSheetBook(path, *m_pAnc, anchors, m_pSettei ? m_pSettei->zissoku : 0,
                          [&progress](int written) { progress.SetPos(written); }, &error);
  progress.ShowWindow(false);
  // Closed before the result is shown, so that the message does not appear beside a finished
  // progress window; this also saves the window's place.
  progress.DestroyWindow();
  switch (result) {
    case CheckSheetWrite::Written: MessageBox(kMsgDone, CString(), MB_OK); break;
    case CheckSheetWrite::WriteProtected: MessageBox(kMsgProtected, CString(), MB_OK); break;
    case CheckSheetWrite::Failed: MessageBox(CString(kMsgFailed) + "\n" + error, CString(), MB_OK); break;
  }
}
