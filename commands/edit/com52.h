#pragma once
// Command 52: convert the selection into straight lines (polylines).  A
// stroke without a line form (a text, for one) is carried over unchanged.
// CCom52 also holds the selection handling of the commands that work on the
// whole selection at once (66 explode parts, 141 clip).
#include "framework/combase.h"

class CMyObList;
class CObjManage;

enum : UINT { IDS_COM52_SELECT = 33088 };

class CCom52 : public CComBase {
 public:
  CCom52();
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void SetSelectEnter() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

 protected:
  // Erases the selection and hands the result over (one undo step); an
  // empty result changes nothing.  The list object is freed either way.
  void ReplaceSelection(CMyObList*& result);
  // Runs the command's work, then ends the command (unless it returns false).
  virtual bool Work();

  CObjManage* m_pManage = nullptr;  // the document's store (not owned)
};
