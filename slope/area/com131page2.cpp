#include "slope/area/com131page2.h"

#include "slope/area/com130setting.h"

const char* const CCom131PageDlg2::kKindNames[kKinds] = {
    "クロスクリップ （主）", "クロスクリップ （補助）", "クロスクリップ （端部）", "グリップ（主・吊）", "グリップ（補助）",
    "アンカー",             "結合コイル",             "支柱",                   "ターンバックル"};

namespace {
constexpr int kRowTop = 18;
constexpr int kRowPitch = 16;
const char* const kSizes[3] = {"大", "中", "小"};
const char* const kDirections[3] = {"↑", "→", "←"};
// The tables the settings mode edits (numbers of GetProfValue).
constexpr int kPartTable = 2, kOnTable = 3, kSizeTable = 4;

// Whether a catalogue name of kind `named` serves accessory kind `kind`.
bool Serves(int named, int kind) {
  if (named == kind) return true;
  if (named == 0 && (kind == 1 || kind == 2)) return true;
  return named == 3 && kind == 4;
}
}  // namespace

CCom131PageDlg2::CCom131PageDlg2() : CDialog(IDD) {}

DialogTemplate CCom131PageDlg2::Template() const {
  DialogTemplate t{"", 300, kRowTop + kKinds * kRowPitch + 4};
  t.Static("付属品種別", 7, 5, 90, 8)
      .Static("規格名", 108, 5, 70, 8)
      .Static("サイズ", 196, 5, 40, 8)
      .Label(IDC_DIRECTION_CAPTION, "向き", 246, 5, 40, 8);
  // The radios one after the other (one group), the check boxes in their
  // place for the settings mode, then each row's lists.
  for (int k = 0; k < kKinds; ++k)
    t.Radio(kRadioIds[k], kKindNames[k], 7, kRowTop + k * kRowPitch, 95, 13, k == 0 ? CS_GROUP : 0);
  for (int k = 0; k < kKinds; ++k) t.Check(kCheckIds[k], kKindNames[k], 7, kRowTop + k * kRowPitch + 1, 95, 10, CS_HIDDEN);
  for (int k = 0; k < kKinds; ++k) {
    const int y = kRowTop + k * kRowPitch;
    t.ComboList(kGradeIds[k], 108, y, 82, 120)
        .ComboList(kSizeIds[k], 196, y, 44, 60)
        .ComboList(kDirectionIds[k], 246, y, 44, 60);
  }
  return t;
}

BOOL CCom131PageDlg2::OnInitDialog() {
  const BOOL r = CDialog::OnInitDialog();
  ShowByMode();
  LoadData();
  return r;
}

int CCom131PageDlg2::Pattern() const {
  return m_nMode == SETTINGS_MODE && m_pSetting ? m_pSetting->GetPatternID() : -1;
}

void CCom131PageDlg2::ShowByMode() {
  if (!IsCreated()) return;
  const bool add = m_nMode == ADD_MODE;
  for (int k = 0; k < kKinds; ++k) {
    ShowControl(kRadioIds[k], add);
    ShowControl(kDirectionIds[k], add);
    ShowControl(kCheckIds[k], !add);
  }
  ShowControl(IDC_DIRECTION_CAPTION, add);
}

void CCom131PageDlg2::LoadData() {
  if (!IsCreated()) return;
  CCom130Setting::QueryPartsName();
  const CNetPartsCatalogue& catalogue = CCom130Setting::m_parts_name();
  const int p = Pattern();
  for (int k = 0; k < kKinds; ++k) {
    for (UINT id : {kGradeIds[k], kSizeIds[k], kDirectionIds[k]}) ResetContent(id);
    for (const CString& name : catalogue[size_t(k)]) {
      if (!Serves(CCom130Setting::GetPartsTypeFromName(name), k)) continue;
      const CString grade = CCom130Setting::SeparatePartsName(name, 1);
      AddString(kGradeIds[k], grade.IsEmpty() ? CString("-") : grade);
    }
    for (const char* s : kSizes) AddString(kSizeIds[k], s);
    for (const char* s : kDirections) AddString(kDirectionIds[k], s);
    if (p >= 0) {
      CheckDlgButton(kCheckIds[k], CCom130Setting::GetProfValue(kOnTable, p, k) ? 1 : 0);
      SetCurSel(kGradeIds[k], CCom130Setting::GetProfValue(kPartTable, p, k));
      SetCurSel(kSizeIds[k], CCom130Setting::GetProfValue(kSizeTable, p, k));
    } else {
      SetCurSel(kGradeIds[k], 0);
      SetCurSel(kSizeIds[k], k == 8 ? 0 : 1);
      SetCurSel(kDirectionIds[k], 0);
    }
  }
}

void CCom131PageDlg2::SaveData() {
  const int p = Pattern();
  if (!IsCreated() || p < 0) return;
  for (int k = 0; k < kKinds; ++k) {
    CCom130Setting::SetProfValue(kOnTable, p, k, IsDlgButtonChecked(kCheckIds[k]) ? 1 : 0);
    // A list without a selection (no part files) leaves the cell as it was.
    if (const int grade = GetCurSel(kGradeIds[k]); grade >= 0) CCom130Setting::SetProfValue(kPartTable, p, k, grade);
    if (const int size = GetCurSel(kSizeIds[k]); size >= 0) CCom130Setting::SetProfValue(kSizeTable, p, k, size);
  }
}
