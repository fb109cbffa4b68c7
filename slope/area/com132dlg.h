#pragma once
// Dialog 195 "防護網数量集計" of command 132: the rockfall-net quantity table
// (theNetSuuryouHyou) in a 20 × 5 sheet with the six quantity settings.  It
// tallies the strokes it is given (asking first when a table is there),
// counts the last tallied strokes again with new settings ("再計算"), copies
// and pastes the sheet as tab-separated text, and closes in one of three
// ways: "図面に追加" (the table is to be placed), "図形を選択して集計" (the
// user is to select the net's figures) or "閉じる".
//
// Rows typed or changed in the sheet are marked edited and shown in red
// until the next tally.  The sheet's unit decides a row's kind when it is
// read back: counts (個, 本, 箇所, 式 …), areas (㎡, m2, 平米) or lengths.
#include "interfaces/win/dialog.h"
#include "interfaces/win/gridctrl.h"
#include "slope/widgets/spreadsheet.h"

class CMyObList;

// The strokes of the last tally (copies, owned by the run state); null
// before the first tally of the run.
CMyObList* theNetSuuryouList();
// Replaces them by copies of `strokes` (null: none).
void ReplaceNetSuuryouList(const CMyObList* strokes);

class CCom132Dlg : public CDialog {
 public:
  enum : UINT {
    IDD = 195,
    IDC_USE_FOLDBACK = 1002,
    IDC_TOP_FOLDBACK = 1021,
    IDC_GRIPS_SUB = 1022,
    IDC_SHEET = 1118,
    IDC_SELECT = 1317,
    IDC_RECALC = 1319,
    IDC_FOLDBACK = 1325,
    IDC_OVERLAP = 1326,
    IDC_COPY = 1327,
    IDC_GRIPS_MAIN = 1328,
    IDC_PASTE = 1329,
    IDC_NOTES = 1330,
  };
  static constexpr int kRows = 20;
  static constexpr int kCols = 5;
  enum { COL_MEMBER = 1, COL_GRADE = 2, COL_QUANTITY = 3, COL_UNIT = 4, COL_REMARK = 5 };
  static constexpr COLORREF kEditedColor = 0x0000FF;  // red
  static constexpr COLORREF kNoteColor = 0x008000;    // green

  CCom132Dlg();

  // The strokes to tally when the dialog opens (not owned; null or empty: none).
  void SetSelection(CMyObList* selection) { m_pSelection = selection; }
  // 1 when "図形を選択して集計" closed the dialog.
  int IsSelectRequested() const { return m_bSelectRequested; }
  // The table as lines and texts (the caller owns the list).
  CMyObList* GetHyouList();
  // Between theNetSuuryouHyou and the sheet with the settings fields.
  void TableToSheet();
  // False (nothing taken) when a settings field is no number.
  bool SheetToTable();

  CSpreadSheet6& Sheet() { return m_sheet; }
  CGridCtrl* GridControl(UINT id) override { return id == IDC_SHEET ? &m_sheet : nullptr; }

  int m_useFoldBack = 0;
  double m_ropeFoldBack = 0.0;
  double m_overlap = 0.0;
  double m_topFoldBack = 0.0;
  int m_gripsMain = 1;
  int m_gripsSub = 1;

 protected:
  DialogTemplate Template() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void UpdateEnabling() override;
  void OnOK() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  struct SheetEvents : IGridEvents {
    CCom132Dlg* dlg = nullptr;
    void OnGridChange(int col, int row) override { dlg->OnSheetChange(col, row); }
  };
  // The green notes beside the buttons.
  class Notes : public CSubclassedControl {
   public:
    void DrawItem(CDC& dc, const CRect& rect, int item, UINT state) override;
  };
  void SetupSheet();
  void OnSheetChange(int col, int row);
  void Tally(CMyObList* strokes, int setUnits);
  // The first sheet row of a named member whose quantity is no number (0: none).
  int FindBadQuantityRow();

  CMyObList* m_pSelection = nullptr;
  int m_bSelectRequested = 0;
  CSpreadSheet6 m_sheet;
  SheetEvents m_events;
  Notes m_notes;
};
