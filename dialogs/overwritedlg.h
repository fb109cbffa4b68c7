#pragma once
// The question of batch conversions before a target file that exists is
// replaced: overwrite it, overwrite every one, skip it, or stop.
#include "interfaces/win/dialog.h"

class CDlgOverwriteMessage : public CDialog {
 public:
  enum : UINT {
    IDD = 260,
    IDC_MESSAGE = 1260,
    IDC_OVERWRITE = 3,
    IDC_OVERWRITE_ALL = 6,
    IDC_SKIP = 1259,
    IDC_ABORT = 7,
  };
  // The choices GetChoice returns.
  enum : int { kAbort = 1, kSkip = 2, kOverwrite = 3, kOverwriteAll = 4 };

  explicit CDlgOverwriteMessage(const CString& message = CString()) : CDialog(IDD), m_strMessage(message) {}
  // The button chosen in the last run; closing without one (Esc, the close
  // box) stops, like "中断".
  int GetChoice() const { return m_nChoice; }

  DialogTemplate Template() const override;

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(UINT id, Notify code) override;
  void OnCancel() override;

 private:
  CString m_strMessage;
  int m_nChoice = kAbort;
};
