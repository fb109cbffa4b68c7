/*
 * Edits the defaults for new dimensions and leaders on three pages that share no state with one
 * another. Values pass from the core statics into page members in the constructors, through the
 * controls by data exchange, and back to the statics in OnApply. A sheet therefore shows the
 * statics as they were when it was constructed. The line types take another path: the sheet's
 * setters and getters move them as list positions, and OpenSizeSettings links these to the
 * caller's variables. The table and the positions have to be set before DoModal, since the pages
 * use them while they initialise.
 */
#include "dialogs/sizepropertysheet.h"

#include <cmath>

#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/size.h"

ZOREK5_REGISTER_DIALOG(CSizePropertySheet);

namespace {
constexpr double kPi = 3.141592654;
}  // namespace

// ================================================================ 寸法線

const char* const CSizePropertyPage1::kLengthUnits[4] = {"mm", "cm", "m", "km"};
// The position in this array is the number stored in defTextAUnit, and kLengthUnits works the same
// way for defTextLUnit. Reordering either would change the meaning of stored settings.
const char* const CSizePropertyPage1::kAngleUnits[2] = {"°", "rad"};

// The line type is not among the copied statics; it stays at item 0 until SetLineTypeIndexes sets
// it.
CSizePropertyPage1::CSizePropertyPage1()
    : CPropertyPage(IDD),
      m_dSizeExt(CSizeObj::defSizeExt),
      m_dSubExt(CSizeObj::defSubExt),
      m_dSubBlk(CSizeObj::defSubBlk),
      m_nLUnit(CSizeObj::defTextLUnit),
      m_nLDigit(CSizeObj::defTextLDigit),
      m_bLBUnit(CSizeObj::defTextLBUnit),
      m_nAUnit(CSizeObj::defTextAUnit),
      m_nADigit(CSizeObj::defTextADigit),
      m_bABUnit(CSizeObj::defTextABUnit) {}

DialogTemplate CSizePropertyPage1::Template() const {
  return DialogTemplate("寸法線", 250, 170)
      .Group("寸法線", 7, 7, 236, 74)
      .Static("寸法線の延長", 13, 21, 110, 8)
      .Edit(IDC_SIZEEXT, 130, 19, 50, 12)
      .Static("mm", 184, 21, 14, 8)
      .Static("寸法補助線の延長", 13, 37, 110, 8)
      .Edit(IDC_SUBEXT, 130, 35, 50, 12)
      .Static("mm", 184, 37, 14, 8)
      .Static("寸法補助線と図形との間隔", 13, 53, 115, 8)
      .Edit(IDC_SUBBLK, 130, 51, 50, 12)
      .Static("mm", 184, 53, 14, 8)
      .Static("線種", 13, 66, 30, 8)
      .ComboList(IDC_LTYPE, 45, 64, 135, 100)
      .Group("長さ単位", 7, 84, 115, 78)
      .Static("単位", 13, 98, 35, 8)
      .ComboList(IDC_LUNIT, 55, 96, 55, 80)
      .Static("小数部桁", 13, 116, 40, 8)
      .Edit(IDC_LDIGIT, 55, 114, 30, 12)
      .Check(IDC_LBUNIT, "単位記号を表示する", 13, 136, 105, 10)
      .Group("角度単位", 128, 84, 115, 78)
      .Static("単位", 134, 98, 35, 8)
      .ComboList(IDC_AUNIT, 176, 96, 55, 80)
      .Static("小数部桁", 134, 116, 40, 8)
      .Edit(IDC_ADIGIT, 176, 114, 30, 12)
      .Check(IDC_ABUNIT, "単位記号を表示する", 134, 136, 105, 10);
}

// The lists are filled before the base call because that call, as in MFC, runs the data exchange
// that selects the current items. In an empty list there would be nothing to select.
BOOL CSizePropertyPage1::OnInitDialog() {
  ResetContent(IDC_LUNIT);
  for (const char* u : kLengthUnits) AddString(IDC_LUNIT, u);
  ResetContent(IDC_AUNIT);
  for (const char* u : kAngleUnits) AddString(IDC_AUNIT, u);
  m_wndLType.SubclassDlgItem(IDC_LTYPE, this);
  m_wndLType.SetComboItems(m_pLTypes);
  return CPropertyPage::OnInitDialog();
}

// The dimension line's extension must be at least 0.1, while the other two lengths may be 0. Both
// digit counts are held to 0 to 6.
void CSizePropertyPage1::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_ABUNIT, m_bABUnit);
  DDX_Check(pDX, IDC_LBUNIT, m_bLBUnit);
  DDX_Text(pDX, IDC_SUBEXT, m_dSubExt);
  DDV_MinMaxDouble(pDX, m_dSubExt, 0, 9999);
  DDX_Text(pDX, IDC_SIZEEXT, m_dSizeExt);
  DDV_MinMaxDouble(pDX, m_dSizeExt, 0.1, 9999);
  DDX_Text(pDX, IDC_SUBBLK, m_dSubBlk);
  DDV_MinMaxDouble(pDX, m_dSubBlk, 0, 9999);
  DDX_CBIndex(pDX, IDC_AUNIT, m_nAUnit);
  DDX_CBIndex(pDX, IDC_LUNIT, m_nLUnit);
  DDX_Text(pDX, IDC_ADIGIT, m_nADigit);
  DDV_MinMaxInt(pDX, m_nADigit, 0, 6);
  DDX_Text(pDX, IDC_LDIGIT, m_nLDigit);
  DDV_MinMaxInt(pDX, m_nLDigit, 0, 6);
  DDX_CBIndex(pDX, IDC_LTYPE, m_nLType);
}

// The chosen line type is not written here; the sheet hands it back through GetLineTypeIndexes.
void CSizePropertyPage1::OnApply() {
  CSizeObj::defTextABUnit = m_bABUnit;
  CSizeObj::defTextLBUnit = m_bLBUnit;
  CSizeObj::defSubExt = m_dSubExt;
  CSizeObj::defSizeExt = m_dSizeExt;
  CSizeObj::defSubBlk = m_dSubBlk;
  // A list without a selection gives -1; the old unit is then kept, so -1 never reaches the static
  // from here.
  if (m_nAUnit >= 0) CSizeObj::defTextAUnit = m_nAUnit;
  if (m_nLUnit >= 0) CSizeObj::defTextLUnit = m_nLUnit;
  CSizeObj::defTextADigit = m_nADigit;
  CSizeObj::defTextLDigit = m_nLDigit;
}

// ================================================================ 文字

CSizePropertyPage2::CSizePropertyPage2()
    : CPropertyPage(IDD),
      m_dYSize(CSizeObj::defTextYSize),
      m_dXSize(CSizeObj::defTextXSize),
      m_dBlank(CSizeObj::defTextBlank),
      m_dDist(CSizeObj::defTextDist),
      m_nBoundary(CPulloutLine::defTextPosAngleBoundary),
      m_strFont(CSizeObj::defTextFont),
      m_nCharset(CSizeObj::defTextCharset) {}

DialogTemplate CSizePropertyPage2::Template() const {
  return DialogTemplate("文字", 250, 170)
      .Static("フォント", 7, 9, 40, 8)
      .ComboList(IDC_FONT, 50, 7, 150, 120)
      .Group("サイズ", 7, 26, 150, 66)
      .Static("高さ", 13, 40, 30, 8)
      .Edit(IDC_HEIGHT, 50, 38, 50, 12)
      .Static("mm", 104, 40, 14, 8)
      .Static("幅", 13, 56, 30, 8)
      .Edit(IDC_WIDTH, 50, 54, 50, 12)
      .Static("mm", 104, 56, 14, 8)
      .Static("間隔", 13, 72, 30, 8)
      .Edit(IDC_SPACING, 50, 70, 50, 12)
      .Static("mm", 104, 72, 14, 8)
      .Static("寸法線/引出し線からの距離", 7, 102, 120, 8)
      .Edit(IDC_DIST, 130, 100, 50, 12)
      .Static("mm", 184, 102, 14, 8)
      .Static("[ 引出し線 ]　文字方向の境界角度", 7, 124, 150, 8)
      .Static("90 +", 130, 140, 20, 8)
      .Edit(IDC_BOUNDARY, 152, 138, 35, 12)
      .Static("°", 190, 140, 10, 8);
}

// The base call can come first here, unlike on the other two pages, because the font list is not
// part of the data exchange. It is filled and selected by hand afterwards.
BOOL CSizePropertyPage2::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_fonts.Build(CFontList::kDefaultFace);
  m_fonts.FillCombo(*this, IDC_FONT);
  // A stored font that the list does not offer shows entry 0, and OnApply will then store that
  // entry.
  if (CFontList::SelectPrefix(*this, IDC_FONT, m_strFont) < 0) SetCurSel(IDC_FONT, 0);
  return TRUE;
}

void CSizePropertyPage2::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_SPACING, m_dBlank);
  DDV_MinMaxDouble(pDX, m_dBlank, 0, 9999);
  DDX_Text(pDX, IDC_DIST, m_dDist);
  DDX_Text(pDX, IDC_HEIGHT, m_dYSize);
  DDV_MinMaxDouble(pDX, m_dYSize, 0.1, 9999);
  DDX_Text(pDX, IDC_WIDTH, m_dXSize);
  DDV_MinMaxDouble(pDX, m_dXSize, 0.1, 9999);
  DDX_Text(pDX, IDC_BOUNDARY, m_nBoundary);
  // The field is an offset to the fixed "90 +" label beside it, so -90 to 90 covers angles of 0 to
  // 180 degrees; 30 stands for 120.
  DDV_MinMaxInt(pDX, m_nBoundary, -90, 90);
}

void CSizePropertyPage2::OnApply() {
  CSizeObj::defTextBlank = m_dBlank;
  CSizeObj::defTextDist = m_dDist;
  CSizeObj::defTextYSize = m_dYSize;
  CSizeObj::defTextXSize = m_dXSize;
  // Name and character set are taken from the same entry so that they stay a matching pair.
  // Without an entry both old values remain.
  if (const CFontList::Entry* e = m_fonts.Get(GetCurSel(IDC_FONT))) {
    CSizeObj::defTextFont = e->name;
    CSizeObj::defTextCharset = e->charSet;
  }
  CPulloutLine::defTextPosAngleBoundary = m_nBoundary;
}

// ================================================================ 端末記号

CSizePropertyPage3::CSizePropertyPage3()
    : CPropertyPage(IDD),
      m_dLength(CMarkPoint::defMarkLengthArrow),
      m_dCircle(CMarkPoint::defMarkLengthCircle),
      m_nAngle(int(CMarkPoint::defMarkAngleArrow / kPi * 180 + 0.5)),
      m_nStart(CSizeObj::defMarkSType),
      m_nEnd(CSizeObj::defMarkEType),
      m_nCentre(CSizeObj::defMarkCType) {}

DialogTemplate CSizePropertyPage3::Template() const {
  return DialogTemplate("端末記号", 250, 170)
      .Group("サイズ", 7, 7, 236, 66)
      .Static("矢印の長さ", 13, 21, 70, 8)
      .Edit(IDC_LENGTH, 90, 19, 50, 12)
      .Static("mm", 144, 21, 14, 8)
      .Static("矢印の開き角", 13, 37, 70, 8)
      .Edit(IDC_ANGLE, 90, 35, 50, 12)
      .Static("°", 144, 37, 10, 8)
      .Static("円の半径", 13, 53, 70, 8)
      .Edit(IDC_CIRCLE, 90, 51, 50, 12)
      .Static("mm", 144, 53, 14, 8)
      .Group("形状", 7, 78, 236, 84)
      .Static("始点側", 13, 92, 40, 8)
      .ComboList(IDC_START, 60, 90, 80, 100)
      .Static("終点側", 13, 110, 40, 8)
      .ComboList(IDC_END, 60, 108, 80, 100)
      .Static("半径中心", 13, 128, 40, 8)
      .ComboList(IDC_CENTRE, 60, 126, 80, 100)
      .Static("線種", 13, 146, 40, 8)
      .ComboList(IDC_LTYPE, 60, 144, 150, 100);
}

// Each combo has to be attached before its items are set, and all four need their items before the
// base call selects the current ones.
BOOL CSizePropertyPage3::OnInitDialog() {
  m_wndStart.SubclassDlgItem(IDC_START, this);
  m_wndEnd.SubclassDlgItem(IDC_END, this);
  m_wndCentre.SubclassDlgItem(IDC_CENTRE, this);
  m_wndLType.SubclassDlgItem(IDC_LTYPE, this);
  m_wndStart.SetComboItems();
  m_wndEnd.SetComboItems();
  m_wndCentre.SetComboItems();
  m_wndLType.SetComboItems(m_pLTypes);
  return CPropertyPage::OnInitDialog();
}

// The positions in the three mark lists are the stored mark types themselves; only the line type
// list is shifted by one.
void CSizePropertyPage3::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_LENGTH, m_dLength);
  DDV_MinMaxDouble(pDX, m_dLength, 0.1, 9999);
  DDX_Text(pDX, IDC_CIRCLE, m_dCircle);
  DDV_MinMaxDouble(pDX, m_dCircle, 0.1, 9999);
  DDX_Text(pDX, IDC_ANGLE, m_nAngle);
  DDV_MinMaxInt(pDX, m_nAngle, 0, 90);
  DDX_CBIndex(pDX, IDC_START, m_nStart);
  DDX_CBIndex(pDX, IDC_END, m_nEnd);
  DDX_CBIndex(pDX, IDC_CENTRE, m_nCentre);
  DDX_CBIndex(pDX, IDC_LTYPE, m_nLType);
}

void CSizePropertyPage3::OnApply() {
  CMarkPoint::defMarkLengthArrow = m_dLength;
  // Dividing by 180.0 keeps the fraction: as integers, 30 / 180 would be 0, while here 30 degrees
  // gives about 0.5236. The constructor does the reverse and adds 0.5 before cutting to whole
  // degrees, so 29.9999 shows as 30.
  CMarkPoint::defMarkAngleArrow = m_nAngle / 180.0 * kPi;
  CMarkPoint::defMarkLengthCircle = m_dCircle;
  // As with the units, a list without a selection leaves the old mark type in place.
  if (m_nStart >= 0) CSizeObj::defMarkSType = m_nStart;
  if (m_nEnd >= 0) CSizeObj::defMarkEType = m_nEnd;
  if (m_nCentre >= 0) CSizeObj::defMarkCType = m_nCentre;
}

// ================================================================ the sheet

const char* const CSizePropertySheet::kCaption = "寸法/引出  設定";

// The pages are members, so they are constructed before this body runs and live as long as the
// sheet that holds their addresses.
CSizePropertySheet::CSizePropertySheet() : CPropertySheet(kCaption, 0) {
  AddPage(&m_page1);
  AddPage(&m_page2);
  AddPage(&m_page3);
}

// Item 0 stands for line type -1, so each index moves up by one: type 4 selects item 5.
void CSizePropertySheet::SetLineTypeIndexes(int l, int m) {
  m_page1.m_nLType = l + 1;
  m_page3.m_nLType = m + 1;
}

// Undoes the shift. Item 0 gives -1, and a list without a selection, at -1, gives -2.
void CSizePropertySheet::GetLineTypeIndexes(int& l, int& m) const {
  l = m_page1.m_nLType - 1;
  m = m_page3.m_nLType - 1;
}

// Only the pointer is stored, so the table has to outlive the sheet. Page 2 has no line type list.
void CSizePropertySheet::SetLineTypes(const CLTypeArray* table) {
  m_page1.m_pLTypes = table;
  m_page3.m_pLTypes = table;
}

int OpenSizeSettings(const CLTypeArray* table, int& l, int& m) {
  // A new sheet for each call makes the pages read the current statics.
  CSizePropertySheet sheet;
  sheet.SetLineTypeIndexes(l, m);
  sheet.SetLineTypes(table);
  const int result = sheet.DoModal();
  // After any other result l, m and the recorded strings stay as they were.
  if (result == IDOK) {
    // -1 is a valid choice and passes the tests below, while -2, no selection, fails them. A page
    // that was never shown still holds the index set above and returns it unchanged.
    int nl = l, nm = m;
    sheet.GetLineTypeIndexes(nl, nm);
    // A line type left unchosen keeps the old one.
    if (nl >= -1) l = nl;
    if (nm >= -1) m = nm;
    // Both strings are made from the final l and m, so these calls have to follow the assignments.
    CSizeObj::UpdateSizeLTypeStr(table, l);
    CSizeObj::UpdateMarkLTypeStr(table, m);
  }
  return result;
}
