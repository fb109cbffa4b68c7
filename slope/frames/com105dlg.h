#pragma once
// The frame-quantity dialogs of command 105:
//   CCom105_Dlg2     dialog 155 "ﾌﾚｰﾑの数量集計": the drawing's frame quantity
//                    data sets (choose, new, rename, delete, clear all), the
//                    frame lengths of the current set in one grid and the
//                    counts of grid points and anchors in another, the
//                    registration of totals into the quantity table's input
//                    (command 106), and the three outcomes: add a table (OK),
//                    pick quantities from the drawing, close.  There is one
//                    object for the run (Com105Dialog()); its members keep
//                    their values from one opening to the next.
//   CCom105Dlg2Name  dialog 214 "名称変更": the name of a data set.
#include <functional>
#include <vector>

#include "interfaces/win/dialog.h"
#include "interfaces/win/gridctrl.h"
#include "slope/frames/com105.h"
#include "slope/frames/com105collect.h"
#include "slope/widgets/spreadsheet.h"

class CCom105data;
class CCom105table;
class CMyObList;
class CPulloutBalloon;

class CCom105Dlg2Name : public CDialog {
 public:
  enum : UINT { IDD = 214, IDC_NAME = 1019 };
  CCom105Dlg2Name() : CDialog(IDD) {}
  CString m_name;

 protected:
  DialogTemplate Template() const override;
  void DoDataExchange(CDataExchange* pDX) override;
};

class CCom105_Dlg2 : public CDialog {
 public:
  enum : UINT {
    IDD = 155,
    IDC_REG_HORIZONTAL = 1133,
    IDC_REG_VERTICAL = 1134,
    IDC_REG_ALL = 1135,
    IDC_LENGTHS = 1136,
    IDC_COUNTS = 1137,
    IDC_TOTAL = 1138,
    IDC_REG_NONE = 1139,
    IDC_TO_KAKKO = 1141,
    IDC_ROUNDING = 1142,
    IDC_TO_CLIPBOARD = 1143,
    IDC_USE_KAKKO = 1144,
    IDC_ADD_TABLE = 1145,
    IDC_MESSAGE = 1084,
    IDC_SETS = 1352,
    IDC_NEW_SET = 1353,
    IDC_RENAME = 1354,
    IDC_DELETE = 1355,
    IDC_PICK = 1356,
    IDC_CLOSE = 1357,
    IDC_REG_LENGTH = 1358,
    IDC_REG_COUNTS = 1359,
    IDC_CLEAR_ALL = 1360,
  };
  // Length grid columns.
  enum { COL_LABEL = 1, COL_LENGTH = 2, COL_KAKKO = 3, COL_USE = 4 };

  CCom105_Dlg2();
  ~CCom105_Dlg2() override;

  // Collects the picked strokes (copies owned by the command) before the
  // dialog opens; the leaders found are kept until ReleaseTake.
  void TakeSelection(const CMyObList* selection);
  void ReleaseTake() { m_aLeader.clear(); }

  // What the table builders and the command read of the current set.
  CFrameTableSource TableSource() const;
  int GetFrameKind() const;
  int IsRegGrid() const { return m_bRegGrid; }
  int IsRegMain() const { return m_bRegMain; }
  int IsRegSub() const { return m_bRegSub; }
  int GetGridPoint() const { return m_nGridPoint; }
  int GetMainAnc() const { return m_nMainAnc; }
  int GetSubAnc() const { return m_nSubAnc; }
  int IsRegLength() const { return m_nRegist != 3 ? 1 : 0; }
  double GetLengthSum() const { return m_dLengthSum; }
  double GetBracketSum() const { return m_dKakkoSum; }
  // The data sets shown (the document's, or the dialog's own when no view answers).
  CCom105table* Table() const { return m_pTable; }
  CCom105data* CurrentSet() const;
  const std::vector<CPulloutBalloon*>& Leaders() const { return m_aLeader; }

  // "合計 <count>ヶ所 , 長さ <sum> m" with the decimals of the collection.
  static CString TotalText(int count, double sum);

  CSpreadSheet6& LengthGrid() { return m_lengths; }
  CSpreadSheet6& CountGrid() { return m_counts; }
  CGridCtrl* GridControl(UINT id) override;

  int m_bUseKakko = 0;
  int m_bAddTable = 0;
  int m_nCircle = 0, m_nGridPoint = 0, m_nMainAnc = 0, m_nSubAnc = 0, m_nLeader = 0, m_nRows = 0;
  double m_dLengthSum = 0.0, m_dKakkoSum = 0.0;
  int m_nRegist = 0;
  int m_bRegGrid = 0, m_bRegMain = 0, m_bRegSub = 0;
  int m_nKeta1 = 2, m_nKeta2 = 2, m_nMarume1 = 1, m_nMarume2 = 1;
  // Of the rounding dialog's values only the decimals and rounding modes go
  // back to the balloon settings; these three are kept by the dialog.
  int m_nTxtLT1 = 0, m_nTxtLT2 = 0, m_bKakkoMark = 1;

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  // The events of one grid, handed to the dialog.
  struct GridEvents : IGridEvents {
    std::function<void(int, int)> click, change;
    void OnGridClick(int col, int row) override {
      if (click) click(col, row);
    }
    void OnGridChange(int col, int row) override {
      if (change) change(col, row);
    }
  };
  void OnLengthClick(int col, int row);
  void OnLengthChange(int col, int row);
  void OnCountClick(int col, int row);
  void SetupGrids();
  void ShowData();
  void RowsToGrid();
  void RefreshList();
  void ShowMessage();
  void SelectRows();
  void Recount();
  void Store();
  void ShowKakkoColumn();
  void CheckRegist(int index);
  // The drawing's data changed: the document is to be saved.
  void TellModified();
  void OnRegistClicked();
  void RegisterLength();
  void RegisterCounts();

  CSpreadSheet6 m_lengths;
  CSpreadSheet6 m_counts;
  GridEvents m_lengthEvents, m_countEvents;
  std::vector<CPulloutBalloon*> m_aLeader;  // into the command's selection list
  CCom105table* m_pTable = nullptr;         // the document's (not owned)
  CCom105table* m_pOwnTable = nullptr;      // used when no document answers (owned)
};

// The one quantity dialog of the run.
CCom105_Dlg2& Com105Dialog();
// The add-table flag of the run (1 at the start).
int& Com105AddTable();
