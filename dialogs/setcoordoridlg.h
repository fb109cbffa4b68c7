#pragma once
// The real-world coordinate of the point clicked for the paper origin
// (metres, X and Y).  Fields that are not numbers are refused.
#include "interfaces/win/dialog.h"

class CSetCoordOriDlg : public CDialog {
 public:
  enum : UINT { IDD = 198, IDC_X = 1134, IDC_Y = 1135 };

  CSetCoordOriDlg() : CDialog(IDD) {}

  double m_dX = 0;
  double m_dY = 0;

  DialogTemplate Template() const override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
};
