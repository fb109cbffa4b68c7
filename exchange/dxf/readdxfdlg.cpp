/*
 * Runs the options dialog of a DXF import and carries its answers into the drawing. The
 * constructor presets the paper dialog and the texts from the document, or from defaults when
 * there is none. OnOK keeps the dialog open until CheckScale accepts the scale text, then stores
 * the scale and the font. Of the code here only ApplyTo writes to the document, so it has to run
 * after the dialog has closed with OK.
 */
#include "exchange/dxf/readdxfdlg.h"

#include "document/vuxwindoc.h"
#include "exchange/dxf/writedxfdlg.h"
#include "interfaces/vuxsub2/base/paper.h"
#include "interfaces/vuxsub2/base/scalelist.h"

ZOREK5_REGISTER_DIALOG(CReadDxfDlg);

namespace {

// An index without a table entry gives an empty name.
CString PaperNameOf(int sizeIndex) {
  const PaperSizeEntry* e = GetPaperSizeEntry(sizeIndex);
  return e ? CString(e->name) : CString();
}

}  // namespace

CReadDxfDlg::CReadDxfDlg(CVuxWinDoc* doc) : CDialog(IDD), m_pDoc(doc) {
  if (doc) {
    m_paper.SetPaperList(doc->GetPaperArray());
    if (const CPaperSpec* sheet = doc->GetActivePaper()) m_paper.SetPaperSpec(*sheet);
    CString titles[5];
    for (int i = 0; i < 5; ++i) titles[i] = doc->Title(i);
    m_paper.SetTitleStrings(titles);
    m_paper.SetPrintScaleIndex(doc->GetPrintMagnification());
  }
  m_paper.SetMonochrome(CSetPaper::s_bMonochrome);
  m_paper.SetBoldLevel(CSetPaper::s_nBold);
  const CPaperSpec* sheet = doc ? doc->GetActivePaper() : nullptr;
  m_strPaperName = PaperNameOf(sheet ? sheet->GetSizeIndex() : CPaperSpec::DEFAULT_SIZE_INDEX);
  m_strScale = CString::Formatted("1:%.0f", doc ? doc->GetScaleList()->GetCurrentScale() : 100.0);
}

DialogTemplate CReadDxfDlg::Template() const {
  return DialogTemplate("DXF/DWG ﾌｧｲﾙ読込みの設定", 220, 142)
      .Group("DXF/DWG の座標単位", 7, 4, 206, 28)
      .Radio(IDC_METRES, "メートル     (m)", 15, 16, 80, 10, CS_GROUP)
      .Radio(IDC_MILLIMETRES, "ミリメートル (mm)", 105, 16, 90, 10)
      .Button(IDC_PAPER, "用紙選択", 7, 40, 50, 14)
      .Edit(IDC_PAPER_NAME, 62, 40, 151, 14, CS_READONLY)
      .Static("縮尺", 7, 63, 30, 8)
      .Edit(IDC_SCALE, 40, 61, 80, 14)
      .Check(IDC_AUTO_SCALE, "自動設定", 130, 63, 70, 10)
      .Static("フォント", 7, 84, 30, 8)
      .ComboList(IDC_FONT, 40, 82, 173, 120)
      .Check(IDC_CENTRE, "図形を用紙の中心に合わせる", 7, 102, 160, 10)
      .DefButton(IDOK, "OK", 107, 122, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 163, 122, 50, 14);
}

CString CReadDxfDlg::BadScaleMessage(const CString& text) { return CWriteDxfDlg::BadScaleMessage(text); }

void CReadDxfDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, IDC_METRES, m_nUnit);
  DDX_Text(pDX, IDC_PAPER_NAME, m_strPaperName);
  DDX_Text(pDX, IDC_SCALE, m_strScale);
  DDX_Check(pDX, IDC_AUTO_SCALE, m_bAutoScale);
  DDX_Check(pDX, IDC_CENTRE, m_bCentre);
}

BOOL CReadDxfDlg::OnInitDialog() {
  m_fonts.Build();
  m_fonts.FillCombo(*this, IDC_FONT);
  if (CFontList::SelectPrefix(*this, IDC_FONT, m_strFontFace) < 0) SetCurSel(IDC_FONT, 0);
  return CDialog::OnInitDialog();
}

// The field is only greyed: OnOK checks its text in automatic mode too.
void CReadDxfDlg::UpdateEnabling() { EnableControl(IDC_SCALE, !IsDlgButtonChecked(IDC_AUTO_SCALE)); }

// A text that gives 250 passes and is rewritten in the standard form. Below 1, from 2e9 up, or
// NaN, which fails both comparisons, the result is 0.
double CReadDxfDlg::CheckScale() {
  const CString text = GetDlgItemText(IDC_SCALE);
  const double scale = CCombo1Array::TranseCaption2(text);
  if (scale >= 1.0 && scale < 2e9) {
    SetDlgItemText(IDC_SCALE, CCombo1Array::TranseCaption(scale));
    return scale;
  }
  // `text` was read before the field is reset, so the message still quotes what the user typed.
  SetDlgItemText(IDC_SCALE,
                 CString::Formatted("1:%.0f", m_pDoc ? m_pDoc->GetScaleList()->GetCurrentScale() : 100.0));
  Refuse(BadScaleMessage(text), IDC_SCALE, MB_OK | MB_ICONQUESTION);
  return 0.0;
}

void CReadDxfDlg::OnKillFocus(UINT id) {
  if (id == IDC_SCALE) CheckScale();
}

bool CReadDxfDlg::OnCommand(UINT id, Notify code) {
  if (id == IDC_PAPER && code == Notify::Clicked) {
    if (m_paper.DoModal() == IDOK) {
      m_paperChosen = true;
      // UpdateData(FALSE) below rewrites every exchanged control. Without fetching them first, a
      // unit or scale just entered would be lost.
      UpdateData(TRUE);
      m_strPaperName = PaperNameOf(m_paper.m_nSizeIndex);
      UpdateData(FALSE);
    }
    return true;
  }
  return false;
}

void CReadDxfDlg::OnOK() {
  // Comes before UpdateData so that m_strScale receives the normalised text.
  const double scale = CheckScale();
  if (!(scale > 0)) return;
  if (!UpdateData(TRUE)) return;
  m_dScale = scale;
  // Without a font entry for the selection the earlier face and character set stay.
  if (const CFontList::Entry* font = m_fonts.Get(GetCurSel(IDC_FONT))) {
    m_strFontFace = font->name;
    m_nCharset = font->charSet;
  }
  EndDialog(IDOK);
}

void CReadDxfDlg::ApplyTo(CVuxWinDoc& doc) {
  // The factor is 1000 for metres and 1 for millimetres.
  doc.SetDxfUnitFactor(m_nUnit == 0 ? 1000.0 : 1.0);
  if (!m_bAutoScale && m_dScale > 0) {
    CCombo1Array& list = *doc.GetScaleList();
    int i = list.FindScale(m_dScale);
    // Added only when the list lacks it, so repeated imports at 1:250 share one entry.
    if (i < 0) i = list.AddScale(m_dScale);
    list.SetCurrent(i);
  }
  // Without an OK in the paper dialog the document keeps its sheet, titles and print
  // magnification.
  if (!m_paperChosen) return;
  if (CPaperSpec* sheet = doc.GetActivePaper()) m_paper.GetPaperSpec(*sheet);
  CString titles[5];
  m_paper.GetTitleStrings(titles);
  for (int i = 0; i < 5; ++i) doc.Title(i) = titles[i];
  doc.SetPrintMagnification(m_paper.GetPrintScaleIndex());
}
