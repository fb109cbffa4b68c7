#pragma once
// The output items of the anchor tables and the explanation of the standards list:
//   CCom120_SetteiDlg        201 "出力項目の設定": the columns of the
//                            standards table per tier (ancCad*);
//   CCom120_SetteiDlg_2      246 "出力項目の設定": the columns of the type
//                            table (TypeCad*);
//   CCom120_KaisetuItiranDlg 211 "操作方法": how the standards list is filled in
//                            and output, with a picture of one anchor and
//                            its lengths.
// The two settings dialogs work on a copy of the settings they are given
// (SetSettei) and copy it back over them on OK only; "初期状態にする"
// resets this dialog's flags of the copy, not the other table's.  While
// "存在する土質のみ出力する" is ticked the five soil boxes are greyed (their
// ticks stay).
#include <memory>
#include <vector>

#include "interfaces/win/dialog.h"
#include "slope/anchors/ancsettei.h"

// One check box and the settings flag it shows.
struct CAncSetteiBox {
  UINT id;
  const char* text;
  int CAncSettei::*flag;
};

// What the two settings dialogs share; each names its boxes and its reset.
class CCom120SetteiBase : public CDialog {
 public:
  // Keeps the settings to edit and makes the working copy.
  void SetSettei(CAncSettei* target);
  // The working copy (for the dialog's own use and the tests' look).
  const CAncSettei& Work() const { return *m_pWork; }

 protected:
  CCom120SetteiBase(UINT idd, std::vector<CAncSetteiBox> boxes, UINT onlyUsedId, std::vector<UINT> soilIds,
                    UINT resetId, void (CAncSettei::*reset)());
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void UpdateEnabling() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  void FromWork();
  std::vector<CAncSetteiBox> m_boxes;
  UINT m_onlyUsedId;
  std::vector<UINT> m_soilIds;
  UINT m_resetId;
  void (CAncSettei::*m_reset)();
  CAncSettei* m_pTarget = nullptr;
  std::unique_ptr<CAncSettei> m_pWork = std::make_unique<CAncSettei>();
  std::vector<int> m_checks;
};

class CCom120_SetteiDlg : public CCom120SetteiBase {
 public:
  enum : UINT {
    IDD = 201,
    IDC_METHOD = 1298,
    IDC_SPEC = 1299,
    IDC_DESIGNATION = 1300,
    IDC_LOAD = 1301,
    IDC_ANGLE = 1330,
    IDC_DIAMETER = 1302,
    IDC_REMARKS = 1317,
    IDC_TOTAL = 1303,
    IDC_EXTRA = 1304,
    IDC_ANCLEN = 1305,
    IDC_FREE = 1306,
    IDC_BODY = 1307,
    IDC_THICKNESS = 1308,
    IDC_DRILL = 1309,
    IDC_ONLYUSED = 1310,
    IDC_SOIL1 = 1311,
    IDC_SOIL2 = 1312,
    IDC_SOIL3 = 1313,
    IDC_SOIL4 = 1314,
    IDC_SOIL5 = 1315,
    IDC_RESET = 1316,
  };
  CCom120_SetteiDlg();

 protected:
  DialogTemplate Template() const override;
};

class CCom120_SetteiDlg_2 : public CCom120SetteiBase {
 public:
  enum : UINT {
    IDD = 246,
    IDC_TOTAL = 1324,
    IDC_ANCLEN = 1325,
    IDC_THICKNESS = 1326,
    IDC_DRILL = 1327,
    IDC_ONLYUSED = 1331,
    IDC_SOIL1 = 1332,
    IDC_SOIL2 = 1333,
    IDC_SOIL3 = 1334,
    IDC_SOIL4 = 1322,
    IDC_SOIL5 = 1323,
    IDC_RESET = 1328,
  };
  CCom120_SetteiDlg_2();

 protected:
  DialogTemplate Template() const override;
};

class CCom120_KaisetuItiranDlg : public CDialog {
 public:
  enum : UINT { IDD = 211, IDC_PICTURE = 1343 };
  CCom120_KaisetuItiranDlg();
  ~CCom120_KaisetuItiranDlg() override;
  // The sixteen texts, top to bottom.
  static const char* const kTexts[16];

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;

 private:
  class Picture;
  std::unique_ptr<Picture> m_pPicture;
};
