#include "slope/area/com131dlg.h"

#include "interfaces/vuxsub2/strokes/stroke.h"
#include "slope/area/com131page1.h"
#include "slope/area/com131page2.h"

CCom131Dlg1::CCom131Dlg1(CWnd*)
    : CDialog(IDD), m_page1(std::make_unique<CCom131PageDlg1>()), m_page2(std::make_unique<CCom131PageDlg2>()) {
  m_page1->m_pDlg = this;
}

CCom131Dlg1::~CCom131Dlg1() { *m_alive = false; }

BOOL CCom131Dlg1::Create(CWnd*) {
  if (!IsCreated() && !CreateModeless()) return FALSE;
  ShowWindow(true);
  return TRUE;
}

int CCom131Dlg1::IsMultiAdd() { return m_nMode == 1 ? 1 : 0; }
double CCom131Dlg1::GetInterval() { return m_dInterval; }
int CCom131Dlg1::IsCentering() { return m_bCentering; }
CStroke* CCom131Dlg1::MakePart() { return m_pPart.get(); }
void CCom131Dlg1::SelectPage(int) {}

CDialog* CCom131Dlg1::GetPageDialog(int index) const {
  if (index == 0) return m_page1.get();
  if (index == 1) return m_page2.get();
  return nullptr;
}
CString CCom131Dlg1::GetTabText(int index) const { return index == 0 ? "ロープ" : index == 1 ? "付属品" : ""; }
int CCom131Dlg1::GetActiveIndex() const { return 0; }
bool CCom131Dlg1::UserShowPage(int) { return false; }
CDialog& CCom131Dlg1::ControlOwner(UINT) { return *this; }

DialogTemplate CCom131Dlg1::Template() const { return DialogTemplate{"防護網付属品を追加", 316, 260}; }
BOOL CCom131Dlg1::OnInitDialog() { return CDialog::OnInitDialog(); }
void CCom131Dlg1::DoDataExchange(CDataExchange*) {}
void CCom131Dlg1::UpdateEnabling() {}
void CCom131Dlg1::OnOK() { Close(IDOK); }
void CCom131Dlg1::OnCancel() { Close(IDCANCEL); }
void CCom131Dlg1::Close(int) { ShowWindow(false); }
