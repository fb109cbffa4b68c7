#pragma once
// The dialogs of the frames in an outline (command 102): the frame dialog
// CCom102_Dlg1 (144 "フレームの設定": width, pitches, the parts to build),
// its options CCom102_Dlg3 (143 "ﾌﾚｰﾑのｵﾌﾟｼｮﾝ": anchors, haunch, water-cut
// line, centre lines; stored by its own OK, kept when the frame dialog is
// cancelled) and the modeless move dialog CCom102_Dlg2 (146 "ﾌﾚｰﾑ移動":
// whether a drag moves or turns the grid).  The first two work on
// CCom102::Settings().
#include "interfaces/win/dialog.h"

class CLTypeArray;
class CLayerActivation;
class CLTypeCombo;

class CCom102_Dlg3 : public CDialog {
 public:
  enum : UINT {
    IDD = 143,
    IDC_DIAMETER = 1001,
    IDC_MIZU_HEIGHT = 1002,
    IDC_HAUNCH = 1003,
    IDC_ALL = 1081,
    IDC_STAGGER = 1083,
    IDC_LAYER = 1088,
    IDC_ANC_LTYPE = 1091,
    IDC_CENTRE_LTYPE = 1092,
    IDC_MIZU_LTYPE = 1093,
    IDC_SUBANC = 1122,
    IDC_PER_SPAN = 1123,
  };
  CCom102_Dlg3();
  ~CCom102_Dlg3() override;

  // The drawing's tables, set before the dialog opens.
  CLTypeArray* m_pLTypeArray = nullptr;
  CLayerActivation* m_pLayerActivation = nullptr;

  double m_dDiameter = 0.0;
  double m_dHaunch = 0.0;
  int m_nPlacement = -1;  // -1 until loaded
  int m_bSubAnc = 0;
  int m_nPerSpan = 0;
  double m_dMizuHeight = 0.0;

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

 private:
  // Created with new over 1091, 1092, 1093 in that order.
  CLTypeCombo* m_pAncLType = nullptr;
  CLTypeCombo* m_pCentreLType = nullptr;
  CLTypeCombo* m_pMizuLType = nullptr;
};

class CCom102_Dlg1 : public CDialog {
 public:
  enum : UINT {
    IDD = 144,
    IDC_ANCHOR = 1002,
    IDC_HAUNCH = 1004,
    IDC_MIZUKIRI = 1006,
    IDC_WIDTH = 1076,
    IDC_PITCH_V = 1077,
    IDC_PITCH_H = 1078,
    IDC_CENTRE = 1082,
    IDC_OPTIONS = 1092,
  };
  CCom102_Dlg1();

  CLTypeArray* m_pLTypeArray = nullptr;
  CLayerActivation* m_pLayerActivation = nullptr;

  CString m_strWidth;
  double m_dPitchV = 0.0, m_dPitchH = 0.0;
  int m_bAnchor = 0, m_bHaunch = 0, m_bMizukiri = 0, m_bCentre = 0;

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  bool OnCommand(UINT id, Notify code) override;
  void OnOK() override;
};

// The move dialog: modeless, a member of the command, created on the view
// once the frame dialog is confirmed and destroyed at Enter.
class CCom102_Dlg2 : public CDialog {
 public:
  enum : UINT { IDD = 146, IDC_ROTATE = 1078, IDC_MOVE = 1079, IDC_NOTE = 1107 };
  enum : int { MODE_ROTATE = 0, MODE_MOVE = 1 };
  CCom102_Dlg2();

  // Creates the window (a new one opens in move mode) and shows it.
  BOOL Create();
  int GetMode() const { return m_nMode; }

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  bool OnCommand(UINT id, Notify code) override;
  // The dialog has no OK; closing it leaves the mode as it is.
  void OnOK() override {}

 private:
  void SetMode(int mode);
  int m_nMode = MODE_MOVE;
};
