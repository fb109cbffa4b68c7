/*
 * Runs the dialog page on which the user picks one of five rope kinds and gives its length, its
 * grade and, for the horizontal main rope, its origin. OnInitDialog starts from the values kept
 * for the run, TakeValues reads the controls back into the members, and SaveData returns them to
 * the run. The getters read the controls first, so the owning dialog gets what is on the screen.
 * Choosing a grade or leaving a valid length field has that dialog make its part again.
 */
#include "slope/area/com131page1.h"

#include <algorithm>

#include "slope/area/com130setting.h"
#include "slope/area/com131dlg.h"
#include "slope/state/runstate.h"

const char* const CCom131PageDlg1::kKindNames[kKinds] = {"主ロープ　（縦）", "主ロープ　（横）", "補助ロープ（縦）",
                                                         "補助ロープ（横）", "吊りロープ"};
const char* const CCom131PageDlg1::kRoles[kKinds] = {"#MAIN", "#MAIN", "#SUB", "#SUB", "#HUNG"};

namespace {
constexpr int kRowTop = 18;
constexpr int kRowPitch = 16;
constexpr int kGradeCount = 4;  // CCom130Setting::rope_kikaku
}  // namespace

CCom131PageDlg1::CCom131PageDlg1() : CDialog(IDD) {}

DialogTemplate CCom131PageDlg1::Template() const {
  // Five rows of 16 starting at 18 end at 98, so the origin row sits at 104 and the page is 124
  // high.
  const int originY = kRowTop + kKinds * kRowPitch + 6;
  DialogTemplate t{"", 300, originY + 20};
  t.Static("ロープ種別", 7, 5, 90, 8).Static("長さ (m)", 108, 5, 44, 8).Static("規格名", 160, 5, 60, 8);
  for (int k = 0; k < kKinds; ++k)
    t.Radio(kRadioIds[k], kKindNames[k], 7, kRowTop + k * kRowPitch, 95, 13, k == 0 ? CS_GROUP : 0);
  for (int k = 0; k < kKinds; ++k) {
    const int y = kRowTop + k * kRowPitch;
    t.Edit(kLengthIds[k], 108, y, 44, 13).ComboList(kGradeIds[k], 160, y, 60, 80);
  }
  t.Static("原点　左端から", 7, originY + 2, 95, 8).Edit(IDC_ORIGIN, 108, originY, 44, 13).Static("m", 156, originY + 2, 10, 8);
  return t;
}

BOOL CCom131PageDlg1::OnInitDialog() {
  const NetPartAddRun& kept = SlopeRun().nets.partAdd;
  // A kept kind or grade outside its range falls back to the first item, so the index fits the
  // lists below.
  m_nKind = kept.ropeKind >= 0 && kept.ropeKind < kKinds ? kept.ropeKind : 0;
  std::copy(std::begin(kept.ropeLength), std::end(kept.ropeLength), m_dLength);
  m_dOrigin = kept.ropeOrigin;
  for (int k = 0; k < kKinds; ++k) {
    for (const char* name : CCom130Setting::rope_kikaku) AddString(kGradeIds[k], name);
    const int sel = kept.ropeGrade[k];
    SetCurSel(kGradeIds[k], sel >= 0 && sel < kGradeCount ? sel : 0);
  }
  // The base call comes last because it shows the members through DoDataExchange, so they must be
  // loaded by now.
  return CDialog::OnInitDialog();
}

void CCom131PageDlg1::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, kRadioIds[0], m_nKind);
  for (int k = 0; k < kKinds; ++k) DDX_Text(pDX, kLengthIds[k], m_dLength[k]);
  DDX_Text(pDX, IDC_ORIGIN, m_dOrigin);
}

void CCom131PageDlg1::TakeValues() {
  if (!IsCreated()) return;
  // Stays -1 when no radio is checked. The radio ids are not consecutive, so each one is asked in
  // turn.
  m_nKind = -1;
  for (int k = 0; k < kKinds; ++k) {
    if (IsDlgButtonChecked(kRadioIds[k])) m_nKind = k;
    ParseDialogNumber(GetDlgItemText(kLengthIds[k]), m_dLength[k]);
  }
  ParseDialogNumber(GetDlgItemText(IDC_ORIGIN), m_dOrigin);
}

void CCom131PageDlg1::UpdateEnabling() {
  TakeValues();
  for (int k = 0; k < kKinds; ++k) {
    EnableControl(kLengthIds[k], k == m_nKind);
    EnableControl(kGradeIds[k], k == m_nKind);
  }
  // RopeEnds uses the origin for kind 1 alone.
  EnableControl(IDC_ORIGIN, m_nKind == 1);
}

void CCom131PageDlg1::OnKillFocus(UINT id) {
  const bool length = std::find(std::begin(kLengthIds), std::end(kLengthIds), id) != std::end(kLengthIds);
  if (!length && id != IDC_ORIGIN) return;
  double v = 0.0;
  if (!ParseDialogNumber(GetDlgItemText(id), v)) {
    Refuse(ddx_text::kNotNumber, id);
    return;
  }
  // A valid length remakes the part at once; the origin is just checked for being a number.
  if (length && m_pDlg) m_pDlg->MakePart();
}

bool CCom131PageDlg1::OnCommand(UINT id, Notify code) {
  if (code != Notify::SelChange || std::find(std::begin(kGradeIds), std::end(kGradeIds), id) == std::end(kGradeIds))
    return false;
  if (m_pDlg) m_pDlg->MakePart();
  return true;
}

bool CCom131PageDlg1::OnEnterKey(UINT id) {
  // Enter moves the focus on, whatever control has it.
  if (const UINT next = GetNextDlgTabItem(id)) GotoDlgCtrl(next);
  // The key counts as handled even when there is no next control to go to.
  return true;
}

void CCom131PageDlg1::SaveData(bool remake) {
  if (!IsCreated()) return;
  TakeValues();
  NetPartAddRun& kept = SlopeRun().nets.partAdd;
  // Without a checked radio the kind kept earlier stays, and the same holds below for a grade list
  // without a selection.
  if (m_nKind >= 0) kept.ropeKind = m_nKind;
  for (int k = 0; k < kKinds; ++k) {
    if (const int sel = GetCurSel(kGradeIds[k]); sel >= 0) kept.ropeGrade[k] = sel;
    kept.ropeLength[k] = m_dLength[k];
  }
  kept.ropeOrigin = m_dOrigin;
  if (remake && m_pDlg) m_pDlg->MakePart();
}

int CCom131PageDlg1::GetKind() {
  TakeValues();
  return m_nKind;
}

double CCom131PageDlg1::GetLength() {
  const int k = GetKind();
  return k >= 0 ? m_dLength[k] : 0.0;
}

double CCom131PageDlg1::GetOrigin() {
  TakeValues();
  return m_dOrigin;
}

CString CCom131PageDlg1::GetGrade() {
  const int k = GetKind();
  if (k < 0) return CString();
  const int sel = GetCurSel(kGradeIds[k]);
  return sel >= 0 ? GetLBText(kGradeIds[k], sel) : CString();
}

bool CCom131PageDlg1::RopeEnds(int kind, double length, double origin, double& x1, double& y1, double& x2,
                               double& y2) {
  switch (kind) {
    case 0:
    case 2:
    case 4:  // vertical: rising from the insertion point
      x1 = 0.0, y1 = length, x2 = 0.0, y2 = 0.0;
      return true;
    case 1:  // horizontal main rope: the origin from its left end
      // A length of 10 with an origin of 3 gives ends at -3 and 7, so the insertion point lies 3 m
      // from the left end.
      x1 = -origin, y1 = 0.0, x2 = length - origin, y2 = 0.0;
      return true;
    case 3:
      x1 = 0.0, y1 = 0.0, x2 = length, y2 = 0.0;
      return true;
    default:
      return false;
  }
}
