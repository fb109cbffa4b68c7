#pragma once
// CSnapFilterDlg (dialog 199 "選択限定"): the modeless window of the main
// frame with which the user restricts which kinds of strokes can be picked
// and snapped to.  Each check box mirrors the program-wide "can be picked"
// flag of one stroke class (CLine::bAbleSnap …; "部品" is the base class's
// flag, which parts, pictures and every class without a flag of its own
// follow).  A change takes effect at once; there is no OK button.
#include "interfaces/win/dialog.h"

class CSnapFilterDlg : public CDialog {
 public:
  enum : UINT {
    IDD = 199,
    IDC_TEXT = 1015,
    IDC_LINE = 1016,
    IDC_ARC = 1017,
    IDC_ELLIPSE = 1018,
    IDC_SPLINE = 1019,
    IDC_HATCH = 1020,
    IDC_SIZE = 1021,
    IDC_PULLOUT = 1022,
    IDC_POINTMARK = 1023,
    IDC_PART = 1024,
    IDC_ALLON = 1138,
    IDC_ALLOFF = 1139,
  };
  static constexpr int kCount = 10;

  CSnapFilterDlg();
  // Creates the window (hidden) from template 199.
  BOOL Create();

  // One member per check box, in the order of the ids (1 = can be picked).
  int m_nFlag[kCount] = {};

  // The class flags into the members, and back.
  void LoadFlags();
  void StoreFlags() const;

 protected:
  DialogTemplate Template() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnShowWindow(BOOL show) override;
  bool OnCommand(UINT id, Notify code) override;
};
