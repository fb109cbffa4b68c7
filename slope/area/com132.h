#pragma once
// Command 132 "防護網の数量集計": the quantity table of a drawn rockfall net.
// The tally dialog (CCom132Dlg, com132dlg.h) counts the figures selected
// before the command or selected on its request, lets the user check and
// edit the rows, and the table is then placed by its top-left corner at a
// click, as one group in one undo step.
//
// States (click counter, selecting flag):
//   dialog     0, 0  the dialog runs; OK → placing, "図形を選択して集計" →
//                    selecting, "閉じる" → end
//   selecting  0, 1  the user selects the net's figures; confirming tallies
//                    them in the dialog, Esc opens it again untallied
//   placing    1, 0  the table follows the cursor; a click places it, Enter
//                    or Esc without a click ends without it
// The dialog is a local object of the step that runs it: whatever closes it,
// it goes only after its handler has returned, and the end of the command
// is posted.
#include "framework/combase.h"

class CMyObList;

class CCom132 : public CComBase {
 public:
  enum : UINT { IDS_COM132_SELECT = 61452, IDS_COM132_PLACE = 61453, IDS_COM132_SHEET = 61454 };

  CCom132();
  ~CCom132() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void SetSelectEnter() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;
  int IsEndTrue() override { return 0; }

  // The table waiting to be placed (null outside the placing state).
  const CMyObList* GetPendingTable() const { return m_pTable; }

 protected:
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;

 private:
  void RunDialog();
  void PlaceTable();
  void DropTable();
  CMyObList* m_pTable = nullptr;  // owned until handed to the drawing
  CDPoint m_place;                // the click: the table's top-left corner
};
