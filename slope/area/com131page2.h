#pragma once
// The accessory page (dialog 239): per accessory kind its grade
// (the part files of the catalogue), size and, when adding parts, its
// direction.  Two modes: add mode (command 131's part dialog: a radio per
// kind, the choices kept for the run, the dialog's part made again at every
// change) and settings mode (dialog 242 of command 130: a check box per
// kind, the settings' pattern row of the drawn, part and size tables).
#include "interfaces/win/dialog.h"

class CCom130Setting;
class CCom131Dlg1;

// The tabs of the rockfall-net part dialogs (242 and 197): 0 "ロープ",
// 1 "付属品"; empty for any other index.
CString NetPartTabText(int index);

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
  // Where the part goes on the insertion point (CCom130Setting::CreateParts2):
  // its own origin, or (anchor, post, turnbuckle) the bottom of its extent.
  static constexpr unsigned kBaseFlags[kKinds] = {0x202, 0x202, 0x202, 0x202, 0x202, 0x102, 0x202, 0x102, 0x102};
  // The turns of the direction list (↑ → ←), radians counter-clockwise:
  // "→" a quarter turn clockwise, "←" a quarter turn counter-clockwise.
  static constexpr double kDirectionAngles[3] = {0.0, 4.712388981, 1.570796327};
  static const char* const kKindNames[kKinds];

  CCom131PageDlg2();
  int m_nMode = ADD_MODE;
  CCom131Dlg1* m_pDlg = nullptr;         // add mode: the dialog whose part the page makes
  CCom130Setting* m_pSetting = nullptr;  // settings mode: its pattern picks the table row
  int m_nKind = 0;                       // add mode: the chosen kind (-1 none)

  void LoadData();  // the catalogue read again, the combos filled, the values shown
  // Add mode: the kind and the choices into the values kept for the run;
  // settings mode: the values into the tables.
  void SaveData();

  // For the accessory part, each after taking the controls' values: the
  // kind (-1 none), the kind's grade ("" when its list is empty), turn
  // (radians) and magnification.
  int GetKind();
  CString GetGrade();
  double GetAngle();
  double GetMagnification();

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void UpdateEnabling() override;
  bool OnCommand(UINT id, Notify code) override;
  void OnOK() override {}
  void OnCancel() override {}

 private:
  void ShowByMode();
  int Pattern() const;
  void TakeKind();
};
