#pragma once
// Command 120, "アンカー管理図" (menu item 32937): the user's way into the
// anchor data of the run.  It opens the anchor dialog (CCom120_Dlg) on the
// page that was open last time.  OK ("図面に追加") on the standards-list page
// builds one standards table per tier of the dialog's tier range, OK on
// the type page the type table; the user places the tables one click each
// (the table follows the cursor in XOR), and after the last one the dialog
// opens again.  A dialog left without a table to place ends the command.
//
// While a table follows the cursor: Enter discards it (the next one takes
// its place), Esc discards it and every later one and ends the command.
// Tables already placed stay in the drawing; pending ones go with the
// command.  Each placed table is one new group and one undo step (a table
// without strokes takes its click and counts no step).
//
// The anchor data of the run (the grid, the types, the settings, the file
// title, the page and tier range of the dialog) live in the anchor run state
// (slope/state/runstate.h); CCom120::Run() hands them out.
#include <memory>
#include <vector>

#include "framework/combase.h"

struct SlopeAnchorsRun;
class CMyObList;

enum : UINT { IDS_COM120_GUIDE = 61449, IDS_COM120_PLACE_SPEC = 61455, IDS_COM120_PLACE_TYPES = 61456 };

class CCom120 : public CComBase {
 public:
  CCom120();
  ~CCom120() override;
  // m_anchor, m_ancType, m_ancSettei, m_strName, dlgNo, the tier range and
  // the unsaved flag.
  static SlopeAnchorsRun& Run();

  using CComBase::OnLButtonDown;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

 protected:
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;

 private:
  // Frees a pending table with its strokes.
  struct FreeTable {
    void operator()(CMyObList* list) const;
  };
  using Table = std::unique_ptr<CMyObList, FreeTable>;
  // The table at the cursor (entry counter − 1), or null.
  CMyObList* Current() const;

  // Every table of the command in the order built; a placed table's entry
  // is empty.  Entry counter − 1 is the table at the cursor.
  std::vector<Table> m_hyouList;
  CDPoint m_hyouOffset;  // the last placing click, negated
};
