#pragma once
// The two input grids of the slope-face input dialog and the tools that
// change figures.
//
// The side grid (control 1118, input mode 0, "ABC入力") shows one figure a
// row: sides A, B, C, the bracketed values and the codes 方向 (LR), 段差
// (UDN) and 形状 (SD).  The point grid (control 1119, input mode 1,
// "xyz入力") shows one surveyed point a row with the figures computed from the
// points beside it.  The grids hold text; the block is the data: every edit
// of the side grid is stored into the current block at once, laid out and
// marked unsaved; the point grid is stored when the user leaves a cell.
//
// CCom100Grids owns both grid controls and keeps the state the input dialog
// shares with them: the site (not owned), the current block index, the input
// mode, the filling flag and the stop index of the last layout.  The dialog
// places the two controls, forwards the grid events and menu commands of its
// own members of the same names to them and hears back through
// ICom100GridsHost (preview, information line, add button, unsaved flag).
// Questions and messages go through the prompter; the context menu through
// TrackPopupMenu.
#include <memory>

#include "interfaces/win/cstring.h"
#include "slope/widgets/spreadsheet.h"

class CBlockArray;
class CTriangleBlock;

// What the grids ask of the dialog that holds them.
class ICom100GridsHost {
 public:
  virtual ~ICom100GridsHost() = default;
  // Paints the preview of the current block again, with the stop index.
  virtual void DrawPrev() = 0;
  // The information line: the area of the block's table group, or "エラー"
  // while the layout stops.
  virtual void DispInfo() = 0;
  // "図面に追加" enabled when an output is chosen and the block has figures.
  virtual void UpdateUIAddbutton() = 0;
  // WM_SETSLOPEDIRTY to the main window: 1 the site has unsaved changes.
  virtual void SetSlopeDirty(int dirty) = 0;
};

class CCom100Grids {
 public:
  // Control ids of the two grids in dialog 215.
  enum : int { IDC_SIDEGRID = 1118, IDC_POINTGRID = 1119 };
  // Context menu 132, popup "OnSpread".
  enum : unsigned { ID_INS_SPREAD = 32771, ID_DEL_SPREAD = 32772, ID_CLIPBOARD_COPY = 32778, ID_CLIPBOARD_PASTE = 32779 };
  // Tool buttons of dialog 215.
  enum : int { IDC_LR = 1074, IDC_DAIKEI = 1109, IDC_HORIZON = 1108, IDC_REVERSE = 1110, IDC_COPYKAKKO = 1114 };
  static constexpr int kRows = 200;
  static constexpr int kSideCols = 9;
  static constexpr int kPointCols = 8;

  explicit CCom100Grids(ICom100GridsHost* host = nullptr);
  ~CCom100Grids();
  CCom100Grids(const CCom100Grids&) = delete;
  CCom100Grids& operator=(const CCom100Grids&) = delete;

  void SetHost(ICom100GridsHost* host) { m_pHost = host; }

  // ---- the controls (the dialog places them at 1118 and 1119)
  CSpreadSheet6& SideGrid() { return *m_side; }
  CSpreadSheet6& PointGrid() { return *m_point; }
  // 1118 or 1119, else null.
  CGridCtrl* GridControl(unsigned id);
  // The point grid in input mode 1, the side grid otherwise.
  CSpreadSheet6* GetActiveSpreadCtrl();
  // The keyboard focus to the active grid.
  void SetSpreadFocus();
  // Closes the input method of the active grid, so that numbers are typed
  // at once.  Number cells never start one (the grid widget turns it off for
  // them); the count of calls is kept for tests.
  void ImmOff();
  int ImmOffCount() const { return m_immOffCount; }

  // ---- the state the dialog shares with the grids
  // The site (not owned) and the block shown.
  CBlockArray* m_pArray = nullptr;
  int m_CurBlock = 0;
  // 0 "ABC入力" (side grid), 1 "xyz入力" (point grid).
  int m_InputMode = 0;
  // Set while the dialog fills a grid: changes are not stored then.
  int m_Filling = 0;
  // Index of the figure at which the last layout of the current block
  // stopped, -1 when every figure was laid out.
  int m_StopIndex = -1;

  // The block at m_CurBlock, null when there is none.
  CTriangleBlock* GetCurTrBlock() const;

  // ---- set-up and transfer
  // Titles, widths, kinds, ranges and defaults of the side grid, then filled
  // from the block.
  void SetSpreadStyle();
  // The same for the point grid.
  void SetSpreadStyle2();
  // Fills the side grid from the current block (the point grid in input
  // mode 1).
  void ArrayToSpread();
  // Stores the side grid into the current block: every row when `all`, else
  // row `row` (1-based); in input mode 1 the point grid.  -1 while the
  // filling flag is set; else the number of rows read when a faulty row
  // stopped the layout (0 when none did), or row - 1 for one row.
  int SpreadToArray(int row, int all);
  // Fills the point grid from the current block.
  void ArrayToSpread2();
  // Stores the point grid's coordinates into the block's points: all 200
  // rows when `all`, else row `row`.  -1 while the filling flag is set, else 0.
  int SpreadToArray2(int row, int all);
  // Input mode 1: every point stored, the figures rebuilt from the points,
  // the point grid refilled and the preview repainted; input mode 0: the
  // side grid's change handling for (1, 1), which stores, lays out and
  // repaints.  Then the information line.
  void UpdateSpreadAndPreview();

  // ---- side grid events
  void OnLeaveCellSub5Spread1(long col, long row, long newCol, long newRow, bool& cancel);
  // A character typed (KeyPress): 'l'/'r' toggle the direction, Enter (13)
  // moves on.  True when the character was taken (no edit starts with it).
  bool OnKeyPressSub5Spread1(int ch);
  void OnChangeSub5Spread1(long col, long row);
  // A clickable cell (columns 7, 8, 9) was clicked.
  void OnButtonClickedSub5Spread1(long col, long row);
  void OnClickSub5Spread1(long col, long row);
  // A key down (46 Delete clears a selection of bracketed values).
  void OnKeyDownSub5Spread1(int key, int shift);
  // The context menu at the screen point (x, y).
  void OnRightClickSub5Spread6(int clickType, long col, long row, long x, long y);

  // ---- point grid events
  void OnLeaveCellSub5Spread6b(long col, long row, long newCol, long newRow, bool& cancel);
  void OnKeyDownSub5Spread6b(int key, int shift);
  void OnRightClickSub5Spread6b(int clickType, long col, long row, long x, long y);

  // ---- context menu commands (on the grid of the input mode)
  void OnInsSpread();   // "行挿入"
  void OnDelSpread();   // "行削除"
  void OnSub5Clipbordcopy();   // "コピー": the selection as tab-separated text
  void OnSub5Clipbordpaste();  // "貼り付け"
  // Runs a command of menu 132; false for another id.
  bool OnMenuCommand(unsigned id);

  // ---- tools
  void OnSub5Lrbutton();          // "LR"
  void OnSub5RotAlldaikei();      // "台形"
  void OnSub5RotHolizon();        // "水平"
  void OnBnClickedSub5Reverse();  // "反転"
  void OnSub5Copykakko();         // "（  ）　にコピー"
  // Runs a tool by its button id; false for another id.
  bool OnToolButton(int id);

 private:
  class SideEvents;
  class PointEvents;
  friend class CCom100GridsChange;

  void Repaint();
  void MarkDirty();
  void AddButton();
  void Info();
  // Lays the current block out from its sides: the stop index, which a
  // figure with missing sides also sets.
  int LayOut();
  // Input mode 1: the figures rebuilt from the points, the point grid
  // refilled, the preview repainted.
  void RebuildFromPoints();
  // The side grid filled from the block, laid out, repainted, the
  // information line.
  void RefillAndLayOut();
  // Stores all rows, lays the block out and repaints (the tools' ending).
  void StoreLayOutAndRepaint();
  void ShowContextMenu(long x, long y);

  ICom100GridsHost* m_pHost = nullptr;
  std::unique_ptr<CSpreadSheet6> m_side;
  std::unique_ptr<CSpreadSheet6> m_point;
  std::unique_ptr<SideEvents> m_sideEvents;
  std::unique_ptr<PointEvents> m_pointEvents;
  int m_immOffCount = 0;
};
