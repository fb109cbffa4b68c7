#pragma once
// CMyFileDialog: the file dialog of the exports.
#include "interfaces/win/prompter.h"

// The save (or open) dialog of the exports: a file that exists, whether it
// can be read or not, is overwritten only after "%s は既に存在します。\n
// 上書きしますか？" was answered Yes; No brings the file dialog back.
class CMyFileDialog {
 public:
  CMyFileDialog(BOOL openFileDialog, const CString& defaultExt = CString(), const CString& fileName = CString(),
                DWORD flags = 0, const CString& filter = CString(), void* parent = nullptr);
  int DoModal();  // IDOK or IDCANCEL
  CString GetPathName() const { return m_path; }
  FileDialogRequest m_ofn;

  static CString OverwriteQuestion(const CString& path);

 private:
  // The name check: false refuses the name (the dialog stays open).
  bool OnFileNameOK(const CString& path);
  CString m_path;
};
