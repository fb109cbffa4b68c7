#pragma once
// Command 61: a polyline from a survey coordinate file.  The command asks for
// a CSV or text file of "x ,y" lines in metres, turns every point into paper
// coordinates through the drawing's scale and coordinate origin and hands
// the polyline to the document as one undo step; then it ends.
#include "framework/combase.h"

class CLine;

// Messages of command 61 (the string table).
enum : UINT {
  IDS_COM61_BADFORMAT = 34610,  // "読み込めないファイル形式です。"
  IDS_COM61_BLANKLINE = 34611,
  IDS_COM61_NOTNUMBER = 34612,
  IDS_COM61_NOFIRSTY = 34613,
  IDS_COM61_TOOFEW = 34614,
  IDS_COM61_TOOLARGE = 34615,
};

class CCom61 : public CComBase {
 public:
  CCom61();
  ~CCom61() override;

  void OnCommandChoice() override;
  // Asks for the file and hands the polyline over (once per command).
  CStroke* OnEntryStroke() override;
  CString GetComCaption() override;

 private:
  bool m_bDone = false;
};
