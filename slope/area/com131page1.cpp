#include "slope/area/com131page1.h"

#include "slope/area/com131dlg.h"

const char* const CCom131PageDlg1::kKindNames[kKinds] = {"主ロープ　（縦）", "主ロープ　（横）", "補助ロープ（縦）",
                                                         "補助ロープ（横）", "吊りロープ"};

CCom131PageDlg1::CCom131PageDlg1() : CDialog(IDD) {}

DialogTemplate CCom131PageDlg1::Template() const { return DialogTemplate{"", 300, 120}; }

BOOL CCom131PageDlg1::OnInitDialog() { return CDialog::OnInitDialog(); }
void CCom131PageDlg1::DoDataExchange(CDataExchange*) {}
void CCom131PageDlg1::UpdateEnabling() {}
void CCom131PageDlg1::OnKillFocus(UINT) {}
bool CCom131PageDlg1::OnCommand(UINT, Notify) { return false; }
void CCom131PageDlg1::OnOK() {}
void CCom131PageDlg1::SaveData() {}
int CCom131PageDlg1::GetKind() { return m_nKind; }
double CCom131PageDlg1::GetLength() { return m_dLength[m_nKind]; }
double CCom131PageDlg1::GetOrigin() { return m_dOrigin; }
CString CCom131PageDlg1::GetGrade() { return CString(); }
