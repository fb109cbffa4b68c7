/*
 * Runs the progress window beside work that never returns to the event loop by itself. Create,
 * SetPos and CheckCancelButton each call Pump, which lets a click reach OnCancel; that sets a flag
 * for the work to read.
 */
#include "interfaces/vuxsub2/widgets/progressdlg.h"

#include "interfaces/win/app_init.h"

ZOREK5_REGISTER_DIALOG(CProgressDlg);

CProgressDlg::CProgressDlg() : CDialog(IDD) {}

DialogTemplate CProgressDlg::Template() const {
  return DialogTemplate{"処理中", 200, 62}
      .Label(IDC_STATUS, "", 7, 7, 186, 8)
      .Custom(IDC_PROGRESS, 7, 19, 186, 12)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 75, 40, 50, 14);
}

BOOL CProgressDlg::OnInitDialog() {
  m_bar.SubclassDlgItem(IDC_PROGRESS, this);
  return CDialog::OnInitDialog();
}

void CProgressDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_STATUS, m_status); }

// The base class is not called, so the window stays open until the work closes it.
void CProgressDlg::OnCancel() { m_cancelled = true; }

BOOL CProgressDlg::Create(CWnd*) {
  // A window used a second time must not start out cancelled.
  m_cancelled = false;
  if (!IsCreated() && !CreateModeless()) return FALSE;
  ShowWindow(true);
  Pump();
  return TRUE;
}

void CProgressDlg::SetStatus(const CString& text) {
  m_status = text;
  if (IsCreated()) SetDlgItemText(IDC_STATUS, text);
}

void CProgressDlg::SetRange(int lower, int upper) { m_bar.SetRange32(lower, upper); }

int CProgressDlg::SetPos(int pos) {
  // Read before Pump, since a handler run there may move the bar again.
  const int before = m_bar.GetPos();
  m_bar.SetPos(pos);
  Pump();
  return before;
}

int CProgressDlg::CheckCancelButton() {
  Pump();
  return m_cancelled ? 1 : 0;
}

void CProgressDlg::Pump() {
  if (pump)
    pump(*this);
  else
    ProcessPendingEvents();
}
