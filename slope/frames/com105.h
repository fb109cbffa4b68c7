#pragma once
// Command 105 "のり枠の数量設定": frame quantities.  The quantity dialog
// (CCom105_Dlg2, com105dlg.h) shows the drawing's frame quantity data sets;
// the user picks balloon leaders and anchor circles in the drawing, edits
// the frame lengths, registers totals for the quantity table (command 106)
// and places a frame-length table.  Placing the table also gives the
// picked leaders the edited texts: re-texted copies (keeping their entity
// names) replace them, together with the table, in one undo step.  Nothing
// in the drawing changes before the table is placed.
#include <vector>

#include "framework/combase.h"
#include "interfaces/win/cstring.h"

class CCom105data;
class CCom105table;
class CMyObList;

// What the table builders read of the current data set.
struct CFrameTableSource {
  const CCom105data* set = nullptr;  // the current set (not owned)
  int bUseKakko = 0;                 // bracketed lengths in use (third column)
  int bAddTable = 1;                 // 0: no table
  double dLengthSum = 0.0;
  double dKakkoSum = 0.0;
  int nKeta1 = 2, nKeta2 = 2;        // decimals of the two totals

  // Indexes of the set's included rows (bUse not 0), in row order.
  std::vector<int> IncludedRows() const;
  int GetFrameKind() const;
  CString GetRowName(int row) const;
  // Length, and CR LF with the bracketed length when there is one.
  CString GetRowLengthText(int row) const;
};

class CCom105 : public CComBase {
 public:
  enum : UINT { IDS_COM105_PICK = 61460, IDS_COM105_PLACE = 61461 };
  static constexpr int kRowsPerPage = 20;

  CCom105();
  ~CCom105() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void SetSelectEnter() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  // The paged table (pages of `kRowsPerPage` rows, 5 mm apart), its origin
  // the top-left corner of the first page; null when bAddTable is 0, an
  // empty list when no row is included.  The caller owns the list.
  CMyObList* MakingFrameTable(const CFrameTableSource& src);
  // One page (null when no included row falls on it), at the origin.
  CMyObList* MakingFrameTable_One(const CFrameTableSource& src, int rowsPerPage, int page);
  // Two column pairs side by side (160 wide); null when no row is included.
  CMyObList* MakingFrameTable_MultiCols(const CFrameTableSource& src);
  // Re-texted copies of the drawing's leaders named by the current set's
  // rows (one per row whose leader is found, the entity name kept); the
  // drawing is not changed.  `originals` gets the leaders they replace.
  CMyObList* MakeNewBalloonObj(std::vector<CStroke*>* originals = nullptr);

  const CMyObList* GetPendingTable() const { return m_pTable; }

 protected:
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;

 private:
  // The dialog's outcome after an opening.
  void AfterDialog(int result);
  // Hands the pending table (at the placement point) and the re-texted
  // leaders to the drawing as one undo step and ends the command.
  void PlaceTable();
  void FreeTable();
  void FreeSelection();
  CMyObList* m_pTable = nullptr;      // the pending table (owned)
  CMyObList* m_pSelection = nullptr;  // copies of the picked strokes (owned)
  CDPoint m_place;                    // where the table's origin goes
};

// The run-long mode shared by the command and the dialog.
enum Com105Mode { COM105_IDLE = 0, COM105_PICK = 1, COM105_PLACE = 2, COM105_CLOSE = 3 };
int& Com105Mode();
