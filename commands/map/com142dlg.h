#pragma once
// CCom142Dlg (dialog 300): the files of a base-map import, the plane
// rectangular coordinate zone they are projected into and the scale.  Files
// are chosen one by one (several at once) or as a whole folder.  The zone,
// the scale and the last folder are remembered for the run.
#include <vector>

#include "interfaces/win/dialog.h"

class CCom142Dlg : public CDialog {
 public:
  enum : UINT {
    IDD = 300,
    IDC_ZONE = 1008,
    IDC_ZONETEXT = 1010,
    IDC_STATUS = 1029,
    IDC_FILES = 1030,
    IDC_SELFILES = 1048,
    IDC_SCALE = 1050,
    IDC_SELFOLDER = 1052,
  };
  static constexpr int ZONE_COUNT = 19;
  static constexpr int SCALE_COUNT = 10;

  CCom142Dlg() : CDialog(IDD) {}

  // The zone list's text of zone index i (0 = zone I), and the scale texts.
  static const char* ZoneText(int i);
  static const char* ScaleText(int i);

  // Remembered for the run: zone and scale index (-1 none), last folder.
  static int s_nZone;
  static int s_nScale;
  static CString s_strFolder;

  // The result: the files in the dialog's order, zone index, scale denominator.
  std::vector<CString> m_files;
  int m_nZone = -1;
  double m_dScale = 0.0;

  DialogTemplate Template() const override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  void ShowFiles();
  void ShowZoneText();
};
