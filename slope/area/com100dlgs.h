#pragma once
// The site and settings dialogs of the slope-area input: a new site (138),
// a block name (140), the site settings with the block list (139) and its
// two detail dialogs for the development drawing (141) and the area table
// (142).  Qt-free models; the windows are built from their templates.
//
// Dialog 139 edits a deep copy of the site: LoadFrom, DoModal, and on OK
// StoreTo.  The detail dialogs are loaded from that copy and stored back
// into it.  Line-type combos show the line types of the drawing the output
// goes to (SetTables), layer combos its layers: both are handed down by the
// caller, which has the view.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "interfaces/vuxsub2/widgets/fontlist.h"
#include "interfaces/vuxsub2/widgets/ltypecombo.h"
#include "interfaces/win/dialog.h"

class CBlockArray;
class CLayerActivation;
class CLTypeArray;
class CTriangleBlock;

// The line types and layers the detail dialogs offer (not owned; null: only
// the layer's own line type, and numbered layers without names).
struct CCom100Tables {
  const CLTypeArray* lineTypes = nullptr;
  const CLayerActivation* layers = nullptr;
};

// Dialog 138 "新規の現場": a new site by name, or from a site file whose
// name it shows.
class CCom100_Dlg2 : public CDialog {
 public:
  enum : UINT { IDD = 138, IDC_PATH = 1001, IDC_BROWSE = 1018, IDC_SITENAME = 1019 };
  CCom100_Dlg2() : CDialog(IDD) {}
  explicit CCom100_Dlg2(void* /*parent*/) : CCom100_Dlg2() {}

  const CString& GetFilePath() const { return m_FilePath; }
  const CString& GetFileName() const { return m_FileName; }
  const CString& GetSiteName() const { return m_SiteName; }

  CString m_SiteName;
  CString m_FilePath;
  CString m_FileName;

 protected:
  DialogTemplate Template() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  bool OnCommand(UINT id, Notify code) override;
};

// Dialog 140 "ﾌﾞﾛｯｸ追加" (or, with another caption, a block's new name).
class CCom100_Dlg4 : public CDialog {
 public:
  enum : UINT { IDD = 140, IDC_NAME = 1009 };
  CCom100_Dlg4() : CDialog(IDD) {}
  explicit CCom100_Dlg4(void* /*parent*/) : CCom100_Dlg4() {}

  void SetCaption(const CString& caption) { m_Caption = caption; }
  void SetBlockName(const CString& name) { m_BlockName = name; }
  const CString& GetBlockName() const { return m_BlockName; }

  CString m_Caption;
  CString m_BlockName;

 protected:
  DialogTemplate Template() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
};

// The layer combos of the detail dialogs: "[n] name" for every layer, the
// position being the stored layer index.
void FillCom100LayerCombo(CDialog& dlg, UINT id, const CLayerActivation* layers);

// What the two detail dialogs share: the tables their combos offer.
class CCom100DetailDlg : public CDialog {
 public:
  explicit CCom100DetailDlg(UINT idd) : CDialog(idd) {}
  void SetTables(const CCom100Tables& tables) { m_tables = tables; }

 protected:
  CCom100Tables m_tables;
};

// Dialog 141 "求積図の詳細": the development drawing's settings.
class CCom100_Dlg5 : public CCom100DetailDlg {
 public:
  enum : UINT {
    IDD = 141,
    IDC_KAKKOON = 1002,
    IDC_KAKKODISP = 1004,
    IDC_LTYPE_OUTLINE = 1044,
    IDC_LTYPE_INNER = 1045,
    IDC_POS_ABOVE = 1046,
    IDC_POS_BELOW = 1047,
    IDC_POS_LINE = 1048,
    IDC_TEXTH = 1050,
    IDC_TEXTW = 1051,
    IDC_BANGOU = 1056,
    IDC_LAYER_LINE = 1128,
    IDC_LAYER_VALUE = 1129,
    IDC_LAYER_KAKKO = 1130,
  };
  CCom100_Dlg5() : CCom100DetailDlg(IDD) {}
  explicit CCom100_Dlg5(void* /*parent*/) : CCom100_Dlg5() {}

  void LoadFrom(const CBlockArray& site);
  void StoreTo(CBlockArray& site) const;

  int m_LType[2] = {-1, -1};  // outline, inner lines; -1 the layer's
  double m_BangouSize = 3.5;
  double m_ZuTextH = 2.5, m_ZuTextW = 2.5;
  int m_KakkoOn1 = 1, m_KakkoDisp1 = 1, m_KakkoPos = 0;
  int m_Layer[3] = {2, 3, 4};

 protected:
  DialogTemplate Template() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void UpdateEnabling() override;

 private:
  CLTypeCombo m_ltype[2];
};

// Dialog 142 "求積表の詳細": the area table's settings and the font of
// every slope-area text.
class CCom100_Dlg6 : public CCom100DetailDlg {
 public:
  enum : UINT {
    IDD = 142,
    IDC_TEXTH = 1050,
    IDC_TEXTW = 1051,
    IDC_FONT = 1057,
    IDC_LTYPE_VALUE = 1059,
    IDC_LTYPE_KAKKO = 1060,
    IDC_LTYPE_OUTER = 1062,
    IDC_LTYPE_INNER = 1063,
    IDC_CELLH = 1064,
    IDC_CELLW = 1065,
    IDC_MAXROW = 1066,
    IDC_TITLE4 = 1068,
    IDC_TITLEON = 1069,
    IDC_KAKKOON = 1070,
    IDC_KAKKODISP = 1071,
    IDC_KAKKOLOWER = 1112,
    IDC_LAYER_LINE = 1125,
    IDC_LAYER_VALUE = 1126,
    IDC_LAYER_KAKKO = 1127,
    IDC_LAYER_TITLE = 1128,
  };
  CCom100_Dlg6() : CCom100DetailDlg(IDD) {}
  explicit CCom100_Dlg6(void* /*parent*/) : CCom100_Dlg6() {}

  // The families offered after "ＭＳ ゴシック" (tests); by default the
  // system's scalable families.
  void SetFontFamilies(std::vector<FontFamilyInfo> families) { m_families = std::move(families); }
  void LoadFrom(const CBlockArray& site);
  void StoreTo(CBlockArray& site) const;
  const CFontList& Fonts() const { return m_fonts; }

  int m_HyouTytleOn = 1;
  int m_MaxRow = 20;
  double m_CellH = 6.0, m_CellW = 20.0;
  int m_CellTytle = 0;
  int m_KakkoOn2 = 1, m_KakkoDisp2 = 1, m_KakkoDisp3 = 0;
  double m_StrH = 2.5, m_StrW = 2.5;
  int m_LType[4] = {-1, -1, -1, -1};  // table border, inner lines, values, bracketed values
  CString m_Font = "ＭＳ ゴシック";
  int m_CharSet = -1;
  int m_Layer[4] = {5, 6, 7, 8};  // title, lines, values, bracketed values

 protected:
  DialogTemplate Template() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void UpdateEnabling() override;

 private:
  std::optional<std::vector<FontFamilyInfo>> m_families;
  CFontList m_fonts;
  int m_fontSel = -1;
  CLTypeCombo m_ltype[4];
};

// Dialog 139 "のり面 求積図・求積表 の設定": the site's settings and its
// block list, on a deep copy of the site.
class CCom100_Dlg3 : public CDialog {
 public:
  enum : UINT {
    IDD = 139,
    IDC_NUMCHECK = 1024,
    IDC_STARTNUM = 1025,
    IDC_KETA1 = 1026,
    IDC_KETA2 = 1027,
    IDC_ROUNDUP = 1028,
    IDC_ROUNDHALF = 1029,
    IDC_ROUNDDOWN = 1030,
    IDC_ZUDETAIL = 1035,
    IDC_HYOUDETAIL = 1036,
    IDC_SITENAME = 1037,
    IDC_SCALE = 1039,
    IDC_BLOCKS = 1022,
    IDC_TABS = 1116,
    IDC_COPYCTOA = 1119,
    IDC_SYMBOL = 1120,
    IDC_MOJI = 1121,
    IDC_XYZGEO = 1122,
    IDC_FIVE = 1146,
  };
  // The list's context menu (popup "OnDlg3List" of menu 132).
  enum : UINT {
    ID_CUT = 32773,
    ID_INSERT = 32774,
    ID_RENAME = 32775,
    ID_JOIN = 32776,
    ID_PART = 32777,
  };
  CCom100_Dlg3();
  explicit CCom100_Dlg3(void* /*parent*/) : CCom100_Dlg3() {}
  ~CCom100_Dlg3() override;

  void SetTables(const CCom100Tables& tables) { m_tables = tables; }
  void LoadFrom(const CBlockArray& site);
  // Replaces the site's blocks and settings by the dialog's; the block count.
  int StoreTo(CBlockArray& site);

  const CBlockArray& WorkCopy() const { return *m_pWork; }
  int CutCount() const { return int(m_Cut.size()); }
  // The list entry of block i ("%-20s→ %s" for a block joined to another).
  CString EntryText(int i) const;
  // The context menu as it would open now (enabling by the selection).
  PopupMenu ContextMenu() const;

  // Rounding per tab (value kind): display digits, rounding digits, mode, five-unit flag.
  int m_Round[4][4] = {};
  int m_CurTab = 0;
  double m_Scale = 0.0;
  CString m_SiteName;
  int m_RoundMode = -1;
  int m_Keta1 = 0, m_Keta2 = 0;
  int m_NumCheck = 0;
  int m_StartNum = 0;
  int m_CopyCtoA = 0;
  int m_5Tan = 0;
  int m_XYZtypeGeo = 0;

 protected:
  DialogTemplate Template() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void UpdateEnabling() override;
  bool OnCommand(UINT id, Notify code) override;
  bool OnContextMenu(UINT id, CPoint screenPos) override;
  void OnOK() override;

 private:
  void FillList();
  // The selected blocks in list order (the blank entry left out); empty
  // when the first selected entry is the blank one.
  std::vector<int> SelectedBlocks() const;
  bool BlankFirst() const;
  void ShowSelection();
  bool ChangeTab();
  void MenuCommand(UINT id);
  void Cut();
  void Insert();
  void Rename();
  void Join();
  void Part();

  std::unique_ptr<CBlockArray> m_pWork;
  std::vector<std::unique_ptr<CTriangleBlock>> m_Cut;
  CCom100Tables m_tables;
};
