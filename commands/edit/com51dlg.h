#pragma once
// CCom51Dlg (dialog 131 "拡大率"): the X and Y factors of a resize, whether
// texts change their size, and whether Y follows X.
#include "interfaces/win/dialog.h"

class CCom51Dlg : public CDialog {
 public:
  enum : UINT {
    IDD = 131,
    IDC_XFACTOR = 1000,
    IDC_YFACTOR = 1001,
    IDC_TEXTSIZE = 1200,
    IDC_SAMEFACTOR = 1201,
  };
  static constexpr double kMinFactor = 0.01;
  static constexpr double kMaxFactor = 100.0;

  CCom51Dlg() : CDialog(IDD) {}

  double m_dX = 1.0;
  int m_bTextSize = 1;
  double m_dY = 1.0;
  int m_bSameFactor = 1;

  DialogTemplate Template() const override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void UpdateEnabling() override;
};
