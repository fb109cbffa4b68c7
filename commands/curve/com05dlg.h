#pragma once
// CCom05_Dlg (dialog 182): pitch, unit, count and layout of the parallel
// lines of commands 5 and 57.  The command passes its own caption.
#include "interfaces/vuxsub2/widgets/spinbutton.h"
#include "interfaces/win/dialog.h"

class CCom05_Dlg : public CDialog {
 public:
  enum : UINT {
    IDD = 182,
    IDC_SPIN = 1011,
    IDC_MODE_COUNT = 1008,  // "本数 を 固定"
    IDC_UNIT = 1088,
    IDC_PITCH = 1095,
    IDC_COUNT = 1096,
    IDC_MODE_FIXED = 1097,  // "固定"
    IDC_MODE_PITCH = 1098,  // "ピッチを固定"
  };
  static constexpr int kMaxCount = 10000;

  explicit CCom05_Dlg(const CString& caption = "平行線（片側）") : CDialog(IDD), m_strCaption(caption) {}

  DialogTemplate Template() const override;

  double m_value = 1000.0;  // pitch as typed
  int m_tanni = 0;          // its unit (0 real mm, 1 real m, 2 paper mm, 3 paper m)
  int m_hon = 1;            // number of copies
  int m_haichi = 0;         // 0 fixed, 1 pitch fixed, 2 count fixed

  // The spin button beside the count: one up or down, within 1 to 10000.
  void OnSpinDelta(int delta);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void UpdateEnabling() override;

 private:
  CString m_strCaption;
  CSpinButtonCtrl m_spin;
};
