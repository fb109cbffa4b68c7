#pragma once
// Command 140: the contour settings.  The modeless dialog "等高線の設定"
// stays open for the command's life and edits the program-wide contour
// settings; meanwhile a two-point line can be drawn as with command 1, but
// it is not kept: completing it only closes the step.  Closing the dialog
// ends the command; ending the command otherwise destroys the dialog.
#include <memory>

#include "commands/line/com01.h"

class CCom140Dlg;

class CCom140 : public CCom01 {
 public:
  CCom140();
  ~CCom140() override;

  void OnCommandChoice() override;
  void OnCommandEnd() override;
  CStroke* OnEntryStroke() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  CCom140Dlg* GetDialog() const { return m_pDlg.get(); }

 private:
  std::unique_ptr<CCom140Dlg> m_pDlg;
};
