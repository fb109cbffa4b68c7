#pragma once
// CCom140Dlg (dialog 137 "等高線の設定"): the modeless editor of the
// program-wide contour settings (CLine::GetContourParam / SetContourParam).
// "閉じる" stores every field and ends command 140; Esc ends it without
// storing.  The direction button flips the direction at once; the clear box
// and the number size are stored as soon as they change.
#include "interfaces/win/dialog.h"

class CLTypeArray;

class CCom140Dlg : public CDialog {
 public:
  enum : UINT {
    IDD = 137,
    IDC_MAINLTYPE = 1008,
    IDC_TAKEFIRST = 1009,
    IDC_CLEAR = 1010,
    IDC_PITCH = 1037,
    IDC_HIGH = 1039,
    IDC_LOW = 1040,
    IDC_INDEXLTYPE = 1042,
    IDC_DIRECTION = 1046,
    IDC_NUMBERSIZE = 1053,
  };

  CCom140Dlg() : CDialog(IDD) {}
  // The drawing's line types fill the two line-type combos (not owned; null: none).
  void SetLTypeArray(const CLTypeArray* table) { m_pLTypes = table; }

  int m_bTakeFirst = 0;
  int m_bClear = 0;
  int m_nDirection = 0;
  double m_dHigh = 0.0;
  double m_dLow = 0.0;
  double m_dPitch = 0.0;
  int m_nMainLType = 0;
  int m_nIndexLType = 0;
  int m_nNumberSize = 1;

  DialogTemplate Template() const override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void UpdateEnabling() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  // The direction as the button shows it: the arrow's tip at the bottom
  // when the direction is set, at the top when it is clear.
  void ShowDirection();
  const CLTypeArray* m_pLTypes = nullptr;
};
