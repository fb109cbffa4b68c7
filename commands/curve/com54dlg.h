#pragma once
// CCom54Dlg (dialog 207 "複数の直交線"): pitch, the two lengths and their
// unit of the orthogonal lines of command 54, or lines running to chosen
// range lines.
#include "interfaces/win/dialog.h"

class CCom54Dlg : public CDialog {
 public:
  enum : UINT {
    IDD = 207,
    IDC_PITCH = 1004,
    IDC_LENGTH1 = 1006,
    IDC_LENGTH2 = 1007,
    IDC_UNIT = 1008,
    IDC_KOTEI = 1009,
    IDC_LABEL1 = 1010,
    IDC_LABEL2 = 1011,
  };

  CCom54Dlg() : CDialog(IDD) {}
  DialogTemplate Template() const override;

  int m_bKotei = 1;
  double m_pitch = 1000.0;
  double m_length1 = 1000.0;
  double m_length2 = 1000.0;
  int m_tanni = 0;
  // Captions of the two lengths, set by the command before the dialog opens
  // (empty: the template's "長さ１" and "長さ２").
  CString m_strLabel1, m_strLabel2;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void UpdateEnabling() override;
};
