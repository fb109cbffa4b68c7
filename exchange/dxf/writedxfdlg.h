#pragma once
// The options of the DXF export: the drawing scale the drawing is written
// at ("1:250", "1/250" or "250"), proposed from the drawing's current scale.
#include "interfaces/win/dialog.h"

class CVuxWinDoc;

class CWriteDxfDlg : public CDialog {
 public:
  enum : UINT { IDD = 221, IDC_SCALE = 1142 };

  // `doc` proposes its current scale; none: 1:100.
  explicit CWriteDxfDlg(CVuxWinDoc* doc = nullptr);

  CString m_strScale;   // the scale text
  double m_dScale = 0;  // the denominator, set by OK

  DialogTemplate Template() const override;
  static CString BadScaleMessage(const CString& text);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
};
