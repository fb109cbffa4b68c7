/*
 * Asks for the scale of a DXF export, proposing the document's current one. OnOK turns the text
 * into m_dScale, or refuses it and leaves the dialog open.
 */
#include "exchange/dxf/writedxfdlg.h"

#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/base/scalelist.h"

ZOREK5_REGISTER_DIALOG(CWriteDxfDlg);

CWriteDxfDlg::CWriteDxfDlg(CVuxWinDoc* doc) : CDialog(IDD) {
  const double current = doc ? doc->GetScaleList()->GetCurrentScale() : 100.0;
  m_strScale = CString::Formatted("1:%.0f", current);
}

DialogTemplate CWriteDxfDlg::Template() const {
  return DialogTemplate("DXF/DWG ﾌｧｲﾙ書込みの設定", 200, 76)
      .Static("図面の縮尺", 10, 12, 44, 8)
      .Static("1:", 58, 12, 10, 8)
      .Edit(IDC_SCALE, 70, 9, 70, 14)
      .Static("ZOREK5は、この縮尺を使用してDXF/DWG 変換します。", 10, 32, 182, 8)
      .DefButton(IDOK, "OK", 86, 54, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 142, 54, 50, 14);
}

// Static because the import dialog shows the same message.
CString CWriteDxfDlg::BadScaleMessage(const CString& text) {
  return "「" + text + "」" + " この縮尺は指定できません。";
}

void CWriteDxfDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_SCALE, m_strScale); }

void CWriteDxfDlg::OnOK() {
  const CString text = GetDlgItemText(IDC_SCALE);
  const double scale = CCombo1Array::TranseCaption2(text);
  // The negated comparison also refuses NaN. There is no upper limit here.
  if (!(scale > 0)) {
    Refuse(BadScaleMessage(text), IDC_SCALE, MB_OK | MB_ICONQUESTION);
    return;
  }
  // Set only after the check, so it stays 0 when the user cancels.
  m_dScale = scale;
  CDialog::OnOK();
}
