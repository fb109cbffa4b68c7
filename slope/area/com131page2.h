#pragma once
// The accessory page (dialog 239): per accessory kind its grade
// (the part files of the catalogue), size and, when adding parts, its
// direction.  Two modes: add mode (command 131: a radio per kind, the
// choices kept for the run, a part made from the chosen kind) and settings
// mode (dialog 242 of command 130: a check box per kind, the settings'
// pattern row of the drawn, part and size tables).  This page is built in
// settings mode; add mode comes with command 131.
#include "interfaces/win/dialog.h"

class CCom130Setting;

class CCom131PageDlg2 : public CDialog {
 public:
  enum : UINT { IDD = 239, IDC_DIRECTION_CAPTION = 1084 };
  enum Mode { SETTINGS_MODE = 0, ADD_MODE = 1 };
  static constexpr int kKinds = 9;
  static constexpr UINT kRadioIds[kKinds] = {1046, 1047, 1048, 1235, 1236, 1237, 1049, 1050, 1051};
  static constexpr UINT kCheckIds[kKinds] = {1002, 1004, 1003, 1005, 1013, 1014, 1015, 1016, 1017};
  static constexpr UINT kGradeIds[kKinds] = {1257, 1258, 1259, 1260, 1261, 1262, 1278, 1279, 1282};
  static constexpr UINT kSizeIds[kKinds] = {1269, 1270, 1271, 1272, 1273, 1274, 1277, 1281, 1284};
  static constexpr UINT kDirectionIds[kKinds] = {1263, 1264, 1265, 1266, 1267, 1268, 1276, 1280, 1283};
  static const char* const kKindNames[kKinds];

  CCom131PageDlg2();
  int m_nMode = ADD_MODE;
  CCom130Setting* m_pSetting = nullptr;  // settings mode: its pattern picks the table row

  void LoadData();  // the catalogue read again, the combos filled, the values shown
  void SaveData();  // the values into the tables (settings mode)

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

 private:
  void ShowByMode();
  int Pattern() const;
};
