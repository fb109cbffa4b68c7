/*
 * Shows nine accessory kinds in rows of lists and serves two callers through m_nMode. In add mode
 * a radio picks one kind, the choices live in the values kept for the run, and a change makes the
 * owning dialog's part again. In settings mode check boxes replace the radios, and the values come
 * from and go to the table row of the current pattern. LoadData fills the lists and selects the
 * values for either mode, and SaveData writes them back along the same split. The stored grades,
 * sizes and directions are list positions, not texts.
 */
#include "slope/area/com131page2.h"

#include <algorithm>

#include "slope/area/com130setting.h"
#include "slope/area/com131dlg.h"
#include "slope/state/runstate.h"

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
  // One catalogue name can fill several lists: names of kind 0 also serve kinds 1 and 2, and names
  // of kind 3 also serve kind 4.
  if (named == 0 && (kind == 1 || kind == 2)) return true;
  return named == 3 && kind == 4;
}

// A kept position for a list of `count` items: the position, or the first
// item when the list has become shorter, -1 for an empty list.
int Fit(int index, int count) {
  if (count <= 0) return -1;
  // With three items, 2 stays 2, while 5 or -1 becomes 0.
  return index >= 0 && index < count ? index : 0;
}
}  // namespace

CString NetPartTabText(int index) {
  if (index == 0) return "ロープ";
  if (index == 1) return "付属品";
  return CString();
}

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
  // The controls must exist before the next two calls, which do nothing on a page not yet created.
  // ShowByMode is called from here alone, so m_nMode has to be set before the page is created.
  const BOOL r = CDialog::OnInitDialog();
  ShowByMode();
  LoadData();
  return r;
}

int CCom131PageDlg2::Pattern() const {
  // -1 means there is no table row to use: either the page is in add mode or no settings object is
  // attached.
  return m_nMode == SETTINGS_MODE && m_pSetting ? m_pSetting->GetPatternID() : -1;
}

void CCom131PageDlg2::ShowByMode() {
  if (!IsCreated()) return;
  const bool add = m_nMode == ADD_MODE;
  for (int k = 0; k < kKinds; ++k) {
    // The radios and check boxes of a row overlap, so just one of the two sets may be visible.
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
  const NetPartAddRun& kept = SlopeRun().nets.partAdd;
  const int p = Pattern();
  for (int k = 0; k < kKinds; ++k) {
    // LoadData can run again on a live page; without this the items would be added twice.
    for (UINT id : {kGradeIds[k], kSizeIds[k], kDirectionIds[k]}) ResetContent(id);
    for (const CString& name : catalogue[size_t(k)]) {
      if (!Serves(CCom130Setting::GetPartsTypeFromName(name), k)) continue;
      const CString grade = CCom130Setting::SeparatePartsName(name, 1);
      // A name without a grade field still gets an item, so list positions keep matching the
      // filtered names. GetGrade then returns "-" for it.
      AddString(kGradeIds[k], grade.IsEmpty() ? CString("-") : grade);
    }
    for (const char* s : kSizes) AddString(kSizeIds[k], s);
    for (const char* s : kDirections) AddString(kDirectionIds[k], s);
    if (p >= 0) {
      CheckDlgButton(kCheckIds[k], CCom130Setting::GetProfValue(kOnTable, p, k) ? 1 : 0);
      SetCurSel(kGradeIds[k], CCom130Setting::GetProfValue(kPartTable, p, k));
      SetCurSel(kSizeIds[k], CCom130Setting::GetProfValue(kSizeTable, p, k));
    } else if (m_nMode == ADD_MODE) {
      // The catalogue may hold fewer names than when the position was kept, hence Fit on the count
      // just loaded.
      SetCurSel(kGradeIds[k], Fit(kept.partGrade[k], GetCount(kGradeIds[k])));
      SetCurSel(kSizeIds[k], Fit(kept.partSize[k], 3));
      SetCurSel(kDirectionIds[k], Fit(kept.partDirection[k], 3));
    } else {
      SetCurSel(kGradeIds[k], 0);
      // Settings mode without a pattern starts at "中", except for the last kind, which starts at
      // "大".
      SetCurSel(kSizeIds[k], k == 8 ? 0 : 1);
      SetCurSel(kDirectionIds[k], 0);
    }
  }
  if (m_nMode == ADD_MODE) {
    m_nKind = kept.partKind >= 0 && kept.partKind < kKinds ? kept.partKind : 0;
    // The radios' ids are not one run of numbers.
    for (int k = 0; k < kKinds; ++k) CheckDlgButton(kRadioIds[k], k == m_nKind ? 1 : 0);
  }
  // This has to follow the radio settings above, because it reads the chosen kind back from them.
  UpdateEnabling();
}

void CCom131PageDlg2::TakeKind() {
  // Settings mode hides the radios, so m_nKind is left alone there.
  if (!IsCreated() || m_nMode != ADD_MODE) return;
  m_nKind = -1;
  for (int k = 0; k < kKinds; ++k)
    if (IsDlgButtonChecked(kRadioIds[k])) m_nKind = k;
}

void CCom131PageDlg2::UpdateEnabling() {
  // In settings mode no list is disabled, since several kinds can be switched on together.
  if (!IsCreated() || m_nMode != ADD_MODE) return;
  TakeKind();
  for (int k = 0; k < kKinds; ++k)
    for (UINT id : {kGradeIds[k], kSizeIds[k], kDirectionIds[k]}) EnableControl(id, k == m_nKind);
}

bool CCom131PageDlg2::OnCommand(UINT id, Notify code) {
  if (m_nMode != ADD_MODE) return false;
  const bool kind = code == Notify::Clicked && std::find(std::begin(kRadioIds), std::end(kRadioIds), id) != std::end(kRadioIds);
  if (!kind && code != Notify::SelChange) return false;
  // The kind and the enabled row are brought up to date before the part is made from them.
  UpdateEnabling();
  if (m_pDlg) m_pDlg->MakePart();
  return true;
}

void CCom131PageDlg2::SaveData() {
  if (!IsCreated()) return;
  if (m_nMode == ADD_MODE) {
    NetPartAddRun& kept = SlopeRun().nets.partAdd;
    TakeKind();
    if (m_nKind >= 0) kept.partKind = m_nKind;
    for (int k = 0; k < kKinds; ++k) {
      // A list without a selection gives a negative index, which must not replace the kept choice.
      if (const int grade = GetCurSel(kGradeIds[k]); grade >= 0) kept.partGrade[k] = grade;
      if (const int size = GetCurSel(kSizeIds[k]); size >= 0) kept.partSize[k] = size;
      if (const int dir = GetCurSel(kDirectionIds[k]); dir >= 0) kept.partDirection[k] = dir;
    }
    return;
  }
  const int p = Pattern();
  if (p < 0) return;
  for (int k = 0; k < kKinds; ++k) {
    // The check is written both ways, so clearing a box stores 0 and switches the kind off in the
    // table.
    CCom130Setting::SetProfValue(kOnTable, p, k, IsDlgButtonChecked(kCheckIds[k]) ? 1 : 0);
    // A list without a selection (no part files) leaves the cell as it was.
    if (const int grade = GetCurSel(kGradeIds[k]); grade >= 0) CCom130Setting::SetProfValue(kPartTable, p, k, grade);
    if (const int size = GetCurSel(kSizeIds[k]); size >= 0) CCom130Setting::SetProfValue(kSizeTable, p, k, size);
  }
}

int CCom131PageDlg2::GetKind() {
  TakeKind();
  return IsCreated() ? m_nKind : -1;
}

CString CCom131PageDlg2::GetGrade() {
  const int k = GetKind();
  if (k < 0) return CString();
  const int sel = GetCurSel(kGradeIds[k]);
  return sel >= 0 ? GetLBText(kGradeIds[k], sel) : CString();
}

double CCom131PageDlg2::GetAngle() {
  const int k = GetKind();
  const int sel = k >= 0 ? GetCurSel(kDirectionIds[k]) : -1;
  // "←" is position 2 and gives 1.570796327, a quarter turn counter-clockwise. Without a kind or a
  // selection the part is not turned.
  return sel >= 0 && sel < 3 ? kDirectionAngles[sel] : 0.0;
}

double CCom131PageDlg2::GetMagnification() {
  const int k = GetKind();
  // Without a kind the factor of position 1, "中", is used.
  return CCom130Setting::SizeFactor(k >= 0 ? GetCurSel(kSizeIds[k]) : 1);
}
