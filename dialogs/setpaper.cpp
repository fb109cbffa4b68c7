/*
 * Edits the sheets of m_pList one at a time through a single set of fields, together with the
 * print options. m_nSheet is the index of the sheet the fields belong to and has to agree with the
 * list's active sheet and the combo. ReadValues stands before every switch, addition and OK, so
 * unchecked sizes do not reach a sheet. Switching and adding write into the list at once; OK
 * leaves the last values in the members for GetPaperSpec. Deleted sheets are collected in
 * m_removed rather than freed on the spot.
 */
#include "dialogs/setpaper.h"

#include <algorithm>
#include <set>
#include <utility>

#include "dialogs/docinfodlg.h"
#include "interfaces/win/pagesetup.h"

ZOREK5_REGISTER_DIALOG(CPaperNameDlg);
ZOREK5_REGISTER_DIALOG(CSetPaper);

namespace {
// The position in this list and the next is the stored value of m_nPrintScale and m_nBold, so
// inserting or reordering entries changes the meaning of values already kept.
const char* const kPrintScales[] = {"自動", "100%", "70% (A2→A3)", "50% (A1→A3)", "35% (A0→A3 A1→A4)"};
const char* const kBoldLevels[] = {"すべて細線 [ XYプロッタ ]", "通常", "２倍", "３倍", "４倍"};
const char* const kBadSize = "用紙の横と縦には 0 より大きい値を入力してください。";
const char* const kBadMargin = "余白には 0 以上で、用紙の短い辺の半分より小さい値を入力してください。";
const char* const kTooLarge = "用紙の大きさと位置には 1e12 以下の値を入力してください。";
}  // namespace

// ---------------------------------------------------------------- CPaperNameDlg

DialogTemplate CPaperNameDlg::Template() const {
  return DialogTemplate("用紙名の変更", 186, 62)
      .Static("用紙名", 7, 9, 30, 8)
      .Edit(IDC_NAME, 40, 7, 139, 12)
      .Button(IDC_DELETE, "この用紙を削除", 7, 41, 70, 14)
      .DefButton(IDOK, "OK", 83, 41, 46, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 133, 41, 46, 14);
}

void CPaperNameDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_NAME, m_strName); }

BOOL CPaperNameDlg::OnInitDialog() {
  // The name is fetched before the base call, so that the member already holds it when the edit
  // field is loaded.
  if (m_pList && m_pList->GetActive()) m_strName = m_pList->GetActive()->GetName();
  return CDialog::OnInitDialog();
}

// Deleting needs at least two sheets; OnCommand repeats the test before it acts.
void CPaperNameDlg::UpdateEnabling() { EnableControl(IDC_DELETE, m_pList && m_pList->GetSize() > 1); }

void CPaperNameDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_pList && m_pList->GetActive()) m_pList->GetActive()->SetName(m_strName);
  EndDialog(IDOK);
}

bool CPaperNameDlg::OnCommand(UINT id, Notify code) {
  if (id != IDC_DELETE || code != Notify::Clicked) return false;
  // The last sheet stays.
  if (!m_pList || m_pList->GetSize() <= 1) return true;
  if (MessageBox("この用紙設定を削除します。よろしいですか？", CString(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return true;
  const int active = m_pList->GetActiveId();
  // The drawing and its views may still show the sheet: it is freed with
  // the dialog, after they have been pointed at another one.
  m_removed.push_back(m_pList->Detach(active));
  // The sheet before the deleted one becomes active: deleting index 2 selects 1. For index 0 the
  // result is max(0, -1) = 0, the sheet that now comes first.
  m_pList->SetActiveId(std::max(0, active - 1));
  // Ends with IDOK although the name field is not read, because that answer makes CSetPaper reload
  // its index, combo and fields from the new active sheet.
  EndDialog(IDOK);
  return true;
}

// ---------------------------------------------------------------- CSetPaper

int CSetPaper::s_bMonochrome = 1;
// These values are shared by all instances and outlive each dialog. Accepting the dialog updates
// the print options, while the size and margin defaults change only if the default box is ticked.
int CSetPaper::s_nBold = 1;
int CSetPaper::s_nPrintScale = 0;
int CSetPaper::s_nDefSize = CPaperSpec::DEFAULT_SIZE_INDEX;
double CSetPaper::s_dDefWidth = CPaperSpec::DEFAULT_WIDTH;
double CSetPaper::s_dDefHeight = CPaperSpec::DEFAULT_HEIGHT;
double CSetPaper::s_dDefMargin = CPaperSpec::DEFAULT_MARGIN;

DialogTemplate CSetPaper::Template() const {
  return DialogTemplate("用紙の設定", 250, 196)
      .Static("用紙名", 7, 9, 36, 8)
      .ComboList(IDC_SHEET, 45, 7, 110, 100)
      .Button(IDC_ADD, "追加", 160, 6, 40, 14)
      .Button(IDC_RENAME, "変更", 204, 6, 40, 14)
      .Static("サイズ選択", 7, 28, 38, 8)
      .ComboList(IDC_SIZE, 45, 26, 110, 160)
      .Static("横", 7, 47, 30, 8)
      .Edit(IDC_WIDTH, 45, 45, 50, 12)
      .Static("mm", 98, 47, 14, 8)
      .Static("縦", 120, 47, 14, 8)
      .Edit(IDC_HEIGHT, 136, 45, 50, 12)
      .Static("mm", 189, 47, 14, 8)
      .Static("余白", 7, 63, 30, 8)
      .Edit(IDC_MARGIN, 45, 61, 50, 12)
      .Static("mm", 98, 63, 14, 8)
      .Static("用紙の位置", 7, 79, 38, 8)
      .Edit(IDC_POS_X, 45, 77, 50, 12)
      .Edit(IDC_POS_Y, 100, 77, 50, 12)
      .Static("mm", 153, 79, 14, 8)
      .Button(IDC_CLICK_PLACE, "クリックして設定", 172, 76, 72, 14)
      .Check(IDC_MAKE_DEFAULT, "この設定を既定値にする", 7, 95, 140, 10)
      .Group("印刷", 4, 110, 242, 54)
      .Static("ﾌﾟﾘﾝﾄの倍率", 10, 123, 56, 8)
      .ComboList(IDC_PRINT_SCALE, 70, 121, 106, 100)
      .Check(IDC_MONOCHROME, "モノクロ印刷", 182, 122, 60, 10)
      .Static("太線強調", 10, 143, 56, 8)
      .ComboList(IDC_BOLD, 70, 141, 106, 100)
      .Button(IDC_TITLES, "図面名の入力", 7, 173, 62, 14)
      .Button(IDC_PRINTER, "ﾌﾟﾘﾝﾀの設定", 73, 173, 62, 14)
      .DefButton(IDOK, "OK", 142, 173, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 196, 173, 50, 14);
}

void CSetPaper::SetPaperSpec(const CPaperSpec& sheet) {
  m_dWidth = sheet.GetWidth();
  m_dHeight = sheet.GetHeight();
  m_dMargin = sheet.GetMargin();
  m_nSizeIndex = sheet.GetSizeIndex();
  m_dX = sheet.GetX();
  m_dY = sheet.GetY();
  // The sheet is found in the list by address, not by name, so equal names do not matter. A sheet
  // that is not in the list leaves m_nSheet as it was, and m_pList must be set beforehand for the
  // search to happen.
  if (m_pList)
    for (int i = 0; i < m_pList->GetSize(); ++i)
      if (m_pList->GetAt(i) == &sheet) m_nSheet = i;
}

// Copies size, margin and position but not the name, so a name set on the sheet earlier is kept.
void CSetPaper::GetPaperSpec(CPaperSpec& sheet) const {
  sheet.SetWidth(m_dWidth);
  sheet.SetHeight(m_dHeight);
  sheet.SetMargin(m_dMargin);
  sheet.SetSizeIndex(m_nSizeIndex);
  sheet.SetPosition(m_dX, m_dY);
}

// Both title methods copy exactly five strings, so the caller's array must have room for them.
void CSetPaper::SetTitleStrings(const CString titles[5]) { std::copy(titles, titles + 5, m_strTitles); }
void CSetPaper::GetTitleStrings(CString titles[5]) const { std::copy(m_strTitles, m_strTitles + 5, titles); }

// Takes the lowest free number: with 用紙-1 and 用紙-3 in use the result is 用紙-2. The loop ends
// because the list holds a finite number of names.
CString CSetPaper::NewSheetName(const CUserFieldArray& list) {
  std::set<CString> used;
  for (int i = 0; i < list.GetSize(); ++i) used.insert(list.GetAt(i)->GetName());
  for (int n = 1;; ++n) {
    const CString name = CString::Formatted("用紙-%d", n);
    if (!used.count(name)) return name;
  }
}

void CSetPaper::DoDataExchange(CDataExchange* pDX) {
  DDX_CBIndex(pDX, IDC_SIZE, m_nSizeIndex);
  DDX_Text(pDX, IDC_WIDTH, m_dWidth);
  DDX_Text(pDX, IDC_HEIGHT, m_dHeight);
  DDX_Text(pDX, IDC_MARGIN, m_dMargin);
  DDX_Text(pDX, IDC_POS_X, m_dX);
  DDX_Text(pDX, IDC_POS_Y, m_dY);
  DDX_Check(pDX, IDC_MAKE_DEFAULT, m_bMakeDefault);
  DDX_CBIndex(pDX, IDC_PRINT_SCALE, m_nPrintScale);
  DDX_Check(pDX, IDC_MONOCHROME, m_bMonochrome);
  DDX_CBIndex(pDX, IDC_BOLD, m_nBold);
}

// Selects m_nSheet after rebuilding, so callers must bring that index up to date first.
void CSetPaper::FillSheetCombo() {
  ResetContent(IDC_SHEET);
  if (m_pList)
    for (int i = 0; i < m_pList->GetSize(); ++i) AddString(IDC_SHEET, m_pList->GetAt(i)->GetName());
  SetCurSel(IDC_SHEET, m_nSheet);
}

BOOL CSetPaper::OnInitDialog() {
  // The last accepted print choices replace whatever these two members held before the dialog
  // opened.
  m_nBold = s_nBold;
  m_bMonochrome = s_bMonochrome;
  // Must precede FillSheetCombo, which selects this index.
  m_nSheet = m_pList ? m_pList->GetActiveId() : 0;
  ResetContent(IDC_SIZE);
  for (const PaperSizeEntry& e : PaperSizeTable) AddString(IDC_SIZE, e.name);
  ResetContent(IDC_PRINT_SCALE);
  for (const char* s : kPrintScales) AddString(IDC_PRINT_SCALE, s);
  ResetContent(IDC_BOLD);
  for (const char* s : kBoldLevels) AddString(IDC_BOLD, s);
  FillSheetCombo();
  m_bClickPlace = 0;
  return CDialog::OnInitDialog();
}

// Stops at the first bad value and names its control to Refuse. The order matters: the range comes
// first, then width and height above zero, and the margin last because its limit is derived from
// both.
bool CSetPaper::CheckSheetValues() {
  // What a drawing file holds: no larger than the range of a coordinate.
  for (const auto& [v, id] : {std::pair{m_dWidth, IDC_WIDTH}, std::pair{m_dHeight, IDC_HEIGHT},
                              std::pair{m_dX, IDC_POS_X}, std::pair{m_dY, IDC_POS_Y}}) {
    if (!CPaperSpec::ValidValue(v)) {
      Refuse(kTooLarge, id);
      return false;
    }
  }
  // Written as a negated comparison so that a NaN, for which every comparison is false, is refused
  // as well; the height and margin tests work the same way.
  if (!(m_dWidth > 0)) {
    Refuse(kBadSize, IDC_WIDTH);
    return false;
  }
  if (!(m_dHeight > 0)) {
    Refuse(kBadSize, IDC_HEIGHT);
    return false;
  }
  // For a sheet of 420 × 297 the limit is 297 / 2 = 148.5: a margin of 148 passes and 148.5 is
  // refused, so some area is left between the margins.
  if (!(m_dMargin >= 0 && m_dMargin < std::min(m_dWidth, m_dHeight) / 2)) {
    Refuse(kBadMargin, IDC_MARGIN);
    return false;
  }
  return true;
}

// The values are checked only if the exchange succeeded, since a field that could not be read
// leaves nothing sensible to test.
bool CSetPaper::ReadValues() { return UpdateData(TRUE) && CheckSheetValues(); }

bool CSetPaper::OnCommand(UINT id, Notify code) {
  switch (id) {
    case IDC_SIZE: {
      if (code != Notify::SelChange) return false;
      const int chosen = GetCurSel(IDC_SIZE);
      // Brings typed margin and position into the members first, or UpdateData(FALSE) below would
      // put the old ones back on screen. CheckSheetValues is not called, so a width of 0 does not
      // block picking a standard size.
      if (!UpdateData(TRUE)) return true;
      m_nSizeIndex = chosen;
      // Without a table entry the typed width and height stay.
      if (const PaperSizeEntry* e = GetPaperSizeEntry(chosen)) {
        m_dWidth = e->width;
        m_dHeight = e->height;
      }
      UpdateData(FALSE);
      if (chosen == PAPER_SIZE_COUNT - 1) GotoDlgCtrl(IDC_WIDTH);  // "その他": type the size
      return true;
    }
    case IDC_SHEET: {
      if (code != Notify::SelChange) return false;
      const int chosen = GetCurSel(IDC_SHEET);
      // Fetched while m_nSheet still names the sheet being left; its values are stored below
      // before the index moves on.
      CPaperSpec* edited = m_pList ? m_pList->GetAt(m_nSheet) : nullptr;
      if (!m_pList || !m_pList->GetAt(chosen)) return true;
      if (!ReadValues()) {
        SetCurSel(IDC_SHEET, m_nSheet);  // stays on the sheet whose values are wrong
        return true;
      }
      if (edited) GetPaperSpec(*edited);
      m_nSheet = chosen;
      m_pList->SetActiveId(chosen);
      SetPaperSpec(*m_pList->GetAt(chosen));
      UpdateData(FALSE);
      return true;
    }
    case IDC_ADD: {
      // A click without a list counts as handled and does nothing; other notifications are passed
      // on.
      if (code != Notify::Clicked || !m_pList) return code == Notify::Clicked;
      if (!ReadValues()) return true;
      auto* sheet = new CPaperSpec;
      sheet->SetName(NewSheetName(*m_pList));
      // The new sheet starts with the values on screen, so the fields need no reload after the
      // addition.
      GetPaperSpec(*sheet);
      m_nSheet = m_pList->Add(sheet);
      m_pList->SetActiveId(m_nSheet);
      FillSheetCombo();
      return true;
    }
    case IDC_RENAME: {
      if (code != Notify::Clicked || !m_pList) return code == Notify::Clicked;
      CPaperNameDlg dlg;
      dlg.SetPaperList(m_pList);
      const int answer = dlg.DoModal();
      // Done whatever the answer was: dlg is destroyed at the end of this case, and sheets left in
      // it would be freed while the drawing may still show them.
      for (auto& sheet : dlg.TakeRemoved()) m_removed.push_back(std::move(sheet));
      if (answer == IDOK) {
        // A deletion may have made another sheet active, so index, combo and fields are all taken
        // from the list again.
        m_nSheet = m_pList->GetActiveId();
        FillSheetCombo();
        if (CPaperSpec* sheet = m_pList->GetActive()) SetPaperSpec(*sheet);
        UpdateData(FALSE);
      }
      return true;
    }
    case IDC_TITLES: {
      if (code != Notify::Clicked) return false;
      CDocInfoDlg dlg;
      dlg.SetTitles(m_strTitles);
      dlg.DoModal();
      return true;
    }
    case IDC_PRINTER: {
      if (code != Notify::Clicked) return false;
      // Without a printer page from the caller, the settings are kept in the dialog's own page.
      // The page is changed only after the setup dialog returns IDOK.
      PrinterPage& page = m_pPrinter ? *m_pPrinter : m_ownPage;
      CPageSetupDialog dlg;
      dlg.landscape = page.landscape;
      dlg.widthMm = page.widthMm;
      dlg.heightMm = page.heightMm;
      if (dlg.DoModal() == IDOK) {
        page.landscape = dlg.landscape;
        page.widthMm = dlg.widthMm;
        page.heightMm = dlg.heightMm;
      }
      return true;
    }
    case IDC_CLICK_PLACE:
      if (code != Notify::Clicked) return false;
      // Set before OnOK so that the flag is already there when the dialog ends. OnOK returns
      // nothing, so IsOpen tells whether the values were refused.
      m_bClickPlace = 1;
      OnOK();
      if (IsOpen()) m_bClickPlace = 0;  // refused: nothing to place
      return true;
    default: return false;
  }
}

// Nothing is remembered until every value has passed. The defaults take size index, width, height
// and margin, but not the position, which stays a matter of the single sheet.
void CSetPaper::OnOK() {
  if (!ReadValues()) return;
  s_bMonochrome = m_bMonochrome;
  s_nBold = m_nBold;
  s_nPrintScale = m_nPrintScale;
  if (m_bMakeDefault) {
    s_nDefSize = m_nSizeIndex;
    s_dDefWidth = m_dWidth;
    s_dDefHeight = m_dHeight;
    s_dDefMargin = m_dMargin;
  }
  if (m_pList) m_pList->SetActiveId(m_nSheet);
  EndDialog(IDOK);
}
