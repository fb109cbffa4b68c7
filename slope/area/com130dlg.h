#pragma once
// The dialogs of the rockfall-net drawing (command 130): the net dialog
// CCom130_MainDlg (191 "防護網展開図"), the quantity settings
// CCom130DefSuuDlg (213 "数量設定"), the accessory settings CCom130Dlg1
// (242 "防護網付属品 設定") with its rope page CCom130PageDlg1 (241) and the
// accessory page CCom131PageDlg2 (239, slope/area/com131page2.h).
#include "interfaces/win/dialog.h"

// Dialog 213: the six quantity settings of the program-wide net tally.
// Enter moves to the next control; only the focused OK button closes.
class CCom130DefSuuDlg : public CDialog {
 public:
  enum : UINT {
    IDD = 213,
    IDC_USE_FOLDBACK = 1002,
    IDC_FOLDBACK = 1325,
    IDC_GRIPS_MAIN = 1349,
    IDC_GRIPS_SUB = 1350,
    IDC_OVERLAP = 1326,
    IDC_TOP_FOLDBACK = 1021,
  };
  CCom130DefSuuDlg() : CDialog(IDD) {}

  int m_useFoldBack = 0;
  double m_ropeFoldBack = 1.0;
  int m_gripsMain = 1;
  int m_gripsSub = 1;
  double m_overlap = 0.3;
  double m_topFoldBack = 0.2;

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
};

// Enter acts as Tab: true (and the focus moved on) unless the focus is on
// the OK button.
bool MoveFocusUnlessOnOK(CDialog& dlg);

#include <memory>

#include "interfaces/win/wintypes.h"

class CCom130Setting;
class CCom131PageDlg2;
class CDC;
class CLTypeArray;
class CLTypeCombo;

// The preview of a net (dialog 191's picture, metres to pixels): the
// settings' preview rectangle and factor are set by ShowNetPreview.
// Pixel of the net point (x, y) metres.
CPoint RealToDevice(const CCom130Setting& s, double x, double y);
// Draws the schematic net into `rect` of `dc` (white, then the ropes in
// the current pen); nothing but the white when the settings give no
// positive spacing or no extent.
void ShowNetPreview(CCom130Setting& s, CDC& dc, const CRect& rect);

// Dialog 191: the net's pattern, ropes, overhangs, scale and the outputs.
class CCom130_MainDlg : public CDialog {
 public:
  enum : UINT {
    IDD = 191,
    IDC_TYPE_COVER = 1046,
    IDC_TYPE_POCKET = 1047,
    IDC_SIZE_500 = 1048,
    IDC_SIZE_1000 = 1235,
    IDC_SIZE_1500 = 1236,
    IDC_VCOUNT = 1246,
    IDC_VSPAN = 1232,
    IDC_WIDTH = 1230,
    IDC_HCOUNT = 1247,
    IDC_HSPAN = 1233,
    IDC_HEIGHT = 1231,
    IDC_VOVER_ON = 1002,
    IDC_VOVER = 1240,
    IDC_HOVER_ON = 1004,
    IDC_HOVER = 1241,
    IDC_TOPOVER_ON = 1003,
    IDC_TOPOVER = 1242,
    IDC_PREVIEW = 1244,
    IDC_ADD_DRAWING = 1072,
    IDC_ADD_TABLE = 1073,
    IDC_SCALE = 1336,
    IDC_PARTS = 1243,
    IDC_QUANTITY = 1348,
  };
  // Messages of the values it refuses.
  static constexpr const char* kBadSpacing = "間隔には 0 より大きい値を入力してください。";
  static constexpr const char* kBadScale = "縮尺には 0 より大きい値を入力してください。";

  explicit CCom130_MainDlg(CCom130Setting* settings = nullptr);
  ~CCom130_MainDlg() override;

  CCom130Setting* m_pSetting;
  int m_nTypeChoice = 0;
  int m_nSizeChoice = 0;
  UINT m_nVCount = 0;
  double m_dVSpan = 0.0;
  double m_dWidth = 0.0;
  UINT m_nHCount = 0;
  double m_dHSpan = 0.0;
  double m_dHeight = 0.0;
  int m_bVOverOn = 0, m_bHOverOn = 0, m_bTopOverOn = 0;
  double m_dVOver = 0.0, m_dHOver = 0.0, m_dTopOver = 0.0;
  int m_bAddDrawing = 1;  // "展開図を図面へ追加", checked at each opening
  int m_bAddTable = 1;    // "数量表を図面へ追加"
  UINT m_nScale = 0;

  // The preview's picture as the widget draws it (tests look at its pixels).
  void DrawPreview(CDC& dc, const CRect& rect);

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void UpdateEnabling() override;
  void OnKillFocus(UINT id) override;
  void OnOK() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  class Preview;
  // The fields into the settings; false (nothing taken) when a field is refused.
  bool ReadIntoSettings();
  void ShowSettings();
  void RedrawPreview();
  std::unique_ptr<Preview> m_preview;
};

// Dialog 241: the rope page of dialog 242 (line type and grade of
// each rope kind for the settings' pattern).
class CCom130PageDlg1 : public CDialog {
 public:
  enum : UINT { IDD = 241, IDC_APPLY_ALL = 1350 };
  static constexpr UINT kGradeIds[6] = {1257, 1258, 1259, 1260, 1261, 1262};
  static constexpr UINT kLTypeIds[6] = {1044, 1045, 1046, 1047, 1048, 1049};

  CCom130PageDlg1();
  ~CCom130PageDlg1() override;
  CCom130Setting* m_pSetting = nullptr;
  CLTypeArray* m_pLTypeArray = nullptr;  // the drawing's line types

  void LoadData();  // the pattern's row into the controls
  void SaveData();  // the controls into the pattern's row

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  bool OnCommand(UINT id, Notify code) override;
  void OnOK() override {}
  void OnCancel() override {}

 private:
  std::unique_ptr<CLTypeCombo> m_combos[6];
};

// Dialog 242: the accessory settings of every net pattern, on two tabs.
class CCom130Dlg1 : public CDialog, public CTabPages {
 public:
  enum : UINT { IDD = 242, IDC_TAB = 1253, IDC_PAGEFRAME = 1254, IDC_PATTERN = 1107, IDC_RESET = 1342 };
  static constexpr const char* kResetQuestion = "全種類の落石防護網を初期状態にします。";

  explicit CCom130Dlg1(CCom130Setting* settings = nullptr);
  ~CCom130Dlg1() override;
  CCom130Setting* m_pSetting;
  // The line types of the rope page (the active view's unless set).
  void SetLTypeArray(CLTypeArray* table);

  // CTabPages
  int GetPageCount() const override { return 2; }
  CDialog* GetPageDialog(int index) const override;
  CString GetTabText(int index) const override;
  int GetActiveIndex() const override;
  bool UserShowPage(int index) override;
  UINT GetTabControlId() const override { return IDC_TAB; }
  CDialog& ControlOwner(UINT id) override;

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  std::unique_ptr<CCom130PageDlg1> m_page1;
  std::unique_ptr<CCom131PageDlg2> m_page2;
  std::unique_ptr<CCom130Setting> m_ownSetting;  // when opened without settings (the gallery)
};
