/*
 * Shows the message given to the constructor and turns the pressed button into one of the choices.
 * The four buttons all end the dialog with IDOK, even the one that stops, so a caller must read
 * GetChoice and not rely on the result of DoModal.
 */
#include "dialogs/overwritedlg.h"

namespace {
[[maybe_unused]] const bool registered = (RegisterDialog("CDlgOverwriteMessage", [] {
  return std::make_unique<CDlgOverwriteMessage>("/home/sekkei/図面/平面図.sfc は既に存在します。");
}), true);
}  // namespace

DialogTemplate CDlgOverwriteMessage::Template() const {
  return DialogTemplate("確認", 337, 89)
      .Label(IDC_MESSAGE, "", 7, 7, 323, 44)
      .Button(IDC_OVERWRITE, "上書き", 7, 60, 71, 21)
      .Button(IDC_OVERWRITE_ALL, "全て  上書き", 82, 60, 69, 21)
      .Button(IDC_SKIP, "スキップ", 186, 60, 71, 21)
      .Button(IDC_ABORT, "中断", 261, 60, 69, 21);
}

BOOL CDlgOverwriteMessage::OnInitDialog() {
  // Clears the answer of an earlier run, so a reused dialog cannot report a stale choice.
  m_nChoice = kAbort;
  SetDlgItemText(IDC_MESSAGE, m_strMessage);
  return CDialog::OnInitDialog();
}

bool CDlgOverwriteMessage::OnCommand(UINT id, Notify code) {
  if (code != Notify::Clicked) return false;
  switch (id) {
    case IDC_ABORT: m_nChoice = kAbort; break;
    case IDC_SKIP: m_nChoice = kSkip; break;
    case IDC_OVERWRITE: m_nChoice = kOverwrite; break;
    case IDC_OVERWRITE_ALL: m_nChoice = kOverwriteAll; break;
    // Other ids are left unhandled, and the dialog stays open.
    default: return false;
  }
  EndDialog(IDOK);
  return true;
}

void CDlgOverwriteMessage::OnCancel() {
  m_nChoice = kAbort;
  CDialog::OnCancel();
}
