/*
 * Edits a copy of one line type in a modal form. OnInitDialog loads the form's members and colour
 * buttons from m_lineType, DoDataExchange moves name, kind and width to and from the controls, and
 * OnOK writes m_lineType only after its checks pass.
 */
#include "dialogs/linetypeeditdlg.h"

ZOREK5_REGISTER_DIALOG(CLineTypeEditDlg);

DialogTemplate CLineTypeEditDlg::Template() const {
  return DialogTemplate("線種の設定", 190, 112)
      .Static("名前", 7, 9, 50, 8)
      .Edit(IDC_NAME, 62, 7, 121, 12)
      .Static("種類", 7, 27, 50, 8)
      .ComboList(IDC_KIND, 62, 25, 80, 80)
      .Static("線幅 (mm)", 7, 45, 50, 8)
      .Edit(IDC_WIDTH, 62, 43, 50, 12)
      .Static("色 (白背景)", 7, 63, 52, 8)
      .Button(IDC_LIGHT, "", 62, 61, 30, 12)
      .Static("色 (黒背景)", 100, 63, 52, 8)
      .Button(IDC_DARK, "", 153, 61, 30, 12)
      .DefButton(IDOK, "OK", 79, 91, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 133, 91, 50, 14);
}

void CLineTypeEditDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_NAME, m_name);
  DDX_CBIndex(pDX, IDC_KIND, m_nKind);
  DDX_Text(pDX, IDC_WIDTH, m_dWidth);
  DDV_MinMaxDouble(pDX, m_dWidth, kMinWidth, kMaxWidth);
}

BOOL CLineTypeEditDlg::OnInitDialog() {
  for (const char* k : kKindText) AddString(IDC_KIND, k);
  m_name = m_lineType.GetName();
  // kKindText has five entries, so a stored kind of 7 shows as 4; OnOK then sees 4 differ from 7
  // and stores 4.
  m_nKind = std::clamp(m_lineType.GetKind(), 0, 4);
  m_dWidth = m_lineType.GetLineWidth() > 0 ? m_lineType.GetLineWidth() : CLineType2::GetLogWidth(m_lineType.GetWidth() - 1);
  m_light.SubclassDlgItem(IDC_LIGHT, this);
  m_light.currentcolor = m_lineType.GetColor();
  m_dark.SubclassDlgItem(IDC_DARK, this);
  m_dark.currentcolor = m_lineType.GetColor2();
  return CDialog::OnInitDialog();
}

void CLineTypeEditDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_name.IsEmpty()) {
    Refuse("線種の名前を入力してください。", IDC_NAME);
    return;
  }
  // Segments are reset only on a change of kind, so renaming or recolouring keeps the existing
  // ones.
  if (m_nKind != m_lineType.GetKind()) {
    m_lineType.SetKind(m_nKind);
    m_lineType.SetDefaultSegment(m_nKind);
  }
  m_lineType.SetName(m_name);
  m_lineType.SetLineWidth(m_dWidth);
  // The width class is derived from the same mm value to keep both in step.
  m_lineType.SetWidth(CLineType2::WidthClassOfMM(m_dWidth));
  m_lineType.SetColor(m_light.currentcolor);
  m_lineType.SetColor2(m_dark.currentcolor);
  EndDialog(IDOK);
}
