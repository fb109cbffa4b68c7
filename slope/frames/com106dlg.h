#pragma once
// The dialogs of the quantity table (command 106):
//   CCom106_Dlg3       158 "フレームの数量表": the quantity groups and their
//                      inputs, on copies of the caller's two records; OK
//                      checks and calculates on the copies and only then
//                      writes both back;
//   CCom106_Dlg3_2     162 "主・補助アンカーの参考値": anchor bars and lengths
//                      by frame size;
//   CCom106_SanKikaku  164 "規格名の参考値": mortar (mode 0) or water-cut
//                      concrete (mode 1) standards by frame size;
//   CCom106_SanHosei   169 "補正係数の参考値": correction factors of two sources;
//   CCom106_Kaisetu    167 "控除延長の解説": what the deduction length is.
// The reference tables are read-only grids with fixed contents.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "interfaces/win/dialog.h"
#include "slope/frames/wakusuuryou.h"
#include "slope/widgets/explainbutton.h"
#include "slope/widgets/qedit.h"
#include "slope/widgets/spreadsheet.h"

// ---------------------------------------------------------------- 162

class CCom106_Dlg3_2 : public CDialog {
 public:
  enum : UINT { IDD = 162, IDC_TABLE = 1166 };
  static constexpr int kRows = 6;

  CCom106_Dlg3_2();

  // The chosen row's values after IDOK.
  int m_nMainDia = -1;  // bar-name index
  int m_nSubDia = -1;
  int m_nMainLen = 0;   // mm
  int m_nSubLen = 0;

  CSpreadSheet6& Table() { return m_table; }

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  CGridCtrl* GridControl(UINT id) override { return id == IDC_TABLE ? &m_table : nullptr; }

 private:
  CSpreadSheet6 m_table;
};

// ---------------------------------------------------------------- 164

class CCom106_SanKikaku : public CDialog {
 public:
  enum : UINT { IDD = 164, IDC_MORTAR = 1184, IDC_MIZUKIRI = 1186 };
  static constexpr int kRows = 4;

  CCom106_SanKikaku();
  // 0 mortar standards, 1 water-cut concrete standards.
  void SetMode(int mode) { m_nMode = mode; }
  // The chosen text after IDOK.
  CString GetSpec() const { return m_strSpec; }

  CSpreadSheet6& Table(UINT id) { return id == IDC_MORTAR ? m_mortar : m_mizukiri; }

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  CGridCtrl* GridControl(UINT id) override;

 private:
  int m_nMode = 0;
  CString m_strSpec;
  CSpreadSheet6 m_mortar, m_mizukiri;
};

// ---------------------------------------------------------------- 169

class CCom106_SanHosei : public CDialog {
 public:
  enum : UINT { IDD = 169, IDC_TABLE0 = 1188, IDC_TABLE1 = 1189, IDC_SOURCE = 1190, IDC_SOURCE_TEXT = 1191 };

  CCom106_SanHosei();
  // K, Kt and Km of the chosen source after IDOK.
  void GetFactors(double& K, double& Kt, double& Km) const {
    K = m_dK;
    Kt = m_dKt;
    Km = m_dKm;
  }

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(UINT id, Notify code) override;
  CGridCtrl* GridControl(UINT id) override;

 private:
  void ShowSource(int source);
  double m_dK = 0.0, m_dKt = 0.0, m_dKm = 0.0;
  CSpreadSheet6 m_table0, m_table1;
};

// ---------------------------------------------------------------- 167

class CCom106_Kaisetu : public CDialog {
 public:
  enum : UINT { IDD = 167, IDC_PICTURE = 1205 };

  CCom106_Kaisetu();
  ~CCom106_Kaisetu() override;

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;

 private:
  class Picture;
  Picture* m_pPicture = nullptr;
};

// ---------------------------------------------------------------- 158

class CCom106_Dlg3 : public CDialog {
 public:
  enum : UINT {
    IDD = 158,
    IDC_LA = 1155,
    IDC_LB = 1156,
    IDC_N = 1157,
    IDC_B = 1158,
    IDC_REBAR = 1160,
    IDC_REF_ANCHOR = 1161,
    IDC_H = 1163,
    IDC_FACTOR = 1165,
    IDC_LO = 1166,
    IDC_LF = 1168,
    IDC_GROUP_MORTAR = 1169,
    IDC_MAIN_DIA = 1172,
    IDC_SEPARATE = 1173,
    IDC_GROUP_ANCHOR = 1175,
    IDC_SUB_DIA = 1177,
    IDC_REF_FACTOR = 1178,
    IDC_GROUP_AREA = 1180,
    IDC_GROUP_MIZUKIRI = 1181,
    IDC_REF_MORTAR = 1185,
    IDC_REF_MIZUKIRI = 1186,
    IDC_KAISETU = 1187,
    IDC_KT = 1191,
    IDC_WM = 1192,
    IDC_NM = 1193,
    IDC_KM = 1194,
    IDC_MAIN_LEN = 1195,
    IDC_NA = 1196,
    IDC_SUB_LEN = 1197,
    IDC_NB = 1198,
    IDC_AO = 1199,
    IDC_SLOPE_N = 1200,
    IDC_ANGLE = 1201,
    IDC_MORTAR_SPEC = 1202,
    IDC_K = 1203,
    IDC_MIZUKIRI_SPEC = 1204,
  };
  static constexpr const char* kInvalidInput = "値が正しくないか、入力されていません。";

  CCom106_Dlg3();

  // The caller's records: remembered, and copied into the dialog's copies.
  void SetSuuryouHyouData(CWakuSuuryouHyouData* data);
  void SetInputData(WAKU_INPUTDATA* data);

  // Unit mass (kg/m) of the deformed bar of that index; no value outside the list.
  static std::optional<double> BarUnitMass(int index);
  // The slope angle of the gradient 1:n, degrees.
  static double SlopeAngle(double n);

  // The five group check boxes (data exchange).
  int m_bSeparate = 1;
  int m_bGroupOn[4] = {0, 0, 0, 0};
  int m_bFactor = 0;

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void UpdateEnabling() override;
  void OnOK() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  CQ_Edit& Edit(UINT id);
  void AttachFields();
  void LoadFields();
  void ShowAngle();
  void UpdateSeparate();
  // Copies every field into the input copy; the first enabled field that
  // does not hold a valid value (0 when all do).
  UINT ReadFields();

  CWakuSuuryouHyouData* m_pHyou = nullptr;
  CWakuSuuryouHyouData m_hyou;
  WAKU_INPUTDATA* m_pInput = nullptr;
  WAKU_INPUTDATA m_input;
  std::vector<std::pair<UINT, std::unique_ptr<CQ_Edit>>> m_edits;
  CExplainButton m_btnKaisetu;
};
