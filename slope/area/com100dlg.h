#pragma once
// Dialog 215 "のり面求積表の入力" (CCom100_Dlg): the editor of a slope-face
// site.  One block at a time in one of two grids (sides, or surveyed points;
// CCom100Grids), a preview of the block's development figure that a click
// makes the current figure in and a drag turns, an information line with the
// block's area, and buttons for blocks, site files, settings and the output.
//
// The dialog works on the site it is given (command 100 gives the run's
// site): every edit is at once in the site.  Every change of the site tells
// the main window that it is unsaved (WM_SETSLOPEDIRTY 1); only a save tells
// it that it is saved.  Replacing the site ("新規の現場", "ﾌｧｲﾙを開く") while
// it is unsaved asks first, with the question of the program's close.
//
// The main window also makes the dialog without showing it, to write the
// site when the program closes (SaveUnsavedSite).
#include <memory>

#include "interfaces/win/dialog.h"
#include "slope/area/com100dlgs.h"
#include "slope/area/com100grids.h"

class CBlockArray;
class CCom100_Dlg;
class CTriangleBlock;

// The preview (control 1011): paints the current block and takes the mouse.
class CCom100Preview : public CSubclassedControl {
 public:
  explicit CCom100Preview(CCom100_Dlg& dlg) : m_dlg(dlg) {}
  void DrawItem(CDC& dc, const CRect& rect, int item, UINT state) override;
  bool OnLButtonDown(CPoint point, CSize client) override;
  bool OnMouseDrag(CPoint point, CSize client) override;
  void OnLButtonUp(CPoint point, CSize client) override;
  int GetCursorShape() const override;

 private:
  CCom100_Dlg& m_dlg;
};

class CCom100_Dlg : public CDialog, public ICom100GridsHost {
 public:
  enum : UINT {
    IDD = 215,
    IDC_SIDEGRID = 1118,
    IDC_POINTGRID = 1119,
    IDC_NEWBLOCK = 1016,
    IDC_TRIANGLEGET = 1017,
    IDC_FILEREAD = 1018,
    IDC_FILESAVE = 1007,
    IDC_NEWSITE = 1015,
    IDC_SETTING = 1040,
    IDC_BLOCKNAME = 1009,
    IDC_KAKKOCOPY = 1114,
    IDC_LR = 1074,
    IDC_DAIKEI = 1109,
    IDC_HORIZON = 1108,
    IDC_REVERSE = 1110,
    IDC_RADIO_ABC = 1046,
    IDC_RADIO_XYZ = 1047,
    IDC_XYZTYPE = 1359,
    IDC_INFO = 1361,
    IDC_PREVIEW = 1011,
    IDC_ADDSTROKE = 1213,
    IDC_ADDDATA1 = 1072,
    IDC_ADDDATA2 = 1073,
  };
  // Filters of the site files.
  static constexpr const char* kOpenFilter =
      "法面ﾌｧｲﾙ (*.txn)|*.txn|ﾃｷｽﾄﾌｧｲﾙ (*.txt)|*.txt|Tarvoﾌｧｲﾙ (*.tvq)|*.tvq|全てのﾌｧｲﾙ (*.*)|*.*||";
  static constexpr const char* kSaveFilter = "法面ﾌｧｲﾙ (*.txn)|*.txn|ﾃｷｽﾄﾌｧｲﾙ (*.txt)|*.txt|全てのﾌｧｲﾙ (*.*)|*.*||";
  // The question before the site is closed or replaced while unsaved.
  static constexpr const char* kUnsavedQuestion = "のり面展開図データが保存されていません\n保存しますか？";
  static constexpr const char* kCannotRead = "読み込めない形式のファイルです。";
  static constexpr const char* kTooManyBlocks = "%d 個以上のブロックを作成することはできません。";
  static constexpr const char* kXyzQuestion =
      "このブロックのＡＢＣ辺長データが再計算され、\n編集した内容は書き換わります。\n\nよろしいですか？";
  static constexpr const char* kLineTypeMessage =
      "線種の設定を確認してください。\n線種を設定するには・・・\n[設定]ボタンをクリックして[図の詳細]と[表の詳細]で行えます。";
  static constexpr const char* kStopText = "描画を中断 No.%d";

  CCom100_Dlg();
  explicit CCom100_Dlg(void* /*parent*/) : CCom100_Dlg() {}
  ~CCom100_Dlg() override;

  // ---- the site (the .txn file: slope/area/txnfile.h)
  // The site the dialog edits and writes (not owned); a site without blocks
  // is given one block "1".
  void SetBlockArray(CBlockArray* array);
  CBlockArray* GetBlockArray() const { return m_pArray; }
  // The drawing's line types and layers that the settings offer (not owned).
  void SetTables(const CCom100Tables& tables) { m_tables = tables; }
  // Writes the site; a failure is told.  Success marks the site saved.
  int WriteStream(const CString& path);
  // Replaces the site by the file's (a ".tvq" file is imported); a file that
  // cannot be read is told by the caller and leaves the site as it was.
  int ReadStream(const CString& path, CString* error = nullptr);
  // Resets the site to one empty block "1" (site name, scale and settings stay).
  void InitData();
  // While the site is unsaved: the close-time question (Yes, No, Cancel);
  // Yes asks for the file and writes it.  FALSE when the site must stay as
  // it is: Cancel, no file chosen, or a write that failed.
  BOOL SaveUnsavedSite();

  // ---- state
  CTriangleBlock* GetCurTrBlock() const { return m_grids.GetCurTrBlock(); }
  int GetTriangleCount() const;
  int GetCurBlockIndex() const { return m_grids.m_CurBlock; }
  int GetInputMode() const { return m_grids.m_InputMode; }
  int GetStopIndex() const { return m_grids.m_StopIndex; }
  CCom100Grids& Grids() { return m_grids; }
  bool IsDragging() const { return m_bDragging != 0; }

  // ---- what the grids ask (ICom100GridsHost)
  void DrawPrev() override;
  void DispInfo() override;
  void UpdateUIAddbutton() override;
  void SetSlopeDirty(int dirty) override;

  // ---- the dialog's own members of the defined names
  void ResetBlockNameCombo(const CBlockArray& array);
  void ShowXYZtypeText();
  void ToggleSpreadShow(int mode);
  CSpreadSheet6* GetActiveSpreadCtrl() { return m_grids.GetActiveSpreadCtrl(); }
  void SetSpreadFocus() { m_grids.SetSpreadFocus(); }
  void ImmOff() { m_grids.ImmOff(); }
  void UpdateSpreadAndPreview() { m_grids.UpdateSpreadAndPreview(); }
  void SetSpreadStyle() { m_grids.SetSpreadStyle(); }
  void SetSpreadStyle2() { m_grids.SetSpreadStyle2(); }
  void ArrayToSpread() { m_grids.ArrayToSpread(); }
  void ArrayToSpread2() { m_grids.ArrayToSpread2(); }
  int SpreadToArray(int row, int all) { return m_grids.SpreadToArray(row, all); }
  int SpreadToArray2(int row, int all) { return m_grids.SpreadToArray2(row, all); }

  void OnSub5btnNewblock();
  void OnBnClickedSub5btnTriangleGet();
  void OnSub5Fileread();
  void OnSub5Files();
  void OnSub5btnNew();
  void OnSub5Setting();
  void OnCbnSelchangeSub5Blocknamecombo();
  void OnRadio1();
  void OnRadio2();
  void OnAddStroke();
  void OnSub5CkAdddata1();
  void OnSub5CkAdddata2();

  // ---- the preview (pixels of the preview's client area)
  void PaintPreview(CDC& dc, const CRect& client);
  // True when the press changed the shown figure or started a turn.
  bool PreviewButtonDown(CPoint point, CSize client);
  bool PreviewMouseMove(CPoint point, CSize client);
  void PreviewButtonUp();

  CGridCtrl* GridControl(UINT id) override { return m_grids.GridControl(id); }

  // Bound to the controls.
  int m_AddData1 = 1;  // "展開図を図面へ追加"
  int m_AddData2 = 1;  // "求積表を図面へ追加"
  // Set when the dialog closes for picking outlines in the drawing.
  int m_bTriangleGetMode = 0;

 protected:
  DialogTemplate Template() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  bool OnCommand(UINT id, Notify code) override;
  bool OnContextMenu(UINT id, CPoint screenPos) override;
  // Enter does not close the dialog: only "図面に追加" does.
  void OnOK() override {}

 private:
  // The block index as the combo box shows it, and the combo's selection.
  void SelectBlock(int index);
  // Asks for a site file to save to and writes it; FALSE when cancelled or failed.
  BOOL SaveAs();

  CBlockArray* m_pArray = nullptr;
  std::unique_ptr<CBlockArray> m_pOwned;  // the dialog's own site when none was set
  CCom100Tables m_tables;
  CCom100Grids m_grids;
  CCom100Preview m_preview;
  // Turning the block in the preview.
  double m_dStartAngle = 0.0;  // the block's angle at the press
  double m_dStartMouse = 0.0;  // the mouse's angle about the centre at the press
  double m_dCurMouse = 0.0;
  int m_bDragging = 0;
};
