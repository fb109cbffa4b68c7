#pragma once
// CCom120_Dlg_4: page "配置設定" of the anchor dialog.  It lays the anchors
// out as they stand on the slope, a grid of tiers (top tier first) by
// columns: the numbers of tiers (1-20) and columns (1-50), which positions
// hold an anchor (a check), which of them are input anchors (orange) and
// edited ones (light blue), the others being interpolated (white), and the
// survey line ("測線No") of each column in the row below the grid.
//
// The page keeps no data of its own: the dialog hands it its working anchor
// grid, and the page shows it and writes the user's changes back:
//
//   CCom120_Dlg_4 page;           // created by the dialog with its other pages
//   page.SetAncData(&work);       // the dialog's working grid (not owned)
//   page.Create();                // the controls; filled from the grid
//   page.UpdateAncData(0);        // shows the grid again (after another page changed it)
//   page.UpdateAncData(1);        // takes the page into the grid (leaving the page, OK)
//
// Clicks on the grid follow the marking mode (設置: install or remove,
// 入力: input anchors, 編集: edited anchors) and are taken into the working
// grid at once.  A typed number of tiers or columns is taken when the field
// is left or Enter is pressed, never per keystroke: retyping "12" never
// passes through a grid of one tier that would drop the other tiers.
#include <memory>

#include "interfaces/win/dialog.h"
#include "slope/anchors/com120dlg.h"
#include "slope/widgets/qedit.h"
#include "slope/widgets/spreadsheet.h"

class CCom120_Dlg_4 : public CCom120Page {
 public:
  enum : UINT {
    IDD = 192,
    IDC_HOWTO = 1342,
    IDC_TIERS = 1231,
    IDC_COLUMNS = 1233,
    IDC_LAYOUT = 1166,
    IDC_SURVEY = 1167,
    IDC_COUNT = 1332,
    IDC_MODE_SET = 1285,
    IDC_MODE_INPUT = 1286,
    IDC_MODE_EDIT = 1287,
  };
  // The context menus: 199 on the layout grid, 132 on the survey row.
  enum : UINT {
    IDM_LAYOUT = 199,
    ID_DELETE_RIGHT = 32782,
    ID_DELETE_LEFT = 32783,
    IDM_SURVEY = 132,
    ID_CUT = 32773,
    ID_COPY = 32778,
    ID_PASTE = 32779,
  };
  enum Mode { MODE_SET = 0, MODE_INPUT = 1, MODE_EDIT = 2 };
  static constexpr COLORREF kInputColor = RGB(255, 163, 70);
  static constexpr COLORREF kEditColor = RGB(200, 255, 255);
  static constexpr COLORREF kWhite = RGB(255, 255, 255);
  static constexpr int kMaxTiers = 20, kMaxColumns = 50;

  CCom120_Dlg_4();
  ~CCom120_Dlg_4() override;

  // The working grid of the dialog (not owned; null: nothing shown); the
  // page needs neither the types nor the settings.
  void SetAncData(CAncArray* grid, CAncTypeArray* types = nullptr, CAncSettei* settei = nullptr) override;
  CAncArray* GetAncData() const { return m_pAnc; }
  // 0: the grid to the page (sorted by tier, then column); 1: the page to the grid.
  void UpdateAncData(int flag) override;

  CSpreadSheet6& LayoutGrid() { return m_layout; }
  CSpreadSheet6& SurveyGrid() { return m_survey; }
  int GetMode() const { return m_nMode; }
  // The cell kept by the last right click (-1: none).
  int ClickedRow() const { return m_nClickRow; }
  int ClickedCol() const { return m_nClickCol; }

  CGridCtrl* GridControl(UINT id) override;

 protected:
  DialogTemplate Template() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  bool OnCommand(UINT id, Notify code) override;
  void OnKillFocus(UINT id) override;

 private:
  class LayoutEvents;
  class SurveyEvents;
  friend class LayoutEvents;
  friend class SurveyEvents;

  void ShowCounts();
  void FillGrids();
  void PageToGrid();
  void ShowCountText();
  // A count field was left: a new valid count is taken, anything else shows the grid's count again.
  void TakeCount(UINT id);
  // The layout grid's events.
  void OnLayoutClick(int col, int row);
  void OnLayoutRightClick(int col, int row, int x, int y);
  void DeleteFrom(bool left);
  // The survey row's events.
  void OnSurveyChange(int col);
  void OnSurveyDelete();
  void OnSurveyRightClick(int x, int y);
  void TakeSurveyLabels(int col1, int col2);

  CAncArray* m_pAnc = nullptr;
  int m_nClickRow = -1, m_nClickCol = -1;
  int m_nMode = MODE_SET;
  CQ_Edit m_editTiers, m_editColumns;
  CSpreadSheet6 m_layout, m_survey;
  std::unique_ptr<LayoutEvents> m_layoutEvents;
  std::unique_ptr<SurveyEvents> m_surveyEvents;
};
