#pragma once
// The layer dialog "レイヤ使用状況" (CLayerDlg2): a modeless, resizable window
// with the 256 layers of the active drawing in one grid (heading, name, the
// layer that receives new strokes, visible, editable, default line type and
// the number of strokes of each kind), moving blocks of layers up and down
// with their strokes, the standard prefix letters of layer names and the
// flags of embedded objects.  The main frame owns the one instance and binds
// the active drawing's tables before each show.
#include <functional>
#include <memory>
#include <vector>

#include "interfaces/vuxsub2/widgets/ltypecombo.h"
#include "interfaces/win/dialog.h"
#include "interfaces/win/gridctrl.h"

class CLayerActivation;
class CLTypeArray;
class CObjManage;

// "線種の選択": a line type of the drawing's table, each drawn as a sample
// (item 0, the layer's own line type, cannot be chosen here).
class CLtypeListDlg : public CDialog {
 public:
  enum : UINT {
    IDD = 229,
    IDC_LIST = 1029,
    IDC_ADD = 1030,
    IDC_MODIFY = 1031,
    IDC_DELETE = 1032,
    IDC_MOVE_UP = 1033,
    IDC_MOVE_DOWN = 1034,
    IDC_SAVE_DEFAULT = 1035,
  };
  static constexpr const char* kInUse = "この線種は図面で使われているため削除できません。";
  CLtypeListDlg();
  ~CLtypeListDlg() override;
  void SetLTypeArray(const CLTypeArray* table) { m_pTable = table; }
  // In and out: the chosen line type (an index of the table).
  int m_nLineType = 0;
  // With editing on, the table itself is edited on a copy: line types are
  // added, changed, deleted (unless marked used) and reordered, and the
  // table may become the default list.  Off: the line type is only chosen.
  void EnableEditing(bool on) { m_bEditing = on; }

  // After OK: the edited table, each old index's new index (-1: deleted; an
  // index outside the old table stays as it is), the save-as-default flag.
  const CLTypeArray* GetLTypeArray() const { return m_edited ? m_edited.get() : m_pTable; }
  int GetNewLTypeIndex(int oldIndex) const;
  const std::vector<int>& GetNewIndexes() const { return m_newIndex; }
  bool GetSaveAsDefault() const { return m_bSaveAsDefault != 0; }

  DialogTemplate Template() const override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  void Refill(int select);
  void Edit(bool add);
  void Move(int by);
  void Delete();

  const CLTypeArray* m_pTable = nullptr;
  CLTypeListBox m_list;
  bool m_bEditing = false;
  std::unique_ptr<CLTypeArray> m_edited;
  std::vector<int> m_newIndex;   // old index -> new index
  std::vector<int> m_origin;     // new index -> old index (-1: added here)
  int m_bSaveAsDefault = 0;
};

class CLayerDlg2 : public CDialog, private IGridEvents {
 public:
  enum : UINT {
    IDD = 224,
    IDC_SHOW_ON = 1178,
    IDC_SHOW_OFF = 1181,
    IDC_EDIT_ON = 1182,
    IDC_EDIT_OFF = 1183,
    IDC_OLE_VISIBLE = 1185,
    IDC_OLE_EDITABLE = 1186,
    IDC_OLE_TRANSPARENT = 1187,
    IDC_PREFIX_GROUP = 1199,
    IDC_OLE_GROUP = 1200,
    IDC_GRID = 1204,
    IDC_UP = 1218,
    IDC_DOWN = 1219,
    IDC_PREFIX_S = 1220,
    IDC_PREFIX_D = 1221,
    IDC_PREFIX_C = 1222,
    IDC_PREFIX_M = 1223,
    IDC_EDIT_GROUP = 1243,
    IDC_SHOW_GROUP = 1244,
  };
  static constexpr int kRows = 256;
  static constexpr int kCols = 17;
  // Grid columns.
  enum { COL_HEADING = 1, COL_NAME = 2, COL_ACTIVE = 3, COL_VISIBLE = 4, COL_EDITABLE = 5, COL_LTYPE = 6,
         COL_COUNT_FIRST = 7 };

  CLayerDlg2();

  void SetLayerActivation(CLayerActivation* layers) { m_pLayers = layers; }
  // The drawing's strokes (counting, renumbering and the undo record).
  void SetStrokeList(CObjManage* store) { m_pStore = store; }
  void SetLTypeArray(CLTypeArray* table) { m_pLTypes = table; }
  // What a change made here tells the program (WM_LAYERCHANGED and the view repainted).
  void SetChangedHandler(std::function<void()> changed) { m_onChanged = std::move(changed); }

  void InitGrid();
  void SetActiveLayer(int index);
  void StoreRow(int row);  // -1: the grid's current row
  void StoreAllRows();
  void RefreshGrid();

  CGridCtrl& Grid() { return m_grid; }
  int ReceivingLayer() const { return m_nActive; }
  // The prefix letter of rows a..b: 0 S, 1 D, 2 C, 3 M, -1 none or mixed.
  int CommonPrefix(int a, int b) const;

  int m_bOleEditable = 1;
  int m_bOleVisible = 1;
  int m_nPrefix = -1;
  int m_bOleTransparent = 0;

  DialogTemplate Template() const override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  // IGridEvents
  void OnGridCheckClicked(int col, int row) override;
  void OnGridLeaveCell(int col, int row, int newCol, int newRow, bool& cancel) override;
  void OnGridDrawCell(int col, int row, CDC& dc, const CRect& rect) override;
  void OnGridDblClick(int col, int row) override;
  void OnGridBlockSelected(int col1, int row1, int col2, int row2) override;

  void Changed();
  void SetFlags(int col, const char* value);
  void ApplyPrefix();
  void MoveLayers(bool up);
  // The selected block's rows; all rows when there is none (or, with
  // singleAsAll, when it is one row).
  void BlockRows(int& a, int& b, bool singleAsAll) const;

  CGridCtrl m_grid;
  CLayerActivation* m_pLayers = nullptr;
  CObjManage* m_pStore = nullptr;
  CLTypeArray* m_pLTypes = nullptr;
  std::function<void()> m_onChanged;
  int m_nActive = 0;
  int m_bReady = 1;
  int m_nCurRow = 1;
};
