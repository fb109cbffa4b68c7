#pragma once
// CCom120_Dlg_2: page "規格一覧表" of the anchor dialog.  One row of the list
// per anchor of the working grid (row i + 1 for the anchor at index i, in
// the order of the radios "段順" / "列順"): tier, column, survey line, kind
// ("入力", "補間", "編集", "－"), hole number, the derived lengths, the
// thickness, the five soil lengths of the drilling and the remarks.
//
// The user types the thickness and the soil lengths of the input anchors
// (and of the edited ones), sets kinds, numbers the holes, and starts the
// interpolation ("補間計算"), which checks the input free lengths against the
// rounding step and the limits first and sets the grid's interpolation-done
// flag.  A change that the interpolation was worked out from clears the flag.
//
// Every change of a cell is read into the working grid at once (the row is
// read, the anchor recomputed and the row shown again); the page keeps only
// its order.
#include <memory>

#include "interfaces/win/dialog.h"
#include "slope/anchors/com120dlg.h"
#include "slope/widgets/spreadsheet.h"

class CCom120_Dlg_2 : public CCom120Page {
 public:
  enum : UINT {
    IDD = 177,
    IDC_LIST = 1166,
    IDC_HOLENO = 1198,
    IDC_THICKNESS = 1201,
    IDC_SURVEY_TO_REMARKS = 1202,
    IDC_INTERPOLATE = 1199,
    IDC_DETAILS = 1212,
    IDC_ORDER_TIER = 1205,
    IDC_ORDER_COLUMN = 1206,
    IDC_HOWTO = 1342,
    IDC_NOTE = 1351,
  };
  // The list's context menu (menu 132, popup "OnSpreadAnc").
  enum : UINT { ID_CUT = 32773, ID_COPY = 32778, ID_PASTE = 32779 };
  // Columns of the list.
  enum Col {
    COL_TIER = 1, COL_COLUMN, COL_SURVEY, COL_KIND, COL_HOLE, COL_TOTAL, COL_EXTRA, COL_ANCHOR, COL_FREE,
    COL_BODY, COL_THICK, COL_DRILL, COL_SOIL1, COL_SOIL5 = COL_SOIL1 + 4, COL_REMARKS, COL_COUNT = COL_REMARKS
  };
  static constexpr COLORREF kLightYellow = RGB(255, 255, 210);
  static constexpr COLORREF kSilver = RGB(192, 192, 192);
  static constexpr COLORREF kWhite = RGB(255, 255, 255);

  CCom120_Dlg_2();
  ~CCom120_Dlg_2() override;

  void SetAncData(CAncArray* grid, CAncTypeArray* types, CAncSettei* settei) override;
  // 1: the list into the grid; 0: the grid sorted in the page's order into the list.
  void UpdateAncData(int toData) override;

  CSpreadSheet6& List() { return m_list; }
  // 0 tier order, 1 column order.
  int GetOrder() const { return m_nOrder; }
  // Texts of the kind column, by kind.
  static const char* KindText(int kind);

  CGridCtrl* GridControl(UINT id) override { return id == IDC_LIST ? &m_list : nullptr; }

 protected:
  DialogTemplate Template() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  class ListEvents;
  friend class ListEvents;

  void Sort();
  void FillList();
  void FillRow(int i);
  void LockRow(int i);
  void ColourRow(int i);
  void ColourAll();
  void GroupLines();
  void ReadRow(int i);
  void ReadList();
  // The interpolation-done flag after a change of column `col` of an anchor of `kind`.
  void ClearFlagFor(int col, int kind);
  void OnCellChange(int col, int row);
  void OnDeleteKey();
  void OnRightClick(int x, int y);
  void OnOrder(int order);
  void OnHoleNumbers();
  void OnThickness();
  void OnSurveyToRemarks();
  void OnDetails();
  void OnInterpolate();
  // Shows `text` and, for the material and the limits, moves to the common page.
  void Stop(const CString& text, bool toCommonPage);

  CAncArray* m_pAnc = nullptr;
  CAncTypeArray* m_pType = nullptr;
  CAncSettei* m_pSettei = nullptr;
  int m_nOrder = 0;
  CSpreadSheet6 m_list;
  std::unique_ptr<ListEvents> m_events;
};
