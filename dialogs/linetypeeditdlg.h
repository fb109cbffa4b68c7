#pragma once
// "線種の設定": one line type of a drawing's table edited, or a new one made:
// its name, pattern, width in mm and colours on light and dark paper.
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/widgets/colorbtn.h"
#include "interfaces/win/dialog.h"

class CLineTypeEditDlg : public CDialog {
 public:
  enum : UINT {
    IDD = 231,
    IDC_NAME = 1041,
    IDC_KIND = 1042,
    IDC_WIDTH = 1043,
    IDC_LIGHT = 1044,
    IDC_DARK = 1045,
  };
  // Pattern kinds as the list names them (0 continuous … 4 two-dot chain).
  static constexpr const char* kKindText[5] = {"実線", "破線", "点線", "一点鎖線", "二点鎖線"};
  static constexpr double kMinWidth = 0.01;  // mm
  static constexpr double kMaxWidth = 10.0;

  CLineTypeEditDlg() : CDialog(IDD) {}
  // In: the line type shown; out (OK): the line type edited.
  CLineType2 m_lineType;

 protected:
  DialogTemplate Template() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CString m_name;
  int m_nKind = 0;
  double m_dWidth = 0.13;
  CColorBtn m_light;
  CColorBtn m_dark;
};
