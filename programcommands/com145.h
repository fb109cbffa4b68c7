#pragma once
// Command 145 "Excel表に変換": the selected lines and texts as a table in an
// .xlsx workbook.  The records go to a private temporary file, the
// converter "ranvex" (beside the program) turns them into the workbook the
// user names, and the workbook is offered to open.  The wait for the
// converter can be cancelled; a converter that cannot start or fails is
// reported; the temporary file is removed in every case.
#include "framework/combase.h"

class CCom145 : public CComBase {
 public:
  CCom145();

  CStroke* OnEntryStroke() override;
  void SetSelectEnter() override;
  void OnCommandChoice() override;
  CString GetComCaption() override;

  // The converter to run (empty: "ranvex" beside the program, then on PATH).
  static void SetConverterPath(const CString& path);
  // Where the last run put its table file (empty before any), for the tests.
  static const CString& LastTablePath();

 private:
  void Convert();
};
