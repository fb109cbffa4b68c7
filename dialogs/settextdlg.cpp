/*
 * Runs the text entry dialog: parameters come in through LoadParams, live in the members and
 * controls while the dialog is open, and go out through StoreParams. LoadParams has to come before
 * the dialog opens, because OnInitDialog fills the controls from the members. The typed text is
 * captured in OnOK, so StoreParams belongs after an accepted dialog. Three statics carry the link,
 * mouse angle and standard size choices from one accepted dialog to the next. The size fields,
 * their spins, the link check and the standard size list change one another, so the order in which
 * handlers write them matters.
 */
#include "dialogs/settextdlg.h"

#include <algorithm>
#include <cmath>

#include "interfaces/vuxsub2/strokes/text.h"

ZOREK5_REGISTER_DIALOG(CSettextDlg);

namespace {
const char* const kDefaultText = "ここに文字列を入力します";
const char* const kDefaultFont = "ＭＳ ゴシック";
// One rounded value serves both directions, so an angle taken to degrees and back to radians
// changes only by floating-point error.
constexpr double kPi = 3.141592654;
constexpr int kDefaultPosition = 14;
}  // namespace

// ---------------------------------------------------------------- the dialog

int CSettextDlg::m_bLinkSizes = 1;
int CSettextDlg::m_bMouseAngle = 0;
// -1 means that nothing is selected, so the first dialog of a run shows no standard size.
int CSettextDlg::m_nStandardSize = -1;

CSettextDlg::CSettextDlg() : CDialog(IDD) {}

DialogTemplate CSettextDlg::Template() const {
  return DialogTemplate("文字入力", 262, 180)
      .Static("追加する文字", 7, 9, 60, 8)
      .ComboEdit(IDC_TEXT, 7, 19, 190, 120)
      .Button(IDC_REGISTER, "文字登録", 205, 7, 50, 14)
      .Button(IDC_CLEAR, "クリア", 205, 24, 50, 14)
      .Group("サイズ", 4, 38, 124, 86)
      .Static("CAD製図基準\n規定のサイズ", 10, 49, 56, 18)
      .ComboList(IDC_STANDARD, 68, 50, 40, 100)
      .Static("mm", 111, 52, 14, 8)
      .Static("高さ", 10, 75, 22, 8)
      .Edit(IDC_HEIGHT, 36, 73, 44, 12)
      .Custom(IDC_SPIN_HEIGHT, 80, 73, 10, 12)
      .Static("mm", 94, 75, 14, 8)
      .Static("幅", 10, 91, 22, 8)
      .Edit(IDC_WIDTH, 36, 89, 44, 12)
      .Custom(IDC_SPIN_WIDTH, 80, 89, 10, 12)
      .Static("mm", 94, 91, 14, 8)
      .Check(IDC_LINK, "連動", 10, 107, 50, 10)
      .Static("間隔", 10, 132, 22, 8)
      .Edit(IDC_SPACING, 36, 130, 44, 12)
      .Custom(IDC_SPIN_SPACING, 80, 130, 10, 12)
      .Static("mm", 94, 132, 14, 8)
      .Check(IDC_MOUSE_ANGLE, "マウスで角度指定", 10, 147, 100, 10)
      .Label(IDC_ANGLE_LABEL, "角度", 10, 163, 22, 8)
      .Edit(IDC_ANGLE, 36, 161, 44, 12)
      .Custom(IDC_SPIN_ANGLE, 80, 161, 10, 12)
      .Static("°", 94, 163, 10, 8)
      .Static("フォント", 136, 40, 60, 8)
      .ComboList(IDC_FONT, 136, 50, 120, 120)
      .Static("位置", 136, 69, 40, 8)
      .Custom(IDC_POSITION, 136, 79, 120, 64)
      .DefButton(IDOK, "OK", 150, 159, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 206, 159, 50, 14);
}

// An empty text marks the parameters as unset; the size, angle, font and position that came with
// it are then ignored in favour of the defaults. TEXTPARAMS holds radians and the dialog degrees:
// 1.5708 becomes about 90.
void CSettextDlg::LoadParams(const TEXTPARAMS& p) {
  if (!p.text.IsEmpty()) {
    m_dHeight = p.height;
    m_dWidth = p.width;
    m_dSpacing = p.spacing;
    m_dAngle = p.angle * 180.0 / kPi;
    m_strText = p.text;
    m_strFontName = p.fontName;
    m_nCharSet = p.charSet;
    m_wndPos.SetPosition(p.position);
  } else {
    m_dHeight = 5.0;
    m_dWidth = 5.0;
    m_dAngle = 0;
    m_dSpacing = 0;
    m_strText = kDefaultText;
    m_strFontName = kDefaultFont;
    m_nCharSet = -1;
    m_wndPos.SetPosition(kDefaultPosition);
  }
}

// The text comes from m_strTyped, which OnOK fills, and not from m_strText, which the data
// exchange keeps.
void CSettextDlg::StoreParams(TEXTPARAMS& p) const {
  p.width = m_dWidth;
  p.height = m_dHeight;
  p.spacing = m_dSpacing;
  p.angle = m_dAngle / 180.0 * kPi;
  p.text = m_strTyped;
  p.position = m_wndPos.GetPosition();
  p.fontName = m_strFontName;
  p.charSet = m_nCharSet;
}

// The font and the position are not exchanged here: OnOK reads the font from its list, and the
// position window keeps its own value.
void CSettextDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_MOUSE_ANGLE, m_bMouse);
  DDX_Text(pDX, IDC_TEXT, m_strText);
  DDX_Text(pDX, IDC_ANGLE, m_dAngle);
  DDV_MinMaxDouble(pDX, m_dAngle, -360, 360);
  DDX_Text(pDX, IDC_SPACING, m_dSpacing);
  DDV_MinMaxDouble(pDX, m_dSpacing, 0, 9999);
  DDX_Text(pDX, IDC_HEIGHT, m_dHeight);
  DDV_MinMaxDouble(pDX, m_dHeight, 0.1, 999);
  DDX_Text(pDX, IDC_WIDTH, m_dWidth);
  DDV_MinMaxDouble(pDX, m_dWidth, 0.1, 999);
  DDX_Check(pDX, IDC_LINK, m_bLink);
  // Last, so that the size fields written above do not clear it.
  DDX_CBIndex(pDX, IDC_STANDARD, m_nStdIndex);
}

// With three items the order tried is 1, 2, 0, so item 0 wins only when no other item matches. An
// empty list skips the loop and with it the division by n. An item shorter than the text cannot
// match.
int CSettextDlg::SelectString(UINT id, const CString& text) const {
  const int n = GetCount(id);
  for (int k = 0; k < n; ++k) {
    const int i = (k + 1) % n;
    const CString item = GetLBText(id, i);
    if (item.view().substr(0, text.view().size()) == text.view()) return i;
  }
  return -1;
}

BOOL CSettextDlg::OnInitDialog() {
  // The list has to be filled before UpdateData(FALSE), which selects m_nStdIndex in it.
  ResetContent(IDC_STANDARD);
  for (double size : kStandardSizes) AddString(IDC_STANDARD, FormatDialogNumber(size));
  m_bLink = m_bLinkSizes;
  m_bMouse = m_bMouseAngle;
  m_nStdIndex = m_nStandardSize;
  UpdateData(FALSE);
  // Reads the check box back, so it has to follow the UpdateData that sets it.
  ApplyMouseAngle();

  ResetContent(IDC_TEXT);
  if (m_pStrList)
    for (const CString& word : *m_pStrList) AddString(IDC_TEXT, word);
  if (const int found = SelectString(IDC_TEXT, m_strText); found >= 0) SetCurSel(IDC_TEXT, found);
  else SetDlgItemText(IDC_TEXT, m_strText);

  m_fonts.Build(kDefaultFont);
  m_fonts.FillCombo(*this, IDC_FONT);
  // A font that is not in the list falls back to entry 0, the default face.
  if (CFontList::SelectPrefix(*this, IDC_FONT, m_strFontName) < 0) SetCurSel(IDC_FONT, 0);
  m_wndPos.SubclassDlgItem(IDC_POSITION, this);
  const UINT spinIds[4] = {IDC_SPIN_HEIGHT, IDC_SPIN_WIDTH, IDC_SPIN_SPACING, IDC_SPIN_ANGLE};
  for (int i = 0; i < 4; ++i) {
    m_spins[i].SubclassDlgItem(spinIds[i], this);
    // The control id is captured by value because the loop variable is gone when a press arrives.
    // The dialog owns the spins, so `this` outlives the callbacks.
    m_spins[i].OnDeltaPos = [this, id = spinIds[i]](int delta) {
      OnSpinDelta(id, delta);
      return true;
    };
  }

  // The conversion cuts off the fraction: an angle of 12.7 starts the spin at 12, and the first
  // press up shows 17.
  m_nAngleSpinPos = std::clamp(int(m_dAngle), -360, 360);

  EnableControl(IDC_CLEAR, GetCount(IDC_TEXT) > 0);
  UpdateEnabling();
  GotoDlgCtrl(IDC_TEXT);
  // By the MFC convention FALSE says that the focus has been set here and must not be moved to the
  // first control.
  return FALSE;
}

// OK stays disabled for an empty text, which LoadParams would read as unset parameters.
void CSettextDlg::UpdateEnabling() { EnableControl(IDOK, !GetDlgItemText(IDC_TEXT).IsEmpty()); }

void CSettextDlg::ApplyMouseAngle() {
  m_bMouse = IsDlgButtonChecked(IDC_MOUSE_ANGLE);
  const bool manual = m_bMouse == 0;
  EnableControl(IDC_ANGLE, manual);
  EnableControl(IDC_SPIN_ANGLE, manual);
  EnableControl(IDC_ANGLE_LABEL, manual);
}

// Copies the text as it stands, not a parsed number, so half-typed input passes to the other field
// without a message.
void CSettextDlg::CopyLinkedSize(UINT fromId) {
  if (IsDlgButtonChecked(IDC_LINK))
    SetDlgItemText(fromId == IDC_HEIGHT ? IDC_WIDTH : IDC_HEIGHT, GetDlgItemText(fromId));
}

void CSettextDlg::OnSpinDelta(UINT spinId, int delta) {
  if (spinId == IDC_SPIN_ANGLE) {
    // No handler of its own: the spin steps its position and shows it.
    m_nAngleSpinPos = std::clamp(m_nAngleSpinPos + (delta > 0 ? 5 : -5), -360, 360);
    SetDlgItemText(IDC_ANGLE, FormatDialogNumber(m_nAngleSpinPos));
    return;
  }
  // Reads and checks the whole dialog first, so an unusable value in another field also stops the
  // step.
  if (!UpdateData(TRUE)) return;
  const bool up = delta > 0;
  switch (spinId) {
    // The step stops at 0.5 although the field accepts 0.1: 0.8 stepped down gives 0.5, not 0.3.
    case IDC_SPIN_HEIGHT: m_dHeight = std::max(0.5, m_dHeight + (up ? 0.5 : -0.5)); break;
    case IDC_SPIN_WIDTH: m_dWidth = std::max(0.5, m_dWidth + (up ? 0.5 : -0.5)); break;
    case IDC_SPIN_SPACING:
      m_dSpacing = std::max(0.0, m_dSpacing + (up ? 0.1 : -0.1));
      // Steps of a tenth stay tenths (no 0.30000000000000004).
      m_dSpacing = std::round(m_dSpacing * 1e9) / 1e9;
      break;
    default: return;
  }
  UpdateData(FALSE);
  // UpdateData(FALSE) has just put back the selection held in m_nStdIndex, so clearing it has to
  // come afterwards.
  SetCurSel(IDC_STANDARD, -1);
  if (spinId == IDC_SPIN_HEIGHT) CopyLinkedSize(IDC_HEIGHT);
  if (spinId == IDC_SPIN_WIDTH) CopyLinkedSize(IDC_WIDTH);
}

bool CSettextDlg::OnCommand(UINT id, Notify code) {
  switch (id) {
    case IDC_TEXT:
      return code == Notify::Changed;  // the OK rule runs in UpdateEnabling
    case IDC_REGISTER: {
      if (code != Notify::Clicked) return false;
      const CString text = GetDlgItemText(IDC_TEXT);
      bool present = false;
      // The comparison is exact, unlike the prefix match of SelectString, so a longer word that
      // begins with the text does not block its registration.
      for (int i = 0; i < GetCount(IDC_TEXT) && !present; ++i) present = GetLBText(IDC_TEXT, i) == text;
      if (!present) {
        AddString(IDC_TEXT, text);
        EnableControl(IDC_CLEAR, true);
      }
      return true;
    }
    case IDC_CLEAR:
      if (code != Notify::Clicked) return false;
      if (GetCount(IDC_TEXT) > 0 &&
          MessageBox("文字リストを空にします。", "クリア", MB_OKCANCEL | MB_ICONWARNING) == IDOK) {
        // The typed text is kept across the reset and put back. The caller's word list changes
        // only in OnOK, so cancelling the dialog still keeps the old words.
        const CString typed = GetDlgItemText(IDC_TEXT);
        ResetContent(IDC_TEXT);
        SetDlgItemText(IDC_TEXT, typed);
        EnableControl(IDC_CLEAR, false);
      }
      return true;
    case IDC_MOUSE_ANGLE:
      if (code != Notify::Clicked) return false;
      ApplyMouseAngle();
      return true;
    case IDC_STANDARD:
      if (code != Notify::SelChange) return false;
      if (!UpdateData(TRUE)) return true;
      // A standard size sets both sides: item 3 gives 7 by 7. The range test covers -1, no
      // selection.
      if (m_nStdIndex >= 0 && m_nStdIndex < kStandardCount) m_dWidth = m_dHeight = kStandardSizes[m_nStdIndex];
      UpdateData(FALSE);
      return true;
    case IDC_HEIGHT:
    case IDC_WIDTH:
      if (code != Notify::Changed) return false;
      CopyLinkedSize(id);
      // A size typed by hand no longer counts as the standard one selected.
      SetCurSel(IDC_STANDARD, -1);
      return true;
    case IDC_LINK: {
      if (code != Notify::Clicked) return false;
      // Writing the width runs the Changed case above, which clears the standard size, so the
      // selection is saved and restored around it.
      const int selection = GetCurSel(IDC_STANDARD);
      if (IsDlgButtonChecked(IDC_LINK)) SetDlgItemText(IDC_WIDTH, GetDlgItemText(IDC_HEIGHT));
      SetCurSel(IDC_STANDARD, selection);
      return true;
    }
    default: return false;
  }
}

void CSettextDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_pStrList) {
    // The caller's list is cut or grown to the combo's count, so words removed by the clear button
    // vanish from it here.
    m_pStrList->resize(size_t(GetCount(IDC_TEXT)));
    for (int i = 0; i < GetCount(IDC_TEXT); ++i) (*m_pStrList)[size_t(i)] = GetLBText(IDC_TEXT, i);
  }
  m_strTyped = GetDlgItemText(IDC_TEXT);
  const CFontList::Entry* font = m_fonts.Get(GetCurSel(IDC_FONT));
  // With no usable selection the default face at entry 0 is taken, so the list must hold at least
  // that entry.
  if (!font) font = m_fonts.Get(0);
  m_strFontName = font->name;
  m_nCharSet = font->charSet;
  CText::SetCurFontname(m_strFontName);
  // The statics are written only on this path; a cancelled dialog or a failed check leaves them as
  // they were.
  m_bLinkSizes = m_bLink;
  m_bMouseAngle = m_bMouse;
  m_nStandardSize = m_nStdIndex;
  EndDialog(IDOK);
}
