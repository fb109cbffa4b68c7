#pragma once
// The dialogs of the frames from centre lines (command 101): the frame
// dialog CCom101_Dlg (229 "フレームの設定": width, the four parts to build)
// and its options CCom101_Dlg2 (232 "ﾌﾚｰﾑのｵﾌﾟｼｮﾝ": anchor diameter,
// haunch size, water-cut height, line types and the mark layer).  Both read
// CCom101::Settings() when they open; the options store their line types
// and layer on their own OK, everything else is stored by the frame
// dialog's OK.
#include <memory>

#include "interfaces/win/dialog.h"

class CLTypeArray;
class CLayerActivation;
class CLTypeCombo;

class CCom101_Dlg2 : public CDialog {
 public:
  enum : UINT {
    IDD = 232,
    IDC_DIAMETER = 1001,
    IDC_MIZU_HEIGHT = 1002,
    IDC_HAUNCH = 1003,
    IDC_MARK_LAYER = 1088,
    IDC_ANC_LTYPE = 1091,
    IDC_MARK_LTYPE = 1092,
    IDC_MIZU_LTYPE = 1093,
    IDC_SUBANC = 1122,
  };
  CCom101_Dlg2();
  ~CCom101_Dlg2() override;

  // The drawing's tables, set before the dialog opens.
  CLTypeArray* m_pLTypeArray = nullptr;
  CLayerActivation* m_pLayerActivation = nullptr;

  double m_dDiameter = 0.0;    // アンカー点の直径 (real mm)
  double m_dHaunch = 0.0;      // ハンチの寸法 (real mm)
  int m_bSubAnc = 0;           // 補助アンカーあり
  double m_dMizuHeight = 0.0;  // 水切りコンクリートの高さ (real mm)
  // The four values above from the settings (the options open with them).
  void LoadValues();

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

 private:
  // Created with new over 1091, 1092, 1093 in that order.
  CLTypeCombo* m_pAncLType = nullptr;
  CLTypeCombo* m_pMarkLType = nullptr;
  CLTypeCombo* m_pMizuLType = nullptr;
};

class CCom101_Dlg : public CDialog {
 public:
  enum : UINT {
    IDD = 229,
    IDC_ANCHOR = 1002,
    IDC_HAUNCH = 1004,
    IDC_WIDTH = 1005,
    IDC_MIZUKIRI = 1006,
    IDC_SKELMARK = 1082,
    IDC_OPTIONS = 1092,
  };
  CCom101_Dlg();

  CCom101_Dlg2 m_dlg2;  // the options
  CString m_strWidth;   // フレーム幅, as typed
  int m_bAnchor = 0, m_bHaunch = 0, m_bSkelMark = 0, m_bMizukiri = 0;

  // The width a text gives (its leading number, as atof reads it), and
  // whether the dialog takes it: a leading run of "0123456789." that reads
  // as a number above 0.
  static double WidthOf(const CString& text);
  static bool IsWidthAccepted(const CString& text);

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  bool OnCommand(UINT id, Notify code) override;
  void OnOK() override;
};
