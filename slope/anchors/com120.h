#pragma once
// Command 120, "アンカー管理図" (menu item 32937): the user's way into the
// anchor data of the run.  It opens the anchor dialog (CCom120_Dlg) on the
// page that was open last time and ends when the dialog is left.  The
// tables that OK on the standards-list and type pages adds to the drawing come
// with their builders; until then OK keeps the page and the settings and
// ends the command like Close.
//
// The anchor data of the run (the grid, the types, the settings, the file
// title, the page and tier range of the dialog) live in the anchor run state
// (slope/state/runstate.h); CCom120::Run() hands them out.
#include "framework/combase.h"

struct SlopeAnchorsRun;

enum : UINT { IDS_COM120_GUIDE = 61449, IDS_COM120_PLACE_SPEC = 61455, IDS_COM120_PLACE_TYPES = 61456 };

class CCom120 : public CComBase {
 public:
  CCom120();
  // m_anchor, m_ancType, m_ancSettei, m_strName, dlgNo, the tier range and
  // the unsaved flag.
  static SlopeAnchorsRun& Run();

  void OnCommandChoice() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;
};
