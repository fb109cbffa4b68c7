#pragma once
// CCom120_Dlg_3: page "タイプ別集計表" of the anchor dialog.  One row per
// anchor type of the working type list (designation, count, the lengths as
// sum and per anchor) and a total row below.  The user names the types
// (typed, or all at once by "呼び名一括入力"), orders them, merges the
// selected types ("統合", CCom120_AncDockDlg) or all types of one anchor
// length ("一括統合", CCom120_TogoDlg), and undoes every merge ("統合解除").
//
// Only the designations are typed; they reach the type list when a cell is
// changed or left and before every button acts.
#include <memory>

#include "interfaces/win/dialog.h"
#include "slope/anchors/com120dlg.h"
#include "slope/widgets/spreadsheet.h"

// The cells of one type row (or, with sumsOnly, the total row) as the page
// and the merge dialog show them; d: the decimals of the total length.
void ShowTypeRow(CSpreadSheet6* ss, long row, const CAncType& type, int d, bool sumsOnly);
// The column titles of a type grid.
void ShowTypeTitles(CSpreadSheet6* ss);

class CCom120_Dlg_3 : public CCom120Page {
 public:
  enum : UINT {
    IDD = 179,
    IDC_TYPES = 1166,
    IDC_TOTAL = 1167,
    IDC_NAMES = 1208,
    IDC_ASCENDING = 1211,
    IDC_DESCENDING = 1198,
    IDC_UP = 1213,
    IDC_DOWN = 1214,
    IDC_MERGE = 1206,
    IDC_MERGE_ALL = 1207,
    IDC_UNMERGE = 1209,
    IDC_NOTE = 1351,
  };
  enum : UINT { ID_CUT = 32773, ID_COPY = 32778, ID_PASTE = 32779 };
  enum { kCols = 11 };
  static constexpr COLORREF kLightYellow = RGB(255, 255, 210);

  CCom120_Dlg_3();
  ~CCom120_Dlg_3() override;

  void SetAncData(CAncArray* grid, CAncTypeArray* types, CAncSettei* settei) override;
  // 1: the typed designations into the type list; 0: the types shown.
  void UpdateAncData(int toData) override;
  void ShowTypes();

  // 0 ascending, 1 descending (the start), -1 arranged by hand.
  int GetOrderState() const { return m_nOrder; }
  CSpreadSheet6& Types() { return m_types; }
  CSpreadSheet6& Total() { return m_total; }

  CGridCtrl* GridControl(UINT id) override;

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  class TypeEvents;
  friend class TypeEvents;

  void TakeName(int row);
  void OnSort(int order);
  void OnMove(int step);
  void OnNames();
  void OnMerge();
  void OnMergeAll();
  void OnUnmerge();
  void OnDeleteKey();
  void OnRightClick(int x, int y);

  CAncTypeArray* m_pType = nullptr;
  CAncArray* m_pAnc = nullptr;
  CAncSettei* m_pSettei = nullptr;
  int m_nOrder = 1;
  CSpreadSheet6 m_types, m_total;
  std::unique_ptr<TypeEvents> m_events;
};

// "アンカータイプの統合": the selected types and what they become.
class CCom120_AncDockDlg : public CDialog {
 public:
  enum : UINT { IDD = 181, IDC_SELECTED = 1166, IDC_MERGED = 1167 };

  CCom120_AncDockDlg();
  ~CCom120_AncDockDlg() override;

  // 1-based rows of the type grid.
  void SetRange(int firstRow, int lastRow) {
    m_nFirst = firstRow;
    m_nLast = lastRow;
  }
  void SetAncData(CAncArray* grid, CAncTypeArray* types) {
    m_pAnc = grid;
    m_pType = types;
  }
  const CAncType* Merged() const { return m_pMerged.get(); }
  CSpreadSheet6& Selected() { return m_selected; }
  CSpreadSheet6& Result() { return m_merged; }

  CGridCtrl* GridControl(UINT id) override;

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  int m_nFirst = 0, m_nLast = 0;
  CAncTypeArray* m_pType = nullptr;
  CAncArray* m_pAnc = nullptr;
  std::unique_ptr<CAncType> m_pMerged;
  CSpreadSheet6 m_selected, m_merged;
};

// "一括統合": which differences keep types of one anchor length apart.
class CCom120_TogoDlg : public CDialog {
 public:
  enum : UINT { IDD = 204, IDC_BY_THICKNESS = 1308, IDC_BY_SOILS = 1302 };
  CCom120_TogoDlg() : CDialog(IDD) {}
  void SetSettei(CAncSettei* settei) { m_pSettei = settei; }

 protected:
  DialogTemplate Template() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CAncSettei* m_pSettei = nullptr;
  int m_bThickness = 0, m_bSoils = 0;
};

// "アンカータイプ呼び名の一括入力": how the designations are made.
class CCom120_InputNameDlg : public CDialog {
 public:
  enum : UINT {
    IDD = 190,
    IDC_TOTAL_LENGTH = 1214,
    IDC_ANCHOR_LENGTH = 1213,
    IDC_LENGTH_TEXT = 1217,
    IDC_SUFFIX = 1215,
    IDC_BRANCH = 1216,
  };
  CCom120_InputNameDlg() : CDialog(IDD) {}
  void SetSettei(CAncSettei* settei) { m_pSettei = settei; }

 protected:
  DialogTemplate Template() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  bool OnCommand(UINT id, Notify code) override;
  void OnOK() override;

 private:
  void ShowLengthText();
  CAncSettei* m_pSettei = nullptr;
  int m_nKind = 0;
  CString m_strSuffix = " タイプ";
  int m_bBranch = 0;
};
